#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace servora {

class TSysset;
class SqlQuery;

// "Provider=SQLOLEDB;Password=..;Persist Security Info=True;User ID=..;Initial Catalog=..;
// Data Source=..". Credentials are the password alone ("sa" is the user) or the password,
// a carriage return and the user name.
QString BuildConnectionString(const QString& host, const QString& database, const QString& kind,
                              const QString& credentials);

// Runs the query. Answers false at once when the connection is closed; after a general
// failure writes the statement to "SQLError.log", closes the shared connection and
// answers false; other database errors answer false silently; anything else is shown.
bool SafeOpen(TSysset& sys, SqlQuery& query);

// Runs a save. A database error shows "数据保存失败,请检查网络连接是否正常", any other
// error its own text; both answer false.
bool SafePost(TSysset& sys, const std::function<void()>& save);

int DbVersion(TSysset& sys);
QString BusinessDate(TSysset& sys);
QDateTime ServerNow(TSysset& sys);  // throws DbError
void SyncClockToServer(TSysset& sys);

// Venue-wide counters: 1 for a new counter, then 2, 3... Atomic across stations. 0 for an
// empty name. Throws DbError.
int NextSerialNo(TSysset& sys, const QString& name);

void RebuildConnection(TSysset& sys);
void UseTrainingDb(TSysset& sys);
void UseLiveDb(TSysset& sys);

// Adds F_InputGroupCount (int, not null, default 0) to App_TmpMaster, Folio and His_Folio
// where it is missing.
void EnsureSchema(TSysset& sys);

// Writes the statement of the last general failure, replacing the file.
void WriteSqlErrorLog(const QString& directory, const QString& statement);

}  // namespace servora
