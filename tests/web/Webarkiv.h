// A small archive for the export tests, built in code: published, unpublished and unused
// collections; material linked in every way that decides what goes out; events and files of
// every access level that matters; work copies on disk.
#pragma once

#include "files/Billeder.h"
#include "support/TestDatabase.h"

#include <vips/vips8>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace korvo::test {

class Webarkiv
{
public:
    Webarkiv()
    {
        // Ids are fixed so later rows can refer to them by number; lookup 9101 serves as the event
        // art and 9102 as the link relation.
        auto &db = m_db.db();
        db.udfoer(QStringLiteral(
            "INSERT INTO samlingstyper (autonr, typebogstav, betegnelse) VALUES (901, 'F', 'Forening')"));
        db.udfoer(QStringLiteral(
            "INSERT INTO materialetyper (autonr, typebogstav, betegnelse) VALUES (902, 'B', 'Billede')"));
        for (const auto &[nr, navn] : {std::pair {9101, "Fotografering"}, {9102, "Indgår i"}, {9103, "Motiv"}})
            db.udfoer(QStringLiteral("INSERT INTO opslag (autonr, navn) VALUES (?1, ?2)"),
                      {nr, QString::fromUtf8(navn)});
        // Collection 1 is published and used; 2 has Internet 0; 3 is published but nothing links
        // to it; 4 is reached only through the tabel-15 link below. The export tests can then
        // check that each of 2 to 4 stays out for its own reason.
        db.udfoer(QStringLiteral(
            "INSERT INTO Samlinger (autonr, Samlingstype, Samlingsnummer, Navn, Beskrivelse, Internet) VALUES "
            "(1, 901, 5, 'Skytteforeningen', 'Protokoller: 1890-1950', 1), (2, 901, 6, 'Lukket samling', '', 0), "
            "(3, 901, 7, 'Ubrugt samling', '', 1), (4, 901, 8, 'Skabelonsamling', '', 1)"));
        db.udfoer(QStringLiteral("INSERT INTO Journaler (autonr, Journalaar, Journalnummer) VALUES (1, 2001, 7)"));
        // Material 10 has markup characters in its name and is the one given events and files; 11
        // has a NULL name; 12 is linked only to the unpublished collection 2; 13 has iok set.
        db.udfoer(QStringLiteral(
            "INSERT INTO Materiale (autonr, Journal, Loebenummer, Navn, Beskrivelse, Materialetype, iok) VALUES "
            "(10, 1, 1, 'Skyttefest <1910>', 'Festen i skoven', 902, 0), (11, 1, 2, NULL, '', 902, 0), "
            "(12, 1, 3, 'Lukket materiale', '', 902, 0), (13, 1, 4, 'Ikke ok', '', 902, 1)"));
        // Material 11's link has relation 0 and is not primary, so the export must keep a link
        // with no relation; the last row links post 1 of tabel 15 to collection 4.
        db.udfoer(QStringLiteral(
            "INSERT INTO Tilknytninger (tabel, post, Samling, Relation, Primaer, visnummer) VALUES "
            "(1, 10, 1, 9102, 1, 1), (1, 11, 1, 0, 0, 1), (1, 12, 2, 9102, 1, 1), (1, 13, 1, 9102, 1, 1), "
            "(15, 1, 4, 9102, 1, 1)"));
        // Events of material 10: a public one with a remark, an internal one.
        db.udfoer(QStringLiteral(
            "INSERT INTO Begivenheder (autonr, tabel, post, art, admin, Adgang, bemaerkninger, visnummer) "
            "VALUES (1, 1, 10, 9101, 0, 0, 'bemaerkningsord', 1), "
            "(2, 1, 10, 9101, 1, 1, '', 2)"));
        // Element texts for event 1 (public) and event 2 (admin 1, Adgang 1); the tests expect
        // only the first word in the exported search and display text.
        element(-9, 1, 0, "kirkegaarden", 1);
        element(-9, 2, 0, "internord", 1);
        // Files 1 to 3 get access levels 0, 1 and 2, with copies on disk.
        fil(1, 0, true);
        fil(2, 1, true);
        fil(3, 2, true);
        fil(4, 0, false); // a published picture without a work copy on disk
        // Attaches files 1 to 4 to event 1, with the file number in Hovedfelt and NULL text.
        element(-14, 1, 1, {}, 2);
        element(-14, 1, 2, {}, 3);
        element(-14, 1, 3, {}, 4);
        element(-14, 1, 4, {}, 5);
    }

    db::Database &db() { return m_db.db(); }
    // webmappe ends in a slash so an export folder name can be appended directly; arbejdskopier
    // has none, so callers add one.
    QString webmappe() const { return m_mappe.filePath(QStringLiteral("web/")); }
    QString arbejdskopier() const { return m_mappe.filePath(QStringLiteral("kopier")); }

    // A work copy ("0/<n>.jpg") and its icon in the archive, with content of their own.
    void fil(int n, int adgang, bool paa_disk)
    {
        // Files are grouped in folders of a thousand: n = 3 gives "0/3.jpg", n = 1234 would give
        // "1/1234.jpg".
        const QString kopi = QStringLiteral("%1/%2.jpg").arg(n / 1000).arg(n);
        db().udfoer(QStringLiteral("INSERT INTO Filer (autonr, Arbejdskopi, Original, Adgang) VALUES (?1, ?2, ?3, ?4)"),
                    {n, kopi, QStringLiteral("org%1.tif").arg(n), adgang});
        // The row is inserted either way, so a file can be listed in the archive while its copy is
        // absent.
        if (!paa_disk)
            return;
        QDir().mkpath(arbejdskopier() + QStringLiteral("/%1").arg(n / 1000));
        int side = 240;
        // The work copy is written first at 240×180; side then drops to 100, so the icon is
        // 100×75.
        for (const QString &navn : {kopi, QStringLiteral("%1/%2_ikon.jpg").arg(n / 1000).arg(n)}) {
            QFile f(arbejdskopier() + QLatin1Char('/') + navn);
            f.open(QIODevice::WriteOnly);
            f.write(jpeg(side, side * 3 / 4, n));
            side = 100;
        }
    }

    // Inserts an Elementer row with Relation 0; art goes into tabel and begivenhed into post, and
    // a null tekst becomes SQL NULL through an invalid QVariant.
    void element(int art, int begivenhed, qint64 hovedfelt, const char *tekst, int visnummer)
    {
        db().udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, Samlet_tekst, visnummer) "
                                   "VALUES (?1, ?2, ?3, 0, ?4, ?5)"),
                    {art, begivenhed, hovedfelt, tekst ? QVariant(QString::fromUtf8(tekst)) : QVariant(), visnummer});
    }

    // A real picture, so a browser shows it: a colour for each file.
    static QByteArray jpeg(int bredde, int hoejde, int n)
    {
        // The image library is started before any vips call.
        files::start_billedmotor();
        // A three-band black image plus one constant per band gives a flat colour. Because % binds
        // with * before the subtraction, n = 1 gives (60, 140, 205) and n = 5 gives (44, 140, 5).
        const vips::VImage b = (vips::VImage::black(bredde, hoejde, vips::VImage::option()->set("bands", 3))
                                + std::vector<double> {double(60 * n % 256), 140, double(255 - 50 * n % 256)})
                                   .cast(VIPS_FORMAT_UCHAR);
        void *buf = nullptr;
        size_t stoerrelse = 0;
        // vips allocates the encoded buffer; it is copied into the QByteArray and then released
        // with g_free.
        b.write_to_buffer(".jpg", &buf, &stoerrelse);
        QByteArray ud(static_cast<const char *>(buf), qsizetype(stoerrelse));
        g_free(buf);
        return ud;
    }

private:
    // m_db is declared first, so it is destroyed after the temporary folder; the folder and every
    // file written into it are removed when the fixture goes away.
    TestDatabase m_db;
    QTemporaryDir m_mappe;
};

} // namespace korvo::test
