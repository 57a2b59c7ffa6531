// The logged-in user's own settings, read right after log-in from their row of brugere and
// the setting rows. A step that fails is tried once more, then skipped with its defaults and
// written to Korvo.log, so a damaged setting never keeps anybody out.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Logfil;
}

namespace korvo::session {

struct Kategorisystem
{
    QString navn;
    bool vises = true;
    bool kode_vises = true;
};

struct Brugerindstillinger
{
    QString arbejdskopimappe;
    QString rapportmappe;
    QMap<int, Kategorisystem> kategorisystemer; // by system number
    int bekraeftelser = 0;
    bool hjaelpen_flytter_med = false;
    bool netvaerk = false;
    QString brugerfarveskema;
    int farveskema = 0;
    int stedvisning = 0;
    qint64 materialetype = 0;
    bool auto_materialetype = false;
    qint64 samlingstype = 0;
    bool auto_samlingstype = false;
    int baggrundsfarve = 0;
    int tilknyt_kvalitet = 0;
    int billedmax = 0;
    int organisering = 0; // 2 × modus
    QString ekstern_viser;
    int kopi_andre = 0;
    QString viser_prefix;
    QString viser_suffix;
    bool skjul_fil = false;
    bool fremtid = false;
    double fortid = 0;
    QString vinduesopsaetning;
    QStringList sprungne_trin; // steps skipped after failing twice
};

struct Indstillingsmiljoe
{
    QString databasesti;
    platform::Logfil *log = nullptr;
    // Whether a path lies on a network share; replaceable in tests.
    std::function<bool(const QString &)> er_netvaerk;
};

Brugerindstillinger brugerindstillinger(db::Database &db, int bruger, const Indstillingsmiljoe &miljoe);

// True when the path lies on a network file system (NFS, SMB and the like).
bool er_netvaerkssti(const QString &sti);

// Where reports are written, without a trailing "/": the user's report folder, or for a user
// without one a folder of the user's own (never the shared temporary folder, which other
// accounts can read). The folder is made if missing.
QString rapportmappe(const Brugerindstillinger &ind);

} // namespace korvo::session
