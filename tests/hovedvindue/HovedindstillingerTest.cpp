/*
 * Tests the per-user main-window settings, the program title, how a record's organising record is
 * found, the search switches driven by the window bar, the help topic rules and address, and the
 * notes file. Each database test uses a fresh test database. The search tests use FalskSoegning,
 * which records which tables are on and which filters ran, so the calls made by lampeklik and the
 * all-criteria functions can be compared as lists.
 */
#include "app/Hovedindstillinger.h"
#include "app/Hjaelp.h"
#include "app/Noter.h"
#include "app/Soegestyring.h"
#include "db/Database.h"
#include "platform/KorvoFejl.h"
#include "session/SessionState.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::app;

TEST(Hovedindstillinger, BrugerensValgGemmesIEgenRaekke)
{
    test::TestDatabase t;
    // Adds user 2, whose row must stay untouched.
    t.db().udfoer(QStringLiteral("INSERT INTO brugere (Navn) VALUES ('Karen')"));
    gem_organisering(t.db(), 1, 2);
    gem_bekraeftelser(t.db(), 1, 7);
    gem_hjaelpen_flytter_med(t.db(), 1, true);
    auto raekke = [&](int b) {
        return t.db()
            .vaerdi(
                QStringLiteral(
                    "SELECT modus || '/' || Bekraeftelser || '/' || HjaelpenFlytterMed FROM brugere WHERE autonr = ?1"),
                {b})
            .toString();
    };
    // User 1's row reads modus 1 for organisation 2 and 1 for the help flag; user 2 keeps 0/0/0.
    EXPECT_EQ(raekke(1), QStringLiteral("1/2/1"));
    EXPECT_EQ(raekke(2), QStringLiteral("0/0/0"));
    gem_organisering(t.db(), 1, 0);
    // Organisation 0 is stored as modus 0 without touching the other two columns.
    EXPECT_EQ(raekke(1), QStringLiteral("0/2/1"));
}

TEST(Hovedindstillinger, Programtitel)
{
    // The new title is trimmed. Only spaces, or a text equal to the current title after trimming,
    // give no value.
    EXPECT_EQ(ny_programtitel(QStringLiteral("  Egnsarkivet  "), QStringLiteral("Ikke registreret")),
              QStringLiteral("Egnsarkivet"));
    EXPECT_FALSE(ny_programtitel(QStringLiteral("   "), QStringLiteral("x")).has_value());
    EXPECT_FALSE(ny_programtitel(QStringLiteral(" Arkivet"), QStringLiteral("Arkivet")).has_value());

    test::TestDatabase t;
    gem_programtitel(t.db(), QStringLiteral("Arkivet"));
    gem_programtitel(t.db(), QStringLiteral("Egnsarkivet 'Æblehaven'"));
    EXPECT_EQ(session::laes_programtitel(t.db()), QStringLiteral("Egnsarkivet 'Æblehaven'"));
    // Saving twice leaves a single row, and the apostrophes in the title survive.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT count(*) FROM brugeroplysninger WHERE Type = 'Registreret bruger'"))
                  .toInt(),
              1);
}

TEST(Hovedindstillinger, OrganiserendePost)
{
    test::TestDatabase t;
    auto &db = t.db();
    // Journal 10 holds materials 20 and 21; material 20 is in collections 31 and 30, with
    // visnummer 2 and 1.
    db.udfoer(QStringLiteral("INSERT INTO Journaler (autonr) VALUES (10)"));
    db.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal) VALUES (20, 10), (21, 10)"));
    db.udfoer(QStringLiteral("INSERT INTO Samlinger (autonr) VALUES (30), (31)"));
    db.udfoer(QStringLiteral(
        "INSERT INTO Tilknytninger (tabel, post, Samling, visnummer) VALUES (1, 20, 31, 2), (1, 20, 30, 1)"));
    // Under organisation 0, a material leads to its journal, 10.
    EXPECT_EQ(organiserende_post(db, 0, 1, 20), 10);
    EXPECT_EQ(organiserende_post(db, 2, 1, 20), 30); // the first collection by order
    EXPECT_EQ(organiserende_post(db, 2, 1, 21), 0); // in no collection
    // A record of the organising table leads to itself; a collection under organisation 0, and
    // table -1, both lead to 0.
    EXPECT_EQ(organiserende_post(db, 0, 0, 10), 10);
    EXPECT_EQ(organiserende_post(db, 2, 2, 31), 31);
    EXPECT_EQ(organiserende_post(db, 0, 2, 31), 0);
    EXPECT_EQ(organiserende_post(db, 0, -1, 0), 0);
}

namespace {

// The search as the window bar sees it: which tables are switched on, and what ran.
class FalskSoegning : public Soegestyring
{
public:
    bool aktiv(int t) const override { return taendt.contains(t); }
    void slaa_fra(int t) override { taendt.remove(t); }
    // Switching on has no effect for a table without criteria.
    void slaa_til(int t) override
    {
        if (kriterier.contains(t))
            taendt.insert(t);
    }
    // Each table filter is recorded as its number and the full filter as alle, so a test can
    // compare the order of runs.
    void filter(int t) override { koert << QString::number(t); }
    void fuldt_filter() override { koert << QStringLiteral("alle"); }
    bool vaelger_post(int t) const override { return vaelger.contains(t); }

    // vaelger lists the tables whose window selects a record, kriterier those with criteria,
    // taendt those switched on, and koert the runs so far.
    QSet<int> vaelger;
    QSet<int> kriterier;
    QSet<int> taendt;
    QStringList koert;
};

} // namespace

TEST(Soegestyring, LampeklikVenderKriterierneOgKoererFilteret)
{
    FalskSoegning s;
    s.kriterier = {0, 4};
    lampeklik(s, 0);
    lampeklik(s, 4);
    EXPECT_EQ(s.taendt, (QSet<int> {0, 4}));
    lampeklik(s, 4);
    EXPECT_EQ(s.taendt, QSet<int> {0});
    // Switching on 0 ran the full filter, and both clicks on 4 ran only table 4's filter; the
    // second click on 4 switched it off.
    EXPECT_EQ(s.koert, (QStringList {QStringLiteral("alle"), QStringLiteral("4"), QStringLiteral("4")}));
}

TEST(Soegestyring, EtVindueDerVaelgerEnPostFiltrererAlene)
{
    FalskSoegning s;
    s.kriterier = {1};
    s.vaelger = {1};
    lampeklik(s, 1);
    s.vaelger.clear();
    lampeklik(s, 1);
    // While table 1's window selects a record, its click filters table 1 alone; once it no longer
    // does, the same click runs the full filter.
    EXPECT_EQ(s.koert, (QStringList {QStringLiteral("1"), QStringLiteral("alle")}));
}

TEST(Soegestyring, AlleKriterier)
{
    FalskSoegning s;
    s.kriterier = {1, 6, 9};
    EXPECT_FALSE(alle_kriterier_aktive(s));
    alle_kriterier_klik(s);
    EXPECT_EQ(s.taendt, (QSet<int> {1, 6})); // tables 0–7 only
    EXPECT_TRUE(alle_kriterier_aktive(s));
    alle_kriterier_klik(s);
    EXPECT_TRUE(s.taendt.isEmpty());
    // Each all-criteria click runs the full filter once.
    EXPECT_EQ(s.koert, (QStringList {QStringLiteral("alle"), QStringLiteral("alle")}));
}

TEST(Hjaelp, EmnerVisesEnGangOgKunNaarHjaelpenFoelgerMed)
{
    Hjaelpestyring h;
    // Not following: nothing moves, but the topic counts as shown.
    EXPECT_FALSE(h.skal_vise(QStringLiteral("OptionModus"), true, false));
    h.saet_foelger_med(true);
    EXPECT_FALSE(h.skal_vise(QStringLiteral("OptionModus"), true, false));
    EXPECT_FALSE(h.skal_vise(QStringLiteral("filer.afslut"), false, false)); // help window closed
    // A topic is shown once; a second call for the same topic returns false.
    EXPECT_TRUE(h.skal_vise(QStringLiteral("Vindue.gem"), true, false));
    EXPECT_FALSE(h.skal_vise(QStringLiteral("Vindue.gem"), true, false));
    // Asked for: always.
    EXPECT_TRUE(h.skal_vise(QStringLiteral("Vindue.gem"), false, true));
}

TEST(Hjaelp, AdressenHarEmnetSomAnker)
{
    // The page path is the program folder plus hjælp/Korvo hjælp.html, and the topic becomes the
    // fragment unchanged, spaces and accents included.
    const QUrl u
        = hjaelpeadresse(QStringLiteral("/opt/korvo"), QStringLiteral("Indstillinger.Organisér efter journaler"));
    EXPECT_EQ(u.toLocalFile(), QStringLiteral("/opt/korvo/hjælp/Korvo hjælp.html"));
    EXPECT_EQ(u.fragment(), QStringLiteral("Indstillinger.Organisér efter journaler"));
    EXPECT_FALSE(hjaelpeadresse(QStringLiteral("/opt/korvo"), QString()).hasFragment());
}

TEST(Noter, GemmesHeleOgLaesesTilbage)
{
    QTemporaryDir mappe;
    const QString sti = notesti(mappe.path());
    // A missing notes file reads as an empty string instead of failing.
    EXPECT_EQ(laes_noter(sti), QString());
    gem_noter(sti, QStringLiteral("<p>Æble & pære</p>"));
    EXPECT_EQ(laes_noter(sti), QStringLiteral("<p>Æble & pære</p>"));
    // Saving into a missing folder throws KorvoFejl, and afterwards the folder holds only
    // noter.html, the name notesti gave.
    EXPECT_THROW(gem_noter(mappe.filePath(QStringLiteral("findes/ikke/noter.html")), QStringLiteral("x")), KorvoFejl);
    EXPECT_EQ(QDir(mappe.path()).entryList(QDir::Files), QStringList {QStringLiteral("noter.html")});
}
