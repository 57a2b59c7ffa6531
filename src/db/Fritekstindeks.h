// The free-text index over the event index texts, one row per record and access level: an FTS5
// table reading its text from begivenhedsindeks, kept in step by triggers on that table, so every
// index rebuild updates it in its own transaction. Case and æ, ø, å are folded; å stays apart
// from a.
#pragma once

#include <QString>

namespace korvo::db {

class Database;

inline constexpr char FritekstTabel[] = "begivenhedsindeks_fts";

// Creates the index table (when missing), the FTS5 table and its triggers, and (with fyld) fills
// the level of full text from the records' begivenheder column when the index table is empty.
// Safe to run again.
void opret_fritekstindeks(Database &db, bool fyld = true);

// The FTS5 query for a typed phrase: its words (letters and digits; everything else separates) as
// one phrase, the last word a prefix unless helt is set. Empty when the text holds no word. The
// result is bound as a value, and no character of the typed text can act as FTS5 syntax.
QString fritekst_udtryk(const QString &tekst, bool helt = false);

} // namespace korvo::db
