// One field of the catalogue with its attributes, and the rules that follow from them: whether
// it gets a header, whether the save check requires it, which fixed list it chooses from.
#pragma once

#include "meta/Felttype.h"

#include <QString>

#include <optional>

namespace korvo::meta {

// One field, addressed by (TableNumber, field number). The field number is the column's position
// in the row as the record window reads it; position 0 is autonr and has no entry.
struct Felt
{
    int nummer = 0;
    QString kolonne; // several fields of an element kind may name the same column
    QString overskrift; // empty: the field is never shown
    QString kort_overskrift;
    Felttype type = Felttype::Fritekst;
    bool kraevet = false; // only counts where kraevet_tjekkes_for(type)
    QString kilde; // a register table, or one digit naming a fixed list
    QString opslagskolonne; // the column of the kilde table that is shown
    int gruppe = 0; // lookup group when kilde is "Opslag"; 0 for none
    QString soegekvalifikator;
    int listeart = 0; // element kind shown by list fields (types -13 and -17)
    bool plusknap = false;
    bool minusknap = false;

    // False for fields without a caption and for hidden fields: they never get a header.
    bool vises() const { return !overskrift.isEmpty() && type != Felttype::Skjult; }
    // True when the save check refuses the record while this field is empty.
    bool skal_udfyldes() const { return kraevet && kraevet_tjekkes_for(type); }
    // The fixed list this field chooses from, when its source is a single digit.
    std::optional<int> fast_liste() const;
};

} // namespace korvo::meta
