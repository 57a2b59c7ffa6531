/*
 * Tests the database upgrade routine opgrader. A parameterised table gives, for each starting
 * version, the step versions expected to run. Each case upgrades a test database that is already
 * in the program's shape, then checks the steps run, the errors, the status messages and the
 * stored version stamp, and checks that the rest of the dump is unchanged. Separate tests cover a
 * missing version row, a rejected other major version, and a run in which one step fails while the
 * later steps still run.
 */
#include "GamleDatabaser.h"

#include "db/Opgraderinger.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::db;
using korvo::test::dump;
using korvo::test::saet_version;

namespace {

// One parameter case: navn becomes the gtest case name, fra is the version the database claims,
// and trin lists the step versions expected in koerte_trin, in run order.
struct Regel
{
    const char *navn;
    Version fra;
    QStringList trin;
};

// Every 2.1 step in run order; 2.1 cases take a tail with mid, e.g. mid(3) starts at "2.1.21", so
// a database at 2.1.20 skips 2.1.0, 2.1.12 and 2.1.16.
const QStringList alle_2_1 = {"2.1.0",  "2.1.12", "2.1.16", "2.1.21", "2.1.22", "2.1.24", "2.1.35", "2.1.43",
                              "2.1.56", "2.1.57", "2.1.58", "2.1.59", "2.1.61", "2.1.64", "2.1.67"};

// The cases fix the selection rule as "steps strictly above fra": 2.0.174 still gets 2.0.175,
// 2.1.56 skips step 2.1.56 itself, versions between steps (2.1.60, 2.1.62) get the next step, and
// 2.1.67 runs nothing.
const Regel regler[] = {
    {"Fra2_0_100", {2, 0, 100}, QStringList {"2.0.164", "2.0.171", "2.0.175"} + alle_2_1},
    {"Fra2_0_164", {2, 0, 164}, QStringList {"2.0.171", "2.0.175"} + alle_2_1},
    {"Fra2_0_174", {2, 0, 174}, QStringList {"2.0.175"} + alle_2_1},
    {"Fra2_0_175", {2, 0, 175}, alle_2_1},
    {"Fra2_0_999", {2, 0, 999}, alle_2_1},
    {"Fra2_1_0", {2, 1, 0}, alle_2_1.mid(1)},
    {"Fra2_1_20", {2, 1, 20}, alle_2_1.mid(3)},
    {"Fra2_1_55", {2, 1, 55}, {"2.1.56", "2.1.57", "2.1.58", "2.1.59", "2.1.61", "2.1.64", "2.1.67"}},
    {"Fra2_1_56", {2, 1, 56}, {"2.1.57", "2.1.58", "2.1.59", "2.1.61", "2.1.64", "2.1.67"}},
    {"Fra2_1_57", {2, 1, 57}, {"2.1.58", "2.1.59", "2.1.61", "2.1.64", "2.1.67"}},
    {"Fra2_1_58", {2, 1, 58}, {"2.1.59", "2.1.61", "2.1.64", "2.1.67"}},
    {"Fra2_1_59", {2, 1, 59}, {"2.1.61", "2.1.64", "2.1.67"}},
    {"Fra2_1_60", {2, 1, 60}, {"2.1.61", "2.1.64", "2.1.67"}},
    {"Fra2_1_61", {2, 1, 61}, {"2.1.64", "2.1.67"}},
    {"Fra2_1_62", {2, 1, 62}, {"2.1.64", "2.1.67"}},
    {"Fra2_1_64", {2, 1, 64}, {"2.1.67"}},
    {"Fra2_1_67", {2, 1, 67}, {}},
};

class Versionsregel : public testing::TestWithParam<Regel>
{
};

} // namespace

// On a database already in the program's shape every step finds its work done: the steps that
// are due run and announce themselves, and nothing but the version changes.
TEST_P(Versionsregel, TrinOverDatabasensVersionKoererOgFinderArbejdetGjort)
{
    const Regel &r = GetParam();
    test::TestDatabase t;
    test::Omgivelser o;
    // The stamp is written before the snapshot, so foer holds the starting version.
    saet_version(t.db(), r.fra.tekst());
    const QString foer = dump(t.db());

    const Opgraderingsresultat res = opgrader(t.db(), r.fra, o.miljoe());

    EXPECT_EQ(res.koerte_trin, r.trin);
    EXPECT_EQ(res.fejl, QStringList());
    QStringList status;
    // Each step announces "Opdaterer databasen til <v>" except 2.1.12, which has its own wording;
    // the list is built in r.trin order, so order is checked too.
    for (const QString &v : r.trin)
        status << (v == QLatin1String("2.1.12") ? QStringLiteral("Opdaterer til 2.1.12")
                                                : QStringLiteral("Opdaterer databasen til ") + v);
    EXPECT_EQ(o.status, status);
    // A newer database is not stamped back.
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = 'KorvoVersion'"))
                  .toString(),
              std::max(r.fra, programmets_version()).tekst());
    // Putting the starting stamp back cancels the one intended change, so any remaining dump
    // difference would be a side effect of a step.
    saet_version(t.db(), r.fra.tekst());
    EXPECT_EQ(dump(t.db()), foer);
}

INSTANTIATE_TEST_SUITE_P(Opgradering, Versionsregel, testing::ValuesIn(regler),
                         [](const testing::TestParamInfo<Regel> &i) { return std::string(i.param.navn); });

// With the KorvoVersion row deleted, the upgrade inserts one for Bruger 0 holding the program's
// version; raekker joins columns with '|', so exactly one row "0|<version>" is expected.
TEST(Opgradering, ManglendeVersionsraekkeTilfoejes)
{
    test::TestDatabase t;
    test::Omgivelser o;
    t.db().udfoer(QStringLiteral("DELETE FROM brugeroplysninger WHERE Type = 'KorvoVersion'"));
    opgrader(t.db(), {2, 1, 55}, o.miljoe());
    EXPECT_EQ(
        test::raekker(t.db(),
                      QStringLiteral("SELECT Bruger, Indstilling FROM brugeroplysninger WHERE Type = 'KorvoVersion'")),
        QStringList {"0|" + programmets_version().tekst()});
}

TEST(Opgradering, AndenHovedversionAfvises)
{
    test::TestDatabase t;
    test::Omgivelser o;
    saet_version(t.db(), QStringLiteral("1.9.0"));
    const QString foer = dump(t.db());
    // Major version 1 is rejected with KorvoFejl, and the equal dump shows nothing, not even the
    // stamp, was written before the throw.
    EXPECT_THROW(opgrader(t.db(), {1, 9, 0}, o.miljoe()), KorvoFejl);
    EXPECT_EQ(dump(t.db()), foer);
}

// A step that fails is written down and the run goes on with the next statement and step.
TEST(Opgradering, EtFejlendeTrinStandserIkkeKoerslen)
{
    test::TestDatabase t;
    test::Omgivelser o;
    auto &db = t.db();
    // The schema is put in 2.1.20 shape so the later steps have real work, then Filer is cut to
    // its first 13 columns plus arbkopi_str and henv.
    test::gammel_2_1_20(db);
    // A file register without filtype: 2.1.21 cannot select its pictures.
    test::omform(db, test::skemaudsnit("Filer", db.kolonner("Filer").mid(0, 13), {"arbkopi_str", "henv"}));
    // This row gives a later step something to remove; a count of 0 afterwards shows steps after
    // the failing one still ran.
    db.udfoer(QStringLiteral(
        "INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES ('RapportIndstillinger', 2, 'x')"));

    const Opgraderingsresultat res = opgrader(db, {2, 1, 20}, o.miljoe());

    // Exactly one error is allowed; on a wrong count the message prints every error on its own
    // line.
    ASSERT_EQ(res.fejl.size(), 1) << res.fejl.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(res.fejl.constFirst().startsWith(QLatin1String("2.1.21: "))) << res.fejl.constFirst().toStdString();
    EXPECT_TRUE(res.fejl.constFirst().contains(QLatin1String("filtype"))) << res.fejl.constFirst().toStdString();
    // The failed 2.1.21 is still listed: mid(3) begins with it, so a failing step counts as run.
    EXPECT_EQ(res.koerte_trin, alle_2_1.mid(3));
    // These checks show schema changes made despite the failure: Filer gains korvoikon,
    // Filer_slettet matches Filer column for column, and Brugere gains SkjulFil.
    EXPECT_TRUE(db.kolonner("Filer").contains("korvoikon"));
    EXPECT_EQ(db.kolonner("Filer_slettet"), db.kolonner("Filer"));
    EXPECT_EQ(
        db.vaerdi(QStringLiteral("SELECT count(*) FROM brugeroplysninger WHERE Type = 'RapportIndstillinger'")).toInt(),
        0);
    EXPECT_TRUE(db.kolonner("Brugere").contains("SkjulFil"));
    // The stamp still moves to the program's version although a step failed.
    EXPECT_EQ(
        db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = 'KorvoVersion'")).toString(),
        programmets_version().tekst());
}
