#pragma once

#include <QDialog>

#include "returns/returnsignoff.h"
#include "platform/ui/recordgrid.h"

class QLabel;
class QPushButton;

namespace servora {

class NoticeTableView;
class RecordGridModel;
class TSysset;

// "退单签收": the returned items of one return record and the sign-off button.
class TfrmTuiDanQianShou final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTuiDanQianShou(TSysset& sys, QWidget* parent = nullptr);

    // Reads the list for the record's item (throws DbError).
    void setup(const QString& inputGroupId, const QString& groupId, bool openRoomItem, qint64 fId,
               const QString& foodNo);
    TuiDanQianShou& logic() { return logic_; }
    void btnConfirmReturnClick();

    NoticeTableView* grdReturnFolio = nullptr;
    QLabel* lblQuantityTotal = nullptr;
    QLabel* lblSigner = nullptr;  // "签收人: " + the operator the sign-off is recorded for
    QPushButton* btnConfirmReturn = nullptr;
    QPushButton* btnCancelReturn = nullptr;

private:
    TSysset& sys_;
    TuiDanQianShou logic_;
    ReturnItemsList items_;
};

// "退单列表": the business day's return records, unsigned ones or all, newest first; a
// record not yet signed off can be signed here.
class TfrmReturnFolioList final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReturnFolioList(TSysset& sys, QWidget* parent = nullptr);

    // Reads the list again; a database error is shown and the list stays as it was.
    void reload();
    void btnQianShouClick();
    const QList<QSqlRecord>& rows() const;

    QPushButton* btnShowNotQianShou = nullptr;
    QPushButton* btnShowAll = nullptr;
    QPushButton* btnQianShou = nullptr;
    QPushButton* btnReturn = nullptr;
    NoticeTableView* grdReturnList = nullptr;

private:
    void updateButtons();

    TSysset& sys_;
    RecordGridModel* model_ = nullptr;
};

}  // namespace servora
