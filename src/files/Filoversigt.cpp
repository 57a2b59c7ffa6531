/*
 * Reads rows of Filer, joined with their folder in filstier, into Filraekke through one shared
 * column list and one reader, and changes a file's access level with a log entry. felter and laes
 * must keep the same column order. filhenvisninger puts the element number in front of those
 * columns, so it reads them from offset 1.
 */
#include "files/Filoversigt.h"

#include "db/Database.h"
#include "elements/Elementarter.h"
#include "tracking/Logbog.h"

namespace korvo::files {

namespace {

// The table and field numbers written to the log; Flytning.cpp uses the same table number.
constexpr int AlleFiler = 6;
constexpr int AdgangFelt = 5;

// Nine columns in the order laes reads them; coalesce turns a missing folder, disk or text into
// "".
const QString felter = QStringLiteral("f.autonr, f.Original, coalesce(s.sti, ''), coalesce(s.disk, ''), "
                                      "coalesce(f.Arbejdskopi, ''), coalesce(f.beskrivelse, ''), f.filtype, f.Adgang, "
                                      "f.arbkopi_str");

// fra is the index of the first shared column: 0 for alle_filer, and 1 when the element number
// comes first.
Filraekke laes(db::Saetning &s, int fra)
{
    Filraekke r;
    r.autonr = s.heltal(fra);
    r.original = s.vaerdi(fra + 1).toString();
    r.mappe = s.vaerdi(fra + 2).toString();
    r.disk = s.vaerdi(fra + 3).toString();
    r.arbejdskopi = s.vaerdi(fra + 4).toString();
    r.beskrivelse = s.vaerdi(fra + 5).toString();
    r.filtype = int(s.heltal(fra + 6));
    r.adgang = int(s.heltal(fra + 7));
    r.arbkopi_str = int(s.heltal(fra + 8));
    return r;
}

} // namespace

const QStringList &filadgange()
{
    // The index is the access level; skift_adgang uses this list both for its range check and for
    // the logged name.
    static const QStringList l {QStringLiteral("Fri"), QStringLiteral("Fri - kun thumbnails"), QStringLiteral("Intern"),
                                QStringLiteral("Begrænset"), QStringLiteral("Fortrolig")};
    return l;
}

QList<Filraekke> alle_filer(db::Database &db)
{
    QList<Filraekke> ud;
    db::Saetning s(db,
                   QStringLiteral("SELECT %1 FROM Filer f LEFT JOIN filstier s ON s.autonr = f.Sti ORDER BY "
                                  "f.autonr")
                       .arg(felter));
    while (s.trin())
        ud << laes(s, 0);
    return ud;
}

QList<Filraekke> filhenvisninger(db::Database &db, int tabel, qint64 post)
{
    QList<Filraekke> ud;
    // The record's events lead to their file-reference elements, and each element's Hovedfelt
    // points to a row in Filer; the inner join leaves out any element whose file is gone.
    db::Saetning s(db,
                   QStringLiteral("SELECT e.autonr, %1 FROM Begivenheder b JOIN Elementer e ON e.post = b.autonr "
                                  "JOIN Filer f ON f.autonr = e.Hovedfelt LEFT JOIN filstier s ON s.autonr = f.Sti "
                                  "WHERE b.tabel = ?1 AND b.post = ?2 AND e.tabel = ?3 ORDER BY b.visnummer, "
                                  "e.visnummer, e.autonr")
                       .arg(felter));
    s.bind(1, tabel);
    s.bind(2, post);
    s.bind(3, elements::Filhenvisning);
    while (s.trin()) {
        Filraekke r = laes(s, 1);
        r.henvisning = s.heltal(0);
        ud << r;
    }
    return ud;
}

bool skift_adgang(db::Database &db, qint64 fil, int adgang, int rettigheder, int bruger)
{
    // A level is valid only as an index into filadgange, so 0 to 4; a user with rettigheder below
    // 1 is refused.
    if (rettigheder < 1 || adgang < 0 || adgang >= filadgange().size())
        return false;
    bool skiftet = false;
    db.transaktion([&] {
        // The old level is read inside the transaction; a missing file gives an invalid value, and
        // an unchanged level writes nothing and returns false.
        const QVariant foer = db.vaerdi(QStringLiteral("SELECT Adgang FROM Filer WHERE autonr = ?1"), {fil});
        if (!foer.isValid() || foer.toInt() == adgang)
            return;
        db.udfoer(QStringLiteral("UPDATE Filer SET Adgang = ?1 WHERE autonr = ?2"), {adgang, fil});
        const int gammel = foer.toInt();
        // The log keeps the name of the old level; an old value outside the list is logged as an
        // empty string.
        tracking::skriv_log(db, 0,
                            {AlleFiler, fil, AdgangFelt, tracking::Rettet,
                             gammel >= 0 && gammel < filadgange().size() ? filadgange().at(gammel) : QString(), 0},
                            bruger);
        skiftet = true;
    });
    return skiftet;
}

} // namespace korvo::files
