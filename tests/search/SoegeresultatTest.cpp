// Adding a search result to a collection, and repeating it from the log row it leaves.
#include "search/Soegeresultat.h"

#include "Soegearkiv.h"
#include "db/Database.h"
#include "platform/KorvoFejl.h"
#include "search/Soegelayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvo::search::test {
namespace {

class Soegeresultat : public ::testing::Test
{
protected:
    qint64 links(qint64 samling)
    {
        return arkiv.db()
            .vaerdi(QStringLiteral("SELECT count(*) FROM Tilknytninger WHERE tabel = 1 AND Samling = ?1"), {samling})
            .toLongLong();
    }
    qint64 seneste_log() { return arkiv.db().vaerdi(QStringLiteral("SELECT max(autonr) FROM log")).toLongLong(); }

    Soegearkiv arkiv;
    // Material whose name holds "kirke": 1, 3 and 5; collection 2 already holds 3 and 5.
    const Gemtsoegning kirke {0, {{1, 3, {QStringLiteral("kirke")}, 0}}};
};

TEST_F(Soegeresultat, TilfoejerKunNytMaterialeOgKanGentagesFraLoggen)
{
    const Resultattilfoejelse r = tilfoej_soegeresultat(arkiv.db(), kirke, {2, 0, false}, 1, 3, arkiv.lister());
    EXPECT_FALSE(r.afvist);
    EXPECT_EQ(r.tilfoejede, (QList<qint64> {1}));
    EXPECT_EQ(r.besked, QStringLiteral("1 yderligere poster fra materiale er blevet tilknyttet samlingen"));
    EXPECT_EQ(links(2), 3);

    // The log row is on the collection, whatever window the user was in, and holds the search.
    const qint64 log = seneste_log();
    db::Saetning s(arkiv.db(), QStringLiteral("SELECT tabel, post, felt, foertekst FROM log WHERE autonr = ?1"));
    s.bind(1, log);
    ASSERT_TRUE(s.trin());
    EXPECT_EQ(s.heltal(0), 2);
    EXPECT_EQ(s.heltal(1), 2);
    EXPECT_EQ(s.heltal(2), -3);
    const QString tekst = s.vaerdi(3).toString();
    EXPECT_TRUE(tekst.startsWith(Soegelogstart + QStringLiteral("\n0\n{"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.endsWith(QStringLiteral("\n\nTilføjede poster:\n1; "))) << tekst.toStdString();

    // Nothing new: nothing added, nothing logged.
    const Resultattilfoejelse igen = tilfoej_soegeresultat(arkiv.db(), kirke, {2, 0, false}, 1, 3, arkiv.lister());
    EXPECT_TRUE(igen.tilfoejede.isEmpty());
    EXPECT_EQ(igen.besked, QStringLiteral("Der var ingen yderligere poster at tilknytte samlingen"));
    EXPECT_EQ(seneste_log(), log);

    // New material that matches is found when the row is repeated.
    arkiv.db().udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer, Navn) VALUES "
                                     "(6, 2, 6, 'Kirkegård'), (7, 2, 7, 'Mølle')"));
    const auto laest = laes_soegelog(arkiv.db(), log);
    ASSERT_TRUE(std::holds_alternative<Soegelog>(laest));
    const Soegelog &g = std::get<Soegelog>(laest);
    EXPECT_EQ(g.valg.samling, 2);
    EXPECT_EQ(g.soegning, kirke);
    const Resultattilfoejelse gentaget
        = tilfoej_soegeresultat(arkiv.db(), g.soegning, g.valg, 1, 3, arkiv.lister(), true);
    EXPECT_EQ(gentaget.tilfoejede, (QList<qint64> {6}));
}

TEST_F(Soegeresultat, PrimaerGivesKunMaterialeUdenPrimaerSamlingOgFoelgesAfMuseumsnummeret)
{
    // Material 1 (in collection 1) gets collection 2 as its primary one, and its museum number.
    ASSERT_FALSE(tilfoej_soegeresultat(arkiv.db(), kirke, {2, 0, true}, 1, 3, arkiv.lister()).afvist);
    EXPECT_EQ(arkiv.db()
                  .vaerdi(QStringLiteral("SELECT group_concat(Samling || ':' || Primaer, ' ') FROM (SELECT * FROM "
                                         "Tilknytninger WHERE tabel = 1 AND post = 1 ORDER BY Samling)"))
                  .toString(),
              QStringLiteral("1:0 2:1"));
    EXPECT_EQ(
        arkiv.db().vaerdi(QStringLiteral("SELECT sagsbogstav || sagsnr FROM Materiale WHERE autonr = 1")).toString(),
        QStringLiteral("B7"));

    // A material with a primary collection keeps it: the new link is a secondary one.
    arkiv.db().udfoer(QStringLiteral("UPDATE Tilknytninger SET Primaer = 1 WHERE tabel = 1 AND post = 3"));
    arkiv.db().udfoer(QStringLiteral("DELETE FROM Tilknytninger WHERE tabel = 1 AND post = 3 AND Samling <> 2"));
    ASSERT_FALSE(tilfoej_soegeresultat(arkiv.db(), kirke, {1, 0, true}, 1, 3, arkiv.lister()).afvist);
    EXPECT_EQ(
        arkiv.db()
            .vaerdi(QStringLiteral("SELECT Primaer FROM Tilknytninger WHERE tabel = 1 AND post = 3 AND Samling = 1"))
            .toInt(),
        0);
}

TEST_F(Soegeresultat, GaestOgAndenBrugersLaasAfvisesMenEgenLaasGaar)
{
    EXPECT_TRUE(tilfoej_soegeresultat(arkiv.db(), kirke, {2, 0, false}, 1, 0, arkiv.lister()).afvist);
    EXPECT_EQ(links(2), 2);
    arkiv.db().udfoer(QStringLiteral("UPDATE Samlinger SET bruger = 1 WHERE autonr = 2"));
    EXPECT_FALSE(tilfoej_soegeresultat(arkiv.db(), kirke, {2, 0, false}, 1, 3, arkiv.lister()).afvist);
    EXPECT_EQ(links(2), 3);
}

TEST_F(Soegeresultat, EnLaastSamlingFaarIntetOgGentagelsenAfvises)
{
    ASSERT_FALSE(tilfoej_soegeresultat(arkiv.db(), kirke, {1, 0, false}, 1, 3, arkiv.lister()).afvist);
    const qint64 log = seneste_log();
    const qint64 foer = links(1);
    arkiv.db().udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer, Navn) VALUES "
                                     "(6, 2, 6, 'Kirkegård')"));
    arkiv.db().udfoer(QStringLiteral("UPDATE Samlinger SET bruger = 2 WHERE autonr = 1"));

    const auto laest = laes_soegelog(arkiv.db(), log);
    ASSERT_TRUE(std::holds_alternative<QString>(laest));
    EXPECT_TRUE(std::get<QString>(laest).startsWith(QStringLiteral("Samlingen er låst")));
    // Checked again where it writes: a lock set after the question still stops it.
    const Resultattilfoejelse r = tilfoej_soegeresultat(arkiv.db(), kirke, {1, 0, false}, 1, 3, arkiv.lister(), true);
    EXPECT_TRUE(r.afvist);
    EXPECT_EQ(links(1), foer);
    EXPECT_EQ(seneste_log(), log);
}

TEST_F(Soegeresultat, SoegningenGemmesSomStrukturOgUlaeseligeRaekkerAfvises)
{
    const Gemtsoegning s {
        2,
        {{0, 1, {QStringLiteral("1990"), QString()}, 0}, {1, 8, {QStringLiteral("\"Århus\" or O'Brien\n<TAB>")}, 3}}};
    const QString tekst = som_tekst(s);
    EXPECT_FALSE(tekst.contains(u'\n')); // one line of the log text
    EXPECT_EQ(gemtsoegning_af(tekst), s);
    EXPECT_EQ(gemtsoegning_af(QStringLiteral("SELECT * FROM Materiale")), std::nullopt);
    EXPECT_EQ(gemtsoegning_af(QStringLiteral("{\"trin\": [{\"tabel\": \"x\"}]}")), std::nullopt);

    // A search row whose search cannot be read is refused, not run.
    arkiv.db().udfoer(QStringLiteral("INSERT INTO log (tabel, post, felt, tekst, foertekst) VALUES "
                                     "(2, 1, -3, 18, ?1)"),
                      {Soegelogstart + QStringLiteral("\n0\nSELECT * FROM Materiale\n\n")});
    EXPECT_TRUE(std::holds_alternative<QString>(laes_soegelog(arkiv.db(), seneste_log())));
    // Other rows are no search rows at all.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(laes_soegelog(arkiv.db(), 1)));

    // Hostile box texts only ever search.
    const Gemtsoegning fjendtlig {0, {{1, 3, {QStringLiteral("x'); DROP TABLE Materiale; --")}, 0}}};
    EXPECT_TRUE(tilfoej_soegeresultat(arkiv.db(), fjendtlig, {1, 0, false}, 1, 3, arkiv.lister()).tilfoejede.isEmpty());
    EXPECT_EQ(arkiv.db().vaerdi(QStringLiteral("SELECT count(*) FROM Materiale")).toLongLong(), 5);

    // No search switched on: refused rather than adding the whole archive.
    EXPECT_TRUE(tilfoej_soegeresultat(arkiv.db(), {}, {1, 0, false}, 1, 3, arkiv.lister()).afvist);
}

TEST_F(Soegeresultat, SoegningenHuskerDeFelterDerErSlaaetTil)
{
    Soegning s(arkiv.db(), {0, 3});
    const Sted sted {1, 1, 3};
    saml_soegning(s, sted, soegelayout(1, 3), {QStringLiteral("kirke")}, false, 0, arkiv.lister());
    saml_soegning(s, {1, 2, 3}, soegelayout(2, 3), {QStringLiteral("skole")}, true, 0, arkiv.lister());
    EXPECT_EQ(s.aktive_trin().size(), 2u);
    // A new search switches the others off; a lamp switches them on again.
    saml_soegning(s, {1, 0, 1}, soegelayout(0, 1), {QStringLiteral("1990"), QString()}, false, 0, arkiv.lister());
    ASSERT_EQ(s.aktive_trin().size(), 1u);
    EXPECT_EQ(s.aktive_trin().front().tabel, 0);
    s.slaa_til(1);
    const std::vector<Soegetrin> t = s.aktive_trin();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.front(), (Soegetrin {1, 3, {QStringLiteral("kirke")}, 0}));
    // The journal year and number boxes are kept apart, each with its own field's text.
    saml_soegning(s, {1, 0, 2}, soegelayout(0, 2), {QString(), QStringLiteral("2")}, true, 0, arkiv.lister());
    const std::vector<Soegetrin> j = s.aktive_trin();
    EXPECT_EQ(std::count_if(j.begin(), j.end(), [](const Soegetrin &x) { return x.tabel == 0; }), 2);
    EXPECT_NE(std::find(j.begin(), j.end(), Soegetrin {0, 2, {QString(), QStringLiteral("2")}, 0}), j.end());
}

// What a place report's link runs: the place in the free-text box of one table, alone.
TEST_F(Soegeresultat, FritekstsoegningErstatterDeAndreKriterier)
{
    Soegning s(arkiv.db(), {0, 3});
    saml_soegning(s, {1, 1, 3}, soegelayout(1, 3), {QStringLiteral("skole")}, false, 0, arkiv.lister());
    ASSERT_FALSE(saml_fritekstsoegning(s, 1, 1, QStringLiteral("Odense"), arkiv.lister()));
    s.udfoer();
    EXPECT_EQ(arkiv.vist(1, s.seneste()), (Poster {1, 2}));
    ASSERT_FALSE(saml_fritekstsoegning(s, 1, 0, QStringLiteral("Århus"), arkiv.lister()));
    s.udfoer();
    EXPECT_EQ(arkiv.vist(0, s.seneste()), (Poster {3}));
    ASSERT_EQ(s.aktive_trin().size(), 1u);
    EXPECT_EQ(s.aktive_trin().front().tabel, 0);

    // A text the language refuses changes nothing; a table without events is an error.
    EXPECT_TRUE(saml_fritekstsoegning(s, 1, 1, QStringLiteral("Odense > Ribe"), arkiv.lister()));
    EXPECT_EQ(s.aktive_trin().front().tabel, 0);
    EXPECT_THROW(saml_fritekstsoegning(s, 1, 7, QStringLiteral("Odense"), arkiv.lister()), KorvoFejl);
}

} // namespace
} // namespace korvo::search::test
