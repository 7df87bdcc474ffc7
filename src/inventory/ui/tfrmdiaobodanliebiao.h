#pragma once

#include <QDialog>
#include <memory>

class QPushButton;
class QTableView;

namespace servora {

class DocumentListCursor;
class DocumentListModel;
class ReportEngine;
class TSysset;

// The list of this bar's open transfer documents "调拨单", newest first, "退拨" in red.
class TfrmDiaoBoDanLieBiao final : public QDialog {
    Q_OBJECT
public:
    TfrmDiaoBoDanLieBiao(TSysset& sys, ReportEngine* engine, QString venueName,
                         QWidget* parent = nullptr);
    ~TfrmDiaoBoDanLieBiao() override;

    DocumentListCursor& cursor() { return *cursor_; }
    void reloadList(int documentId = 0);

    void btnNewClick();
    void btnModifyClick();
    void btnDeleteClick();

    QTableView* grdDocuments = nullptr;
    QPushButton *btnNew, *btnModify, *btnDelete, *btnReturn;

private:
    TSysset& sys_;
    ReportEngine* engine_;
    QString venueName_;
    std::unique_ptr<DocumentListCursor> cursor_;
    DocumentListModel* model_ = nullptr;
};

}  // namespace servora
