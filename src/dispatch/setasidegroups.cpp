/*
 * Counts dispatch failures per group key and sets a group aside for a minute after repeated
 * failures. It also reports which groups are aside, either for the dispatch statements or as one
 * status sentence.
 */
#include "dispatch/setasidegroups.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace servora {

bool SetAsideGroups::noteFailure(const QString& key, const QVariant& inputGroupId, qint64 loneItemId,
                                 const QDateTime& now) {
    Trouble& trouble = trouble_[key];
    trouble.inputGroupId = inputGroupId;
    trouble.loneItemId = loneItemId;
    // The input group and item id are refreshed on every failure. On the third failure the counter
    // resets to 0 and the group goes aside.
    if (++trouble.failures < kFailuresBeforeSetAside) return false;
    trouble.failures = 0;
    trouble.asideUntil = now.addSecs(kSetAsideSeconds);
    return true;
}

bool SetAsideGroups::forget(const QString& key) {
    const auto it = trouble_.constFind(key);
    if (it == trouble_.cend()) return false;
    // A valid asideUntil means the group was set aside and its minute had not yet been cleared by
    // current.
    const bool wasAside = it->asideUntil.isValid();
    trouble_.erase(it);
    return wasAside;
}

DispatchStatements::SetAside SetAsideGroups::current(const QDateTime& now) {
    DispatchStatements::SetAside setAside;
    for (auto it = trouble_.begin(); it != trouble_.end(); ++it) {
        if (!it->asideUntil.isValid()) continue;
        // Only the time is cleared; the failure count stays, so further failures keep counting
        // toward the next set-aside.
        if (it->asideUntil <= now) {  // its minute is over: it is tried again
            it->asideUntil = QDateTime();
            continue;
        }
        // A null input group marks a lone item, which is excluded by its F_ID instead.
        if (it->inputGroupId.isNull())
            setAside.loneItemIds << it->loneItemId;
        else
            setAside.inputGroupIds << it->inputGroupId;
    }
    return setAside;
}

QString SetAsideGroups::text() const {
    QStringList names;
    for (const Trouble& trouble : trouble_) {
        if (!trouble.asideUntil.isValid()) continue;
        names << (trouble.inputGroupId.isNull() ? u"项目"_s + QString::number(trouble.loneItemId)
                                                : trouble.inputGroupId.toString());
    }
    // Names sort as text, so "10" comes before "9".
    names.sort();
    return names.isEmpty() ? QString() : u"点单组 "_s + names.join(u',') + u" 数据有误,暂停出品1分钟"_s;
}

}  // namespace servora
