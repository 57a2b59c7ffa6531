/*
 * Sets up a record window as a chooser for the event editor and puts it back afterwards. The free
 * functions say which tables can choose and how typed text is located. A Valgmodus session begins
 * with start, which saves the window's place, filters and current record, clears the filters and
 * reopens the table. ok can then be called any number of times to hand back the current record.
 * slut restores what start saved, reopens the table and runs the stored search callback once.
 */
#include "records/Valgmodus.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/SqlTekst.h"
#include "elements/Elementarter.h"
#include "meta/Tabelnavne.h"

namespace korvo::records {

bool kan_vaelge(int tabel)
{
    return tabel == 2 || tabel == 4 || tabel == 5;
}

int valgvindue(int art)
{
    // Returns the chooser numbers 2, 4, 5 and 6 for the four element kinds, and -1 for any other
    // kind.
    switch (art) {
    case elements::Tilknytning: return 2;
    case elements::Deltager: return 4;
    case elements::Boghenvisning: return 5;
    case elements::Filhenvisning: return 6;
    default: return -1;
    }
}

QString ikke_tilgaengelig_under_valg(int tabel)
{
    return QStringLiteral("Denne funktion er ikke tilgængelig, når du er ved at vælge en ")
        + meta::tabelnavn(tabel, meta::Navneform::Ental).toLower();
}

// The one bound pattern ?1 is reused for each column, so a book matches on author, title or
// publication. An empty result for any other table makes start skip the text lookup.
QString valgbetingelse(int tabel)
{
    switch (tabel) {
    case 2: return QStringLiteral("Samlinger.navn LIKE ?1 ESCAPE '\\'");
    case 4: return QStringLiteral("aktorer.Navn LIKE ?1 ESCAPE '\\'");
    case 5:
        return QStringLiteral("Bogsamling.forfatter LIKE ?1 ESCAPE '\\' OR Bogsamling.Titel LIKE ?1 ESCAPE '\\' OR "
                              "Bogsamling.I_Publikation LIKE ?1 ESCAPE '\\'");
    default: return {};
    }
}

Valgmodus::Valgmodus(Postvindue &v)
    : m_v(v)
{
}

void Valgmodus::start(qint64 nr, const QString &tekst, const Vinduessted &sted, std::function<void()> soegning_tilbage)
{
    // A second start while active is ignored, so the filters saved by the first call are not
    // overwritten by the cleared ones.
    if (m_aktiv)
        return;
    m_aktiv = true;
    m_sted = sted;
    // The record shown before choosing; slut stands on it again.
    m_var = m_v.aktuelt_autonr();
    m_soegning_tilbage = std::move(soegning_tilbage);
    m_soegefilter = m_v.soegefilter();
    m_relationsfilter = m_v.relationsfilter();
    m_v.saet_soegefilter({});
    m_v.saet_relationsfilter({});

    // A negative number counts as none.
    qint64 find = nr > 0 ? nr : 0;
    QString x = tekst;
    // NUL characters are removed and blanks trimmed, so text that is blank after this looks
    // nothing up.
    x.remove(QChar(0));
    x = x.trimmed();
    // When no row matches, the lookup gives 0, the same as having no text.
    if (find == 0 && !x.isEmpty() && !valgbetingelse(m_v.tabel()).isEmpty()) {
        // The first match in the order the window lists its records; the text is a value.
        const QVariant v = m_v.db().vaerdi(m_v.basis() + QStringLiteral(" WHERE (") + valgbetingelse(m_v.tabel())
                                               + QLatin1Char(')') + m_v.orden() + QStringLiteral(" LIMIT 1"),
                                           {QLatin1Char('%') + db::like_bogstaveligt(x) + QLatin1Char('%')});
        find = v.toLongLong();
    }
    // The record to stand on must be set before aabn_tabel reopens the table.
    m_v.saet_find_autonr(find);
    m_v.aabn_tabel();
}

bool Valgmodus::ok_mulig() const
{
    return m_aktiv && m_v.har_post() && !m_v.snavset();
}

std::optional<Valgmulighed> Valgmodus::ok()
{
    if (!m_aktiv || !m_v.har_post())
        return std::nullopt;
    // With unsaved changes, the window's check is asked first. If that check refuses, nothing is
    // chosen.
    if (m_v.snavset() && m_v.omgivelser().tjek_aendringer && !m_v.omgivelser().tjek_aendringer(m_v))
        return std::nullopt;
    // Checked again after the callback, because it may have saved. If it did not, or there is no
    // callback, changes are still pending and nothing is chosen.
    if (m_v.snavset())
        return std::nullopt;
    const qint64 nr = m_v.aktuelt_autonr();
    return Valgmulighed {valgt_tekst(m_v.db(), m_v.tabel(), nr), nr};
}

Vinduessted Valgmodus::slut()
{
    // When inactive, only the stored place is returned and nothing is restored.
    if (!m_aktiv)
        return m_sted;
    m_aktiv = false;
    // Filters and the remembered record are put back before aabn_tabel, so the reopened table
    // shows them.
    m_v.saet_soegefilter(m_soegefilter);
    m_v.saet_relationsfilter(m_relationsfilter);
    m_v.saet_find_autonr(m_var);
    m_v.aabn_tabel();
    if (m_soegning_tilbage) {
        // The search runs again with the conditions the window had; it reopens the window itself.
        const std::function<void()> tilbage = std::move(m_soegning_tilbage);
        m_soegning_tilbage = {};
        tilbage();
    }
    return m_sted;
}

QString Valgmodus::valgt_tekst(db::Database &db, int tabel, qint64 autonr)
{
    // A book's text has one line each for author and title. A publication line is added only when
    // it is not blank. A missing book row gives empty text.
    if (tabel == 5) {
        db::Saetning s(db, QStringLiteral("SELECT forfatter, Titel, I_Publikation FROM Bogsamling WHERE autonr = ?1"));
        s.bind(1, autonr);
        if (!s.trin())
            return {};
        QString t = QStringLiteral("Forfatter: ") + db::felt_tekst(s.vaerdi(0)) + QStringLiteral("\nTitel: ")
            + db::felt_tekst(s.vaerdi(1));
        const QString publikation = db::felt_tekst(s.vaerdi(2));
        if (!publikation.trimmed().isEmpty())
            t += QStringLiteral("\nPublikation: ") + publikation;
        return t;
    }
    const QString tabelnavn = tabel == 2 ? QStringLiteral("Samlinger") : QStringLiteral("aktorer");
    return db::felt_tekst(db.vaerdi(QStringLiteral("SELECT navn FROM %1 WHERE autonr = ?1").arg(tabelnavn), {autonr}));
}

} // namespace korvo::records
