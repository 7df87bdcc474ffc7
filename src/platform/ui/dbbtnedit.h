#pragma once

#include <QLineEdit>
#include <memory>

#include "platform/core/lookupedit.h"

class QTableView;
class QToolButton;

namespace servora {

class LookupRowsModel;

// The lookup edit: an edit box with a "..." button and a drop-down list of rows read from
// a source (usually a StatementLookupSource on the shared connection). Typing moves the
// list to the first row whose input field starts with the text and opens it; Enter or
// a tap chooses a row and the edit shows its shown field; leaving the edit looks a
// typed name up or clears it. The caller reads the chosen row's columns with value().
class TDBBtnEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBBtnEdit(QWidget* parent = nullptr);
    ~TDBBtnEdit() override;

    void setSource(std::shared_ptr<LookupRowSource> source);
    // Key, shown and input fields, the drop-down columns, width and locate options.
    LookupSettings& settings() { return logic_.settings(); }
    void setSettings(const LookupSettings& settings) { logic_.settings() = settings; }

    // Shows the row with this key (an unknown key empties the edit). The source may throw.
    void setValueByKey(const QVariant& key);
    // A column of the chosen row by name, in any case; invalid when there is none.
    QVariant value(const QString& column) const { return logic_.value(column); }
    bool hasChosenRow() const { return logic_.hasChosenRow(); }

    LookupEditLogic& logic() { return logic_; }
    QTableView* dropDownList() const { return list_; }
    QToolButton* button() const { return button_; }
    bool isDroppedDown() const { return logic_.isDropped(); }

    void showDropDown();
    void closeDropDown(bool accept);

signals:
    // The chosen row may have changed (a row accepted, a name looked up, the edit cleared).
    void rowChosen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLogicText();
    void syncCurrentRow();

    LookupEditLogic logic_;
    QToolButton* button_;
    QTableView* list_;
    LookupRowsModel* model_;
};

}  // namespace servora
