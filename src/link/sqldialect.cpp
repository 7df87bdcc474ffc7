#include "link/sqldialect.h"

using namespace Qt::StringLiterals;

namespace servora {

QString SqlDialect::nolock() const { return isSqlServer() ? u" WITH(NOLOCK)"_s : QString(); }

QString SqlDialect::rowlock() const { return isSqlServer() ? u" WITH(ROWLOCK)"_s : QString(); }

QString SqlDialect::top(int rows) const {
    return isSqlServer() ? u"TOP "_s + QString::number(rows) + u' ' : QString();
}

QString SqlDialect::limit(int rows) const {
    return isSqlServer() ? QString() : u" LIMIT "_s + QString::number(rows);
}

QString SqlDialect::concat(const QStringList& expressions) const {
    return expressions.join(isSqlServer() ? u" + "_s : u" || "_s);
}

bool SqlDialect::isSafeIdentifier(const QString& text, bool allowEmpty) {
    if (text.isEmpty()) return allowEmpty;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                        (u >= u'0' && u <= u'9') || u == u'_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace servora
