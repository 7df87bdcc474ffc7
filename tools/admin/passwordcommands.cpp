/*
 * Offers the password group. encode scrambles one text with the scrambler key read from the
 * configuration, and decode reverses it; each prints its result on a line of its own.
 */
#include "admin/admincommand.h"
#include "link/net/codecs.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

namespace {

int runPassword(const QString& command, const QStringList& args, AdminContext& context) {
    if (command == u"encode"_s && args.size() == 1) {
        const QString code = EncodePassword(args.at(0), context.keys.scrambler);
        // An empty code means the text did not fit in kMaxScrambledBytes, so nothing is printed.
        if (code.isEmpty()) {
            context.err << "servora-admin: the text is longer than " << kMaxScrambledBytes
                        << " bytes, which the venue suite cannot read back\n";
            return ExitFailed;
        }
        context.out << code << "\n";
        return ExitOk;
    }
    if (command == u"decode"_s && args.size() == 1) {
        QString text;
        // Blanks around the code, such as a pasted trailing newline, are trimmed before decoding.
        if (!TryDecodePassword(args.at(0).trimmed(), context.keys.scrambler, &text)) {
            context.err << "servora-admin: not a password code made with these keys\n";
            return ExitFailed;
        }
        context.out << text << "\n";
        return ExitOk;
    }
    // Any other sub-command or argument count ends here.
    context.err << "usage: servora-admin password encode TEXT | password decode DIGITS\n";
    return ExitUsage;
}

}  // namespace

extern const AdminCommandGroup kPasswordCommands{
    "password",
    "  password encode TEXT      scramble a password as the venue suite stores it\n"
    "  password decode DIGITS    read a scrambled password back\n",
    runPassword};

}  // namespace servora::admin
