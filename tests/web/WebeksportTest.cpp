/*
 * Runs byg_eksport on the Webarkiv fixture and checks the result through the returned Eksport and
 * by opening the web database and data file it wrote. Each test builds a fresh archive and passes
 * miljoe's fixed paths and date, so folder names and the printed export date are predictable. The
 * tests cover which collections, material and links go out and how search and display text depend
 * on access levels. They also cover which picture files are queued for upload or removal from the
 * Upload bits, one folder per export on the same day, and the lock Eksportlaas holds across
 * connections.
 */
#include "web/Webeksport.h"
#include "web/Webindstillinger.h"

#include "Webarkiv.h"

#include "platform/KorvoFejl.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::web;

namespace {

// The fixed date 13 December 2026 gives the export folder "2026_12_13/" and the date text checked
// in the data file.
Eksportmiljoe miljoe(test::Webarkiv &a)
{
    Eksportmiljoe m;
    m.webmappe = a.webmappe();
    m.arbejdskopimappe = a.arbejdskopier();
    m.programtitel = QStringLiteral("Arkivet");
    m.idag = QDate(2026, 12, 13);
    return m;
}

// Reads the first column of every row as text, in the order the query returns them.
QStringList kolonne(db::Database &db, const QString &sql)
{
    QStringList ud;
    db::Saetning s(db, sql);
    while (s.trin())
        ud << s.vaerdi(0).toString();
    return ud;
}

// The object a data file passes to its loader: "korvoData({...});".
QJsonObject datafil(const QString &sti)
{
    QFile f(sti);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << sti.toStdString();
    QByteArray d = f.readAll();
    // Keeps what lies between the first '(' and the last ')': "korvoData({"a":1});" yields
    // {"a":1}. Text that is not a JSON object gives an empty object, so the checks on it fail
    // instead of crashing.
    const qsizetype start = d.indexOf('(');
    d = d.mid(start + 1, d.lastIndexOf(')') - start - 1);
    return QJsonDocument::fromJson(d).object();
}

TEST(Webeksport, kun_offentlige_samlinger_og_deres_materiale_med_det_en_gaest_maa_se)
{
    test::Webarkiv a;
    const Eksport e = byg_eksport(a.db(), Webindstillinger {}, miljoe(a));
    EXPECT_EQ(e.mappe, a.webmappe() + QStringLiteral("2026_12_13/"));
    EXPECT_EQ(e.samlinger, 1);
    EXPECT_EQ(e.materiale, 2);

    // The web database is written inside the dated folder under the name Webdatabase.
    auto web = db::Database::aabn(e.mappe + QString::fromLatin1(Webdatabase));
    // Unpublished, unused and template-only collections stay out; so does material linked only to
    // an unpublished collection, and material marked iok.
    EXPECT_EQ(kolonne(*web, QStringLiteral("SELECT autonr FROM Samlinger")), QStringList {QStringLiteral("1")});
    // A NULL name comes out as " <mangler> ", spaces included.
    EXPECT_EQ(kolonne(*web, QStringLiteral("SELECT Navn FROM Materiale ORDER BY autonr")),
              (QStringList {QStringLiteral("Skyttefest <1910>"), QStringLiteral(" <mangler> ")}));
    // A link without a relation is kept, with an empty relation.
    EXPECT_EQ(kolonne(*web,
                      QStringLiteral("SELECT Materiale || ':' || Relation || ':' || Primaer FROM Tilknytninger "
                                     "ORDER BY Materiale")),
              (QStringList {QStringLiteral("10:Indgår i:1"), QStringLiteral("11::0")}));
    // jnr joins Journalaar, Journalnummer and Loebenummer of material 10: 2001, 7 and 1.
    EXPECT_EQ(kolonne(*web, QStringLiteral("SELECT jnr FROM Materiale WHERE autonr = 10")).value(0),
              QStringLiteral("2001.7.1"));

    const QString soeg = kolonne(*web, QStringLiteral("SELECT Soeg FROM Materiale WHERE autonr = 10")).value(0);
    const QString vis = kolonne(*web, QStringLiteral("SELECT Vis FROM Materiale WHERE autonr = 10")).value(0);
    // Both texts must hold the public event's element text and leave out the internal event, event
    // remarks and the level-2 file.
    for (const QString &t : {soeg, vis}) {
        EXPECT_TRUE(t.contains(QStringLiteral("kirkegaarden")));
        EXPECT_FALSE(t.contains(QStringLiteral("internord"))) << "an internal event";
        EXPECT_FALSE(t.contains(QStringLiteral("bemaerkningsord"))) << "an event remark";
        EXPECT_FALSE(t.contains(QStringLiteral("0/3"))) << "a file of level 2";
    }
    // Search text begins with the material type name, jnr, name and description, in that order.
    EXPECT_TRUE(soeg.startsWith(QStringLiteral("Billede 2001.7.1 Skyttefest <1910> Festen i skoven")));
    // Level 0: thumbnail linked to the picture; level 1: the thumbnail alone.
    EXPECT_TRUE(
        vis.contains(QStringLiteral("<a href='0/1.jpg' target='korvobilled'><img alt='' src='0/1_ikon.jpg'></a>")));
    EXPECT_TRUE(vis.contains(QStringLiteral("<img alt='' src='0/2_ikon.jpg'>")));
    EXPECT_FALSE(vis.contains(QStringLiteral("'0/2.jpg'")));
    EXPECT_TRUE(vis.contains(
        QStringLiteral("<a href='javascript:parent.vissam(1)'>Indgår i (primær) - F5 - Skytteforeningen</a>")));
    // Billeder is 1 for material 10, which has visible files, and 0 for 11, which has none.
    EXPECT_EQ(kolonne(*web, QStringLiteral("SELECT Billeder FROM Materiale ORDER BY autonr")),
              (QStringList {QStringLiteral("1"), QStringLiteral("0")}));
    // Indexes SQLite names itself (sqlite_autoindex…) are left out, so only the export's own
    // indexes are compared.
    EXPECT_EQ(kolonne(*web,
                      QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE "
                                     "'sqlite%' ORDER BY name")),
              (QStringList {QStringLiteral("materiale_billeder"), QStringLiteral("materiale_jnr"),
                            QStringLiteral("materiale_navn"), QStringLiteral("samlinger_billeder"),
                            QStringLiteral("samlinger_navn"), QStringLiteral("samlinger_snr")}));

    // The site's data holds the same rows.
    const QJsonObject data = datafil(e.mappe + QString::fromLatin1(Datafil));
    EXPECT_EQ(data.value(QStringLiteral("eksportdato")).toString(), QStringLiteral("13. december 2026"));
    EXPECT_EQ(data.value(QStringLiteral("samlinger")).toArray().size(), 1);
    const QJsonArray dele = data.value(QStringLiteral("dele")).toArray();
    // ASSERT stops the test before dele[0] is read from an empty array.
    ASSERT_EQ(dele.size(), 1);
    const QString del = dele[0].toObject().value(QStringLiteral("fil")).toString();
    // The data part must be one of the files listed in e.filer, and its content carries the public
    // element text.
    EXPECT_TRUE(e.filer.contains(del));
    QFile f(e.mappe + del);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("kirkegaarden"));

    // Pictures to send: present on disk, the picture before its thumbnail; file 4 has no copy.
    QStringList upload;
    // Each entry is folder plus name; file 2 at level 1 gives only its icon and file 3 at level 2
    // gives nothing.
    for (const Uploadpost &p : e.upload)
        upload << p.mappe + QLatin1Char('/') + p.navn;
    EXPECT_EQ(
        upload,
        (QStringList {QStringLiteral("0/1.jpg"), QStringLiteral("0/1_ikon.jpg"), QStringLiteral("0/2_ikon.jpg")}));
    EXPECT_TRUE(e.fjern.isEmpty());
    // The export leaves no i_samlinger table in the archive database.
    EXPECT_FALSE(a.db().tabel_findes(QStringLiteral("i_samlinger")));
}

TEST(Webeksport, upload_bits_testes_bitvis_og_billeder_der_ikke_er_offentlige_mere_fjernes)
{
    test::Webarkiv a;
    // 1: picture sent, thumbnail not; 2: thumbnail sent; 3 (now level 2) and 5 (no longer
    // referenced) were sent whole before.
    a.fil(5, 0, true);
    // Upload is read bit by bit: 2 marks the picture as sent and 1 the thumbnail, the same numbers
    // that appear as art in the expected entries below.
    a.db().udfoer(QStringLiteral("UPDATE Filer SET Upload = CASE autonr WHEN 1 THEN 2 WHEN 2 THEN 1 WHEN 3 THEN 3 "
                                 "WHEN 5 THEN 3 ELSE 0 END"));
    const Eksport e = byg_eksport(a.db(), Webindstillinger {}, miljoe(a));
    QStringList upload, fjern;
    for (const Uploadpost &p : e.upload)
        upload << QStringLiteral("%1:%2").arg(p.navn).arg(p.art);
    for (const Uploadpost &p : e.fjern)
        fjern << QStringLiteral("%1/%2:%3").arg(p.mappe, p.navn).arg(p.art);
    // File 4 has Upload 0 but no copy on disk, so it is not queued.
    EXPECT_EQ(upload, QStringList {QStringLiteral("1_ikon.jpg:1")});
    EXPECT_EQ(fjern,
              (QStringList {QStringLiteral("0/3.jpg:2"), QStringLiteral("0/3_ikon.jpg:1"), QStringLiteral("0/5.jpg:2"),
                            QStringLiteral("0/5_ikon.jpg:1")}));
}

TEST(Webeksport, en_ny_eksport_samme_dag_faar_sin_egen_mappe)
{
    test::Webarkiv a;
    // After the first export of the day, the next ones get _1, then _2.
    EXPECT_EQ(byg_eksport(a.db(), Webindstillinger {}, miljoe(a)).mappe, a.webmappe() + QStringLiteral("2026_12_13/"));
    EXPECT_EQ(byg_eksport(a.db(), Webindstillinger {}, miljoe(a)).mappe,
              a.webmappe() + QStringLiteral("2026_12_13_1/"));
    EXPECT_EQ(byg_eksport(a.db(), Webindstillinger {}, miljoe(a)).mappe,
              a.webmappe() + QStringLiteral("2026_12_13_2/"));
}

TEST(Eksportlaas, kun_een_ad_gangen_og_fjernes_ogsaa_naar_eksporten_fejler)
{
    test::TestDatabase t;
    // A second connection to the same database, so the lock must be visible outside the connection
    // that took it.
    auto anden = t.ny_forbindelse();
    try {
        // While held, the lock makes eksport_koerer true on the other connection, and a second
        // Eksportlaas there throws.
        Eksportlaas laas(t.db());
        EXPECT_TRUE(eksport_koerer(*anden));
        try {
            Eksportlaas igen(*anden);
            ADD_FAILURE() << "a second export got the lock";
        } catch (const KorvoFejl &f) {
            EXPECT_TRUE(f.beskrivelse().startsWith(QStringLiteral("En anden medarbejder er allerede i gang")));
        }
        // Throwing while laas is in scope destroys it during unwinding; the checks after the outer
        // catch show the lock is gone.
        throw KorvoFejl(1, QStringLiteral("undervejs"));
    } catch (const KorvoFejl &f) {
        EXPECT_EQ(f.beskrivelse(), QStringLiteral("undervejs"));
    }
    EXPECT_FALSE(eksport_koerer(*anden));
    // A new lock succeeds once the first is released; had it thrown, Google Test would report the
    // uncaught exception as a failure.
    Eksportlaas igen(*anden);
}

} // namespace
