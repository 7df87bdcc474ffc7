#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The venue suite speaks GBK (code page 936) at its edges: the station configuration file,
// the main server's streams, the wine service, password scrambling and raw ticket bytes.
// Inside the program all text is QString.
namespace servora {

QByteArray toGbk(const QString& text);
QString fromGbk(QByteArrayView bytes);

// Text of a fixed-size field that ends at its first zero byte (or fills the field).
QString fromGbkField(QByteArrayView bytes);

}  // namespace servora
