#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSqlRecord>
#include <QString>

namespace servora {

// A read-only grid over rows read from the database: each column names its caption, the
// field it shows and how. The windows of returns, sign-off, room changes and dispatched
// items show their lists through it.
class RecordGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind {
        Text,     // as read, NULL shown empty
        Whole,    // number without decimals (quantities, whole amounts)
        Money,    // number with its decimals as needed ("12.5")
        HourMin,  // time of day "hh:mm" of a date-time
        Check,    // check mark for 1
    };
    struct Column {
        QString caption;
        QString field;
        Kind kind = Kind::Text;
        bool hidden = false;
    };

    explicit RecordGridModel(QList<Column> columns, QObject* parent = nullptr);

    void setRows(QList<QSqlRecord> rows);
    const QList<QSqlRecord>& rows() const { return rows_; }
    const QList<Column>& columns() const { return columns_; }
    // The row's field, or an empty record's value when out of range.
    QVariant field(int row, const QString& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // How a value shows in a column of that kind.
    static QString displayText(const QVariant& value, Kind kind);

private:
    QList<Column> columns_;
    QList<QSqlRecord> rows_;
};

}  // namespace servora
