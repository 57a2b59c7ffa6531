/*
 * Writes and reads the change log. skriv_log inserts one row into log or log_slettet and takes its
 * text from the Logpost. For deletions and restores it takes the text instead from a Postlister,
 * which gathers record numbers table by table. log_for_slettet_post adds to such a list the
 * numbers of the log rows it moves away. vaerdi_paa_dato rebuilds a field's past display text from
 * the first later log row, or else from the record's current value, turned into text through a
 * fixed list or a lookup table.
 */
#include "tracking/Logbog.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "meta/FasteLister.h"
#include "meta/Feltkatalog.h"
#include "meta/Tabelnavne.h"

namespace korvo::tracking {

bool logges(int tabel)
{
    return tabel < 0 || (tabel >= 0 && tabel <= 3);
}

// Numbers accumulate per table as text: adding 15 and then 16 to table 2 gives "15; 16; ".
void Postlister::tilfoej(int tabel, qint64 nr)
{
    m_lister[tabel] += QString::number(nr) + QStringLiteral("; ");
}

QString Postlister::tekst(const QString &overskrift) const
{
    QString t;
    // Tables are visited from -16 to 7, so the lines keep that order whatever order the numbers
    // were added in. Lists outside that range are not printed, and when there are no lines the
    // heading is left out too.
    for (int tabel = -16; tabel <= 7; ++tabel) {
        const auto it = m_lister.constFind(tabel);
        if (it == m_lister.cend() || it->isEmpty())
            continue;
        t += QLatin1Char('\n') + meta::tabelnavn(tabel, meta::Navneform::Flertal) + QStringLiteral(": ") + *it;
    }
    return t.isEmpty() ? t : overskrift + t;
}

QString skriv_log(db::Database &db, int mode, const Logpost &p, int bruger, const Postlister *lister,
                  const QDateTime &nu)
{
    QString tekst = p.tekst;
    QString tabel = QStringLiteral("log");
    if (mode == -1) {
        if (lister)
            tekst = lister->tekst(QStringLiteral("Slettede poster"));
        tabel = QStringLiteral("log_slettet");
    } else if (p.kode == Gendannet && lister) {
        tekst = lister->tekst(QStringLiteral("Gendannede poster"));
    }
    // An empty text is stored as NULL in foertekst, and a number 0 as NULL in foerkode.
    db.udfoer(QStringLiteral("INSERT INTO %1 (tabel, post, felt, af, datering, tekst, foertekst, foerkode) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
                  .arg(db::citer_navn(tabel)),
              {p.tabel, p.post, p.felt, bruger, nu, p.kode, tekst.isEmpty() ? QVariant() : QVariant(tekst),
               p.nummer == 0 ? QVariant() : QVariant(p.nummer)});
    return tekst;
}

void log_for_slettet_post(db::Database &db, int tabel, qint64 post, Postlister &lister)
{
    for (const qint64 nr : db::flyt_log_til_slettet2(db, tabel, post))
        lister.tilfoej(7, nr);
}

QString vaerdi_paa_dato(db::Database &db, int tabel, qint64 post, int felt, const QDateTime &d)
{
    // The earliest change after d holds the value that held at d.
    // coalesce: a change that filled an empty field has no old text, and that row still answers.
    const QVariant foer
        = db.vaerdi(QStringLiteral("SELECT coalesce(foertekst, '') FROM log WHERE tabel = ?1 AND post = ?2 "
                                   "AND felt = ?3 AND datering > ?4 ORDER BY datering, autonr LIMIT 1"),
                    {tabel, post, felt, d});
    if (foer.isValid())
        return db::felt_tekst(foer);
    const meta::Felt *f = meta::feltvariable().felt(tabel, felt);
    const QString tabelnavn = meta::tabelnavn(tabel, meta::Navneform::Databasetabel);
    // Without a field definition, a column or a table name there is no current value to read, so
    // the text is empty.
    if (!f || f->kolonne.isEmpty() || tabelnavn.isEmpty())
        return {};
    const QVariant nu = db.vaerdi(QStringLiteral("SELECT %1 FROM %2 WHERE autonr = ?1")
                                      .arg(db::citer_navn(f->kolonne), db::citer_navn(tabelnavn)),
                                  {post});
    // The second query tells a record that is gone from one whose field is empty.
    if (!nu.isValid()
        && !db.vaerdi(QStringLiteral("SELECT 1 FROM %1 WHERE autonr = ?1").arg(db::citer_navn(tabelnavn)), {post})
                .isValid())
        return QStringLiteral("Posten er tilsyneladende blevet slettet");
    const QString tekst = db::felt_tekst(nu);
    bool tal = false;
    const qint64 n = tekst.toLongLong(&tal);
    // Only whole numbers are translated further; any other text is shown as stored.
    if (!tal)
        return tekst;
    if (const std::optional<int> liste = f->fast_liste()) {
        // List 0 is yes/no: 0 gives "Nej" and any other number gives "Ja".
        if (*liste == 0)
            return n == 0 ? QStringLiteral("Nej") : QStringLiteral("Ja");
        if (*liste == 1 || *liste == 5)
            return meta::fast_liste_tekst(*liste, int(n));
        return tekst;
    }
    if (!f->kilde.isEmpty() && db::er_identifikator(f->kilde)) {
        QString kol = f->opslagskolonne;
        // A trailing digit is dropped unless the column name holds "dato": "navn2" becomes "navn",
        // while "dato1" stays.
        if (!kol.isEmpty() && kol.back().isDigit() && !kol.contains(QLatin1String("dato"), Qt::CaseInsensitive))
            kol.chop(1);
        if (!kol.isEmpty() && db::er_identifikator(kol)) {
            try {
                return db::felt_tekst(db.vaerdi(QStringLiteral("SELECT %1 FROM %2 WHERE autonr = ?1")
                                                    .arg(db::citer_navn(kol), db::citer_navn(f->kilde)),
                                                {n}));
            } catch (const KorvoFejl &) {
                // A failing lookup falls back to the number as text.
                return tekst;
            }
        }
    }
    return tekst;
}

} // namespace korvo::tracking
