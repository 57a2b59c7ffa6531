/*
 * Checks three things: how one user's settings are built from the brugere row and the shared
 * brugeroplysninger rows, where reports are placed, and what logging on and off leaves in the
 * database. Each test builds its own TestDatabase, so rows seeded in one test never reach another.
 * The settings test seeds the user's row and the shared rows first, then reads everything back in
 * one brugerindstillinger call.
 */
#include "db/Database.h"
#include "session/Brugerindstillinger.h"
#include "session/SessionState.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::session;

using test::antal;

TEST(Brugerindstillinger, LaesesFraRaekkenOgDelteIndstillinger)
{
    test::TestDatabase t;
    auto &db = t.db();
    const QString arkiv = t.mappe() + QStringLiteral("/arkiv/");
    QDir().mkpath(arkiv);
    // modus 1 is expected back as organisering 2, and the NULL in fortid as 0, so these columns
    // are mapped and defaulted on reading rather than copied as they stand.
    db.udfoer(QStringLiteral("UPDATE brugere SET Bekraeftelser = 2, modus = 1, fremtid = 1, fortid = NULL, "
                             "BrugerFarveskema = '1;2;3;', netvaerk = 1 WHERE autonr = 1"));
    // Bruger 0 marks rows shared by every user. Of the CRLF-separated window layout only its first
    // line is expected back, both in the result and written into the user's row.
    db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES "
                             "('Arbejdskopimappe', 0, ?1), ('Rapportlayout', 0, 'body { color: black }'), "
                             "('vinduesopsætning', 0, ?2), ('kategorisystemer', 1, ?3)"),
              {arkiv, QStringLiteral("Standard\r\nresten"), QStringLiteral("1;1\r\n2;2\r\n")});
    db.udfoer(
        QStringLiteral("INSERT INTO kategorier (System, kode, Navn) VALUES (1, '', 'Emner'), (2, '', 'Genstande'), "
                       "(3, '', 'Steder')"));

    Indstillingsmiljoe m;
    m.databasesti = t.sti();
    // The network probe always answers no, which is why the stored netvaerk = 1 is expected to be
    // rewritten as 0 further down.
    m.er_netvaerk = [](const QString &) { return false; };
    const Brugerindstillinger ind = brugerindstillinger(db, 1, m);

    EXPECT_EQ(ind.bekraeftelser, 2);
    EXPECT_EQ(ind.organisering, 2);
    EXPECT_TRUE(ind.fremtid);
    EXPECT_EQ(ind.fortid, 0);
    EXPECT_EQ(ind.brugerfarveskema, QStringLiteral("1;2;3;"));
    EXPECT_FALSE(ind.netvaerk);
    EXPECT_EQ(antal(db, QStringLiteral("SELECT netvaerk FROM brugere WHERE autonr = 1")), 0); // corrected
    EXPECT_EQ(ind.vinduesopsaetning, QStringLiteral("Standard"));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT vinduesopsaetning FROM brugere WHERE autonr = 1")).toString(),
              QStringLiteral("Standard"));
    // The report folder is built under the Arbejdskopimappe folder, and a stylesheet file is
    // expected to exist there after the call.
    EXPECT_EQ(ind.rapportmappe, arkiv + QStringLiteral("Rapporter/"));
    EXPECT_TRUE(QFileInfo::exists(arkiv + QStringLiteral("Rapporter/korvo.css")));
    ASSERT_EQ(ind.kategorisystemer.size(), 3);
    // Per the kategorisystemer row, system 1 is shown without its code and system 2 is hidden with
    // its code shown.
    EXPECT_TRUE(ind.kategorisystemer[1].vises);
    EXPECT_FALSE(ind.kategorisystemer[1].kode_vises);
    EXPECT_FALSE(ind.kategorisystemer[2].vises);
    EXPECT_TRUE(ind.kategorisystemer[2].kode_vises);
    EXPECT_FALSE(ind.kategorisystemer[3].vises); // not listed in the user's row
    EXPECT_TRUE(ind.sprungne_trin.isEmpty());
}

TEST(Brugerindstillinger, RapportmappenErBrugerensEgenUdenIndstilling)
{
    // Qt's test mode redirects the standard locations, so the per-user fallback folder made below
    // stays out of the real user's files.
    QStandardPaths::setTestModeEnabled(true);
    // Without a report folder the reports stay out of the shared temporary folder.
    const QString egen = rapportmappe(Brugerindstillinger {});
    EXPECT_FALSE(egen.startsWith(QDir::tempPath() + QLatin1Char('/'))) << egen.toStdString();
    ASSERT_TRUE(QFileInfo(egen).isDir());
    // The fallback folder must not be readable by its group or by others.
    EXPECT_EQ(QFileInfo(egen).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    QTemporaryDir d;
    Brugerindstillinger ind;
    ind.rapportmappe = d.filePath(QStringLiteral("Rapporter/"));
    // A configured folder comes back without its trailing slash, and it is created if it is
    // missing.
    EXPECT_EQ(rapportmappe(ind), d.filePath(QStringLiteral("Rapporter")));
    EXPECT_TRUE(QFileInfo(d.filePath(QStringLiteral("Rapporter"))).isDir());
}

TEST(Session, LogonLogudOgSidstePosition)
{
    test::TestDatabase t;
    auto &db = t.db();
    const QDateTime ind(QDate(2026, 12, 12), QTime(9, 0));
    const int nr = registrer_logon(db, 1, QStringLiteral("arkiv-pc"), ind);
    // Times are stored at whole seconds, as the concat string below shows.
    registrer_logud(db, nr, 1, 2, 17, ind.addSecs(3600));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT concat(logind, '|', maskine, '|', logud) FROM logon")).toString(),
              QStringLiteral("2026-12-12 09:00:00|arkiv-pc|2026-12-12 10:00:00"));
    // A second logout of the same run replaces the last-position bookmark, so exactly one bookmark
    // without a description remains, holding table 1 and record 5 from this call.
    registrer_logud(db, nr, 1, 1, 5, ind.addSecs(7200));
    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT concat(count(*), '|', max(tabel), '|', max(idnummer)) FROM bogmaerker "
                                       "WHERE beskrivelse IS NULL"))
                  .toString(),
              QStringLiteral("1|1|5"));
    registrer_logud(db, 999, 1, 0, 1, ind); // no such run: nothing stored
    EXPECT_EQ(antal(db, QStringLiteral("SELECT idnummer FROM bogmaerker")), 5);
    // With no Registreret bruger row the title is a fixed text. With such a row, only the first
    // CRLF line of the setting is used.
    EXPECT_EQ(laes_programtitel(db), QStringLiteral("Ikke registreret"));
    db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES "
                             "('Registreret bruger', 0, 'Egnsarkivet\r\nadresse')"));
    EXPECT_EQ(laes_programtitel(db), QStringLiteral("Egnsarkivet"));
}
