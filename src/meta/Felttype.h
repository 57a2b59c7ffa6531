// The type codes of the field catalogue: what a field holds and how a record window edits, shows
// and checks it. The numbers are the catalogue's own; they are stored in settings and logs.
#pragma once

#include <cstdint>

namespace korvo::meta {

enum class Felttype : std::int16_t {
    Skjult = 5, // not shown, not saved by the record window
    Fritekst = 0, // text box, saved as typed
    Aarstal = 2, // year from a list that also offers "Automatisk" (stored as 0)
    Valgliste = 3, // fixed list, lookup group or register rows; stores the item data
    Tal = 4, // number typed in a text box
    Identnummer = -1, // journal year, journal number, running number; numbering rules
    Bruger = -2, // user, shown by name
    Samlingsnummer = -4, // shown with the collection type's letter in front
    Posttype = -5, // material or collection type, stores the type row's autonr
    Periode = -6, // dating, stores the period's autonr
    Registerpost = -7, // register entry shown by its lookup column, stores its autonr
    Nummerserienummer = -8, // number in a number series
    TekstEfterHaendelse = -9, // undo view: the value right after the action
    Loghaendelse = -12, // log event, shown by name
    Begivenhedsliste = -13, // the record's events, read from the event table
    Navnetekst = -15, // names, titles, URLs, addresses; no number check
    Posthenvisning = -16, // reference to another record, stored as text
    Elementliste = -17, // collection links, addresses, employments
    HenvisningensBegivenhed = -18, // the kind of event a file reference hangs on, shown only
    Fil = -19, // file from the file register, stores its autonr
    Maalevaerdi = -20, // a measured value
    Beregnet = -21, // computed, shown only
};

constexpr int kode(Felttype type)
{
    return static_cast<int>(type);
}

// The save check looks at the required flag only for these types.
constexpr bool kraevet_tjekkes_for(Felttype type)
{
    return type == Felttype::Aarstal || type == Felttype::Valgliste || kode(type) < 0;
}

// Lists of events and elements are filled from the element tables, not from the row.
constexpr bool fyldes_fra_elementtabel(Felttype type)
{
    return type == Felttype::Begivenhedsliste || type == Felttype::Elementliste;
}

} // namespace korvo::meta
