// Draws COUNT numbers from one counter of an embedded venue and prints them, one a line.
// Usage: serial_drawer DATABASE COUNTER COUNT
#include <QCoreApplication>
#include <QSqlQuery>
#include <QTextStream>

#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/prompter.h"

namespace {
class SilentPrompter final : public servora::Prompter {
public:
    int ShowPrompt(const QString&, int) override { return servora::PromptOk; }
};
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) return 2;
    servora::SystemClock clock;
    SilentPrompter prompter;
    servora::TSysset sys(clock, prompter);
    sys.EmbeddedDbPath = args.at(1);
    sys.pointConnectionAt(QString(), QString());
    if (!sys.venueDb.open()) return 3;
    // A batch without a window may wait for the other drawer as long as it takes (the
    // station gives way after a second, to keep its window alive).
    QSqlQuery(sys.venueDb.database()).exec(QStringLiteral("PRAGMA busy_timeout=60000"));
    QTextStream out(stdout);
    try {
        for (int i = 0, n = args.at(3).toInt(); i < n; ++i)
            out << servora::NextSerialNo(sys, args.at(2)) << '\n';
    } catch (const servora::DbError& e) {
        QTextStream(stderr) << e.text() << '\n';
        return 1;
    }
    return 0;
}
