/*
 * InventoryStation is a TestStation pre-seeded with a warehouse, a bar, a category and goods 1 and
 * 2. Its helpers insert rows straight into the inventory tables with caller-chosen ids, so tests
 * fully control document, line and batch numbers.
 */
#pragma once

#include <QString>
#include <QVariant>

#include "inventory/stockdocument.h"
#include "support/teststation.h"

namespace servora::testing {

// A station with a warehouse "01", a bar "01" and a few goods in a category "01" (酒水),
// plus helpers that write the documents and snapshot rows a case needs.
class InventoryStation : public TestStation {
public:
    // The database is in memory unless another Storage is passed.
    explicit InventoryStation(Storage storage = Storage::Memory) : TestStation(storage) {
        insert(QStringLiteral("CK_CangKu"), {{"CK_No", QStringLiteral("01")}, {"CK_Name", QStringLiteral("总仓库")}});
        insert(QStringLiteral("PrintFoodSet"), {{"PFS_No", QStringLiteral("01")}, {"PFS_Name", QStringLiteral("吧台")},
                                    {"PFS_WithStore", 1}});
        insert(QStringLiteral("CK_HuoPinLeiBie"), {{"HPLB_ID", QStringLiteral("01")}, {"HPLB_Name", QStringLiteral("酒水")},
                                       {"HPLB_BianMaDengJi", 1}});
        addGoods(1, QStringLiteral("百威啤酒"), QStringLiteral("BWPJ"));
        addGoods(2, QStringLiteral("青岛啤酒"), QStringLiteral("QDPJ"));
    }

    // `lastOut` is written to HP_LastOutPrice and defaults to 0.
    void addGoods(int no, const QString& name, const QString& code,
                  const QString& category = QStringLiteral("01"), const QVariant& lastOut = 0) {
        insert(QStringLiteral("CK_HuoPin"), {{"HP_No", no}, {"HP_Name", name}, {"HP_ZhuJiMa", code},
                                 {"HPLB_ID", category}, {"HP_DanWei", QStringLiteral("瓶")},
                                 {"HP_GuiGe", QStringLiteral("330ml")}, {"HP_LastOutPrice", lastOut}});
    }

    // A document header; `open` documents are not carried forward.
    void addDocument(int id, int kind, int direction, const QVariant& warehouse,
                     const QVariant& bar = QVariant(), int carried = 0,
                     const QString& date = QStringLiteral("2026-03-10"), const QString& remark = {}) {
        // `carried` becomes DJ_JieZhuanBiaoZhi, and a default `bar` leaves DJ_ChuPinDianNo null.
        insert(QStringLiteral("CK_DanJu"), {{"DJ_ID", id}, {"DJ_DanJuLeiBie", kind}, {"DJ_FangXiang", direction},
                                {"DJ_CangKuNo", warehouse}, {"DJ_ChuPinDianNo", bar},
                                {"DJ_DanJuRiQi", date}, {"DJ_BeiZhu", remark},
                                {"DJ_JieZhuanBiaoZhi", carried}});
    }

    void addLine(int lineId, int documentId, int goods, const QString& quantity,
                 const QString& price = QStringLiteral("0"), const QVariant& batch = QVariant(),
                 const QString& amount = {}) {
        // An empty `amount` is stored as the number 0, and the default `batch` leaves DJMX_PiHaoID
        // null, which makes a line with no batch id.
        insert(QStringLiteral("CK_DanJuMingXi"),
               {{"DJMX_ID", lineId}, {"DJ_ID", documentId}, {"HP_No", goods},
                {"DJMX_ShuLiang", quantity}, {"DJMX_DanJia", price}, {"DJMX_PiHaoID", batch},
                {"DJMX_JinE", amount.isEmpty() ? QVariant(0) : QVariant(amount)}});
    }

    // A purchase (kind 1, direction 1) into warehouse 01 holding one batch.
    void addInboundBatch(int documentId, int goods, const QString& quantity,
                         const QString& price, int batch, const QString& amount) {
        // The header has kind 1, direction 1 and warehouse "01", with no bar and not carried
        // forward.
        addDocument(documentId, 1, 1, QStringLiteral("01"));
        // The line id is 1000 + documentId, so document 1's line is 1001, an id tests use to name
        // an existing line.
        addLine(1000 + documentId, documentId, goods, quantity, price, batch, amount);
    }

    void addSnapshotRow(int goods, const QString& holder, int kind, const QString& quantity,
                        const QVariant& batch = QVariant(), const QString& price = QStringLiteral("0"),
                        const QString& amount = QStringLiteral("0"),
                        const QString& date = QStringLiteral("2026-03-01")) {
        // `holder` goes to CK_No and `kind` to KCJZ_ChangKuLeiBie, and the date defaults to the
        // one tests use as CarryForwardDate.
        insert(QStringLiteral("CK_KuCunJieZhuan"),
               {{"HP_No", goods}, {"CK_No", holder}, {"KCJZ_ChangKuLeiBie", kind},
                {"KCJZ_JieZhuanRiQi", date}, {"KCJZ_KuCunShuLiang", quantity},
                {"KCJZ_PiHaoID", batch}, {"KCJZ_DanJia", price}, {"KCJZ_JinE", amount}});
    }

    void addDraw(int lineId, int batch, const QString& quantity, const QString& amount) {
        // Every draw added here shares group 999 and has no unit price.
        insert(QStringLiteral("CK_ChuKuMingXi"), {{"DJMX_ID", lineId}, {"CKMX_GroupID", 999},
                                      {"CKMX_PiHaoID", batch}, {"CKMX_ShuLiang", quantity},
                                      {"CKMX_JinE", amount}});
    }
};

}  // namespace servora::testing
