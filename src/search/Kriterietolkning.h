// Checking and translating what a user typed into one criterion box: the checks of each box type
// with the message and the text to mark, then the terms turned into a condition by the box's
// type. A criterion that passes the check always translates, and what it translates to binds
// every typed value as a parameter.
#pragma once

#include "search/Betingelse.h"
#include "search/Kriterieboks.h"
#include "search/Kriterielister.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvo::platform {
class Meddelelser;
}

namespace korvo::search {

// The longest text a box may search with. Far beyond anything typed, and short enough that no
// criterion can give SQL too deep or too long for SQLite, or a pattern slow to match.
inline constexpr int MaksKriterielaengde = 2000;

// The title of every message about an invalid criterion.
QString kriteriefejl_titel();

// Why a criterion cannot be used, and the part of the box text to select (0-based).
struct Kriteriefejl
{
    QString tekst;
    int start = 0;
    int laengde = 0;

    friend bool operator==(const Kriteriefejl &, const Kriteriefejl &) = default;
};

struct Tolkning
{
    std::optional<Kriteriefejl> fejl; // set when the criterion is invalid
    Betingelse betingelse; // empty for an empty box and for an invalid criterion

    bool gyldig() const { return !fejl.has_value(); }
};

// Empty: the text may be used (an empty box is valid and searches nothing).
std::optional<Kriteriefejl> tjek_kriterium(const Kriterieboks &boks, const QString &tekst,
                                           const Kriterielister &lister);

// The condition of a box. Throws KorvoFejl only when the box itself is wrong (a field the
// catalogue gives no column), never for what was typed.
Tolkning tolk_kriterium(const Kriterieboks &boks, const QString &tekst, const Kriterielister &lister);

struct UdfyldtBoks
{
    Kriterieboks boks;
    QString tekst;
};

struct Boksfejl
{
    std::size_t boks = 0; // index in the list of boxes
    Kriteriefejl fejl;
};

// Checks the boxes in order and stops at the first invalid one: nothing is searched then.
std::optional<Boksfejl> tjek_bokse(const std::vector<UdfyldtBoks> &bokse, const Kriterielister &lister);

// Shows the message with its title; marking the text is the window's part.
void vis_kriteriefejl(platform::Meddelelser &meddelelser, const Kriteriefejl &fejl);

// The bound value of a text term: the tokens "<TNL>" and "<TAB>" become the line break (LF,
// which finds CR LF and CR as well) and the tab character they stand for.
QString erstat_tokens(const QString &tekst);

} // namespace korvo::search
