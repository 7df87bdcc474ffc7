#pragma once

#include <QString>
#include <stdexcept>

#include "platform/core/money.h"

namespace servora {

class DbConnection;
class TSysset;

// Who holds stock: a warehouse (CK_CangKu, code CK_No) or a bar (a print point of
// PrintFoodSet with stock, code PFS_No). The numbers are the codes stored in
// KCJZ_ChangKuLeiBie and CPCK_LeiBie.
enum class HolderKind : int { Warehouse = 0, Bar = 1 };

// DJ_DanJuLeiBie. The station writes transfers and profit/loss documents; sales issues and
// direct transfers come from the venue's other systems.
enum class StockDocumentKind : int { Transfer = 3, SalesIssue = 4, ProfitLoss = 5, DirectTransfer = 6 };

// DJ_FangXiang: for a transfer "拨出" (warehouse to bar) / "退拨" (bar back to warehouse);
// for a profit/loss document "报盈" (surplus) / "报损" (loss).
inline constexpr int kDirectionOut = 1;
inline constexpr int kDirectionBack = -1;

// Number prefixes of the documents the station creates.
inline const QString kTransferPrefix = QStringLiteral("DB");
inline const QString kProfitLossPrefix = QStringLiteral("PD");

// How one line changes its holders' stock: the bar named in DJ_ChuPinDianNo by +d x q
// whatever the kind; the warehouse named in DJ_CangKuNo by -d x q for a transfer and by
// +d x q for every other kind.
Money BarStockChange(int direction, Money quantity);
Money WarehouseStockChange(int kind, int direction, Money quantity);

// Whether a line of this kind and direction adds stock to its warehouse, i.e. may be an
// inbound batch (when it carries a batch id).
bool AddsToWarehouse(int kind, int direction);

// What the operator is told when a change meets an approved document.
inline const QString kApprovedNoChangeText = QStringLiteral("单据已审核,不能修改!");
inline const QString kApprovedNoDeleteText = QStringLiteral("单据已审核,不能删除!");

// A change refused because the document is approved; what() is the operator's message.
class ApprovedDocumentError : public std::runtime_error {
public:
    explicit ApprovedDocumentError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Takes the write lock on a document's header inside the caller's transaction and refuses
// (ApprovedDocumentError with `refusal`) when the document is approved, so that a station
// approving it at the same moment waits for the change or the change sees the approval.
// A document that no longer exists is not refused: the change then touches no row.
// Throws DbError.
void LockUnapprovedDocument(DbConnection& db, int documentId,
                            const QString& refusal = kApprovedNoChangeText);

// Deletes a document: its lines' draws, its lines, then the header, in one transaction; an
// approved document is refused ("单据已审核,不能删除!"). Throws DbError.
void DeleteStockDocument(TSysset& sys, int documentId);

}  // namespace servora
