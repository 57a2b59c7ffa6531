/*
 * Tests the place register: stedboern builds one tree level at a time, with places of a place type
 * gathered into groups; soeg_steder searches; stedkaede and stedhierarki_linjer walk a place's
 * ancestors; gem_sted, slet_sted and erstat_sted change places. The fixture stores each place's
 * ancestor path as a dotted kode and its parent links in stedknyt, where one place can have
 * several parents. The changing calls take a Stedomgivelser that carries the rights, the message
 * recorder that answers questions from med.svar, and a callback that collects status text. Several
 * tests also index a material record and check its stored full-text index.
 */
#include "registers/Steder.h"
#include "elements/Elementarter.h"
#include "elements/Indekstekst.h"
#include "elements/Registerhierarki.h"
#include "registers/Registerdata.h"
#include "registers/Stedrapport.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::registers;

namespace {

// Europa > Danmark > Fyns Amt > Odense Kommune > Sct. Hans > (Gade) Nørregade and Kirkebakken;
// Danmark > Odense Amt (old) > Odense Herred > Sct. Hans and Dalum; Danmark > Lunde Herred,
// linked straight under the country, > Otterup Kommune.
class Steder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Type 1 gathers streets into a group; type 8 has no place in the tree.
        db().udfoer(QStringLiteral("INSERT INTO stedtyper (nr, navn) VALUES (1, 'Gade'), (8, 'Herredsting')"));
        // kode lists the ancestors by autonr, so Nørregade's '.1.2.3.6.7.' reads Europa, Danmark,
        // Fyns Amt, Odense Kommune, Sct. Hans. Sct. Hans carries an alternative name and a
        // topographic number, and Nørregade carries a place number.
        db().udfoer(QStringLiteral(
            "INSERT INTO stednavne (autonr, navn, alt_navn, kode, niveau, stedtype, topnr, stednr, slettet) VALUES "
            "(1, 'Europa', '', '.', 1, 0, '', '', 0), (2, 'Danmark', '', '.1.', 2, 0, '', '', 0), "
            "(3, 'Fyns Amt', '', '.1.2.', 3, 0, '', '', 0), (4, 'Odense Amt', '', '.1.2.', 4, 0, '', '', 0), "
            "(5, 'Odense Herred', '', '.1.2.4.', 5, 0, '', '', 0), (6, 'Odense Kommune', '', '.1.2.3.', 6, 0, '', '', "
            "0), "
            "(7, 'Sct. Hans', 'Skt. Hans', '.1.2.3.6.', 7, 0, 'T-12', '', 0), "
            "(8, 'Nørregade', '', '.1.2.3.6.7.', 8, 1, '', 'S-7', 0), "
            "(9, 'Dalum', '', '.1.2.4.5.', 7, 0, '', '', 0), (10, 'Kirkebakken', '', '.1.2.3.6.7.', 8, 1, '', '', 0), "
            "(11, 'Lunde Herred', '', '.1.2.', 5, 0, '', '', 0), (12, 'Otterup Kommune', '', '.1.2.11.', 6, 0, '', '', "
            "0)"));
        // Sct. Hans (7) has two parents, Odense Kommune (6) and Odense Herred (5), which is what
        // lets the chain tests switch paths.
        db().udfoer(QStringLiteral("INSERT INTO stedknyt (over, under) VALUES (1, 2), (2, 3), (2, 4), (4, 5), (3, 6), "
                                   "(6, 7), (5, 7), (7, 8), (5, 9), (7, 10), (2, 11), (11, 12)"));
    }
    db::Database &db() { return m_db.db(); }
    // The lambda captures this, so the returned value must not outlive the fixture. Rights default
    // to 1 and 0 makes a guest.
    Stedomgivelser omg(int rettigheder = 1)
    {
        return {rettigheder, 0, &med, [this](const QString &s) { status << s; }};
    }

    test::TestDatabase m_db;
    test::Meddelelsesoptager med;
    QStringList status;
};

// The parameter is the place view, and each test runs for views 0, 1 and 2.
class Stedtrae : public Steder, public ::testing::WithParamInterface<int>
{
};

// Every node shows the expand mark exactly when clicking it finds children, in every view.
TEST_P(Stedtrae, UdfoldningsmaerketFoelgerBoernene)
{
    const int visning = GetParam();
    // A breadth-first walk from the root (0). Places inside groups are flattened in with the loose
    // ones, and every node's children are fetched a second time to check its expand mark.
    QList<qint64> koe {0};
    int besoegt = 0;
    while (!koe.isEmpty()) {
        const Stedniveau niveau = stedboern(db(), koe.takeFirst(), visning);
        QList<Stedknude> knuder = niveau.steder;
        for (const Stedgruppe &g : niveau.grupper)
            knuder += g.steder;
        for (const Stedknude &k : knuder) {
            ++besoegt;
            const Stedniveau boern = stedboern(db(), k.autonr, visning);
            EXPECT_EQ(k.har_boern, !boern.steder.isEmpty() || !boern.grupper.isEmpty())
                << k.navn.toStdString() << " i visning " << visning;
            // No visited set is kept, so a place with two parents such as Sct. Hans is walked once
            // per parent; the loop ends because the links form no cycle.
            koe << k.autonr;
        }
    }
    // Guards against a view that shows almost nothing and so passes trivially.
    EXPECT_GE(besoegt, 5);
}

INSTANTIATE_TEST_SUITE_P(Visninger, Stedtrae, ::testing::Values(0, 1, 2));

TEST_F(Steder, LokaliteterMedTypeSamlesUnderEnGruppe)
{
    // Both children of Sct. Hans have type 1, so none is listed loose and both sit in the one Gade
    // group.
    const Stedniveau sogn = stedboern(db(), 7, 0);
    EXPECT_TRUE(sogn.steder.isEmpty());
    ASSERT_EQ(sogn.grupper.size(), 1);
    EXPECT_EQ(sogn.grupper[0].navn, QStringLiteral("Gade"));
    EXPECT_EQ(sogn.grupper[0].steder.size(), 2);
    // A herred straight under the country is shown, with its municipality under it.
    const Stedniveau land = stedboern(db(), 2, 0);
    QStringList navne;
    for (const Stedknude &k : land.steder)
        navne << k.navn;
    // Only the loose places under Danmark are compared here; groups are not checked.
    EXPECT_EQ(navne, (QStringList {"Fyns Amt", "Lunde Herred"}));
}

TEST_F(Steder, SoegningViserHoejst100OgAldrigSlettede)
{
    // 150 matches on the name, all live.
    for (int i = 0; i < 150; ++i)
        db().udfoer(QStringLiteral("INSERT INTO stednavne (navn, kode, niveau, slettet) VALUES (?1, '.', 1, 0)"),
                    {QStringLiteral("Toft %1").arg(i)});
    // Two deleted places that match by alternative name or by name; the count of 150 below shows
    // both are left out.
    db().udfoer(QStringLiteral("INSERT INTO stednavne (navn, alt_navn, kode, niveau, slettet) VALUES "
                               "('Borte', 'Toft gammel', '.', 1, 1), ('Toft væk', '', '.', 1, 1)"));
    // The search ignores case, since "toft" finds "Toft".
    const Stedsoegning s = soeg_steder(db(), QStringLiteral("toft"), 0);
    EXPECT_EQ(s.antal, 150);
    EXPECT_EQ(s.steder.size(), 100);
    EXPECT_EQ(s.etiket, QStringLiteral("Fundne steder: 150 (viser kun 100)"));

    // "Skt" matches only the alternative name, yet the hit shows the main name followed by two
    // spaces and its level name in brackets.
    const Stedsoegning alt = soeg_steder(db(), QStringLiteral("Skt"), 0);
    ASSERT_EQ(alt.steder.size(), 1);
    EXPECT_EQ(alt.steder[0].tekst, QStringLiteral("Sct. Hans  (Sogn)"));
    EXPECT_EQ(alt.etiket, QStringLiteral("Fundne steder: 1"));
    // A view that hides old counties and hundreds hides them from the search too.
    EXPECT_EQ(soeg_steder(db(), QStringLiteral("Herred"), 1).antal, 0);
}

TEST_F(Steder, KaedenGaarUdenomSlettedeSteder)
{
    // The parent of the highest level: the municipality before the hundred.
    EXPECT_EQ(stedkaede(db(), 8, 0), (QList<qint64> {1, 2, 3, 6, 7, 8}));
    db().udfoer(QStringLiteral("UPDATE stednavne SET slettet = 1 WHERE autonr = 6"));
    // With the municipality deleted, the only live path left runs through Odense Amt and Odense
    // Herred.
    EXPECT_EQ(stedkaede(db(), 8, 0), (QList<qint64> {1, 2, 4, 5, 7, 8}));
    // Dalum's only parent is gone: the place is still shown, its chain stops at itself.
    db().udfoer(QStringLiteral("UPDATE stednavne SET slettet = 1 WHERE autonr = 5"));
    // Dalum's only parent, 5, is deleted now, so no ancestor is reachable and the chain holds just
    // Dalum.
    EXPECT_EQ(stedkaede(db(), 9, 0), (QList<qint64> {9}));
    EXPECT_EQ(soeg_steder(db(), QStringLiteral("Dalum"), 0).antal, 1);
}

TEST_F(Steder, HierarkiVisesEfterBrugerensVisning)
{
    using L = QList<std::pair<QString, QString>>;
    // Lines run from the place up to the continent, each with its level name, followed by the
    // topographic number and place number; T-12 comes from Sct. Hans and S-7 from Nørregade, so
    // the numbers are gathered along the chain.
    EXPECT_EQ(stedhierarki_linjer(db(), 8, 0),
              (L {{"Gade", "Nørregade"},
                  {"Sogn", "Sct. Hans"},
                  {"Kommune", "Odense Kommune"},
                  {"Amt", "Fyns Amt"},
                  {"Land", "Danmark"},
                  {"Verdensdel", "Europa"},
                  {"Topografisk nr", "T-12"},
                  {"Sted nr", "S-7"}}));
    // View 1 leaves the numbers out.
    EXPECT_EQ(stedhierarki_linjer(db(), 7, 1).size(), 5);
}

// The stored index holds the full path with its numbers, whatever the saving user sees.
TEST_F(Steder, IndeksteksenErUafhaengigAfVisningen)
{
    // Bolbro hangs only under Odense Herred, whose kode runs through the old county.
    db().udfoer(QStringLiteral("INSERT INTO stednavne (autonr, navn, kode, niveau, topnr, slettet) VALUES "
                               "(20, 'Bolbro', '.1.2.4.5.', 7, 'T-99', 0)"));
    db().udfoer(QStringLiteral("INSERT INTO stedknyt (over, under) VALUES (5, 20)"));
    // The index hierarchy leaves out the place itself, includes the old county although view 1
    // hides such places, and ends with the topographic number.
    EXPECT_EQ(elements::stedets_indekshierarki(db(), 20),
              QStringLiteral("Odense Herred Odense Amt Danmark Europa T-99"));
    test::materiale_med_element(db(), elements::Stedsangivelse, 20);
    elements::indekser_post(db(), 1, 1);
    // The material's index holds the place name followed by that hierarchy.
    EXPECT_TRUE(test::materialets_indeks(db()).contains(QStringLiteral("Bolbro Odense Herred Odense Amt")));
}

TEST_F(Steder, NyVerdensdelBliverEtRodsted)
{
    Stedforslag f;
    f.ny_verdensdel = true;
    f.over = 7; // the node that was selected is no parent of a new continent
    f.navn = QStringLiteral("Asien");
    f.niveau = 1;
    // The over value of 7 is ignored: the stored kode is '.', the level is 1, and no stedknyt row
    // is made.
    const qint64 nr = gem_sted(db(), f, omg());
    ASSERT_GT(nr, 0);
    const auto s = laes_sted(db(), nr);
    EXPECT_EQ(s->kode, QStringLiteral("."));
    EXPECT_EQ(s->niveau, 1);
    EXPECT_EQ(test::antal(db(), QStringLiteral("SELECT count(*) FROM stedknyt WHERE under = ?1"), {nr}), 0);
    QStringList rod;
    for (const Stedknude &k : stedboern(db(), 0, 0).steder)
        rod << k.navn;
    // The root level is sorted by name, so the new continent Asien comes before Europa.
    EXPECT_EQ(rod, (QStringList {"Asien", "Europa"}));
}

TEST_F(Steder, NytStedUnderEtStedFaarStiOgKnytning)
{
    Stedforslag f;
    f.over = 7;
    f.navn = QStringLiteral("Vestergade");
    f.niveau = 8;
    f.stedtype = 1;
    // kode is the parent's kode plus the parent's number: '.1.2.3.6.' and '7.' give '.1.2.3.6.7.'.
    const qint64 nr = gem_sted(db(), f, omg());
    const auto s = laes_sted(db(), nr);
    EXPECT_EQ(s->kode, QStringLiteral(".1.2.3.6.7."));
    EXPECT_EQ(s->stedtype, 1);
    EXPECT_EQ(test::antal(db(), QStringLiteral("SELECT count(*) FROM stedknyt WHERE over = 7 AND under = ?1"), {nr}),
              1);

    f.navn = QStringLiteral("  ");
    // A name of spaces alone counts as empty; gem_sted returns 0 and explains why.
    EXPECT_EQ(gem_sted(db(), f, omg()), 0);
    EXPECT_EQ(med.beskeder.back().tekst, QStringLiteral("Stedet skal have et navn, ellers kan det ikke gemmes."));
}

TEST_F(Steder, OmdoebningGenindeksererPosterneUnderStedet)
{
    // The material points at Nørregade, which lies under the municipality that is renamed below.
    test::materiale_med_element(db(), elements::Stedsangivelse, 8);
    elements::indekser_post(db(), 1, 1);
    const QString foer = test::stempel(db(), "stednavne");
    Stedforslag f;
    f.autonr = 6;
    f.navn = QStringLiteral("Odense Storkommune");
    // Only autonr and name are set, so this is a rename of the existing place 6 and returns its
    // number.
    ASSERT_EQ(gem_sted(db(), f, omg()), 6);
    EXPECT_TRUE(test::materialets_indeks(db()).contains(QStringLiteral("Odense Storkommune")));
    // The re-indexing reports its progress through the status callback.
    EXPECT_FALSE(status.isEmpty());
    EXPECT_NE(test::stempel(db(), "stednavne"), foer);
}

TEST_F(Steder, EtStedIBrugKanKunErstattes)
{
    test::materiale_med_element(db(), elements::Stedsangivelse, 9);
    elements::indekser_post(db(), 1, 1);
    // med.svar queues the answers to the questions that follow.
    med.svar = {true};
    // The place is used once, so deleting it is refused with a message, and the Yes answer turns
    // the deletion into a replacement (Erstat).
    EXPECT_EQ(slet_sted(db(), 9, omg()), Stedsletning::Erstat);
    EXPECT_TRUE(med.beskeder.back().tekst.startsWith(
        QStringLiteral("Stednavnet benyttes 1 steder i databasen, så det kan ikke slettes.")));

    // The place itself: asked again, and Yes keeps the choosing going.
    med.svar = {true};
    // Replacing a place with itself asks again: Yes keeps choosing, No gives up, and the usage
    // stays as it was.
    EXPECT_EQ(erstat_sted(db(), 9, 9, omg()), Stederstatning::IgenValg);
    med.svar = {false};
    EXPECT_EQ(erstat_sted(db(), 9, 9, omg()), Stederstatning::Opgivet);
    EXPECT_EQ(stedets_brug(db(), 9), 1);

    // Replacing with Sct. Hans moves the one use over, flags Dalum as deleted, and rewrites the
    // material's index.
    EXPECT_EQ(erstat_sted(db(), 9, 7, omg()), Stederstatning::Erstattet);
    EXPECT_EQ(stedets_brug(db(), 9), 0);
    EXPECT_EQ(stedets_brug(db(), 7), 1);
    EXPECT_TRUE(laes_sted(db(), 9)->slettet);
    EXPECT_TRUE(test::materialets_indeks(db()).contains(QStringLiteral("Sct. Hans")));
    EXPECT_FALSE(test::materialets_indeks(db()).contains(QStringLiteral("Dalum")));
}

TEST_F(Steder, SletningSpoergerOgFlager)
{
    med.svar = {false};
    // A No answer leaves the place unflagged.
    EXPECT_EQ(slet_sted(db(), 12, omg()), Stedsletning::Fortrudt);
    EXPECT_FALSE(laes_sted(db(), 12)->slettet);
    med.svar = {true};
    EXPECT_EQ(slet_sted(db(), 12, omg()), Stedsletning::Slettet);
    EXPECT_EQ(med.beskeder.back().tekst, QStringLiteral("Vil du slette stednavnet 'Otterup Kommune'"));
    EXPECT_TRUE(laes_sted(db(), 12)->slettet);
    // Lunde Herred is last among Danmark's loose places; its only child is now deleted, so it
    // loses the expand mark.
    EXPECT_FALSE(stedboern(db(), 2, 0).steder.back().har_boern); // Lunde Herred is a leaf now
}

TEST_F(Steder, EnGaestKanIntetRette)
{
    Stedforslag f;
    f.autonr = 6;
    f.navn = QStringLiteral("Nyt navn");
    // Every change with rights 0 is refused without touching the data, and adding a place type
    // throws instead of returning 0.
    EXPECT_EQ(gem_sted(db(), f, omg(0)), 0);
    EXPECT_EQ(slet_sted(db(), 12, omg(0)), Stedsletning::Afvist);
    EXPECT_EQ(erstat_sted(db(), 12, 11, omg(0)), Stederstatning::Opgivet);
    EXPECT_EQ(laes_sted(db(), 6)->navn, QStringLiteral("Odense Kommune"));
    EXPECT_FALSE(laes_sted(db(), 12)->slettet);
    EXPECT_THROW(tilfoej_stedtype(db(), QStringLiteral("Torv"), 0), KorvoFejl);
}

TEST_F(Steder, StedtypeTilfoejesEllerOmdoebes)
{
    const QString foer = test::stempel(db(), "stedtyper");
    // A name that matches type 1 apart from case renames that type to the new spelling and returns
    // its number.
    EXPECT_EQ(tilfoej_stedtype(db(), QStringLiteral("gade"), 1), 1);
    EXPECT_EQ(stedtypenavn(db(), 1), QStringLiteral("gade"));
    // A new type gets the number after the highest one in use: 8 gives 9.
    EXPECT_EQ(tilfoej_stedtype(db(), QStringLiteral("Torv"), 1), 9);
    EXPECT_EQ(tilfoej_stedtype(db(), QStringLiteral(" "), 1), 0);
    EXPECT_NE(test::stempel(db(), "stedtyper"), foer);
}

} // namespace

namespace {

// Only place 30 matches the report's name pattern, and DMIx, though also used, is left out, so the
// underscore after DMI is matched as a literal character. While neither place is used, the report
// is empty.
TEST_F(Steder, OprydningsrapportenEscaperNavneOgFilnavne)
{
    db().udfoer(QStringLiteral("INSERT INTO stednavne (autonr, navn, kode, niveau, slettet) VALUES "
                               "(30, 'DMI_<b>Ø & Co</b>', '.', 1, 0), (31, 'DMIx', '.', 1, 0)"));
    EXPECT_EQ(stedrapport(db()), std::nullopt);
    test::materiale_med_element(db(), elements::Stedsangivelse, 30);
    test::materiale_med_element(db(), elements::Stedsangivelse, 31);
    const auto html = stedrapport(db());
    ASSERT_TRUE(html);
    // The name reaches the HTML with <, > and & escaped, and never as raw markup.
    EXPECT_TRUE(html->contains(QStringLiteral("DMI_&lt;b&gt;Ø &amp; Co&lt;/b&gt;")));
    EXPECT_FALSE(html->contains(QStringLiteral("<b>Ø")));
    EXPECT_TRUE(html->contains(QStringLiteral("href='stedret;30'")));
    EXPECT_TRUE(html->contains(QStringLiteral("Vis 1 forekomster i Materiale")));
    EXPECT_FALSE(html->contains(QStringLiteral("DMIx")));

    // Path separators and the colon are replaced, so no directory part survives, and the date and
    // time follow as day-month-year and hours.minutes.seconds.
    const QString navn = stedrapportnavn(QStringLiteral("../../etc/x:y"), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    EXPECT_EQ(navn, QStringLiteral("_.._etc_x_y - Stedsangivelser 04-03-2026 05.06.07.html"));
}

} // namespace
