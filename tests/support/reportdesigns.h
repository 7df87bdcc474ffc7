#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "platform/report/designenvelope.h"

namespace servora::testing {

// A default design of db/designs/ ("03101", "03102", "11003", "11004") as it is written.
inline QByteArray DefaultDesign(const QString& no) {
    QFile f(QStringLiteral(SERVORA_SOURCE_DIR "/db/designs/") + no + QStringLiteral(".json"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same, packed as the venue database stores it.
inline QByteArray PackedDefaultDesign(const QString& no) { return PackDesign(DefaultDesign(no)); }

// A design of ours with the given datasets (a JSON array) and one empty summary band.
inline QByteArray DesignWithDatasets(const QString& datasetsJson) {
    return (QStringLiteral(R"({"format":"servora-report","version":1,"datasets":)") + datasetsJson +
            QStringLiteral(R"(,"bands":[{"type":"summary","height":5,"items":[]}]})"))
        .toUtf8();
}

}  // namespace servora::testing
