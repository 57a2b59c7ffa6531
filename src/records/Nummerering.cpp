/*
 * Draws the next number for the four numbered columns and provides the series-7 collection
 * helpers. Each field is described by a Kilde: the tables to read, the number column, a condition
 * on inden_for and how many values it takes. naeste_nummer binds the interval bounds after those
 * values, then either walks the sorted numbers for the first gap or takes the highest + 1. The
 * collection helpers find a material's frame, the highest number in it and the text of a new
 * number.
 */
#include "records/Nummerering.h"

#include "db/Database.h"
#include "db/NyDatabase.h"
#include "db/SqlTekst.h"
#include "platform/KorvoFejl.h"

namespace korvo::records {

namespace {

struct Kilde
{
    const char *fra;
    const char *kolonne;
    const char *betingelse; // ?1 … ?n are the inden_for values
    // The count inden_for must have; the condition uses ?1 to ?antal.
    int antal;
};

Kilde kilde(Nummerfelt felt)
{
    switch (felt) {
    case Nummerfelt::Journalnummer: return {"Journaler", "Journalnummer", "Journalaar = ?1", 1};
    case Nummerfelt::Loebenummer: return {"Materiale", "Loebenummer", "Journal = ?1", 1};
    case Nummerfelt::Museumsnummer:
        return {"Materiale m JOIN materialetyper t ON m.Materialetype = t.autonr", "m.museumsnr",
                "m.sagsnr = ?1 AND m.sagsbogstav = ?2 AND t.typebogstav = ?3", 3};
    case Nummerfelt::Samlingsnummer:
        return {"Samlinger s JOIN samlingstyper t ON s.Samlingstype = t.autonr", "s.Samlingsnummer",
                "t.typebogstav = ?1", 1};
    }
    return {};
}

} // namespace

QString nummerfeltnavn(Nummerfelt felt)
{
    switch (felt) {
    case Nummerfelt::Journalnummer: return QStringLiteral("journalnummer");
    case Nummerfelt::Loebenummer: return QStringLiteral("løbenummer");
    case Nummerfelt::Museumsnummer: return QStringLiteral("museumsnummer");
    case Nummerfelt::Samlingsnummer: return QStringLiteral("samlingsnummer");
    }
    return {};
}

Nummersvar naeste_nummer(db::Database &db, Nummerfelt felt, const QVariantList &inden_for,
                         const Nummerinterval &interval)
{
    const Kilde k = kilde(felt);
    // A wrong count throws before any SQL is built, so the placeholders stay aligned.
    if (inden_for.size() != k.antal)
        throw KorvoFejl(KorvoFejl::UgyldigHandling,
                        QStringLiteral("%1 skal afgrænses af %2 værdier").arg(nummerfeltnavn(felt)).arg(k.antal));
    const qint64 start = interval.start > 0 ? interval.start : 1;
    const qint64 slut = interval.slut > 0 ? interval.slut : 0;

    QVariantList parametre = inden_for;
    // The bounds take the next placeholder numbers. Example: Museumsnummer has 3 values, so the
    // bounds are ?4 and ?5.
    QString graense = QStringLiteral(" AND %1 >= ?%2").arg(QLatin1String(k.kolonne)).arg(k.antal + 1);
    parametre << start;
    if (slut > 0) {
        graense += QStringLiteral(" AND %1 <= ?%2").arg(QLatin1String(k.kolonne)).arg(k.antal + 2);
        parametre << slut;
    }
    const QString fra = QLatin1String(k.fra);
    const QString kolonne = QLatin1String(k.kolonne);
    const QString hvor = QLatin1String(k.betingelse) + graense;

    qint64 nummer = start;
    // Example: start 1 and values 1, 2, 2, 4 move the number from 1 to 2, then to 3; the second 2
    // is passed over, and 4 stops the walk at 3.
    if (interval.foerste_ledige) {
        // Ordered and walked upwards; a value seen twice (old data) simply does not advance.
        db::Saetning s(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1").arg(kolonne, fra, hvor));
        s.bind_alle(parametre);
        while (s.trin()) {
            const qint64 v = s.heltal(0);
            if (v > nummer)
                break;
            if (v == nummer)
                ++nummer;
        }
    } else {
        // With no matching rows max is NULL and the number stays at start. Example: start 100 and
        // max 150 give 151.
        const QVariant max
            = db.vaerdi(QStringLiteral("SELECT max(%1) FROM %2 WHERE %3").arg(kolonne, fra, hvor), parametre);
        if (max.isValid() && !max.isNull())
            nummer = max.toLongLong() + 1;
    }

    // Only the upper end is checked. Example: 100 to 199 with 199 taken gives 200, so 0 and the
    // message are answered.
    if (slut > 0 && nummer > slut)
        return {0,
                QStringLiteral("Det er ikke muligt at tilføje en post indenfor det valgte interval for ")
                    + nummerfeltnavn(felt) + QStringLiteral(", der går fra ") + QString::number(start)
                    + QStringLiteral(" til ") + QString::number(slut) + QLatin1Char('.')};
    return {nummer, {}};
}

std::optional<Samlingsramme> samlingsramme(db::Database &db, qint64 materiale)
{
    // The collection is given as its type letter followed by its number, with an empty letter when
    // the type is missing; primary links come first.
    db::Saetning s(db,
                   QStringLiteral("SELECT coalesce(st.typebogstav, '') || s.Samlingsnummer, m.Materialetype "
                                  "FROM Tilknytninger k JOIN Samlinger s ON s.autonr = k.Samling "
                                  "JOIN Materiale m ON m.autonr = k.post "
                                  "LEFT JOIN samlingstyper st ON st.autonr = s.Samlingstype "
                                  "WHERE k.tabel = 1 AND k.post = ?1 "
                                  "ORDER BY k.Primaer DESC, k.visnummer, k.autonr LIMIT 1"));
    s.bind(1, materiale);
    if (!s.trin())
        return std::nullopt;
    return Samlingsramme {db::felt_tekst(s.vaerdi(0)), s.heltal(1)};
}

qint64 hoejeste_i_samling(db::Database &db, const Samlingsramme &r)
{
    // Counts number elements of the fixed series with the same material type and collection; no
    // rows reads as 0.
    const qint64 n = db.vaerdi(QStringLiteral("SELECT max(Relation) FROM Elementer WHERE tabel = -13 AND Hovedfelt = "
                                              "?1 AND Metode = ?2 AND arbejdskopi = ?3"),
                               {db::FastNummerserie, r.materialetype, r.samling})
                         .toLongLong();
    return n > 0 ? n : 0;
}

QString samlingsnummertekst(const Samlingsramme &r, qint64 nummer)
{
    // Plain concatenation with no separators, so "S17", 3 and 5 give "S1735".
    return r.samling + QString::number(r.materialetype) + QString::number(nummer);
}

} // namespace korvo::records
