// A record's events and elements as a structure of lines (level, caption, value, link, picture,
// page break), made once and written by a writer for each target: the record windows, an HTML
// report, the web export. Texts are kept as typed; a writer escapes them. The line index maps
// every event and element to the first line it was written on.
#pragma once

#include "elements/Adgangsregel.h"
#include "elements/Indekstekst.h"
#include "elements/Linjeliste.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace korvo::db {
class Database;
}

namespace korvo::elements {

enum class Visning : int { Kort = 0, Standard = 1, Komplet = 2, KompletMedHierarki = 3 };

// Where the lines go: a record window's field, an HTML report, the web export.
enum class Udgave : int { Vindue = 0, Rapport = 1, Web = 2 };

// A picture the renderer places in a line: src, and a width when one is chosen; henvisning makes
// it a link (the web export's thumbnail links to the full picture).
struct Billede
{
    Billede() = default;
    explicit Billede(QString src_, int bredde_ = 0, QString henvisning_ = {})
        : src(std::move(src_))
        , bredde(bredde_)
        , henvisning(std::move(henvisning_))
    {
    }

    QString src;
    int bredde = 0;
    QString henvisning;
};

struct Gengivelseslinje
{
    Gengivelseslinje() = default;
    Gengivelseslinje(int niveau_, QString overskrift_ = {}, QString vaerdi_ = {})
        : niveau(niveau_)
        , overskrift(std::move(overskrift_))
        , vaerdi(std::move(vaerdi_))
    {
    }

    int niveau = 4; // 0 … 8
    QString overskrift;
    QString vaerdi;
    QString henvisning; // levels 0 … 3: the caption (0, 1) or value (2, 3) links here
    bool sideskift = false; // levels 0, 1: a page break before
    Billede billede; // after the value, when src is given
    int art = 0; // what the line shows: an element kind, -2 an event heading
    qint64 autonr = 0;

    friend bool operator==(const Gengivelseslinje &, const Gengivelseslinje &) = default;
};

struct Gengivelse
{
    QList<Gengivelseslinje> linjer;
    // One line per event and element in the order shown; start = the index in linjer of its
    // first line.
    Linjeliste indeks;
};

struct Gengivelsesvalg
{
    Visning visning = Visning::Standard;
    Udgave udgave = Udgave::Vindue;
    // Reports: pictures of files, from this folder, at this width.
    bool billeder = false;
    QString billedmappe;
    int billedbredde = 0;
    // "Komplet med hierarki": the level-6 lines above a place (-4) or category (-5); the registers
    // supply them.
    std::function<QList<Gengivelseslinje>(int art, qint64 hovedfelt)> hierarki;
};

// The events of one record the rule lets the reader see, each with the elements it may see.
// A file the rule hides is left out, and in the web export every file above level 1.
QList<Indeksbegivenhed> laes_synlige_begivenheder(db::Database &db, int tabel, qint64 post, const Adgangsregel &regel);

// The lines of the events. Events the rule hides are skipped here too, so data read without a
// rule never leaks.
Gengivelse gengiv_begivenheder(const QList<Indeksbegivenhed> &begivenheder, const Adgangsregel &regel,
                               const Gengivelsesvalg &valg);

// A remark split into caption and value lines under a given caption (level niveau, further lines
// level 6): a line with a colon among its first 35 characters is a caption and a value.
QList<Gengivelseslinje> struktureret_bemaerkning(const QString &tekst, const QString &overskrift, int niveau = 5);

} // namespace korvo::elements
