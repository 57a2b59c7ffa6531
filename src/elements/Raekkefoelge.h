// The display order of events, elements and owner-level rows in the database: the number a new
// row gets, the move commands, the repair of the whole archive's numbering, and the two ways rows
// are made here (the event of an art, a file attached to a record). Each writing function runs in
// one transaction and checks what guards its writes inside it.
#pragma once

#include "elements/Adgangsregel.h"
#include "elements/Flytteplan.h"
#include "elements/Listelaesning.h"

#include <QString>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::elements {

// The event art that holds a record's attached files, and the relation of an attached file.
inline constexpr qint64 FilBegivenhedsart = 292;
inline constexpr qint64 VedhaeftetFilRelation = 295;

// The display number for a new row of kind art: the highest among its siblings + 1, or 1.
// Events, links, addresses and employments count the rows of the main record tabel/post; an
// element counts the elements (-3 … -14) of event post only, never an employment that happens to
// carry the same post. Call it inside the transaction that inserts the row.
qint64 naeste_visnummer(db::Database &db, int art, int tabel, qint64 post);

// Carries out move f of line valgt of the list a field shows (read from kilde with regel). The
// list is read again inside the transaction, rows the reader may not see included, so the plan
// is made on what is stored. Returns the plan that was written, or its refusal (show it after
// the call; nothing was written then).
Flytteplan flyt(db::Database &db, const Listekilde &kilde, const Linjeliste &vist, int valgt, Flytning f,
                const Adgangsregel &regel);

// Numbers the events of every main record, the elements of every event, and the collection links,
// addresses and employments of every owner 1, 2, 3 … in their present order (ties by autonr, so
// older rows come first). One transaction per table; status gets the progress text.
struct Reparation
{
    int begivenheder = 0; // rows whose number changed
    int elementer = 0;
    int tilknytninger = 0;
    int adresser = 0;
};
using Statuslinje = std::function<void(const QString &)>;
Reparation reparer_raekkefoelge(db::Database &db, int rettigheder, const Statuslinje &status = {});

// The first event of the art on the record, made (and logged as made by bruger) when there is none.
qint64 find_eller_opret_begivenhed(db::Database &db, int tabel, qint64 post, qint64 art, int bruger);

// Attaches file fil to the record: an element of kind -14 in the record's file event. Both new
// rows are logged. Returns the new element's autonr.
qint64 tilknyt_fil(db::Database &db, int tabel, qint64 post, qint64 fil, int bruger);

// Sets the file's reference count (`henv`) to the file elements that point at it now. Call it in
// the transaction that adds or removes such an element.
void tael_filhenvisninger(db::Database &db, qint64 fil);

} // namespace korvo::elements
