#pragma once

#include <QString>

namespace servora {

class ReportEngine;
class TSysset;

// Stored designs of the printed stock documents.
inline const QString kTransferReportNo = QStringLiteral("11003");
inline const QString kProfitLossReportNo = QStringLiteral("11004");

// Loads the stored design `designNo` into the engine and sets "rmReportName",
// "rmCurClerkName", "rmUserName" (the decoded venue name), "rmSysDate" and "rmDanJuID".
// False, with nothing loaded, when the design is missing or has no bytes. Throws DbError.
bool PrepareStockDocumentReport(TSysset& sys, ReportEngine& engine, const QString& designNo,
                                const QString& venueName, int documentId);

}  // namespace servora
