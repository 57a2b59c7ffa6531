/*
 * Reads and adds rows of the perioder table through db::Saetning. Every SELECT lists kolonner
 * first, so laes_raekke can read the columns by position. Lookup by values matches each DateNumber
 * within dato_tolerance. gem runs that lookup and the insert in one transaction and then writes
 * the key back into the current dating.
 */
#include "dating/Perioder.h"

#include "dating/DatoTal.h"
#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/SqlTekst.h"

#include <QStringList>

#include <cmath>

namespace korvo::dating {

namespace {

const QString kolonner = QStringLiteral("autonr, navn, tekst, dato1, dato2, usik1, usik2, navngiven");

Periode laes_raekke(const db::Saetning &s)
{
    // The positions follow kolonner. The usik and navngiven flags are stored as integers and count
    // as set when non-zero.
    Periode p;
    p.autonr = s.heltal(0);
    p.navn = db::felt_tekst(s.vaerdi(1));
    p.tekst = db::felt_tekst(s.vaerdi(2));
    p.dato1 = s.vaerdi(3).toDouble();
    p.dato2 = s.vaerdi(4).toDouble();
    p.usik1 = s.heltal(5) != 0;
    p.usik2 = s.heltal(6) != 0;
    p.navngiven = s.heltal(7) != 0;
    return p;
}

} // namespace

int periodeaar(double dato)
{
    // Adding the tolerance before floor keeps a value a hair below a whole number from falling
    // into the year before.
    return static_cast<int>(std::floor(dato + dato_tolerance));
}

Perioder::Perioder(db::Database &db)
    : m_db(db)
{
}

std::optional<Periode> Perioder::find(qint64 autonr)
{
    db::Saetning s(m_db, QStringLiteral("SELECT ") + kolonner + QStringLiteral(" FROM perioder WHERE autonr = ?1"));
    s.bind(1, autonr);
    if (!s.trin())
        return std::nullopt;
    return laes_raekke(s);
}

QList<Periode> Perioder::find(const QList<qint64> &noegler)
{
    QList<Periode> ud;
    // An empty key list returns at once, without building a statement.
    if (noegler.isEmpty())
        return ud;
    QStringList pladser;
    // There is one numbered placeholder per key, bound in the same order below. Three keys, for
    // example, build "IN (?1,?2,?3)".
    for (qsizetype i = 0; i < noegler.size(); ++i)
        pladser << QStringLiteral("?%1").arg(i + 1);
    db::Saetning s(m_db,
                   QStringLiteral("SELECT ") + kolonner + QStringLiteral(" FROM perioder WHERE autonr IN (")
                       + pladser.join(QLatin1Char(',')) + QLatin1Char(')'));
    for (qsizetype i = 0; i < noegler.size(); ++i)
        s.bind(int(i + 1), noegler.at(i));
    while (s.trin())
        ud << laes_raekke(s);
    return ud;
}

std::optional<Periode> Perioder::find(double dato1, bool usik1, double dato2, bool usik2)
{
    // Ranges rather than abs() so the index on (dato1, dato2) is used.
    db::Saetning s(m_db,
                   QStringLiteral("SELECT ") + kolonner
                       + QStringLiteral(" FROM perioder"
                                        " WHERE dato1 BETWEEN ?1 AND ?2 AND dato2 BETWEEN ?3 AND ?4"
                                        " AND (usik1 <> 0) = ?5 AND (usik2 <> 0) = ?6"
                                        " ORDER BY navngiven DESC, autonr LIMIT 1"));
    // Each value becomes a closed range of dato ± dato_tolerance.
    s.bind(1, dato1 - dato_tolerance);
    s.bind(2, dato1 + dato_tolerance);
    s.bind(3, dato2 - dato_tolerance);
    s.bind(4, dato2 + dato_tolerance);
    // Each flag is bound as 0 or 1 and compared with (usikN <> 0), so any non-zero stored value
    // counts as uncertain.
    s.bind(5, usik1 ? 1 : 0);
    s.bind(6, usik2 ? 1 : 0);
    if (!s.trin())
        return std::nullopt;
    return laes_raekke(s);
}

QList<Periode> Perioder::find_navngivne(const QString &navn)
{
    QList<Periode> fundne;
    // A name of only spaces finds nothing, rather than every named period.
    if (navn.trimmed().isEmpty())
        return fundne;
    db::Saetning s(m_db,
                   QStringLiteral("SELECT ") + kolonner
                       + QStringLiteral(" FROM perioder WHERE navn LIKE ?1 ESCAPE '\\'"
                                        " AND navngiven <> 0 ORDER BY navn, tekst, autonr"));
    // Wrapping the text in * on both sides makes it a contains search once jokertegn_til_like
    // turns it into a LIKE pattern.
    s.bind(1, db::jokertegn_til_like(QLatin1Char('*') + navn + QLatin1Char('*')));
    while (s.trin())
        fundne.append(laes_raekke(s));
    return fundne;
}

QList<Periode> Perioder::alle_navngivne()
{
    QList<Periode> alle;
    db::Saetning s(m_db,
                   QStringLiteral("SELECT ") + kolonner
                       + QStringLiteral(" FROM perioder WHERE navngiven <> 0 ORDER BY navn COLLATE DANSK, autonr"));
    while (s.trin())
        alle.append(laes_raekke(s));
    return alle;
}

void Perioder::indlaes(AktuelDatering &aktuel, double dato1, bool usik1, double dato2, bool usik2)
{
    if (const auto p = find(dato1, usik1, dato2, usik2))
        aktuel.indlaes(*p);
    else
        aktuel.saet_ny(dato1, usik1, dato2, usik2);
}

qint64 Perioder::gem(AktuelDatering &aktuel)
{
    const Periode &p = aktuel.periode;
    qint64 autonr = 0;
    m_db.transaktion([&] {
        // The lookup runs inside the transaction. When a row with these values already exists, its
        // key is reused and nothing is inserted.
        if (const auto fundet = find(p.dato1, p.usik1, p.dato2, p.usik2)) {
            autonr = fundet->autonr;
            return;
        }
        // An empty name is stored as NULL. startaar and slut_aar come from periodeaar, so a year
        // range can be read beside the DateNumbers.
        m_db.udfoer(QStringLiteral("INSERT INTO perioder (dato1, dato2, usik1, usik2, tekst, navn, navngiven, "
                                   "startaar, slut_aar) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
                    {p.dato1, p.dato2, p.usik1 ? 1 : 0, p.usik2 ? 1 : 0, p.tekst,
                     p.navn.isEmpty() ? QVariant() : QVariant(p.navn), p.navngiven ? 1 : 0, periodeaar(p.dato1),
                     periodeaar(p.dato2)});
        // Reads the key of the insert just made, still inside the same transaction.
        autonr = m_db.seneste_autonr();
    });
    // Set after the transaction, with either the found key or the new one.
    aktuel.periode.autonr = autonr;
    return autonr;
}

} // namespace korvo::dating
