/*
 * Prepares and runs the check of where the originals of registered files lie on disk, using the
 * search roots in opryd_stier and the work table opryd_filer. forbered_oprydning fills in missing
 * fingerprints, merges folder rows that share a path, and merges registered files whose originals
 * have identical bytes. kontroller_stier then scans each search root into opryd_filer, matches
 * every registered file against what is on disk, and repoints missing files to an unclaimed
 * scanned file with the same fingerprint. oprydningsstatus totals the claimed rows by status and
 * lists the problems. Long runs commit Parti rows per transaction and report through fremdrift,
 * whose false answer stops them; row 1 of opryd_stier stands for the register and is never
 * scanned.
 */
#include "files/Oprydning.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "elements/Elementarter.h"
#include "files/Arkivsti.h"
#include "platform/KorvoFejl.h"
#include "records/Sletning.h"
#include "session/Rettigheder.h"
#include "tracking/Logbog.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <iterator>

namespace korvo::files {

namespace {

// The table number written with file rows in the log and in element rows; NavnFelt and MappeFelt
// are the field numbers logged when a file's name or folder changes.
constexpr int AlleFiler = 6;
constexpr int NavnFelt = 2;
constexpr int MappeFelt = 3;
// Rows under this root hold registered files that no scan placed elsewhere; it is skipped by
// scanning, by the overlap check and by removal.
constexpr qint64 Registrerede = 1; // opryd_stier row 1
constexpr int Parti = 500; // rows per transaction in long runs

// Without a callback the run always goes on. Callers that offer no stop ignore the answer.
bool fortsaet(const Oprydningsmiljoe &m, const QString &tekst, bool ny_linje = true)
{
    return !m.fremdrift || m.fremdrift(tekst, ny_linje);
}

// Throws, unlike tilfoej_soegerod and fjern_soegerod, which return the refusal as text.
void kraev_rettigheder(int rettigheder)
{
    if (!session::maa(rettigheder, session::Handling::AendrePoster))
        throw KorvoFejl(KorvoFejl::UgyldigHandling, session::ingen_rettigheder_tekst());
}

// "/a/b/../c" becomes "/a/c/"; a relative path is taken from the current directory.
QString som_mappe(const QString &sti)
{
    QString s = QDir::cleanPath(QFileInfo(sti).absoluteFilePath());
    if (!s.endsWith(QLatin1Char('/')))
        s += QLatin1Char('/');
    return s;
}

QString disk_for(const QString &mappe)
{
    // A null name becomes an empty non-null string, so callers never get a null QString.
    QString d = QStorageInfo(mappe).name();
    return d.isNull() ? QLatin1String("") : d;
}

bool samme_indhold(const QString &a, const QString &b)
{
    // One file reached by two paths counts as the same without being read. The exists check
    // matters because two missing paths both have an empty canonical path and would otherwise
    // compare equal.
    if (QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath() && QFileInfo::exists(a))
        return true;
    QFile fa(a), fb(b);
    // An unreadable file or a size difference answers false before any bytes are compared.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        // Reads 1 MiB of a and the same count from b. An empty read ends the loop with false
        // rather than spinning while atEnd stays false.
        const QByteArray x = fa.read(1 << 20);
        if (x.isEmpty() || x != fb.read(x.size()))
            return false;
    }
    return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError;
}

QString tidstekst(const QDateTime &t)
{
    // Second precision, the same form as the stored fildato once its "T" is replaced, so equal
    // times compare equal as text.
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The folder rows by path; the first by disk (descending) where a path has several.
class Mapperegister
{
public:
    // Rows come by disk descending, then autonr, and only the first row per path is kept. This is
    // the row flet_mapper keeps, so the cache and the merge agree on which duplicate survives.
    explicit Mapperegister(db::Database &db)
        : m_db(db)
    {
        db::Saetning s(db, QStringLiteral("SELECT autonr, sti FROM filstier ORDER BY disk DESC, autonr"));
        while (s.trin()) {
            const QString sti = s.vaerdi(1).toString();
            if (!m_nr.contains(sti))
                m_nr.insert(sti, s.heltal(0));
        }
    }
    // On a cache miss the table is read again inside a transaction before inserting, so a row
    // added meanwhile is reused. A new row gets the scanning root's disk, and the answer is cached
    // either way.
    qint64 nummer(const QString &mappe, const QString &disk)
    {
        if (const auto it = m_nr.constFind(mappe); it != m_nr.constEnd())
            return *it;
        qint64 nr = 0;
        m_db.transaktion([&] {
            const QVariant v
                = m_db.vaerdi(QStringLiteral("SELECT autonr FROM filstier WHERE sti = ?1 ORDER BY disk DESC, "
                                             "autonr LIMIT 1"),
                              {mappe});
            if (v.isValid()) {
                nr = v.toLongLong();
                return;
            }
            m_db.udfoer(QStringLiteral("INSERT INTO filstier (sti, disk) VALUES (?1, ?2)"), {mappe, disk});
            nr = m_db.seneste_autonr();
        });
        m_nr.insert(mappe, nr);
        return nr;
    }

private:
    db::Database &m_db;
    QHash<QString, qint64> m_nr;
};

QString noegle(qint64 mappe, const QString &navn)
{
    // Folder 12 and "a.jpg" give "12/a.jpg"; the number holds no slash, so keys of different
    // folders never collide.
    return QString::number(mappe) + QLatin1Char('/') + navn;
}

// ---- preparing --------------------------------------------------------------------------------

int laes_fingeraftryk(db::Database &db, const Oprydningsmiljoe &m)
{
    struct Mangler
    {
        qint64 nr;
        QString sti;
    };
    // The missing list is read in full and the statement closed before any writes start.
    QList<Mangler> mangler;
    {
        db::Saetning s(db,
                       QStringLiteral("SELECT f.autonr, s.sti, f.Original FROM Filer f JOIN filstier s ON s.autonr "
                                      "= f.Sti WHERE coalesce(f.fingeraftryk, '') = '' ORDER BY f.autonr"));
        while (s.trin())
            mangler << Mangler {s.heltal(0), s.vaerdi(1).toString() + s.vaerdi(2).toString()};
    }
    if (mangler.isEmpty()) {
        fortsaet(m, QStringLiteral("Alle relevante filer havde fingeraftrykket indlæst"));
        return 0;
    }
    int laest = 0;
    QList<std::pair<qint64, QString>> parti;
    // Writes only where the fingerprint is still empty, so one stored meanwhile is kept. An empty
    // batch commits an empty transaction.
    const auto gem = [&] {
        db.transaktion([&] {
            for (const auto &[nr, fp] : parti)
                db.udfoer(
                    QStringLiteral("UPDATE Filer SET fingeraftryk = ?1 WHERE autonr = ?2 AND coalesce(fingeraftryk, "
                                   "'') = ''"),
                    {fp, nr});
        });
        parti.clear();
    };
    for (qsizetype i = 0; i < mangler.size(); ++i) {
        // Checked before each file; only the first message starts a new line. After a stop, the
        // batch gathered so far is still saved by the call after the loop.
        if (!fortsaet(m, QStringLiteral("Indlæser fingeraftryk i fil %1 af ialt %2").arg(i + 1).arg(mangler.size()),
                      i == 0))
            break;
        const QString fp = fingeraftryk(mangler.at(i).sti);
        // An empty fingerprint is neither stored nor counted, so that file stays in the missing
        // list for the next run.
        if (fp.isEmpty())
            continue;
        parti.append({mangler.at(i).nr, fp});
        ++laest;
        if (parti.size() >= Parti)
            gem();
    }
    gem();
    return laest;
}

int flet_mapper(db::Database &db, const Oprydningsmiljoe &m)
{
    QStringList stier;
    {
        // Only paths held by more than one folder row.
        db::Saetning s(db, QStringLiteral("SELECT sti FROM filstier GROUP BY sti HAVING count(*) > 1 ORDER BY sti"));
        while (s.trin())
            stier << s.vaerdi(0).toString();
    }
    if (stier.isEmpty()) {
        fortsaet(m, QStringLiteral("Ingen dubletter i stierne."));
        return 0;
    }
    fortsaet(m, QStringLiteral("Retter %1 sæt af dubletter i stierne.").arg(stier.size()));
    for (const QString &sti : stier) {
        db.transaktion([&] {
            QList<qint64> numre;
            // Read again inside the transaction in the same order as Mapperegister, so the first
            // row is the one kept; fewer than two rows left means nothing to do.
            db::Saetning s(db, QStringLiteral("SELECT autonr FROM filstier WHERE sti = ?1 ORDER BY disk DESC, autonr"));
            s.bind(1, sti);
            while (s.trin())
                numre << s.heltal(0);
            if (numre.size() < 2)
                return;
            const qint64 k = numre.takeFirst();
            for (const qint64 l : numre) {
                for (const char *t : {"opryd_filer", "Filer", "Filer_slettet"})
                    db.udfoer(QStringLiteral("UPDATE %1 SET sti = ?1 WHERE sti = ?2").arg(QLatin1String(t)), {k, l});
                // Log rows for the folder field of files hold the old folder number as text; they
                // are rewritten so the history names the row that survives.
                for (const char *t : {"log", "log_slettet", "log_slettet2"})
                    db.udfoer(
                        QStringLiteral("UPDATE %1 SET foertekst = ?1 WHERE tabel = ?2 AND felt = ?3 AND foertekst "
                                       "= ?4")
                            .arg(QLatin1String(t)),
                        {QString::number(k), AlleFiler, MappeFelt, QString::number(l)});
                db.udfoer(QStringLiteral("DELETE FROM filstier WHERE autonr = ?1"), {l});
            }
            // Two scans of one folder under two disks are one row now.
            db.udfoer(
                QStringLiteral("DELETE FROM opryd_filer WHERE sti = ?1 AND autonr NOT IN (SELECT min(autonr) FROM "
                               "opryd_filer WHERE sti = ?1 GROUP BY filnavn)"),
                {k});
        });
    }
    // Counts the paths found, including any whose rows were already down to one inside the
    // transaction.
    return int(stier.size());
}

// A registered file with the full path of its original; adgang and henv are folded into the kept
// file when it is merged.
struct Registreret
{
    qint64 nr = 0;
    QString sti;
    int adgang = 0;
    qint64 henv = 0;
};

// Merges every file whose original has the same bytes as the first readable one into it.
QList<qint64> flet_saet(db::Database &db, const Oprydningsmiljoe &m, const QString &fp)
{
    QList<Registreret> filer;
    {
        db::Saetning s(db,
                       QStringLiteral("SELECT f.autonr, coalesce(s.sti, '') || f.Original, f.Adgang, f.henv FROM "
                                      "Filer f LEFT JOIN filstier s ON s.autonr = f.Sti WHERE f.fingeraftryk = ?1 "
                                      "ORDER BY f.autonr"));
        s.bind(1, fp);
        while (s.trin())
            filer << Registreret {s.heltal(0), s.vaerdi(1).toString(), int(s.heltal(2)), s.heltal(3)};
    }
    // The first file in autonr order that is a readable regular file is kept. For files 5
    // (missing), 8 and 11 with one fingerprint, 8 is kept and only 11 is compared.
    const auto k = std::find_if(filer.cbegin(), filer.cend(), [](const Registreret &r) {
        return QFileInfo(r.sti).isFile() && QFileInfo(r.sti).isReadable();
    });
    if (k == filer.cend())
        return {};
    // The fingerprint only points at candidates; the bytes decide.
    QList<Registreret> ens;
    // Only files after the kept one are compared, so an unreadable file before it is never merged.
    for (auto f = k + 1; f != filer.cend(); ++f)
        if (samme_indhold(k->sti, f->sti))
            ens << *f;
    if (ens.isEmpty())
        return {};

    QList<qint64> flettet;
    QStringList omdoebt;
    try {
        db.transaktion([&] {
            for (const Registreret &f : ens) {
                // Checked again inside: another workstation may have merged or deleted it.
                if (!db.vaerdi(QStringLiteral("SELECT 1 FROM Filer WHERE autonr = ?1 AND fingeraftryk = ?2"),
                               {f.nr, fp})
                         .isValid())
                    continue;
                // References add up and access takes the larger value: kept henv 3 plus merged 2
                // gives 5, and Adgang max(1, 4) gives 4.
                db.udfoer(
                    QStringLiteral("UPDATE Filer SET henv = coalesce(henv, 0) + ?1, Adgang = max(coalesce(Adgang, "
                                   "0), ?2) WHERE autonr = ?3"),
                    {f.henv, f.adgang, k->nr});
                // Element rows that point at the merged file now point at the kept one, in the
                // live and the deleted table.
                for (const char *t : {"Elementer", "Elementer_slettet"})
                    db.udfoer(QStringLiteral("UPDATE %1 SET Hovedfelt = ?1 WHERE tabel = ?2 AND Hovedfelt = ?3")
                                  .arg(QLatin1String(t)),
                              {k->nr, elements::Filhenvisning, f.nr});
                // Scan rows claimed by the merged file are released to be claimed again in the
                // next check.
                db.udfoer(QStringLiteral("UPDATE opryd_filer SET korvofil = 0, status = 0 WHERE korvofil = ?1"),
                          {f.nr});
                db::flyt_til_skyggetabel(db, QStringLiteral("Filer"), {f.nr});
                tracking::Postlister egen;
                egen.tilfoej(AlleFiler, f.nr);
                tracking::log_for_slettet_post(db, AlleFiler, f.nr, egen);
                tracking::skriv_log(db, -1, {AlleFiler, f.nr, -1, tracking::Fjernet, {}, 0}, m.bruger, &egen);
                flettet << f.nr;
            }
            // The merged files' archive files are renamed after the loop. A failure throws, so the
            // whole transaction is rolled back together with them.
            const QStringList fejl = records::omdoeb_slettede_filer(m.arkivmappe, flettet, &omdoebt);
            if (!fejl.isEmpty())
                throw KorvoFejl(
                    KorvoFejl::FilFindesIkke,
                    QStringLiteral("Filen %1 i arkivet kunne ikke omdøbes til \"%2\".")
                        .arg(fejl.constFirst(), QFileInfo(fejl.constFirst()).fileName() + QStringLiteral(".slettet")));
        });
    } catch (...) {
        // Renames done before the failure are undone, and the error goes on to forbered_oprydning,
        // which does not catch it. Sets merged earlier stay merged.
        records::omdoeb_tilbage(omdoebt);
        throw;
    }
    return flettet;
}

// ---- scanning ---------------------------------------------------------------------------------

struct Fundet
{
    qint64 autonr = 0;
    // The root the file was last seen under; entries of a root left unseen by its scan are dropped
    // after it.
    qint64 rod = 0;
    qint64 mappe = 0;
    QString navn;
    QString tid;
    // -1 when no size is stored.
    qint64 stoerrelse = -1;
    // The fingerprint, stored in the oprydikon column.
    QString fp;
    bool set = false; // seen in this run
};

// Reads the files under one root into opryd_filer; unchanged files keep their fingerprint.
bool scan_rod(db::Database &db, const Oprydningsmiljoe &m, const Soegerod &rod, Mapperegister &mapper,
              QHash<QString, Fundet> &fundne)
{
    fortsaet(m, QStringLiteral("Indlæser stien %1").arg(rod.sti));
    // The archive folder in the same form as the scanned folders, so ligger_i can compare them.
    const QString arkiv = m.arkivmappe.isEmpty() ? QString() : som_mappe(m.arkivmappe);
    QList<Fundet> nye, aendrede;
    QList<qint64> sete;
    // New rows enter fundne only once inserted and numbered, so later batches of the same scan
    // find them by folder and name.
    const auto gem = [&] {
        db.transaktion([&] {
            for (Fundet &f : nye) {
                db.udfoer(
                    QStringLiteral("INSERT INTO opryd_filer (grundsti, sti, filnavn, fildato, størrelse, filtype, "
                                   "oprydikon, ikon, korvofil, status, tjekket) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                                   "0, 0, 0, 1)"),
                    {rod.autonr, f.mappe, f.navn, f.tid, f.stoerrelse, int(filtype(f.navn)),
                     f.fp.isEmpty() ? QVariant() : QVariant(f.fp)});
                f.autonr = db.seneste_autonr();
                fundne.insert(noegle(f.mappe, f.navn), f);
            }
            for (const Fundet &f : aendrede)
                db.udfoer(
                    QStringLiteral("UPDATE opryd_filer SET grundsti = ?1, fildato = ?2, størrelse = ?3, oprydikon "
                                   "= ?4, tjekket = 1 WHERE autonr = ?5"),
                    {rod.autonr, f.tid, f.stoerrelse, f.fp.isEmpty() ? QVariant() : QVariant(f.fp), f.autonr});
            for (const qint64 nr : sete)
                db.udfoer(QStringLiteral("UPDATE opryd_filer SET tjekket = 1, grundsti = ?1 WHERE autonr = ?2"),
                          {rod.autonr, nr});
        });
        nye.clear();
        aendrede.clear();
        sete.clear();
    };

    // Regular files only: reading a pipe or a device would never end.
    QDirIterator it(rod.sti, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    int i = 0;
    QString sidste_mappe;
    while (it.hasNext()) {
        const QFileInfo fi(it.nextFileInfo());
        // Links are skipped even when they point at regular files, so one file is not read again
        // through a link.
        if (fi.isSymLink() || !fi.isFile())
            continue;
        const QString mappe = fi.absolutePath() + QLatin1Char('/');
        // Work copies and icons are no originals.
        if (!arkiv.isEmpty() && ligger_i(arkiv, mappe))
            continue;
        // Progress is reported once per folder. A stop saves the pending batch and returns before
        // the cleanup below, so unseen rows of this root stay.
        if (mappe != sidste_mappe) {
            sidste_mappe = mappe;
            if (!fortsaet(m, QStringLiteral("Indlæser filer i mappen %1").arg(mappe), false)) {
                gem();
                return false;
            }
        }
        const qint64 mnr = mapper.nummer(mappe, rod.disk);
        const QString tid = tidstekst(fi.lastModified());
        auto f = fundne.find(noegle(mnr, fi.fileName()));
        // Same folder and name with the same time and size is unchanged and only marked seen. A
        // changed file gets a new fingerprint, and a file not in fundne is inserted.
        if (f != fundne.end() && f->tid == tid && f->stoerrelse == fi.size()) {
            f->set = true;
            f->rod = rod.autonr;
            sete << f->autonr;
        } else if (f != fundne.end()) {
            f->tid = tid;
            f->stoerrelse = fi.size();
            f->fp = fingeraftryk(fi.filePath());
            f->set = true;
            f->rod = rod.autonr;
            aendrede << *f;
        } else {
            Fundet n {0, rod.autonr, mnr, fi.fileName(), tid, fi.size(), fingeraftryk(fi.filePath()), true};
            nye << n;
        }
        // Every 500 files, whatever their kind, the batches are committed.
        if (++i % Parti == 0)
            gem();
    }
    gem();
    fortsaet(m, QStringLiteral("Alle mapper indlæst"));
    // Files that are gone are no candidates any more.
    db.transaktion([&] {
        // kontroller_stier set tjekket to 0 before scanning, so rows of this root left at 0 belong
        // to files no longer there.
        db.udfoer(QStringLiteral("DELETE FROM opryd_filer WHERE grundsti = ?1 AND tjekket = 0"), {rod.autonr});
    });
    // The same rows are dropped from fundne, so later steps never use the numbers of deleted rows.
    for (auto it2 = fundne.begin(); it2 != fundne.end();)
        it2 = it2->rod == rod.autonr && !it2->set ? fundne.erase(it2) : std::next(it2);
    return true;
}

} // namespace

QString statusnavn(int status)
{
    static const QStringList navne {QStringLiteral("Ikke undersøgt"), QStringLiteral("Ikke fundet"),
                                    QStringLiteral("Ikke billedfil"), QStringLiteral("Forskellig"),
                                    QStringLiteral("Identisk")};
    // The list is indexed by status value; anything outside 0 to 4 gives "".
    return status >= 0 && status < navne.size() ? navne.at(status) : QString();
}

bool ligger_i(const QString &mappe, const QString &sti)
{
    // Only absolute paths can be compared; a relative one answers false.
    if (!mappe.startsWith(QLatin1Char('/')) || !sti.startsWith(QLatin1Char('/')))
        return false;
    const QStringList a = QDir::cleanPath(mappe).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList b = QDir::cleanPath(sti).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (a.size() > b.size())
        return false;
    // Whole components are compared, so "/a/bc" is not inside "/a/b", while equal paths count as
    // inside.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i))
            return false;
    return true;
}

QList<Soegerod> soegeroedder(db::Database &db)
{
    QList<Soegerod> ud;
    db::Saetning s(db,
                   QStringLiteral("SELECT autonr, coalesce(sti, ''), coalesce(disk, '') FROM opryd_stier ORDER BY "
                                  "autonr"));
    while (s.trin())
        ud << Soegerod {s.heltal(0), s.vaerdi(1).toString(), s.vaerdi(2).toString()};
    return ud;
}

QString tilfoej_soegerod(db::Database &db, const QString &mappe, int rettigheder)
{
    if (!session::maa(rettigheder, session::Handling::AendrePoster))
        return session::ingen_rettigheder_tekst();
    if (mappe.isEmpty() || !QFileInfo(mappe).isDir())
        return QStringLiteral("Mappen %1 findes ikke. Vælg en mappe, der findes.").arg(mappe);
    // Stored with a final "/" so it compares with the stored roots in the same form.
    const QString sti = som_mappe(mappe);
    QString afvist;
    db.transaktion([&] {
        for (const Soegerod &r : soegeroedder(db)) {
            if (r.autonr == Registrerede)
                continue;
            // A new root equal to or below a listed one is refused; equal paths lie inside each
            // other, which picks the first text. A new parent of listed roots is accepted, and
            // those roots stay.
            if (ligger_i(r.sti, sti)) {
                afvist = ligger_i(sti, r.sti) ? QStringLiteral("Søgestien er allerede på listen")
                                              : QStringLiteral("En overordnet mappe er allerede på listen");
                return;
            }
        }
        db.udfoer(QStringLiteral("INSERT INTO opryd_stier (sti, disk) VALUES (?1, ?2)"), {sti, disk_for(sti)});
    });
    return afvist;
}

QString fjern_soegerod(db::Database &db, qint64 autonr, int rettigheder)
{
    if (!session::maa(rettigheder, session::Handling::AendrePoster))
        return session::ingen_rettigheder_tekst();
    // Row 1 is refused before the check for no choice, so 1 always gets this message.
    if (autonr == Registrerede)
        return QStringLiteral("Dette punkt på listen kan ikke slettes");
    if (autonr <= 0)
        return QStringLiteral("Du skal vælge et punkt på listen, før du kan slette det");
    db.transaktion([&] {
        db.udfoer(QStringLiteral("DELETE FROM opryd_stier WHERE autonr = ?1"), {autonr});
        // Unclaimed rows of the root go. Rows claimed by a registered file move to row 1, so the
        // register's matches survive the removal.
        db.udfoer(QStringLiteral("DELETE FROM opryd_filer WHERE grundsti = ?1 AND korvofil = 0"), {autonr});
        db.udfoer(QStringLiteral("UPDATE opryd_filer SET grundsti = ?1 WHERE grundsti = ?2"), {Registrerede, autonr});
    });
    return {};
}

Forberedelse forbered_oprydning(db::Database &db, const Oprydningsmiljoe &m)
{
    kraev_rettigheder(m.rettigheder);
    Forberedelse r;
    fortsaet(m, QStringLiteral("Forbereder databasen til oprydning i filers placering"));
    // Fingerprints are filled first, so the duplicate query below sees every file that could be
    // read.
    r.fingeraftryk_laest = laes_fingeraftryk(db, m);
    r.mappesaet = flet_mapper(db, m);

    QStringList fingeraftryk;
    {
        // Only non-empty fingerprints shared by more than one file.
        db::Saetning s(db,
                       QStringLiteral("SELECT fingeraftryk FROM Filer WHERE coalesce(fingeraftryk, '') <> '' GROUP BY "
                                      "fingeraftryk HAVING count(*) > 1"));
        while (s.trin())
            fingeraftryk << s.vaerdi(0).toString();
    }
    if (fingeraftryk.isEmpty()) {
        fortsaet(m, QStringLiteral("Der var ingen dubletter i filerne at rette."));
        return r;
    }
    fortsaet(m, QStringLiteral("Retter %1 sæt af dubletter i filerne.").arg(fingeraftryk.size()));
    for (qsizetype i = 0; i < fingeraftryk.size(); ++i) {
        const QList<qint64> flettet = flet_saet(db, m, fingeraftryk.at(i));
        // A set counts only when at least one file was merged into its kept file.
        if (!flettet.isEmpty())
            ++r.filsaet;
        r.sammenlagte << flettet;
        // Checked after each set, so the set just done is always finished before a stop.
        if (!fortsaet(m,
                      QStringLiteral("Har rettet %1 af %2 sæt dubletter i filer").arg(i + 1).arg(fingeraftryk.size()),
                      i == 0))
            break;
    }
    return r;
}

Kontrolresultat kontroller_stier(db::Database &db, const Oprydningsmiljoe &m)
{
    kraev_rettigheder(m.rettigheder);
    Kontrolresultat r;
    fortsaet(m, QStringLiteral("Klargør tabellen til undersøgelse"));
    // Every claim, status and seen mark is reset, so each row must be confirmed again by this run
    // or be deleted.
    db.transaktion([&] { db.udfoer(QStringLiteral("UPDATE opryd_filer SET korvofil = 0, status = 0, tjekket = 0")); });

    QHash<QString, Fundet> fundne;
    {
        db::Saetning s(
            db,
            QStringLiteral("SELECT autonr, grundsti, sti, filnavn, coalesce(fildato, ''), coalesce(størrelse, "
                           "-1), coalesce(oprydikon, '') FROM opryd_filer"));
        while (s.trin()) {
            Fundet f {s.heltal(0),
                      s.heltal(1),
                      s.heltal(2),
                      s.vaerdi(3).toString(),
                      s.vaerdi(4).toString(),
                      s.heltal(5),
                      s.vaerdi(6).toString(),
                      false};
            // The stored text may carry a "T" between date and time.
            f.tid.replace(QLatin1Char('T'), QLatin1Char(' '));
            // QHash::insert replaces, so with two rows for one folder and name only the later one
            // read is kept.
            fundne.insert(noegle(f.mappe, f.navn), f);
        }
    }
    Mapperegister mapper(db);
    for (const Soegerod &rod : soegeroedder(db)) {
        if (rod.autonr == Registrerede)
            continue;
        if (!QFileInfo(rod.sti).isDir()) {
            fortsaet(m, QStringLiteral("Stien %1 findes ikke og er sprunget over").arg(rod.sti));
            continue;
        }
        // A stopped scan returns the table's status as it stands, with afbrudt set, and skips the
        // matching.
        if (!scan_rod(db, m, rod, mapper, fundne)) {
            r.afbrudt = true;
            Kontrolresultat s = oprydningsstatus(db);
            s.afbrudt = true;
            return s;
        }
    }

    // Every registered file where the register says; the rows found there are claimed first, so
    // that a missing file never takes the place of one that is present.
    struct Mangler
    {
        qint64 nr;
        qint64 mappe;
        QString navn, fp;
    };
    QList<Mangler> mangler;
    {
        struct Reg
        {
            qint64 nr, mappe;
            QString sti, navn, fp;
        };
        QList<Reg> alle;
        {
            // A left join: a file without a folder row gets an empty path and is treated as
            // missing.
            db::Saetning s(db,
                           QStringLiteral("SELECT f.autonr, coalesce(f.Sti, 0), coalesce(s.sti, ''), "
                                          "coalesce(f.Original, ''), coalesce(f.fingeraftryk, '') FROM Filer f LEFT "
                                          "JOIN filstier s ON s.autonr = f.Sti ORDER BY f.autonr"));
            while (s.trin())
                alle << Reg {s.heltal(0), s.heltal(1), s.vaerdi(2).toString(), s.vaerdi(3).toString(),
                             s.vaerdi(4).toString()};
        }
        QList<Reg> parti;
        const auto gem = [&] {
            db.transaktion([&] {
                for (const Reg &g : parti) {
                    const QString sti = g.sti + g.navn;
                    const auto f = fundne.constFind(noegle(g.mappe, g.navn));
                    const bool har_raekke = f != fundne.constEnd();
                    const QFileInfo fi(sti);
                    // A missing file claims its scan row as IkkeFundet, or gets a new row under
                    // root 1. It also joins mangler for the matching further on.
                    if (g.sti.isEmpty() || !fi.isFile()) {
                        if (har_raekke)
                            db.udfoer(QStringLiteral("UPDATE opryd_filer SET korvofil = ?1, status = ?2, tjekket = 1 "
                                                     "WHERE autonr = ?3"),
                                      {g.nr, int(IkkeFundet), f->autonr});
                        else
                            db.udfoer(QStringLiteral("INSERT INTO opryd_filer (grundsti, sti, filnavn, filtype, "
                                                     "korvofil, status, ikon, tjekket) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                                                     "0, 1)"),
                                      {Registrerede, g.mappe, g.navn, int(filtype(g.navn)), g.nr, int(IkkeFundet)});
                        mangler << Mangler {g.nr, g.mappe, g.navn, g.fp};
                        continue;
                    }
                    // A file seen by the scan, or unchanged since the last check, keeps its fingerprint.
                    const QString tid = tidstekst(fi.lastModified());
                    // The stored fingerprint is reused when this scan saw the file or its time and
                    // size match the stored ones; otherwise the file is read.
                    const bool uaendret
                        = har_raekke && !f->fp.isEmpty() && (f->set || (f->tid == tid && f->stoerrelse == fi.size()));
                    const QString fp = uaendret ? f->fp : fingeraftryk(sti);
                    // Register "" and disk "abc" gives Identisk, and "abc" is written to the
                    // register. Register "abc" and disk "abd" gives Forskellig, and so does an
                    // unreadable file with an empty fingerprint.
                    const int status = !fp.isEmpty() && (g.fp.isEmpty() || g.fp == fp) ? Identisk : Forskellig;
                    if (g.fp.isEmpty() && !fp.isEmpty())
                        db.udfoer(QStringLiteral("UPDATE Filer SET fingeraftryk = ?1 WHERE autonr = ?2"), {fp, g.nr});
                    const QVariant fpv = fp.isEmpty() ? QVariant() : QVariant(fp);
                    if (har_raekke)
                        db.udfoer(QStringLiteral("UPDATE opryd_filer SET korvofil = ?1, status = ?2, fildato = ?3, "
                                                 "størrelse = ?4, oprydikon = ?5, tjekket = 1 WHERE autonr = ?6"),
                                  {g.nr, status, tid, fi.size(), fpv, f->autonr});
                    else
                        db.udfoer(
                            QStringLiteral("INSERT INTO opryd_filer (grundsti, sti, filnavn, filtype, korvofil, "
                                           "status, fildato, størrelse, oprydikon, ikon, tjekket) VALUES (?1, ?2, "
                                           "?3, ?4, ?5, ?6, ?7, ?8, ?9, 0, 1)"),
                            {Registrerede, g.mappe, g.navn, int(filtype(g.navn)), g.nr, status, tid, fi.size(), fpv});
                }
            });
            parti.clear();
        };
        for (qsizetype i = 0; i < alle.size(); ++i) {
            parti << alle.at(i);
            // Batches of 500, with progress after each full batch.
            if (parti.size() >= Parti) {
                gem();
                fortsaet(m, QStringLiteral("Indlæser fil nr %1").arg(i + 1), false);
            }
        }
        gem();
        // Rows of files that are no longer registered where they were.
        db.transaktion([&] {
            // The reset at the start made every row unclaimed, so root-1 rows left unclaimed by
            // this pass are stale.
            db.udfoer(QStringLiteral("DELETE FROM opryd_filer WHERE grundsti = ?1 AND korvofil = 0"), {Registrerede});
        });
        fortsaet(m, QStringLiteral("Indlæsning af filer fra Korvo komplet. Har indlæst %1 filer").arg(alle.size()));
    }

    fortsaet(m, QStringLiteral("Indlæsningen er afsluttet, nu begynder søgningen efter matches ..."));
    struct Kandidat
    {
        qint64 autonr, mappe;
        QString navn, mappesti;
    };
    QMultiHash<QString, Kandidat> kandidater;
    {
        db::Saetning s(db,
                       QStringLiteral("SELECT o.autonr, o.sti, o.filnavn, o.oprydikon, s.sti FROM opryd_filer o JOIN "
                                      "filstier s ON s.autonr = o.sti WHERE o.korvofil = 0 AND o.grundsti <> ?1 AND "
                                      "coalesce(o.oprydikon, '') <> '' ORDER BY o.autonr DESC"));
        s.bind(1, Registrerede);
        while (s.trin())
            kandidater.insert(s.vaerdi(3).toString(),
                              Kandidat {s.heltal(0), s.heltal(1), s.vaerdi(2).toString(), s.vaerdi(4).toString()});
    }
    // A repoint per missing file, written a batch at a time: one transaction per file made the
    // run wait on the disk for every match.
    struct Match
    {
        qsizetype mangler;
        Kandidat kandidat;
    };
    QList<Match> parti;
    const auto flyt = [&] {
        if (parti.isEmpty())
            return;
        int flyttede = 0;
        db.transaktion([&] {
            flyttede = 0;
            for (const Match &p : parti) {
                const Mangler &g = mangler.at(p.mangler);
                const Kandidat &valgt = p.kandidat;
                // Checked again inside: the register or the scan may have changed since.
                const bool uaendret
                    = db.vaerdi(QStringLiteral("SELECT 1 FROM Filer WHERE autonr = ?1 AND Sti = ?2 AND Original = ?3"),
                                {g.nr, g.mappe, g.navn})
                          .isValid();
                // Another registered file already uses that folder and name.
                const bool optaget = db.vaerdi(QStringLiteral("SELECT 1 FROM Filer WHERE Sti = ?1 AND Original = ?2"),
                                               {valgt.mappe, valgt.navn})
                                         .isValid();
                // The scanned row must still be unclaimed when the batch commits.
                const bool ledig
                    = db.vaerdi(QStringLiteral("SELECT 1 FROM opryd_filer WHERE autonr = ?1 AND korvofil = 0"),
                                {valgt.autonr})
                          .isValid();
                // Any failed check skips the file, which stays missing; flyttede counts only
                // repointed files.
                if (!uaendret || optaget || !ledig)
                    continue;
                const QVariant disk
                    = db.vaerdi(QStringLiteral("SELECT disk FROM filstier WHERE autonr = ?1"), {valgt.mappe});
                db.udfoer(QStringLiteral("UPDATE Filer SET Sti = ?1, Original = ?2, Disk = ?3 WHERE autonr = ?4"),
                          {valgt.mappe, valgt.navn, disk, g.nr});
                // The old name and the old folder number are logged as the text before the change,
                // each only when it differs.
                if (valgt.navn != g.navn)
                    tracking::skriv_log(db, 0, {AlleFiler, g.nr, NavnFelt, tracking::Rettet, g.navn, 0}, m.bruger);
                if (valgt.mappe != g.mappe)
                    tracking::skriv_log(
                        db, 0, {AlleFiler, g.nr, MappeFelt, tracking::Rettet, QString::number(g.mappe), 0}, m.bruger);
                // The found row is claimed as Identisk, and the IkkeFundet row this file had under
                // root 1 is removed.
                db.udfoer(QStringLiteral("UPDATE opryd_filer SET korvofil = ?1, status = ?2 WHERE autonr = ?3"),
                          {g.nr, int(Identisk), valgt.autonr});
                db.udfoer(QStringLiteral("DELETE FROM opryd_filer WHERE grundsti = ?1 AND korvofil = ?2"),
                          {Registrerede, g.nr});
                ++flyttede;
            }
        });
        r.nye_matches += flyttede;
        parti.clear();
    };
    // Candidates already chosen for an earlier missing file, so one file on disk is given to at
    // most one register row, even before its batch commits.
    QSet<qint64> taget;
    for (qsizetype i = 0; i < mangler.size(); ++i) {
        const Mangler &g = mangler.at(i);
        if (!fortsaet(m,
                      QStringLiteral("Tjekker fil nr %1 - har fundet %2 nye matches")
                          .arg(i + 1)
                          .arg(r.nye_matches + parti.size()),
                      false)) {
            r.afbrudt = true;
            break;
        }
        // A file without a fingerprint cannot be matched.
        if (g.fp.isEmpty())
            continue;
        // values() gives the newest insert first: reversed order above makes it the lowest number.
        const QList<Kandidat> mulige = kandidater.values(g.fp);
        const Kandidat *valgt = nullptr;
        for (const Kandidat &k : mulige) {
            // Candidates no longer on disk are passed over. A same-name candidate replaces an
            // earlier pick: for missing "a.jpg" with 40 "b.jpg" and 57 "a.jpg", 40 is picked first
            // and then replaced by 57.
            if (taget.contains(k.autonr) || !QFileInfo(k.mappesti + k.navn).isFile())
                continue;
            if (!valgt || (k.navn == g.navn && valgt->navn != g.navn))
                valgt = &k;
        }
        if (!valgt)
            continue;
        taget.insert(valgt->autonr);
        parti << Match {i, *valgt};
        if (parti.size() >= Parti)
            flyt();
    }
    // Also writes the matches gathered before a stop.
    flyt();

    fortsaet(m,
             QStringLiteral("Søgningen er afsluttet, nu opdateres status og listen med filer, der stadig er problemer "
                            "med"));
    // Totals and list are read afresh from the table; only the match count and the stop flag come
    // from this run.
    Kontrolresultat s = oprydningsstatus(db);
    s.nye_matches = r.nye_matches;
    s.afbrudt = r.afbrudt;
    return s;
}

Kontrolresultat oprydningsstatus(db::Database &db)
{
    Kontrolresultat r;
    {
        // Only claimed rows count. Status 0 and any value outside the known ones count as not
        // examined.
        db::Saetning s(db,
                       QStringLiteral("SELECT status, count(*) FROM opryd_filer WHERE korvofil > 0 GROUP BY status"));
        while (s.trin()) {
            const int n = int(s.heltal(1));
            switch (s.heltal(0)) {
            case IkkeFundet: r.ikke_fundet += n; break;
            case IkkeBilledfil: r.ikke_billedfiler += n; break;
            case Forskellig: r.forskellige += n; break;
            case Identisk: r.ok += n; break;
            default: r.ikke_undersoegt += n; break;
            }
        }
    }
    // Inner joins leave out rows whose file or folder row is gone. A null henv shows as 0.
    db::Saetning s(db,
                   QStringLiteral("SELECT f.autonr, s.sti, o.filnavn, o.status, coalesce(f.henv, 0) FROM opryd_filer "
                                  "o JOIN Filer f ON o.korvofil = f.autonr JOIN filstier s ON o.sti = s.autonr WHERE "
                                  "o.korvofil > 0 AND o.status <> ?1 ORDER BY s.sti, o.filnavn"));
    s.bind(1, int(Identisk));
    while (s.trin())
        r.problemer << Problem {s.heltal(0), s.vaerdi(1).toString(), s.vaerdi(2).toString(), int(s.heltal(3)),
                                s.heltal(4)};
    return r;
}

QString id_kriterium(const QList<Problem> &problemer)
{
    QStringList numre;
    for (const Problem &p : problemer)
        numre << QString::number(p.fil);
    // Numbers 4 and 9 give "4 or 9"; an empty list gives "".
    return numre.join(QStringLiteral(" or "));
}

} // namespace korvo::files
