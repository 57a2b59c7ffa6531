#include "GamleDatabaser.h"

#include "db/NyDatabase.h"
#include "db/Opgraderinger.h"
#include "db/Skema.h"
#include "db/SqlTekst.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::db;
using korvo::test::raekker;

namespace {

// The program's own indexes (those named "<table>_<name>").
QStringList egne_indekser(Database &db)
{
    QStringList ud;
    for (const TabelDef &t : skema()) {
        for (const IndeksDef &ix : t.indekser) {
            const QString navn = indeksnavn(t.navn, ix.navn);
            if (db.vaerdi(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1"), {navn})
                    .isValid())
                ud << navn;
        }
    }
    return ud;
}

void drop_egne_indekser(Database &db)
{
    for (const QString &navn : egne_indekser(db))
        db.udfoer(QStringLiteral("DROP INDEX %1").arg(citer_navn(navn)));
}

// A file an earlier build made and the original program then kept: none of the program's own
// indexes, the durations at 16–21 with measurements, deleted measurements and log rows that use
// them, no series 7, and filer with filtype before korvoikon (the order the original program
// added them in).
void tidligere_bygning(Database &db)
{
    drop_egne_indekser(db);
    // Two indexes as older files have them: the right shape under the bare name, and the
    // program's name on the wrong columns.
    db.udfoer(QStringLiteral("CREATE INDEX post ON Elementer (post, tabel)"));
    db.udfoer(QStringLiteral("CREATE INDEX Begivenheder_art ON Begivenheder (post)"));
    for (int nr = 25; nr <= 30; ++nr)
        db.udfoer(QStringLiteral("UPDATE måleenheder SET autonr = ?1 WHERE autonr = ?2"), {nr - 9, nr});
    db.udfoer(QStringLiteral("DELETE FROM nummerserier WHERE autonr = 7"));

    QStringList filer = db.kolonner("Filer");
    filer.move(filer.indexOf("filtype"), filer.indexOf("korvoikon"));
    test::omform(db, test::skemaudsnit("Filer", filer, {}));
    test::omform(db, test::skemaudsnit("Filer_slettet", filer, {}));

    // Measurements (kind -8) in 17 (Minutter) and 21 (Timer:Minutter:Sekunder); a dating (-3)
    // whose Metode 17 is a lookup entry and must stay.
    db.udfoer(QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Hovedfelt, Metode, Sti) VALUES "
                             "(1, -8, 5, 6, 17, '90'), (2, -8, 5, 6, 21, '1:02:05'), (3, -3, 5, 1, 17, NULL)"));
    db.udfoer(QStringLiteral(
        "INSERT INTO Elementer_slettet (autonr, tabel, post, Hovedfelt, Metode) VALUES (4, -8, 6, 6, 18)"));
    db.udfoer(QStringLiteral("INSERT INTO log (tabel, post, felt, tekst, foerkode) VALUES "
                             "(-8, 1, 6, 8, 16), (-8, 1, 4, 8, 16), (1, 16, 6, 8, 16)"));
    db.udfoer(QStringLiteral("INSERT INTO log_slettet2 (tabel, post, felt, tekst, foerkode) VALUES (-8, 4, 6, 9, 18)"));
    test::saet_version(db, QStringLiteral("2.1.43"));
}

class FraTidligereBygning : public testing::Test
{
protected:
    void SetUp() override { tidligere_bygning(t.db()); }
    Opgraderingsresultat koer() { return opgrader(t.db(), {2, 1, 43}, o.miljoe()); }

    test::TestDatabase t;
    test::Omgivelser o;
};

QStringList varigheder(Database &db)
{
    return raekker(db,
                   "SELECT autonr, navn, gruppe, grundenhed, faktor FROM måleenheder WHERE gruppe = 6 "
                   "ORDER BY autonr");
}

} // namespace

TEST_F(FraTidligereBygning, TjekSigerOKOgEnAndenKoerselAendrerIntet)
{
    Database &db = t.db();
    ASSERT_FALSE(tjek_skema(db).isEmpty());
    test::TestDatabase ny;

    const Opgraderingsresultat res = koer();

    EXPECT_EQ(res.fejl, QStringList());
    EXPECT_EQ(res.koerte_trin, (QStringList {"2.1.56", "2.1.57", "2.1.58", "2.1.59", "2.1.61", "2.1.64", "2.1.67"}));
    EXPECT_EQ(tjek_skema(db), QStringList());
    // Every index of a new database, except the one that the bare name already gives.
    QStringList forventet = egne_indekser(ny.db());
    forventet.removeOne(QStringLiteral("Elementer_post"));
    EXPECT_EQ(egne_indekser(db), forventet);
    EXPECT_EQ(raekker(db, "SELECT name FROM pragma_index_info('Begivenheder_art')"), QStringList {"art"});
    // The archive's own order of the further columns is kept; the positions read stay.
    EXPECT_EQ(db.kolonner("Filer").mid(13), (QStringList {"filtype", "korvoikon", "fingeraftryk"}));

    const QString foer = test::dump(db);
    const Opgraderingsresultat igen = koer();
    EXPECT_EQ(igen.fejl, QStringList());
    EXPECT_EQ(test::dump(db), foer);
}

TEST_F(FraTidligereBygning, VarighederFlytterTil25Til30MedDeresHenvisninger)
{
    Database &db = t.db();
    const Opgraderingsresultat res = koer();
    EXPECT_EQ(res.fejl, QStringList());

    test::TestDatabase ny;
    EXPECT_EQ(varigheder(db), varigheder(ny.db()));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM måleenheder WHERE autonr BETWEEN 16 AND 21")).toInt(), 0);
    EXPECT_EQ(raekker(db, "SELECT autonr, tabel, Metode FROM Elementer ORDER BY autonr"),
              (QStringList {"1|-8|26", "2|-8|30", "3|-3|17"}));
    EXPECT_EQ(raekker(db, "SELECT Metode FROM Elementer_slettet WHERE autonr = 4"), QStringList {"27"});
    // Only the unit of a measurement was a unit number.
    EXPECT_EQ(raekker(db, "SELECT tabel, felt, foerkode FROM log ORDER BY autonr"),
              (QStringList {"-8|6|25", "-8|4|16", "1|6|16"}));
    EXPECT_EQ(raekker(db, "SELECT foerkode FROM log_slettet2"), QStringList {"27"});
    EXPECT_EQ(raekker(db, "SELECT autonr, beskrivelse, unik, slettet FROM nummerserier WHERE autonr = 7"),
              QStringList {"7|Materialenummer i samlingen|1|0"});
    EXPECT_EQ(res.bemaerkninger.size(), 7); // the last: the event index waits for its builder
}

// Numbers the archive uses for units and a series of its own are never taken over.
TEST_F(FraTidligereBygning, ArkivetsEgenEnhedOgSerieOverskrivesIkke)
{
    Database &db = t.db();
    db.udfoer(QStringLiteral("INSERT INTO måleenheder (autonr, navn, gruppe, faktor) VALUES (26, 'Alen', 2, 0.6277)"));
    db.udfoer(
        QStringLiteral("INSERT INTO Elementer (autonr, tabel, post, Hovedfelt, Metode) VALUES (9, -8, 5, 2, 26)"));
    db.udfoer(
        QStringLiteral("INSERT INTO nummerserier (autonr, beskrivelse, kode, unik) VALUES (7, 'Negativer', 'N', 0)"));

    const Opgraderingsresultat res = koer();

    EXPECT_EQ(res.fejl, QStringList());
    EXPECT_EQ(raekker(db, "SELECT autonr, navn FROM måleenheder WHERE autonr IN (17, 25, 26, 27, 30) ORDER BY autonr"),
              (QStringList {"17|Minutter", "25|Sekunder", "26|Alen", "27|Timer", "30|Timer:Minutter:Sekunder"}));
    EXPECT_EQ(raekker(db, "SELECT autonr, Metode FROM Elementer WHERE tabel = -8 ORDER BY autonr"),
              (QStringList {"1|17", "2|30", "9|26"}));
    EXPECT_EQ(raekker(db, "SELECT beskrivelse FROM nummerserier WHERE autonr = 7"), QStringList {"Negativer"});
    const QString noter = res.bemaerkninger.join(QLatin1Char('\n'));
    EXPECT_TRUE(noter.contains(QStringLiteral("Måleenhed nr. 26 er arkivets egen (\"Alen\")"))) << noter.toStdString();
    EXPECT_TRUE(noter.contains(QStringLiteral("Nummerserie nr. 7 er arkivets egen (\"Negativer\")")))
        << noter.toStdString();
}
