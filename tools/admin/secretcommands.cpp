/*
 * Implements `secret encrypt` and `secret decrypt`, which turn database credentials into the text
 * form the main server hands out and back again, keyed by the admin context's secret key text.
 * runSecret picks the direction and parseOptions fills SecretOptions from the arguments. The work
 * itself is left to EncryptStoredSecret and DecodeDbCredentials. A password and user name travel
 * as one string joined by a carriage return, converted to GBK before encryption.
 */
#include "admin/admincommand.h"
#include "platform/core/gbk.h"
#include "link/net/codecs.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

namespace {

// Options after the text: --user NAME (encrypt only), --bits 128|192|256.
struct SecretOptions {
    QString text;
    QString user;
    // Key size in bits; parseOptions lets through only 128, 192 or 256.
    int bits = 128;
};

// The first argument is the text and the rest are name-value pairs; a later repeat of an option
// overrides an earlier one. When allowUser is false, --user falls through to "unknown option", so
// decrypt never takes it. Example: `pw --bits 192` gives text pw and 192 bits, while `pw --bits`
// fails with "--bits needs a value".
bool parseOptions(const QStringList& args, bool allowUser, SecretOptions* options, QString* error) {
    if (args.isEmpty()) {
        *error = u"missing the text"_s;
        return false;
    }
    options->text = args.at(0);
    for (qsizetype i = 1; i < args.size(); i += 2) {
        const QString& name = args.at(i);
        if (i + 1 >= args.size()) {
            *error = name + u" needs a value"_s;
            return false;
        }
        const QString& value = args.at(i + 1);
        if (name == u"--user"_s && allowUser) {
            options->user = value;
        } else if (name == u"--bits"_s) {
            // toInt gives 0 for text that is not a number, which the size check below then
            // rejects.
            options->bits = value.toInt();
            if (options->bits != 128 && options->bits != 192 && options->bits != 256) {
                *error = u"--bits takes 128, 192 or 256"_s;
                return false;
            }
        } else {
            *error = u"unknown option "_s + name;
            return false;
        }
    }
    return true;
}

int runSecret(const QString& command, const QStringList& args, AdminContext& context) {
    // Any command other than encrypt or decrypt ends with the usage text.
    const bool encrypt = command == u"encrypt"_s;
    if (!encrypt && command != u"decrypt"_s) {
        context.err << "usage: servora-admin secret encrypt TEXT [--user NAME] [--bits N] | "
                       "secret decrypt HEX [--bits N]\n";
        return ExitUsage;
    }
    SecretOptions options;
    QString error;
    if (!parseOptions(args, encrypt, &options, &error)) {
        context.err << "servora-admin: " << error << "\n";
        return ExitUsage;
    }
    if (encrypt) {
        QString credentials = options.text;
        // The user name follows the password after a carriage return; without --user only the text
        // is encrypted.
        if (!options.user.isEmpty()) credentials += u'\r' + options.user;
        const SecretResult result =
            EncryptStoredSecret(toGbk(credentials), context.keys.secretKeyText, options.bits);
        if (!result.ok()) {
            context.err << "servora-admin: " << result.error << "\n";
            return ExitFailed;
        }
        // The resulting bytes are written as Latin-1 text on one line.
        context.out << QString::fromLatin1(result.bytes) << "\n";
        return ExitOk;
    }
    QString credentials;
    // The input is trimmed so that pasted text with surrounding spaces or a trailing newline still
    // decodes.
    if (!DecodeDbCredentials(options.text.trimmed(), context.keys.secretKeyText, &credentials,
                             &error, options.bits)) {
        context.err << "servora-admin: cannot decrypt: " << error << "\n";
        return ExitFailed;
    }
    // Password on the first line, the user name (when there is one) on the second.
    context.out << credentials.replace(u'\r', u'\n') << "\n";
    return ExitOk;
}

}  // namespace

extern const AdminCommandGroup kSecretCommands{
    "secret",
    "  secret encrypt TEXT [--user NAME] [--bits N]\n"
    "                            encrypt database credentials as the main server hands them out\n"
    "  secret decrypt HEX [--bits N]\n"
    "                            decrypt credentials (password, then the user on a second line)\n",
    runSecret};

}  // namespace servora::admin
