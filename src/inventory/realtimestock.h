#pragma once

#include <QList>
#include <QString>

#include "platform/core/money.h"

namespace servora {

class TSysset;

// A bar that takes part in real-time stock (PFS_CangKuID > 0). The wine service files the
// bar's rows of CKY_ZuiXinBaTaiKuCun under its PFS_CangKuID (as text in PFS_No); stored wine
// and orders name the bar by its PFS_No.
struct TChuPinDianRec {
    QString PFS_No;
    QString PFS_Name;
    QString PFS_CangKuID;
};

// One drink of the real-time stock list.
struct RealTimeStockRow {
    int ID = 0;  // running number in the order of FD_No
    QString FD_No;
    QString FD_Name;
    QString FT_Name;
    QString FD_Monad;
    Money CunJiuKuCun;                // customers' stored wine in store
    Money CKZXBTKC_KuCunShu;          // stock at the start of business
    Money YiXiaoShou;                 // ordered today
    Money CKZXBTKC_KeJieCunJiu;       // stored bottles that may be sold
    Money KeXiaoShou;                 // left to sell
    Money CKZXBTKC_LingKuCunKeChuKu;  // > 0: may be issued at zero stock
};

// The bars of the choice, in the order of PFS_No. Throws DbError.
QList<TChuPinDianRec> LoadStockBars(TSysset& sys);

// The list for one bar, or for all bars summed per drink when `bar` is null. Throws DbError.
QList<RealTimeStockRow> LoadRealTimeStock(TSysset& sys, const TChuPinDianRec* bar);

}  // namespace servora
