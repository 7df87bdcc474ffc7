#include "admin/admincommand.h"
#include "platform/report/designcommands.h"

namespace servora::admin {

namespace {

int runDesign(const QString& command, const QStringList& args, AdminContext& context) {
    return RunDesignCommand(QStringList{command} + args, context.out, context.err);
}

}  // namespace

extern const AdminCommandGroup kDesignCommands{
    "design",
    "  design pack DESIGN.json STORED.bin        wrap a report design in the stored envelope\n"
    "  design unpack STORED.bin DESIGN.json      take a stored design out of its envelope\n"
    "  design import --db VENUE.db --no RD_No [--name NAME] [--module SM_No] DESIGN.json\n"
    "  design export --db VENUE.db --no RD_No DESIGN.json\n"
    "  design render (DESIGN.json | --db VENUE.db --no RD_No) --out FILE.pdf|FILE.png\n"
    "                [--dpi N] [--var NAME=TEXT] [--int NAME=N] [--bool NAME=true|false]\n"
    "                [--rows DATASET=ROWS.json]\n",
    runDesign};

}  // namespace servora::admin
