// What lives for the whole run: paths, the open database and its access mode, the logged-in user
// and their settings, names of users, the title. Made by Main and handed to whoever needs it.
#pragma once

#include "db/Aabning.h"
#include "session/Brugerindstillinger.h"

#include <QHash>
#include <QString>

#include <memory>

namespace korvo::platform {
class IniFil;
class Logfil;
} // namespace korvo::platform

namespace korvo::session {

struct SessionState
{
    QString programmappe; // the program's folder
    QString inimappe; // where Korvo.ini and Korvo.log live
    std::unique_ptr<platform::IniFil> ini;
    std::unique_ptr<platform::Logfil> log;
    QString maskine; // computer name

    QString databasesti;
    db::AabenDatabase database;
    db::Database &db() { return *database.db; }

    int bruger = 0; // the logged-in user, 0 before log-in
    int rettigheder = 0;
    int logonnr = 0; // this run's row in logon
    QHash<int, QString> brugernavne; // 0 is "System"
    QString programtitel = QStringLiteral("Ikke registreret");
    QString skrifttype = QStringLiteral("Verdana");
    int skriftstoerrelse = 8;
    int organisering = 0; // 0 by journals, 2 by collections
    Brugerindstillinger indstillinger;
    int sidste_login = 0; // "SidsteLogin" from Korvo.ini
};

// User names by number from the users that are not hidden; 0 is "System".
QHash<int, QString> laes_brugernavne(db::Database &db);
// The first line of the shared "Registreret bruger" setting, or "Ikke registreret".
QString laes_programtitel(db::Database &db);

// A row in logon for this run; returns its number.
int registrer_logon(db::Database &db, int bruger, const QString &maskine, const QDateTime &nu);
// Closing: logud on this run's row and the user's last position (table, record) as a bookmark
// without description. A position with tabel < 0 stores no bookmark.
void registrer_logud(db::Database &db, int logonnr, int bruger, int tabel, qint64 idnummer, const QDateTime &nu);

} // namespace korvo::session
