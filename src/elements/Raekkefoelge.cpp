/*
 * Writes the display numbers (visnummer) of events, elements and owner-level rows.
 * naeste_visnummer gives a new row its number. flyt reads the stored list again inside a
 * transaction, lets planlaeg_flytning decide the writes and applies them. reparer_raekkefoelge
 * renumbers each table per group through the Omnummereringer table. find_eller_opret_begivenhed
 * and tilknyt_fil insert rows, log them and, for files, recount the file's references.
 */
#include "elements/Raekkefoelge.h"

#include "db/Database.h"
#include "elements/Elementarter.h"
#include "platform/KorvoFejl.h"
#include "session/Rettigheder.h"
#include "tracking/Logbog.h"

#include <array>
#include <vector>

namespace korvo::elements {

namespace {

void kraev_rettigheder(int rettigheder)
{
    if (!session::maa(rettigheder, session::Handling::AendrePoster))
        throw KorvoFejl(KorvoFejl::UgyldigHandling, session::ingen_rettigheder_tekst());
}

const Elementart &kraev_art(int art)
{
    const Elementart *a = elementart(art);
    if (!a)
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Ukendt elementart %1").arg(art));
    return *a;
}

// One table of the repair: its rows are numbered within groups that the key columns name.
struct Omnummerering
{
    int art; // a kind whose table it is
    // Spliced as SQL text into both the SELECT list and the ORDER BY, so it must yield exactly two
    // values, read back as columns 1 and 2.
    const char *gruppe; // two columns: a row's siblings share both
    const char *status;
    // Member pointer naming the Reparation counter that receives this table's count, so one loop
    // fills all four.
    int Reparation::*antal;
};

// Elements of one event share one sequence whatever their kind; employments (tabel 0 and up)
// are numbered per owner, apart from any event that carries the same post.
constexpr std::array<Omnummerering, 4> Omnummereringer {{
    {Begivenhed, "tabel, post", "Retter begivenheders rækkefølge  -  ", &Reparation::begivenheder},
    {Datering, "CASE WHEN tabel BETWEEN -14 AND -3 THEN -3 ELSE tabel END, post", "Retter elementers rækkefølge  -  ",
     &Reparation::elementer},
    {Tilknytning, "tabel, post", "Retter samlingstilknytningers rækkefølge  -  ", &Reparation::tilknytninger},
    {Adresse, "tabel, post", "Retter adressers rækkefølge  -  ", &Reparation::adresser},
}};

int omnummerer(db::Database &db, const Omnummerering &o, const Statuslinje &status)
{
    struct Raekke
    {
        qint64 autonr;
        qint64 gruppe1;
        qint64 gruppe2;
        qint64 visnummer;
    };
    int aendret = 0;
    // All rows are read, and the read statement's scope ends, before the UPDATE loop runs; the
    // read and every write share one transaction.
    db.transaktion([&] {
        std::vector<Raekke> raekker;
        {
            db::Saetning s(db,
                           QStringLiteral("SELECT autonr, %2, visnummer FROM %1 ORDER BY %2, visnummer, autonr")
                               .arg(elementtabel(o.art), QLatin1String(o.gruppe)));
            // A NULL visnummer is read as -1, which never equals a computed number (those start at
            // 1), so every unnumbered row gets written.
            while (s.trin())
                raekker.push_back({s.heltal(0), s.heltal(1), s.heltal(2), s.er_null(3) ? -1 : s.heltal(3)});
        }
        db::Saetning skriv(db,
                           QStringLiteral("UPDATE %1 SET visnummer = ?1 WHERE autonr = ?2").arg(elementtabel(o.art)));
        qint64 nummer = 0;
        int vist = -1;
        for (size_t i = 0; i < raekker.size(); ++i) {
            const Raekke &r = raekker[i];
            // Rows arrive sorted by group, so a change in either key column from the previous row
            // starts again at 1. Example: groups (5,7), (5,7), (5,8) get 1, 2, 1.
            const bool ny_gruppe = i == 0 || r.gruppe1 != raekker[i - 1].gruppe1 || r.gruppe2 != raekker[i - 1].gruppe2;
            nummer = ny_gruppe ? 1 : nummer + 1;
            // Only rows whose number differs are written and counted, so a second repair right
            // after a first one counts 0.
            if (r.visnummer != nummer) {
                skriv.nulstil();
                skriv.bind(1, nummer);
                skriv.bind(2, r.autonr);
                skriv.trin();
                ++aendret;
            }
            // Whole percent of rows done; status is called only when it changes, so 10,000 rows
            // give at most 100 calls.
            const int procent = int(100 * (i + 1) / raekker.size());
            if (status && procent != vist) {
                status(QString::fromUtf8(o.status) + QString::number(procent) + QStringLiteral(" %"));
                vist = procent;
            }
        }
    });
    return aendret;
}

qint64 indsaet_begivenhed(db::Database &db, int tabel, qint64 post, qint64 art, int bruger)
{
    // The new event is numbered after the record's last event by naeste_visnummer, which is called
    // before the insert.
    db.udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, visnummer) VALUES (?1, ?2, ?3, ?4)"),
              {tabel, post, art, naeste_visnummer(db, Begivenhed, tabel, post)});
    const qint64 nr = db.seneste_autonr();
    tracking::skriv_log(db, 0, {Begivenhed, nr, -1, tracking::Oprettet, {}, 0}, bruger);
    return nr;
}

} // namespace

qint64 naeste_visnummer(db::Database &db, int art, int tabel, qint64 post)
{
    const Elementart &a = kraev_art(art);
    QVariant max;
    // Elements are counted across all element kinds of event post through the ElementerIBegivenhed
    // filter; tabel plays no part for them.
    if (a.ophaeng == Ophaeng::PaaBegivenhed)
        max = db.vaerdi(QStringLiteral("SELECT max(visnummer) FROM Elementer WHERE %1 AND post = ?1")
                            .arg(QLatin1String(ElementerIBegivenhed)),
                        {post});
    else
        max = db.vaerdi(
            QStringLiteral("SELECT max(visnummer) FROM %1 WHERE tabel = ?1 AND post = ?2").arg(elementtabel(a.nummer)),
            {tabel, post});
    const qint64 m = max.isNull() ? 0 : max.toLongLong();
    // No maximum, or one of 0 or below, starts at 1; siblings numbered 1, 2, 5 give 6.
    return m > 0 ? m + 1 : 1;
}

Flytteplan flyt(db::Database &db, const Listekilde &kilde, const Linjeliste &vist, int valgt, Flytning f,
                const Adgangsregel &regel)
{
    // An out-of-range selection is no move: an empty plan returns before rights are checked or
    // anything is read.
    if (valgt < 1 || valgt > vist.antal())
        return {};
    kraev_rettigheder(regel.rettigheder());
    const Linje valgt_linje = vist.linje(valgt);
    const Elementart &a = kraev_art(valgt_linje.art);
    Flytteplan plan;
    db.transaktion([&] {
        // Hidden rows are kept because the plan numbers siblings including those the reader cannot
        // see.
        const Linjeliste gemt = laes_linjer(db, kilde, regel, Skjulte::Medtag);
        const int nr = gemt.find(valgt_linje.art, valgt_linje.autonr);
        // The selected row must still exist and be visible in the stored list; otherwise it
        // changed since the field was shown, and a refusal is returned with nothing written.
        if (nr == 0 || !gemt.linje(nr).synlig) {
            plan.afvisning = Afvisning {QStringLiteral("Listen er ændret af en anden bruger, så punktet kan ikke "
                                                       "flyttes. Vis posten igen, og prøv så på ny."),
                                        flytning_ikke_mulig_titel()};
            return;
        }
        plan = planlaeg_flytning(gemt, nr, f);
        if (plan.afvisning)
            return;
        // Each Skrivning is applied by autonr to the table of the selected line's kind.
        db::Saetning s(db,
                       QStringLiteral("UPDATE %1 SET visnummer = ?1 WHERE autonr = ?2").arg(elementtabel(a.nummer)));
        for (const Skrivning &w : std::as_const(plan.skrivninger)) {
            s.nulstil();
            s.bind(1, w.visnummer);
            s.bind(2, w.autonr);
            s.trin();
        }
    });
    return plan;
}

Reparation reparer_raekkefoelge(db::Database &db, int rettigheder, const Statuslinje &status)
{
    // Rights are checked once; each table then commits in its own transaction inside omnummerer,
    // so a failure leaves the tables already done renumbered.
    kraev_rettigheder(rettigheder);
    Reparation r;
    for (const Omnummerering &o : Omnummereringer)
        r.*o.antal = omnummerer(db, o, status);
    return r;
}

qint64 find_eller_opret_begivenhed(db::Database &db, int tabel, qint64 post, qint64 art, int bruger)
{
    qint64 nr = 0;
    db.transaktion([&] {
        const QVariant fundet = db.vaerdi(QStringLiteral("SELECT autonr FROM Begivenheder WHERE tabel = ?1 AND "
                                                         "post = ?2 AND art = ?3 ORDER BY visnummer, autonr LIMIT 1"),
                                          {tabel, post, art});
        // An invalid QVariant means no matching row, and then a new event is inserted and logged;
        // among several matches the lowest display number, then autonr, wins.
        nr = fundet.isValid() ? fundet.toLongLong() : indsaet_begivenhed(db, tabel, post, art, bruger);
    });
    return nr;
}

qint64 tilknyt_fil(db::Database &db, int tabel, qint64 post, qint64 fil, int bruger)
{
    qint64 nr = 0;
    db.transaktion([&] {
        // The element is numbered among the elements of the file event; Begivenhed is passed as
        // tabel, which naeste_visnummer does not use for elements.
        const qint64 begivenhed = find_eller_opret_begivenhed(db, tabel, post, FilBegivenhedsart, bruger);
        db.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, visnummer) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5)"),
                  {Filhenvisning, begivenhed, fil, VedhaeftetFilRelation,
                   naeste_visnummer(db, Filhenvisning, Begivenhed, begivenhed)});
        nr = db.seneste_autonr();
        tracking::skriv_log(db, 0, {Filhenvisning, nr, -1, tracking::Oprettet, {}, 0}, bruger);
        // The recount runs after the insert, so henv includes the new element.
        tael_filhenvisninger(db, fil);
    });
    return nr;
}

void tael_filhenvisninger(db::Database &db, qint64 fil)
{
    // Sets henv to a full count, not an increment, so repeating the call gives the same value.
    db.udfoer(QStringLiteral("UPDATE Filer SET henv = (SELECT count(*) FROM Elementer WHERE tabel = ?1 AND "
                             "Hovedfelt = ?2) WHERE autonr = ?2"),
              {Filhenvisning, fil});
}

} // namespace korvo::elements
