/*
 * Builds the duplicate-number report. Two queries collect the repeated numbers of the live unique
 * series and the live series that have no number element at all. The HTML writer and the file-name
 * builder then turn that result into the page and the name it is saved under.
 */
#include "numbering/Dubletrapport.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "numbering/Nummerserier.h"

namespace korvo::numbering {

Dubletter find_dubletter(db::Database &db)
{
    Dubletter d;
    {
        // Counts number elements per series and number; HAVING keeps only numbers used at least
        // twice, and the ORDER BY yields the rows grouped by series, which the page's headings
        // rely on.
        db::Saetning s(db,
                       QStringLiteral("SELECT n.beskrivelse, e.Relation, count(e.autonr) FROM nummerserier n "
                                      "JOIN Elementer e ON n.autonr = e.Hovedfelt WHERE e.tabel = ?1 AND "
                                      "coalesce(n.unik, 0) <> 0 AND coalesce(n.slettet, 0) = 0 AND e.Relation > 0 "
                                      "GROUP BY n.autonr, n.beskrivelse, e.Relation HAVING count(e.autonr) > 1 "
                                      "ORDER BY n.beskrivelse COLLATE DANSK, n.autonr, e.Relation"));
        s.bind(1, Nummerart);
        while (s.trin())
            d.dubletter << Dublet {db::felt_tekst(s.vaerdi(0)), s.heltal(1), s.heltal(2)};
    }
    db::Saetning s(db,
                   QStringLiteral("SELECT n.autonr, n.beskrivelse FROM nummerserier n WHERE coalesce(n.slettet, 0) "
                                  "= 0 AND NOT EXISTS (SELECT 1 FROM Elementer e WHERE e.tabel = ?1 AND "
                                  "e.Hovedfelt = n.autonr) ORDER BY n.beskrivelse COLLATE DANSK, n.autonr"));
    s.bind(1, Nummerart);
    while (s.trin()) {
        // Angle brackets are stripped from the name here; the page escapes the whole entry again
        // when it writes it.
        QString navn = db::felt_tekst(s.vaerdi(1));
        navn.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
        d.ubenyttede << QStringLiteral("%1 (%2)").arg(navn).arg(s.heltal(0));
    }
    return d;
}

QString ingen_dubletter_tekst()
{
    return QStringLiteral(
        "Der var ingen dubletter i serienumrene i nogen af de nummerserier, som kræver unikke numre.");
}

QString dubletrapport_html(const Dubletter &d, const std::function<void(int)> &fremdrift)
{
    QStringList l;
    l << QStringLiteral("<HTML><HEAD><META charset=\"utf-8\"></HEAD><BODY>");
    l << QStringLiteral("<BR><BR><FONT SIZE=\"6\" color=\"ff0000\"><B>Dubletter i serienumre</B></FONT><BR>");
    QString forrige;
    for (int i = 0; i < d.dubletter.size(); ++i) {
        const Dublet &r = d.dubletter.at(i);
        // Progress is reported before each row is written: with 4 rows the callback gets 0, 25, 50
        // and 75.
        if (fremdrift)
            fremdrift(int(100 * i / d.dubletter.size()));
        // A heading is written whenever the description differs from the previous row's, so the
        // consecutive numbers of one series fall under a single heading.
        if (i == 0 || r.serie != forrige)
            l << QStringLiteral("<BR><BR><FONT SIZE=\"4\" color=\"0000ff\"><B>%1</B></FONT><BR>")
                     .arg(r.serie.toHtmlEscaped());
        forrige = r.serie;
        l << QStringLiteral("Nummeret %1 er benyttet %2 gange.<br>").arg(r.nummer).arg(r.antal);
    }
    l << QStringLiteral("<BR><BR><FONT SIZE=\"6\" color=\"ff0000\"><B>Ubenyttede nummerserier</B></FONT><BR>");
    for (const QString &u : d.ubenyttede)
        l << u.toHtmlEscaped() + QStringLiteral(" benyttes ikke<BR>");
    if (d.ubenyttede.isEmpty())
        l << QStringLiteral(
            "<BR><BR><FONT SIZE=\"4\" color=\"0000ff\"><B>Der er ingen ubenyttede nummerserier</B></FONT><BR>");
    l << QStringLiteral("</BODY></HTML>");
    return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString dubletrapport_filnavn(const QString &brugernavn, const QDateTime &tid)
{
    // A user's name is typed by anyone with the register: it must not lead out of the folder.
    QString navn = brugernavn;
    // Each of these characters becomes '_', so a user name "a/b" gives "a_b - Dubletter i unikke
    // serienumre" followed by the formatted time and ".html".
    for (const QChar c : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'})
        navn.replace(c, QLatin1Char('_'));
    return navn + QStringLiteral(" - Dubletter i unikke serienumre")
        + tid.toString(QStringLiteral(" dd-MM-yyyy hh.mm.ss")) + QStringLiteral(".html");
}

} // namespace korvo::numbering
