/*
 * Reads, checks and stores a user's picture settings and the shared archive folder. Typed quality
 * and size values go through tal_i_interval, which both check functions use. laes_multimedie keeps
 * the defaults for stored values outside the accepted ranges, and gem_multimedie writes every
 * field of the user's row in one transaction. gem_arbejdskopimappe prepares the folder on disk
 * first (a note file when it is empty, and Rapporter with blank.htm) and only then records its
 * path under user 0.
 */
#include "files/Multimedie.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "platform/KorvoFejl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace korvo::files {

QStringList kopi_andre_tekster()
{
    // The two fixed choices are stored as 0 and 1, and the seven thresholds follow as 2 to 8, the
    // range laes_multimedie clamps kopi_andre to.
    QStringList t {QStringLiteral("Ingen arbejdskopi"), QStringLiteral("Altid arbejdskopi")};
    for (const char *s : {"100 kb", "1 MB", "10 MB", "100 MB", "1 GB", "10 GB", "100 GB"})
        t << QStringLiteral("Spørg hvis filen er større end ") + QString::fromUtf8(s);
    return t;
}

int tal_i_interval(const QString &tekst, int fra, int til)
{
    // At most nine digits keeps toInt within an int, so a ten-digit text gives -1 instead of
    // converting. Spaces around the number pass, but signs, decimals and an empty text do not, so
    // "-5" and "7.5" both give -1.
    static const QRegularExpression heltal(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
    if (!heltal.match(tekst).hasMatch())
        return -1;
    const int v = tekst.trimmed().toInt();
    // Both ends count: with 100 to 3000, " 3000 " trims to 3000 and passes, while 99 gives -1.
    return v >= fra && v <= til ? v : -1;
}

QString tjek_kvalitet(const QString &tekst)
{
    return tal_i_interval(tekst, 1, 100) < 0
        ? QStringLiteral("JPEG kvaliteten skal angives med et tal mellem 1 og 100 - standardværdien 70 anbefales.")
        : QString();
}

QString tjek_billedmax(const QString &tekst)
{
    return tal_i_interval(tekst, 100, 3000) < 0
        ? QStringLiteral("Den maximale billedstørrelse skal angives med et tal mellem 100 og 3000 - standardværdien "
                         "600 anbefales.")
        : QString();
}

Multimedieindstillinger laes_multimedie(db::Database &db, int bruger)
{
    Multimedieindstillinger m;
    db::Saetning s(db,
                   QStringLiteral("SELECT baggrundsfarve, tilknyt_kvalitet, BilledMax, kopi_andre, ekstern_viser, "
                                  "viser_prefix, viser_suffix, SkjulFil FROM brugere WHERE autonr = ?1"));
    s.bind(1, bruger);
    if (!s.trin())
        return m;
    // The colour and kopi_andre are clamped, so a stored 5 reads as 2. Quality and size outside
    // their ranges keep the defaults, so a never-set 0 reads as 70 and 600.
    m.baggrundsfarve = std::clamp(int(s.heltal(0)), 0, 2);
    if (const int k = int(s.heltal(1)); k >= 1 && k <= 100)
        m.kvalitet = k;
    if (const int b = int(s.heltal(2)); b >= 100 && b <= 3000)
        m.billedmax = b;
    m.kopi_andre = std::clamp(int(s.heltal(3)), 0, 8);
    m.ekstern_viser = db::felt_tekst(s.vaerdi(4));
    m.viser_prefix = db::felt_tekst(s.vaerdi(5));
    m.viser_suffix = db::felt_tekst(s.vaerdi(6));
    m.skjul_fil = s.heltal(7) != 0;
    return m;
}

void gem_multimedie(db::Database &db, int bruger, const Multimedieindstillinger &m)
{
    db.transaktion([&] {
        db.udfoer(QStringLiteral("UPDATE brugere SET baggrundsfarve = ?1, tilknyt_kvalitet = ?2, BilledMax = ?3, "
                                 "kopi_andre = ?4, ekstern_viser = ?5, viser_prefix = ?6, viser_suffix = ?7, "
                                 "SkjulFil = ?8 WHERE autonr = ?9"),
                  {m.baggrundsfarve, m.kvalitet, m.billedmax, m.kopi_andre, m.ekstern_viser, m.viser_prefix,
                   m.viser_suffix, m.skjul_fil ? 1 : 0, bruger});
    });
}

Programkald viserkald(const Multimedieindstillinger &m, const QString &fil)
{
    Programkald k;
    if (m.ekstern_viser.trimmed().isEmpty())
        return k;
    k.program = m.ekstern_viser.trimmed();
    // splitCommand honours quotes, so a prefix of -a "b c" gives two arguments. The file path is
    // appended as one whole argument, so spaces in it need no quoting.
    k.argumenter = QProcess::splitCommand(m.viser_prefix);
    k.argumenter << fil;
    k.argumenter << QProcess::splitCommand(m.viser_suffix);
    k.mappe = QFileInfo(fil).absolutePath();
    return k;
}

QString gem_arbejdskopimappe(db::Database &db, const QString &mappe, int rettigheder)
{
    if (rettigheder < 1)
        throw KorvoFejl(KorvoFejl::UgyldigHandling,
                        QStringLiteral("Du har ikke rettigheder til at foretage ændringer"));
    const QFileInfo fi(mappe);
    if (mappe.isEmpty() || !fi.isDir() || !fi.isWritable())
        throw KorvoFejl(KorvoFejl::FilFindesIkke,
                        QStringLiteral("Mappen %1 findes ikke, eller du kan ikke skrive i den.").arg(mappe));
    // cleanPath drops a final slash, so "/data/arkiv/" and "/data/arkiv" both end up stored as
    // "/data/arkiv/".
    QString sti = QDir::cleanPath(fi.absoluteFilePath());
    if (!sti.endsWith(QLatin1Char('/')))
        sti += QLatin1Char('/');
    const QDir d(sti);
    // Hidden and system entries count here, so only a truly empty folder gets the note. A note
    // that cannot be written is ignored.
    if (d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty()) {
        QFile note(sti + QStringLiteral("mappen må ikke være tom.txt"));
        if (note.open(QIODevice::WriteOnly))
            note.close();
    }
    const QString rapporter = sti + QStringLiteral("Rapporter");
    // An existing Rapporter is left alone even without blank.htm. If mkpath fails, opening
    // blank.htm fails too and nothing is reported.
    if (!QFileInfo(rapporter).isDir()) {
        QDir().mkpath(rapporter);
        QFile blank(rapporter + QStringLiteral("/blank.htm"));
        if (blank.open(QIODevice::WriteOnly))
            blank.write("<html><body>\r\n<h2>Der er ingen rapporter at vise</h2>\r\n</body></html>\r\n");
    }
    // The lookup and the write share one transaction. The lowest-numbered shared row (Bruger 0) is
    // updated and any later ones are left as they are; when there is none, a row is inserted.
    db.transaktion([&] {
        const QVariant nr = db.vaerdi(QStringLiteral("SELECT Autonr FROM brugeroplysninger WHERE Type = ?1 AND "
                                                     "Bruger = 0 ORDER BY Autonr LIMIT 1"),
                                      {QStringLiteral("Arbejdskopimappe")});
        if (nr.isValid())
            db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Autonr = ?2"), {sti, nr});
        else
            db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES (?1, 0, ?2)"),
                      {QStringLiteral("Arbejdskopimappe"), sti});
    });
    return sti;
}

} // namespace korvo::files
