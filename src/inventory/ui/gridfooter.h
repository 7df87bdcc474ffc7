#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

class QTableView;

namespace servora {

// The footer row under a grid: one text per column (a sum, usually), drawn in line with
// the grid's columns and following their widths and the horizontal scroll.
class GridFooter final : public QWidget {
public:
    explicit GridFooter(QTableView* grid, QWidget* parent = nullptr);

    void setText(int column, const QString& text);
    QString text(int column) const { return texts_.value(column); }
    // Where the column's text is drawn: right-aligned in its column and wide enough for the
    // whole text, reaching into the empty footer on its left when the column is narrower.
    QRect textRect(int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    QTableView* grid_;
    QMap<int, QString> texts_;
};

}  // namespace servora
