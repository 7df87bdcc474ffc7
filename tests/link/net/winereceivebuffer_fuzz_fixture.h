#pragma once

#include <cstddef>
#include <cstdint>

namespace servora {

// The fuzz target of the wine-service receive buffer: the first byte chooses the size of the
// pieces the rest is fed in. Answers 0; aborts when an invariant breaks (a frame without a
// good check byte or of the wrong length let through, the buffer past its cap).
int FuzzWineReceiveBuffer(const std::uint8_t* data, std::size_t size);

}  // namespace servora
