/*
 * Tests the free helpers behind a record window's field events. These parse a positive whole
 * number, tell editing keys from others, decide which links open in a browser, show the
 * locked-field message once per field, and build a field's context menu. The menu test opens a
 * Postvindue on a one-row test database and calls aabn_tabel() before querying any field. It then
 * repeats with a guest to check the lock.
 */
#include "records/Felthaendelser.h"
#include "records/Postvindue.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::records;

namespace {

struct Taltilfaelde
{
    const char *navn;
    QString tekst;
    std::optional<qint64> ud;
};

class PositivtTal : public ::testing::TestWithParam<Taltilfaelde>
{
};

} // namespace

TEST_P(PositivtTal, KunCifre)
{
    EXPECT_EQ(positivt_tal(GetParam().tekst), GetParam().ud);
}

// Only plain ASCII digits count, with surrounding blanks trimmed and leading zeros allowed. Zero,
// signs, commas, inner blanks, hex, other scripts' digits and a 20-digit value beyond qint64 all
// give nullopt.
INSTANTIATE_TEST_SUITE_P(Tilfaelde, PositivtTal,
                         ::testing::Values(Taltilfaelde {"cifre", QStringLiteral("17"), 17},
                                           Taltilfaelde {"blanke_omkring", QStringLiteral(" 17\n"), 17},
                                           Taltilfaelde {"foranstillet_nul", QStringLiteral("007"), 7},
                                           Taltilfaelde {"nul", QStringLiteral("0"), std::nullopt},
                                           Taltilfaelde {"tom", QStringLiteral("  "), std::nullopt},
                                           Taltilfaelde {"plus", QStringLiteral("+5"), std::nullopt},
                                           Taltilfaelde {"minus", QStringLiteral("-5"), std::nullopt},
                                           Taltilfaelde {"decimal", QStringLiteral("5,0"), std::nullopt},
                                           Taltilfaelde {"hex", QStringLiteral("0x1F"), std::nullopt},
                                           Taltilfaelde {"blank_inde", QStringLiteral("1 2"), std::nullopt},
                                           Taltilfaelde {"arabisk_ciffer", QString(QChar(0x0663)), std::nullopt},
                                           Taltilfaelde {"for_stort", QStringLiteral("99999999999999999999"),
                                                         std::nullopt}),
                         [](const auto &i) { return std::string(i.param.navn); });

// Editing keys are those that change text, including Ctrl+V, Ctrl+X and Shift+Insert. Copying,
// select-all, navigation, Tab, a lone modifier and F1 are not.
TEST(Felthaendelser, RedigeringstasterErDeEneDerGiverLaasebesked)
{
    const struct
    {
        int tast;
        Qt::KeyboardModifiers m;
        QString tekst;
        bool redigering;
    } tilfaelde[] = {
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true},
        {Qt::Key_Aring, Qt::ShiftModifier, QStringLiteral("Å"), true},
        {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), true},
        {Qt::Key_Delete, Qt::NoModifier, {}, true},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true},
        {Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"), true},
        {Qt::Key_X, Qt::ControlModifier, {}, true},
        {Qt::Key_Insert, Qt::ShiftModifier, {}, true},
        {Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"), false},
        {Qt::Key_A, Qt::ControlModifier, {}, false},
        {Qt::Key_Left, Qt::NoModifier, {}, false},
        {Qt::Key_End, Qt::ShiftModifier, {}, false},
        {Qt::Key_PageDown, Qt::NoModifier, {}, false},
        {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), false},
        {Qt::Key_Shift, Qt::ShiftModifier, {}, false},
        {Qt::Key_F1, Qt::NoModifier, {}, false},
    };
    // Ctrl+V and Ctrl+C both carry a control character as text yet give different results, so the
    // answer depends on key and modifiers, not on the text alone.
    for (const auto &t : tilfaelde)
        EXPECT_EQ(er_redigeringstast(t.tast, t.m, t.tekst), t.redigering) << t.tast;
}

TEST(Felthaendelser, ViseIBrowserKunWebOgPost)
{
    // Accepted are http and https with a host, in any letter case and with surrounding blanks, and
    // mailto with an address. A bare scheme, a missing scheme and the other schemes listed are
    // refused.
    for (const char *ja : {"http://arkiv.dk/", "https://arkiv.dk/side?x=1", "HTTPS://ARKIV.DK", "mailto:info@arkiv.dk",
                           " https://arkiv.dk "})
        EXPECT_TRUE(maa_vises_i_browser(QString::fromLatin1(ja))) << ja;
    for (const char *nej : {"", "file:///etc/passwd", "javascript:alert(1)", "arkiv.dk", "ftp://arkiv.dk/x", "http://",
                            "mailto:", "smb://server/del", "C:\\Windows\\calc.exe", "data:text/html,x"})
        EXPECT_FALSE(maa_vises_i_browser(QString::fromLatin1(nej))) << nej;
}

TEST(Felthaendelser, LaasebeskedenGentagesIkkeForSammeFelt)
{
    Laasebeskeder b;
    // skal_vises is true the first time a pair of arguments is seen and false for a repeat. A
    // different value in either argument counts as new, and glem makes a seen pair show again.
    EXPECT_TRUE(b.skal_vises(1, 3));
    EXPECT_FALSE(b.skal_vises(1, 3));
    EXPECT_TRUE(b.skal_vises(1, 4));
    EXPECT_TRUE(b.skal_vises(0, 4));
    b.glem();
    EXPECT_TRUE(b.skal_vises(0, 4));
    EXPECT_EQ(laasebesked(0).tekst, QStringLiteral("Du har ikke rettigheder til at foretage ændringer i Korvo."));
    EXPECT_EQ(laasebesked(2).tekst, QStringLiteral("Du kan ikke rette dette felt, før du har låst posten op."));
    // The comparison is exact, including the trailing blank in the title.
    EXPECT_EQ(laasebesked(2).titel, QStringLiteral("Posten er låst "));
}

TEST(Felthaendelser, MenuenFoelgerFeltetsArt)
{
    test::TestDatabase t;
    // One journal row and one material row are enough for the window to have a post.
    t.db().udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1)"));
    t.db().udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype) "
                                 "VALUES (1, 1, 'Kakkelovn', 3)"));
    Omgivelser omg;
    omg.rettigheder = 3;
    Postvindue v(t.db(), 1, omg);
    // aabn_tabel() loads the post, and every field below is read after it.
    v.aabn_tabel();
    ASSERT_TRUE(v.har_post());
    ASSERT_FALSE(felt_laast(v));
    // Running number, name, description, type, collections list.
    const Feltmenu nummer = feltmenu(*v.felt(2), false);
    EXPECT_FALSE(nummer.listemenu);
    EXPECT_TRUE(nummer.find_nummer);
    EXPECT_TRUE(nummer.klip);
    EXPECT_FALSE(nummer.dispositioner);
    // The description field offers dispositioner, and the name field lacks find_nummer.
    EXPECT_TRUE(feltmenu(*v.felt(4), false).dispositioner);
    EXPECT_FALSE(feltmenu(*v.felt(3), false).find_nummer);
    const Feltmenu type = feltmenu(*v.felt(6), false); // read-only display field: the edit menu
    EXPECT_FALSE(type.listemenu);
    EXPECT_FALSE(type.klip);
    EXPECT_TRUE(type.kopier);
    EXPECT_TRUE(feltmenu(*v.felt(7), false).listemenu);
    // Locked: copying only.
    const Feltmenu laast = feltmenu(*v.felt(4), true);
    EXPECT_FALSE(laast.klip);
    EXPECT_FALSE(laast.dispositioner);
    EXPECT_TRUE(laast.kopier);

    Omgivelser gaest = omg;
    // With rights 0 the same post counts as locked, with no lock state set by the test.
    gaest.rettigheder = 0;
    Postvindue g(t.db(), 1, gaest);
    g.aabn_tabel();
    EXPECT_TRUE(felt_laast(g));
}
