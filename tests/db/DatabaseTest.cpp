/*
 * Checks the Database wrapper and the SqlTekst quoting helpers against SQLite. The Database tests
 * cover opening, creating and in-memory construction, the numbers and texts carried by KorvoFejl,
 * rollback of plain and nested transactions, lock waits between two connections, and reuse of
 * cached statements. The SqlTekst tests check how cit, felt_tekst and citer_navn quote values and
 * names. Each test makes its own temporary folder or database, so no state passes between tests.
 * Where a second workstation is needed, a test takes a second connection to the same file.
 */
#include "db/Database.h"
#include "db/SqlTekst.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::db;

TEST(Database, AabnerAldrigEnFilDerIkkeFindes)
{
    QTemporaryDir mappe;
    const QString sti = mappe.filePath(QStringLiteral("mangler.korvo"));
    try {
        Database::aabn(sti);
        FAIL() << "skulle kaste";
    } catch (const KorvoFejl &f) {
        EXPECT_EQ(f.nummer(), KorvoFejl::FilFindesIkke);
    }
    // Opening a missing path must not leave a new empty file behind, which SQLite's default open
    // mode would create.
    EXPECT_FALSE(QFile::exists(sti));
}

TEST(Database, EnTekstfilErIkkeEnDatabase)
{
    QTemporaryDir mappe;
    const QString sti = mappe.filePath(QStringLiteral("tekst.korvo"));
    QFile f(sti);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Repeated 20 times, the line gives about 1,500 bytes of text, so the file is not empty and
    // must still be refused as IkkeEnDatabase.
    f.write(QByteArray("Dette er ikke en database, men en helt almindelig tekstfil med nok bytes i.\n").repeated(20));
    f.close();
    try {
        Database::aabn(sti);
        FAIL() << "skulle kaste";
    } catch (const KorvoFejl &e) {
        EXPECT_EQ(e.nummer(), KorvoFejl::IkkeEnDatabase);
    }
}

TEST(Database, OpretterIkkeOvenPaaEnEksisterendeFil)
{
    test::TestDatabase t(false);
    // A file already exists at this path, so opret_fil must throw rather than build a database
    // over it.
    EXPECT_THROW(Database::opret_fil(t.sti()), KorvoFejl);
}

TEST(Database, SqlFejlBeholderSQLitesNummer)
{
    auto db = Database::i_hukommelsen();
    try {
        db->udfoer(QStringLiteral("SELECT * FROM findes_ikke WHERE a = ?1"), {1});
        FAIL();
    } catch (const KorvoFejl &f) {
        EXPECT_EQ(f.nummer(), 1); // SQLITE_ERROR
        // The text begins with SQLite's number and two spaces, "1  " for SQLITE_ERROR, and the
        // description names the missing table.
        EXPECT_TRUE(f.tekst().startsWith(QStringLiteral("1  ")));
        EXPECT_TRUE(f.beskrivelse().contains(QStringLiteral("findes_ikke")));
    }
}

TEST(Database, TransaktionRullerTilbageVedUndtagelse)
{
    test::TestDatabase t;
    auto &db = t.db();
    // One committed row goes in before the transaction, so the count afterwards tells whether
    // 'Under' was undone: 1 means only 'Før' is left.
    db.udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Før')"));
    EXPECT_THROW(db.transaktion([&] {
        db.udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Under')"));
        throw KorvoFejl(42, QStringLiteral("afbrudt"));
    }),
                 KorvoFejl);
    // The thrown exception must leave no transaction open; the next transaction below then commits
    // by itself, and the count goes from 1 to 2.
    EXPECT_FALSE(db.i_transaktion());
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM aktorer")).toInt(), 1);

    db.transaktion([&] { db.udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Efter')")); });
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT count(*) FROM aktorer")).toInt(), 2);
}

TEST(Database, IndreTransaktionRullerKunSigSelvTilbage)
{
    test::TestDatabase t;
    auto &db = t.db();
    db.transaktion([&] {
        db.udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Ydre')"));
        try {
            // This transaction opens inside the outer one and throws, which undoes only its own
            // insert; the outer one still commits, so group_concat gives just "Ydre".
            db.transaktion([&] {
                db.udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES ('Indre')"));
                throw KorvoFejl(1, QStringLiteral("indre fejl"));
            });
        } catch (const KorvoFejl &) {
        }
    });
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT group_concat(Navn) FROM aktorer")).toString(), QStringLiteral("Ydre"));
}

TEST(Database, EnAndenForbindelseVenterIkkeEvigtPaaEnLaas)
{
    test::TestDatabase t;
    auto anden = t.ny_forbindelse();
    // BEGIN IMMEDIATE takes the write lock on the first connection at once, so the second
    // connection's insert meets a held lock and must fail marked erLaast rather than wait forever.
    t.db().udfoer(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        anden->udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES (?1)"), {QStringLiteral("x")});
        FAIL() << "skulle være låst";
    } catch (const KorvoFejl &f) {
        EXPECT_TRUE(f.erLaast());
    }
    // Ends the open BEGIN IMMEDIATE, so the first connection holds no lock when the test finishes.
    t.db().udfoer(QStringLiteral("ROLLBACK"));
}

TEST(SqlTekst, CitGiverTekstDerGemmesUaendret)
{
    auto db = Database::i_hukommelsen();
    db->udfoer(QStringLiteral("CREATE TABLE t (v TEXT)"));
    // Apostrophes, double quotes, doubled apostrophes, a lone apostrophe and a null string; each
    // is placed between single quotes through cit and must read back as it was.
    const QStringList vaerdier = {QStringLiteral("Søren's \"gård\""), QStringLiteral("'"), QStringLiteral("\"\""),
                                  QStringLiteral("a''b"), QString()};
    for (const QString &v : vaerdier) {
        db->udfoer(QStringLiteral("DELETE FROM t"));
        // SQL text shown to users or stored: the value between quotes through cit.
        db->udfoer(QStringLiteral("INSERT INTO t VALUES ('") + cit(v) + QStringLiteral("')"));
        EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT v FROM t")).toString(), v.isNull() ? QString() : v)
            << qPrintable(v);
    }
    // An invalid QVariant quotes to an empty string, so it becomes '' inside the quotes.
    EXPECT_EQ(cit(QVariant()), QString());
}

TEST(SqlTekst, FeltTekstErTomForNullOgSlutterVedNul)
{
    EXPECT_EQ(felt_tekst(QVariant()), QString());
    EXPECT_EQ(felt_tekst(QVariant(QString())), QString());
    // An embedded NUL ends the text: "ab", NUL, "cd" gives "ab".
    EXPECT_EQ(felt_tekst(QVariant(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"))), QStringLiteral("ab"));
    EXPECT_EQ(felt_tekst(QVariant(qint64(42))), QStringLiteral("42"));
    // All eight significant digits are kept; a plain six-digit rendering would give "1850.02".
    EXPECT_EQ(felt_tekst(QVariant(1850.0204)), QStringLiteral("1850.0204"));
}

TEST(SqlTekst, NavneUdenforSkemaetAfvises)
{
    // A name is wrapped in double quotes and may hold non-ASCII letters such as å; a semicolon
    // with spaces, an embedded double quote or an empty name throws.
    EXPECT_EQ(citer_navn(QStringLiteral("måleenheder")), QStringLiteral("\"måleenheder\""));
    EXPECT_THROW(citer_navn(QStringLiteral("navn; DROP TABLE x")), KorvoFejl);
    EXPECT_THROW(citer_navn(QStringLiteral("a\"b")), KorvoFejl);
    EXPECT_THROW(citer_navn(QString()), KorvoFejl);
}

TEST(Database, ConcatBehandlerNullSomTomTekst)
{
    auto db = Database::i_hukommelsen();
    // concat skips NULL and writes 4.0 as "4": 'Journal ', 1923, '/', NULL, 4.0 give "Journal
    // 1923/4", while 2.5 stays "2.5".
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT concat('Journal ', ?1, '/', NULL, ?2)"), {1923, 4.0}).toString(),
              QStringLiteral("Journal 1923/4"));
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT concat(?1)"), {2.5}).toString(), QStringLiteral("2.5"));
}

TEST(Database, GenbrugteSaetningerHolderIngenLaasOgKanBrugesIndeniHinanden)
{
    test::TestDatabase t;
    auto &db = t.db();
    const QString antal = QStringLiteral("SELECT count(*) FROM aktorer WHERE Navn = ?1");
    // First run: no row is named x yet, so the count is 0.
    EXPECT_EQ(db.vaerdi(antal, {QStringLiteral("x")}).toInt(), 0);
    // Given back reset: another workstation writes at once, and the next run sees it.
    auto anden = t.ny_forbindelse();
    // The second connection commits its insert before the cached count runs again; because the
    // statement was reset when given back, it holds no read, so the new run returns 1.
    anden->transaktion(
        [&] { anden->udfoer(QStringLiteral("INSERT INTO aktorer (Navn) VALUES (?1)"), {QStringLiteral("x")}); });
    EXPECT_EQ(db.vaerdi(antal, {QStringLiteral("x")}).toInt(), 1);

    // The same SQL while it is in use gets a statement of its own.
    Saetning ydre(db, antal, true);
    // ydre is stepped onto its row and left open while vaerdi runs the same SQL text with "y", so
    // that call must get a separate statement and not reset ydre.
    ydre.bind(1, QStringLiteral("x"));
    ASSERT_TRUE(ydre.trin());
    EXPECT_EQ(db.vaerdi(antal, {QStringLiteral("y")}).toInt(), 0);
    // The inner run did not disturb ydre: its row still holds the count 1 for x.
    EXPECT_EQ(ydre.heltal(0), 1);

    // More statements than the cache holds: each still answers its own.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT ?1 + %1").arg(i), {1}).toInt(), i + 1);
    // Bindings are cleared when given back.
    db.vaerdi(antal, {QStringLiteral("x")});
    // No value is bound here; had the earlier binding to "x" stayed, the count would be 1. An
    // unbound ?1 is NULL, which equals nothing, so the answer is 0.
    EXPECT_EQ(db.vaerdi(antal).toInt(), 0);
}
