/*
 * Builds the SQL text a record window of a main table reads with: the base SELECT, the ORDER BY
 * appended to it, and the kind of a schema column. basisselect and standardorden are joined as
 * plain text, so table 2's order can name samlingstyper only because basisselect's join brings it
 * in.
 */
#include "records/Tabeldefinition.h"

#include "db/Skema.h"
#include "meta/Tabelnavne.h"

namespace korvo::records {

// Tables 1 and 2 add the type's betegnelse and typebogstav columns. Any other table selects only
// its own columns. A table with no database name gives an empty string.
QString basisselect(int tabel)
{
    // The type tables are joined in for the type's name and letter (type fields show them).
    switch (tabel) {
    case 1:
        // Subqueries rather than a join: the set's key query then reads the material index alone.
        return QStringLiteral(
            "SELECT Materiale.*, (SELECT betegnelse FROM materialetyper WHERE materialetyper.autonr = "
            "Materiale.Materialetype) AS betegnelse, (SELECT typebogstav FROM materialetyper WHERE "
            "materialetyper.autonr = Materiale.Materialetype) AS typebogstav FROM Materiale");
    case 2:
        return QStringLiteral(
            "SELECT Samlinger.*, samlingstyper.betegnelse AS betegnelse, samlingstyper.typebogstav AS "
            "typebogstav FROM Samlinger LEFT JOIN samlingstyper ON samlingstyper.autonr = "
            "Samlinger.Samlingstype");
    default: {
        const QString navn = meta::tabelnavn(tabel, meta::Navneform::Databasetabel);
        return navn.isEmpty() ? QString() : QStringLiteral("SELECT %1.* FROM %1").arg(navn);
    }
    }
}

// Each text starts with a space so it can be appended straight to basisselect's text. Tables with
// no order of their own, such as 3 and 6, sort by the first column. The trailing autonr in most
// orders gives ties a fixed sequence.
QString standardorden(int tabel)
{
    switch (tabel) {
    case 0: return QStringLiteral(" ORDER BY Journaler.Journalaar, Journaler.Journalnummer");
    case 1: return QStringLiteral(" ORDER BY Materiale.Loebenummer, Materiale.autonr");
    case 2: return QStringLiteral(" ORDER BY samlingstyper.typebogstav, Samlinger.Samlingsnummer, Samlinger.autonr");
    case 4: return QStringLiteral(" ORDER BY aktorer.Navn, aktorer.autonr");
    case 5: return QStringLiteral(" ORDER BY Bogsamling.forfatter, Bogsamling.Titel, Bogsamling.autonr");
    case 7: return QStringLiteral(" ORDER BY Log.datering, Log.autonr");
    default: return QStringLiteral(" ORDER BY 1");
    }
}

// An unknown table or column counts as text. All whole-number and numeric types count as numbers,
// counters and keys included.
Kolonneart kolonneart(const QString &tabel, const QString &kolonne)
{
    const db::KolonneDef *k = db::find_kolonne(tabel, kolonne);
    if (!k)
        return Kolonneart::Tekst;
    switch (k->type) {
    case db::KolonneType::Taeller:
    case db::KolonneType::Noegle:
    case db::KolonneType::Lang:
    case db::KolonneType::Heltal:
    case db::KolonneType::Byte:
    case db::KolonneType::Tal: return Kolonneart::Tal;
    case db::KolonneType::JaNej: return Kolonneart::JaNej;
    case db::KolonneType::Dato: return Kolonneart::Dato;
    default: return Kolonneart::Tekst;
    }
}

} // namespace korvo::records
