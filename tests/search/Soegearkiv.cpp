/*
 * Builds the shared archive for the search tests on a fresh TestDatabase and gives helpers that
 * read record ids back. The constructor empties three tables, then inserts rows with journals
 * before material and file paths before files. It reads the criterion lists last, so they come
 * from the archive's own types and collections. raekker runs any query and collects its first
 * column. vist builds the query for window 0, 1 or 2 from the filter that a Filterresultat holds
 * for that table.
 */
#include "Soegearkiv.h"

#include "db/Database.h"

#include <map>

namespace korvo::search::test {

namespace {

// Builds one INSERT per row, with as many numbered placeholders as the row has values. A
// three-value row gives "VALUES (?1, ?2, ?3)". Values are bound, and only the table and column
// names enter the text. An empty row list inserts nothing.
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

// Decodes the literal as UTF-8, so the names with å and ø arrive as written.
QString u(const char *t)
{
    return QString::fromUtf8(t);
}

} // namespace

Soegearkiv::Soegearkiv()
{
    db::Database &d = m_db.db();
    // These three tables are emptied first, so that only the rows inserted below exist in them.
    d.udfoer(QStringLiteral("DELETE FROM materialetyper; DELETE FROM samlingstyper; DELETE FROM begivenhedsindeks"));
    indsaet(d, "materialetyper", "autonr, typebogstav, betegnelse",
            {{101, "A", "Arkivalier"}, {102, "G", "Genstande"}});
    indsaet(d, "samlingstyper", "autonr, typebogstav, betegnelse", {{201, "A", "Arkiv"}, {202, "B", "Billeder"}});
    indsaet(d, "Journaler", "autonr, Journalaar, Journalnummer", {{1, 1990, 1}, {2, 2001, 2}, {3, 2005, 3}});
    indsaet(d, "Materiale", "autonr, Journal, Loebenummer, Navn",
            {{1, 1, 1, u("Kirkebog")},
             {2, 1, 2, u("Skolefoto")},
             {3, 2, 3, u("Kirkeklokke")},
             {4, 3, 4, u("O'Brien's brev")},
             {5, 3, 5, u("Skolekirke")}});
    // Material type is set in one statement after the inserts: materials 1 and 4 get 102 and the
    // others get 101.
    d.udfoer(QStringLiteral("UPDATE Materiale SET Materialetype = CASE WHEN autonr IN (1, 4) THEN 102 ELSE 101 END"));
    indsaet(d, "Samlinger", "autonr, Samlingstype, Samlingsnummer, Navn",
            {{1, 201, 7, u("Kirker")}, {2, 202, 7, u("Skoler")}});
    // Material 4 has a link only as a template would (table 15): it is not in any collection.
    indsaet(d, "Tilknytninger", "tabel, post, Samling, Relation",
            {{1, 1, 1, 0}, {1, 3, 2, 0}, {1, 5, 2, 0}, {15, 4, 1, 0}});
    indsaet(d, "stednavne", "autonr, navn", {{301, u("Odense")}, {302, u("Århus")}});
    indsaet(d, "opslag", "autonr, navn, omraade2, omraade4, over, nr",
            {{401, u("Fotografering"), 1, 0, 0, 1}, {402, u("Fundsted"), 0, 1, 0, 1}});
    // Events: material 1 in Odense (free), material 2 in Odense (confidential), journal 3 in
    // Århus (free), material 5 photographed in Århus (free). Lookup 1 is the blank entry.
    indsaet(d, "Begivenheder", "autonr, tabel, post, art, Adgang",
            {{11, 1, 1, 0, 0}, {12, 1, 2, 0, 3}, {13, 0, 3, 0, 0}, {14, 1, 5, 401, 0}});
    indsaet(d, "Elementer", "autonr, tabel, post, Hovedfelt, Relation",
            {{21, -4, 11, 301, 402}, {22, -4, 12, 301, 402}, {23, -4, 13, 302, 1}, {24, -4, 14, 302, 1}});
    indsaet(d, "begivenhedsindeks", "tabel, post, niveau, tekst",
            {{1, 1, 0, u("Odense kirke")},
             {1, 1, 1, u("Odense kirke")},
             {1, 1, 2, u("Odense kirke")},
             {1, 2, 2, u("Odense hemmelig skat")},
             {0, 3, 0, u("Århus rådhus")},
             {0, 3, 1, u("Århus rådhus")},
             {0, 3, 2, u("Århus rådhus")}});
    // Log: material 2 changed, journal 3's event changed, material 1's place changed, a
    // confidential event's change.
    indsaet(d, "log", "tabel, felt, post, tekst, af, datering",
            {{1, 3, 2, 2, 1, u("2020-05-01 10:00:00")},
             {-2, 3, 13, 2, 1, u("2020-05-02 10:00:00")},
             {-4, 3, 21, 2, 1, u("2019-01-01 10:00:00")},
             {-2, 3, 12, 2, 1, u("2020-05-03 10:00:00")}});
    indsaet(d, "filstier", "autonr, sti, disk", {{501, u("billeder/kirker"), u("D")}});
    indsaet(d, "Filer", "autonr, Beskrivelse, Original, Sti, Adgang",
            {{601, u("Kirkens tårn"), u("taarn.tif"), 501, 0}, {602, u("Kirkens skat"), u("skat.tif"), 501, 4}});
    indsaet(d, "Elementer", "autonr, tabel, post, Hovedfelt", {{31, -14, 11, 601}, {32, -14, 14, 602}});
    // Read last, after every row it could draw on is in place.
    m_lister = laes_kriterielister(d);
}

// Binds all values and steps through the rows. Because a std::set sorts and drops duplicates, the
// result does not depend on row order.
Poster Soegearkiv::raekker(const QString &sql, const QVariantList &v)
{
    Poster ud;
    db::Saetning s(db(), sql);
    s.bind_alle(v);
    while (s.trin())
        ud.insert(s.heltal(0));
    return ud;
}

// With no filter for the table, every autonr of that table is returned. With a filter, its SQL
// follows WHERE and its parameters are bound in order.
Poster Soegearkiv::vist(int tabel, const Filterresultat &r)
{
    static const std::map<int, QString> navne {{0, "Journaler"}, {1, "Materiale"}, {2, "Samlinger"}};
    const auto it = r.filtre.find(tabel);
    // at throws std::out_of_range for any table number other than 0, 1 or 2.
    QString sql = QStringLiteral("SELECT autonr FROM %1").arg(navne.at(tabel));
    QVariantList v;
    if (it != r.filtre.end()) {
        sql += QStringLiteral(" WHERE ") + it->second.sql;
        v = it->second.parametre;
    }
    return raekker(sql, v);
}

} // namespace korvo::search::test
