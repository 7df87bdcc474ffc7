#pragma once

// The token streams the TDS stand-in answers with.

#include <QByteArray>

#include "support/tdsstandin.h"

namespace servora::testing::tds {

inline constexpr quint8 kDone = 0xFD;
inline constexpr quint8 kDoneProc = 0xFE;
inline constexpr quint8 kDoneInProc = 0xFF;

QByteArray DoneToken(quint8 token, quint16 status, quint64 rows);
// Environment changes (database, collation, language, packet size) and the login's ack.
QByteArray LoginReply(const QString& database);
// The error token and the DONE that ends the request in error.
QByteArray ErrorReply(const TdsError& error, bool rpc);
// A result set (or a bare count) ending the request; an RPC's `tail` (return status, output
// parameters) goes before its final DONEPROC.
QByteArray ResultReply(const TdsResult& result, bool rpc, const QByteArray& tail);
// The return status and the prepared statement's handle as an output parameter.
QByteArray HandleReturnValue(int handle);

}  // namespace servora::testing::tds
