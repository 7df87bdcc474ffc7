#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QPushButton;

namespace servora {

class NoticeTableView;
class RecordGridModel;
class TSysset;

// "转并房查询": the room moves and merges of a business day, newest first.
class TfrmTransRooms final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTransRooms(TSysset& sys, QWidget* parent = nullptr);

    void btnQueryClick();
    int rowCount() const;

    QDateEdit* dtSysDate = nullptr;
    QPushButton* btnToday = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnReturn = nullptr;
    NoticeTableView* grdChangeRoomList = nullptr;

private:
    TSysset& sys_;
    RecordGridModel* model_ = nullptr;
    QDate businessDate_;
};

}  // namespace servora
