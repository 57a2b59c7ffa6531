/*
 * Finds free numbers in two steps. brugte_numre reads the used numbers of one number source from
 * the database in ascending order. ledige_numre then walks them, listing the gaps from the start
 * upwards and then the numbers after the last used one.
 */
#include "numbering/Ledigenumre.h"

#include "db/Database.h"
#include "numbering/Nummerserier.h"

#include <algorithm>
#include <limits>

namespace korvo::numbering {

QList<qint64> ledige_numre(const QList<qint64> &brugte, qint64 start, qint64 slut, int antal)
{
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    QList<qint64> ud;
    start = std::max<qint64>(start, 1);
    // An upper end of 0 or below means none, so the top becomes the largest qint64.
    const qint64 top = slut > 0 ? slut : Max;
    if (start > top || antal <= 0)
        return ud;
    // next: the lowest number not yet known to be used or listed.
    qint64 naeste = start;
    for (const qint64 u : brugte) {
        if (u < naeste)
            continue; // below the start, or a duplicate of one already passed
        // Lists the gap between naeste and this used number, stopping at the top or at antal.
        // Example: used 3, 4, 7 from start 2 with antal 4 gives 2, then nothing before 4, then 5
        // and 6, and the final loop adds 8.
        for (qint64 n = naeste; n < u && n <= top && ud.size() < antal; ++n)
            ud << n;
        // u >= top also ends it at the largest number, so u + 1 below never overflows.
        if (ud.size() >= antal || u >= top)
            return ud;
        naeste = u + 1;
    }
    // Numbers after the last used one; naeste never exceeds top here, so breaking at top keeps n
    // from overflowing.
    for (qint64 n = naeste; ud.size() < antal; ++n) {
        ud << n;
        if (n == top)
            break;
    }
    return ud;
}

namespace {

struct Kildedef
{
    Nummerkilde kilde;
    const char *sql; // ?1 start, ?2 slut (0 = none), ?3 own value, ?4… the bounds
};

// Identifiers are constant; every value is bound.
constexpr Kildedef Kilder[] = {
    {Nummerkilde::Journalaar,
     "SELECT Journalaar FROM Journaler WHERE Journalnummer = ?4 AND Journalaar >= ?1 AND (?2 <= 0 OR "
     "Journalaar <= ?2) AND Journalaar <> ?3 ORDER BY Journalaar"},
    {Nummerkilde::Journalnummer,
     "SELECT Journalnummer FROM Journaler WHERE Journalaar = ?4 AND Journalnummer >= ?1 AND (?2 <= 0 OR "
     "Journalnummer <= ?2) AND Journalnummer <> ?3 ORDER BY Journalnummer"},
    {Nummerkilde::Loebenummer,
     "SELECT Loebenummer FROM Materiale WHERE Journal = ?4 AND Loebenummer >= ?1 AND (?2 <= 0 OR Loebenummer <= ?2) "
     "AND Loebenummer <> ?3 ORDER BY Loebenummer"},
    {Nummerkilde::Museumsnummer,
     "SELECT m.museumsnr FROM Materiale m JOIN materialetyper t ON m.Materialetype = t.autonr WHERE m.sagsnr = ?4 "
     "AND m.sagsbogstav = ?5 AND t.typebogstav = ?6 AND m.museumsnr >= ?1 AND (?2 <= 0 OR m.museumsnr <= ?2) AND "
     "m.museumsnr <> ?3 ORDER BY m.museumsnr"},
    {Nummerkilde::Samlingsnummer,
     "SELECT s.Samlingsnummer FROM Samlinger s JOIN samlingstyper t ON s.Samlingstype = t.autonr WHERE "
     "t.typebogstav = ?4 AND s.Samlingsnummer >= ?1 AND (?2 <= 0 OR s.Samlingsnummer <= ?2) AND "
     "s.Samlingsnummer <> ?3 ORDER BY s.Samlingsnummer"},
    // Only the rows with a number: a template's placeholder (0) takes none.
    {Nummerkilde::Serienummer,
     "SELECT Relation FROM Elementer WHERE tabel = -13 AND Hovedfelt = ?4 AND Relation >= ?1 AND Relation > 0 AND "
     "(?2 <= 0 OR Relation <= ?2) AND autonr <> ?3 ORDER BY Relation"},
};

} // namespace

QList<qint64> brugte_numre(db::Database &db, Nummerkilde kilde, const QVariantList &inden_for, qint64 start,
                           qint64 slut, qint64 gemt)
{
    // The series query below names element kind -13 literally, so it must equal Nummerart.
    static_assert(Nummerart == -13);
    QList<qint64> ud;
    for (const Kildedef &k : Kilder) {
        if (k.kilde != kilde)
            continue;
        db::Saetning s(db, QString::fromUtf8(k.sql));
        // The start is clamped to 1 as in ledige_numre; the bounds are bound from ?4 on in the
        // order of inden_for, so a museum number needs three values in that order.
        s.bind(1, std::max<qint64>(start, 1));
        s.bind(2, slut);
        s.bind(3, gemt);
        for (int i = 0; i < inden_for.size(); ++i)
            s.bind(4 + i, inden_for.at(i));
        // The ORDER BY in each query yields the ascending order that ledige_numre requires.
        while (s.trin())
            ud << s.heltal(0);
    }
    return ud;
}

QString find_nummer_forklaring()
{
    return QStringLiteral("Nummeret er allerede i brug - men programmet kan finde et gyldigt nummer til dig. Du skal "
                          "blot indtaste det tal, søgningen skal starte ved, og det tal, den skal slutte ved - eller 0 "
                          "for ingen overgrænse - og så trykke på Søg.");
}

QString ingen_ledige_tekst()
{
    return QStringLiteral("Der var ingen ledige numre indenfor intervallet - prøv med et andet interval.");
}

} // namespace korvo::numbering
