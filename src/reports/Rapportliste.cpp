/*
 * Lists the report folder's HTML pages with the access marks each one carries, supplies the
 * placeholder page and the stylesheet, picks the row to select after a deletion, and parses link
 * targets inside reports. laes_rapportliste calls laes_adgang on each file to read the level and
 * writer from the meta tags that html_start writes, then filters the files by the reader's rights
 * and sorts them by modification time. tolk_henvisning tries a place link, then a place search,
 * then a plain "table;number" record link, and leaves Art::Ingen when none of them parses.
 */
#include "reports/Rapportliste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace korvo::reports {

void laes_adgang(const QString &sti, int &adgang, int &bruger)
{
    // The defaults are set before the open, so an unreadable file, or one without the marks,
    // counts as level 1 with writer 0.
    adgang = 1;
    bruger = 0;
    QFile f(sti);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // The marks stand in the head, within the first few hundred bytes.
    const QString hoved = QString::fromUtf8(f.read(1024));
    // The level pattern takes a single digit only; a two-digit level does not match, and the
    // default of 1 stays.
    static const QRegularExpression adgang_re(QStringLiteral(R"re(<meta name="korvo-adgang" content="(\d)">)re"));
    static const QRegularExpression bruger_re(QStringLiteral(R"re(<meta name="korvo-bruger" content="(\d+)">)re"));
    if (const auto m = adgang_re.match(hoved); m.hasMatch())
        adgang = m.captured(1).toInt();
    if (const auto m = bruger_re.match(hoved); m.hasMatch())
        bruger = m.captured(1).toInt();
}

QList<Rapportfil> laes_rapportliste(const QString &mappe, int rettigheder, int bruger)
{
    QList<Rapportfil> ud;
    const QFileInfoList filer = QDir(mappe).entryInfoList({QStringLiteral("*.html")}, QDir::Files);
    for (const QFileInfo &fi : filer) {
        Rapportfil r;
        r.sti = fi.filePath();
        r.navn = fi.completeBaseName();
        r.skrevet = fi.lastModified();
        laes_adgang(r.sti, r.adgang, r.bruger);
        // A file passes when its level is at most the reader's rights, or when the reader is known
        // and wrote it. For example, rights 1, a file at level 2 and writer 7 show the file only
        // to user 7. Writer 0 never matches, because bruger 0 is excluded.
        if (r.adgang <= rettigheder || (bruger != 0 && r.bruger == bruger))
            ud << r;
    }
    // Oldest first, with ties broken by name; files with equal time and name keep the directory
    // order.
    std::stable_sort(ud.begin(), ud.end(), [](const Rapportfil &a, const Rapportfil &b) {
        return a.skrevet != b.skrevet ? a.skrevet < b.skrevet : a.navn < b.navn;
    });
    return ud;
}

QString blank_side(const QString &mappe)
{
    const QString sti = mappe + QStringLiteral("/blank.htm");
    // The file is written only when it is missing, so an existing blank.htm is kept; a failed open
    // still returns the path.
    if (!QFileInfo::exists(sti)) {
        QFile f(sti);
        if (f.open(QIODevice::WriteOnly))
            f.write("<html><body>\n<h2>Der er ingen rapporter at vise</h2>\n</body></html>\n");
    }
    return sti;
}

void sikr_stilark(const QString &mappe)
{
    const QString sti = mappe + QStringLiteral("/korvo.css");
    // An existing stylesheet is never overwritten.
    if (QFileInfo::exists(sti))
        return;
    QFile f(sti);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write("body { font-family: Verdana, sans-serif; font-size: 10pt; color: #000; }\n"
            "h1 { font-size: 18pt; color: #0000ff; }\n"
            "h2 { font-size: 14pt; color: #000080; margin-top: 18pt; }\n"
            "h2.maaned { color: #ff0000; font-size: 12pt; }\n"
            "h3 { font-size: 10pt; font-weight: normal; margin: 2pt 0; }\n"
            "p.n4 { margin: 1px 0 1px 20px; }\n"
            "p.n5 { margin: 1px 0 1px 40px; font-size: 9pt; }\n"
            "a { color: #000080; }\n");
}

int valg_efter_sletning(int slettet, int antal)
{
    // For example, a list of 3 with index 2 deleted now holds 2 entries, so min(2, 1) = 1 selects
    // the new last entry. Deleting index 0 keeps 0, and an emptied list gives -1.
    if (antal <= 0)
        return -1;
    return std::min(slettet, antal - 1);
}

Rapporthenvisning tolk_henvisning(const QString &maal)
{
    Rapporthenvisning h;
    // The target is percent-decoded first, so encoded semicolons and slashes are found by the
    // searches below.
    const QString m = QUrl::fromPercentEncoding(maal.toUtf8());
    // The place number is the second ';' field, so "stedret;42" gives Sted with nummer 42. A field
    // that is not a number leaves Art::Ingen, with nummer 0.
    if (m.contains(QStringLiteral("stedret"))) {
        bool ok = false;
        h.nummer = m.section(QLatin1Char(';'), 1, 1).toLongLong(&ok);
        if (ok)
            h.art = Rapporthenvisning::Art::Sted;
        return h;
    }
    if (m.contains(QStringLiteral("stedvis"))) {
        // "<TableNumber>;<text>" with the word somewhere before the number.
        static const QRegularExpression re(QStringLiteral(R"((-?\d+);(.*)$)"));
        // The search finds the leftmost digits followed by a ';', so "stedvis 3;Århus" gives tabel
        // 3 and tekst "Århus"; a ';' inside the text stays in tekst.
        if (const auto x = re.match(m); x.hasMatch()) {
            h.art = Rapporthenvisning::Art::Stedsoegning;
            h.tabel = x.captured(1).toInt();
            h.tekst = x.captured(2);
        }
        return h;
    }
    const qsizetype semikolon = m.indexOf(QLatin1Char(';'));
    if (semikolon < 0)
        return h;
    // The table number sits between the last slash or backslash before the semicolon and the
    // semicolon itself. For example, "C:\rapporter\1;250" gives tabel 1 and nummer 250. Without a
    // slash, lastIndexOf returns -1, so the whole prefix is used, and "2;17" gives tabel 2.
    const qsizetype skraa
        = std::max(m.lastIndexOf(QLatin1Char('\\'), semikolon), m.lastIndexOf(QLatin1Char('/'), semikolon));
    bool ok1 = false;
    bool ok2 = false;
    h.tabel = m.mid(skraa + 1, semikolon - skraa - 1).toInt(&ok1);
    h.nummer = m.mid(semikolon + 1).toLongLong(&ok2);
    // Both parts must parse for a Post link; otherwise art stays Ingen, although tabel or nummer
    // may already hold a value.
    if (ok1 && ok2)
        h.art = Rapporthenvisning::Art::Post;
    return h;
}

} // namespace korvo::reports
