/*
 * Tests the multimedia settings: validating quality and size fields, storing a user's settings,
 * building the external viewer's command, and saving the shared working-copy folder. A
 * parameterised table checks which texts each validator accepts. Other cases check the exact
 * messages, the defaults when nothing is stored, and the round trip through the brugere row. They
 * also check how the viewer's parameter strings split into arguments. The folder save creates a
 * note and a blank report page, keeps one shared row, and refuses missing folders or rights 0.
 */
#include "files/Multimedie.h"

#include "platform/KorvoFejl.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::files;

namespace {

// One input text and whether the quality and the size validator should each accept it; an empty
// message means accepted.
struct Tal
{
    const char *tekst;
    bool kvalitet_ok;
    bool stoerrelse_ok;
};

class Talfelter : public testing::TestWithParam<Tal>
{
};

} // namespace

TEST_P(Talfelter, KunHeleTalIIntervallet)
{
    const Tal &t = GetParam();
    const QString tekst = QString::fromUtf8(t.tekst);
    EXPECT_EQ(tjek_kvalitet(tekst).isEmpty(), t.kvalitet_ok) << t.tekst;
    EXPECT_EQ(tjek_billedmax(tekst).isEmpty(), t.stoerrelse_ok) << t.tekst;
}

// Quality accepts whole numbers 1–100 and size accepts 100–3000, with blanks around the number
// allowed. For example, "101" fails quality but passes size, and "3001" fails both. Signs,
// letters, exponents, commas and overflowing numbers fail both.
INSTANTIATE_TEST_SUITE_P(Multimedie, Talfelter,
                         testing::Values(Tal {"", false, false}, Tal {"0", false, false}, Tal {"1", true, false},
                                         Tal {" 70 ", true, false}, Tal {"100", true, true}, Tal {"101", false, true},
                                         Tal {"3000", false, true}, Tal {"3001", false, false},
                                         Tal {"-5", false, false}, Tal {"70a", false, false}, Tal {"1e2", false, false},
                                         Tal {"6,5", false, false}, Tal {"99999999999", false, false}));

TEST(Multimedie, BeskederneOrdretOgIndstillingerneGemmesIBrugerensRaekke)
{
    EXPECT_EQ(
        tjek_kvalitet(QStringLiteral("0")),
        QStringLiteral("JPEG kvaliteten skal angives med et tal mellem 1 og 100 - standardværdien 70 anbefales."));
    EXPECT_EQ(
        tjek_billedmax(QStringLiteral("50")),
        QStringLiteral("Den maximale billedstørrelse skal angives med et tal mellem 100 og 3000 - standardværdien "
                       "600 anbefales."));

    test::TestDatabase t;
    // The settings are read and written for the lowest-numbered user.
    const int bruger = int(t.db().vaerdi(QStringLiteral("SELECT min(autonr) FROM brugere")).toLongLong());
    // Never set: the window's recommended values.
    t.db().udfoer(QStringLiteral("UPDATE brugere SET tilknyt_kvalitet = 0, BilledMax = NULL WHERE autonr = ?1"),
                  {bruger});
    // Quality 0 and a NULL BilledMax read back as 70 and 600.
    const Multimedieindstillinger start = laes_multimedie(t.db(), bruger);
    EXPECT_EQ(start.kvalitet, 70);
    EXPECT_EQ(start.billedmax, 600);

    Multimedieindstillinger m;
    m.baggrundsfarve = 2;
    m.billedmax = 1200;
    m.kvalitet = 85;
    m.kopi_andre = 4;
    m.ekstern_viser = QStringLiteral("/usr/bin/viser");
    m.viser_prefix = QStringLiteral("--fuld");
    m.viser_suffix = QStringLiteral("'--titel=Jens' \"hus\"");
    m.skjul_fil = true;
    // The written values come back unchanged, including the suffix with its quotes.
    gem_multimedie(t.db(), bruger, m);
    const Multimedieindstillinger l = laes_multimedie(t.db(), bruger);
    EXPECT_EQ(l.baggrundsfarve, 2);
    EXPECT_EQ(l.billedmax, 1200);
    EXPECT_EQ(l.kvalitet, 85);
    EXPECT_EQ(l.kopi_andre, 4);
    EXPECT_EQ(l.ekstern_viser, m.ekstern_viser);
    EXPECT_EQ(l.viser_suffix, m.viser_suffix);
    EXPECT_TRUE(l.skjul_fil);
    // The copy choice list has nine entries; index 3 is checked word for word.
    EXPECT_EQ(kopi_andre_tekster().size(), 9);
    EXPECT_EQ(kopi_andre_tekster().at(3), QStringLiteral("Spørg hvis filen er større end 1 MB"));
}

TEST(Multimedie, ViserensParametreBlivertilArgumenterOgFilnavnetEtArgumentForSig)
{
    Multimedieindstillinger m;
    const QString fil = QStringLiteral("/arkiv/a b/\"x\"; rm -rf ~.tif");
    // Without an external viewer, the call has no program and nothing is run.
    EXPECT_TRUE(viserkald(m, fil).program.isEmpty());
    m.ekstern_viser = QStringLiteral("/usr/bin/viser");
    m.viser_prefix = QStringLiteral("-a \"to ord\"");
    m.viser_suffix = QStringLiteral("--slut");
    const Programkald k = viserkald(m, fil);
    EXPECT_EQ(k.program, QStringLiteral("/usr/bin/viser"));
    // The prefix is split on blanks, with double quotes holding "to ord" together. The file path
    // follows as one argument, whatever it contains, and the suffix comes last.
    EXPECT_EQ(k.argumenter,
              (QStringList {QStringLiteral("-a"), QStringLiteral("to ord"), fil, QStringLiteral("--slut")}));
}

TEST(Multimedie, ArbejdskopimappenFaarNoteOgRapportsideOgEnRaekke)
{
    test::TestDatabase t;
    QTemporaryDir d;
    // The returned folder ends with a slash, and the folder receives a note file plus
    // "Rapporter/blank.htm".
    const QString sti = gem_arbejdskopimappe(t.db(), d.path(), 1);
    EXPECT_EQ(sti, d.path() + QLatin1Char('/'));
    EXPECT_TRUE(QFile::exists(sti + QStringLiteral("mappen må ikke være tom.txt")));
    QFile blank(sti + QStringLiteral("Rapporter/blank.htm"));
    ASSERT_TRUE(blank.open(QIODevice::ReadOnly));
    EXPECT_TRUE(blank.readAll().contains("<h2>Der er ingen rapporter at vise</h2>"));

    QTemporaryDir anden;
    gem_arbejdskopimappe(t.db(), anden.path(), 1);
    // Saving a second folder replaces the one shared row, Bruger 0, rather than adding another.
    EXPECT_EQ(test::antal(t.db(),
                          QStringLiteral("SELECT count(*) FROM brugeroplysninger WHERE Type = "
                                         "'Arbejdskopimappe' AND Bruger = 0")),
              1);
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = 'Arbejdskopimappe'"))
                  .toString(),
              anden.path() + QLatin1Char('/'));
    // A folder that does not exist raises KorvoFejl.
    EXPECT_THROW(gem_arbejdskopimappe(t.db(), d.path() + QStringLiteral("/findes-ikke"), 1), KorvoFejl);
    // A reader may not move everybody's archive folder, whatever the window offered.
    QTemporaryDir tredje;
    // With rights 0 the save throws, and the stored folder stays the second one.
    EXPECT_THROW(gem_arbejdskopimappe(t.db(), tredje.path(), 0), KorvoFejl);
    EXPECT_EQ(t.db()
                  .vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = 'Arbejdskopimappe'"))
                  .toString(),
              anden.path() + QLatin1Char('/'));
}
