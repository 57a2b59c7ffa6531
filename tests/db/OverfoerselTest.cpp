/*
 * Tests moving an archive out of and into a database file through the command runner koer. It
 * covers import from mdb-export CSV folders of two older shapes, export to CSV or JSON lines with
 * a manifest, and a full round trip back. Helpers build an archive in an older shape with awkward
 * values, write it as mdb-export would, and hash a file or folder so a test can show a source was
 * left untouched. Each test checks the exit code, the texts on ud and fejl, and the result's rows
 * against the source. A bad source must give exit code 2, a Danish message, and neither a target
 * nor a lock file.
 */
#include "db/Overfoersel.h"
#include "db/AdminKoersel.h"
#include "db/Database.h"
#include "db/NyDatabase.h"
#include "db/Skema.h"
#include "db/SqlTekst.h"
#include "demo/DemoArkiv.h"
#include "opgradering/GamleDatabaser.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace korvo;
using korvo::test::koer;
using korvo::test::Koersel;
using namespace korvo::db;

namespace {

// Every file of a folder (or one file) with its hash, to show that a source stays untouched.
QMap<QString, QByteArray> aftryk(const QString &sti)
{
    QMap<QString, QByteArray> ud;
    const QFileInfo fi(sti);
    // A path that is not a folder is hashed as one file; for a folder, only the plain files
    // directly inside it are taken, keyed by file name.
    const QFileInfoList filer = fi.isDir() ? QDir(sti).entryInfoList(QDir::Files) : QFileInfoList {fi};
    for (const QFileInfo &f : filer) {
        QFile fil(f.absoluteFilePath());
        fil.open(QIODevice::ReadOnly);
        // SHA-256 of the whole content: equal maps before and after show that no file was changed,
        // added or removed.
        ud.insert(f.fileName(), QCryptographicHash::hash(fil.readAll(), QCryptographicHash::Sha256));
    }
    return ud;
}

QByteArray mdb_citer(const QString &t)
{
    QByteArray u = t.toUtf8();
    // Inner quotes are doubled and the whole is wrapped: a"b becomes "a""b".
    u.replace('"', "\"\"");
    return '"' + u + '"';
}

// A folder as mdb-export writes it with -D/-T "%Y-%m-%d %H:%M:%S": header unquoted, text, memo and
// dates quoted with doubled quotes, NULL as nothing, doubles with 16 digits, rows ending in LF.
// Jet keeps yes as -1; mdb-export prints 1 — ja says which.
void skriv_som_mdb_export(Database &db, const QString &mappe, const QByteArray &ja)
{
    QDir().mkpath(mappe);
    QStringList tabeller;
    // A full-text index is no table of the archive: it is built again from its content table.
    Saetning t(db,
               QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' AND "
                              "name NOT IN (SELECT name FROM pragma_table_list WHERE type IN ('virtual', 'shadow'))"));
    // Only ordinary tables are collected; the subquery drops virtual tables and the shadow tables
    // SQLite keeps for them.
    while (t.trin())
        tabeller << t.vaerdi(0).toString();
    for (const QString &tabel : std::as_const(tabeller)) {
        QFile f(QDir(mappe).filePath(tabel + QStringLiteral(".csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // ORDER BY rowid writes rows in key order, so the CSV follows the source's row order.
        Saetning s(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(citer_navn(tabel)));
        QByteArray ud;
        for (int i = 0; i < s.antal_kolonner(); ++i)
            ud += (i ? "," : "") + s.kolonnenavn(i).toUtf8();
        ud += '\n';
        while (s.trin()) {
            for (int i = 0; i < s.antal_kolonner(); ++i) {
                if (i)
                    ud += ',';
                const KolonneDef *k = find_kolonne(tabel, s.kolonnenavn(i));
                const QVariant v = s.vaerdi(i);
                // The comma before this field is already written, so NULL leaves nothing between
                // two commas, unlike an empty text, which is written as "".
                if (s.er_null(i))
                    continue;
                // A true yes/no value is written as the given ja bytes, "-1" or "1" depending on
                // the shape, and false is always "0".
                if (k && k->type == KolonneType::JaNej) {
                    ud += v.toInt() ? ja : QByteArray("0");
                } else if (v.typeId() == QMetaType::Double) {
                    char b[40];
                    // %.16g prints at most 16 significant digits, as mdb-export does; 1/3 becomes
                    // 0.3333333333333333, which does not read back to the same double.
                    std::snprintf(b, sizeof b, "%.16g", v.toDouble());
                    ud += b;
                } else if (v.typeId() == QMetaType::LongLong) {
                    ud += QByteArray::number(v.toLongLong());
                } else {
                    // Text, memo and dates all end up quoted here, with inner quotes doubled.
                    ud += mdb_citer(v.toString());
                }
            }
            ud += '\n';
        }
        f.write(ud);
    }
}

// Holds doubled quotes, a comma, a CRLF and a bare LF, and Danish letters; each takes a different
// CSV path (quoting, line breaks inside a field, UTF-8) that must come through the import
// unchanged.
const QString memo = QStringLiteral("Han sagde \"hej\", og så gik han.\r\nNæste linje: æøå ÆØÅ\nslut, \"\"");

// A new database in an older shape with the awkward values an archive holds.
void byg_gammelt_arkiv(const QString &sti, bool v2_0)
{
    auto db = opret_ny_database(sti);
    // The helper then reshapes the new file into the older version chosen by v2_0.
    v2_0 ? test::gammel_2_0(*db) : test::gammel_2_1_20(*db);
    db->udfoer(QStringLiteral("INSERT INTO Journaler (autonr, Journalaar, Journalnummer, Bemaerkninger) "
                              "VALUES (7, 1987, 12, ?1)"),
               {memo});
    // dato2 carries nine decimals, so the import must keep the double's bits after the 16-digit
    // CSV text.
    db->udfoer(QStringLiteral("INSERT INTO perioder (autonr, navn, tekst, dato1, dato2, usik1, navngiven) "
                              "VALUES (40, 'Høstmarked', 'høst, 1987', 1987.0912, 1987.091523595, 1, 1)"));
    db->udfoer(QStringLiteral("INSERT INTO log (tabel, felt, post, tekst, af, datering, foertekst) "
                              "VALUES (0, 3, 7, 1, 1, '1999-12-31 23:59:58', ?1)"),
               {memo});
    // The description holds a comma and quotes, which must come back whole.
    db->udfoer(QStringLiteral("INSERT INTO Filer (autonr, Arbejdskopi, Original, Sti, beskrivelse, Adgang) "
                              "VALUES (3, 'a.jpg', 'a.tif', 1, 'Et billede, \"stort\"', 2)"));
}

} // namespace

// ---- CSV reading ---------------------------------------------------------------------------

TEST(CsvLaeser, CitaterLinjeskiftOgNull)
{
    // Five records: the header; a row with a quoted field holding doubled quotes and a comma, then
    // an empty unquoted field; a row whose first field spans two lines; and a last row with CRLF
    // inside quotes and no final newline.
    QByteArray csv = "a,b,c\r\n"
                     "1,\"x \"\"y\"\", z\",\n"
                     "\"to\nlinjer\",\"\",-1\n"
                     "\"æøå\r\nÆØÅ\",2.5,\"\"\"\"";
    QBuffer buf(&csv);
    buf.open(QIODevice::ReadOnly);
    CsvLaeser l(buf);
    QList<CsvFelt> f;
    ASSERT_TRUE(l.naeste(f));
    ASSERT_EQ(f.size(), 3);
    ASSERT_TRUE(l.naeste(f));
    EXPECT_EQ(f.at(1).tekst, QByteArray("x \"y\", z"));
    EXPECT_TRUE(f.at(1).citeret);
    EXPECT_TRUE(f.at(2).tekst.isEmpty());
    // Without quotes an empty field means NULL; "" is the empty text, which is why citeret is kept
    // for each field.
    EXPECT_FALSE(f.at(2).citeret); // NULL
    ASSERT_TRUE(l.naeste(f));
    EXPECT_EQ(l.linje(), 3);
    EXPECT_EQ(f.at(0).tekst, QByteArray("to\nlinjer"));
    EXPECT_TRUE(f.at(1).tekst.isEmpty());
    EXPECT_TRUE(f.at(1).citeret); // the empty text
    ASSERT_TRUE(l.naeste(f));
    EXPECT_EQ(l.linje(), 5);
    EXPECT_EQ(QString::fromUtf8(f.at(0).tekst), QStringLiteral("æøå\r\nÆØÅ"));
    // The field """" is a quoted field holding one doubled quote, which reads as a single ".
    EXPECT_EQ(f.at(2).tekst, QByteArray("\""));
    EXPECT_FALSE(l.naeste(f));

    // A quote that is opened and never closed before the input ends must throw, not return part of
    // a record.
    QByteArray afkortet = "a,b\n1,\"halv tekst\n";
    QBuffer b2(&afkortet);
    b2.open(QIODevice::ReadOnly);
    CsvLaeser l2(b2);
    ASSERT_TRUE(l2.naeste(f));
    EXPECT_THROW(l2.naeste(f), KorvoFejl);
}

// ---- Import from mdb-export CSV of older shapes ------------------------------------------

struct GammeltArkiv
{
    const char *navn;
    bool v2_0;
    // The bytes written for a true yes/no value in this shape's CSV.
    QByteArray ja;
};

class ImportFraMdbExport : public ::testing::TestWithParam<GammeltArkiv>
{
};

TEST_P(ImportFraMdbExport, GiverEnDatabaseAfDenneVersionMedHverVaerdi)
{
    QTemporaryDir mappe;
    const QString gammel = mappe.filePath(QStringLiteral("gammel.korvo"));
    const QString csv = mappe.filePath(QStringLiteral("csv"));
    const QString ny = mappe.filePath(QStringLiteral("ny/arkiv.korvo"));
    QDir().mkpath(mappe.filePath(QStringLiteral("ny")));
    byg_gammelt_arkiv(gammel, GetParam().v2_0);
    {
        auto db = Database::aabn(gammel);
        skriv_som_mdb_export(*db, csv, GetParam().ja);
    }
    // The CSV folder is hashed before the import, to show afterwards that the import wrote nothing
    // into its source.
    const auto foer = aftryk(csv);

    // The runner's result gives the exit code in kode and the two output streams in ud and fejl; 0
    // means a clean import.
    const Koersel k = koer({QStringLiteral("importer"), csv, ny});
    ASSERT_EQ(k.kode, 0) << k.ud.toStdString() << k.fejl.toStdString();
    // The per-table summary goes to ud, while progress lines such as "Indlæser perioder" go to
    // fejl.
    EXPECT_TRUE(k.ud.contains(QStringLiteral("Journaler:")));
    EXPECT_TRUE(k.fejl.contains(QStringLiteral("Indlæser perioder"))); // progress
    EXPECT_EQ(aftryk(csv), foer);
    // The new file must pass the program's own check, which prints exactly "OK" and a newline.
    const Koersel tjek = koer({QStringLiteral("tjek"), ny});
    EXPECT_EQ(tjek.ud, QStringLiteral("OK\n"));

    auto db = Database::aabn(ny);
    // The result is stamped with this program's version, not with the older shape it came from.
    EXPECT_EQ(
        db->vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type='KorvoVersion'")).toString(),
        programversion());
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT Bemaerkninger FROM Journaler WHERE autonr = 7")).toString(), memo);
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT foertekst FROM log WHERE post = 7")).toString(), memo);
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT datering FROM log WHERE post = 7")).toString(),
              QStringLiteral("1999-12-31 23:59:58"));
    // DateNumbers keep their bits.
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT dato1 FROM perioder WHERE autonr = 40")).toDouble(), 1987.0912);
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT dato2 FROM perioder WHERE autonr = 40")).toDouble(), 1987.091523595);
    // usik2 is not set in the source insert and reads 0; navngiven's yes arrives as 1 whichever ja
    // text the CSV used.
    EXPECT_EQ(test::raekker(*db, QStringLiteral("SELECT usik1, usik2, navngiven FROM perioder WHERE autonr = 40")),
              QStringList {QStringLiteral("1|0|1")});
    EXPECT_EQ(test::raekker(*db, QStringLiteral("SELECT beskrivelse, arbkopi_str, henv FROM Filer WHERE autonr = 3")),
              QStringList {QStringLiteral("Et billede, \"stort\"|0|0")});
    // Every row of every source table arrived.
    auto kilde = Database::aabn(gammel);
    // Row counts of a sample of tables, including a shadow table, must match the source database.
    for (const QString &t : {QStringLiteral("Journaler"), QStringLiteral("opslag"), QStringLiteral("Brugere"),
                             QStringLiteral("log"), QStringLiteral("Filer_slettet")}) {
        const QString sql = QStringLiteral("SELECT count(*) FROM %1").arg(t);
        EXPECT_EQ(db->vaerdi(sql).toInt(), kilde->vaerdi(sql).toInt()) << t.toStdString();
    }

    // A second run on the same target refuses and leaves it as it is.
    const auto maal = aftryk(ny);
    // Exit code 2 with "findes allerede", and the target's hash shows the second run left it
    // exactly as it was.
    const Koersel igen = koer({QStringLiteral("importer"), csv, ny});
    EXPECT_EQ(igen.kode, 2);
    EXPECT_TRUE(igen.fejl.contains(QStringLiteral("findes allerede"))) << igen.fejl.toStdString();
    EXPECT_EQ(aftryk(ny), maal);
}

// Two shapes, v2.0 writing yes as -1 and v2.1.20 writing yes as 1; the lambda makes navn the
// test's name.
INSTANTIATE_TEST_SUITE_P(Former, ImportFraMdbExport,
                         ::testing::Values(GammeltArkiv {"v2_0_ja_som_minus1", true, "-1"},
                                           GammeltArkiv {"v2_1_20_ja_som_1", false, "1"}),
                         [](const auto &p) { return std::string(p.param.navn); });

TEST(ImportRapport, AfvisteRaekkerOgTalDerKanHaveMistetCifre)
{
    QTemporaryDir mappe;
    const QString gammel = mappe.filePath(QStringLiteral("gammel.korvo"));
    const QString csv = mappe.filePath(QStringLiteral("csv"));
    byg_gammelt_arkiv(gammel, false);
    {
        auto db = Database::aabn(gammel);
        skriv_som_mdb_export(*db, csv, "1");
    }
    // Rows appended to a valid export, one per case in the report: rounded factor, plain factor,
    // bad integer, duplicate key.
    QFile f(QDir(csv).filePath(QStringLiteral("måleenheder.csv")));
    ASSERT_TRUE(f.open(QIODevice::Append));
    // autonr, navn, gruppe, grundenhed, faktor: a factor 1/3 as mdb-export rounds it; a group that
    // is no number; a key that is there already.
    f.write("900,\"tredjedel\",1,0,0.3333333333333333\n"
            "901,\"kvart\",1,0,0.25\n"
            "902,\"fejl\",\"mange\",0,1\n"
            "900,\"igen\",1,0,1\n");
    f.close();

    const QString ny = mappe.filePath(QStringLiteral("ny.korvo"));
    // Exit code 1: the import finished but reports refused rows or doubtful values.
    const Koersel k = koer({QStringLiteral("importer"), csv, ny});
    EXPECT_EQ(k.kode, 1) << k.fejl.toStdString();
    const QStringList linjer = k.ud.split(QLatin1Char('\n'));
    const auto linje = [&](const QString &del) {
        for (const QString &l : linjer) {
            if (l.contains(del))
                return l;
        }
        return QString();
    };
    // Row 902 and the second 900 are refused, so the måleenheder line says "afvist 2".
    EXPECT_TRUE(linje(QStringLiteral("måleenheder:")).contains(QStringLiteral("afvist 2"))) << k.ud.toStdString();
    EXPECT_TRUE(linje(QStringLiteral("\"mange\" er ikke et heltal")).contains(QStringLiteral("afvist")));
    EXPECT_TRUE(linje(QStringLiteral("samme værdi i måleenheder.autonr")).contains(QStringLiteral("afvist")))
        << k.ud.toStdString();
    // The report must give a Danish reason; SQLite's own "constraint" wording must not reach ud.
    EXPECT_TRUE(linje(QStringLiteral("constraint")).isEmpty()) << "the engine's English text leaks";
    // The 16-digit factor has as many digits as mdb-export prints, so the true value may have been
    // rounded and is flagged; 0.25 is short and gets no line.
    EXPECT_TRUE(linje(QStringLiteral("0.3333333333333333")).contains(QStringLiteral("mistet sidste ciffer")));
    EXPECT_TRUE(linje(QStringLiteral("0.25")).isEmpty());
    // The doubtful value is still written; the refused rows are not.
    auto db = Database::aabn(ny);
    // The doubtful row 900 and row 901 are written; 902 and the duplicate of 900 are not.
    EXPECT_EQ(test::raekker(*db, QStringLiteral("SELECT autonr, navn FROM måleenheder WHERE autonr >= 900")),
              (QStringList {QStringLiteral("900|tredjedel"), QStringLiteral("901|kvart")}));
}

// ---- Bad sources ---------------------------------------------------------------------------

struct DaarligKilde
{
    const char *navn;
    std::function<QString(const QString &csv, const QString &mappe)> oedelaeg; // returns the source to use
    QString besked;
};

class DaarligeKilder : public ::testing::TestWithParam<DaarligKilde>
{
};

TEST_P(DaarligeKilder, GiverDanskBeskedFjernerMaaletOgRoererIkkeKilden)
{
    QTemporaryDir mappe;
    const QString gammel = mappe.filePath(QStringLiteral("gammel.korvo"));
    const QString csv = mappe.filePath(QStringLiteral("csv"));
    byg_gammelt_arkiv(gammel, false);
    {
        auto db = Database::aabn(gammel);
        skriv_som_mdb_export(*db, csv, "1");
    }
    // Each case damages the fresh export or builds a file next to it, and returns the path given
    // to importer.
    const QString kilde = GetParam().oedelaeg(csv, mappe.path());
    const auto foer = aftryk(kilde);
    const QString ny = mappe.filePath(QStringLiteral("ny.korvo"));
    const Koersel k = koer({QStringLiteral("importer"), kilde, ny});
    EXPECT_EQ(k.kode, 2);
    EXPECT_TRUE(k.fejl.contains(GetParam().besked)) << k.fejl.toStdString();
    // A failed import removes both the target and its ".laas" file.
    EXPECT_FALSE(QFileInfo::exists(ny));
    EXPECT_FALSE(QFileInfo::exists(ny + QStringLiteral(".laas")));
    // The source's hash is unchanged, so even a refused import never writes into it.
    EXPECT_EQ(aftryk(kilde), foer);
}

INSTANTIATE_TEST_SUITE_P(
    Kilder, DaarligeKilder,
    ::testing::Values(DaarligKilde {"manglende_tabel",
                                    [](const QString &csv, const QString &) {
                                        // Without logon.csv, a table the schema needs has no file
                                        // in the source.
                                        QFile::remove(QDir(csv).filePath(QStringLiteral("logon.csv")));
                                        return csv;
                                    },
                                    QStringLiteral("Tabellen logon mangler i kilden")},
                      DaarligKilde {"afkortet_midt_i_memo",
                                    [](const QString &csv, const QString &) {
                                        QFile f(QDir(csv).filePath(QStringLiteral("Journaler.csv")));
                                        f.open(QIODevice::ReadOnly);
                                        const QByteArray alt = f.readAll();
                                        f.close();
                                        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                                        // Keeps the file up to five bytes past the start of "Han
                                        // sagde", which is inside the quoted memo, so the reader
                                        // meets the end of the file within quotes.
                                        f.write(alt.left(alt.indexOf("Han sagde") + 5));
                                        return csv;
                                    },
                                    QStringLiteral("filen er afkortet")},
                      DaarligKilde {"forkert_antal_kolonner",
                                    [](const QString &csv, const QString &) {
                                        QFile f(QDir(csv).filePath(QStringLiteral("perioder.csv")));
                                        f.open(QIODevice::Append);
                                        // A perioder row with three fields, fewer than its header
                                        // names.
                                        f.write("41,\"kort\",\"række\"\n");
                                        return csv;
                                    },
                                    QStringLiteral("men overskriften har")},
                      DaarligKilde {"ikke_en_jet_fil",
                                    [](const QString &, const QString &mappe) {
                                        const QString sti = QDir(mappe).filePath(QStringLiteral("arkiv.mdb"));
                                        QFile f(sti);
                                        f.open(QIODevice::WriteOnly);
                                        // 4096 bytes of 'x' in a file named .mdb, which is not a
                                        // Jet file.
                                        f.write(QByteArray(4096, 'x'));
                                        return sti;
                                    },
                                    QStringLiteral("er ikke en Jet-database")},
                      DaarligKilde {"sqlite_fil_som_jet",
                                    [](const QString &, const QString &mappe) {
                                        // A sound SQLite database file is still refused as a Jet
                                        // source.
                                        return QDir(mappe).filePath(QStringLiteral("gammel.korvo"));
                                    },
                                    QStringLiteral("er ikke en Jet-database")},
                      DaarligKilde {"manifest_peger_uden_for_mappen",
                                    [](const QString &csv, const QString &) {
                                        QFile f(QDir(csv).filePath(QStringLiteral("korvo-eksport.json")));
                                        f.open(QIODevice::WriteOnly);
                                        // The manifest points Journaler's file outside the export
                                        // folder through "../", so the import must refuse to read
                                        // it.
                                        f.write(R"({"format": "csv", "tabeller": [{"navn": "Journaler",
                                                    "fil": "../gammel.korvo"}]})");
                                        return csv;
                                    },
                                    QStringLiteral("som ikke ligger i eksportmappen")}),
    [](const auto &p) { return std::string(p.param.navn); });

// ---- Export and round trip -----------------------------------------------------------------

TEST(Eksport, OgImportGiverSammeDatabaseTabelForTabel)
{
    QTemporaryDir mappe;
    const QString a = mappe.filePath(QStringLiteral("a.korvo"));
    demo::DemoIndstillinger ind;
    // 300 Materiale records make a demo archive big enough that most tables hold rows.
    ind.materiale = 300;
    demo::lav_demo_database(a, ind);
    {
        auto db = Database::aabn(a);
        db->udfoer(QStringLiteral("UPDATE Materiale SET Beskrivelse = ?1 WHERE autonr = 5"), {memo});
        // An empty Navn must keep the type text after the round trip, not turn into NULL.
        db->udfoer(QStringLiteral("UPDATE Materiale SET Navn = '' WHERE autonr = 6")); // empty, not NULL
        // 0.1 + 0.2 is 0.30000000000000004, which needs 17 significant digits, so the export must
        // write every digit for the factor to come back equal.
        db->udfoer(QStringLiteral("INSERT INTO måleenheder (navn, gruppe, faktor) VALUES ('x', 1, 0.1 + 0.2)"));
        // A key used and deleted before the export is not given out again.
        db->udfoer(QStringLiteral("INSERT INTO Journaler (autonr, Journalaar, Journalnummer) VALUES (99999, 1, 1)"));
        // After the delete, sqlite_sequence still holds 99999 for Journaler, and the sequence
        // comparison below shows that the import keeps it.
        db->udfoer(QStringLiteral("DELETE FROM Journaler WHERE autonr = 99999"));
    }
    const auto kildeaftryk = aftryk(a);
    const QString ud = mappe.filePath(QStringLiteral("eksport"));
    const Koersel e = koer({QStringLiteral("eksporter"), a, ud});
    ASSERT_EQ(e.kode, 0) << e.fejl.toStdString();
    // Exporting must leave every byte of the source file as it was.
    EXPECT_EQ(aftryk(a), kildeaftryk);
    EXPECT_TRUE(QFileInfo::exists(QDir(ud).filePath(QString::fromLatin1(manifestnavn))));

    const QString b = mappe.filePath(QStringLiteral("b.korvo"));
    const Koersel i = koer({QStringLiteral("importer"), ud, b});
    ASSERT_EQ(i.kode, 0) << i.ud.toStdString() << i.fejl.toStdString();
    EXPECT_EQ(koer({QStringLiteral("tjek"), b}).ud, QStringLiteral("OK\n"));

    auto da = Database::aabn(a);
    auto db = Database::aabn(b);
    // Compares names and CREATE text of every table, index and trigger, so the imported schema
    // must match word for word.
    const auto tabeller = [](Database &d) {
        return test::raekker(d,
                             QStringLiteral("SELECT name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite%' "
                                            "ORDER BY name"));
    };
    EXPECT_EQ(tabeller(*db), tabeller(*da));
    // The same choice of ordinary tables as in skriv_som_mdb_export.
    Saetning s(*da,
               QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' AND "
                              "name NOT IN (SELECT name FROM pragma_table_list WHERE type IN ('virtual', 'shadow'))"));
    int antal = 0;
    while (s.trin()) {
        const QString t = s.vaerdi(0).toString();
        // The opening of the new file records its compaction; nothing else may differ.
        const QString sql
            = QStringLiteral("SELECT * FROM %1 %2 ORDER BY rowid")
                  .arg(citer_navn(t),
                       t == QLatin1String("brugeroplysninger") ? QStringLiteral("WHERE Type <> 'komprimeret'")
                                                               : QString());
        EXPECT_EQ(test::raekker(*db, sql), test::raekker(*da, sql)) << t.toStdString();
        ++antal;
    }
    // More than 40 tables were compared, so the loop did not pass by running over an empty list.
    EXPECT_GT(antal, 40);
    // The opening's compaction row takes a new key in brugeroplysninger.
    const QString sekvens
        = QStringLiteral("SELECT name, seq FROM sqlite_sequence WHERE name <> 'brugeroplysninger' ORDER BY name");
    // Every autoincrement counter matches the source, including the deleted key 99999 for
    // Journaler.
    EXPECT_EQ(test::raekker(*db, sekvens), test::raekker(*da, sekvens));
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT faktor FROM måleenheder WHERE navn = 'x'")).toDouble(), 0.1 + 0.2);
    EXPECT_EQ(db->vaerdi(QStringLiteral("SELECT typeof(Navn) FROM Materiale WHERE autonr = 6")).toString(),
              QStringLiteral("text"));

    // A second export into the same folder refuses.
    const Koersel igen = koer({QStringLiteral("eksporter"), a, ud});
    // Exporting into a folder that is not empty is refused with code 2 and "er ikke tom".
    EXPECT_EQ(igen.kode, 2);
    EXPECT_TRUE(igen.fejl.contains(QStringLiteral("er ikke tom")));
}

TEST(Eksport, JsonLinjerMedManifest)
{
    test::TestDatabase t;
    t.db().udfoer(QStringLiteral("INSERT INTO Journaler (autonr, Journalaar, Journalnummer, Bemaerkninger) "
                                 "VALUES (1, 2001, 4, ?1)"),
                  {memo});
    const QString ud = t.mappe() + QStringLiteral("/json");
    // --json writes one JSON object per row, in a .jsonl file for each table.
    const Koersel e = koer({QStringLiteral("eksporter"), t.sti(), ud, QStringLiteral("--json")});
    ASSERT_EQ(e.kode, 0) << e.fejl.toStdString();

    QFile m(QDir(ud).filePath(QString::fromLatin1(manifestnavn)));
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    const QJsonObject manifest = QJsonDocument::fromJson(m.readAll()).object();
    // The manifest records this program's version as skemaversion and "jsonl" as the format.
    EXPECT_EQ(manifest.value(QStringLiteral("skemaversion")).toString(), programversion());
    EXPECT_EQ(manifest.value(QStringLiteral("format")).toString(), QStringLiteral("jsonl"));

    QFile j(QDir(ud).filePath(QStringLiteral("Journaler.jsonl")));
    ASSERT_TRUE(j.open(QIODevice::ReadOnly));
    const QList<QByteArray> linjer = j.readAll().split('\n');
    // One row and its final LF split into two parts, the second one empty.
    ASSERT_EQ(linjer.size(), 2); // one row and the final line break
    QJsonParseError fejl {};
    const QJsonObject raekke = QJsonDocument::fromJson(linjer.at(0), &fejl).object();
    ASSERT_EQ(fejl.error, QJsonParseError::NoError);
    EXPECT_EQ(raekke.value(QStringLiteral("Bemaerkninger")).toString(), memo);
    EXPECT_EQ(raekke.value(QStringLiteral("Journalaar")).toInt(), 2001);
    // A NULL column is written as JSON null, not left out.
    EXPECT_TRUE(raekke.value(QStringLiteral("Begivenheder")).isNull());

    // The JSON export imports again to the same rows, every digit of a large integer kept.
    const QString ny = t.mappe() + QStringLiteral("/ny.korvo");
    const Koersel i = koer({QStringLiteral("importer"), ud, ny});
    ASSERT_EQ(i.kode, 0) << i.ud.toStdString() << i.fejl.toStdString();
    auto db = Database::aabn(ny);
    // The event index column is derived and rebuilt after an import, so it is left out here.
    for (const char *sql : {"SELECT autonr, Journalaar, Journalnummer, Bemaerkninger FROM Journaler ORDER BY autonr",
                            "SELECT autonr, navn, faktor, typeof(faktor) FROM måleenheder ORDER BY autonr",
                            "SELECT * FROM perioder ORDER BY autonr"})
        EXPECT_EQ(test::raekker(*db, QString::fromUtf8(sql)), test::raekker(t.db(), QString::fromUtf8(sql))) << sql;
}

TEST(Eksport, JsonLinjerBevarerStoreHeltalOgAfviserOedelagteLinjer)
{
    test::TestDatabase t;
    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold; read through a double
    // it would become ...992, so both export and import must keep it as an integer.
    t.db().udfoer(QStringLiteral("INSERT INTO perioder (autonr, navn, startaar, dato1) VALUES (41, 'lang', ?1, 0.1)"),
                  {qint64(9007199254740993)});
    const QString ud = t.mappe() + QStringLiteral("/json");
    ASSERT_EQ(koer({QStringLiteral("eksporter"), t.sti(), ud, QStringLiteral("--json")}).kode, 0);
    const QString a = t.mappe() + QStringLiteral("/a.korvo");
    ASSERT_EQ(koer({QStringLiteral("importer"), ud, a}).kode, 0);
    auto db = Database::aabn(a);
    EXPECT_EQ(test::raekker(*db, QStringLiteral("SELECT startaar, dato1 FROM perioder WHERE autonr = 41")),
              QStringList {QStringLiteral("9007199254740993|0.1")});

    QFile f(QDir(ud).filePath(QStringLiteral("perioder.jsonl")));
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Appends an object cut off in mid-string, with no closing brace or newline; the import must
    // refuse it with code 2 and make no file b.
    f.write("{\"autonr\": 42, \"navn\": \"afkort");
    f.close();
    const QString b = t.mappe() + QStringLiteral("/b.korvo");
    const Koersel k = koer({QStringLiteral("importer"), ud, b});
    EXPECT_EQ(k.kode, 2);
    EXPECT_TRUE(k.fejl.contains(QStringLiteral("ødelagt eller afkortet"))) << k.fejl.toStdString();
    EXPECT_FALSE(QFileInfo::exists(b));
}

TEST(Eksport, DerFejlerEfterladerIngenHalvEksport)
{
    test::TestDatabase t;
    // Written after every other table; its file cannot be made.
    t.db().udfoer(QStringLiteral("CREATE TABLE \"zz/ud\" (a)"));
    // The "/" in the table name makes its file name point into a subfolder that does not exist, so
    // writing it fails.
    const QString ud = t.mappe() + QStringLiteral("/eksport");
    const Koersel e = koer({QStringLiteral("eksporter"), t.sti(), ud});
    EXPECT_EQ(e.kode, 2);
    EXPECT_TRUE(e.fejl.contains(QStringLiteral("kan ikke skrives"))) << e.fejl.toStdString();
    // The failed export leaves no folder behind, not even the files of the tables written before
    // the failure.
    EXPECT_FALSE(QFileInfo::exists(ud));
}
