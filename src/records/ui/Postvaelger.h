// The record windows that choose a collection, an actor, a book or a file for the event editor
// (pick mode). The program hands an implementation in; the all-files window lies above the
// records and is reached through it.
#pragma once

#include "records/Postvindue.h"

#include <optional>

class QWidget;

namespace korvo::records {

class Postvaelger
{
public:
    virtual ~Postvaelger() = default;
    // Whether a window chooses for the field of kind art now.
    virtual bool kan_vaelge_til(int art) const = 0;
    // The window of kind art's register in pick mode, over the editor, standing on record nr or on
    // the first whose name holds tekst: the chosen number and the field's text, or nullopt when
    // the user cancelled.
    virtual std::optional<Valgmulighed> vaelg_post(QWidget *editor, int art, qint64 nr, const QString &tekst) = 0;
};

} // namespace korvo::records
