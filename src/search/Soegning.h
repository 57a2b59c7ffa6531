// The search of one run: the criteria store, the reader and the organisation, and the one place
// that turns the store into the record windows' filters and hands them on.
#pragma once

#include "search/Filterudfoersel.h"
#include "search/Kriterielager.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace korvo::db {
class Database;
}

namespace korvo::search {

// One field searched as the user typed it: the texts of its boxes in the layout's order and the
// event search's page. A search is kept as these steps, never as SQL, so it can be run again.
struct Soegetrin
{
    int tabel = 0;
    int felt = 0;
    std::vector<QString> tekster;
    int side = 0;

    friend bool operator==(const Soegetrin &, const Soegetrin &) = default;
};

// What the user is told when a window's database refused the statement a search gave it; every
// criterion is then switched off.
QString soegning_afvist_tekst(int nummer, const QString &beskrivelse, const QString &saetning);
QString soegning_afvist_titel();

class Soegning
{
public:
    // What the windows do with a result: reopen with the filters (all tables, or one).
    struct Vinduer
    {
        std::function<void(const Filterresultat &)> alle;
        std::function<void(int tabel, const records::Filter &)> enkelt;
    };

    Soegning(db::Database &db, Filtermiljoe miljoe, Vinduer vinduer = {});

    Kriterielager &lager() { return m_lager; }
    const Kriterielager &lager() const { return m_lager; }
    Filtermiljoe &miljoe() { return m_miljoe; }
    db::Database &db() { return m_db; }
    void saet_vinduer(Vinduer v) { m_vinduer = std::move(v); }

    // Builds all tables' filters and hands them to the windows. A condition the database refuses
    // switches every criterion off and shows everything before the error goes on to the caller.
    void udfoer();
    // One table by itself (actors, books, a window choosing a record).
    void udfoer_enkelttabel(int tabel);
    const Filterresultat &seneste() const { return m_seneste; }
    // The record numbers the last search leaves a table (0, 1, 2, 4, 5, 7), ascending: what
    // other commands (adding a result to a collection) work on. Every record when it has none.
    QList<qint64> resultat(int tabel);

    // The fields searched, in order; searching a field again replaces its earlier step.
    void husk_trin(const Soegetrin &trin);
    // The steps whose fields take part now (lamps lit).
    std::vector<Soegetrin> aktive_trin() const;

    // The lamps: whether a table takes part, and switching its fields.
    bool aktiv(int tabel) const;
    void slaa_fra(int tabel);
    // Switches on the fields of the table that hold a condition.
    void slaa_til(int tabel);

private:
    db::Database &m_db;
    Filtermiljoe m_miljoe;
    Vinduer m_vinduer;
    Kriterielager m_lager;
    Filterresultat m_seneste;
    std::vector<Soegetrin> m_trin;
};

} // namespace korvo::search
