/*
 * Holds a fixed list of columns and a replaceable list of database records, and turns each cell
 * into text, right alignment or a check state by its column's kind. setRows replaces all rows
 * inside a model reset so attached views reload; field() reads a record by name with a range
 * check.
 */
#include "platform/ui/recordgridmodel.h"

#include <QDateTime>

#include "platform/core/money.h"

using namespace Qt::StringLiterals;

namespace servora {

RecordGridModel::RecordGridModel(QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void RecordGridModel::setRows(QList<QSqlRecord> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QVariant RecordGridModel::field(int row, const QString& name) const {
    if (row < 0 || row >= rows_.size()) return {};
    return rows_.at(row).value(name);
}

int RecordGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int RecordGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QString RecordGridModel::displayText(const QVariant& value, Kind kind) {
    if (value.isNull()) return {};
    switch (kind) {
        case Kind::Text: return value.toString();
        case Kind::Whole: return Money::fromVariant(value).toText(0);
        case Kind::Money: return Money::fromVariant(value).toText();
        // A date-time is formatted so that, as in text read from the database, the time follows
        // the first blank; e.g. "14:30:05" gives "14:30", and text with no colon there shows
        // empty.
        case Kind::HourMin: {
            const QString text = value.typeId() == QMetaType::QDateTime
                                     ? value.toDateTime().toString(u"yyyy-MM-dd hh:mm"_s)
                                     : value.toString();
            // "yyyy-MM-dd hh:mm[:ss]" or a time alone
            const qsizetype blank = text.indexOf(u' ');
            const QString time = blank >= 0 ? text.mid(blank + 1) : text;
            return time.contains(u':') ? time.left(5) : QString();
        }
        // No text; the mark comes through CheckStateRole in data().
        case Kind::Check: return {};
    }
    return {};
}

QVariant RecordGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= columns_.size())
        return {};
    const Column& column = columns_.at(index.column());
    const QVariant value = rows_.at(index.row()).value(column.field);
    // Check columns answer only CheckStateRole: 1 is checked, anything else, NULL included,
    // unchecked.
    if (column.kind == Kind::Check) {
        if (role == Qt::CheckStateRole) return value.toInt() == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole) return displayText(value, column.kind);
    // Whole and Money right-align; other kinds keep the view's default.
    if (role == Qt::TextAlignmentRole && (column.kind == Kind::Whole || column.kind == Kind::Money))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= columns_.size())
        return {};
    return columns_.at(section).caption;
}

}  // namespace servora
