// The move commands of an element field, planned over its line list without touching the
// database: which rows get which display number, or why the move is refused. A row moves among
// its siblings only: an element among the elements of its own event, an event among the events,
// an owner-level row among the rows of its kind.
#pragma once

#include "elements/Linjeliste.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo::elements {

enum class Flytning { Oeverst, Op, Ned, Nederst };

// The menu text: "Flyt øverst", "Flyt op", "Flyt ned", "Flyt nederst".
QString flyttekommando(Flytning f);

struct Skrivning
{
    qint64 autonr = 0;
    qint64 visnummer = 0;
    bool operator==(const Skrivning &) const = default;
};

struct Afvisning
{
    QString tekst;
    QString titel; // empty: the program's default title
    bool operator==(const Afvisning &) const = default;
};

// Writes in list order; neither writes nor a refusal: nothing to do.
struct Flytteplan
{
    QList<Skrivning> skrivninger;
    std::optional<Afvisning> afvisning;
};

// The texts of the refusals.
QString allerede_oeverst_tekst(); // "Det valgte punkt er allerede øverst"
QString rod_i_nummereringen_tekst(); // equal numbers met on a swap: points to the repair
QString primaer_oeverst_tekst(); // "Den primære samlingstilknytning skal stå øverst."
QString flytning_ikke_mulig_titel(); // "Flytning ikke mulig"

// Plans move f of line valgt (1 … antal). "Flyt op"/"Flyt ned" exchange the numbers of the row
// and its nearest visible sibling (refused when the two are equal: the numbering is damaged);
// "Flyt øverst"/"Flyt nederst" number the whole sibling list 1 … n in its new order, so gaps and
// equal numbers never spoil the result. Only rows whose number changes are written.
Flytteplan planlaeg_flytning(const Linjeliste &liste, int valgt, Flytning f);

} // namespace korvo::elements
