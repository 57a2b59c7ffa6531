/*
 * Tests `Opsaetningslager`, a store of window layouts kept as rows of one type in
 * `brugeroplysninger`, and the dialog functions that save, save-as and delete through it. The
 * fixture builds a test database holding the shared layout "Standard" under user 0. It creates a
 * store acting for user 1. Yes/no questions go to the recorder `m`, which answers from `m.svar`
 * and logs `m.beskeder`. Name questions go to a lambda that answers from `navne` and logs
 * `spurgt`. `indhold()` reads the table back to compare whole states.
 */
#include "app/Opsaetningslager.h"
#include "db/Database.h"
#include "support/Meddelelsesoptager.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::app;

namespace {

// Every row the fixture writes or reads uses this type, so the store must use the same string to
// see them.
const QString Type = QStringLiteral("vinduesopsætning");

class OpsaetningslagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // User 1 is the administrator; 2 is another user.
        t.db().udfoer(QStringLiteral("INSERT INTO brugere (Navn, Rettigheder) VALUES ('Karen', 1)"));
        // User 0 is the owner of shared layouts; the tests below find this row through `er_delt`.
        raekke(0, QStringLiteral("Standard"), QStringLiteral("0;0;0;1;1;"));
    }

    // Name and data share one `Indstilling` column, split by CRLF; `indhold` turns the CRLF into
    // '=' when reading back.
    void raekke(int bruger, const QString &navn, const QString &data)
    {
        t.db().udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES (?1, ?2, ?3)"),
                      {Type, bruger, navn + QStringLiteral("\r\n") + data});
    }

    // "bruger:navn=data" of every layout row, in the order they were made.
    QStringList indhold()
    {
        QStringList ud;
        // `Autonr` order is insertion order. After `gem` replaces "a*", that row stays in its old
        // place, so saving updates in place rather than appending.
        db::Saetning s(
            t.db(),
            QStringLiteral("SELECT Bruger, Indstilling FROM brugeroplysninger WHERE Type = ?1 ORDER BY Autonr"));
        s.bind(1, Type);
        // `trin` advances one row and returns false once the rows are used up.
        while (s.trin())
            ud << QString::number(s.heltal(0)) + QLatin1Char(':')
                    + s.vaerdi(1).toString().replace(QStringLiteral("\r\n"), QStringLiteral("="));
        return ud;
    }

    // Text questions answered from a list; nullopt (cancel) when it runs out.
    Opsaetningsdialog dialog()
    {
        // Every call is logged as "tekst | titel | standard" and answered with the next entry of
        // `navne`.
        return {lager, m,
                [this](const QString &tekst, const QString &titel, const QString &standard) -> std::optional<QString> {
                    spurgt << tekst + QStringLiteral(" | ") + titel + QStringLiteral(" | ") + standard;
                    // No answer left acts as the user pressing cancel.
                    if (navne.isEmpty())
                        return std::nullopt;
                    return navne.takeFirst();
                }};
    }

    QStringList spoergsmaal() const
    {
        // Formats the recorded messages as "tekst | titel" for comparison.
        QStringList ud;
        for (const auto &b : m.beskeder)
            ud << b.tekst + QStringLiteral(" | ") + b.titel;
        return ud;
    }

    // Declared before `lager`, and members are built in declaration order, so the database exists
    // when `lager` takes `t.db()`.
    test::TestDatabase t;
    test::Meddelelsesoptager m;
    Opsaetningslager lager {t.db(), 1};
    // Names handed out front first, one per question.
    QStringList navne;
    QStringList spurgt;
};

// The name prompt as logged by `dialog()`; the default text is empty, so nothing follows the last
// separator.
const QString SpoergNavn
    = QStringLiteral("Hvilket navn vil du gemme denne vinduesopsætning under? | Opret ny vinduesopsætning | ");

} // namespace

// Names holding `*`, `%`, `_`, a quote, a trailing space or other case must match only themselves.
// "a%" must not remove "ab" or "abc", "a_c" must not remove "abc", and user 2's "a*" is untouched.
TEST_F(OpsaetningslagerTest, NavneMedJokertegnRoererKunDeresEgenRaekke)
{
    for (const char *navn : {"a*", "abc", "a%", "ab", "a_c", "o'Hara", "Standard ", "standard"})
        raekke(1, QString::fromUtf8(navn), QStringLiteral("1;0;0;1;1;"));
    raekke(2, QStringLiteral("a*"), QStringLiteral("2;0;0;1;1;"));

    lager.gem(QStringLiteral("a*"), QStringLiteral("9;0;0;1;1;"));
    lager.slet(QStringLiteral("a%"));
    lager.slet(QStringLiteral("a_c"));
    lager.slet(QStringLiteral("o'Hara"));
    // User 1 owns "Standard " and "standard" but no exact "Standard", so nothing of user 1's is
    // removed either.
    lager.slet(QStringLiteral("Standard")); // shared: never by slet

    EXPECT_EQ(indhold(),
              (QStringList {QStringLiteral("0:Standard=0;0;0;1;1;"), QStringLiteral("1:a*=9;0;0;1;1;"),
                            QStringLiteral("1:abc=1;0;0;1;1;"), QStringLiteral("1:ab=1;0;0;1;1;"),
                            QStringLiteral("1:Standard =1;0;0;1;1;"), QStringLiteral("1:standard=1;0;0;1;1;"),
                            QStringLiteral("2:a*=2;0;0;1;1;")}));
    // Shared lookup is exact and case-sensitive: "standard" exists only as user 1's own row.
    EXPECT_TRUE(lager.er_delt(QStringLiteral("Standard")));
    EXPECT_FALSE(lager.er_delt(QStringLiteral("standard")));
    // The trailing-space row "Standard " does not count as an own "Standard", so names are not
    // trimmed on lookup.
    EXPECT_FALSE(lager.har_egen(QStringLiteral("Standard")));
}

// `alle()` gives the shared rows first, in insertion order ("Standard" before "Fælles"), then user
// 1's own. User 2's row is left out.
TEST_F(OpsaetningslagerTest, AlleListerDeDelteFoerstOgIkkeAndresEgne)
{
    raekke(2, QStringLiteral("Karens"), QString());
    raekke(1, QStringLiteral("Min"), QStringLiteral("1;0;0;1;1;"));
    raekke(0, QStringLiteral("Fælles"), QString());
    QStringList vist;
    for (const Opsaetningsraekke &r : lager.alle())
        vist << r.navn;
    EXPECT_EQ(vist, (QStringList {QStringLiteral("Standard"), QStringLiteral("Fælles"), QStringLiteral("Min")}));
    // The user's own layout goes before a shared one of the same name.
    raekke(1, QStringLiteral("Standard"), QStringLiteral("4;0;0;1;1;"));
    EXPECT_EQ(lager.find(QStringLiteral("Standard"))->data, QStringLiteral("4;0;0;1;1;"));
    // Another user's layout cannot be found even by its exact name.
    EXPECT_FALSE(lager.find(QStringLiteral("Karens")).has_value());
}

// With a current name, `gem_opsaetning` saves without any question; the second call replaces the
// row's data.
TEST_F(OpsaetningslagerTest, GemErstatterEllerTilfoejerOgGoerNavnetAktuelt)
{
    Opsaetningsdialog d = dialog();
    EXPECT_EQ(gem_opsaetning(d, QStringLiteral("Min"), QStringLiteral("1;0;0;1;1;")), QStringLiteral("Min"));
    EXPECT_EQ(gem_opsaetning(d, QStringLiteral("Min"), QStringLiteral("2;0;0;1;1;")), QStringLiteral("Min"));
    EXPECT_EQ(indhold(), (QStringList {QStringLiteral("0:Standard=0;0;0;1;1;"), QStringLiteral("1:Min=2;0;0;1;1;")}));
    EXPECT_EQ(lager.aktuel(), QStringLiteral("Min"));
    EXPECT_TRUE(m.beskeder.isEmpty());
    EXPECT_TRUE(spurgt.isEmpty());
}

// With a no answer, the shared name is refused before any name prompt, and only the "Standard" row
// remains.
TEST_F(OpsaetningslagerTest, GemUnderSystemnavnSpoergerOgNejGemmerIntet)
{
    Opsaetningsdialog d = dialog();
    m.svar = {false};
    EXPECT_FALSE(gem_opsaetning(d, QStringLiteral("Standard"), QStringLiteral("1;0;0;1;1;")).has_value());
    EXPECT_EQ(spoergsmaal(),
              QStringList {QStringLiteral("Standard er en system-vinduesopsætning, som du ikke kan slette - vil du "
                                          "prøve med et andet navn? | Ugyldigt navn")});
    EXPECT_TRUE(spurgt.isEmpty());
    EXPECT_EQ(indhold().size(), 1);
}

// With a yes, it carries on as save-as. The name is trimmed ("  Arbejde  " becomes "Arbejde"),
// appended as a new row, and made current.
TEST_F(OpsaetningslagerTest, GemUnderSystemnavnJaFortsaetterSomGemSom)
{
    Opsaetningsdialog d = dialog();
    m.svar = {true};
    navne = {QStringLiteral("  Arbejde  ")};
    EXPECT_EQ(gem_opsaetning(d, QStringLiteral("Standard"), QStringLiteral("1;0;0;1;1;")), QStringLiteral("Arbejde"));
    EXPECT_EQ(spurgt, QStringList {SpoergNavn});
    EXPECT_EQ(indhold().last(), QStringLiteral("1:Arbejde=1;0;0;1;1;"));
    EXPECT_EQ(lager.aktuel(), QStringLiteral("Arbejde"));
}

// Save-as asks for the name first. Choosing the shared name brings a question worded differently
// from the one in `gem_opsaetning`.
TEST_F(OpsaetningslagerTest, GemSomMedSystemnavn)
{
    // No: nothing is saved. Yes: the user is asked again.
    {
        Opsaetningsdialog d = dialog();
        navne = {QStringLiteral("Standard")};
        m.svar = {false};
        EXPECT_FALSE(gem_opsaetning_som(d, QStringLiteral("1;0;0;1;1;")).has_value());
        EXPECT_EQ(spoergsmaal(),
                  QStringList {QStringLiteral("Navnet Standard er knyttet til en system-vinduesopsætning, som du "
                                              "ikke kan slette - vil du prøve med et andet navn? | Ugyldigt navn")});
        EXPECT_EQ(indhold().size(), 1);
        // A fresh store has an empty current name, and a refused save leaves it so.
        EXPECT_EQ(lager.aktuel(), QString());
    }
    // Clears both logs so the second half compares only its own questions.
    m.beskeder.clear();
    spurgt.clear();
    Opsaetningsdialog d = dialog();
    navne = {QStringLiteral("Standard"), QStringLiteral("Eget")};
    m.svar = {true};
    EXPECT_EQ(gem_opsaetning_som(d, QStringLiteral("1;0;0;1;1;")), QStringLiteral("Eget"));
    // Two prompts: "Standard" is refused, then "Eget" is taken.
    EXPECT_EQ(spurgt, (QStringList {SpoergNavn, SpoergNavn}));
    EXPECT_EQ(indhold().last(), QStringLiteral("1:Eget=1;0;0;1;1;"));
}

// An existing own name brings an overwrite question. A no asks for another name; a yes replaces
// the row.
TEST_F(OpsaetningslagerTest, GemSomMedEgetNavnOverskriverEllerSpoergerIgen)
{
    raekke(1, QStringLiteral("Min"), QStringLiteral("1;0;0;1;1;"));
    const QString findes
        = QStringLiteral("Du har allerede en vinduesopsætning med navnet Min\n\nVil du overskrive den "
                         "vinduesopsætning?\n\nTryk Ja for at overskrive eller Nej for at angive et nyt navn | "
                         "Vinduesopsætning findes");
    // No: a new name is asked for, and the old layout stays.
    Opsaetningsdialog d = dialog();
    navne = {QStringLiteral("Min"), QStringLiteral("Anden")};
    m.svar = {false};
    // "Min" brings the question, the no declines it, and "Anden" is saved as a third row.
    EXPECT_EQ(gem_opsaetning_som(d, QStringLiteral("2;0;0;1;1;")), QStringLiteral("Anden"));
    EXPECT_EQ(spoergsmaal(), QStringList {findes});
    EXPECT_EQ(indhold(),
              (QStringList {QStringLiteral("0:Standard=0;0;0;1;1;"), QStringLiteral("1:Min=1;0;0;1;1;"),
                            QStringLiteral("1:Anden=2;0;0;1;1;")}));
    // Yes: the row is overwritten, not doubled.
    navne = {QStringLiteral("Min")};
    m.svar = {true};
    // The same dialog is reused; the yes overwrites "Min" in place, and the row count stays three.
    EXPECT_EQ(gem_opsaetning_som(d, QStringLiteral("3;0;0;1;1;")), QStringLiteral("Min"));
    EXPECT_EQ(indhold(),
              (QStringList {QStringLiteral("0:Standard=0;0;0;1;1;"), QStringLiteral("1:Min=3;0;0;1;1;"),
                            QStringLiteral("1:Anden=2;0;0;1;1;")}));
    EXPECT_EQ(lager.aktuel(), QStringLiteral("Min"));
}

// A blank name (whitespace only) gives the same result as cancel.
TEST_F(OpsaetningslagerTest, TomtNavnEllerAnnullerGemmerIntet)
{
    for (const std::optional<QString> &svar :
         {std::optional<QString>(QStringLiteral("   ")), std::optional<QString>()}) {
        // This callback returns the same answer to every question.
        Opsaetningsdialog d {lager, m, [&](const QString &, const QString &, const QString &) { return svar; }};
        EXPECT_FALSE(gem_opsaetning_som(d, QStringLiteral("1;0;0;1;1;")).has_value());
    }
    // Without a current layout "&Gem" asks for a name rather than saving a nameless one.
    Opsaetningsdialog d = dialog();
    // An empty current name makes `gem` prompt once. `navne` is empty, so the prompt cancels and
    // nothing is saved.
    EXPECT_FALSE(gem_opsaetning(d, QString(), QStringLiteral("1;0;0;1;1;")).has_value());
    EXPECT_EQ(spurgt, QStringList {SpoergNavn});
    EXPECT_EQ(indhold().size(), 1);
}

// Deleting the shared layout gives a message with an empty title and returns false; deleting an
// own layout returns true.
TEST_F(OpsaetningslagerTest, SletAfSystemopsaetningAfvises)
{
    raekke(1, QStringLiteral("Min"), QString());
    Opsaetningsdialog d = dialog();
    EXPECT_FALSE(slet_opsaetning(d, QStringLiteral("Standard")));
    EXPECT_EQ(spoergsmaal(),
              QStringList {QStringLiteral("Standard er en system-vinduesopsætning, som du ikke kan slette | ")});
    EXPECT_TRUE(slet_opsaetning(d, QStringLiteral("Min")));
    EXPECT_EQ(indhold(), QStringList {QStringLiteral("0:Standard=0;0;0;1;1;")});
}

TEST_F(OpsaetningslagerTest, StandardopsaetningenKunNaarIngenDeltFindes)
{
    // A shared row already exists, so nothing is created.
    EXPECT_FALSE(lager.sikr_standard().has_value());
    t.db().udfoer(QStringLiteral("DELETE FROM brugeroplysninger"));
    raekke(1, QStringLiteral("Min"), QString());
    // Only user 1's own row is left, which does not count as shared, so a shared "Standard" is
    // created and its name returned.
    EXPECT_EQ(lager.sikr_standard(), QStringLiteral("Standard"));
    EXPECT_FALSE(lager.sikr_standard().has_value());
    EXPECT_TRUE(lager.er_delt(QStringLiteral("Standard")));
    // The new "Standard" plus user 1's own "Min".
    EXPECT_EQ(lager.alle().size(), 2);
}
