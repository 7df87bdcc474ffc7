/*
 * Checks the repeated new password first, then the old one against this print point's PrintFoodSet
 * row, and writes only after both pass; each refusal prompts and returns before any write.
 */
#include "operators/changepassword.h"

#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/prompter.h"
#include "link/net/codecs.h"

using namespace Qt::StringLiterals;

namespace servora {

ChangePassword::Outcome ChangePassword::change(const QString& oldPassword, const QString& newPassword,
                                               const QString& repeated) {
    if (newPassword != repeated) {
        sys_.prompter().ShowPrompt(u"两次输入的新密码不对,请重新输入!"_s);
        return Outcome::Mismatch;
    }
    SqlQuery read(sys_.venueDb, u"Select PFS_PassWord from PrintFoodSet Where PFS_No=?"_s);
    read.bind(sys_.PrintPointNo).exec();
    QString stored;
    if (read.next()) {
        const QString code = read.text(u"PFS_PassWord"_s);
        // A missing row or an empty stored code leaves stored empty, so an empty old password is
        // then accepted.
        if (!code.isEmpty()) stored = DecodePassword(code, sys_.Scrambler);
    }
    read.finish();
    if (oldPassword != stored) {
        sys_.prompter().ShowPrompt(u"输入的原密码不对!"_s);
        return Outcome::WrongOldPassword;
    }
    SqlQuery write(sys_.venueDb);
    // Only the blank test trims: " ab " is stored with its blanks, while "   " clears the password
    // to NULL.
    if (newPassword.trimmed().isEmpty()) {
        write.setSql(u"Update PrintFoodSet Set PFS_PassWord=Null Where PFS_No=?"_s);
    } else {
        write.setSql(u"Update PrintFoodSet Set PFS_PassWord=? Where PFS_No=?"_s);
        write.bind(EncodePassword(newPassword, sys_.Scrambler, sys_.clock().now()));
    }
    write.bind(sys_.PrintPointNo).exec();
    return Outcome::Changed;
}

}  // namespace servora
