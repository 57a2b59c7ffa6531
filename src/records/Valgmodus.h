// A record window serving the event editor as a chooser: the collections, actors or books window
// lists its whole table, stands on the asked-for record, and hands the chosen record's number and
// text back; when it ends, the window is put back as the user had it. The window only forwards
// its buttons and shows what this says.
#pragma once

#include "records/Postvindue.h"

#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace korvo::records {

// Where a window stood and whether it was shown, as the window reports it.
struct Vinduessted
{
    bool synlig = false;
    QRect geometri;
};

// The windows that can choose: collections (2), actors (4) and books (5).
bool kan_vaelge(int tabel);
// The window a kind of the event editor chooses in: -1 collections, -6 actors, -10 books,
// -14 all files; -1 for other kinds.
int valgvindue(int art);
// "Denne funktion er ikke tilgængelig, når du er ved at vælge en " + the table's singular caption.
QString ikke_tilgaengelig_under_valg(int tabel);
// The condition locating typed text in a chooser's table, bound as a LIKE pattern (?1): the name,
// for books author, title or publication.
QString valgbetingelse(int tabel);

class Valgmodus
{
public:
    explicit Valgmodus(Postvindue &v);

    bool aktiv() const { return m_aktiv; }

    // Starts: remembers the window's place and its query parts, switches its search off (slukket
    // brings it back at the end), lists the whole table and stands on record nr, or when nr is 0
    // on the first whose name holds tekst (taken literally), or on the first record.
    void start(qint64 nr, const QString &tekst, const Vinduessted &sted, std::function<void()> soegning_tilbage = {});
    // OK may be pressed: a record is shown and nothing is left unsaved.
    bool ok_mulig() const;
    // OK: pending changes are saved first (a cancelled save chooses nothing); the current record's
    // number and its text as the editor's field shows it.
    std::optional<Valgmulighed> ok();
    // Ends: the query parts and the record shown come back, the search is switched on again as it
    // was, and the place the window had is returned for the window to take.
    Vinduessted slut();

    // The text the editor's field gets for record autonr of the chooser's table.
    static QString valgt_tekst(db::Database &db, int tabel, qint64 autonr);

private:
    Postvindue &m_v;
    bool m_aktiv = false;
    Vinduessted m_sted;
    Filter m_soegefilter;
    Filter m_relationsfilter;
    qint64 m_var = 0;
    std::function<void()> m_soegning_tilbage;
};

} // namespace korvo::records
