/*
 * Tests the material-template chooser against a fixture of two users both named Anna, a live and a
 * deleted material type, three templates and one material record. skabelonliste builds the chooser
 * list, and vaelgerknapper decides which buttons are shown and enabled. vaelg_skabelon stores the
 * choice in the settings and in the user's row, and slet_skabelon removes a template with its
 * dependent rows. opret_skabelon creates templates, and skabelon_til_ny_post decides whether a new
 * record must ask for one.
 */
#include "numbering/Skabeloner.h"
#include "session/Brugerindstillinger.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::numbering;
using test::antal;

namespace {

// Two users of the same name, a material type with a template of each, and a material record.
struct Skabelonarkiv
{
    test::TestDatabase t;
    db::Database &db = t.db();
    Skabelonkontekst k = skabelonkontekst(1);
    QHash<int, QString> navne;
    // Autonrs of the rows the constructor creates, each read with seneste_autonr right after its
    // insert.
    qint64 type = 0, slettet_type = 0, min = 0, anden = 0, skjult = 0, materiale = 0;

    Skabelonarkiv()
    {
        // Clears any existing templates, so the lists hold only the fixture's.
        db.udfoer(QStringLiteral("DELETE FROM Skabelon_materiale"));
        db.udfoer(QStringLiteral("INSERT INTO brugere (autonr, Navn, Rettigheder) VALUES (2, 'Anna', 1), "
                                 "(3, 'Anna', 1)"));
        // Names are keyed by user number; 0 is the name shown on the current-record entry.
        navne = {{0, QStringLiteral("System")}, {2, QStringLiteral("Anna")}, {3, QStringLiteral("Anna")}};
        db.udfoer(QStringLiteral("INSERT INTO materialetyper (typebogstav, betegnelse) VALUES ('X', 'Xylografi')"));
        type = db.seneste_autonr();
        db.udfoer(QStringLiteral("INSERT INTO materialetyper (typebogstav, betegnelse, slettet) VALUES "
                                 "('Z', 'Væk', 1)"));
        slettet_type = db.seneste_autonr();
        min = skabelon(type, 2, QStringLiteral("min"));
        anden = skabelon(type, 3, QStringLiteral("hendes"));
        skjult = skabelon(slettet_type, 2, QStringLiteral("af slettet type"));
        db.udfoer(QStringLiteral("INSERT INTO Materiale (Navn, Materialetype, Loebenummer) VALUES ('Kande', ?1, 7)"),
                  {type});
        materiale = db.seneste_autonr();
    }

    // Every template gets serial 1 and the interval 10 to 20, so a copy can be told from a blank
    // one by IntervalStart 10.
    qint64 skabelon(qint64 typenr, int bruger, const QString &ekstra)
    {
        db.udfoer(QStringLiteral("INSERT INTO Skabelon_materiale (Materialetype, bruger, SKB_ekstra, Loebenummer, "
                                 "IntervalStart, IntervalSlut) VALUES (?1, ?2, ?3, 1, 10, 20)"),
                  {typenr, bruger, ekstra});
        return db.seneste_autonr();
    }
};

} // namespace

TEST(Skabelonvaelger, AktuelPostFoerstDerefterEgneEllerAlleAfLevendeTyper)
{
    Skabelonarkiv a;
    // With a current record, the list opens with an entry for it, numbered by the negated material
    // type. Only user 2's own template follows, because the template of the deleted type is left
    // out.
    const QList<Skabelonpost> egne = skabelonliste(a.db, a.k, 2, false, a.navne, a.materiale);
    ASSERT_EQ(egne.size(), 2);
    EXPECT_TRUE(egne[0].aktuel_post);
    EXPECT_EQ(egne[0].nummer, -a.type);
    EXPECT_EQ(egne[0].bogstav, QStringLiteral("X"));
    EXPECT_EQ(egne[0].brugernavn, QStringLiteral("System"));
    EXPECT_EQ(egne[1].nummer, a.min);
    EXPECT_EQ(egne[1].tekst, QStringLiteral("Xylografi"));

    // Listing all users' templates without a current record gives both live-type templates,
    // including the other Anna's.
    const QList<Skabelonpost> alle = skabelonliste(a.db, a.k, 2, true, a.navne, 0);
    ASSERT_EQ(alle.size(), 2);
    EXPECT_EQ(alle[0].nummer, a.min);
    EXPECT_EQ(alle[1].nummer, a.anden);
}

TEST(Skabelonvaelger, SletKunForEjerenEfterNummerOgRedigerSkjultNaarEtSkabelonvindueErAabent)
{
    Skabelonarkiv a;
    const QList<Skabelonpost> l = skabelonliste(a.db, a.k, 2, true, a.navne, a.materiale);
    // Three entries: the current record, then user 2's and user 3's templates.
    const Skabelonpost &aktuel = l[0], &min = l[1], &hendes = l[2];
    ASSERT_EQ(hendes.brugernavn, min.brugernavn); // same name, other user

    // Deleting goes by owner number, not by name, so user 2 may delete only its own template; the
    // current-record entry can be neither deleted nor edited.
    EXPECT_TRUE(vaelgerknapper(&min, 2, false).slet);
    EXPECT_FALSE(vaelgerknapper(&hendes, 2, false).slet);
    EXPECT_FALSE(vaelgerknapper(&aktuel, 2, false).slet);
    EXPECT_FALSE(vaelgerknapper(&aktuel, 2, false).rediger);
    EXPECT_TRUE(vaelgerknapper(&aktuel, 2, false).ok);
    EXPECT_TRUE(vaelgerknapper(&hendes, 2, false).rediger);

    // When opened from a template window, edit is hidden and disabled, and OK needs a real
    // template, which rules out both the current record and no selection.
    const Vaelgerknapper fra_vindue = vaelgerknapper(&min, 2, true);
    EXPECT_FALSE(fra_vindue.rediger_synlig);
    EXPECT_FALSE(fra_vindue.rediger);
    EXPECT_TRUE(fra_vindue.ok);
    EXPECT_FALSE(vaelgerknapper(&aktuel, 2, true).ok);
    EXPECT_FALSE(vaelgerknapper(nullptr, 2, true).ok);
}

TEST(Skabelonvaelger, OkGemmerValgetIBrugerensRaekkeOgEnForsvundenSkabelonNulstiller)
{
    Skabelonarkiv a;
    session::Brugerindstillinger ind;
    // Passing true turns on automatic choice; both the settings and user 2's row take the template
    // number.
    EXPECT_TRUE(vaelg_skabelon(a.db, a.k, 2, a.anden, true, ind));
    EXPECT_EQ(ind.materialetype, a.anden);
    EXPECT_TRUE(ind.auto_materialetype);
    EXPECT_EQ(antal(a.db, QStringLiteral("SELECT Materialetype FROM brugere WHERE autonr = 2")), a.anden);
    EXPECT_EQ(antal(a.db, QStringLiteral("SELECT AutoMaterialetype FROM brugere WHERE autonr = 2")), 1);

    // A template of a deleted type cannot be chosen: the call returns false and the stored choice
    // is reset to 0.
    EXPECT_FALSE(vaelg_skabelon(a.db, a.k, 2, a.skjult, false, ind)); // its type is deleted
    EXPECT_EQ(ind.materialetype, 0);
    EXPECT_EQ(antal(a.db, QStringLiteral("SELECT Materialetype FROM brugere WHERE autonr = 2")), 0);

    EXPECT_TRUE(vaelg_skabelon(a.db, a.k, 2, -a.type, false, ind)); // "Aktuel post"
    EXPECT_EQ(ind.materialetype, -a.type);
    // The false argument turns automatic choice off.
    EXPECT_FALSE(ind.auto_materialetype);
}

TEST(Skabelonvaelger, SletFjernerEjerensSkabelonMedBegivenhederElementerOgTilknytninger)
{
    Skabelonarkiv a;
    auto &db = a.db;
    // Each template gets an event under table 15, two elements under that event and a link.
    for (const qint64 s : {a.min, a.anden}) {
        db.udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art) VALUES (15, ?1, 1)"), {s});
        const qint64 b = db.seneste_autonr();
        db.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt) VALUES (-9, ?1, 0), (-13, ?1, 7)"),
                  {b});
        db.udfoer(QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling) VALUES (15, ?1, 1)"), {s});
    }
    // A material record whose number equals the template's: its rows are not the template's.
    db.udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art) VALUES (1, ?1, 1)"), {a.min});
    db.udfoer(QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling) VALUES (1, ?1, 1)"), {a.min});

    EXPECT_FALSE(slet_skabelon(db, a.k, a.anden, 2)); // another user's
    EXPECT_TRUE(slet_skabelon(db, a.k, a.min, 2));
    EXPECT_FALSE(slet_skabelon(db, a.k, a.min, 2)); // gone already

    EXPECT_EQ(antal(db, QStringLiteral("SELECT count(*) FROM Skabelon_materiale WHERE autonr = ?1"), {a.min}), 0);
    // Only user 3's rows under table 15 remain; the material record's event and link under table 1
    // survive, leaving two elements and two links.
    EXPECT_EQ(antal(db, QStringLiteral("SELECT count(*) FROM Begivenheder WHERE tabel = 15")), 1);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT count(*) FROM Begivenheder WHERE tabel = 1")), 1);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT count(*) FROM Elementer")), 2);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT count(*) FROM Tilknytninger")), 2);
}

TEST(NySkabelon, FraAktuelPostFaarModus0OgIntervalFra1OgSammeBeskrivelseAfvisesKunForSammeEjer)
{
    Skabelonarkiv a;
    auto &db = a.db;
    // Creating from the current record stores the type as a positive number, serial 0, the
    // interval 1 to 0 and owner 2.
    Nyskabelon ny {-a.type, QStringLiteral("Xylografi"), QStringLiteral("ny"), -a.type, a.materiale, true};
    const Opretsvar r = opret_skabelon(db, a.k, 2, ny);
    ASSERT_GT(r.nr, 0) << r.besked.toStdString();
    EXPECT_EQ(antal(db, QStringLiteral("SELECT Loebenummer FROM Skabelon_materiale WHERE autonr = ?1"), {r.nr}), 0);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT IntervalStart FROM Skabelon_materiale WHERE autonr = ?1"), {r.nr}), 1);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT IntervalSlut FROM Skabelon_materiale WHERE autonr = ?1"), {r.nr}), 0);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT Materialetype FROM Skabelon_materiale WHERE autonr = ?1"), {r.nr}),
              a.type);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT bruger FROM Skabelon_materiale WHERE autonr = ?1"), {r.nr}), 2);

    // The same type and description is refused a second time for user 2 but allowed for user 3.
    const Opretsvar igen = opret_skabelon(db, a.k, 2, ny);
    EXPECT_EQ(igen.nr, 0);
    EXPECT_EQ(igen.besked,
              QStringLiteral("Du har allerede en skabelon med materialetypen Xylografi og beskrivelsen ny"));
    EXPECT_GT(opret_skabelon(db, a.k, 3, ny).nr, 0);

    // A copy of a template keeps its numbering; an empty one starts from 1.
    const Opretsvar kopi = opret_skabelon(
        db, a.k, 2, {a.type, QStringLiteral("Xylografi"), QStringLiteral("kopi"), a.anden, a.materiale, true});
    // Copying template anden keeps its IntervalStart of 10.
    EXPECT_EQ(antal(db, QStringLiteral("SELECT IntervalStart FROM Skabelon_materiale WHERE autonr = ?1"), {kopi.nr}),
              10);
    // With the last flag false, a blank template starts at 1 and has no name.
    const Opretsvar tom = opret_skabelon(
        db, a.k, 2, {a.type, QStringLiteral("Xylografi"), QStringLiteral("tom"), a.anden, a.materiale, false});
    EXPECT_EQ(antal(db, QStringLiteral("SELECT IntervalStart FROM Skabelon_materiale WHERE autonr = ?1"), {tom.nr}), 1);
    EXPECT_EQ(antal(db,
                    QStringLiteral("SELECT count(*) FROM Skabelon_materiale WHERE SKB_ekstra = 'tom' AND "
                                   "Navn IS NULL")),
              1);
}

TEST(NyPost, AutomatiskValgBrugesOgEnForsvundenSkabelonNulstillesOgAabnerVaelgeren)
{
    Skabelonarkiv a;
    session::Brugerindstillinger ind;
    ind.materialetype = a.min;
    // A stored choice without automatic choice still asks.
    EXPECT_TRUE(skabelon_til_ny_post(a.db, a.k, 2, ind).spoerg); // not automatic

    ind.auto_materialetype = true;
    const Nypostvalg brug = skabelon_til_ny_post(a.db, a.k, 2, ind);
    EXPECT_FALSE(brug.spoerg);
    EXPECT_EQ(brug.skabelon, a.min);

    ind.materialetype = -a.type; // a copy of the current material
    EXPECT_FALSE(skabelon_til_ny_post(a.db, a.k, 2, ind).spoerg);

    // After the chosen template is deleted, the next new record asks again, and the choice is
    // reset to 0 in both the settings and the user's row.
    a.db.udfoer(QStringLiteral("UPDATE brugere SET Materialetype = ?1, AutoMaterialetype = 1 WHERE autonr = 2"),
                {a.min});
    ind.materialetype = a.min;
    ASSERT_TRUE(slet_skabelon(a.db, a.k, a.min, 2));
    const Nypostvalg vaek = skabelon_til_ny_post(a.db, a.k, 2, ind);
    EXPECT_TRUE(vaek.spoerg);
    EXPECT_EQ(ind.materialetype, 0);
    EXPECT_EQ(antal(a.db, QStringLiteral("SELECT Materialetype FROM brugere WHERE autonr = 2")), 0);
}
