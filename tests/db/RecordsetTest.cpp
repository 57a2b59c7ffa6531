/*
 * Exercises Recordset over a test database that the fixture seeds with five actor rows, inserted
 * out of name order so that sorting can be seen. Each test opens a Recordset of one kind (Dynaset,
 * Snapshot, Tabel or FremadRettet) and checks navigation, bookmarks, searching, editing, or errors
 * thrown as KorvoFejl. A Dynaset is expected to read row contents fresh each time, but to keep its
 * list of keys until genindlaes is called. A Snapshot is expected to keep the rows it read. Edits
 * run in the order rediger or tilfoej_ny, then saet, then opdater or annuller.
 */
#include "db/Recordset.h"
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::db;

namespace {

// Each test gets its own fixture and therefore its own TestDatabase in t, so rows added by one
// test never reach another, and every test starts with exactly the five seeded actors.
class RecordsetTest : public ::testing::Test
{
protected:
    // autonr follows insert order, so Møller gets 1 and Åberg gets 5; later tests rely on this,
    // such as the autonr 1 search finding Møller and the added row getting 6.
    void SetUp() override
    {
        // Five actors; names out of key order so the query's order shows.
        for (const char *n : {"Møller", "Andersen", "Østergaard", "Bech", "Åberg"})
            t.db().udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES (?1)"), {QString::fromUtf8(n)});
    }

    // Walks the whole set from the first row and leaves rs at eof, so a caller that reads
    // afterwards must move first. The column name is given as NAVN here and navn elsewhere, and
    // both reach the same column.
    QStringList navne(Recordset &rs)
    {
        QStringList ud;
        for (rs.flyt_foerste(); !rs.eof(); rs.flyt_naeste())
            ud << rs.tekst(QStringLiteral("NAVN"));
        return ud;
    }

    test::TestDatabase t;
    // The tests expect this order to be Andersen, Bech, Møller, Østergaard, Åberg, with Østergaard
    // before Åberg; positions 0 to 4 in the tests below follow it.
    const QString efter_navn = QStringLiteral("SELECT * FROM aktorer ORDER BY navn");
};

} // namespace

TEST_F(RecordsetTest, DynasetFoelgerForespoergslensOrdenOgLaeserVedPosition)
{
    Recordset rs(t.db(), efter_navn, RecordsetArt::Dynaset);
    EXPECT_EQ(rs.antal(), 5);
    EXPECT_EQ(navne(rs),
              (QStringList {QStringLiteral("Andersen"), QStringLiteral("Bech"), QStringLiteral("Møller"),
                            QStringLiteral("Østergaard"), QStringLiteral("Åberg")}));
    rs.flyt_foerste();
    EXPECT_EQ(rs.vaerdi(2).toString(), QStringLiteral("Andersen")); // position 2 is Navn
    // The lower-case name matches column Navn at index 2, the same index that vaerdi(2) read.
    EXPECT_EQ(rs.kolonne_indeks(QStringLiteral("navn")), 2);
}

TEST_F(RecordsetTest, DynasetHarSnapshottetsRaekkerIDetsOrden)
{
    // The keys are collected by a query of their own; it must keep the rows and order of the
    // original, whatever its form.
    const QStringList forespoergsler = {
        QStringLiteral("SELECT * FROM aktorer ORDER BY navn DESC"),
        QStringLiteral("SELECT * FROM aktorer ORDER BY navn LIMIT 3 OFFSET 1"),
        QStringLiteral("SELECT DISTINCT * FROM aktorer WHERE autonr > ?1 ORDER BY navn"),
        QStringLiteral("SELECT a.*, b.autonr AS autonr FROM aktorer a JOIN aktorer b ON b.autonr = 6 - a.autonr "
                       "ORDER BY b.navn"),
        QStringLiteral("SELECT *, (SELECT count(*) FROM aktorer b WHERE b.navn < a.navn) AS foer FROM aktorer a "
                       "ORDER BY foer DESC"),
    };
    for (const QString &sql : forespoergsler) {
        SCOPED_TRACE(sql.toStdString());
        // Only the DISTINCT query has a ?1 placeholder; it gets 1, so autonr > 1 leaves four rows,
        // and the other queries run with no parameters.
        const QVariantList p = sql.contains(QLatin1Char('?')) ? QVariantList {1} : QVariantList {};
        Recordset dynaset(t.db(), sql, RecordsetArt::Dynaset, p);
        Recordset snapshot(t.db(), sql, RecordsetArt::Snapshot, p);
        EXPECT_EQ(dynaset.art(), RecordsetArt::Dynaset);
        // Both sets are read through navne, so this compares the row order as well as the rows.
        EXPECT_EQ(navne(dynaset), navne(snapshot));
        // Without this check, two empty sets would also pass the equality above.
        EXPECT_FALSE(navne(dynaset).isEmpty());
    }
}

TEST_F(RecordsetTest, BofOgEofVedKanterneOgTomtSaet)
{
    Recordset rs(t.db(), efter_navn, RecordsetArt::Dynaset);
    // A newly opened set that has rows starts on the first row, so it reaches bof only after
    // moving back past that row.
    EXPECT_FALSE(rs.bof());
    rs.flyt_forrige();
    EXPECT_TRUE(rs.bof());
    // At bof there is no current row, so reading throws, and so does moving back again.
    EXPECT_THROW(rs.vaerdi(0), KorvoFejl);
    EXPECT_THROW(rs.flyt_forrige(), KorvoFejl);
    rs.flyt_sidste();
    // flyt_sidste followed by flyt_naeste steps one past the last row to eof; another step beyond
    // eof throws.
    rs.flyt_naeste();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.flyt_naeste(), KorvoFejl);

    // No autonr is negative, so the set is empty: bof and eof hold together and absolut_position
    // reports -1 for no row.
    Recordset tom(t.db(), QStringLiteral("SELECT * FROM aktorer WHERE autonr < 0"), RecordsetArt::Dynaset);
    EXPECT_TRUE(tom.bof());
    EXPECT_TRUE(tom.eof());
    EXPECT_EQ(tom.antal(), 0);
    EXPECT_EQ(tom.absolut_position(), -1);
}

TEST_F(RecordsetTest, FindBogmaerkeOgPositioner)
{
    Recordset rs(t.db(), efter_navn, RecordsetArt::Dynaset);
    // The search text differs in case from the stored Østergaard and still matches, at position 3
    // in name order.
    ASSERT_TRUE(rs.find_foerste(QStringLiteral("navn"), QStringLiteral("ØSTERGAARD")));
    EXPECT_EQ(rs.absolut_position(), 3);
    const Bogmaerke b = rs.bogmaerke();
    EXPECT_FALSE(rs.find_foerste(QStringLiteral("navn"), QStringLiteral("Findes ikke")));
    EXPECT_EQ(rs.absolut_position(), 3); // no match keeps the position

    // Møller sits at position 2 while the cursor is on 3, so find_foerste does not only search
    // forward from the current row.
    ASSERT_TRUE(rs.find_foerste(QStringLiteral("autonr"), 1));
    EXPECT_EQ(rs.tekst(QStringLiteral("navn")), QStringLiteral("Møller"));
    rs.gaa_til(b);
    EXPECT_EQ(rs.tekst(QStringLiteral("navn")), QStringLiteral("Østergaard"));

    rs.saet_absolut_position(1);
    EXPECT_EQ(rs.tekst(QStringLiteral("navn")), QStringLiteral("Bech"));
    // 100 percent lands on the last row, Åberg at position 4; 50 percent of five rows lands on
    // position 2.
    rs.saet_procent_position(100);
    EXPECT_EQ(rs.tekst(QStringLiteral("navn")), QStringLiteral("Åberg"));
    EXPECT_DOUBLE_EQ(rs.procent_position(), 100.0);
    rs.saet_procent_position(50);
    EXPECT_EQ(rs.absolut_position(), 2);
    // Valid positions are 0 to 4, so 5 throws.
    EXPECT_THROW(rs.saet_absolut_position(5), KorvoFejl);
}

TEST_F(RecordsetTest, KlonHarEgenPositionOverSammeRaekker)
{
    Recordset rs(t.db(), efter_navn, RecordsetArt::Dynaset);
    rs.saet_absolut_position(2);
    // The clone starts at the original's position 2 (Møller) but moves on its own; bookmarks from
    // one work in the other because both cover the same rows.
    Recordset k = rs.klon();
    EXPECT_EQ(k.tekst(QStringLiteral("navn")), QStringLiteral("Møller"));
    k.flyt_foerste();
    EXPECT_EQ(rs.absolut_position(), 2);
    EXPECT_EQ(k.absolut_position(), 0);
    rs.gaa_til(k.bogmaerke());
    EXPECT_EQ(rs.tekst(QStringLiteral("navn")), QStringLiteral("Andersen"));
}

TEST_F(RecordsetTest, DynasetSerEnAndenForbindelsesRettelseOgGenindlaesFinderNyeRaekker)
{
    Recordset rs(t.db(), efter_navn, RecordsetArt::Dynaset);
    // A second connection writes to the same database while rs stays open.
    auto anden = t.ny_forbindelse();
    anden->udfoer(QStringLiteral("UPDATE aktorer SET Titel = 'smed' WHERE navn = 'Andersen'"));
    anden->udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Cortsen')"));
    rs.flyt_foerste();
    EXPECT_EQ(rs.tekst(QStringLiteral("titel")), QStringLiteral("smed")); // rows are read fresh
    EXPECT_EQ(rs.antal(), 5); // keys are not
    // genindlaes collects the keys again, which picks up Cortsen, and puts the cursor back on the
    // first row.
    rs.genindlaes();
    EXPECT_EQ(rs.antal(), 6);
    EXPECT_EQ(rs.absolut_position(), 0);
}

TEST_F(RecordsetTest, RedigerTilfoejOgSlet)
{
    Recordset rs(t.db(), efter_navn, RecordsetArt::Dynaset);
    // The current row is the first one, Andersen, which is why the database check below looks up
    // Andersen.
    rs.rediger();
    rs.saet(QStringLiteral("Titel"), QStringLiteral("købmand"));
    EXPECT_EQ(rs.tekst(QStringLiteral("titel")), QStringLiteral("købmand")); // the buffer shows the edit
    rs.opdater();
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT titel FROM aktorer WHERE navn = 'Andersen'")).toString(),
              QStringLiteral("købmand"));

    // tilfoej_ny opens a buffer for a new row; its autonr can be read before opdater and is 6, the
    // next number after the five seeded rows.
    rs.tilfoej_ny();
    const qint64 ny = rs.vaerdi(QStringLiteral("autonr")).toLongLong(); // known before the update
    rs.saet(QStringLiteral("navn"), QStringLiteral("Dahl"));
    rs.opdater();
    EXPECT_EQ(ny, 6);
    // sidst_aendret is a bookmark whose vaerdi holds the key of the row written last, so gaa_til
    // can reach the new row.
    EXPECT_EQ(rs.sidst_aendret().vaerdi, ny);
    EXPECT_EQ(rs.antal(), 6);
    rs.gaa_til(rs.sidst_aendret());
    EXPECT_EQ(rs.tekst(QStringLiteral("navn")), QStringLiteral("Dahl"));

    rs.flyt_foerste();
    // Deleting Andersen leaves no current row, but the position is kept, so flyt_naeste reaches
    // Bech.
    rs.slet();
    EXPECT_FALSE(rs.har_aktuel_post());
    rs.flyt_naeste(); // goes to the row after the deleted one
    EXPECT_EQ(rs.tekst(QStringLiteral("navn")), QStringLiteral("Bech"));
    EXPECT_EQ(rs.antal(), 5);
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT count(*) FROM aktorer")).toInt(), 5);
}

TEST_F(RecordsetTest, AnnullerKasserÆndringerne)
{
    Recordset rs(t.db(), efter_navn, RecordsetArt::Dynaset);
    rs.rediger();
    rs.saet(2, QStringLiteral("Ændret"));
    // annuller drops the buffer without writing, so column 2 shows the stored name again and no
    // row in the database has the edited name.
    rs.annuller();
    EXPECT_EQ(rs.tekst(2), QStringLiteral("Andersen"));
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT count(*) FROM aktorer WHERE navn = 'Ændret'")).toInt(), 0);
}

TEST_F(RecordsetTest, RaekkeSlettetAfEnAndenForbindelseGiverEgenFejl)
{
    Recordset rs(t.db(), efter_navn, RecordsetArt::Dynaset);
    // The key of the first row, read before the other connection deletes that row.
    const qint64 nr = rs.vaerdi(QStringLiteral("autonr")).toLongLong();
    rs.rediger();
    rs.saet(QStringLiteral("titel"), QStringLiteral("præst"));

    auto anden = t.ny_forbindelse();
    anden->udfoer(QStringLiteral("DELETE FROM aktorer WHERE autonr = ?1"), {nr});

    try {
        // opdater finds that the row under edit is gone and must throw PostSlettetAfAnden.
        rs.opdater();
        FAIL() << "opdateringen skulle opdage den slettede række";
    } catch (const KorvoFejl &f) {
        EXPECT_EQ(f.nummer(), KorvoFejl::PostSlettetAfAnden);
    }
    // Reading the row again shows it gone; deleting it reports the same.
    rs.annuller();
    // Moving forward and back makes the recordset read the row again, and that read marks the row
    // as deleted.
    rs.flyt_naeste();
    rs.flyt_forrige();
    EXPECT_TRUE(rs.aktuel_post_slettet());
    try {
        // Reading a row that is known to be gone throws PostSlettet, while deleting it throws
        // PostSlettetAfAnden.
        rs.vaerdi(0);
        FAIL();
    } catch (const KorvoFejl &f) {
        EXPECT_EQ(f.nummer(), KorvoFejl::PostSlettet);
    }
    try {
        rs.slet();
        FAIL();
    } catch (const KorvoFejl &f) {
        EXPECT_EQ(f.nummer(), KorvoFejl::PostSlettetAfAnden);
    }
}

TEST_F(RecordsetTest, JoinKanKunOpdatereNoeglensTabel)
{
    t.db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 4)"));
    t.db().udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn) VALUES (1, 1, 'Skøde')"));
    Recordset rs(t.db(),
                 QStringLiteral("SELECT m.*, j.Journalaar FROM Materiale m JOIN Journaler j ON j.autonr = m.Journal "
                                "WHERE j.Journalaar = ?1"),
                 RecordsetArt::Dynaset, {1923});
    ASSERT_EQ(rs.antal(), 1);
    // The join brings columns from Materiale and Journaler; the test expects Materiale as the only
    // table that edits are written to.
    EXPECT_EQ(rs.opdateringstabel().toLower(), QStringLiteral("materiale"));
    EXPECT_EQ(rs.vaerdi(QStringLiteral("journalaar")).toInt(), 1923);
    rs.rediger();
    // Journalaar comes from Journaler, so setting it throws, while the Materiale column navn can
    // be set and written.
    EXPECT_THROW(rs.saet(QStringLiteral("Journalaar"), 1924), KorvoFejl);
    rs.saet(QStringLiteral("navn"), QStringLiteral("Skøde på gården"));
    rs.opdater();
    EXPECT_EQ(rs.tekst(QStringLiteral("navn")), QStringLiteral("Skøde på gården"));
}

TEST_F(RecordsetTest, TabelMedIndeksOgSoeg)
{
    t.db().udfoer(QStringLiteral(
        "INSERT INTO filstier (sti, disk) VALUES ('/arkiv/b/', ''), ('/arkiv/a/', ''), ('/arkiv/c/', '')"));
    // Tabel opens a table by name rather than a query, which allows saet_indeks and soeg.
    Recordset rs(t.db(), QStringLiteral("filstier"), RecordsetArt::Tabel);
    // The test expects the index named navn to order rows by sti, so the cursor starts on
    // /arkiv/a/.
    rs.saet_indeks(QStringLiteral("navn"));
    EXPECT_EQ(rs.tekst(QStringLiteral("sti")), QStringLiteral("/arkiv/a/"));
    ASSERT_TRUE(rs.soeg(QStringLiteral("="), {QStringLiteral("/arkiv/c/")}));
    EXPECT_EQ(rs.vaerdi(QStringLiteral("autonr")).toInt(), 3);
    // >= finds the first row at or after the value: /arkiv/aa sorts after /arkiv/a/ (slash before
    // a) and before /arkiv/b/, so b is found.
    ASSERT_TRUE(rs.soeg(QStringLiteral(">="), {QStringLiteral("/arkiv/aa")}));
    EXPECT_EQ(rs.tekst(QStringLiteral("sti")), QStringLiteral("/arkiv/b/"));
    // < finds the nearest row before the value in index order, /arkiv/a/.
    ASSERT_TRUE(rs.soeg(QStringLiteral("<"), {QStringLiteral("/arkiv/b/")}));
    EXPECT_EQ(rs.tekst(QStringLiteral("sti")), QStringLiteral("/arkiv/a/"));
    EXPECT_FALSE(rs.soeg(QStringLiteral("="), {QStringLiteral("/findes/ikke/")}));
    // Text that is not one of the accepted comparison operators throws.
    EXPECT_THROW(rs.soeg(QStringLiteral("; DROP"), {1}), KorvoFejl);

    // PrimaryKey orders by autonr, so = 2 finds the second inserted row, /arkiv/a/.
    rs.saet_indeks(QStringLiteral("PrimaryKey"));
    ASSERT_TRUE(rs.soeg(QStringLiteral("="), {2}));
    EXPECT_EQ(rs.tekst(QStringLiteral("sti")), QStringLiteral("/arkiv/a/"));
    EXPECT_THROW(rs.saet_indeks(QStringLiteral("findes_ikke")), KorvoFejl);
}

TEST_F(RecordsetTest, TabelUdenAutonrRedigeresVedRowid)
{
    // Opened by table name as a Dynaset; the schema seeds exactly one row in this table.
    Recordset rs(t.db(), QStringLiteral("sidst_rettet"), RecordsetArt::Dynaset);
    ASSERT_EQ(rs.antal(), 1);
    rs.rediger();
    rs.saet(QStringLiteral("opslag"), QStringLiteral("2026-12-12 10:00:00.000"));
    rs.opdater();
    EXPECT_EQ(t.db().vaerdi(QStringLiteral("SELECT opslag FROM sidst_rettet")).toString(),
              QStringLiteral("2026-12-12 10:00:00.000"));
}

TEST_F(RecordsetTest, SnapshotHolderRaekkerneOgErSkrivebeskyttet)
{
    Recordset rs(t.db(), efter_navn, RecordsetArt::Snapshot);
    // This update changes every name, yet the snapshot still gives Andersen first because it keeps
    // the rows it read when opened.
    t.db().udfoer(QStringLiteral("UPDATE aktorer SET navn = 'Ændret'"));
    EXPECT_EQ(navne(rs).first(), QStringLiteral("Andersen"));
    EXPECT_THROW(rs.rediger(), KorvoFejl);
    // The search ignores case and finds Bech at position 1, even though the table itself no longer
    // holds that name.
    EXPECT_TRUE(rs.find_foerste(QStringLiteral("navn"), QStringLiteral("bech")));
    EXPECT_EQ(rs.absolut_position(), 1);
    // genindlaes runs the query again, so the new names show.
    rs.genindlaes();
    EXPECT_EQ(rs.tekst(QStringLiteral("navn")), QStringLiteral("Ændret"));
}

TEST_F(RecordsetTest, FremadrettetGaarEnGangIgennem)
{
    // A FremadRettet set starts on the first row and moves forward only; going back or jumping to
    // the end throws.
    Recordset rs(t.db(), efter_navn, RecordsetArt::FremadRettet);
    QStringList set;
    while (!rs.eof()) {
        set << rs.tekst(QStringLiteral("navn"));
        rs.flyt_naeste();
    }
    EXPECT_EQ(set.size(), 5);
    // The count is known once the walk has reached eof.
    EXPECT_EQ(rs.antal(), 5);
    EXPECT_THROW(rs.flyt_forrige(), KorvoFejl);
    EXPECT_THROW(rs.flyt_sidste(), KorvoFejl);
    // The statement is finished: another connection can write at once.
    auto anden = t.ny_forbindelse();
    EXPECT_NO_THROW(anden->udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Ny')")));
}

TEST_F(RecordsetTest, UkendtTabelOgKolonneGiverKlarFejl)
{
    EXPECT_THROW(Recordset(t.db(), QStringLiteral("findes_ikke"), RecordsetArt::Dynaset), KorvoFejl);
    // A table name with extra SQL attached is rejected like an unknown table.
    EXPECT_THROW(Recordset(t.db(), QStringLiteral("aktorer; DROP TABLE aktorer"), RecordsetArt::Dynaset), KorvoFejl);
    Recordset rs(t.db(), QStringLiteral("aktorer"), RecordsetArt::Dynaset);
    EXPECT_THROW(rs.vaerdi(QStringLiteral("findes_ikke")), KorvoFejl);
    // 99 lies beyond the table's columns.
    EXPECT_THROW(rs.vaerdi(99), KorvoFejl);
}
