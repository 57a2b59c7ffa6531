/*
 * Runs searches over the criteria store and keeps the latest result. udfoer builds every table's
 * filter; udfoer_enkelttabel rebuilds one table's filter and patches it into m_seneste. Each then
 * hands its result to the windows' callbacks when those are set. When the database refuses a
 * filter, fields are switched off and the windows get an empty result before the error is
 * rethrown, so no window keeps a refused filter. resultat reads record numbers through the last
 * stored filter, and the lamp methods read and flip the aktiv flag of the store's fields, one
 * table at a time.
 */
#include "search/Soegning.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"

namespace korvo::search {

// Appends the database's error number, its description and the refused statement, in that order,
// after the fixed explanation.
QString soegning_afvist_tekst(int nummer, const QString &beskrivelse, const QString &saetning)
{
    return QStringLiteral(
               "Søgekriteriet er ikke gyldigt. Muligvis har du benyttet flere søgekriterier end "
               "databasemotoren kan håndtere, muligvis har du benyttet ikke-understøttede tegn, eller måske "
               "er der noget helt andet galt. Under alle omstændigheder bliver alle søgekriterierne nu slået "
               "fra.\n\nProgrammet rapporterer fejl nr ")
        + QString::number(nummer) + QStringLiteral(", som beskrives på følgende måde: ") + beskrivelse
        + QStringLiteral("\n\nDet ugyldige søgekriterium er: ") + saetning;
}

QString soegning_afvist_titel()
{
    return QStringLiteral("Søgningen kan ikke gennemføres");
}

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
        // Every field is switched off and the result emptied before the windows are told, so they
        // get an empty result; the error then goes on to the caller.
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
        // Only this table's fields are switched off, and its window gets an empty filter before
        // the rethrow; other tables' entries in m_seneste stay as they were.
        slaa_fra(tabel);
        if (m_vinduer.enkelt)
            m_vinduer.enkelt(tabel, {});
        throw;
    }
    if (f.tom())
        m_seneste.aktive_tabeller.erase(tabel);
    else
        m_seneste.aktive_tabeller.insert(tabel);
    // A table with a lit field counts as active even when its filter came out empty.
    for (const auto &[t, felt] : m_lager.felter()) {
        if (t == tabel && m_lager.felt(t, felt).aktiv)
            m_seneste.aktive_tabeller.insert(tabel);
    }
    // Erasing first means an empty filter leaves no stale entry for the table.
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
    // The stored SQL and its parameters go together; with no stored filter, nothing is bound and
    // every record comes back.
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

void Soegning::husk_trin(const Soegetrin &trin)
{
    // Kept after a new search too: a lamp may switch an earlier field on again.
    std::erase_if(m_trin, [&](const Soegetrin &t) { return t.tabel == trin.tabel && t.felt == trin.felt; });
    m_trin.push_back(trin);
}

std::vector<Soegetrin> Soegning::aktive_trin() const
{
    // A field unknown to the store counts as unlit, so its step is left out.
    const auto aktiv_felt = [this](int t, int f) {
        for (const auto &[tt, ff] : m_lager.felter())
            if (tt == t && ff == f)
                return m_lager.felt(t, f).aktiv;
        return false;
    };
    std::vector<Soegetrin> ud;
    for (const Soegetrin &t : m_trin) {
        if (aktiv_felt(t.tabel, t.felt))
            ud.push_back(t);
    }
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
        // A field is lit only when it has a header tip or a condition; empty fields stay off.
        if (t == tabel && (!m_lager.overskriftstip(t, f).tom() || !m_lager.felt(t, f).betingelse.tom()))
            m_lager.felt(t, f).aktiv = true;
    }
}

} // namespace korvo::search
