// Sending the site to the web server: the program files, an export's data and database, the
// pictures, and taking pictures that are no longer public off the server. Each file gets at
// most three attempts, with a new connection before each repeat; every repeat is reported.
#pragma once

#include "web/Ftp.h"
#include "web/Webeksport.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::web {

inline constexpr int ForsoegPrFil = 3;

struct Uploadresultat
{
    bool ok = true;
    QString fejl; // the message when not ok
    QStringList genforsoeg; // "<file>: <what went wrong>", one per repeated attempt
    int filer = 0; // files sent
    qint64 bytes = 0;
    int fjernet = 0; // pictures taken off the server
};

class Uploader
{
public:
    Uploader(Ftpklient &ftp, Ftpadgang adgang, QString servermappe, std::function<void(const QString &)> status = {});

    // Logs in and checks the server folder; false with the message in r.
    bool forbind(Uploadresultat &r);
    // Sends a local file to a path below the server folder.
    bool send(const QString &lokal, const QString &relativ, Uploadresultat &r);
    const QString &servermappe() const { return m_mappe; }
    Ftpklient &ftp() { return m_ftp; }
    void status(const QString &tekst) const;

private:
    Ftpklient &m_ftp;
    Ftpadgang m_adgang;
    QString m_mappe;
    std::function<void(const QString &)> m_status;
    bool m_forbundet = false;
};

// The program files from the local web folder (all, or only the settings files).
Uploadresultat send_programfiler(Uploader &u, const QString &webmappe, bool alle);

// An export: the program files (all, or only the settings files), the export folder's files,
// then the pictures no longer public are deleted and the new ones sent; filer.Upload follows
// each deletion and each sending at once.
Uploadresultat send_eksport(db::Database &db, Uploader &u, const QString &webmappe, const Eksport &e,
                            bool alle_programfiler);

} // namespace korvo::web
