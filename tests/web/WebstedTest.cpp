/*
 * Exports the fixture archive end to end to a local FTP server, then opens the uploaded site in
 * headless Chromium to check what a visitor sees. The test saves the settings and the password,
 * sends the site setup with send_opsaetning and runs eksporter_til_internet. It then loads the
 * front page, searches, a record page and a collection page from the server's folder on disk, and
 * looks for text in the DOM each one leaves. The test is skipped when Chromium or the FTP server
 * is not available.
 */
#include "web/Eksportkoersel.h"
#include "web/Kodeordsfil.h"
#include "web/Webindstillinger.h"

#include "Ftpserver.h"
#include "Webarkiv.h"
#include "support/Meddelelsesoptager.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::web;

namespace {

// The page as headless Chromium leaves it once its scripts have run (the data files load after
// the page itself, so virtual time runs until the browser is idle).
QString side(const QString &chromium, const QString &mappe, const QString &adresse, const QString &billedfil = {})
{
    // A fresh profile for each run, removed afterwards, so no browser state carries over between
    // pages.
    QTemporaryDir profil;
    QStringList argumenter {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                            QStringLiteral("--disable-gpu"), QStringLiteral("--user-data-dir=") + profil.path(),
                            QStringLiteral("--virtual-time-budget=10000")};
    // With a file name the page is saved as a 1000×800 screenshot; otherwise the DOM is printed to
    // standard output.
    if (!billedfil.isEmpty())
        argumenter << QStringLiteral("--window-size=1000,800") << QStringLiteral("--screenshot=") + billedfil;
    else
        argumenter << QStringLiteral("--dump-dom");
    // The address is resolved against the folder with its query kept: "svar.html?q=x" becomes the
    // file URL of svar.html with ?q=x.
    argumenter << QUrl::fromLocalFile(mappe + QLatin1Char('/')).resolved(QUrl(adresse)).toString();
    QProcess p;
    // Browser messages are discarded so only the DOM reaches the output read below.
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(chromium, argumenter);
    // Each page gets up to 90 seconds; a timeout counts as a failure, and the output read so far
    // is still returned.
    EXPECT_TRUE(p.waitForFinished(90000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The site as the server holds it after an export of the small archive, opened from that folder.
TEST(Websted, forsiden_soegningen_og_postsiden_i_en_browser)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "Ingen chromium at åbne webstedet i";
    test::Ftpserver server;
    if (!server.koerer())
        GTEST_SKIP() << "Ingen lokal FTP-server (python3-pyftpdlib)";
    test::Webarkiv a;
    // A name that would be markup if the site wrote it as HTML.
    a.db().udfoer(
        QStringLiteral("UPDATE Samlinger SET Navn = 'Skytte<img src=x onerror=alert(1)>foreningen' WHERE autonr = 1"));
    // The folder w.mappe names must exist on the server before anything is sent there.
    QDir(server.rod()).mkdir(QStringLiteral("korvo"));
    QTemporaryDir mappe;
    Kodeordsfil kodeord(mappe.filePath(QStringLiteral("webkode")));
    Webindstillinger w;
    w.autoftp = true;
    w.server = server.adresse();
    w.mappe = QStringLiteral("/korvo");
    w.bruger = test::Ftpserver::bruger();
    w.titel = QStringLiteral("Egnsarkivet");
    w.mail = QStringLiteral("post@egnsarkiv.dk");
    w.links = {{QStringLiteral("Kommunen"), QStringLiteral("https://kommune.dk")}};
    gem_webindstillinger(a.db(), w);
    // The password goes to the password file, kept per server and user, and not into the settings
    // row.
    kodeord.gem(w.server, w.bruger, test::Ftpserver::kode());
    test::Meddelelsesoptager med;
    Webmiljoe m;
    m.db = &a.db();
    m.meddelelser = &med;
    m.webmappe = a.webmappe();
    m.programfilmappe = QStringLiteral(KORVO_WEBSTED);
    m.arbejdskopimappe = a.arbejdskopier();
    m.kodeord = &kodeord;
    // A fixed date, which the front page shows as "13. december 2026".
    m.idag = [] { return QDate(2026, 12, 13); };
    auto ftp = ny_curl_klient();
    // Both steps must succeed, or the pages below would not be on the server.
    ASSERT_TRUE(send_opsaetning(m, w, *ftp).ok);
    ASSERT_TRUE(eksporter_til_internet(m).has_value());
    const QString rod = server.rod() + QStringLiteral("/korvo");

    const QString forside = side(chromium, rod, QStringLiteral("index.html"));
    EXPECT_TRUE(forside.contains(QStringLiteral("Egnsarkivet")));
    // The name is escaped in the DOM, so the site inserted it as text and not as markup.
    EXPECT_TRUE(forside.contains(QStringLiteral("F5 - Skytte&lt;img src=x onerror=alert(1)&gt;foreningen")));
    EXPECT_FALSE(forside.contains(QStringLiteral("Lukket samling")));
    EXPECT_FALSE(forside.contains(QStringLiteral("Ubrugt samling")));
    EXPECT_TRUE(forside.contains(QStringLiteral("href=\"https://kommune.dk\"")));
    EXPECT_TRUE(forside.contains(QStringLiteral("13. december 2026")));

    // An upper-case query finds the lower-case element text of material 10.
    const QString fundet = side(chromium, rod, QStringLiteral("svar.html?q=KIRKEGAARDEN"));
    EXPECT_TRUE(fundet.contains(QStringLiteral("href=\"vis.html?m=10\">2001.7.1 - Skyttefest &lt;1910&gt;</a>")));
    EXPECT_TRUE(fundet.contains(QStringLiteral("Søgningen fandt 1 post.")));

    // Text from the internal event, an event remark and the unpublished collection and material
    // must give no hits.
    for (const char *skjult : {"internord", "bemaerkningsord", "Lukket"}) {
        const QString intet = side(chromium, rod, QStringLiteral("svar.html?q=") + QString::fromUtf8(skjult));
        EXPECT_TRUE(intet.contains(QStringLiteral("Søgningen fandt intet"))) << skjult;
        EXPECT_FALSE(intet.contains(QStringLiteral("vis.html?m="))) << skjult;
    }

    // The record page links its thumbnail to the picture and material 10 to collection 1, and the
    // thumbnail exists on the server.
    const QString post = side(chromium, rod, QStringLiteral("vis.html?m=10"));
    EXPECT_TRUE(post.contains(QStringLiteral("<img alt=\"\" src=\"0/1_ikon.jpg\">")));
    EXPECT_TRUE(post.contains(QStringLiteral("href=\"0/1.jpg\"")));
    EXPECT_TRUE(post.contains(QStringLiteral("href=\"vis.html?s=1\"")));
    EXPECT_TRUE(QFile::exists(rod + QStringLiteral("/0/1_ikon.jpg")));

    const QString samling = side(chromium, rod, QStringLiteral("vis.html?s=1"));
    EXPECT_TRUE(samling.contains(QStringLiteral("Protokoller")));
    // The collection page lists material 11 but not 13, which is marked iok.
    EXPECT_TRUE(samling.contains(QStringLiteral("href=\"vis.html?m=11\"")));
    EXPECT_FALSE(samling.contains(QStringLiteral("vis.html?m=13")));

    // Screenshots for a person to look at, when asked for.
    const QString billeder = qEnvironmentVariable("KORVO_WEBSTED_BILLEDER");
    // Screenshots are written only when KORVO_WEBSTED_BILLEDER names a folder.
    if (!billeder.isEmpty()) {
        side(chromium, rod, QStringLiteral("index.html"), billeder + QStringLiteral("/forside.png"));
        side(chromium, rod, QStringLiteral("svar.html?q=kirkegaarden"), billeder + QStringLiteral("/svar.png"));
        side(chromium, rod, QStringLiteral("vis.html?m=10"), billeder + QStringLiteral("/post.png"));
    }
}

} // namespace
