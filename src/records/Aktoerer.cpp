/*
 * Works on actor records: counts what refers to an actor, merges duplicate actors into one, and
 * proposes likely duplicates of a name. A merge handles each other actor in its own transaction
 * call: it skips actors locked by another user, logs and repoints their participation elements to
 * the kept actor, deletes the merged one through fjern_post, reindexes the records that owned
 * those participations and stamps the actor register. Duplicate search folds every name with
 * fold_navn and compares the results with redigeringsafstand under a length-dependent limit.
 */
#include "records/Aktoerer.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "platform/KorvoFejl.h"
#include "session/Rettigheder.h"
#include "tracking/Logbog.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace korvo::records {

namespace {

// Elementer.tabel value of participation rows, whose Hovedfelt holds an actor's autonr.
constexpr int Deltager = -6;

KorvoFejl afvist(const QString &tekst)
{
    return KorvoFejl(KorvoFejl::UgyldigHandling, tekst);
}

int tal(db::Database &db, const QString &sql, qint64 aktoer)
{
    return db.vaerdi(sql, {aktoer}).toInt();
}

} // namespace

Aktoerhenvisninger tael_henvisninger(db::Database &db, qint64 aktoer)
{
    Aktoerhenvisninger h;
    h.deltagelser
        = tal(db, QStringLiteral("SELECT count(*) FROM Elementer WHERE tabel = -6 AND Hovedfelt = ?1"), aktoer);
    // Counts distinct owning posts, not participations: two participations in events of the same
    // post with tabel 2 count once.
    h.samlinger = tal(db,
                      QStringLiteral("SELECT count(DISTINCT b.post) FROM Elementer e JOIN Begivenheder b ON "
                                     "b.autonr = e.post WHERE e.tabel = -6 AND e.Hovedfelt = ?1 AND b.tabel = 2"),
                      aktoer);
    h.adresser = tal(db, QStringLiteral("SELECT count(*) FROM Adresser WHERE tabel = 4 AND post = ?1"), aktoer);
    h.ansaettelser = tal(db, QStringLiteral("SELECT count(*) FROM Elementer WHERE tabel = 4 AND post = ?1"), aktoer);
    h.begivenheder = tal(db, QStringLiteral("SELECT count(*) FROM Begivenheder WHERE tabel = 4 AND post = ?1"), aktoer);
    return h;
}

Sammenlaegning slaa_aktoerer_sammen(db::Database &db, qint64 bevar, const QList<qint64> &andre, int bruger,
                                    int rettigheder, const Indekser &indekser)
{
    // Rights are checked and a kept actor required before anything is touched; an id in andre
    // equal to bevar is ignored.
    if (!session::maa(rettigheder, session::Handling::AendrePoster))
        throw afvist(session::ingen_rettigheder_tekst());
    if (bevar <= 0)
        throw afvist(QStringLiteral("Marker den aktør, der skal bevares, og tryk så Udfør igen."));
    Sammenlaegning r;
    for (const qint64 a : andre) {
        if (a == bevar)
            continue;
        bool sprunget = false;
        db.transaktion([&] {
            // Checked again inside each transaction, because another user may delete the kept
            // actor between two merges.
            if (!db.vaerdi(QStringLiteral("SELECT 1 FROM aktorer WHERE autonr = ?1"), {bevar}).isValid())
                throw KorvoFejl(KorvoFejl::PostSlettetAfAnden,
                                QStringLiteral("Den aktør, der skulle bevares, er blevet slettet af en anden bruger."));
            db::Saetning s(db,
                           QStringLiteral("SELECT coalesce(Navn, ''), coalesce(bruger, 0) FROM aktorer "
                                          "WHERE autonr = ?1"));
            s.bind(1, a);
            if (!s.trin())
                return; // merged or deleted by another user meanwhile: nothing left to do
            const QString navn = db::felt_tekst(s.vaerdi(0));
            const int laast_af = int(s.heltal(1));
            s.nulstil();
            // A lock held by another user skips this actor: its name goes to sprunget_over and it
            // is not counted as merged.
            if (laast_af > 0 && laast_af != bruger) {
                r.sprunget_over << navn;
                sprunget = true;
                return;
            }
            // The user's own lock (the actor open for editing) gives way to the merge.
            db.udfoer(QStringLiteral("UPDATE aktorer SET bruger = 0 WHERE autonr = ?1"), {a});

            // Elements and the (tabel, post) owners of their events are read before the update
            // below changes Hovedfelt; through the LEFT JOIN an element with no matching event is
            // still moved but has no owner to reindex, and the set keeps each owner once.
            QList<qint64> elementer;
            QSet<std::pair<int, qint64>> ejere;
            {
                db::Saetning e(db,
                               QStringLiteral("SELECT e.autonr, b.tabel, b.post FROM Elementer e "
                                              "LEFT JOIN Begivenheder b ON b.autonr = e.post "
                                              "WHERE e.tabel = ?1 AND e.Hovedfelt = ?2 ORDER BY e.autonr"));
                e.bind(1, Deltager);
                e.bind(2, a);
                while (e.trin()) {
                    elementer << e.heltal(0);
                    if (!e.er_null(1))
                        ejere.insert({int(e.heltal(1)), e.heltal(2)});
                }
            }
            // Each element gets a log entry with the merged actor's name and id, written before
            // the update repoints it.
            for (const qint64 e : std::as_const(elementer))
                tracking::skriv_log(db, 0, {Deltager, e, 3, tracking::Rettet, navn, a}, bruger);
            db.udfoer(QStringLiteral("UPDATE Elementer SET Hovedfelt = ?1 WHERE tabel = ?2 AND Hovedfelt = ?3"),
                      {bevar, Deltager, a});

            Sletteopgave o;
            o.tabel = 4;
            o.autonr = a;
            o.bruger = bruger;
            o.rettigheder = rettigheder;
            o.indekser = indekser;
            // The merged actor itself is removed with the caller's user, rights and indexer.
            fjern_post(db, o);

            // The records that named the merged actor now name the kept one.
            QList<std::pair<int, qint64>> ordnet(ejere.cbegin(), ejere.cend());
            // Sorted because the set's iteration order is unspecified, so owners are reindexed in
            // the same order every time.
            std::sort(ordnet.begin(), ordnet.end());
            if (indekser)
                for (const auto &[tabel, post] : ordnet)
                    indekser(db, tabel, post);
            db::Registerstempler(db).stempl(QStringLiteral("aktorer"));
        });
        if (!sprunget)
            ++r.sammenlagt;
    }
    return r;
}

// Lower-cases the name, writes æ/ä, ø/ö, å and ü as two letters, reduces other letters and digits
// to their base letter, and turns each run of other characters into one space, with none at either
// end. Example: "Søren  Ås-Müller" gives "soeren aas mueller".
QString fold_navn(const QString &navn)
{
    QString ud;
    ud.reserve(navn.size() + 4);
    bool blank = true; // no blank at the start
    for (const QChar c0 : navn.toLower()) {
        const char16_t c = c0.unicode();
        if (c == u'æ' || c == u'ä') {
            ud += QStringLiteral("ae");
        } else if (c == u'ø' || c == u'ö') {
            ud += QStringLiteral("oe");
        } else if (c == u'å') {
            ud += QStringLiteral("aa");
        } else if (c == u'ü') {
            ud += QStringLiteral("ue");
        } else if (c0.isLetterOrNumber()) {
            // é → e and the like: the base letter of the canonical decomposition.
            const QString d = QString(c0).normalized(QString::NormalizationForm_D);
            ud += d.at(0);
        } else {
            if (!blank)
                ud += QLatin1Char(' ');
            blank = true;
            continue;
        }
        blank = false;
    }
    // A separator at the end has left one space behind.
    if (ud.endsWith(QLatin1Char(' ')))
        ud.chop(1);
    return ud;
}

// Counts insertions, deletions, substitutions and swaps of two neighbouring characters at cost 1
// each; "aben" and "abne" are 1 apart. After each row the buffers rotate so forrige holds the row
// just made and forrige2 the one before; with a empty, the result is b's length.
int redigeringsafstand(const QString &a, const QString &b)
{
    // Optimal string alignment: three rows of the table are enough.
    const qsizetype n = a.size(), m = b.size();
    std::vector<int> forrige2(m + 1), forrige(m + 1), nu(m + 1);
    for (qsizetype j = 0; j <= m; ++j)
        forrige[j] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        nu[0] = int(i);
        for (qsizetype j = 1; j <= m; ++j) {
            const int pris = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            nu[j] = std::min({forrige[j] + 1, nu[j - 1] + 1, forrige[j - 1] + pris});
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                nu[j] = std::min(nu[j], forrige2[j - 2] + 1);
        }
        std::swap(forrige2, forrige);
        std::swap(forrige, nu);
    }
    return forrige[m];
}

QList<Dubletforslag> mulige_dubletter(db::Database &db, const QString &navn, qint64 undtagen, int hoejst)
{
    const QString mit = fold_navn(navn);
    QList<Dubletforslag> ud;
    if (mit.isEmpty())
        return ud;
    // Allowed distance by folded length: under 4 characters only an exact match, 4 to 8 one edit,
    // 9 or more two; "hansen" (6) admits "hansn".
    const int graense = mit.size() < 4 ? 0 : mit.size() < 9 ? 1 : 2;
    db::Saetning s(db,
                   QStringLiteral("SELECT autonr, coalesce(Navn, ''), coalesce(Titel, '') FROM aktorer "
                                  "WHERE autonr <> ?1"));
    s.bind(1, undtagen);
    while (s.trin()) {
        const QString andet = fold_navn(db::felt_tekst(s.vaerdi(1)));
        // The distance is never below the length difference, so such names are skipped without
        // computing it.
        if (andet.isEmpty() || std::abs(int(andet.size() - mit.size())) > graense)
            continue;
        const int d = andet == mit ? 0 : redigeringsafstand(mit, andet);
        if (d <= graense)
            ud << Dubletforslag {s.heltal(0), db::felt_tekst(s.vaerdi(1)), db::felt_tekst(s.vaerdi(2)), d};
    }
    // Closest first, ties by autonr, before the list is cut to hoejst.
    std::stable_sort(ud.begin(), ud.end(), [](const Dubletforslag &x, const Dubletforslag &y) {
        return x.afstand != y.afstand ? x.afstand < y.afstand : x.autonr < y.autonr;
    });
    if (ud.size() > hoejst)
        ud.resize(hoejst);
    return ud;
}

} // namespace korvo::records
