#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "inventory/documentstore.h"
#include "inventory/ui/documentlistmodel.h"

class QHBoxLayout;
class QPushButton;
class QTableView;

namespace servora {

class DocumentListCursor;
class ReportEngine;
class StockDocumentWindow;
class TSysset;

// The list of one kind of open stock documents, newest first, with the edit window it opens
// ("&A.新增", "&M.修改") and the delete of a document that is not approved.
class StockDocumentListWindow : public QDialog {
    Q_OBJECT
public:
    ~StockDocumentListWindow() override;

    DocumentListCursor& cursor() { return *cursor_; }
    void reloadList(int documentId = 0);

    void btnNewClick();
    void btnModifyClick();
    void btnDeleteClick();

    QTableView* grdDocuments = nullptr;
    QPushButton *btnNew = nullptr, *btnModify = nullptr, *btnDelete = nullptr, *btnReturn = nullptr;

protected:
    struct Kind {
        QString objectName;
        QString caption;
        QString emptyNotice;
        QList<DocumentListModel::ColumnSpec> columns;
        QString redDirection;
        std::function<QList<StockDocumentRow>(TSysset&)> load;
    };
    StockDocumentListWindow(TSysset& sys, ReportEngine* engine, QString venueName, Kind kind,
                            QWidget* parent);
    // Places a button of the specialisation right after "&M.修改".
    void addButtonAfterModify(QPushButton* button);

    virtual std::unique_ptr<StockDocumentWindow> makeEditor() = 0;

    TSysset& sys_;
    ReportEngine* engine_;
    QString venueName_;

private:
    void runEditor(bool fresh);

    std::unique_ptr<DocumentListCursor> cursor_;
    DocumentListModel* model_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
};

}  // namespace servora
