/*
 * Registers files given by path and, when a record is given, attaches them to it; with a negative
 * table number it only registers them. tilfoej_filer first checks rights, the record's lock and
 * the archive folder, then gives each path its folder row and looks it up in Filer. Paths not yet
 * registered are prepared in parallel by forbered_alle (fingerprint, work copy, icon as temporary
 * files in the archive). Each new file is then inserted in its own transaction, which hard-links
 * the temporary files into the archive under names built from the new row number.
 * tilfoejelsesbesked turns the result lists into the text shown to the user.
 */
#include "files/Tilfoejelse.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "elements/Elementarter.h"
#include "elements/Raekkefoelge.h"
#include "files/Arkivsti.h"
#include "files/Billeder.h"
#include "files/Midlertidig.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "tracking/Logbog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace korvo::files {

namespace {

// Why files may not be attached to the record now: another user holds its lock. Empty when free.
QString laast_af_anden(db::Database &db, int tabel, qint64 post, int bruger)
{
    // A negative table or one without a database name gets no lock check; registering without a
    // record passes tabel < 0 and so is never refused here.
    const QString navn = meta::tabelnavn(tabel, meta::Navneform::Databasetabel);
    if (tabel < 0 || navn.isEmpty())
        return {};
    // A missing record yields an invalid value and a NULL owner yields 0, so both count as free.
    const qint64 ejer
        = db.vaerdi(QStringLiteral("SELECT coalesce(bruger, 0) FROM %1 WHERE autonr = ?1").arg(db::citer_navn(navn)),
                    {post})
              .toLongLong();
    if (ejer <= 0 || ejer == bruger)
        return {};
    // When the owner has no name, the message says "en anden bruger" instead.
    const QString hvem = db.vaerdi(QStringLiteral("SELECT navn FROM brugere WHERE autonr = ?1"), {ejer}).toString();
    return QStringLiteral("Posten er låst af %1, så der kan ikke knyttes filer til den. Bed %1 om at låse den op, "
                          "og prøv igen.")
        .arg(hvem.isEmpty() ? QStringLiteral("en anden bruger") : hvem);
}

// The table number written in the log entry of each newly created file row.
constexpr int AlleFiler = 6;

// The folder row of a folder, added when missing.
qint64 mappenummer(db::Database &db, const QString &mappe, const QString &disk)
{
    qint64 nr = 0;
    // Lookup and insert run in one transaction, so the (sti, disk) pair gets a single row; sti is
    // expected to end in "/".
    db.transaktion([&] {
        const QVariant v
            = db.vaerdi(QStringLiteral("SELECT autonr FROM filstier WHERE sti = ?1 AND disk = ?2"), {mappe, disk});
        if (v.isValid()) {
            nr = v.toLongLong();
            return;
        }
        db.udfoer(QStringLiteral("INSERT INTO filstier (sti, disk) VALUES (?1, ?2)"), {mappe, disk});
        nr = db.seneste_autonr();
    });
    return nr;
}

bool er_knyttet(db::Database &db, int tabel, qint64 post, qint64 fil)
{
    // True when the Begivenheder row for tabel/post has a file-reference element whose Hovedfelt
    // is this file.
    return db
        .vaerdi(QStringLiteral("SELECT 1 FROM Begivenheder b JOIN Elementer e ON e.post = b.autonr WHERE b.tabel = ?1 "
                               "AND b.post = ?2 AND e.tabel = ?3 AND e.Hovedfelt = ?4 LIMIT 1"),
                {tabel, post, elements::Filhenvisning, fil})
        .isValid();
}

// Returns an invalid value when the name is not registered in that folder; callers use isValid()
// or take toLongLong() as 0.
QVariant registreret(db::Database &db, qint64 mappe, const QString &navn)
{
    return db.vaerdi(QStringLiteral("SELECT autonr FROM Filer WHERE Sti = ?1 AND Original = ?2 LIMIT 1"),
                     {mappe, navn});
}

// What is made of one new file before its transaction: safe to run on any thread.
struct Forberedt
{
    // Empty when the file could not be read, which the caller treats as a stop.
    QString fp;
    Midlertidig kopi, ikon;
    QString kopi_ext;
    Billede b;
};

// Files that cannot be read and files of type Anden get only their fingerprint. For images, a gif
// copy stays gif and every other type becomes jpg.
Forberedt forbered(const QString &rod, const QString &sti, const Tilfoejelsesmiljoe &m)
{
    Forberedt f;
    f.fp = fingeraftryk(sti);
    const QString navn = QFileInfo(sti).fileName();
    if (f.fp.isEmpty() || filtype(navn) == Anden)
        return f;
    f.kopi_ext = endelse(navn) == QLatin1String("gif") ? QStringLiteral("gif") : QStringLiteral("jpg");
    f.kopi = midlertidig(rod, f.kopi_ext);
    if (f.kopi)
        f.b = lav_kopi(sti, f.kopi.sti, m.billedmax, m.kvalitet);
    // With no copy made, the temporary file and extension are dropped, so the later step sees
    // !kopi and may copy the original itself.
    if (!f.b.lavet) {
        f.kopi = {};
        f.kopi_ext.clear();
        return f;
    }
    // The icon is made from the work copy: it holds every pixel an icon can show, and decoding a
    // large original a second time would double the work.
    f.ikon = midlertidig(rod, QStringLiteral("jpg"));
    // A failed icon only drops the icon; the file is still added with its work copy.
    if (f.ikon && !lav_kopi(f.kopi.sti, f.ikon.sti, IkonSide, IkonKvalitet).lavet)
        f.ikon = {};
    return f;
}

// Prepares every path on a pool of workers; the calling thread reports progress meanwhile.
// Stops handing out work when fremdrift says so; entries not reached stay empty.
std::vector<Forberedt> forbered_alle(const QString &rod, const QStringList &stier, const Tilfoejelsesmiljoe &m,
                                     bool &afbrudt)
{
    // Each worker writes only its own presized slot, so the results need no lock.
    std::vector<Forberedt> ud(size_t(stier.size()));
    std::vector<bool> naaet(ud.size(), false);
    std::atomic<int> naeste {0}, faerdige {0};
    std::atomic<bool> stop {false};
    const auto arbejd = [&] {
        // The atomic post-increment hands out each index once across all threads; stop is checked
        // before each new index.
        for (int i = naeste++; i < stier.size() && !stop; i = naeste++) {
            ud[size_t(i)] = forbered(rod, stier.at(i), m);
            ++faerdige;
        }
    };
    // m.traade when positive, else the core count, capped by the number of paths and at least 1.
    // Example: 3 paths on 8 cores gives 3 threads; 0 paths gives 1.
    const int antal
        = std::max(1, std::min<int>(m.traade > 0 ? m.traade : QThread::idealThreadCount(), int(stier.size())));
    const Motortraade motor(antal, m.motortraade);
    std::vector<std::thread> arbejdere;
    // Starts at 1 because the calling thread acts as the last worker.
    for (int t = 1; t < antal; ++t)
        arbejdere.emplace_back(arbejd);
    // With a single worker there is no watching thread, so progress is reported only once at the
    // end.
    if (m.fremdrift && !arbejdere.empty()) {
        // The calling thread keeps the interface alive and watches for a stop.
        while (faerdige < stier.size()) {
            if (!m.fremdrift(faerdige, int(stier.size()))) {
                stop = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    }
    // After a stop the loop ends at once, so only work already taken finishes.
    arbejd(); // what is left, or everything with one worker
    for (std::thread &t : arbejdere)
        t.join();
    // Only a false answer from fremdrift sets afbrudt.
    afbrudt = stop;
    if (m.fremdrift && !stop)
        m.fremdrift(faerdige, int(stier.size()));
    return ud;
}

bool kopier(const QString &fra, const QString &til)
{
    QFile ind(fra);
    QFile ud(til);
    if (!ind.open(QIODevice::ReadOnly) || !ud.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray buf;
    do {
        // Copies in 1 MiB chunks. An empty read means both end of file and read error, so the
        // error is checked after the loop.
        buf = ind.read(1 << 20);
        if (buf.isEmpty())
            break;
        if (ud.write(buf) != buf.size())
            return false;
    } while (true);
    // Any failed open, short write, read error or failed flush gives false.
    return ind.error() == QFileDevice::NoError && ud.flush();
}

// Links fra to til, refusing when til exists (link() fails then, atomically).
void placer(const QString &fra, const QString &til)
{
    // The destination folder is created first, since link() will not create it.
    if (!QDir().mkpath(QFileInfo(til).path()))
        throw KorvoFejl(KorvoFejl::FilFindesIkke,
                        QStringLiteral("Mappen %1 kan ikke oprettes").arg(QFileInfo(til).path()));
    // A hard link leaves the temporary file in place and never overwrites an existing archive
    // file: EEXIST becomes FilFindesAllerede, and every other error becomes FilFindesIkke.
    if (::link(QFile::encodeName(fra).constData(), QFile::encodeName(til).constData()) != 0) {
        const int fejl = errno;
        throw KorvoFejl(fejl == EEXIST ? int(KorvoFejl::FilFindesAllerede) : int(KorvoFejl::FilFindesIkke),
                        QStringLiteral("%1 kan ikke lægges i arbejdskopimappen: %2")
                            .arg(til, QString::fromLocal8Bit(std::strerror(fejl))));
    }
}

QString ikontekst(const QString &sti)
{
    QFile f(sti);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The first 600 bytes of the icon, with NULs made spaces and read as Latin-1 so each byte is
    // one character, are stored as text in korvoikon.
    QByteArray b = f.read(600);
    b.replace('\0', ' ');
    return QString::fromLatin1(b);
}

qint64 graense(int kopi_andre)
{
    // The size limit in bytes is 10^(kopi_andre+3): 2 gives 100 000, and 3 gives 1 000 000.
    return qint64(std::llround(std::pow(10.0, kopi_andre + 3)));
}

} // namespace

QList<qint64> filer_med_indhold(db::Database &db, const QString &fingeraftryk)
{
    QList<qint64> ud;
    // An empty fingerprint matches nothing rather than every file without one.
    if (fingeraftryk.isEmpty())
        return ud;
    // Ordered by row number, so the first entry is the oldest file with this content.
    db::Saetning s(db, QStringLiteral("SELECT autonr FROM Filer WHERE fingeraftryk = ?1 ORDER BY autonr"));
    s.bind(1, fingeraftryk);
    while (s.trin())
        ud << s.heltal(0);
    return ud;
}

Tilfoejelsesresultat tilfoej_filer(db::Database &db, const Tilfoejelsesmiljoe &m, const QStringList &stier, int tabel,
                                   qint64 post)
{
    Tilfoejelsesresultat r;
    if (m.rettigheder < 1) {
        r.stop = QStringLiteral("Du har ikke rettigheder til at foretage ændringer.");
        return r;
    }
    if (const QString laas = laast_af_anden(db, tabel, post, m.bruger); !laas.isEmpty()) {
        r.stop = laas;
        return r;
    }
    // canonicalFilePath is empty when the folder does not exist, which is caught just below.
    const QString rod = QFileInfo(m.arkivmappe).canonicalFilePath();
    if (rod.isEmpty() || !QFileInfo(rod).isDir()) {
        r.stop = QStringLiteral("Arbejdskopimappen %1 findes ikke. Vælg den under Multimedie-indstillinger, og prøv "
                                "igen.")
                     .arg(m.arkivmappe);
        return r;
    }

    // Which files are new: those are converted first, on all cores.
    struct Fil
    {
        QString sti, navn, disk;
        qint64 mappenr = 0;
        // Row number of the already registered file, or 0.
        qint64 fandtes = 0;
        // Index into nye and the prepared results, or -1 when the file is registered or repeats an
        // earlier path.
        int forberedt = -1;
    };
    QList<Fil> filer;
    QStringList nye;
    QString forrige_mappe;
    Fil forrige;
    for (const QString &sti : stier) {
        const QFileInfo fi(sti);
        Fil f {sti, fi.fileName(), {}};
        // A folder's row is looked up once for the files of it that follow each other.
        if (fi.absolutePath() == forrige_mappe && forrige.mappenr) {
            f.disk = forrige.disk;
            f.mappenr = forrige.mappenr;
        } else {
            // The volume name, "" (never NULL) when the volume has none, so that the pair finds its row.
            f.disk = QStorageInfo(fi.absolutePath()).name();
            if (f.disk.isNull())
                f.disk = QLatin1String("");
            // Folder rows are stored with a final "/".
            f.mappenr = mappenummer(db, fi.absolutePath() + QLatin1Char('/'), f.disk);
            forrige_mappe = fi.absolutePath();
            forrige = f;
        }
        f.fandtes = registreret(db, f.mappenr, f.navn).toLongLong();
        // A path given twice is prepared only once. The repeat keeps forberedt -1, so the second
        // loop looks it up again and finds the row the first one inserted.
        if (!f.fandtes && !nye.contains(sti)) {
            f.forberedt = int(nye.size());
            nye << sti;
        }
        filer << f;
    }
    // Every conversion is finished before any row is written.
    std::vector<Forberedt> forberedte = forbered_alle(rod, nye, m, r.afbrudt);

    for (const Fil &f : filer) {
        const QString &sti = f.sti;
        if (f.fandtes || f.forberedt < 0) {
            // Repeats of a new path are looked up again at this point, after the first occurrence
            // was inserted.
            const qint64 nr = f.fandtes ? f.fandtes : registreret(db, f.mappenr, f.navn).toLongLong();
            if (tabel < 0) {
                r.fandtes << sti;
                continue;
            }
            bool knyttet = false;
            db.transaktion([&] {
                // Checked again here: the lock may have been taken since.
                if (const QString laas = laast_af_anden(db, tabel, post, m.bruger); !laas.isEmpty())
                    throw KorvoFejl(KorvoFejl::UgyldigHandling, laas);
                // An existing attachment leaves knyttet false, so the path is reported as already
                // attached.
                if (er_knyttet(db, tabel, post, nr))
                    return;
                r.nye_henvisninger << elements::tilknyt_fil(db, tabel, post, nr, m.bruger);
                knyttet = true;
            });
            if (!knyttet)
                r.allerede_knyttet << sti;
            continue;
        }

        Forberedt &p = forberedte[size_t(f.forberedt)];
        // After a stop, an empty fingerprint means the entry was never prepared, so the remaining
        // files are left out quietly.
        if (r.afbrudt && p.fp.isEmpty())
            break; // not reached before the stop
        // Files before this one stay added; this file and those after it are not.
        if (p.fp.isEmpty()) {
            r.stop = QStringLiteral("Filen %1 kan ikke læses, så den og de følgende filer er ikke tilføjet.").arg(sti);
            return r;
        }
        const QFileInfo fi(sti);
        const QString ext = endelse(f.navn);
        // For a non-image, or an image whose conversion failed, the original may be copied.
        // kopi_andre 1 always copies; higher values copy up to graense() and ask the user above
        // that; without spoerg, a large file is not copied.
        if (!p.kopi && tilladt_endelse(ext) && m.kopi_andre > 0) {
            bool ja = m.kopi_andre == 1 || fi.size() <= graense(m.kopi_andre);
            if (!ja && m.spoerg)
                ja = m.spoerg(QStringLiteral("Filen %1 fylder %2 kb - vil du kopiere den til arbejdskopimappen?")
                                  .arg(sti, QLocale(QLocale::Danish).toString(fi.size() / 1024)));
            if (ja) {
                std::error_code fejl;
                // If the free space cannot be read, the check is skipped.
                const auto plads = std::filesystem::space(QFile::encodeName(rod).toStdString(), fejl);
                if (!fejl && qint64(plads.available) < fi.size()) {
                    // Example: a 5 MiB file with 2 MiB free asks the user to free 3,0 MB.
                    r.stop = QStringLiteral("Der er ikke plads nok i arbejdskopimappen til endnu en fil - frigør "
                                            "mindst %1 MB inden du igen prøver at tilknytte billeder.")
                                 .arg(QLocale(QLocale::Danish)
                                          .toString(double(fi.size() - qint64(plads.available)) / 1048576.0, 'f', 1));
                    return r;
                }
                // A copied original keeps its own extension.
                p.kopi_ext = ext;
                p.kopi = midlertidig(rod, ext);
                if (p.kopi && !kopier(sti, p.kopi.sti))
                    p.kopi = {};
            }
        }

        QStringList lagt; // placed in the archive; removed again when the transaction fails
        qint64 n = 0;
        qint64 henvisning = 0;
        try {
            db.transaktion([&] {
                // Another workstation may have added it meanwhile.
                if (registreret(db, f.mappenr, f.navn).isValid())
                    throw KorvoFejl(
                        KorvoFejl::FilFindesAllerede,
                        QStringLiteral("Filen %1 er lige blevet tilføjet fra en anden arbejdsstation").arg(sti));
                // henv is 1 when the file is attached to a record and 0 when it is only
                // registered.
                db.udfoer(QStringLiteral("INSERT INTO Filer (Original, Sti, Disk, filtype, henv, Adgang, Bruger, "
                                         "fingeraftryk) VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6, ?7)"),
                          {f.navn, f.mappenr, f.disk, int(filtype(f.navn)), tabel >= 0 ? 1 : 0, m.bruger, p.fp});
                n = db.seneste_autonr();
                QString arbejdskopi, ikon;
                if (p.kopi) {
                    // Archive names are built from the new row number, so the files can only be
                    // placed after the insert, inside the transaction.
                    arbejdskopi = arbejdskopinavn(n, p.kopi_ext);
                    const QString maal = arkivsti(rod, arbejdskopi);
                    // An empty archive path means the name would fall outside the archive folder;
                    // the throw aborts this file.
                    if (maal.isEmpty())
                        throw KorvoFejl(KorvoFejl::FilFindesIkke,
                                        QStringLiteral("%1 ligger ikke i arbejdskopimappen").arg(arbejdskopi));
                    placer(p.kopi.sti, maal);
                    lagt << maal;
                }
                if (p.ikon) {
                    const QString maal = arkivsti(rod, ikonnavn(n));
                    if (maal.isEmpty())
                        throw KorvoFejl(KorvoFejl::FilFindesIkke,
                                        QStringLiteral("%1 ligger ikke i arbejdskopimappen").arg(ikonnavn(n)));
                    placer(p.ikon.sti, maal);
                    lagt << maal;
                    ikon = ikontekst(maal);
                }
                // arbkopi_str holds the longest side of the converted image, or 0 when the
                // original was copied as is.
                db.udfoer(QStringLiteral("UPDATE Filer SET Arbejdskopi = ?1, arbkopi_str = ?2, korvoikon = ?3 WHERE "
                                         "autonr = ?4"),
                          {arbejdskopi, p.b.lavet ? p.b.laengste_side() : 0, ikon, n});
                tracking::skriv_log(db, 0, {AlleFiler, n, -1, tracking::Oprettet, {}, 0}, m.bruger);
                if (tabel >= 0) {
                    // The lock is checked again in the same transaction as the attachment.
                    if (const QString laas = laast_af_anden(db, tabel, post, m.bruger); !laas.isEmpty())
                        throw KorvoFejl(KorvoFejl::UgyldigHandling, laas);
                    henvisning = elements::tilknyt_fil(db, tabel, post, n, m.bruger);
                }
            });
        } catch (...) {
            // Links already placed are removed so no archive file is left for a row that was not
            // kept. The error is rethrown, and files added before this one stay added.
            for (const QString &l : lagt)
                QFile::remove(l);
            throw;
        }
        // If an older row has the same fingerprint, the content was already registered under
        // another name.
        if (!filer_med_indhold(db, p.fp).startsWith(n))
            r.samme_indhold << sti;
        r.nye_filer << n;
        if (henvisning)
            r.nye_henvisninger << henvisning;
    }
    return r;
}

QString tilfoejelsesbesked(const Tilfoejelsesresultat &r)
{
    QStringList afsnit;
    // The count covers only files added before the stop; existing and attached files are not
    // counted.
    if (r.afbrudt)
        afsnit << QStringLiteral("Tilføjelsen blev stoppet. %1 fil(er) nåede at blive tilføjet; resten er ikke "
                                 "tilføjet og kan tilføjes igen.\n")
                      .arg(r.nye_filer.size());
    const auto liste = [&](const QString &overskrift, const QStringList &stier) {
        if (stier.isEmpty())
            return;
        // Each list becomes a heading, a blank line and one path per line. Empty lists are
        // skipped, so the message is empty when there is nothing to report.
        QString t = overskrift + QStringLiteral("\n\n");
        for (const QString &s : stier)
            t += s + QLatin1Char('\n');
        afsnit << t;
    };
    liste(QStringLiteral("Følgende filer fandtes allerede i databasen og blev derfor ikke tilføjet:"), r.fandtes);
    liste(QStringLiteral("Følgende filer er allerede knyttet til den aktuelle post og blev derfor ikke tilføjet:"),
          r.allerede_knyttet);
    liste(QStringLiteral("Følgende filer er tilføjet, men deres indhold findes allerede i databasen under et andet "
                         "navn:"),
          r.samme_indhold);
    // Each section ends in a newline, so joining with another gives a blank line between sections.
    return afsnit.join(QLatin1Char('\n'));
}

} // namespace korvo::files
