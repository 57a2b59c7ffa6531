// Plain text of the element lists a record window shows (events, collection links, addresses),
// one line per entry in display order. The rich rendering with every element's details replaces
// it when the element module joins.
#pragma once

#include "meta/Felt.h"

#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::records {

QString elementliste_tekst(db::Database &db, int tabel, const meta::Felt &felt, qint64 post, int rettigheder);

} // namespace korvo::records
