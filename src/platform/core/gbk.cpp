/*
 * Converts between QString and GBK bytes through Qt's string encoder and decoder.
 */
#include "platform/core/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace servora {

QByteArray toGbk(const QString& text) {
    QStringEncoder encoder("GBK");
    QByteArray bytes = encoder.encode(text);
    return bytes;
}

QString fromGbk(QByteArrayView bytes) {
    QStringDecoder decoder("GBK");
    QString text = decoder.decode(bytes);
    return text;
}

QString fromGbkField(QByteArrayView bytes) {
    // With no zero byte, the whole field is text.
    const qsizetype end = bytes.indexOf('\0');
    return fromGbk(end < 0 ? bytes : bytes.first(end));
}

}  // namespace servora
