#pragma once

#include <QString>
#include <QStringList>

namespace servora {

// "?,?,?": the marks of an In list of `count` bound values.
inline QString SqlPlaceholders(qsizetype count) { return QStringList(count, QStringLiteral("?")).join(u','); }

}  // namespace servora
