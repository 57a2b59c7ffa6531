// The settings the main window's menus change in the user's row and the shared title, and where
// the organising table stands for a record the user was at.
#pragma once

#include <QString>

#include <optional>

namespace korvo::db {
class Database;
}

namespace korvo::app {

// brugere.modus: yes for organised by collections (2), no by journals (0).
void gem_organisering(db::Database &db, int bruger, int organisering);
void gem_bekraeftelser(db::Database &db, int bruger, int niveau);
void gem_hjaelpen_flytter_med(db::Database &db, int bruger, bool til);

// The answer to "Programmets titel", trimmed; nullopt when it is empty or the same as now.
std::optional<QString> ny_programtitel(const QString &svar, const QString &nuvaerende);
// The shared "Registreret bruger" row, added when there is none.
void gem_programtitel(db::Database &db, const QString &titel);

// The record of the organising table (0 journals, 2 collections) that leads to a record of
// table 0, 1 or 2: itself, the material's journal, or the material's first collection. 0 when
// there is none.
qint64 organiserende_post(db::Database &db, int organisering, int tabel, qint64 autonr);

} // namespace korvo::app
