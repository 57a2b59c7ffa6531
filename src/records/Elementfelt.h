// One element-list field of a record window (the events, or an owner-level list) as the window
// shows it: the rendered lines of the current record in the field's display mode, the line the
// user selected, which move commands apply to it, and the moves themselves. The window only
// turns the text into a document and reports clicks as block numbers.
#pragma once

#include "elements/Elementarter.h"
#include "elements/Flytteplan.h"
#include "elements/Gengivelse.h"
#include "elements/Listelaesning.h"
#include "meta/Felt.h"

#include <QString>

#include <optional>

namespace korvo::db {
class Database;
}

namespace korvo::records {

// The four move items of the field's menu: the first two need a sibling above the selected line,
// the last two one below; none while the field is locked.
struct Flyttevalg
{
    bool oeverst = false;
    bool op = false;
    bool ned = false;
    bool nederst = false;
    bool operator==(const Flyttevalg &) const = default;
};

// The rendered lines as rich text for the field: one paragraph per line (so block n of the
// document is line n of the rendering), captions and values indented by level, every text piece
// escaped.
QString vindue_html(const elements::Gengivelse &g);

// The places or categories above a place (-4) or category (-5), from the top down, as level-6
// lines: what "Komplet med hierarki" shows under the element.
QList<elements::Gengivelseslinje> hierarkilinjer(db::Database &db, int art, qint64 hovedfelt);

// The display mode a user chose for element lists, kept in the user's settings; Standard when
// none was chosen.
elements::Visning gemt_listevisning(db::Database &db, int bruger);
void gem_listevisning(db::Database &db, int bruger, elements::Visning visning);

class Elementfelt
{
public:
    // tabel: the record window's table; felt: a list field of it (events or an owner-level list).
    Elementfelt(int tabel, const meta::Felt &felt);

    bool begivenheder() const { return m_kilde.art == elements::Begivenhed; }
    const elements::Listekilde &kilde() const { return m_kilde; }

    // The field's own mode ("Visning" in its menu); without one the window's default holds.
    std::optional<elements::Visning> egen_visning() const { return m_egen; }
    void saet_egen_visning(std::optional<elements::Visning> v) { m_egen = v; }
    elements::Visning visning(elements::Visning standard) const { return m_egen.value_or(standard); }

    // Reads and renders the lists of record post (0: none) as the reader's rights allow. The
    // selected line stays selected when the same record still shows its row.
    void vis(db::Database &db, qint64 post, int rettigheder, elements::Visning standard);
    const elements::Gengivelse &gengivelse() const { return m_g; }
    QString html() const { return vindue_html(m_g); }
    qint64 post() const { return m_kilde.post; }

    int valgt() const { return m_g.indeks.valgt(); }
    void vaelg(int linje) { m_g.indeks.vaelg(linje); }
    // The line a document block belongs to; 0 for none.
    int linje_for_blok(int blok) const;
    // The blocks [first, end) of line nr.
    std::pair<int, int> blokke(int linje) const;

    Flyttevalg flyttevalg(bool laast) const;
    // Moves the selected line, re-indexes the record's event text in the same transaction, and
    // reads the field again with the moved line still selected. Returns the refusal, if any.
    std::optional<elements::Afvisning> flyt(db::Database &db, elements::Flytning f);

private:
    int m_tabel;
    elements::Listekilde m_kilde;
    std::optional<elements::Visning> m_egen;
    elements::Visning m_standard = elements::Visning::Standard;
    int m_rettigheder = 0;
    elements::Gengivelse m_g;
};

} // namespace korvo::records
