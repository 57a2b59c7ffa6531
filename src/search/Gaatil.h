// Going to one record: the window's search becomes a one-record search on the ordinary search
// machinery, the other criteria switched off; and what is offered when the record has gone.
#pragma once

#include <QString>

namespace korvo::platform {
class Meddelelser;
}

namespace korvo::search {

class Soegning;

enum class Oprindelse { Bogmaerke = 1, Henvisning = 2, Rapport = 3 };

struct Gaatilmiljoe
{
    int bruger = 0;
    int rettigheder = 0;
    platform::Meddelelser *meddelelser = nullptr;
};

// Table -2 means nr is an event: its record is gone to. True when the record exists. A bookmark
// or a reference to a record that has gone is offered for deletion.
bool gaa_til_post(Soegning &s, int tabel, qint64 nr, Oprindelse oprindelse, const Gaatilmiljoe &m);

// The first field of a table's window: the field go-to borrows for its one-record condition.
int foerste_vinduesfelt(int tabel);

// The position box of the go-to dialog: the 1-based position, or the message when it is outside
// 1 … antal.
QString positionsfejl(const QString &tekst, int antal, int *position);

} // namespace korvo::search
