// What the file browser remembers per user: the folders visited last (the newest first, at most
// twenty) and whether it lists all files or pictures only.
#pragma once

#include <QString>
#include <QStringList>

namespace korvo::db {
class Database;
}

namespace korvo::files {

inline constexpr int MaksBrowserstier = 20;

struct Browservalg
{
    QStringList stier; // the one shown last first
    int filtype = 0; // 0 all files, 1 picture files
};

Browservalg laes_browservalg(db::Database &db, int bruger);
// Replaces the user's stored choice in one transaction; an empty path list keeps the stored one.
void gem_browservalg(db::Database &db, int bruger, const Browservalg &v);
// Forgets one folder of the user's list.
void glem_browsersti(db::Database &db, int bruger, const QString &sti);
// sti first in stier, without a later duplicate and cut to the list's length.
QStringList foerst(QStringList stier, const QString &sti);

} // namespace korvo::files
