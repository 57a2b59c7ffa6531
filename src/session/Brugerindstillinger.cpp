/*
 * Reads the logged-in user's settings into one Brugerindstillinger value through a fixed sequence
 * of named steps, each run by trin. The user's brugere row is read once into a hash keyed by
 * lowercase column name, and the later steps read it through kol, so a missing row or column gives
 * an invalid value that converts to 0, false or empty. Order matters: the report-folder step uses
 * the work-copy folder read in the first step, and rapportmappe then turns the stored folder into
 * one that exists.
 */
#include "session/Brugerindstillinger.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "platform/KorvoFejl.h"
#include "platform/Logfil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>

namespace korvo::session {

namespace {

// Shared settings are the rows with Bruger = 0; of several rows of one type, the one with the
// lowest Autonr is used.
QString delt_indstilling(db::Database &db, const QString &type)
{
    return db::felt_tekst(db.vaerdi(
        QStringLiteral(
            "SELECT Indstilling FROM brugeroplysninger WHERE Type = ?1 AND Bruger = 0 ORDER BY Autonr LIMIT 1"),
        {type}));
}

} // namespace

// Checks the file system of the folder holding the path, lowercased so that "NFS4" or "smb3" match
// by prefix, while "fuse.sshfs" and "afs" must match exactly.
bool er_netvaerkssti(const QString &sti)
{
    const QStorageInfo s(QFileInfo(sti).absolutePath());
    const QByteArray type = s.fileSystemType().toLower();
    return type.startsWith("nfs") || type.startsWith("cifs") || type.startsWith("smb") || type == "fuse.sshfs"
        || type.startsWith("9p") || type == "afs";
}

Brugerindstillinger brugerindstillinger(db::Database &db, int bruger, const Indstillingsmiljoe &m)
{
    Brugerindstillinger ind;
    // Each attempt reruns the step from the start; only KorvoFejl is caught, and a first failure
    // is neither logged nor recorded.
    auto trin = [&](const QString &navn, const std::function<void()> &f) {
        for (int forsoeg = 1; forsoeg <= 2; ++forsoeg) {
            try {
                f();
                return;
            } catch (const KorvoFejl &fejl) {
                if (forsoeg == 2) {
                    if (m.log)
                        m.log->skriv(
                            QStringLiteral("Fejl i Module1.brugerindstillinger (%1): %2").arg(navn, fejl.tekst()));
                    ind.sprungne_trin << navn;
                }
            }
        }
    };

    trin(QStringLiteral("arbejdskopimappe"),
         [&] { ind.arbejdskopimappe = delt_indstilling(db, QStringLiteral("Arbejdskopimappe")); });

    trin(QStringLiteral("kategorisystemer"), [&] {
        QMap<int, Kategorisystem> systemer;
        db::Saetning s(db,
                       QStringLiteral("SELECT System, Navn FROM kategorier WHERE slettet = 0 AND overordnet = 0 "
                                      "ORDER BY System DESC"));
        while (s.trin())
            systemer.insert(int(s.heltal(0)), {db::felt_tekst(s.vaerdi(1)), true, true});
        // Without a row of the user's own, every system keeps the default of being shown with its
        // code; with one, all systems are hidden first and only the listed ones reappear.
        const QVariant egen = db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = "
                                                       "'kategorisystemer' AND Bruger = ?1 ORDER BY Autonr LIMIT 1"),
                                        {bruger});
        if (egen.isValid()) {
            for (auto &sys : systemer) {
                sys.vises = false;
                sys.kode_vises = false;
            }
            // Each line is "number;flag", split on runs of CR or LF: an odd flag shows the system
            // and a flag of 2 or more shows its code, so "5;3" gives both, "5;2" only the code and
            // "5;0" neither; non-numbers and unknown systems are ignored.
            for (const QString &linje :
                 db::felt_tekst(egen).split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
                const QStringList dele = linje.split(QLatin1Char(';'));
                bool ok1 = false, ok2 = false;
                const int nr = dele.value(0).toInt(&ok1);
                const int flag = dele.value(1).toInt(&ok2);
                if (ok1 && ok2 && systemer.contains(nr)) {
                    systemer[nr].vises = flag % 2 == 1;
                    systemer[nr].kode_vises = flag >= 2;
                }
            }
        }
        // Assigned only at the end, so a failed attempt leaves the field as it was.
        ind.kategorisystemer = systemer;
    });

    // Column names are lowercased so kol finds them whatever their case in the table.
    db::Saetning r(db, QStringLiteral("SELECT * FROM brugere WHERE autonr = ?1"));
    r.bind(1, bruger);
    QHash<QString, QVariant> raekke;
    if (r.trin()) {
        for (int i = 0; i < r.antal_kolonner(); ++i)
            raekke.insert(r.kolonnenavn(i).toLower(), r.vaerdi(i));
    }
    r.nulstil();
    auto kol = [&](const char *navn) { return raekke.value(QString::fromLatin1(navn).toLower()); };

    trin(QStringLiteral("bekraeftelser"), [&] {
        ind.bekraeftelser = kol("Bekraeftelser").toInt();
        ind.hjaelpen_flytter_med = kol("HjaelpenFlytterMed").toInt() != 0;
    });

    trin(QStringLiteral("netvaerk"), [&] {
        // A checker given in the environment replaces the file-system test; an empty database path
        // counts as local.
        const auto er_net = m.er_netvaerk ? m.er_netvaerk : er_netvaerkssti;
        ind.netvaerk = !m.databasesti.isEmpty() && er_net(m.databasesti);
        // The stored flag is written only when it differs, so an unchanged log-in writes nothing.
        if (ind.netvaerk != (kol("netvaerk").toInt() != 0))
            db.udfoer(QStringLiteral("UPDATE brugere SET netvaerk = ?1 WHERE autonr = ?2"),
                      {ind.netvaerk ? 1 : 0, bruger});
    });

    trin(QStringLiteral("rapportmappe"), [&] {
        if (ind.arbejdskopimappe.isEmpty())
            return;
        // A trailing slash is added so the subfolder can be appended; a folder that does not exist
        // leaves rapportmappe empty, for rapportmappe() to replace.
        QString mappe = QDir::fromNativeSeparators(ind.arbejdskopimappe);
        if (!mappe.endsWith(QLatin1Char('/')))
            mappe += QLatin1Char('/');
        if (!QFileInfo(mappe).isDir())
            return; // the file archive lets the user choose it
        ind.rapportmappe = mappe + QStringLiteral("Rapporter/");
        QDir().mkpath(ind.rapportmappe);
        const QString css = ind.rapportmappe + QStringLiteral("korvo.css");
        // The stylesheet is written from the shared Rapportlayout setting only when it is missing,
        // so an edited copy is kept.
        if (!QFileInfo::exists(css)) {
            QFile f(css);
            if (f.open(QIODevice::WriteOnly))
                f.write(delt_indstilling(db, QStringLiteral("Rapportlayout")).toUtf8());
        }
    });

    trin(QStringLiteral("kolonner"), [&] {
        ind.stedvisning = kol("stedvisning").toInt();
        ind.brugerfarveskema = db::felt_tekst(kol("BrugerFarveskema"));
        ind.farveskema = kol("Farveskema").toInt();
        ind.materialetype = kol("Materialetype").toLongLong();
        ind.auto_materialetype = kol("AutoMaterialetype").toInt() != 0;
        ind.samlingstype = kol("Samlingstype").toLongLong();
        ind.auto_samlingstype = kol("Autosamlingstype").toInt() != 0;
        ind.baggrundsfarve = kol("baggrundsfarve").toInt();
        ind.tilknyt_kvalitet = kol("tilknyt_kvalitet").toInt();
        ind.billedmax = kol("BilledMax").toInt();
        ind.organisering = kol("modus").toInt() != 0 ? 2 : 0;
        ind.ekstern_viser = db::felt_tekst(kol("ekstern_viser"));
        ind.kopi_andre = kol("kopi_andre").toInt();
        ind.viser_prefix = db::felt_tekst(kol("viser_prefix"));
        ind.viser_suffix = db::felt_tekst(kol("viser_suffix"));
        ind.skjul_fil = kol("SkjulFil").toInt() != 0;
        ind.fremtid = kol("fremtid").toInt() != 0;
        ind.fortid = kol("fortid").toDouble(); // empty counts as 0
    });

    trin(QStringLiteral("vinduesopsaetning"), [&] {
        ind.vinduesopsaetning = db::felt_tekst(kol("vinduesopsaetning"));
        // The user's own value wins; otherwise the first line of the shared setting is taken and
        // saved into the user's row, so later log-ins find it there.
        if (!ind.vinduesopsaetning.isEmpty())
            return;
        const QString delt = db::felt_tekst(
            db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE "
                                     "Type = 'vinduesopsætning' AND Bruger = 0 ORDER BY Autonr LIMIT 1")));
        // Empty parts are kept, so a setting that begins with a line break gives an empty first
        // line and nothing is copied.
        const QString foerste = delt.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::KeepEmptyParts).value(0);
        if (foerste.isEmpty())
            return;
        ind.vinduesopsaetning = foerste;
        db.udfoer(QStringLiteral("UPDATE brugere SET vinduesopsaetning = ?1 WHERE autonr = ?2"), {foerste, bruger});
    });
    return ind;
}

QString rapportmappe(const Brugerindstillinger &ind)
{
    QString mappe = ind.rapportmappe;
    if (mappe.isEmpty()) {
        // A user without a report folder gets one under the per-user application data location,
        // readable only by its owner.
        mappe = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/Rapporter");
        QDir().mkpath(mappe);
        QFile::setPermissions(mappe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    } else {
        QDir().mkpath(mappe);
    }
    // Trailing slashes are stripped but a lone "/" is kept: "/arkiv/Rapporter/" gives
    // "/arkiv/Rapporter".
    while (mappe.size() > 1 && mappe.endsWith(QLatin1Char('/')))
        mappe.chop(1);
    return mappe;
}

} // namespace korvo::session
