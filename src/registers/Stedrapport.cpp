/*
 * Builds the file name and HTML body of the report on places whose names start with "veltrik_" or
 * "DMI_". The file name is made from the user name and a timestamp, with unsafe characters
 * replaced. The report is built from one grouped query, with a place heading each time the place
 * number changes and one link line per table of records. The caller gets nullopt when the query
 * yields no rows.
 */
#include "registers/Stedrapport.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "meta/Tabelnavne.h"

#include <QUrl>

namespace korvo::registers {

QString stedrapportnavn(const QString &bruger, const QDateTime &tid)
{
    QString navn = bruger + QStringLiteral(" - Stedsangivelser") + tid.toString(QStringLiteral(" dd-MM-yyyy hh.mm.ss"))
        + QStringLiteral(".html");
    // Control characters and the characters Windows forbids in file names each become '_', so a
    // user name "a/b" gives "a_b - Stedsangivelser …".
    for (QChar &c : navn)
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // Leading dots are dropped after the replacement, so a user "../x" becomes ".._x" and then "_x
    // - Stedsangivelser …", never a hidden or relative name.
    while (navn.startsWith(QLatin1Char('.')))
        navn.remove(0, 1);
    return navn;
}

std::optional<QString> stedrapport(db::Database &db)
{
    // One row per place and record table, counting the records whose place elements (kind -4)
    // point at the place. The underscore is escaped so LIKE matches it literally, not as any
    // character. Ordering by name and then autonr keeps one place's rows together, which the
    // heading logic below relies on.
    db::Saetning s(db,
                   QStringLiteral("SELECT s.autonr, s.navn, b.tabel, count(b.post) FROM stednavne s "
                                  "JOIN Elementer e ON e.Hovedfelt = s.autonr AND e.tabel = -4 "
                                  "JOIN Begivenheder b ON b.autonr = e.post "
                                  "WHERE s.navn LIKE 'veltrik\\_%' ESCAPE '\\' OR s.navn LIKE 'DMI\\_%' ESCAPE '\\' "
                                  "GROUP BY s.autonr, s.navn, b.tabel ORDER BY s.navn, s.autonr, b.tabel"));
    QString h;
    qint64 sidste = 0;
    while (s.trin()) {
        const qint64 nr = s.heltal(0);
        const QString navn = db::felt_tekst(s.vaerdi(1));
        // The header is added only with the first row, so an empty result leaves h empty.
        if (h.isEmpty())
            h = QStringLiteral(
                "<HTML><HEAD><meta charset=\"utf-8\"></HEAD><BODY><FONT SIZE=\"6\" "
                "color=\"0000ff\"><B>Stedsangivelser, "
                "der bør rettes</B></FONT><BR>Denne oprydning finder stedsangivelser fra DMI og Veltrik, der bør "
                "rettes. Du kan skyde genvej til rette selve stedsangivelsen en gang for alle ved at klikke på Ret "
                "definition.<br> I nogle tilfælde er det måske smart først at undersøge om det nu også er det samme "
                "sted, alle forekomsterne skal rettes til.<br> Antallet af forekomster vises for hver tabel for sig, "
                "og du kan med et klik få foretaget en søgning, der viser lige netop de poster, som den pågældende "
                "stedsangivelse er benyttet i.<br> ");
        // sidste starts at 0, so the first row opens a heading. Each later change of place number
        // opens the next heading with its "stedret" link.
        if (nr != sidste) {
            h += QStringLiteral("<BR><BR><FONT SIZE=\"5\" color=\"ff0000\"><B>%1</B></FONT><BR>")
                     .arg(navn.toHtmlEscaped());
            h += QStringLiteral("<B><a href='stedret;%1'>Ret definition</a></B><BR>").arg(nr);
            sidste = nr;
        }
        const int tabel = int(s.heltal(2));
        // One pass: the encoded name holds "%" followed by digits, which a later arg() would take.
        h += QStringLiteral("<a href='stedvis;%1;%2'>Vis %3 forekomster i %4</a><BR>")
                 .arg(QString::number(tabel), QString::fromLatin1(QUrl::toPercentEncoding(navn)),
                      QString::number(s.heltal(3)), meta::tabelnavn(tabel, meta::Navneform::Flertal).toHtmlEscaped());
    }
    // No rows, so nothing to correct.
    if (h.isEmpty())
        return std::nullopt;
    return h + QStringLiteral("</body></html>");
}

} // namespace korvo::registers
