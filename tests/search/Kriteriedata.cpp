/*
 * Builds a small fixed archive for the search tests and the box factories they use. Each factory
 * fills a Kriterieboks with a box type, table and field number, and leaves the three trailing
 * strings empty except where a yes/no default or list details are given. The constructor empties
 * the two type tables, inserts every row through indsaet, and only then reads the criterion lists
 * from the filled database. udvaelg and forbered both turn a Betingelse into SQL: udvaelg runs it
 * and collects autonr values, while forbered only prepares it.
 */
#include "Kriteriedata.h"

#include "db/Database.h"
#include "db/SqlTekst.h"

namespace korvo::search::test {

Kriterieboks tekstboks(int tabel, int felt)
{
    return Kriterieboks {Bokstype::Tekst, tabel, felt, {}, {}, {}};
}

Kriterieboks talboks(int tabel, int felt)
{
    return Kriterieboks {Bokstype::Tal, tabel, felt, {}, {}, {}};
}

Kriterieboks datoboks(int tabel, int felt)
{
    return Kriterieboks {Bokstype::Dato, tabel, felt, {}, {}, {}};
}

Kriterieboks janejboks(int tabel, int felt)
{
    // The fourth slot, which listeboks fills from kilde, holds "0" for yes/no boxes.
    return Kriterieboks {Bokstype::JaNej, tabel, felt, QStringLiteral("0"), {}, {}};
}

Kriterieboks listeboks(int tabel, int felt, const char *kilde, const char *kolonne, const char *kvalifikator)
{
    // The struct order is source, qualifier, column, but the parameters take the column before the
    // qualifier. For example, listeboks(-2, 3, "Opslag", "navn", "Begivenheder0") stores Opslag,
    // Begivenheder0, navn.
    return Kriterieboks {
        Bokstype::Opslag,          tabel, felt, QString::fromUtf8(kilde), QString::fromUtf8(kvalifikator),
        QString::fromUtf8(kolonne)};
}

namespace {

// Runs one INSERT per row, with placeholders numbered from that row's own size, so a three-value
// row gets "?1, ?2, ?3". Table and column names go into the SQL text as given, and the values are
// bound. An empty list inserts nothing.
void indsaet(db::Database &db, const char *tabel, const char *kolonner, const QList<QVariantList> &raekker)
{
    for (const QVariantList &r : raekker) {
        QStringList pladser;
        for (int i = 1; i <= r.size(); ++i)
            pladser << QStringLiteral("?%1").arg(i);
        db.udfoer(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QLatin1String(tabel), QLatin1String(kolonner), pladser.join(u", ")),
                  r);
    }
}

QString u(const char *t)
{
    return QString::fromUtf8(t);
}

} // namespace

Kriteriedata::Kriteriedata()
{
    db::Database &d = db();
    d.udfoer(QStringLiteral("DELETE FROM materialetyper; DELETE FROM samlingstyper"));
    // An invalid QVariant, used for the NULL cells such as Materiale 9's name and journal 6's
    // year.
    const QVariant null;
    indsaet(d, "materialetyper", "autonr, typebogstav, betegnelse",
            {{101, "A", "Arkivalier"}, {102, "G", "Genstande"}});
    // The tests depend on these exact autonr values: the descriptions mix CR LF, LF, CR, a space
    // and a tab, and the names cover quotes, %, _, a backslash, NULL (9) against empty (10), and
    // letter-case variants.
    indsaet(d, "Materiale", "autonr, Navn, Beskrivelse, Materialetype",
            {{1, u("Kirke i Nullerup"), u("Linje et\r\nLinje to"), 101},
             {2, u("Skolebog"), u("Linje et Linje to"), 101},
             {3, u("O'Brien"), u("Linje et\nLinje to"), 102},
             {4, u("Hansen"), u("kolonne\tto"), 102},
             {5, u("HANSEN & Søn"), u("Linje et\rLinje to"), 101},
             {6, u("Æblegården"), null, 101},
             {7, u("100% uld"), null, 102},
             {8, u("a_b"), null, 101},
             {9, null, null, 101},
             {10, u(""), null, 101},
             {11, u("Nullerup"), null, 101},
             {12, u("Ulla \"den gamle\""), null, 101},
             {13, u("Kirkeskole"), null, 101},
             {14, u("Bc"), null, 101},
             {15, u("abcd"), null, 101},
             {16, u("a\\b"), null, 101}});
    indsaet(d, "Journaler", "autonr, Journalaar, Journalnummer",
            {{1, 1989, 1}, {2, 1990, 2}, {3, 1995, 3}, {4, 2000, 4}, {5, 2001, 5}, {6, null, 6}});
    indsaet(
        d, "perioder", "autonr, navn, dato1, dato2",
        {{1, u("1990'erne"), 1990.0, 1999.1231}, {2, u("Middelalder"), 1050.0, 1536.0}, {3, u("Oldtid"), 12.5, 800.0}});
    // These datings straddle midnight of 1 January 2000, and row 6 has no time at all. The date
    // cases expect "1/1/2000" to find rows 2, 3 and 6, but not row 1 (one second earlier) or row
    // 4.
    indsaet(d, "log", "autonr, tabel, post, datering",
            {{1, 1, 1, u("1999-12-31 23:59:59")},
             {2, 1, 1, u("2000-01-01 00:00:00")},
             {3, 1, 2, u("2000-01-01 14:30:00")},
             {4, 1, 2, u("2000-01-02 08:00:00")},
             {5, 1, 3, u("2000-12-31 10:00:00")},
             {6, 1, 3, u("2000-01-01")}});
    indsaet(d, "samlingstyper", "autonr, typebogstav, betegnelse", {{201, "A", "Arkiv"}, {202, "B", "Billeder"}});
    // Collection 4 has Internet -1, and the yes/no case "ja" still expects it, next to 1 and 3.
    indsaet(d, "Samlinger", "autonr, Samlingstype, Samlingsnummer, Navn, Internet",
            {{1, 201, 5, u("Kirkesamling"), 1},
             {2, 201, 7, u("Skolesamling"), 0},
             {3, 202, 5, u("Billeder"), 1},
             {4, 202, 7, u("Gammel"), -1}});
    indsaet(d, "filstier", "autonr, sti, disk", {{1, u("/arkiv/billeder"), u("D")}, {2, u("/arkiv/lyd"), u("E")}});
    indsaet(d, "Filer", "autonr, Original, Arbejdskopi, Sti, beskrivelse, Adgang",
            {{1, u("Kirke.JPG"), u("k1.jpg"), 1, u("Kirken set fra øst"), 0},
             {2, u("Skole.tif"), u("s1.jpg"), 1, u("Skolen"), 1},
             {3, u("Interview.wav"), u("i1.mp3"), 2, u("Interview med præsten"), 2},
             {4, u("Kort.tif"), u("k2.jpg"), 1, u("Kort over sognet"), 3},
             {5, u("Brev.pdf"), u("b1.pdf"), 2, u("Fortroligt brev"), 4}});
    indsaet(d, "opslag", "autonr, navn", {{501, u("Erhvervelse")}, {502, u("Fotografering")}});
    indsaet(d, "Begivenheder", "autonr, tabel, post, art, admin, Adgang",
            {{1, -18, 1, 501, 1, 0}, {2, -18, 2, 502, 0, 1}, {3, -18, 3, 502, 0, 3}});
    // Row 3 is marked slettet, yet NummerserieSidsteDerIndeholder still expects code 3 for
    // "museum".
    indsaet(d, "nummerserier", "autonr, beskrivelse, slettet",
            {{1, u("Museumsnummer"), 0}, {2, u("Sagsnummer"), 0}, {3, u("Gammelt museumsnummer"), 1}});
    // The rows with an empty code and overordnet 0 name the four systems. "kirke" first matches
    // System 3 (Kirkelige emner) before System 4 (Kirker), and row 5 is marked slettet.
    indsaet(d, "kategorier", "autonr, System, kode, Navn, overordnet, slettet",
            {{1, 1, u(""), u("Emneord"), 0, 0},
             {2, 2, u(""), u("DK5"), 0, 0},
             {3, 3, u(""), u("Kirkelige emner"), 0, 0},
             {4, 4, u(""), u("Kirker"), 0, 0},
             {5, 5, u(""), u("Kirkegårde"), 0, 1},
             {6, 1, u("1"), u("Kirkebygninger"), 1, 0},
             {7, 3, u("1"), u("Dåb"), 3, 0},
             {8, 4, u("1"), u("Landsbykirker"), 4, 0}});
    // Elements: record references (-12), numbers (-13), measurements (-8), categories (-5).
    indsaet(d, "Elementer", "autonr, tabel, post, Hovedfelt, Relation",
            {{1, -12, 1, 0, 0},
             {2, -12, 1, 0, 1},
             {3, -12, 1, 0, 2},
             {4, -13, 1, 1, 0},
             {5, -13, 1, 2, 0},
             {6, -13, 1, 3, 0},
             {7, -8, 1, 0, 0},
             {8, -8, 1, 5, 0},
             {9, -5, 1, 6, 0},
             {10, -5, 1, 7, 0},
             {11, -5, 1, 8, 0}});
    m_lister = laes_kriterielister(d);
}

// The key is the first word of fra. "Samlinger JOIN samlingstyper ON ..." yields SELECT DISTINCT
// Samlinger.autonr FROM Samlinger JOIN ... WHERE <condition> ORDER BY 1. DISTINCT keeps a row once
// even when a join repeats it, and the condition's values are bound rather than spliced in.
std::vector<qint64> Kriteriedata::udvaelg(const QString &fra, const Betingelse &betingelse)
{
    const Sql sql = betingelse.sql();
    const QString noegle = fra.section(QLatin1Char(' '), 0, 0);
    db::Saetning s(db(),
                   QStringLiteral("SELECT DISTINCT %1.autonr FROM %2 WHERE %3 ORDER BY 1").arg(noegle, fra, sql.tekst));
    s.bind_alle(sql.vaerdier);
    std::vector<qint64> ud;
    while (s.trin())
        ud.push_back(s.heltal(0));
    return ud;
}

// Each column the condition names becomes one "table" AS "qualifier" entry, compared without
// regard to case, so a condition joined with itself still lists each table once. With no columns,
// log stands in so the FROM clause is never empty, and an empty condition becomes WHERE 1.
void Kriteriedata::forbered(const Betingelse &betingelse)
{
    QStringList fra;
    for (const Kolonne &k : betingelse.kolonner()) {
        const QString del = db::citer_navn(k.tabel) + QStringLiteral(" AS ") + db::citer_navn(k.kvalifikator());
        if (!fra.contains(del, Qt::CaseInsensitive))
            fra << del;
    }
    if (fra.isEmpty())
        fra << QStringLiteral("log");
    const QString hvor = betingelse.tom() ? QStringLiteral("1") : betingelse.sql().tekst;
    // The statement is built and dropped without trin, so no row is read; only preparing it is
    // tested.
    db::Saetning s(db(), QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(fra.join(u", "), hvor));
}

} // namespace korvo::search::test
