/*
 * Runs the full re-index that the ini key [Begivenheder] Index asks for, table by table, and then
 * clears the key. The key holds TableNumbers each followed by ";". afventende_indeksering parses
 * the key into a list without duplicates, and koer_afventende_indeksering indexes each of those
 * tables in turn.
 */
#include "elements/Genindeksering.h"

#include "elements/Indekstekst.h"
#include "meta/Tabelnavne.h"
#include "platform/IniFil.h"

#include <QStringList>

namespace korvo::elements {

namespace {

const QString Sektion = QStringLiteral("Begivenheder");
const QString Noegle = QStringLiteral("Index");

} // namespace

QList<int> afventende_indeksering(const platform::IniFil &ini)
{
    QStringList dele = ini.laes(Sektion, Noegle).split(QLatin1Char(';'));
    // Splitting "0;4;" gives "0", "4", "". An empty key still splits into one empty piece, so this
    // always has an element to drop.
    dele.removeLast(); // after the last ";"
    QList<int> ud;
    for (const QString &d : std::as_const(dele)) {
        bool ok = false;
        const int tabel = d.trimmed().toInt(&ok);
        // Numbers that do not parse, tables without an event kind, and repeats are all dropped.
        // For example, "4;x;4;" yields just {4}.
        if (ok && meta::begivenhedsart_for_tabel(tabel) != 0 && !ud.contains(tabel))
            ud << tabel;
    }
    return ud;
}

QString alle_tabeller_til_indeksering()
{
    return QStringLiteral("0;1;2;4;5;");
}

bool koer_afventende_indeksering(db::Database &db, platform::IniFil &ini,
                                 const std::function<void(const QString &)> &status)
{
    if (ini.laes(Sektion, Noegle).isEmpty())
        return false;
    for (const int tabel : afventende_indeksering(ini)) {
        indekser_tabeller(db, {tabel}, status);
        if (status)
            status(QString());
    }
    // This is reached only when every table was indexed. If indekser_tabeller throws, the key
    // stays set.
    ini.skriv(Sektion, Noegle, QString());
    return true;
}

QString indeksering_afsluttet_tekst()
{
    return QStringLiteral("Alle begivenheder er nu indekseret, så det er muligt at søge i dem med fritekstsøgning. "
                          "Korvo skal nu afsluttes og genstartes.");
}

} // namespace korvo::elements
