/*
 * Moves original files from registered folders into another registered folder without overwriting
 * anything, updates Filer and the log, and writes an HTML report of the run. Each file is first
 * placed at the target, by a hard link or by a verified copy. Its register row is then changed in
 * a transaction, and the source is removed only after that transaction completes. Any failure
 * stops the run. laeg_ved_siden finds a free name by adding a numbered suffix, and the efter_trin
 * callback is told after each stage.
 */
#include "files/Flytning.h"

#include "db/Database.h"
#include "platform/KorvoFejl.h"
#include "session/Rettigheder.h"
#include "tracking/Logbog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvo::files {

namespace {

// The table and field numbers written to the log for a file's name and folder.
constexpr int AlleFiler = 6;
constexpr int NavnFelt = 2;
constexpr int MappeFelt = 3;

QByteArray lokal(const QString &s)
{
    return QFile::encodeName(s);
}

bool samme_fil(const QString &a, const QString &b)
{
    struct stat sa
    {
    }, sb {};
    // Two paths are the same file when device and inode match, as with a hard link left at the
    // target.
    return ::stat(lokal(a).constData(), &sa) == 0 && ::stat(lokal(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev
        && sa.st_ino == sb.st_ino;
}

bool samme_bytes(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    // The sizes are compared first, so files of different length never reach the byte-by-byte
    // comparison.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(1 << 20);
        // An empty read before the end means a read error, so the files count as different.
        if (x.isEmpty() || x != fb.read(x.size()))
            return false;
    }
    return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError;
}

// A copy of fra in folder mappe under a hidden temporary name, flushed to disk and compared.
QString verificeret_kopi(const QString &fra, const QString &mappe, int &fejl)
{
    // The copy is made in the target folder itself, so the later link or rename stays on one
    // filesystem; the leading dot hides it, and auto-removal is off so the file outlives t.
    QTemporaryFile t(mappe + QStringLiteral(".korvo-flyt-XXXXXX"));
    t.setAutoRemove(false);
    QFile ind(fra);
    if (!t.open() || !ind.open(QIODevice::ReadOnly)) {
        // Falls back to EIO when the failed open set no errno.
        fejl = errno ? errno : EIO;
        return {};
    }
    bool ok = true;
    while (ok && !ind.atEnd()) {
        const QByteArray b = ind.read(1 << 20);
        ok = !b.isEmpty() && t.write(b) == b.size();
    }
    // fsync puts the data on disk before the copy is given its real name.
    ok = ok && t.flush() && ::fsync(t.handle()) == 0;
    t.close();
    // The copy is read back and compared with the source; on any mismatch it is removed.
    if (!ok || !samme_bytes(fra, t.fileName())) {
        QFile::remove(t.fileName());
        fejl = EIO;
        return {};
    }
    return t.fileName();
}

// Puts fra at til without replacing til: 0, EEXIST or another errno.
int placer(const QString &fra, const QString &til)
{
    // link never replaces: when til exists, it fails with EEXIST.
    if (::link(lokal(fra).constData(), lokal(til).constData()) == 0)
        return 0;
    const int e = errno;
    // A target that is already the same inode counts as placed.
    if (e == EEXIST)
        return samme_fil(fra, til) ? 0 : EEXIST; // left by a run that was stopped
    // Only errors meaning a hard link cannot be made here lead to copying; any other error is
    // returned as it is.
    if (e != EXDEV && e != EPERM && e != EOPNOTSUPP && e != EMLINK && e != ENOSYS)
        return e;
    int fejl = 0;
    const QString kopi = verificeret_kopi(fra, QFileInfo(til).path() + QLatin1Char('/'), fejl);
    if (kopi.isEmpty())
        return fejl;
    // The verified copy is linked in under the target name; EEXIST is passed through. Otherwise
    // renameat2 with RENAME_NOREPLACE is tried, which also refuses to replace.
    int rc = ::link(lokal(kopi).constData(), lokal(til).constData()) == 0 ? 0 : errno;
    if (rc != 0 && rc != EEXIST)
        rc = ::renameat2(AT_FDCWD, lokal(kopi).constData(), AT_FDCWD, lokal(til).constData(), RENAME_NOREPLACE) == 0
            ? 0
            : errno;
    // After a link, removing the temporary name leaves til in place; after a rename, the temporary
    // name is already gone.
    QFile::remove(kopi);
    return rc;
}

QString nyt_navn(const QString &navn, int j)
{
    const qsizetype punkt = navn.lastIndexOf(QLatin1Char('.'));
    // "foto.jpg" with j = 3 gives "foto_Korvo_3.jpg"; a name whose only dot is its first
    // character, such as ".skjult", gets the suffix at the end: ".skjult_Korvo_3".
    const QString grund = punkt > 0 ? navn.left(punkt) : navn;
    const QString ext = punkt > 0 ? navn.mid(punkt) : QString();
    return grund + QStringLiteral("_Korvo_") + QString::number(j) + ext;
}

QString esc(const QString &s)
{
    return s.toHtmlEscaped();
}

} // namespace

QString laeg_ved_siden(const QString &fra, const QString &mappe, const QString &navn, QString &fejl)
{
    // Tries navn, then navn with suffix 1, 2 and so on, until placer returns something other than
    // EEXIST; mappe is joined to the name as plain text.
    for (int j = 0; j < 100000; ++j) {
        const QString kandidat = j == 0 ? navn : nyt_navn(navn, j);
        const int rc = placer(fra, mappe + kandidat);
        if (rc == 0)
            return kandidat;
        if (rc != EEXIST) {
            // The error text is the errno number followed by its system message.
            fejl = QStringLiteral("%1 %2").arg(rc).arg(QString::fromLocal8Bit(std::strerror(rc)));
            return {};
        }
    }
    fejl = QStringLiteral("Der er intet ledigt navn til %1 i %2").arg(navn, mappe);
    return {};
}

QList<Flyttemappe> flyttemapper(db::Database &db)
{
    QList<Flyttemappe> ud;
    // The LEFT JOIN gives folders without files a count of 0.
    db::Saetning s(db,
                   QStringLiteral("SELECT s.autonr, coalesce(s.sti, ''), coalesce(s.disk, ''), count(f.autonr) FROM "
                                  "filstier s LEFT JOIN Filer f ON s.autonr = f.Sti GROUP BY s.autonr, s.sti, s.disk "
                                  "ORDER BY s.sti, s.autonr"));
    while (s.trin())
        ud << Flyttemappe {s.heltal(0), s.vaerdi(1).toString(), s.vaerdi(2).toString(), int(s.heltal(3))};
    return ud;
}

Flytresultat flyt_originaler(db::Database &db, const Flytmiljoe &m, QList<qint64> kilder, qint64 maal)
{
    Flytresultat r;
    // Only users allowed the trusted menus may move files.
    if (!session::maa(m.rettigheder, session::Handling::MenuerForBetroede)) {
        r.afvist = session::ingen_rettigheder_funktion_tekst();
        return r;
    }
    if (maal <= 0) {
        r.afvist = QStringLiteral("Du skal vælge en sti at flytte til.");
        return r;
    }
    // A folder cannot be both source and target.
    kilder.removeAll(maal);
    if (kilder.isEmpty()) {
        r.afvist = QStringLiteral("Du skal vælge mindst en sti at flytte fra.");
        return r;
    }
    // The stored folder text is joined to file names by plain concatenation below, just as f.sti +
    // f.navn is for the sources.
    const QString maalsti = db.vaerdi(QStringLiteral("SELECT sti FROM filstier WHERE autonr = ?1"), {maal}).toString();
    // The disk is kept as a QVariant, so a NULL disk is written back as NULL.
    const QVariant maaldisk = db.vaerdi(QStringLiteral("SELECT disk FROM filstier WHERE autonr = ?1"), {maal});
    if (maalsti.isEmpty() || !QFileInfo(maalsti).isDir()) {
        r.afvist = QStringLiteral("Mappen %1 findes ikke. Vælg en anden sti at flytte til.").arg(maalsti);
        return r;
    }

    struct Fil
    {
        qint64 mappe;
        QString sti;
        qint64 nr;
        QString navn;
    };
    QList<Fil> filer;
    // Files are read folder by folder, ordered by name; the stable sort by path then groups the
    // folders without changing the name order inside each one.
    for (const qint64 k : kilder) {
        db::Saetning s(db,
                       QStringLiteral("SELECT s.autonr, s.sti, f.autonr, f.Original FROM filstier s JOIN Filer f ON "
                                      "s.autonr = f.Sti WHERE s.autonr = ?1 ORDER BY f.Original, f.autonr"));
        s.bind(1, k);
        while (s.trin())
            filer << Fil {s.heltal(0), s.vaerdi(1).toString(), s.heltal(2), s.vaerdi(3).toString()};
    }
    std::stable_sort(filer.begin(), filer.end(), [](const Fil &a, const Fil &b) { return a.sti < b.sti; });

    QString html = QStringLiteral("<HTML><HEAD><meta charset=\"utf-8\"><link REL=\"stylesheet\" TYPE=\"Text/css\" "
                                  "HREF=\"korvo.css\"></HEAD><BODY>\n<FONT SIZE=\"6\" color=\"#0000ff\"><B>Flyt "
                                  "originalfiler</B></FONT><BR>\n");
    // -1 means no folder has begun yet, so slut_mappe writes no counts before the first heading.
    qint64 mappe = -1;
    int i_mappen = 0, flyttet_i_mappen = 0;
    const auto slut_mappe = [&] {
        if (mappe >= 0)
            html += QStringLiteral(" &nbsp; &nbsp; <FONT SIZE=\"3\" color=\"#00a000\">Flyttede filer: %1 af ialt "
                                   "%2</FONT><BR>\n")
                        .arg(flyttet_i_mappen)
                        .arg(i_mappen);
    };
    for (const Fil &f : filer) {
        if (f.mappe != mappe) {
            slut_mappe();
            mappe = f.mappe;
            i_mappen = 0;
            flyttet_i_mappen = 0;
            html += QStringLiteral("<BR><FONT SIZE=\"4\" color=\"#0000ff\">%1</FONT><BR>\n").arg(esc(f.sti));
        }
        ++i_mappen;
        // The callback runs before each file; false stops the run and is reported as an error.
        if (m.fremdrift && !m.fremdrift(f.sti, f.navn)) {
            r.fejl = QStringLiteral("Flytningen blev afbrudt.");
            break;
        }
        const QString fra = f.sti + f.navn;
        // A missing source is counted and listed, and the run goes on.
        if (!QFileInfo(fra).isFile()) {
            ++r.mangler;
            html
                += QStringLiteral(" &nbsp; &nbsp; <FONT SIZE=\"3\" color=\"#ff0000\">Filen %1 findes ikke</FONT><BR>\n")
                       .arg(esc(f.navn));
            continue;
        }
        QString fejl;
        // The file is placed at the target before the register changes, so the source still exists
        // if a later step fails.
        const QString navn = laeg_ved_siden(fra, maalsti, f.navn, fejl);
        if (navn.isEmpty()) {
            r.fejl
                = QStringLiteral("Filen %1 i %2 kunne ikke flyttes. Der er sket en fejl: %3").arg(f.navn, f.sti, fejl);
            break;
        }
        if (m.efter_trin)
            m.efter_trin(Flyttrin::Lagt);
        const QString til = maalsti + navn;
        try {
            db.transaktion([&] {
                // The register may have changed since the list was read.
                if (!db.vaerdi(QStringLiteral("SELECT 1 FROM Filer WHERE autonr = ?1 AND Sti = ?2 AND Original = ?3"),
                               {f.nr, f.mappe, f.navn})
                         .isValid())
                    throw KorvoFejl(KorvoFejl::PostSlettetAfAnden,
                                    QStringLiteral("Filen er ændret i registret af en anden bruger"));
                db.udfoer(QStringLiteral("UPDATE Filer SET Sti = ?1, Original = ?2, Disk = ?3 WHERE autonr = ?4"),
                          {maal, navn, maaldisk, f.nr});
                // The name is logged only when a suffix had to be added; the old folder number is
                // logged every time.
                if (navn != f.navn)
                    tracking::skriv_log(db, 0, {AlleFiler, f.nr, NavnFelt, tracking::Rettet, f.navn, 0}, m.bruger);
                tracking::skriv_log(db, 0, {AlleFiler, f.nr, MappeFelt, tracking::Rettet, QString::number(f.mappe), 0},
                                    m.bruger);
                if (m.efter_trin)
                    m.efter_trin(Flyttrin::IndeITransaktion);
            });
        } catch (const KorvoFejl &e) {
            // The source is untouched; the new name goes again.
            QFile::remove(til);
            r.fejl = QStringLiteral("Filen %1 i %2 kunne ikke flyttes. Der er sket en fejl: %3 %4")
                         .arg(f.navn, f.sti, QString::number(e.nummer()), e.beskrivelse());
            break;
        }
        if (m.efter_trin)
            m.efter_trin(Flyttrin::Gemt);
        // The source is removed only after the register points at the new file; the result of the
        // removal is not checked.
        QFile::remove(fra);
        if (m.efter_trin)
            m.efter_trin(Flyttrin::Fjernet);
        ++r.flyttet;
        ++flyttet_i_mappen;
    }
    // Writes the counts of the last folder.
    slut_mappe();
    if (!r.fejl.isEmpty())
        html += QStringLiteral("<BR><FONT SIZE=\"3\" color=\"#ff0000\">%1</FONT><BR>\n").arg(esc(r.fejl));
    html += QStringLiteral("</BODY></HTML>\n");
    r.html = html;

    // A report file is written only when an archive folder is given.
    if (!m.arkivmappe.isEmpty()) {
        const QString mappe_r = QDir(m.arkivmappe).filePath(QStringLiteral("Rapporter"));
        QDir().mkpath(mappe_r);
        QFile ud(
            QDir(mappe_r).filePath(QStringLiteral("flytfiler_%1.html")
                                       .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")))));
        // NewOnly never overwrites, so a second run within the same second leaves r.rapport empty.
        if (ud.open(QIODevice::WriteOnly | QIODevice::NewOnly) && ud.write(html.toUtf8()) > 0)
            r.rapport = ud.fileName();
    }
    return r;
}

} // namespace korvo::files
