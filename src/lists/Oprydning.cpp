/*
 * Removes disposition points from record texts in two ways. slet_tomme drops the point lines of
 * one list that were left without a value. slet_dobbelte handles a line that starts with one point
 * followed straight away by another, and strips the first point. Both check the user's rights
 * first, then hand omskriv a LIKE pattern list and a rewrite callback. omskriv finds candidate
 * rows per scanned field and rewrites each row in its own transaction, rereading the value and
 * lock there, skipping rows another user holds, and logging every write. Values are split with
 * del_linjer and joined back by saml with their original line break, and the counts end up in
 * Oprydningsresultat.
 */
#include "lists/Oprydning.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/Skema.h"
#include "db/SqlTekst.h"
#include "session/Rettigheder.h"
#include "tracking/Logbog.h"

#include <algorithm>
#include <functional>

namespace korvo::lists {

namespace {

// Where a line's text starts once the characters rens skips are passed.
int tekststart(const QString &linje)
{
    // Foran holds the separators that tekststart skips. For example, in "  :Sted: x" the two
    // spaces and the colon are skipped, so tekststart returns 3.
    static const QString Foran = QStringLiteral(" \t:,.;-_");
    int i = 0;
    while (i < linje.size() && Foran.contains(linje[i]))
        ++i;
    return i;
}

// Returns the first entry of punkter that the text starts with, ignoring case. The order of
// punkter therefore decides which point wins when several match. The returned pointer points into
// punkter and is only valid while that list lives.
const QString *punkt_foerst(const QString &tekst, const QStringList &punkter)
{
    for (const QString &p : punkter) {
        if (tekst.startsWith(p, Qt::CaseInsensitive))
            return &p;
    }
    return nullptr;
}

using Omskrivning = std::function<std::optional<QString>(const QString &vaerdi, int &rettet)>;

// Rewrites the rows of every scanned field that one of the LIKE patterns finds, one transaction
// per row: the value and the lock are read again inside it.
void omskriv(db::Database &db, const Oprydningsmiljoe &m, const QStringList &moenstre, const QString &status,
             const Omskrivning &ret, Oprydningsresultat &r)
{
    // Each scanned field gets its own search and rewrite pass. The progress text names the field's
    // heading.
    for (const Skannefelt &f : skannede_felter()) {
        if (m.fremdrift)
            m.fremdrift(status + f.overskrift);
        // Table and column names are spliced into the SQL text, so they are quoted. The patterns
        // themselves travel as bound parameters.
        const QString kolonne = db::citer_navn(f.kolonne);
        const QString tabel = db::citer_navn(f.tabelnavn);
        QStringList betingelser;
        QVariantList v;
        for (const QString &moenster : moenstre) {
            // Each pattern becomes one numbered LIKE test with backslash as the escape character.
            // The tests are joined with OR, so two patterns give "col LIKE ?1 ... OR col LIKE ?2
            // ...".
            betingelser << QStringLiteral("%1 LIKE ?%2 ESCAPE '\\'").arg(kolonne).arg(v.size() + 1);
            v << moenster;
        }
        // The ids are collected first, and the statement's scope closes before any row is updated.
        QList<qint64> poster;
        {
            db::Saetning s(
                db,
                QStringLiteral("SELECT autonr FROM %1 WHERE %2").arg(tabel, betingelser.join(QStringLiteral(" OR "))));
            s.bind_alle(v);
            while (s.trin())
                poster << s.heltal(0);
        }
        // A table without a bruger column cannot be locked, so its lock value is the constant 0. A
        // NULL lock also reads as 0 through coalesce, and in both cases the lock check below never
        // skips the row.
        const bool har_laas = db::find_kolonne(f.tabelnavn, QStringLiteral("bruger")) != nullptr;
        const QString laas = har_laas ? QStringLiteral("coalesce(bruger, 0)") : QStringLiteral("0");
        for (qsizetype i = 0; i < poster.size(); ++i) {
            // Progress is reported every 50 rows. With 120 rows the messages read "1 af 120", "51
            // af 120" and "101 af 120".
            if (m.fremdrift && i % 50 == 0)
                m.fremdrift(status + f.overskrift + QStringLiteral("  -  ") + QString::number(i + 1)
                            + QStringLiteral(" af ") + QString::number(poster.size()));
            // The value is read again inside the transaction because the scan happened earlier. If
            // the row has gone in the meantime, it is left alone.
            db.transaktion([&] {
                db::Saetning s(db, QStringLiteral("SELECT %1, %2 FROM %3 WHERE autonr = ?1").arg(kolonne, laas, tabel));
                s.bind(1, poster[i]);
                if (!s.trin())
                    return;
                const QString foer = db::felt_tekst(s.vaerdi(0));
                const qint64 laast_af = s.heltal(1);
                int rettet = 0;
                const std::optional<QString> ny = ret(foer, rettet);
                // No write happens when the callback declines or returns the same text. Because
                // the rewrite is computed before the lock check, a locked row counts in laaste
                // only if it would actually have changed.
                if (!ny || *ny == foer)
                    return;
                if (laast_af != 0 && laast_af != m.bruger) {
                    ++r.laaste;
                    return;
                }
                db.udfoer(QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE autonr = ?2").arg(tabel, kolonne),
                          {*ny, poster[i]});
                // The log gets the old value. The callback's count is added only for rows that
                // were written.
                tracking::skriv_log(db, 0, {f.tabel, poster[i], f.felt, tracking::Listeaendring, foer, 0}, m.bruger);
                r.rettet += rettet;
                ++r.poster;
            });
        }
    }
}

// Joins the lines with the original line break. Lines that are empty or hold only whitespace are
// dropped, so any rewritten value also loses its blank lines.
QString saml(const QStringList &linjer, const QString &skift)
{
    QStringList ud;
    for (const QString &l : linjer) {
        if (!l.trimmed().isEmpty())
            ud << l;
    }
    return ud.join(skift);
}

} // namespace

QString tomme_slettet_tekst()
{
    return QStringLiteral(" uudfyldte dispositionspunkter er nu blevet slettet");
}

QString dobbelte_rettet_tekst()
{
    return QStringLiteral(" dobbelte dispositionspunkter er nu blevet rettet");
}

// Builds the message from the fix count followed by efter_antal. Locked rows add a paragraph in
// singular or plural. For example, rettet 3 and laaste 1 give "3" + efter_antal + ".\n\n1 post
// blev sprunget over, ... låst den. ...".
QString Oprydningsresultat::besked(const QString &efter_antal) const
{
    QString t = QString::number(rettet) + efter_antal;
    if (laaste > 0)
        t += QStringLiteral(".\n\n%1 %2 sprunget over, fordi en anden bruger har låst %3. Prøv igen, når låsen er "
                            "hævet.")
                 .arg(laaste)
                 .arg(laaste == 1 ? QStringLiteral("post blev") : QStringLiteral("poster blev"),
                      laaste == 1 ? QStringLiteral("den") : QStringLiteral("dem"));
    return t;
}

// The lines of a removed point are cleared rather than erased, so the line ranges from
// find_punktlinjer stay valid while the loop runs. saml drops the cleared lines afterwards.
QStringList uden_tomme_punkter(const QStringList &linjer, const QString &punkt, const QStringList &kolonnenavne,
                               int &fjernet)
{
    QStringList ud = linjer;
    fjernet = 0;
    for (const Punktlinje &p : find_punktlinjer(linjer, punkt, kolonnenavne)) {
        if (!p.noegle().isEmpty())
            continue;
        ++fjernet;
        for (int i = p.foerste; i < p.foerste + p.antal; ++i)
            ud[i].clear();
    }
    return ud;
}

// Given "Sted: Kategori: x" with both points listed, start is 0 and the first match is "Sted:".
// rest is then " Kategori: x" and anden is 1; "Kategori:" also matches, so the result is
// "Kategori: x". Separators in front of the first point are dropped along with it.
std::optional<QString> uden_dobbelt_punkt(const QString &linje, const QStringList &punkter)
{
    const int start = tekststart(linje);
    const QString *foerste = punkt_foerst(linje.mid(start), punkter);
    if (!foerste)
        return std::nullopt;
    const QString rest = linje.mid(start + foerste->size());
    const int anden = tekststart(rest);
    if (!punkt_foerst(rest.mid(anden), punkter))
        return std::nullopt;
    return rest.mid(anden);
}

QStringList dobbeltpunkter(db::Database &db)
{
    QStringList punkter;
    for (const Liste &l : aktive_lister(db))
        punkter << l.punkt;
    // The two fixed points are added only if no list already has them in any letter case.
    for (const QString &p : {QStringLiteral("Sted:"), QStringLiteral("Kategori:")}) {
        if (!punkter.contains(p, Qt::CaseInsensitive))
            punkter << p;
    }
    // The longest first, so a point that ends another is never taken for it.
    std::stable_sort(punkter.begin(), punkter.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    return punkter;
}

Oprydningsresultat slet_tomme(db::Database &db, const QString &punkt, const Oprydningsmiljoe &m)
{
    Oprydningsresultat r;
    // The right is checked before anything is read.
    if (!session::maa(m.rettigheder, session::Handling::SletTommeDispositionspunkter)) {
        r.afvisning = session::ingen_rettigheder_funktion_tekst();
        return r;
    }
    // The list may have been deleted since it was picked.
    const std::optional<Liste> l = find_liste(db, punkt);
    if (!l) {
        r.afvisning = liste_slettet_tekst();
        return r;
    }
    const QStringList navne = l->kolonnenavne();
    // The point may sit anywhere in the value. It is escaped so its characters match literally.
    const QString moenster = QLatin1Char('%') + db::like_bogstaveligt(l->punkt) + QLatin1Char('%');
    omskriv(
        db, m, {moenster}, QStringLiteral("Finder dispositionspunktet ") + l->punkt + QStringLiteral(" i "),
        [&](const QString &vaerdi, int &rettet) -> std::optional<QString> {
            const Linjer linjer = del_linjer(vaerdi);
            const QStringList ud = uden_tomme_punkter(linjer.linjer, l->punkt, navne, rettet);
            // Returning nullopt when nothing was removed spares the row a write.
            if (rettet == 0)
                return std::nullopt;
            return saml(ud, linjer.skift);
        },
        r);
    return r;
}

Oprydningsresultat slet_dobbelte(db::Database &db, const Oprydningsmiljoe &m)
{
    Oprydningsresultat r;
    if (!session::maa(m.rettigheder, session::Handling::AendrePoster)) {
        r.afvisning = session::ingen_rettigheder_funktion_tekst();
        return r;
    }
    const QStringList punkter = dobbeltpunkter(db);
    QStringList moenstre;
    for (const QString &p : punkter)
        moenstre << QStringLiteral("% ") + db::like_bogstaveligt(p) + QLatin1Char('%');
    omskriv(
        db, m, moenstre, QStringLiteral("Finder to dispositionspunkter på samme linje i "),
        [&](const QString &vaerdi, int &rettet) -> std::optional<QString> {
            Linjer linjer = del_linjer(vaerdi);
            // Each line is checked on its own, and rettet counts the lines changed in this value.
            for (QString &linje : linjer.linjer) {
                if (const std::optional<QString> ny = uden_dobbelt_punkt(linje, punkter)) {
                    linje = *ny;
                    ++rettet;
                }
            }
            if (rettet == 0)
                return std::nullopt;
            return saml(linjer.linjer, linjer.skift);
        },
        r);
    return r;
}

} // namespace korvo::lists
