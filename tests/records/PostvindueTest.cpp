/*
 * Tests Postvindue, the record window, against a filled test database. Each test seeds tables,
 * builds an Omgivelser of user data and callbacks, and opens a window with aabn_tabel. It then
 * checks the shown field texts, background colours, the snavset state and the Knapper flags. The
 * tests set omg's callbacks before building a window, and reach an already built window's
 * callbacks through omgivelser(). Several tests use more than one window, or a second database
 * connection, to show what one window sees of changes made elsewhere.
 */
#include "records/Postvindue.h"
#include "db/Database.h"
#include "db/Faelles.h"
#include "meta/Feltkatalog.h"
#include "records/Nummerkontrol.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvo;
using namespace korvo::records;

namespace {

// SetUp seeds one user, two journals (only the first has a remark) and three materials, all in
// journal 1. It also seeds one collection with number 17. The stub callbacks let windows open
// without dialogs: nothing is added or deleted, and list fields get a recognisable text.
class PostvindueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &db = t.db();
        db.udfoer(QStringLiteral("INSERT INTO Brugere (Navn, rettigheder) VALUES ('Karen Holm', 2)"));
        db.udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer, Bemaerkninger) VALUES "
                                 "(1923, 1, 'Giver: Hans'), (1923, 2, NULL)"));
        db.udfoer(
            QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Beskrivelse, Materialetype) VALUES "
                           "(1, 1, 'Kakkelovn', 'Sort', 3), (1, 2, 'Skøde', NULL, 1), (1, 3, 'Dåbskjole', NULL, 3)"));
        db.udfoer(QStringLiteral(
            "INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn, Internet) VALUES (2, 17, 'Mejeriet', 1)"));
        // User numbers mapped to display names; number 2 matches the inserted user, so lock texts
        // in the lock test can name that user.
        navne
            = {{0, QStringLiteral("System")}, {1, QStringLiteral("Administrator")}, {2, QStringLiteral("Karen Holm")}};
        // User 1 with rights 3 can edit; the guest test lowers the rights to 0 to get a read-only
        // window.
        omg.bruger = 1;
        omg.rettigheder = 3;
        omg.brugernavne = &navne;
        // A current journal of 1 is what keeps the add button on even when the window has no
        // record (see TomTilstand).
        omg.aktuel_journal = [] { return qint64(1); };
        omg.tilfoej = [](Postvindue &) { return qint64(0); };
        omg.slet = [](Postvindue &) { return false; };
        // The returned text carries the field's listeart and the record key, so a test can tell
        // which list a field asked for: field 7 of record 1 gives "liste -1 for 1".
        omg.elementliste = [](int, const meta::Felt &f, qint64 post) {
            return QStringLiteral("liste %1 for %2").arg(f.listeart).arg(post);
        };
    }

    // Opens window 1 through a relation filter; by default it is journal 1's three materials. The
    // filter is set before aabn_tabel, which reads the records through it.
    std::unique_ptr<Postvindue> materiale(const Filter &relation = {QStringLiteral("Materiale.Journal = ?"), {1}})
    {
        auto v = std::make_unique<Postvindue>(t.db(), 1, omg);
        v->saet_relationsfilter(relation);
        v->aabn_tabel();
        return v;
    }

    // The test database owns the data. omg.brugernavne points at navne, which lives as long as the
    // fixture.
    test::TestDatabase t;
    QHash<int, QString> navne;
    Omgivelser omg;
};

} // namespace

TEST_F(PostvindueTest, ViserFelterneEfterDeresType)
{
    auto v = materiale();
    ASSERT_TRUE(v->har_post());
    // The title is "<table>  -  post <position> af <count>", with two spaces on each side of the
    // dash.
    EXPECT_EQ(v->titel(), QStringLiteral("Materiale  -  post 1 af 3"));
    EXPECT_EQ(v->felt(3)->visning, QStringLiteral("Kakkelovn"));
    EXPECT_EQ(v->felt(2)->visning, QStringLiteral("1"));
    // Field 6 keeps the stored key 3 in noegle but shows its text.
    EXPECT_EQ(v->felt(6)->visning, QStringLiteral("Genstande")); // type shown by name
    EXPECT_EQ(v->felt(6)->noegle, 3);
    // List fields show what elementliste returns, with the field's listeart (-1 and -18) and
    // record 1.
    EXPECT_EQ(v->felt(7)->visning, QStringLiteral("liste -1 for 1"));
    EXPECT_EQ(v->felt(8)->visning, QStringLiteral("liste -18 for 1"));
    EXPECT_TRUE(v->felt(4)->memo);
    // Right after opening, no field counts as changed.
    for (const Feltvisning &f : v->felter())
        EXPECT_EQ(f.validitet, Validitet::Uaendret) << f.def.nummer;

    // Window 2 is opened with no relation filter and shows the one seeded collection.
    Postvindue s(t.db(), 2, omg);
    s.aabn_tabel();
    EXPECT_EQ(s.felt(2)->visning, QStringLiteral("S17")); // type letter before the number
    EXPECT_EQ(s.felt(6)->visning, QStringLiteral("Ja"));
    EXPECT_EQ(s.felt(6)->valgt, 1);
    EXPECT_EQ(s.felt(6)->valg.first().tekst, QStringLiteral("Ja")); // "Ja" first in record windows
}

TEST_F(PostvindueTest, FarverOgSnavsFoelgerRettelserne)
{
    auto v = materiale();
    // A change that differs from the stored value turns the field light green, makes the window
    // dirty and enables the save button.
    v->tekst_aendret(3, QStringLiteral("Kakkelovne"));
    EXPECT_EQ(v->felt(3)->baggrund(), Lysegroen);
    EXPECT_TRUE(v->snavset());
    EXPECT_TRUE(v->knapper().gem);

    v->tekst_aendret(3, QStringLiteral("Kakkelovn")); // typed back: nothing to save
    EXPECT_EQ(v->felt(3)->baggrund(), Hvid);
    EXPECT_FALSE(v->snavset());
    EXPECT_FALSE(v->knapper().gem);

    // Only positive numbers: "tre" is put back; a new number stays light red until Enter finds it free.
    v->tekst_aendret(2, QStringLiteral("tre"));
    // The refused text is replaced by the stored running number 1, so the field goes back to
    // white.
    EXPECT_EQ(v->felt(2)->tekst, QStringLiteral("1"));
    EXPECT_EQ(v->felt(2)->baggrund(), Hvid);
    v->tekst_aendret(2, QStringLiteral("2"));
    EXPECT_EQ(v->felt(2)->baggrund(), Lyseroed);
    // Without this callback the number is never looked up. Here it is wired to the real check in
    // Nummerkontrol, on the already built window too.
    omg.nummer_optaget = [](Postvindue &w, const Feltvisning &f) { return nummer_optaget(w, f); };
    v->omgivelser().nummer_optaget = omg.nummer_optaget;
    EXPECT_FALSE(v->bekraeft_nummer(2)); // 2 is taken in this journal
    EXPECT_EQ(v->felt(2)->baggrund(), Lyseroed);
    v->tekst_aendret(2, QStringLiteral("9"));
    // 9 is free in journal 1, so Enter accepts it and the field goes light green.
    EXPECT_TRUE(v->bekraeft_nummer(2));
    EXPECT_EQ(v->felt(2)->baggrund(), Lysegroen);
    v->tekst_aendret(6, QStringLiteral("Genstand")); // typed, not looked up yet
    EXPECT_EQ(v->felt(6)->baggrund(), Lyseroed);

    // The aktorer row is inserted before opening so window 4 has a record; clearing its name turns
    // that field light red.
    Postvindue a(t.db(), 4, omg);
    t.db().udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Hansen')"));
    a.aabn_tabel();
    a.tekst_aendret(2, QString());
    EXPECT_EQ(a.felt(2)->baggrund(), Lyseroed); // a name is required
}

// fortryd_mulig looks over all the given windows: it is true while any of them holds an unsaved
// change. The unopened window 7 is in the list and never makes it true here.
TEST_F(PostvindueTest, FortrydFoelgerPosternesRettelserPaaTvaersAfVinduer)
{
    auto m = materiale();
    Postvindue j(t.db(), 0, omg);
    j.aabn_tabel();
    Postvindue log(t.db(), 7, omg);
    const std::vector<const Postvindue *> alle {m.get(), &j, &log};
    EXPECT_FALSE(fortryd_mulig(alle));
    m->tekst_aendret(3, QStringLiteral("Kakkelovnx"));
    // Field 3 of window 0 holds journal 1's remark.
    j.tekst_aendret(3, QStringLiteral("Giver: Hans Hansen"));
    EXPECT_TRUE(fortryd_mulig(alle));
    // The change removed by hand in one window: the other still holds one.
    m->tekst_aendret(3, QStringLiteral("Kakkelovn"));
    EXPECT_TRUE(fortryd_mulig(alle));
    j.tekst_aendret(3, QStringLiteral("Giver: Hans"));
    EXPECT_FALSE(fortryd_mulig(alle));
}

TEST_F(PostvindueTest, LinjeskiftTaellerIkkeSomRettelse)
{
    // The stored text has CR LF and the typed one only LF; the window counts them as equal, so it
    // stays clean.
    t.db().udfoer(QStringLiteral("UPDATE Materiale SET Beskrivelse = ?1 WHERE autonr = 1"), {QStringLiteral("a\r\nb")});
    auto v = materiale();
    v->tekst_aendret(4, QStringLiteral("a\nb"));
    EXPECT_FALSE(v->snavset());
}

TEST_F(PostvindueTest, NavigationOgKnapper)
{
    auto v = materiale();
    // On the first of three records only the backward buttons are off; after Sidste only the
    // forward ones are.
    EXPECT_FALSE(v->knapper().foerste);
    EXPECT_TRUE(v->knapper().naeste);
    EXPECT_TRUE(v->naviger(Naeste));
    EXPECT_EQ(v->felt(3)->visning, QStringLiteral("Skøde"));
    EXPECT_TRUE(v->naviger(Sidste));
    EXPECT_EQ(v->titel(), QStringLiteral("Materiale  -  post 3 af 3"));
    EXPECT_TRUE(v->knapper().forrige);
    EXPECT_FALSE(v->knapper().sidste);

    // A filter that matches a single record leaves all four navigation buttons off.
    auto en = materiale({QStringLiteral("Materiale.autonr = ?"), {2}});
    EXPECT_FALSE(en->knapper().foerste || en->knapper().forrige || en->knapper().naeste || en->knapper().sidste);
}

TEST_F(PostvindueTest, AnnulleretGemmespoergsmaalBliverStaaende)
{
    bool svar = false;
    // The callback stands in for the save question: with svar false it answers "cancel" whenever
    // the window is dirty.
    omg.tjek_aendringer = [&](Postvindue &w) { return !w.snavset() || svar; };
    auto v = materiale();
    v->tekst_aendret(3, QStringLiteral("Kakkelovn med rør"));
    // Cancelled navigation returns false and stays on record 1 with the typing kept.
    EXPECT_FALSE(v->naviger(Naeste));
    EXPECT_EQ(v->aktuelt_autonr(), 1);
    EXPECT_EQ(v->felt(3)->tekst, QStringLiteral("Kakkelovn med rør")); // the typing stays
    EXPECT_TRUE(v->snavset());
    svar = true;
    // Once allowed, the window moves to record 2; the callback saves nothing, so the window is
    // clean there.
    EXPECT_TRUE(v->naviger(Naeste));
    EXPECT_EQ(v->aktuelt_autonr(), 2);
    EXPECT_FALSE(v->snavset());
}

TEST_F(PostvindueTest, TomTilstand)
{
    // Journal 2 has no material, so the window opens with no record.
    auto v = materiale({QStringLiteral("Materiale.Journal = ?"), {2}});
    EXPECT_FALSE(v->har_post());
    const Knapper &k = v->knapper();
    EXPECT_FALSE(k.slet || k.foerste || k.forrige || k.naeste || k.sidste || k.gem || k.laas);
    EXPECT_TRUE(k.tilfoej); // a current journal to add to
    EXPECT_TRUE(k.laast);
    for (const Feltvisning &f : v->felter())
        EXPECT_TRUE(f.skrivebeskyttet);
    EXPECT_EQ(v->titel(), QStringLiteral("Materiale  -  post 0 af 0"));
    // With no record, typing is ignored and nothing becomes dirty.
    v->tekst_aendret(3, QStringLiteral("x"));
    EXPECT_FALSE(v->snavset());
}

TEST_F(PostvindueTest, LaasVisesOgGoerSkrivebeskyttet)
{
    // A non-empty bruger on the record marks it locked by that user; the text takes the name from
    // navne.
    t.db().udfoer(QStringLiteral("UPDATE Materiale SET bruger = 2 WHERE autonr = 1"));
    auto v = materiale();
    EXPECT_TRUE(v->knapper().laast);
    EXPECT_EQ(v->knapper().laasetekst, QStringLiteral("Post låst af Karen Holm"));
    EXPECT_FALSE(v->knapper().slet);
    EXPECT_TRUE(v->felt(3)->skrivebeskyttet);
    // Record 2 has no lock, so its fields are writable again.
    v->naviger(Naeste);
    EXPECT_EQ(v->knapper().laasetekst, QStringLiteral("Post ikke låst"));
    EXPECT_FALSE(v->felt(3)->skrivebeskyttet);

    // The journal's lock covers its material.
    omg.journal_laast_af = [] { return 2; };
    // With the journal locked by user 2, its material cannot be locked or added to.
    auto j = materiale();
    EXPECT_EQ(j->knapper().laasetekst, QStringLiteral("Journalen låst af Karen Holm"));
    EXPECT_FALSE(j->knapper().laas);
    EXPECT_FALSE(j->knapper().tilfoej);
}

TEST_F(PostvindueTest, GaestKanKunLaese)
{
    omg.rettigheder = 0;
    auto v = materiale();
    EXPECT_FALSE(v->knapper().slet);
    EXPECT_FALSE(v->knapper().tilfoej);
    for (const Feltvisning &f : v->felter())
        EXPECT_TRUE(f.skrivebeskyttet);
}

TEST_F(PostvindueTest, TilfoejFinderDenNyePost)
{
    // The callback inserts a record and returns its autonr; naviger(Tilfoej) then shows that
    // record, and the count rises from 3 to 4.
    omg.tilfoej = [&](Postvindue &) {
        t.db().udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn) VALUES (1, 0, 'Ny')"));
        return t.db().seneste_autonr();
    };
    auto v = materiale();
    EXPECT_TRUE(v->naviger(Tilfoej));
    EXPECT_EQ(v->felt(3)->visning, QStringLiteral("Ny"));
    EXPECT_EQ(v->antal(), 4);
}

TEST_F(PostvindueTest, OrganiseringenStyrerTilfoej)
{
    Postvindue j(t.db(), 0, omg);
    j.aabn_tabel();
    EXPECT_TRUE(j.knapper().tilfoej);
    // With organisering 2, window 0 loses the add button; window 2 keeps it.
    omg.organisering = 2;
    Postvindue j2(t.db(), 0, omg);
    j2.aabn_tabel();
    EXPECT_FALSE(j2.knapper().tilfoej);
    Postvindue s(t.db(), 2, omg);
    s.aabn_tabel();
    EXPECT_TRUE(s.knapper().tilfoej);
}

TEST_F(PostvindueTest, LogvinduetViserPostensHistorie)
{
    // Three log rows: two for record 1 of table 1 (a creation with felt -1 and a change of field
    // 3) and one for record 2.
    t.db().udfoer(
        QStringLiteral("INSERT INTO log (tabel, felt, post, tekst, af, datering, foertekst) VALUES "
                       "(1, -1, 1, 5, 2, '2026-01-01 10:00:00', NULL), (1, 3, 1, 8, 2, '2026-01-02 10:00:00', 'Ovn'), "
                       "(1, 3, 2, 8, 2, '2026-01-02 10:00:00', 'Andet')"));
    Postvindue log(t.db(), 7, omg);
    // Set before opening, so the title can name the logged table.
    log.saet_logget_tabel(1);
    // The filter keeps only record 1's rows of table 1, which is why the title says 2 rows.
    log.saet_relationsfilter({QStringLiteral("log.post = ? AND log.tabel = ?"), {1, 1}});
    log.aabn_tabel();
    EXPECT_EQ(log.titel(), QStringLiteral("Log til Materiale  -  post 1 af 2"));
    // Field 4 joins the logged field's name with the action; felt -1 stands for the whole record
    // and reads "Post".
    EXPECT_EQ(log.felt(4)->visning, QStringLiteral("Post oprettede posten"));
    EXPECT_EQ(log.felt(5)->visning, QStringLiteral("Karen Holm"));
    EXPECT_FALSE(log.knapper().tilfoej);
    EXPECT_FALSE(log.knapper().slet);
    log.naviger(Naeste);
    EXPECT_EQ(log.felt(4)->visning, QStringLiteral("Navn rettede feltet"));
    // Field 7 shows the former text and is read-only, like the whole log window.
    EXPECT_EQ(log.felt(7)->visning, QStringLiteral("Ovn"));
    EXPECT_TRUE(log.felt(7)->skrivebeskyttet);
}

TEST_F(PostvindueTest, OpslagslisterGenindlaesesNaarEnAndenHarAendretDem)
{
    t.db().udfoer(QStringLiteral("INSERT INTO Begivenheder (tabel, post, art) VALUES (1, 1, 292)"));
    // Window -2 is opened after an event row exists, so it has a record whose field 3 offers the
    // lookup list.
    Postvindue b(t.db(), -2, omg);
    b.aabn_tabel();
    auto har = [&](const QString &navn) {
        for (const Valgmulighed &v : b.felt(3)->valg)
            if (v.tekst == navn)
                return true;
        return false;
    };
    ASSERT_TRUE(har(QStringLiteral("Karakteristik")));
    // A second connection stands for another workstation; its insert into opslag does not show in
    // this window's list.
    auto anden = t.ny_forbindelse();
    anden->udfoer(QStringLiteral("INSERT INTO opslag (navn, omraade2) VALUES ('Restaurering', 1)"));
    b.naviger(Gem);
    // Saving alone keeps the cached list; the list is read again only after the opslag register is
    // stamped.
    EXPECT_FALSE(har(QStringLiteral("Restaurering"))); // not stamped: the cached list stands
    db::Registerstempler(*anden).stempl(QStringLiteral("opslag"));
    b.naviger(Gem);
    EXPECT_TRUE(har(QStringLiteral("Restaurering")));
}

TEST_F(PostvindueTest, AarstalsfeltetTagerSkrevneAarOgAfviserAndenTekst)
{
    test::Meddelelsesoptager m;
    // Messages go to the recorder so each case can count them.
    omg.meddelelser = &m;
    // The journal template's year: "Automatisk" or a year.
    t.db().udfoer(
        QStringLiteral("INSERT INTO Skabelon_journaler (autonr, Journalaar, Journalnummer) VALUES (1, 0, 0)"));
    // Window 14 shows the single template row, whose year 0 reads "Automatisk".
    auto v = std::make_unique<Postvindue>(t.db(), 14, omg);
    v->aabn_tabel();
    ASSERT_TRUE(v->har_post());
    const auto aarfelt = std::find_if(v->felter().begin(), v->felter().end(),
                                      [](const Feltvisning &f) { return f.def.type == meta::Felttype::Aarstal; });
    ASSERT_NE(aarfelt, v->felter().end());
    const int nr = aarfelt->def.nummer;
    ASSERT_EQ(v->felt(nr)->tekst, QStringLiteral("Automatisk"));

    struct Tilfaelde
    {
        const char *skrevet;
        qint64 valgt;
        Farve farve;
        int beskeder;
    };
    // Each case gives the typed text, the year expected in valgt (0 when refused or automatic),
    // the colour and the number of messages.
    const Tilfaelde tilfaelde[] = {
        {"1975", 1975, Lysegroen, 0}, {"1900", 1900, Orange, 0}, // before 1950
        {"2999", 2999, Orange, 0}, // after this year
        {"19x5", 0, Hvid, 1}, // refused: back to the stored "Automatisk"
        {"1975", 1975, Lysegroen, 0}, {"-1975", 0, Hvid, 1},     {"Automatisk", 0, Hvid, 0},
    };
    for (const Tilfaelde &c : tilfaelde) {
        // The recorder is cleared per case, so each count covers one typed text only.
        m.beskeder.clear();
        v->aarstal_skrevet(nr, QString::fromUtf8(c.skrevet));
        const Feltvisning *f = v->felt(nr);
        EXPECT_EQ(f->valgt, c.valgt) << c.skrevet;
        EXPECT_EQ(f->baggrund(), c.farve) << c.skrevet;
        ASSERT_EQ(m.beskeder.size(), c.beskeder) << c.skrevet;
        if (c.beskeder)
            EXPECT_TRUE(m.beskeder.first().tekst.startsWith(QStringLiteral("Du må ikke skrive andet end årstal")));
        else
            EXPECT_EQ(f->tekst, QString::fromUtf8(c.skrevet));
        // Whatever year ends up chosen, the field's choice list holds an entry with that value.
        EXPECT_TRUE(std::any_of(f->valg.begin(), f->valg.end(), [&](const Valgmulighed &x) {
            return x.data == f->valgt;
        })) << c.skrevet;
    }
}
