/*
 * Tests the web settings functions on their own: folder normalisation, colour text and brightness
 * warnings, and saving and reading the 'AutoWeb' row in brugeroplysninger. Further tests cover
 * parsing the older positional form and writing the include and script files with escaping and
 * link filtering. The rest cover the Danish export date, link checks, and moving an FTP password
 * out of the settings row into a Kodeordsfil. Tests that touch the database each use a fresh
 * TestDatabase; the rest call functions on values built in place.
 */
#include "web/Webindstillinger.h"
#include "web/Kodeordsfil.h"

#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace korvo;
using namespace korvo::web;

namespace {

// One normalisation case: a test name suffix, the input and the expected folder.
struct Mappesag
{
    const char *navn;
    const char *ind;
    const char *ud;
};

class Mappenormalisering : public testing::TestWithParam<Mappesag>
{
};

TEST_P(Mappenormalisering, giver_skraastreger_og_een_foran)
{
    // Backslashes become slashes, a single leading slash is ensured and one trailing slash is
    // dropped: "/web//" gives "/web/", and an empty string gives "/".
    EXPECT_EQ(normaliser_mappe(QString::fromUtf8(GetParam().ind)), QString::fromUtf8(GetParam().ud));
}

// The lambda supplies each case's test name, which Google Test allows only letters, digits and
// underscores; hence "aeoeaa" for the case with Danish letters.
INSTANTIATE_TEST_SUITE_P(Mapper, Mappenormalisering,
                         testing::Values(Mappesag {"omvendte", "web\\korvo\\", "/web/korvo"},
                                         Mappesag {"rod", "/", "/"}, Mappesag {"tom", "", "/"},
                                         Mappesag {"uden_foran", "web/korvo", "/web/korvo"},
                                         Mappesag {"kun_een_fjernes", "/web//", "/web/"},
                                         Mappesag {"aeoeaa", "Årbøger\\ældre", "/Årbøger/ældre"}),
                         [](const auto &i) { return std::string(i.param.navn); });

TEST(Farver, skrives_som_rrggbb_fra_bbggrr)
{
    // farvetekst reads the int as BBGGRR and prints RRGGBB: 0x123456 holds blue 12, green 34 and
    // red 56, so the text is "563412".
    EXPECT_EQ(farvetekst(0x0000FF), QStringLiteral("FF0000")); // pure red
    EXPECT_EQ(farvetekst(0xFF0000), QStringLiteral("0000FF"));
    EXPECT_EQ(farvetekst(0x123456), QStringLiteral("563412"));
    EXPECT_EQ(farvetekst(0), QStringLiteral("000000"));
    // farvesum adds the three channels: 3 × 255 = 765.
    EXPECT_EQ(farvesum(0xFFFFFF), 765);
}

TEST(Indstillinger, gemmes_og_laeses_uden_adgangskode)
{
    test::TestDatabase t;
    Webindstillinger w;
    w.autoftp = true;
    w.server = QStringLiteral("ftp.arkiv.dk:2121");
    w.mappe = QStringLiteral("web\\korvo\\");
    w.bruger = QStringLiteral("arkiv");
    w.titel = QStringLiteral("Egnsarkivet");
    w.mail = QStringLiteral("post@arkiv.dk");
    w.links = {{QStringLiteral("Kommunen"), QStringLiteral("https://kommune.dk")},
               {QStringLiteral("Skriv"), QStringLiteral("mailto:a@b.dk")}};
    w.farve_titel = 0x0000FF;
    w.farve_baggrund = 0xEEEEEE;
    w.samsort = 1;
    gem_webindstillinger(t.db(), w);
    // The count after two saves shows the second save updated the row instead of adding one.
    gem_webindstillinger(t.db(), w); // a second save updates the one row
    EXPECT_EQ(test::antal(t.db(), QStringLiteral("SELECT count(*) FROM brugeroplysninger WHERE Type = 'AutoWeb'")), 1);

    // The out-parameter starts non-empty to show that reading clears it when the row holds no
    // password.
    QString kode = QStringLiteral("ikke rørt");
    const Webindstillinger laest = laes_webindstillinger(t.db(), QStringLiteral("Programtitel"), &kode);
    Webindstillinger forventet = w;
    // Apart from the folder, which comes back normalised, the expected settings equal those saved.
    forventet.mappe = QStringLiteral("/web/korvo");
    EXPECT_EQ(laest, forventet);
    EXPECT_TRUE(kode.isEmpty());
}

TEST(Indstillinger, aeldre_form_efter_plads_og_tom_titel_er_programmets)
{
    QString kode;
    // The older form is one value per CRLF line: -1 for automatic FTP, then server, folder, user,
    // password, mail, links as title;url pairs, title colour and background colour. It has no
    // title line, so the program title is used.
    const Webindstillinger w = fortolk_webindstillinger(
        QStringLiteral(
            "-1\r\nftp.x.dk\r\nweb\\korvo\r\nbruger\r\nhemmelig\r\nx@y.dk\r\nA;http://a.dk;B;http://b.dk\r\n255\r\n0"),
        QStringLiteral("Programtitel"), &kode);
    EXPECT_TRUE(w.autoftp);
    EXPECT_EQ(w.server, QStringLiteral("ftp.x.dk"));
    EXPECT_EQ(w.mappe, QStringLiteral("/web/korvo"));
    EXPECT_EQ(w.bruger, QStringLiteral("bruger"));
    // The password goes only to the out-parameter, and the text form made from the settings leaves
    // it out.
    EXPECT_EQ(kode, QStringLiteral("hemmelig"));
    EXPECT_EQ(w.mail, QStringLiteral("x@y.dk"));
    ASSERT_EQ(w.links.size(), 2);
    EXPECT_EQ(w.links[1].url, QStringLiteral("http://b.dk"));
    EXPECT_EQ(w.farve_titel, 255);
    EXPECT_EQ(w.farve_baggrund, 0);
    EXPECT_EQ(w.titel, QStringLiteral("Programtitel"));
    EXPECT_FALSE(webindstillinger_tekst(w).contains(QStringLiteral("hemmelig")));
}

TEST(Indstillingsfil, vaerdier_escapes_og_kun_weblinks_kommer_med)
{
    Webindstillinger w;
    w.titel = QStringLiteral("Arkivets \"bedste\" <b>sider</b>");
    w.mail = QStringLiteral("a@b.dk");
    w.farve_titel = 0x0000FF;
    w.links = {{QStringLiteral("Ond"), QStringLiteral("javascript:alert(1)")},
               {QStringLiteral("Mine <sider>"), QStringLiteral("https://x.dk/?a=1&b='2'")},
               {QStringLiteral("Relativ"), QStringLiteral("andet.html")}};
    // variable_inc gives CRLF lines between "<%" and "%>"; the third line is not checked here.
    const QString inc = variable_inc(w);
    const QStringList linjer = inc.split(QStringLiteral("\r\n"));
    ASSERT_GE(linjer.size(), 9);
    EXPECT_EQ(linjer[0], QStringLiteral("<%"));
    // Quotes and angle brackets in the title become entities, so the value cannot end the string
    // or add markup.
    EXPECT_EQ(linjer[1], QStringLiteral("titel = \"Arkivets &quot;bedste&quot; &lt;b&gt;sider&lt;/b&gt;\""));
    EXPECT_EQ(linjer[3], QStringLiteral("titelfarve= \"#FF0000\""));
    // The background was never set, yet comes out as #FFFFFF.
    EXPECT_EQ(linjer[4], QStringLiteral("baggrundsfarve= \"#FFFFFF\""));
    EXPECT_EQ(linjer[5], QStringLiteral("samsort=\" order by samlinger.samlingsbogstav, samlinger.samlingsnummer\""));
    EXPECT_EQ(linjer[6], QStringLiteral("matsort=\" order by materiale.jnr\""));
    // Of the three links only the https one is kept; & and ' in its URL become &amp; and &#39;,
    // and < > in its title become entities.
    EXPECT_EQ(linjer[7],
              QStringLiteral("links= \"<a class='menu' href='https://x.dk/?a=1&amp;b=&#39;2&#39;' "
                             "target='_new'>Mine &lt;sider&gt;</a>\""));
    EXPECT_EQ(linjer[8], QStringLiteral("%>"));
    const QString js = variable_js(w);
    // The script variant drops the same two links.
    EXPECT_FALSE(js.contains(QStringLiteral("javascript")));
    EXPECT_FALSE(js.contains(QStringLiteral("andet.html")));
}

TEST(Eksportdato, skrives_paa_dansk)
{
    // The day has no leading zero and the month is in lower case: 3 December 2026 gives "3.
    // december 2026".
    EXPECT_EQ(eksportdato_inc(QDate(2026, 12, 3)),
              QStringLiteral("<%\r\neksportdato = \"3. december 2026\"\r\n%>\r\n"));
}

TEST(Adgangskode, ligger_i_en_fil_kun_brugeren_kan_laese_og_flyttes_ud_af_en_gammel_raekke)
{
    test::TestDatabase t;
    // An older row with the password stored as webKode among key|value lines.
    t.db().udfoer(
        QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES ('AutoWeb', 0, ?1)"),
        {QStringLiteral("autoFTP|-1\r\nwebURL|ftp.x.dk\r\nwebMappe|/korvo\r\nwebBruger|arkiv\r\nwebKode|h3mm€lig\r\n"
                        "WebTitel|Arkivet")});
    QTemporaryDir mappe;
    Kodeordsfil fil(mappe.filePath(QStringLiteral("indstillinger/webkode")));
    // The first call finds and moves the password; the second finds none and returns false.
    EXPECT_TRUE(flyt_kodeord_ud(t.db(), fil, QStringLiteral("P")));
    EXPECT_FALSE(flyt_kodeord_ud(t.db(), fil, QStringLiteral("P")));

    // Passwords are kept per server and user; another user on the same server gets an empty
    // string.
    EXPECT_EQ(fil.laes(QStringLiteral("ftp.x.dk"), QStringLiteral("arkiv")), QStringLiteral("h3mm€lig"));
    EXPECT_TRUE(fil.laes(QStringLiteral("ftp.x.dk"), QStringLiteral("andre")).isEmpty());
    const QString raekke
        = t.db().vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = 'AutoWeb'")).toString();
    // The moved password is gone from the row while its other settings stay.
    EXPECT_FALSE(raekke.contains(QStringLiteral("h3mm")));
    EXPECT_TRUE(raekke.contains(QStringLiteral("webURL|ftp.x.dk")));

    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(fil.sti()).constData(), &st), 0);
    // Only the file's owner may read and write it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Saving an empty password leaves nothing to read back for that server and user.
    fil.gem(QStringLiteral("ftp.x.dk"), QStringLiteral("arkiv"), {});
    EXPECT_TRUE(fil.laes(QStringLiteral("ftp.x.dk"), QStringLiteral("arkiv")).isEmpty());
}

} // namespace

namespace {

TEST(Links, kraever_titel_og_en_adresse_websiden_kan_aabne)
{
    // The scheme check ignores case, so MAILTO is accepted like mailto.
    EXPECT_TRUE(tjek_link(QStringLiteral("Kommunen"), QStringLiteral("https://kommune.dk")).isEmpty());
    EXPECT_TRUE(tjek_link(QStringLiteral("Skriv"), QStringLiteral("MAILTO:a@b.dk")).isEmpty());
    // A title of only a space counts as empty.
    EXPECT_EQ(tjek_link(QStringLiteral(" "), QStringLiteral("http://x.dk")),
              QStringLiteral("Både titel og url skal udfyldes."));
    // javascript, relative, file, ftp and data addresses are each refused with a message.
    for (const char *url :
         {"javascript:alert(1)", "andet.html", "file:///etc/passwd", "ftp://x.dk", "data:text/html,x"})
        EXPECT_FALSE(tjek_link(QStringLiteral("T"), QString::fromUtf8(url)).isEmpty()) << url;
}

TEST(Farvevarsler, ved_graenserne)
{
    // tekst_for_lys turns true once the channel sum passes 255; baggrund_for_moerk is true up to
    // 508 and false from 509. Each case sits just on one side of a boundary.
    EXPECT_FALSE(tekst_for_lys(0x0000FF)); // 255
    EXPECT_TRUE(tekst_for_lys(0x0001FF)); // 256
    EXPECT_TRUE(baggrund_for_moerk(0x00FDFF)); // 508
    EXPECT_FALSE(baggrund_for_moerk(0x00FEFF)); // 509
}

} // namespace
