/*
 * Builds one collection per actor that takes part in the events of the selected material, and
 * links that material to it. laes_aktoerer turns the criteria into a bound condition and reads
 * material–actor rows grouped by actor. opret_personsamlinger then works through the actors, one
 * transaction each. It finds the actor's collection (find_samling) or makes one with its event,
 * participant and optional web link (opret_samling), then adds each missing material link with a
 * log entry. The list functions feed the dialog's pick lists, and manglende_valg holds the checks
 * made before anything is read.
 */
#include "records/Personsamlinger.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "elements/Indekstekst.h"
#include "elements/Raekkefoelge.h"
#include "platform/KorvoFejl.h"
#include "records/Nummerering.h"
#include "session/Rettigheder.h"
#include "tracking/Logbog.h"

#include <QVariantList>

namespace korvo::records {

namespace {

// The event kind the collections made here carry: its number is fixed, its name is data.
constexpr qint64 Personsamlingsbegivenhed = 292;
// Element table numbers; -6 matches the literal -6 in the queries that find participants.
constexpr int Deltager = -6;
constexpr int Webhenvisning = -11;

// One actor with the material its rows matched. An actor in two events or roles of one material
// gives two counted rows but one material entry.
struct Aktoerraekke
{
    qint64 aktoer = 0;
    QString navn;
    QString bemaerkninger;
    QList<qint64> materiale; // each material once, in the order read
};

// The condition of the criteria, every value bound.
QString betingelse(const QList<Personkriterium> &kriterier, QVariantList &v)
{
    // Each criterion appends " AND …" with placeholders numbered from v's current size, so the
    // text follows a fixed WHERE. Example: Navn "Hansen" with skal true appends "%Hansen%" as ?1
    // and compares coalesce(m.Navn, '') LIKE ?1. Fields 1 to 3 index kolonner by felt - 1.
    QString w;
    for (const Personkriterium &k : kriterier) {
        if (k.felt >= Personkriterium::Navn && k.felt <= Personkriterium::Bemaerkninger) {
            static const char *const kolonner[] = {"m.Navn", "m.Beskrivelse", "m.Bemaerkninger"};
            // Taken literally: a typed % or _ is no wildcard. An empty column contains nothing.
            v << QStringLiteral("%") + db::like_bogstaveligt(k.tekst.trimmed()) + QStringLiteral("%");
            // With skal false this becomes NOT LIKE; the coalesce makes an empty column pass a NOT
            // criterion.
            w += QStringLiteral(" AND coalesce(%1, '') %2LIKE ?%3 ESCAPE '\\'")
                     .arg(QLatin1String(kolonner[k.felt - 1]), k.skal ? QString() : QStringLiteral("NOT "))
                     .arg(v.size());
        } else if (k.felt == Personkriterium::Materialetype || k.felt == Personkriterium::Rolle) {
            QStringList pladser;
            for (const qint64 n : k.numre) {
                v << n;
                pladser << QStringLiteral("?%1").arg(v.size());
            }
            // A type or role criterion without numbers adds nothing, so no empty IN () is written.
            if (pladser.isEmpty())
                continue;
            // A role compares the participant element's Relation; a material type compares
            // m.Materialetype.
            w += QStringLiteral(" AND %1 %2IN (%3)")
                     .arg(k.felt == Personkriterium::Materialetype ? QStringLiteral("m.Materialetype")
                                                                   : QStringLiteral("e.Relation"),
                          k.skal ? QString() : QStringLiteral("NOT "), pladser.join(QStringLiteral(", ")));
        }
    }
    return w;
}

// raekker is added to, never reset. Only participant elements (-6) of material events (tabel 1)
// are read.
QList<Aktoerraekke> laes_aktoerer(db::Database &db, const QList<Personkriterium> &kriterier, int &raekker)
{
    QVariantList v;
    const QString w = betingelse(kriterier, v);
    // By name, then number: namesakes stay apart, each actor's rows together.
    db::Saetning s(db,
                   QStringLiteral("SELECT m.autonr, a.autonr, coalesce(a.Navn, ''), coalesce(a.Bemaerkninger, '') "
                                  "FROM Materiale m JOIN Begivenheder b ON b.post = m.autonr "
                                  "JOIN Elementer e ON e.post = b.autonr JOIN aktorer a ON a.autonr = e.Hovedfelt "
                                  "WHERE b.tabel = 1 AND e.tabel = -6")
                       + w + QStringLiteral(" ORDER BY a.Navn, a.autonr, m.autonr"));
    s.bind_alle(v);
    QList<Aktoerraekke> ud;
    while (s.trin()) {
        ++raekker;
        const qint64 a = s.heltal(1);
        // Relies on the ORDER BY: one actor's rows are consecutive, so comparing with the last
        // entry starts a new actor exactly when the number changes.
        if (ud.isEmpty() || ud.constLast().aktoer != a)
            ud << Aktoerraekke {a, db::felt_tekst(s.vaerdi(2)), db::felt_tekst(s.vaerdi(3)), {}};
        const qint64 m = s.heltal(0);
        // An actor in several events of one material still lists that material once.
        if (!ud.last().materiale.contains(m))
            ud.last().materiale << m;
    }
    return ud;
}

// The actor's collection of the type: the one whose events name the actor, else (collections
// made before they did) one named like the actor when no other actor has that name.
qint64 find_samling(db::Database &db, const Aktoerraekke &a, qint64 type)
{
    // First choice: the lowest-autonr collection of the type whose collection event (tabel 2) has
    // a participant element naming this actor.
    const QVariant egen = db.vaerdi(
        QStringLiteral("SELECT s.autonr FROM Samlinger s JOIN Begivenheder b ON b.tabel = 2 AND b.post = s.autonr "
                       "JOIN Elementer e ON e.post = b.autonr AND e.tabel = -6 "
                       "WHERE s.Samlingstype = ?1 AND e.Hovedfelt = ?2 ORDER BY s.autonr LIMIT 1"),
        {type, a.aktoer});
    if (egen.isValid())
        return egen.toLongLong();
    // Matching by name is skipped when another actor shares the name, so a namesake never takes
    // over the collection. The 0 makes the caller create one.
    if (db.vaerdi(QStringLiteral("SELECT 1 FROM aktorer WHERE Navn = ?1 AND autonr <> ?2"), {a.navn, a.aktoer})
            .isValid())
        return 0;
    // Only collections with no participant element at all qualify, so a collection already tied to
    // an actor is never matched by name.
    return db
        .vaerdi(QStringLiteral("SELECT s.autonr FROM Samlinger s WHERE s.Samlingstype = ?1 AND s.Navn = ?2 "
                               "AND NOT EXISTS (SELECT 1 FROM Begivenheder b JOIN Elementer e ON e.post = b.autonr "
                               "AND e.tabel = -6 WHERE b.tabel = 2 AND b.post = s.autonr) ORDER BY s.autonr LIMIT 1"),
                {type, a.navn})
        .toLongLong();
}

// Runs inside the caller's transaction. Inserts the collection with the next number of the type
// letter, then a collection event with the actor as participant, and a web link as the event's
// second element when a link line was found. Each insert is logged, and the collection is indexed
// last, so the index sees all its elements.
qint64 opret_samling(db::Database &db, const Personsamlingsvalg &v, const QString &typebogstav, const Aktoerraekke &a,
                     int bruger)
{
    // The remarks line that holds the link criterion becomes the link, and leaves the remarks.
    const QString sep
        = a.bemaerkninger.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // The separator is CRLF if the remarks hold any, else LF. Example: "a\nweb x\nb" with
    // criterion "web" gives the link "web x" and remarks "a\nb".
    QStringList linjer = a.bemaerkninger.split(sep);
    QString link;
    // Only the first line holding the criterion becomes the link; case is ignored.
    if (v.opret_link && !a.bemaerkninger.trimmed().isEmpty()) {
        for (qsizetype i = 0; i < linjer.size(); ++i) {
            if (linjer.at(i).contains(v.link_kriterium, Qt::CaseInsensitive)) {
                link = linjer.takeAt(i);
                break;
            }
        }
    }
    // Blank remarks, or remarks not chosen, store NULL. With the link option off, linjer is
    // untouched and the whole remarks are copied.
    const QVariant bemaerkninger
        = v.kopier_bemaerkninger && !a.bemaerkninger.trimmed().isEmpty() ? QVariant(linjer.join(sep)) : QVariant();
    const Nummersvar n = naeste_nummer(db, Nummerfelt::Samlingsnummer, {typebogstav});
    db.udfoer(QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn, Bemaerkninger, Internet) "
                             "VALUES (?1, ?2, ?3, ?4, ?5)"),
              {v.samlingstype, n.nummer, a.navn, bemaerkninger, v.internet ? 1 : 0});
    const qint64 samling = db.seneste_autonr();
    tracking::skriv_log(db, 0, {2, samling, -1, tracking::Oprettet, {}, 0}, bruger);

    // The event names the actor, so the collection is found again by the actor, not the name.
    db.udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, visnummer) VALUES (2, ?1, ?2, 1)"),
              {samling, Personsamlingsbegivenhed});
    // The event is logged under -2 and the participant under Deltager; visnummer 1 and 2 order the
    // two elements.
    const qint64 begivenhed = db.seneste_autonr();
    tracking::skriv_log(db, 0, {-2, begivenhed, -1, tracking::Oprettet, {}, 0}, bruger);
    db.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, visnummer) VALUES (?1, ?2, ?3, 1)"),
              {Deltager, begivenhed, a.aktoer});
    tracking::skriv_log(db, 0, {Deltager, db.seneste_autonr(), -1, tracking::Oprettet, {}, 0}, bruger);
    if (!link.isEmpty()) {
        db.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Samlet_tekst, Sti, visnummer) "
                                 "VALUES (?1, ?2, ?3, ?4, 2)"),
                  {Webhenvisning, begivenhed, v.link_tekst, link});
        tracking::skriv_log(db, 0, {Webhenvisning, db.seneste_autonr(), -1, tracking::Oprettet, {}, 0}, bruger);
    }
    elements::indekser_post(db, 2, samling);
    return samling;
}

} // namespace

namespace {

// First column as autonr, second as text.
QList<Listevalg> liste(db::Database &db, const QString &sql)
{
    QList<Listevalg> ud;
    db::Saetning s(db, sql);
    while (s.trin())
        ud << Listevalg {s.heltal(0), db::felt_tekst(s.vaerdi(1))};
    return ud;
}

} // namespace

// The blank entry 1 sorts first because autonr <> 1 is false only for it; the rest go by Danish
// collation.
QList<Listevalg> samlingsrelationer(db::Database &db)
{
    return liste(db,
                 QStringLiteral("SELECT autonr, coalesce(navn, '') FROM opslag WHERE omraade6 = 1 OR autonr = 1 "
                                "ORDER BY autonr <> 1, navn COLLATE DANSK, autonr"));
}

QList<Listevalg> brugte_materialetyper(db::Database &db)
{
    return liste(db,
                 QStringLiteral("SELECT DISTINCT t.autonr, t.betegnelse FROM Materiale m JOIN materialetyper t "
                                "ON t.autonr = m.Materialetype ORDER BY t.betegnelse COLLATE DANSK"));
}

QList<Listevalg> brugte_roller(db::Database &db)
{
    return liste(db,
                 QStringLiteral("SELECT DISTINCT o.autonr, o.navn FROM Elementer e JOIN Begivenheder b ON "
                                "b.autonr = e.post JOIN opslag o ON o.autonr = e.Relation WHERE b.tabel = 1 AND "
                                "e.tabel = -6 ORDER BY o.navn COLLATE DANSK"));
}

// Collections whose type is gone are kept by the LEFT JOIN.
QList<Listevalg> samlingsliste(db::Database &db)
{
    return liste(db,
                 QStringLiteral("SELECT s.autonr, concat(t.typebogstav, s.Samlingsnummer, '   ', s.Navn) FROM "
                                "Samlinger s LEFT JOIN samlingstyper t ON t.autonr = s.Samlingstype "
                                "ORDER BY t.typebogstav, s.Samlingsnummer, s.autonr"));
}

QString kriteriefeltnavn(int felt)
{
    switch (felt) {
    case Personkriterium::Navn: return QStringLiteral("Navn");
    case Personkriterium::Beskrivelse: return QStringLiteral("Beskrivelse");
    case Personkriterium::Bemaerkninger: return QStringLiteral("Bemærkninger");
    case Personkriterium::Materialetype: return QStringLiteral("Materialetype");
    case Personkriterium::Rolle: return QStringLiteral("Deltagers rolle");
    default: return {};
    }
}

// The lines come in the order they are shown to the user.
QStringList manglende_valg(const Personsamlingsvalg &v)
{
    QStringList m;
    if (v.samlingstype <= 0)
        m << QStringLiteral("Samlingstype");
    if (v.relation <= 1)
        m << QStringLiteral("Relation til samlinger");
    if (v.kriterier.isEmpty())
        m << QStringLiteral("Du skal angive mindst et udvælgelseskriterium");
    if (v.opret_link && v.link_kriterium.isEmpty())
        m << QStringLiteral("kriterium til link");
    if (v.opret_link && v.link_tekst.isEmpty())
        m << QStringLiteral("navn på link");
    return m;
}

QString personsamlingsbesked(const Personsamlingsresultat &r)
{
    return QStringLiteral("Der er oprettet %1 nye samlinger og knyttet ialt %2 materialer til samlingerne")
        .arg(r.samlinger)
        .arg(r.links);
}

// Checks come before any read: rights, missing choices, then that the type still exists, since its
// letter numbers new collections. Actors are read once; after that each actor's collection, links
// and stamp run in a transaction of their own.
Personsamlingsresultat opret_personsamlinger(db::Database &db, const Personsamlingsvalg &v, int bruger, int rettigheder,
                                             const std::function<void(const QString &)> &status)
{
    if (!session::maa(rettigheder, session::Handling::AendrePoster))
        throw KorvoFejl(KorvoFejl::UgyldigHandling, session::ingen_rettigheder_tekst());
    if (const QStringList m = manglende_valg(v); !m.isEmpty())
        throw KorvoFejl(KorvoFejl::UgyldigHandling,
                        QStringLiteral("Du mangler at udfylde følgende felter:\n") + m.join(QLatin1Char('\n')));
    const QVariant bogstav
        = db.vaerdi(QStringLiteral("SELECT typebogstav FROM samlingstyper WHERE autonr = ?1"), {v.samlingstype});
    if (!bogstav.isValid())
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Den valgte samlingstype findes ikke længere."));

    Personsamlingsresultat r;
    const QList<Aktoerraekke> aktoerer = laes_aktoerer(db, v.kriterier, r.raekker);
    // Counts materials across all actors, for the status line only.
    int behandlet = 0;
    for (const Aktoerraekke &a : aktoerer) {
        db.transaktion([&] {
            qint64 samling = find_samling(db, a, v.samlingstype);
            if (samling == 0) {
                samling = opret_samling(db, v, db::felt_tekst(bogstav), a, bruger);
                ++r.samlinger;
            }
            for (const qint64 m : a.materiale) {
                ++behandlet;
                if (status)
                    status(QStringLiteral("Behandler post %1 - har oprettet %2 samlinger og knyttet %3 materialer til "
                                          "samlingerne")
                               .arg(behandlet)
                               .arg(r.samlinger)
                               .arg(r.links));
                // Skips a material already linked to this collection with this relation, so a
                // second run adds nothing twice.
                if (db.vaerdi(QStringLiteral("SELECT 1 FROM Tilknytninger WHERE tabel = 1 AND post = ?1 "
                                             "AND Samling = ?2 AND Relation = ?3"),
                              {m, samling, v.relation})
                        .isValid())
                    continue;
                // The link takes the next visnummer among the material's links (element table -1),
                // and is logged under -1 too.
                db.udfoer(
                    QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling, Relation, Primaer, visnummer) "
                                   "VALUES (1, ?1, ?2, ?3, 0, ?4)"),
                    {m, samling, v.relation, elements::naeste_visnummer(db, -1, 1, m)});
                tracking::skriv_log(db, 0, {-1, db.seneste_autonr(), -1, tracking::Oprettet, {}, 0}, bruger);
                ++r.links;
            }
            // Stamps the collections register, so other workstations can see it has changed.
            db::Registerstempler(db).stempl(QStringLiteral("samlinger"));
        });
    }
    // An empty text clears the status line when the run is done.
    if (status)
        status({});
    return r;
}

} // namespace korvo::records
