/*
 * Builds HTML pages that show, for each picture row in Filer that the user's level allows, the
 * icon, the work copy and a reduced copy of the original side by side. All rows are read first.
 * The loop then makes any missing reduced originals under "BilledTjek" and writes table rows into
 * pages of pr_rapport pictures each, with each page linking to the next. The page paths, the
 * counts and an error text come back in Billedtjekresultat.
 */
#include "files/Billedtjek.h"

#include "db/Database.h"
#include "files/Arkivsti.h"
#include "files/Billeder.h"
#include "session/Rettigheder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korvo::files {

namespace {

// Pictures at this access level show only their icon to users whose rettigheder is 0 or less.
constexpr int KunIkoner = 1; // "Fri - kun thumbnails"
// The width every picture is shown at, so that the three can be compared (viewers that ignore the
// style sheet honour the attribute).
constexpr int Visningsbredde = 300;

// The head of every page: a style sheet plus the table's heading row; each page ends with Hale.
const QString Hoved = QStringLiteral(
    "<html><head><meta charset=\"utf-8\"><style>img { width: 300px; } td { vertical-align: top; }</style></head>"
    "<body><table cellspacing=10>\n<tr style='font-weight:bold; background-color:#cccccc'><td>Nr<br>Henv</td>"
    "<td>ikon</td><td>Arbejdskopi</td><td>Original</td></tr>\n");
const QString Hale = QStringLiteral("</table></body></html>\n");

QString billedcelle(const QString &rod, const QString &relativ, const QString &mangler)
{
    // A picture cell is made only when arkivsti accepts the name and a file exists there;
    // otherwise the cell holds the text mangler.
    if (relativ.isEmpty() || !QFileInfo(arkivsti(rod, relativ)).isFile())
        return QStringLiteral("<td>%1</td>").arg(mangler);
    // The pages sit in "Rapporter" one level under the root, so "../" plus the root-relative name
    // reaches the file; the name is HTML-escaped for the attribute.
    return QStringLiteral("<td><img src='../%1' width=%2></td>")
        .arg(relativ.toHtmlEscaped(), QString::number(Visningsbredde));
}

bool skriv(const QString &sti, const QString &html)
{
    QFile f(sti);
    // write returns -1 on error, so ">= 0" still accepts a write of zero bytes; the file closes
    // when f goes out of scope.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(html.toUtf8()) >= 0 && f.flush();
}

} // namespace

Billedtjekresultat lav_billedtjek(db::Database &db, const Billedtjekmiljoe &m)
{
    Billedtjekresultat r;
    // The canonical root is used for every arkivsti call, so comparisons are made against the
    // resolved folder.
    const QString rod = QFileInfo(m.arkivmappe).canonicalFilePath();
    if (rod.isEmpty() || !QFileInfo(rod).isDir()) {
        r.fejl = QStringLiteral("Arbejdskopimappen %1 findes ikke. Vælg den under Multimedie-indstillinger, og prøv "
                                "igen.")
                     .arg(m.arkivmappe);
        return r;
    }
    const QDir rapporter(rod + QStringLiteral("/Rapporter"));
    // "Rapporter" holds the pages and "BilledTjek" the reduced originals; both must exist before
    // the loop.
    if (!QDir().mkpath(rapporter.path()) || !QDir().mkpath(rod + QStringLiteral("/BilledTjek"))) {
        r.fejl = QStringLiteral("Mappen %1 kan ikke oprettes.").arg(rapporter.path());
        return r;
    }
    // Pages from an earlier run are deleted so that a shorter run leaves no old pages behind; the
    // reduced originals are kept.
    for (const QString &gammel : rapporter.entryList({QStringLiteral("BilledTjek*.html")}, QDir::Files))
        QFile::remove(rapporter.filePath(gammel));

    struct Post
    {
        qint64 nr, henv;
        int adgang;
        QString mappe, original, arbejdskopi;
    };
    QList<Post> billeder;
    {
        // filtype 1 and 2 are the picture kinds (Vises and Konverteres). The block ends the
        // statement before any files are written.
        db::Saetning s(db,
                       QStringLiteral("SELECT f.autonr, coalesce(f.henv, 0), coalesce(f.Adgang, 0), coalesce(s.sti, "
                                      "''), coalesce(f.Original, ''), coalesce(f.Arbejdskopi, '') FROM Filer f LEFT "
                                      "JOIN filstier s ON f.Sti = s.autonr WHERE f.filtype IN (1, 2) ORDER BY "
                                      "f.autonr"));
        while (s.trin()) {
            Post b {
                s.heltal(0),           s.heltal(1), int(s.heltal(2)), s.vaerdi(3).toString(), s.vaerdi(4).toString(),
                s.vaerdi(5).toString()};
            // Rows the user may not see are dropped here, so they count neither in progress nor in
            // the results.
            if (session::maa_se_fil(m.rettigheder, b.adgang))
                billeder << b;
        }
    }

    QString html = Hoved;
    // The first page is "BilledTjek 0.html"; each later page is named after the index of its first
    // picture: 100, 200 and so on with pr_rapport = 100.
    QString navn = rapporter.filePath(QStringLiteral("BilledTjek 0.html"));
    r.rapporter << navn;
    for (qsizetype i = 0; i < billeder.size(); ++i) {
        // Progress is 1-based; when the callback returns false, the loop stops before this
        // picture, and the page built so far is still written after the loop.
        if (m.fremdrift && !m.fremdrift(int(i) + 1, int(billeder.size()))) {
            r.afbrudt = true;
            break;
        }
        const Post &b = billeder.at(i);
        // i > 0 keeps the first page from being closed while it is still empty; at i = 100 with
        // pr_rapport = 100, page 0 gets a link to "BilledTjek 100.html".
        if (m.pr_rapport > 0 && i > 0 && i % m.pr_rapport == 0) {
            const QString naeste = QStringLiteral("BilledTjek %1.html").arg(i);
            html += QStringLiteral("<tr><td colspan=4 style='text-align:center; font-weight:bold'><a href='%1'>Vis "
                                   "næste rapport</a></td></tr>\n")
                        .arg(naeste.toHtmlEscaped());
            // A page that cannot be written ends the run, but the paths already added stay in
            // r.rapporter.
            if (!skriv(navn, html + Hale)) {
                r.fejl = QStringLiteral("Rapporten %1 kan ikke skrives.").arg(navn);
                return r;
            }
            navn = rapporter.filePath(naeste);
            r.rapporter << navn;
            html = Hoved;
        }
        const bool kun_ikon = m.rettigheder <= 0 && b.adgang == KunIkoner;
        // Uses the same folder grouping as the work copies: nr 12345 gives
        // "BilledTjek/12/12345.jpg".
        const QString reduceret = QStringLiteral("BilledTjek/%1/%2.jpg").arg(b.nr / 1000).arg(b.nr);
        const QString original = b.mappe + b.original;
        if (!kun_ikon) {
            const QString maal = arkivsti(rod, reduceret);
            const bool findes = QFileInfo(maal).isFile();
            // A copy is made only when the name is accepted, no kept copy is reused, the original
            // exists and its folder can be created.
            if (!maal.isEmpty() && !(m.brug_eksisterende && findes) && QFileInfo(original).isFile()
                && QDir().mkpath(QFileInfo(maal).path())) {
                // The old copy is removed first, so a failed conversion leaves no stale copy; the
                // cell then reads "Originalen findes ikke".
                if (findes)
                    QFile::remove(maal);
                // konverteret counts only copies that were actually written.
                if (lav_kopi(original, maal, BilledtjekSide, BilledtjekKvalitet).lavet)
                    ++r.konverteret;
            }
        }
        // The first cell holds the number, the escaped original name, and "Ja" or "Nej" for henv.
        html += QStringLiteral("<tr><td width=140>%1<br>%2<br><br>%3</td>")
                    .arg(b.nr)
                    .arg(b.original.toHtmlEscaped(), b.henv ? QStringLiteral("Ja") : QStringLiteral("Nej"));
        html += billedcelle(rod, ikonnavn(b.nr), QStringLiteral("Intet ikon"));
        if (kun_ikon) {
            html += QStringLiteral("<td></td><td></td></tr>\n");
        } else {
            html += billedcelle(rod, b.arbejdskopi, QStringLiteral("Ingen arbejdskopi"));
            html += billedcelle(rod, reduceret, QStringLiteral("Originalen findes ikke"));
            html += QStringLiteral("</tr>\n");
        }
        // billeder counts the rows written, across all pages.
        ++r.billeder;
    }
    // The last page is always written, even when there are no pictures and it holds only the
    // heading row.
    if (!skriv(navn, html + Hale))
        r.fejl = QStringLiteral("Rapporten %1 kan ikke skrives.").arg(navn);
    return r;
}

} // namespace korvo::files
