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

// The list of every open profit/loss document "报盈报损单" of every warehouse and bar, newest
// first, "报损" in red; "&G.审核" opens the document for approval.
class TfrmKuCunPanDianLieBiao final : public QDialog {
    Q_OBJECT
public:
    TfrmKuCunPanDianLieBiao(TSysset& sys, ReportEngine* engine, QString venueName,
                            QWidget* parent = nullptr);
    ~TfrmKuCunPanDianLieBiao() override;

    DocumentListCursor& cursor() { return *cursor_; }
    void reloadList(int documentId = 0);

    void btnNewClick();
    void btnModifyClick();
    void btnDeleteClick();

    QTableView* grdDocuments = nullptr;
    QPushButton *btnNew, *btnModify, *btnApprove, *btnDelete, *btnReturn;

private:
    TSysset& sys_;
    ReportEngine* engine_;
    QString venueName_;
    std::unique_ptr<DocumentListCursor> cursor_;
    DocumentListModel* model_ = nullptr;
};

}  // namespace servora
