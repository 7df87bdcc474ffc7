// Numbers COUNT stock documents of one prefix and date in an embedded venue and prints the
// numbers, one a line. Usage: stock_bill_numberer DATABASE PREFIX DATE COUNT
#include <QCoreApplication>
#include <QTextStream>

#include "inventory/billnumber.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/prompter.h"

namespace {
class StderrPrompter final : public servora::Prompter {
public:
    int ShowPrompt(const QString& text, int) override {
        QTextStream(stderr) << text << '\n';
        return servora::PromptOk;
    }
};
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) return 2;
    servora::SystemClock clock;
    StderrPrompter prompter;
    servora::TSysset sys(clock, prompter);
    sys.EmbeddedDbPath = args.at(1);
    sys.pointConnectionAt(QString(), QString());
    if (!sys.venueDb.open()) return 3;
    QTextStream out(stdout);
    for (int i = 0, n = args.at(4).toInt(); i < n; ++i) {
        const QString number = servora::GetStockBillNo(sys, args.at(2), args.at(3));
        if (number.isEmpty()) return 1;
        out << number << '\n';
    }
    return 0;
}
