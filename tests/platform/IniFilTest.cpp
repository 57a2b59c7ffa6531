/*
 * Tests IniFil, which reads and writes sections and keys in an INI file, together with the helpers
 * ledende_tal and ini_mappe. Fixture files are written as raw bytes, so each test controls line
 * endings and encoding exactly. The tests pin down lookup rules (case, spaces, quotes, empty
 * values, leading numbers), per-line Latin-1 and UTF-8 decoding, the 254-character value limit,
 * and writing that alters only one line or appends new keys and sections.
 */
#include "platform/IniFil.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo::platform;

namespace {

// Writes the bytes unconverted to Korvo.ini in the temporary directory and returns its path.
QString skriv_fil(const QTemporaryDir &mappe, const QByteArray &indhold)
{
    const QString sti = mappe.filePath(QStringLiteral("Korvo.ini"));
    QFile f(sti);
    f.open(QIODevice::WriteOnly);
    f.write(indhold);
    return sti;
}

// Returns the raw bytes, so tests can compare the exact layout and encoding written.
QByteArray laes_fil(const QString &sti)
{
    QFile f(sti);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// The fixture uses CRLF, a ';' comment, spaces around '=', a trailing space, a lowercase section
// name and a quoted value; the checks show trimming, case-blind lookup, leading-number parsing and
// quote removal.
TEST(IniFil, LaeserEfterPrivateProfileReglerne)
{
    QTemporaryDir mappe;
    const QString sti = skriv_fil(mappe,
                                  "; kommentar\r\n[Databasenavn]\r\nDatabasenavn = /data/Arkiv æøå.korvo \r\n"
                                  "[login]\r\nsidstelogin=12abc\r\nTom=\r\n[Web]\r\nOpdater=\"2\"\r\n");
    IniFil ini(sti);
    EXPECT_EQ(ini.laes(QStringLiteral("Databasenavn"), QStringLiteral("Databasenavn")),
              QStringLiteral("/data/Arkiv æøå.korvo"));
    EXPECT_EQ(ini.laes_tal(QStringLiteral("Login"), QStringLiteral("SidsteLogin")), 12); // case and leading number
    EXPECT_FALSE(ini.findes(QStringLiteral("Login"), QStringLiteral("Tom"))); // empty counts as absent
    EXPECT_FALSE(ini.findes(QStringLiteral("Login"), QStringLiteral("Mangler")));
    EXPECT_FALSE(ini.findes(QStringLiteral("Mangler"), QStringLiteral("Databasenavn")));
    // The quotes around "2" are removed before the number is read, giving 2.
    EXPECT_EQ(ini.laes_tal(QStringLiteral("Web"), QStringLiteral("Opdater")), 2);
    // A file that does not exist reads as an empty QString rather than failing.
    EXPECT_EQ(IniFil(mappe.filePath(QStringLiteral("findes_ikke.ini"))).laes(QStringLiteral("a"), QStringLiteral("b")),
              QString());
}

TEST(IniFil, Latin1FilLaesesOgBevaresVedSkrivning)
{
    QTemporaryDir mappe;
    // "æøå" in Latin-1: bytes that are not valid UTF-8.
    const QString sti = skriv_fil(mappe, "[Databasenavn]\r\nDatabasenavn=/data/Arkiv \xe6\xf8\xe5.korvo\r\n");
    IniFil ini(sti);
    EXPECT_EQ(ini.laes(QStringLiteral("Databasenavn"), QStringLiteral("Databasenavn")),
              QStringLiteral("/data/Arkiv æøå.korvo"));
    // Writing another key keeps the value (the file is written in UTF-8 from then on).
    ini.skriv(QStringLiteral("Login"), QStringLiteral("SidsteLogin"), QStringLiteral("3"));
    // The value re-reads unchanged after a write, so rewriting re-encodes the Latin-1 text instead
    // of garbling it.
    EXPECT_EQ(ini.laes(QStringLiteral("Databasenavn"), QStringLiteral("Databasenavn")),
              QStringLiteral("/data/Arkiv æøå.korvo"));
    EXPECT_TRUE(laes_fil(sti).contains("Arkiv \xc3\xa6\xc3\xb8\xc3\xa5.korvo"));
}

// Encoding is decided line by line: the first line is UTF-8 and the second holds the Latin-1 byte
// \xf8, yet both decode, which decoding the whole file one way could not do.
TEST(IniFil, EnLatin1LinjeIEnUtf8FilForvanskerIkkeDeAndre)
{
    QTemporaryDir mappe;
    const QString sti = skriv_fil(mappe,
                                  "[Databasenavn]\nDatabasenavn=/data/\xc3\xa6"
                                  "bler.korvo\n"
                                  "[Login]\nBruger=S\xf8"
                                  "ren\n");
    IniFil ini(sti);
    EXPECT_EQ(ini.laes(QStringLiteral("Databasenavn"), QStringLiteral("Databasenavn")),
              QStringLiteral("/data/æbler.korvo"));
    EXPECT_EQ(ini.laes(QStringLiteral("Login"), QStringLiteral("Bruger")), QStringLiteral("Søren"));
}

TEST(IniFil, LangeVaerdierSkaeresVed254Tegn)
{
    QTemporaryDir mappe;
    // A 300-character value comes back cut to 254 characters.
    const QString sti = skriv_fil(mappe, "[A]\nB=" + QByteArray(300, 'x') + "\n");
    EXPECT_EQ(IniFil(sti).laes(QStringLiteral("A"), QStringLiteral("B")).size(), 254);
}

TEST(IniFil, SkrivningAendrerKunDenEneLinje)
{
    QTemporaryDir mappe;
    // The fixture has a comment and a blank line; the expected bytes show both are kept.
    const QString sti = skriv_fil(mappe, "; behold mig\n[Login]\nSidsteLogin=3\nAndet=x\n\n[Web]\nOpdater=2\n");
    IniFil ini(sti);
    // The matching line takes the key spelling of the write ("sidstelogin"), but the section
    // header keeps "[Login]".
    ini.skriv(QStringLiteral("LOGIN"), QStringLiteral("sidstelogin"), QStringLiteral("7"));
    ini.skriv(QStringLiteral("Web"), QStringLiteral("Ny"), QStringLiteral("1"));
    ini.skriv(QStringLiteral("Begivenheder"), QStringLiteral("Index"), QStringLiteral("0;1;"));
    // Ny=1 lands after the last key of [Web], and the new section is appended after a blank line.
    EXPECT_EQ(laes_fil(sti),
              QByteArray("; behold mig\n[Login]\nsidstelogin=7\nAndet=x\n\n[Web]\nOpdater=2\nNy=1\n\n"
                         "[Begivenheder]\nIndex=0;1;\n"));
    // An empty value makes the key absent, matching the rule that an empty value counts as
    // missing.
    ini.skriv(QStringLiteral("Begivenheder"), QStringLiteral("Index"), QString());
    EXPECT_FALSE(ini.findes(QStringLiteral("Begivenheder"), QStringLiteral("Index")));
}

TEST(IniFil, SkriverEnNyFilOgMappe)
{
    QTemporaryDir mappe;
    // Writing to a path whose directory "ny" does not exist creates both the directory and the
    // file.
    IniFil ini(mappe.filePath(QStringLiteral("ny/Korvo.ini")));
    ini.skriv(QStringLiteral("Databasenavn"), QStringLiteral("Databasenavn"), QStringLiteral("/a/b.korvo"));
    EXPECT_EQ(ini.laes(QStringLiteral("Databasenavn"), QStringLiteral("Databasenavn")), QStringLiteral("/a/b.korvo"));
}

TEST(LedendeTal, LaeserTilFoersteTegnDerIkkeHoererTil)
{
    // The cases show the rule: leading spaces are skipped, a sign and a decimal point are
    // accepted, and reading stops at the first other character; no digits at all (including a lone
    // "+") gives 0.
    const QList<QPair<QString, double>> tilfaelde = {
        {QStringLiteral("12"), 12},      {QStringLiteral(" 12abc"), 12}, {QStringLiteral("-3x"), -3},
        {QStringLiteral("2.5 MB"), 2.5}, {QStringLiteral("abc"), 0},     {QString(), 0},
        {QStringLiteral("+"), 0},        {QStringLiteral("7;8;"), 7},
    };
    for (const auto &[tekst, tal] : tilfaelde)
        EXPECT_DOUBLE_EQ(ledende_tal(tekst), tal) << tekst.toStdString();
}

TEST(IniFil, MappeVaelges)
{
    QTemporaryDir mappe;
    // With an ini path, the folder is that file's directory; with an empty path, it is the
    // absolute form of the first argument.
    EXPECT_EQ(ini_mappe(mappe.path(), mappe.filePath(QStringLiteral("x/Korvo.ini"))),
              mappe.filePath(QStringLiteral("x")));
    EXPECT_EQ(ini_mappe(mappe.path(), QString()), QFileInfo(mappe.path()).absoluteFilePath());
}
