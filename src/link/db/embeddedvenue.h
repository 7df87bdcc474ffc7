#pragma once

#include <QString>

namespace servora {

class DbConnection;

// The embedded venue database's schema, as built into the program.
QString EmbeddedVenueSchema();

// Creates every table of the embedded venue database on an open, empty SQLite connection.
// Throws DbError.
void CreateEmbeddedVenue(DbConnection& db);

}  // namespace servora
