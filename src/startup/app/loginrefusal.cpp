#include "loginrefusal.h"

#include "dispatch/printpointlogin.h"
#include "link/net/codecs.h"
#include "link/db/sysset.h"
#include "shell/mainwindowstart.h"

namespace servora {

bool LoginWasRefused(TSysset& sys, const MainWindowStart& start, const QString& printPoint,
                     const QString& password, const QString& hostName) {
    if (start.window || start.error.isEmpty() || printPoint.isEmpty()) return false;
    using Outcome = PrintPointLogin::Outcome;
    // The two refusals shown before the start ended: a date format the station cannot run
    // with (not a login matter), or the computer refusal.
    if (start.errorShown) return PrintPointLogin::DateFormatIsSound();
    // The others were not shown: the same check again tells the refusal from a database
    // that failed while the login read the board's style (it shows nothing on these paths).
    PrintPointLogin login(sys, [&sys](const QString& code) { return DecodePassword(code, sys.Scrambler); });
    if (!login.loadPrintPoints()) return false;
    const Outcome outcome = login.loginByNumber(printPoint, password, hostName).outcome;
    return outcome == Outcome::NoSuchPrintPoint || outcome == Outcome::WrongPassword;
}

}  // namespace servora
