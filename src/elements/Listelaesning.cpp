/*
 * Turns database rows into a Linjeliste. For an events field, headings and elements come from two
 * queries and are merged so that each heading is followed by its own elements. For an owner-level
 * list, one query from ejerliste_sql fills the lines. The Adgangsregel decides what may be seen,
 * and Skjulte decides whether hidden rows are dropped or kept with a mark.
 */
#include "elements/Listelaesning.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "elements/Elementarter.h"
#include "platform/KorvoFejl.h"

#include <QHash>

#include <utility>

namespace korvo::elements {

namespace {

void tilfoej(Linjeliste &liste, Linje l, bool synlig, Skjulte skjulte)
{
    // Every line, heading or element, passes through this one rule: with Udelad a hidden line is
    // dropped here, and with Medtag it is kept with synlig set to false.
    if (!synlig && skjulte == Skjulte::Udelad)
        return;
    l.synlig = synlig;
    liste.tilfoej(l);
}

void laes_begivenheder(db::Database &db, const Listekilde &k, const Adgangsregel &regel, Skjulte skjulte,
                       Linjeliste &liste)
{
    struct Hoved
    {
        Linje linje;
        bool synlig;
    };
    QList<Hoved> hoveder;
    QHash<qint64, QList<std::pair<Linje, bool>>> elementer; // by event
    {
        db::Saetning b(
            db,
            QStringLiteral("SELECT b.autonr, coalesce(b.visnummer, 0), o.navn, coalesce(b.admin, 0), "
                           "coalesce(b.Adgang, 0) FROM Begivenheder b LEFT JOIN opslag o ON o.autonr = b.art "
                           "WHERE b.tabel = ?1 AND b.post = ?2 ORDER BY b.visnummer, b.autonr"));
        b.bind(1, k.tabel);
        b.bind(2, k.post);
        while (b.trin()) {
            Linje h;
            h.art = Begivenhed;
            h.autonr = b.heltal(0);
            h.visnummer = b.heltal(1);
            h.overskrift = db::felt_tekst(b.vaerdi(2)) + (b.heltal(3) ? QStringLiteral(" (Adm)") : QString());
            // The heading's visibility is stored beside it because its elements inherit it in the
            // merge below.
            hoveder << Hoved {h, regel.maa_se_begivenhed(int(b.heltal(4)))};
        }
    }
    // With no events the elements query is skipped, since its subquery could match nothing.
    if (hoveder.isEmpty())
        return;
    {
        // The elements of all the record's events in one query.
        db::Saetning e(
            db,
            QStringLiteral("SELECT e.autonr, e.tabel, coalesce(e.visnummer, 0), coalesce(f.Adgang, 0), e.post "
                           "FROM Elementer e LEFT JOIN Filer f ON e.tabel = -14 AND f.autonr = e.Hovedfelt "
                           "WHERE e.%1 AND e.post IN (SELECT autonr FROM Begivenheder WHERE tabel = ?1 AND "
                           "post = ?2) ORDER BY e.visnummer, e.autonr")
                .arg(QLatin1String(ElementerIBegivenhed)));
        e.bind(1, k.tabel);
        e.bind(2, k.post);
        while (e.trin()) {
            Linje l;
            l.art = int(e.heltal(1));
            l.autonr = e.heltal(0);
            l.visnummer = e.heltal(2);
            // Only file elements can be hidden on their own, by the file's Adgang; any other
            // element is visible unless its event is hidden.
            const bool fil_skjult = l.art == Filhenvisning && !regel.maa_se_fil(int(e.heltal(3)));
            // Grouped by e.post, the owning event's autonr, and each group keeps the query's
            // visnummer order, so the merge needs no second sort.
            elementer[e.heltal(4)] << std::pair {l, !fil_skjult};
        }
    }
    for (const Hoved &h : std::as_const(hoveder)) {
        tilfoej(liste, h.linje, h.synlig, skjulte);
        // An element shows only when both it and its event may be seen, so with Udelad a hidden
        // event takes all its elements with it; an event without elements gets an empty list from
        // operator[].
        for (const auto &[l, synlig] : std::as_const(elementer[h.linje.autonr]))
            tilfoej(liste, l, h.synlig && synlig, skjulte);
    }
}

// Owner-level rows in their display order (the order the move commands set), ties by autonr; the
// primary collection link stays first.
QString ejerliste_sql(int art)
{
    switch (art) {
    case Tilknytning:
        return QStringLiteral("SELECT t.autonr, coalesce(t.visnummer, 0), coalesce(t.Primaer, 0) FROM Tilknytninger t "
                              "WHERE t.tabel = ?1 AND t.post = ?2 "
                              "ORDER BY t.Primaer DESC, t.visnummer, t.autonr");
    case Adresse:
        return QStringLiteral("SELECT ad.autonr, coalesce(ad.visnummer, 0), 0 FROM Adresser ad "
                              "WHERE ad.tabel = ?1 AND ad.post = ?2 ORDER BY ad.visnummer, ad.autonr");
    case Ansaettelse:
        return QStringLiteral("SELECT e.autonr, coalesce(e.visnummer, 0), 0 FROM Elementer e "
                              "WHERE e.tabel = ?1 AND e.post = ?2 ORDER BY e.visnummer, e.autonr");
    default: return {};
    }
}

} // namespace

Linjeliste laes_linjer(db::Database &db, const Listekilde &kilde, const Adgangsregel &regel, Skjulte skjulte)
{
    Linjeliste liste;
    if (kilde.art == Begivenhed) {
        laes_begivenheder(db, kilde, regel, skjulte, liste);
        return liste;
    }
    const QString sql = ejerliste_sql(kilde.art);
    // Kinds with no owner-level query, such as an element kind like -3, are refused instead of
    // read as an empty list.
    if (sql.isEmpty())
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Listen %1 kan ikke læses").arg(kilde.art));
    db::Saetning s(db, sql);
    s.bind(1, kilde.tabel);
    s.bind(2, kilde.post);
    while (s.trin()) {
        Linje l;
        l.art = kilde.art;
        l.autonr = s.heltal(0);
        l.visnummer = s.heltal(1);
        l.primaer = s.heltal(2) != 0;
        l.ejertabel = kilde.tabel;
        liste.tilfoej(l);
    }
    return liste;
}

} // namespace korvo::elements
