#pragma once

#include <QStringList>
#include <QTextStream>

namespace servora {

// The "design" commands of servora-admin, for the venue's IT person:
//   design pack <design.json> <stored.bin>        wrap a design in the stored envelope
//   design unpack <stored.bin> <design.json>      take a stored design out of it
//   design import --db <venue.db> --no <RD_No> [--name <RD_Name>] [--module <SM_No>] <design.json>
//   design export --db <venue.db> --no <RD_No> <design.json>
//   design render (<design.json> | --db <venue.db> --no <RD_No>) --out <file.pdf|file.png>
//                 [--dpi <n>] [--var name=text] [--int name=n] [--bool name=true|false]
//                 [--rows <Dataset>=<rows.json>]
// `args` starts after "design". Answers the exit code: 0 done, 1 failed, 2 wrong usage.
// Rendering needs a GUI application object (fonts); the offscreen platform will do.
int RunDesignCommand(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace servora
