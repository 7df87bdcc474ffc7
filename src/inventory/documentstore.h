#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "inventory/stocklines.h"

namespace servora {

class TSysset;

// One open document as the transfer and profit/loss lists show it.
struct StockDocumentRow {
    int DJ_ID = 0;
    QString DJ_No;
    int DJ_DanJuLeiBie = 0;
    int DJ_FangXiang = 1;
    QString DJ_DanJuRiQi;
    QString DJ_DanJuHao;
    QString DJ_CangKuNo;
    QString DJ_ChuPinDianNo;
    QString CK_Name;   // warehouse name; for a bar's profit/loss document the bar's name
    QString PFS_Name;  // transfers: the bar's name
    QString FangXiang; // "拨出"/"退拨" or "报盈"/"报损"
    QString DJ_JingShouRen;
    QString DJ_BeiZhu;
    QString DJ_ZhiDanRenNo;
    QString DJ_ZhiDanRen;
    QString DJ_ZhiDanShiJian;
    bool approved = false;
    QString DJ_ShenHeRenNo;
    QString DJ_ShenHeRen;
    QString DJ_ShenHeShiJian;
};

// The open transfer documents of this print point (PrintPointNo), newest first. Throws
// DbError.
QList<StockDocumentRow> LoadTransferDocuments(TSysset& sys);
// Every open profit/loss document of every warehouse and bar, newest first. Throws DbError.
QList<StockDocumentRow> LoadProfitLossDocuments(TSysset& sys);

// What the edit windows write into a header.
struct StockDocumentHeader {
    QString date;          // yyyy-MM-dd
    QString warehouse;     // DJ_CangKuNo, empty for none (written as NULL)
    QString bar;           // DJ_ChuPinDianNo, empty for none (written as NULL)
    QString paperNo;       // DJ_DanJuHao, trimmed when written
    QString handler;
    int direction = 1;
    QString remark;
};

// The warnings of a transfer's save check, in line order: a price or an amount not above 0,
// and for "拨出" a quantity above what the warehouse holds without this document
// (`documentId`, -1 for a new one). They do not stop the save. Throws DbError.
QStringList TransferSaveWarnings(TSysset& sys, const StockDocumentHeader& header,
                                 const QList<StockLine>& lines, int documentId);

// Writes a new document and its lines in one transaction: the day's number (prefix by kind),
// DJ_ID from the counter, the batch id for a transfer, maker and start time; lines keep
// their allocated ids, or get new ones when they have none. Answers the new id and sets
// *number. Throws DbError (nothing is written then).
int SaveNewStockDocument(TSysset& sys, int kind, const StockDocumentHeader& header,
                         const QList<StockLine>& lines, const QDateTime& started, QString* number);

// Writes the header fields of a saved document and brings its line amounts up to date, in
// one transaction after locking the header (ApprovedDocumentError when it is approved): a
// line drawn on warehouse batches costs the sum of its draws, any other line unit price x
// quantity. A transfer whose warehouse changed has its lines drawn again from the new one;
// answers a note per line the new warehouse could not cover in full. Throws DbError.
QStringList SaveStockDocumentHeader(TSysset& sys, int documentId, const StockDocumentHeader& header);

// Whether a line has allocation rows, and what they cost together. Throw DbError.
bool HasDraws(TSysset& sys, int lineId);
Money DrawnAmountOfLine(TSysset& sys, int lineId);

// "<goods>的出库数量大于现有库存: 现有 192.00, 已按 192.00 添加" (or "修改" for an edited line): an
// outbound quantity cut to what the warehouse holds.
QString ShortfallText(const QString& goodsName, Money onHand, Money taken, bool edited = true);

// The warnings of a loss ("报损") before it is saved: per goods item, a quantity lost above
// what the holder (the bar, or the warehouse of a warehouse document) holds without this
// document (`documentId`, -1 for a new one). A loss may go above the stock, never
// silently; nothing for a surplus. Throws DbError.
QStringList LossSaveWarnings(TSysset& sys, const StockDocumentHeader& header,
                             const QList<StockLine>& lines, int documentId);

// Approval of a profit/loss document by the current operator at `when`, and its withdrawal.
// Throws DbError.
void ApproveStockDocument(TSysset& sys, int documentId, const QDateTime& when);
void WithdrawStockApproval(TSysset& sys, int documentId);

// The goods name, size (规格) and unit the lines grid shows.
struct GoodsInfo {
    QString HP_Name;
    QString HP_GuiGe;
    QString HP_DanWei;
    Money HP_LastOutPrice;
};
GoodsInfo LookUpGoods(TSysset& sys, int goodsNo);

}  // namespace servora
