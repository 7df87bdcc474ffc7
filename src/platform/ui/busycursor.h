#pragma once

namespace servora {

// Hourglass on while long work runs; SetBusyCursor(false) restores the default cursor.
void SetBusyCursor(bool busy);

}  // namespace servora
