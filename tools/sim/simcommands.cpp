#include "sim/simcommand.h"

// The simulators, each defined in a file of its own. Registering one is one line in this
// list.
#define SERVORA_SIM_COMMANDS(X) \
    X(kMainServerCommand) X(kWaiterCommand) X(kMemberCenterCommand) X(kWineServiceCommand)

namespace servora::sim {

#define SERVORA_DECLARE_COMMAND(command) extern const SimCommand command;
SERVORA_SIM_COMMANDS(SERVORA_DECLARE_COMMAND)
#undef SERVORA_DECLARE_COMMAND

QList<const SimCommand*> SimCommands() {
#define SERVORA_LIST_COMMAND(command) &command,
    return {SERVORA_SIM_COMMANDS(SERVORA_LIST_COMMAND)};
#undef SERVORA_LIST_COMMAND
}

}  // namespace servora::sim
