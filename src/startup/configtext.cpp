#include "startup/configtext.h"

#include <QFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

bool decodesAsUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && !text.contains(QChar::ReplacementCharacter);
}

// GBK's byte structure (Qt's ICU decoder maps every byte to something rather than fail):
// ASCII, 0x80 (the euro sign of code page 936), or a lead byte 0x81-0xFE followed by a
// trail byte 0x40-0x7E or 0x80-0xFE.
bool isGbkStructure(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes.at(i));
        if (lead <= 0x80) continue;
        if (lead == 0xFF || i + 1 >= bytes.size()) return false;
        const auto trail = static_cast<unsigned char>(bytes.at(++i));
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
    }
    return true;
}

bool hasNonAscii(const QByteArray& bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

}  // namespace

ConfigEncoding DetectConfigEncoding(const QByteArray& file) {
    // A UTF-8 mark alone is tolerated: what follows it decides.
    const QByteArray bytes = file.startsWith("\xEF\xBB\xBF") ? file.mid(3) : file;
    if (!hasNonAscii(bytes)) return ConfigEncoding::Gbk;
    // UTF-8's rules are strict enough that GBK Chinese almost never passes them, while
    // UTF-8 Chinese of even length passes GBK's: UTF-8 is asked first.
    if (decodesAsUtf8(bytes)) return ConfigEncoding::Utf8;
    if (isGbkStructure(bytes)) return ConfigEncoding::Gbk;
    return ConfigEncoding::NotGbk;
}

ConfigFileCheck CheckConfigFile(const QString& file) {
    ConfigFileCheck check;
    QFile in(file);
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly)) {
        check.readError = in.errorString();
        check.problem = u"cannot read "_s + file;
        return check;
    }
    check.readable = true;
    check.encoding = DetectConfigEncoding(in.readAll());
    if (check.encoding == ConfigEncoding::Utf8)
        check.problem = file + u" is saved as UTF-8: convert with iconv -f UTF-8 -t GBK"_s;
    else if (check.encoding == ConfigEncoding::NotGbk)
        check.problem = file + u" is not GBK text"_s;
    return check;
}

QString ConvertToGbkCommand(const QString& file) {
    return u"iconv -f UTF-8 -t GBK %1 > %1.gbk && mv %1.gbk %1"_s.arg(file);
}

}  // namespace servora
