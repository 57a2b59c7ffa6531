#include "search/Soegning.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"

namespace korvo::search {

Soegning::Soegning(db::Database &db, Filtermiljoe miljoe, Vinduer vinduer)
    : m_db(db)
    , m_miljoe(miljoe)
    , m_vinduer(std::move(vinduer))
{
}

void Soegning::udfoer()
{
    try {
        m_seneste = udfoer_filter(m_db, m_lager, m_miljoe);
    } catch (const KorvoFejl &) {
        m_lager.sluk_alle();
        m_seneste = {};
        if (m_vinduer.alle)
            m_vinduer.alle(m_seneste);
        throw;
    }
    if (m_vinduer.alle)
        m_vinduer.alle(m_seneste);
}

void Soegning::udfoer_enkelttabel(int tabel)
{
    records::Filter f;
    try {
        f = udfoer_filter_enkelttabel(m_db, m_lager, m_miljoe, tabel);
    } catch (const KorvoFejl &) {
        slaa_fra(tabel);
        if (m_vinduer.enkelt)
            m_vinduer.enkelt(tabel, {});
        throw;
    }
    if (f.tom())
        m_seneste.aktive_tabeller.erase(tabel);
    else
        m_seneste.aktive_tabeller.insert(tabel);
    for (const auto &[t, felt] : m_lager.felter()) {
        if (t == tabel && m_lager.felt(t, felt).aktiv)
            m_seneste.aktive_tabeller.insert(tabel);
    }
    m_seneste.filtre.erase(tabel);
    if (!f.tom())
        m_seneste.filtre[tabel] = f;
    if (m_vinduer.enkelt)
        m_vinduer.enkelt(tabel, f);
}

QList<qint64> Soegning::resultat(int tabel)
{
    QString sql = QStringLiteral("SELECT autonr FROM %1")
                      .arg(db::citer_navn(meta::tabelnavn(tabel, meta::Navneform::Databasetabel)));
    QVariantList v;
    if (const auto it = m_seneste.filtre.find(tabel); it != m_seneste.filtre.end()) {
        sql += QStringLiteral(" WHERE ") + it->second.sql;
        v = it->second.parametre;
    }
    QList<qint64> ud;
    db::Saetning s(m_db, sql + QStringLiteral(" ORDER BY autonr"));
    s.bind_alle(v);
    while (s.trin())
        ud << s.heltal(0);
    return ud;
}

bool Soegning::aktiv(int tabel) const
{
    for (const auto &[t, f] : m_lager.felter()) {
        if (t == tabel && m_lager.felt(t, f).aktiv)
            return true;
    }
    return false;
}

void Soegning::slaa_fra(int tabel)
{
    for (const auto &[t, f] : m_lager.felter()) {
        if (t == tabel)
            m_lager.felt(t, f).aktiv = false;
    }
}

void Soegning::slaa_til(int tabel)
{
    for (const auto &[t, f] : m_lager.felter()) {
        if (t == tabel && (!m_lager.overskriftstip(t, f).tom() || !m_lager.felt(t, f).betingelse.tom()))
            m_lager.felt(t, f).aktiv = true;
    }
}

} // namespace korvo::search
