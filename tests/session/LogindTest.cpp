/*
 * Exercises logging on against a test database: the sorted pick list, the counter that ends the
 * program on the fourth wrong password, first-time passwords, guests, old clear-text passwords
 * replaced by hashes, and the table of rights. A Logind object keeps the count of failed attempts,
 * so a test that needs a fresh count constructs a new one. The kodeord helper reads the brugere
 * column directly, to see what was actually stored after each attempt.
 */
#include "session/Logind.h"
#include "db/Database.h"
#include "platform/Kodeord.h"
#include "session/Rettigheder.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::session;
using Udfald = Logind::Udfald;

namespace {

class LogindTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 1 Administrator (no password yet), 2 Karen with a hash, 3 Jens with old clear text,
        // 4 a guest, 5 hidden.
        auto &db = t.db();
        // The new rows get autonr 2 to 6 in insert order after the administrator's row 1; the
        // tests rely on these numbers. Only user 2 gets a hash, while user 3 keeps a plain value
        // so that the upgrade path can be tested.
        db.udfoer(QStringLiteral("INSERT INTO brugere (Navn, kodeord, rettigheder, skjult) VALUES "
                                 "('Karen Holm', ?1, 2, 0), ('Jens Bach', 'gammel', 1, 0), ('Gæst', '', 0, 0), "
                                 "('Skjult Bruger', '', 1, 1), ('', '', 1, 0)"),
                  {platform::hash_kodeord(QStringLiteral("Hemmelig"))});
    }
    QString kodeord(int bruger)
    {
        // A NULL or empty column both come back as an empty string.
        return t.db().vaerdi(QStringLiteral("SELECT kodeord FROM brugere WHERE autonr = ?1"), {bruger}).toString();
    }
    test::TestDatabase t;
};

} // namespace

TEST_F(LogindTest, ListenErSorteretUdenSkjulteOgNavnloese)
{
    QStringList navne;
    for (const Logindbruger &b : logindliste(t.db()))
        navne << b.navn;
    // Names are expected in alphabetical order, with the hidden user and the nameless row left
    // out.
    EXPECT_EQ(navne,
              (QStringList {QStringLiteral("Administrator"), QStringLiteral("Gæst"), QStringLiteral("Jens Bach"),
                            QStringLiteral("Karen Holm")}));
}

TEST_F(LogindTest, TreForkerteKodeordGiverBeskedDenFjerdeAfslutter)
{
    Logind l(t.db());
    // The count lives in l, so all four attempts must go through the same object for the fourth to
    // end the program.
    for (int i = 0; i < 3; ++i) {
        const auto svar = l.log_ind(2, QStringLiteral("hemmelig")); // wrong case
        EXPECT_EQ(svar.udfald, Udfald::ForkertKodeord);
        EXPECT_EQ(svar.besked, QStringLiteral("Kodeordet er ikke korrekt!"));
    }
    // A fourth wrong answer in a row returns Afslut instead of another retry message.
    const auto svar = l.log_ind(2, QStringLiteral("forkert"));
    EXPECT_EQ(svar.udfald, Udfald::Afslut);
    EXPECT_EQ(svar.besked, QStringLiteral("Kodeordet er stadig ikke korrekt - programmet afsluttes!"));
}

TEST_F(LogindTest, RigtigtKodeordLoggerInd)
{
    Logind l(t.db());
    EXPECT_EQ(l.log_ind(2, QStringLiteral("forkert")).udfald, Udfald::ForkertKodeord);
    // One earlier failure does not block a correct password that follows it.
    EXPECT_EQ(l.log_ind(2, QStringLiteral("Hemmelig")).udfald, Udfald::LoggetInd);
}

TEST_F(LogindTest, IntetNavnValgtTaellerIkke)
{
    Logind l(t.db());
    // User number 0 means no name was chosen. It only returns a message and leaves the attempt
    // count at zero.
    const auto svar = l.log_ind(0, QStringLiteral("x"));
    EXPECT_EQ(svar.udfald, Udfald::IngenValgt);
    EXPECT_EQ(svar.besked, QStringLiteral("Du skal vælge et navn på listen!"));
    EXPECT_EQ(l.forsoeg(), 0);
    EXPECT_EQ(l.log_ind(5, QString()).udfald, Udfald::IngenValgt); // hidden users cannot log in
}

TEST_F(LogindTest, MedarbejderUdenKodeordSkalAngiveEtSomSaaGemmesSomHash)
{
    Logind l(t.db());
    // For a staff user with no stored password, an empty answer asks for a new one without
    // counting a failure. The next call sets that text as the password, stores it hashed and logs
    // in.
    const auto svar = l.log_ind(1, QString());
    EXPECT_EQ(svar.udfald, Udfald::AngivKodeord);
    EXPECT_TRUE(svar.besked.startsWith(QStringLiteral("Du har endnu ikke angivet noget kodeord")));
    EXPECT_EQ(l.forsoeg(), 0);
    EXPECT_EQ(l.log_ind(1, QStringLiteral("Nyt1")).udfald, Udfald::LoggetInd);
    EXPECT_TRUE(platform::er_hash(kodeord(1)));
    EXPECT_TRUE(platform::tjek_kodeord(kodeord(1), QStringLiteral("Nyt1")).passer);
}

TEST_F(LogindTest, GaestUdenKodeordKommerIndUansetHvadDerTastes)
{
    // An empty guest password lets any typed text through.
    EXPECT_EQ(Logind(t.db()).log_ind(4, QStringLiteral("hvad som helst")).udfald, Udfald::LoggetInd);
    EXPECT_EQ(kodeord(4), QString()); // a guest's password is not set by logging in
}

TEST_F(LogindTest, KlartekstFraGamleDataErstattesAfHash)
{
    Logind l(t.db());
    // The clear-text comparison is case-sensitive, and a failed attempt leaves the stored value
    // untouched.
    EXPECT_EQ(l.log_ind(3, QStringLiteral("Gammel")).udfald, Udfald::ForkertKodeord);
    EXPECT_EQ(kodeord(3), QStringLiteral("gammel"));
    // The first correct match rewrites the column as a hash. A new Logind still accepts the same
    // password against that hash.
    EXPECT_EQ(l.log_ind(3, QStringLiteral("gammel")).udfald, Udfald::LoggetInd);
    EXPECT_TRUE(platform::er_hash(kodeord(3)));
    EXPECT_EQ(Logind(t.db()).log_ind(3, QStringLiteral("gammel")).udfald, Udfald::LoggetInd);
}

TEST_F(LogindTest, BrugerregistretFoerLogindKunUdenAdministratorMedKodeord)
{
    // The user register is offered before logon only while the administrator has no password.
    // Logging in with a new one turns it off.
    EXPECT_TRUE(brugerregister_foer_logind(t.db())); // the administrator has no password yet
    Logind(t.db()).log_ind(1, QStringLiteral("Nyt1"));
    EXPECT_FALSE(brugerregister_foer_logind(t.db()));
}

TEST(Rettigheder, HvadHvertNiveauMaa)
{
    // Levels 0 to 3 each have a name, while 4 gets an empty one. Each Handling needs a minimum
    // level, as the pairs below show.
    EXPECT_EQ(rettighedsnavn(0), QStringLiteral("Gæst"));
    EXPECT_EQ(rettighedsnavn(3), QStringLiteral("Systemadministrator"));
    EXPECT_EQ(rettighedsnavn(4), QString());
    EXPECT_FALSE(maa(0, Handling::AendrePoster));
    EXPECT_TRUE(maa(1, Handling::AendrePoster));
    EXPECT_FALSE(maa(1, Handling::RetListeposter));
    EXPECT_TRUE(maa(2, Handling::RetListeposter));
    EXPECT_FALSE(maa(2, Handling::Brugerregister));
    EXPECT_TRUE(maa(3, Handling::Brugerregister));
    // What events and files each level sees.
    EXPECT_TRUE(maa_se_begivenhed(0, 0));
    EXPECT_FALSE(maa_se_begivenhed(0, 1));
    EXPECT_TRUE(maa_se_begivenhed(1, 2));
    EXPECT_FALSE(maa_se_begivenhed(1, 3));
    EXPECT_TRUE(maa_se_begivenhed(2, 3));
    EXPECT_TRUE(maa_se_fil(0, 1));
    EXPECT_FALSE(maa_se_fil(0, 2));
    EXPECT_TRUE(maa_se_fil(1, 3));
    EXPECT_FALSE(maa_se_fil(1, 4));
    // Unlocking: own lock, administrators, and trusted staff over lower rights.
    EXPECT_TRUE(maa_laase_op(1, 5, 5, 1));
    EXPECT_FALSE(maa_laase_op(1, 5, 6, 1));
    EXPECT_TRUE(maa_laase_op(2, 5, 6, 1));
    EXPECT_FALSE(maa_laase_op(2, 5, 6, 2));
    EXPECT_TRUE(maa_laase_op(3, 5, 6, 3));
    EXPECT_TRUE(maa_laase_op(0, 5, 5, 0)); // his own lock, taken before his rights were lowered
    EXPECT_FALSE(maa_laase_op(0, 5, 6, 0));
}
