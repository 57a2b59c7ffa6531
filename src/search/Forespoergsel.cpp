/*
 * Turns conditions into parts with bare placeholders and their values in text order, joins parts
 * with AND, and writes key selections with their joins as SQL. Because placeholders carry no
 * numbers, every writer must append values in exactly the order their placeholders appear in the
 * text. del_af enforces this for a single condition, and Udvalg::sql puts join values before WHERE
 * values to match. A selection is built up with joins and conditions, then written by sql() or
 * embedded in another condition by i_udvalg.
 */
#include "search/Forespoergsel.h"

#include "db/SqlTekst.h"
#include "platform/KorvoFejl.h"

namespace korvo::search {

// Copies the text one character at a time but drops the digits after each '?', so "a = ?1 OR b =
// ?2" becomes "a = ? OR b = ?". Each number must be the next one counting from 1, and a bare '?'
// reads as 0 and is refused. The final count must also equal the number of values, so a condition
// that reorders or reuses placeholders throws instead of binding the wrong value.
Del del_af(const Betingelse &b)
{
    if (b.tom())
        return {};
    const Sql s = b.sql(1);
    Del d;
    d.vaerdier = s.vaerdier;
    // The condition numbers its placeholders in the order it writes them; a query made of many
    // parts numbers them anew, so the numbers go here and the order is checked.
    int forventet = 1;
    for (qsizetype i = 0; i < s.tekst.size(); ++i) {
        const QChar c = s.tekst.at(i);
        d.sql += c;
        if (c != QLatin1Char('?'))
            continue;
        qsizetype j = i + 1;
        while (j < s.tekst.size() && s.tekst.at(j).isDigit())
            ++j;
        if (s.tekst.mid(i + 1, j - i - 1).toInt() != forventet++)
            throw KorvoFejl(KorvoFejl::UgyldigHandling,
                            QStringLiteral("Søgebetingelsens værdier står i uventet orden"));
        // Skip past the digits so they are not copied; the loop's ++i then lands on the first
        // character after them.
        i = j - 1;
    }
    if (forventet - 1 != d.vaerdier.size())
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Søgebetingelsens værdier passer ikke"));
    return d;
}

Del fast_del(const QString &sql, const QVariantList &vaerdier)
{
    return {sql, vaerdier};
}

// Parentheses are added only when two or more parts are non-empty: one part "x" stays "x", and two
// give "(x) AND (y)". Empty parts are skipped, so input that is all empty gives an empty part.
Del alle_dele(const std::vector<Del> &dele)
{
    Del ud;
    int antal = 0;
    for (const Del &d : dele)
        antal += d.tom() ? 0 : 1;
    for (const Del &d : dele) {
        if (d.tom())
            continue;
        if (!ud.sql.isEmpty())
            ud.sql += QStringLiteral(" AND ");
        ud.sql += antal > 1 ? QLatin1Char('(') + d.sql + QLatin1Char(')') : d.sql;
        ud.vaerdier << d.vaerdier;
    }
    return ud;
}

Udvalg::Udvalg(Kolonne noegle, QString fra, QString alias)
    : m_noegle(std::move(noegle))
    , m_fra(std::move(fra))
    , m_alias(std::move(alias))
{
}

// Names are compared case-insensitively. A join under the selection's own name is always refused.
// An exact repeat, with the same table, columns and extra condition, is ignored.
void Udvalg::join(const Join &j)
{
    if (j.navn().compare(navn(), Qt::CaseInsensitive) == 0)
        throw KorvoFejl(KorvoFejl::UgyldigHandling,
                        QStringLiteral("Navnet %1 er brugt to gange i søgningen").arg(j.navn()));
    for (const Join &der : m_joins) {
        if (der.navn().compare(j.navn(), Qt::CaseInsensitive) != 0)
            continue;
        if (der.tabel.compare(j.tabel, Qt::CaseInsensitive) == 0 && der.kolonne == j.kolonne && der.lig == j.lig
            && der.ekstra.sql == j.ekstra.sql && der.ekstra.vaerdier == j.ekstra.vaerdier)
            return;
        throw KorvoFejl(KorvoFejl::UgyldigHandling,
                        QStringLiteral("Navnet %1 er brugt to gange i søgningen").arg(j.navn()));
    }
    m_joins.push_back(j);
}

bool Udvalg::har_join(const QString &navn) const
{
    for (const Join &j : m_joins) {
        if (j.navn().compare(navn, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void Udvalg::betingelse(const Del &d)
{
    if (!d.tom())
        m_betingelser.push_back(d);
}

Del Udvalg::sql() const
{
    Del ud;
    ud.sql = QStringLiteral("SELECT DISTINCT ") + m_noegle.sql() + QStringLiteral(" FROM ") + db::citer_navn(m_fra);
    if (!m_alias.isEmpty())
        ud.sql += QStringLiteral(" AS ") + db::citer_navn(m_alias);
    // Values from the joins go in before the WHERE values because their placeholders come first in
    // the text.
    for (const Join &j : m_joins) {
        ud.sql += QStringLiteral(" INNER JOIN ") + db::citer_navn(j.tabel);
        if (!j.alias.isEmpty())
            ud.sql += QStringLiteral(" AS ") + db::citer_navn(j.alias);
        ud.sql += QStringLiteral(" ON ") + db::citer_navn(j.navn()) + QLatin1Char('.') + db::citer_navn(j.kolonne)
            + QStringLiteral(" = ") + j.lig.sql();
        if (!j.ekstra.tom()) {
            ud.sql += QStringLiteral(" AND ") + j.ekstra.sql;
            ud.vaerdier << j.ekstra.vaerdier;
        }
    }
    const Del hvor = alle_dele(m_betingelser);
    if (!hvor.tom()) {
        ud.sql += QStringLiteral(" WHERE ") + hvor.sql;
        ud.vaerdier << hvor.vaerdier;
    }
    return ud;
}

Del i_udvalg(const Kolonne &kolonne, const Udvalg &udvalg)
{
    const Del u = udvalg.sql();
    return {kolonne.sql() + QStringLiteral(" IN (") + u.sql + QLatin1Char(')'), u.vaerdier};
}

} // namespace korvo::search
