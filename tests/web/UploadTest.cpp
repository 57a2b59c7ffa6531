/*
 * Runs the web export end to end against a local FTP server with the real curl client, then checks
 * byte by byte that what arrived matches the local files. Webopsaetning stores the web settings
 * and password, fills the Webmiljoe that eksporter_til_internet reads and sends the set-up once
 * before any export. Cases cover the demo archive, withdrawing a picture, one dropped upload that
 * is retried, giving up after three drops, and a wrong password.
 */
#include "web/Eksportkoersel.h"
#include "web/Kodeordsfil.h"
#include "web/Webindstillinger.h"

#include "Ftpserver.h"
#include "Webarkiv.h"
#include "demo/DemoArkiv.h"
#include "support/Meddelelsesoptager.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::web;

namespace {

QByteArray indhold(const QString &sti)
{
    QFile f(sti);
    // A file that cannot be opened reads as a marker, so a file missing on one side shows up as a
    // plain mismatch in the failure text.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<mangler>");
}

// An archive set up for automatic upload to a local server, with the set-up already sent.
class Webopsaetning
{
public:
    // m_mappe is declared before m_kodeord, so the password file's folder exists when its path is
    // taken. Creating korvo in the served root gives the /korvo folder the settings point to;
    // serverroden is its local path.
    Webopsaetning(db::Database &db, const test::Ftpserver &server, const QString &webmappe, const QString &kopier)
        : m_kodeord(m_mappe.filePath(QStringLiteral("webkode")))
    {
        QDir(server.rod()).mkdir(QStringLiteral("korvo"));
        serverroden = server.rod() + QStringLiteral("/korvo/");
        w.autoftp = true;
        w.server = server.adresse();
        w.mappe = QStringLiteral("/korvo");
        w.bruger = test::Ftpserver::bruger();
        w.titel = QStringLiteral("Egnsarkivet");
        w.mail = QStringLiteral("post@egnsarkiv.dk");
        gem_webindstillinger(db, w);
        m_kodeord.gem(w.server, w.bruger, test::Ftpserver::kode());
        m.db = &db;
        m.meddelelser = &med;
        m.webmappe = webmappe;
        m.programfilmappe = QStringLiteral(KORVO_WEBSTED);
        m.arbejdskopimappe = kopier;
        m.programtitel = QStringLiteral("Arkivet");
        m.kodeord = &m_kodeord;
        // m.idag always returns the same day, so output that depends on the date does not vary
        // between runs.
        m.idag = [] { return QDate(2026, 12, 13); };
        auto ftp = ny_curl_klient();
        // The set-up goes out here on its own client, so every export below starts on a server
        // that already has it.
        const Uploadresultat r = send_opsaetning(m, w, *ftp);
        EXPECT_TRUE(r.ok) << r.fejl.toStdString();
    }

    // The export's files, the program files and the pictures sent are on the server as they are here.
    void forvent_ens_paa_serveren(const Eksportrapport &r) const
    {
        QStringList navne = programfiler();
        // Program files and the two settings files are compared with the web folder, the export's
        // files with its output folder, and pictures with their local source under their server
        // subfolder.
        navne << QString::fromLatin1(Indstillingsfil) << QString::fromLatin1(Indstillingsscript);
        for (const QString &n : navne)
            EXPECT_EQ(indhold(serverroden + n), indhold(m.webmappe + n)) << n.toStdString();
        for (const QString &n : r.eksport.filer)
            EXPECT_EQ(indhold(serverroden + n), indhold(r.eksport.mappe + n)) << n.toStdString();
        for (const Uploadpost &p : r.eksport.upload)
            EXPECT_EQ(indhold(serverroden + p.mappe + QLatin1Char('/') + p.navn), indhold(p.lokal))
                << p.navn.toStdString();
    }

    QString sidste_besked() const { return med.beskeder.isEmpty() ? QString() : med.beskeder.last().tekst; }

    QTemporaryDir m_mappe;
    Kodeordsfil m_kodeord;
    Webindstillinger w;
    test::Meddelelsesoptager med;
    Webmiljoe m;
    QString serverroden;
};

// GTEST_SKIP returns from the test, so nothing after the check runs when no server came up.
#define KRAEV_FTP(server)                                                                                              \
    if (!(server).koerer())                                                                                            \
    GTEST_SKIP() << "Ingen lokal FTP-server (python3-pyftpdlib)"

TEST(Upload, eksporten_af_demoarkivet_ankommer_byte_for_byte)
{
    test::Ftpserver server;
    KRAEV_FTP(server);
    QTemporaryDir mappe;
    const QString sti = mappe.filePath(QStringLiteral("demo.korvo"));
    demo::lav_demo_database(sti, {60, 1923});
    auto db = db::Database::aabn(sti);
    // Every collection published, so that a small demo has material on the web.
    db->udfoer(QStringLiteral("UPDATE Samlinger SET Internet = 1"));
    // Work copies and icons for the demo's pictures.
    const QString kopier = mappe.filePath(QStringLiteral("kopier"));
    {
        db::Saetning s(*db, QStringLiteral("SELECT autonr, Arbejdskopi FROM Filer"));
        while (s.trin()) {
            const QString kopi = s.vaerdi(1).toString();
            // Each Filer row gets a work copy and an icon whose name replaces the last four
            // characters, the extension, with _ikon.jpg.
            for (const QString &n : {kopi, kopi.left(kopi.size() - 4) + QStringLiteral("_ikon.jpg")}) {
                QDir().mkpath(QFileInfo(kopier + QLatin1Char('/') + n).absolutePath());
                QFile f(kopier + QLatin1Char('/') + n);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                QByteArray data;
                for (int i = 0; i < 5000; ++i)
                    data.append(char((i * 7 + int(s.heltal(0))) % 256)); // every byte value, \r and \n among them
                f.write(data);
            }
        }
    }
    Webopsaetning o(*db, server, mappe.filePath(QStringLiteral("web/")), kopier);
    const std::optional<Eksportrapport> r = eksporter_til_internet(o.m);
    ASSERT_TRUE(r.has_value()) << o.sidste_besked().toStdString();
    EXPECT_TRUE(r->uploadet) << r->upload.fejl.toStdString();
    EXPECT_EQ(o.sidste_besked(), QStringLiteral("Eksporten til Internet er afsluttet"));
    EXPECT_GT(r->eksport.materiale, 0);
    EXPECT_FALSE(r->eksport.upload.isEmpty());
    o.forvent_ens_paa_serveren(*r);
    for (const Uploadpost &p : r->eksport.upload)
        EXPECT_NE(db->vaerdi(QStringLiteral("SELECT Upload FROM Filer WHERE autonr = ?1"), {p.fil}).toInt() & p.art, 0);

    // A second export sends no picture again.
    const std::optional<Eksportrapport> igen = eksporter_til_internet(o.m);
    ASSERT_TRUE(igen.has_value());
    EXPECT_TRUE(igen->eksport.upload.isEmpty());
    o.forvent_ens_paa_serveren(*igen);
}

TEST(Upload, et_billede_der_er_gjort_fortroligt_fjernes_ved_naeste_eksport)
{
    test::Ftpserver server;
    KRAEV_FTP(server);
    test::Webarkiv a;
    Webopsaetning o(a.db(), server, a.webmappe(), a.arbejdskopier());
    ASSERT_TRUE(eksporter_til_internet(o.m).has_value());
    for (const char *n : {"0/1.jpg", "0/1_ikon.jpg", "0/2_ikon.jpg"})
        EXPECT_TRUE(QFile::exists(o.serverroden + QString::fromUtf8(n))) << n;
    // File 1 sent picture and icon and holds 3; file 2 sent only its icon and holds 1.
    EXPECT_EQ(a.db().vaerdi(QStringLiteral("SELECT Upload FROM Filer WHERE autonr = 1")).toInt(), 3);

    // With Adgang 4 on file 1, the next export deletes its two files from the server and clears
    // its Upload bits, leaving file 2 as it was.
    a.db().udfoer(QStringLiteral("UPDATE Filer SET Adgang = 4 WHERE autonr = 1"));
    const std::optional<Eksportrapport> r = eksporter_til_internet(o.m);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->upload.fjernet, 2);
    EXPECT_FALSE(QFile::exists(o.serverroden + QStringLiteral("0/1.jpg")));
    EXPECT_FALSE(QFile::exists(o.serverroden + QStringLiteral("0/1_ikon.jpg")));
    EXPECT_TRUE(QFile::exists(o.serverroden + QStringLiteral("0/2_ikon.jpg")));
    EXPECT_EQ(a.db().vaerdi(QStringLiteral("SELECT Upload FROM Filer WHERE autonr = 1")).toInt(), 0);
    EXPECT_EQ(a.db().vaerdi(QStringLiteral("SELECT Upload FROM Filer WHERE autonr = 2")).toInt(), 1);
}

TEST(Upload, en_forbindelse_der_afbrydes_sendes_igen_og_meldes)
{
    // The server drops the first upload of korvodata.js; it is sent again, and one genforsoeg
    // entry beginning with the file name records that.
    test::Ftpserver server(QStringLiteral("korvodata.js:1"));
    KRAEV_FTP(server);
    test::Webarkiv a;
    Webopsaetning o(a.db(), server, a.webmappe(), a.arbejdskopier());
    const std::optional<Eksportrapport> r = eksporter_til_internet(o.m);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->uploadet);
    ASSERT_EQ(r->upload.genforsoeg.size(), 1);
    EXPECT_TRUE(r->upload.genforsoeg[0].startsWith(QStringLiteral("korvodata.js: ")));
    EXPECT_TRUE(o.sidste_besked().startsWith(QStringLiteral("Eksporten til Internet er afsluttet")));
    EXPECT_TRUE(o.sidste_besked().contains(QStringLiteral("korvodata.js")));
    o.forvent_ens_paa_serveren(*r);
}

TEST(Upload, efter_tre_forsoeg_opgives_filen_og_billederne_roeres_ikke)
{
    // With three drops every attempt fails: the upload is abandoned, no picture gets an Upload bit
    // and no i_samlinger table remains.
    test::Ftpserver server(QStringLiteral("korvodata.js:3"));
    KRAEV_FTP(server);
    test::Webarkiv a;
    Webopsaetning o(a.db(), server, a.webmappe(), a.arbejdskopier());
    const std::optional<Eksportrapport> r = eksporter_til_internet(o.m);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->uploadet);
    EXPECT_EQ(r->upload.genforsoeg.size(), 3);
    EXPECT_TRUE(o.sidste_besked().startsWith(QStringLiteral("Fejl ved upload af databasen")));
    EXPECT_EQ(a.db().vaerdi(QStringLiteral("SELECT count(*) FROM Filer WHERE Upload <> 0")).toInt(), 0);
    EXPECT_FALSE(a.db().tabel_findes(QStringLiteral("i_samlinger")));
}

TEST(Upload, forkert_adgangskode_giver_forbindelsesbeskeden)
{
    test::Ftpserver server;
    KRAEV_FTP(server);
    test::Webarkiv a;
    Webopsaetning o(a.db(), server, a.webmappe(), a.arbejdskopier());
    // Overwriting the stored password with a wrong one makes the login fail; the message must be
    // the generic one and must not contain the password.
    o.m_kodeord.gem(o.w.server, o.w.bruger, QStringLiteral("forkert"));
    auto ftp = ny_curl_klient();
    const Uploadresultat r = send_opsaetning(o.m, o.w, *ftp);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fejl, QStringLiteral("Det kunne ikke lade sig gøre at etablere en forbindelse til webserveren"));
    EXPECT_FALSE(r.fejl.contains(QStringLiteral("forkert")));
}

} // namespace
