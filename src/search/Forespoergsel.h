// The pieces a search query is made of, as structures: a condition with its bound values, a join
// (table, the name it is joined under, the columns it is joined on) and a selection of keys from
// a table with its joins and conditions. Only names from the catalogue and the schema reach the
// SQL text, each quoted; every value is bound.
#pragma once

#include "search/Betingelse.h"

#include <QString>
#include <QVariantList>

#include <vector>

namespace korvo::search {

// A condition with unnumbered placeholders ("?") and its values in the order they appear.
struct Del
{
    QString sql;
    QVariantList vaerdier;
    bool tom() const { return sql.isEmpty(); }
};

// A condition's SQL with its placeholders unnumbered.
Del del_af(const Betingelse &b);
// A condition made by the program; sql names only constant identifiers.
Del fast_del(const QString &sql, const QVariantList &vaerdier = {});
// All parts must hold: each in its own parentheses, so an "or" inside one never widens another.
Del alle_dele(const std::vector<Del> &dele);

struct Join
{
    QString tabel;
    QString alias; // empty: the table's own name
    QString kolonne; // of this table …
    Kolonne lig; // … equals this column of a table already in the query
    Del ekstra; // further ON condition (an element table's kind), empty for none

    const QString &navn() const { return alias.isEmpty() ? tabel : alias; }
};

// SELECT DISTINCT noegle FROM fra joins WHERE conditions.
class Udvalg
{
public:
    Udvalg(Kolonne noegle, QString fra, QString alias = {});

    const QString &navn() const { return m_alias.isEmpty() ? m_fra : m_alias; }
    // Adds a join once. The same name joined on other columns is refused: two lookups never
    // share a name.
    void join(const Join &j);
    bool har_join(const QString &navn) const;
    void betingelse(const Del &d);
    bool uden_betingelser() const { return m_betingelser.empty(); }
    bool uden_joins() const { return m_joins.empty(); }
    const std::vector<Del> &betingelser() const { return m_betingelser; }

    Del sql() const;

private:
    Kolonne m_noegle;
    QString m_fra;
    QString m_alias;
    std::vector<Join> m_joins;
    std::vector<Del> m_betingelser;
};

// kolonne IN (udvalg)
Del i_udvalg(const Kolonne &kolonne, const Udvalg &udvalg);

} // namespace korvo::search
