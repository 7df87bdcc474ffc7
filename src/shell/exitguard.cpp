/*
 * Decides whether the station may end. It first asks a yes/no question through the prompter. For a
 * kiosk it then compares a typed password with the print point's stored one, read from
 * PrintFoodSet and turned to plain text by the supplied decoder.
 */
#include "shell/exitguard.h"

#include "link/db/dberror.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The print point's password in plain; empty when it has none.
QString printPointPassword(TSysset& sys, const ExitPasswordDecoder& decode) {
    SqlQuery read(sys.venueDb, u"Select PFS_PassWord from PrintFoodSet Where PFS_No=?"_s);
    read.bind(sys.PrintPointNo).exec();
    QString stored;
    if (read.next()) stored = read.text(u"PFS_PassWord"_s).trimmed();
    read.finish();
    // An empty stored value or a missing decoder gives an empty expected password, so only an
    // empty typed password then matches.
    return stored.isEmpty() || !decode ? QString() : decode(stored);
}

}  // namespace

bool ConfirmExit(TSysset& sys, bool kiosk, const ExitPasswordAsker& askPassword,
                 const ExitPasswordDecoder& decodePassword) {
    Prompter& prompter = sys.prompter();
    if (prompter.ShowPrompt(QString::fromUtf16(kExitQuestion), PromptYesNoButtons) != PromptYes)
        return false;
    if (!kiosk) return true;
    // With no asker, the password counts as cancelled and a kiosk cannot end.
    const std::optional<QString> typed = askPassword ? askPassword() : std::nullopt;
    if (!typed) return false;
    QString expected;
    try {
        expected = printPointPassword(sys, decodePassword);
    } catch (const DbError&) {
        prompter.ShowPrompt(u"数据库连接不上, 无法核对密码, 出品系统继续运行"_s);
        return false;
    }
    if (*typed != expected) {
        prompter.ShowPrompt(u"密码错误!"_s);
        return false;
    }
    return true;
}

}  // namespace servora
