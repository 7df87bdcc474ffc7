#include "admin/admincommand.h"

// The command groups, each defined in a file of its own. Registering one is one line in
// this list.
#define SERVORA_ADMIN_COMMAND_GROUPS(X) \
    X(kSchemaCommands)                  \
    X(kPasswordCommands)                \
    X(kSecretCommands)                  \
    X(kDemoCommands)                    \
    X(kStatusCommands)                  \
    X(kDesignCommands)                  \
    X(kLedgerCommands)                  \
    X(kSpeedCommands)                   \
    X(kDoctorCommands)

namespace servora::admin {

#define SERVORA_DECLARE_GROUP(group) extern const AdminCommandGroup group;
SERVORA_ADMIN_COMMAND_GROUPS(SERVORA_DECLARE_GROUP)
#undef SERVORA_DECLARE_GROUP

QList<const AdminCommandGroup*> AdminCommandGroups() {
#define SERVORA_LIST_GROUP(group) &group,
    return {SERVORA_ADMIN_COMMAND_GROUPS(SERVORA_LIST_GROUP)};
#undef SERVORA_LIST_GROUP
}

}  // namespace servora::admin
