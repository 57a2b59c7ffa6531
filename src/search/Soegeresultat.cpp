/*
 * Keeps a search as JSON steps and uses it to link the material it finds to a collection, either
 * now or again later from the log row it leaves. tilfoej_soegeresultat first rebuilds a criteria
 * store from the steps. Then, in one transaction, it checks the collection's lock and the
 * relation, runs the filter, selects material not yet linked, inserts the links and writes a log
 * row whose third line holds the steps as JSON. laes_soegelog reads such a row back into a
 * collection choice and steps and runs the same lock and relation checks, so the caller can ask
 * gentagelsesspoergsmaal and then pass the result to tilfoej_soegeresultat with gentagelse set.
 * Refusals are carried internally as Afvisning and handed out as message text.
 */
#include "search/Soegeresultat.h"

#include "db/Database.h"
#include "records/Samlinger.h"
#include "search/Filterudfoersel.h"
#include "search/Kriterietolkning.h"
#include "search/Soegelayout.h"
#include "session/Rettigheder.h"
#include "tracking/Logbog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace korvo::search {

namespace {

constexpr int Soegeresultatfelt = -3; // the log window shows it as "Søgeresultat"
constexpr int Listeaendring = 18;

// Gives {"organisering": n, "trin": [{"tabel", "felt", "side", "tekster": [...]}]}, the shape
// af_objekt reads back.
QJsonObject som_objekt(const Gemtsoegning &s)
{
    QJsonArray trin;
    for (const Soegetrin &t : s.trin) {
        QJsonArray tekster;
        for (const QString &x : t.tekster)
            tekster.append(x);
        trin.append(QJsonObject {{QStringLiteral("tabel"), t.tabel},
                                 {QStringLiteral("felt"), t.felt},
                                 {QStringLiteral("side"), t.side},
                                 {QStringLiteral("tekster"), tekster}});
    }
    return {{QStringLiteral("organisering"), s.organisering}, {QStringLiteral("trin"), trin}};
}

std::optional<Gemtsoegning> af_objekt(const QJsonObject &o)
{
    if (!o.value(QStringLiteral("trin")).isArray())
        return std::nullopt;
    Gemtsoegning s;
    // Any organisering other than 2, a missing one included, is read as 0.
    s.organisering = o.value(QStringLiteral("organisering")).toInt() == 2 ? 2 : 0;
    for (const QJsonValue &v : o.value(QStringLiteral("trin")).toArray()) {
        const QJsonObject t = v.toObject();
        // A step lacking a numeric tabel or felt, or a tekster array, rejects the whole search. A
        // missing side reads as 0, and a non-string text becomes an empty string.
        if (!t.value(QStringLiteral("tabel")).isDouble() || !t.value(QStringLiteral("felt")).isDouble()
            || !t.value(QStringLiteral("tekster")).isArray())
            return std::nullopt;
        Soegetrin trin;
        trin.tabel = t.value(QStringLiteral("tabel")).toInt();
        trin.felt = t.value(QStringLiteral("felt")).toInt();
        trin.side = t.value(QStringLiteral("side")).toInt();
        for (const QJsonValue &x : t.value(QStringLiteral("tekster")).toArray())
            trin.tekster.push_back(x.toString());
        s.trin.push_back(std::move(trin));
    }
    return s;
}

// Carries a user-facing message out of nested calls and the transaction lambda to the catch in
// tilfoej_soegeresultat, or to laes_soegelog.
struct Afvisning
{
    QString tekst;
};

// The boxes of the steps composed into a store of their own; a text that no longer translates
// (a list entry since removed) stops the search.
Kriterielager genopbyg(const Gemtsoegning &s, const Kriterielister &lister)
{
    Kriterielager lager;
    for (const Soegetrin &t : s.trin) {
        const Soegelayout layout = soegelayout(t.tabel, t.felt);
        for (size_t i = 0; i < layout.bokse.size() && i < t.tekster.size(); ++i) {
            // Every box text is checked before any step is composed; the first text that fails
            // throws with both the text and the reason.
            if (const auto fejl = tjek_kriterium(layout.bokse[i].boks, t.tekster[i], lister))
                throw Afvisning {
                    QStringLiteral("Søgekriteriet \"%1\" kan ikke længere bruges: %2").arg(t.tekster[i], fejl->tekst)};
        }
        saml_kriterier(lager, t, layout, lister);
    }
    return lager;
}

QString hvor(const records::Filter &f)
{
    // An empty filter adds no WHERE, so the subquery takes every row of the top table.
    return f.tom() ? QString() : QStringLiteral(" WHERE ") + f.sql;
}

// The material the search leaves under the top table's records that has no link to the
// collection yet, by number.
QList<qint64> nyt_materiale(db::Database &db, const Filterresultat &r, int organisering, qint64 samling)
{
    // A table with no entry in r.filtre counts as an empty filter.
    const auto filter = [&](int t) {
        const auto it = r.filtre.find(t);
        return it == r.filtre.end() ? records::Filter {} : it->second;
    };
    const records::Filter materiale = filter(1);
    // The top table is 2 (collections) when organisering is 2 and 0 (journals) otherwise, matching
    // the two subquery forms below.
    const records::Filter top = filter(organisering == 2 ? 2 : 0);
    QString sql = QStringLiteral("SELECT autonr FROM Materiale WHERE ");
    QVariantList v;
    if (!materiale.tom()) {
        // The material filter is wrapped in parentheses so any OR inside it stays bound before the
        // AND.
        sql += QLatin1Char('(') + materiale.sql + QStringLiteral(") AND ");
        v << materiale.parametre;
    }
    if (organisering == 2)
        sql += QStringLiteral("autonr IN (SELECT post FROM Tilknytninger WHERE tabel = 1 AND Samling IN "
                              "(SELECT autonr FROM Samlinger")
            + hvor(top) + QStringLiteral("))");
    else
        sql += QStringLiteral("Journal IN (SELECT autonr FROM Journaler") + hvor(top) + QLatin1Char(')');
    // The placeholders are plain "?", so values must follow their order in the text: material
    // filter, top filter, then the collection for the NOT IN.
    v << top.parametre << samling;
    sql += QStringLiteral(" AND autonr NOT IN (SELECT post FROM Tilknytninger WHERE tabel = 1 AND Samling = ?) "
                          "ORDER BY autonr");
    QList<qint64> ud;
    db::Saetning s(db, sql);
    s.bind_alle(v);
    while (s.trin())
        ud << s.heltal(0);
    return ud;
}

void tjek_samling(db::Database &db, qint64 samling, bool gentagelse, int bruger)
{
    // A missing row refuses; only a non-zero lock by another user refuses, and gentagelse picks
    // the wording.
    const QVariant laast = db.vaerdi(QStringLiteral("SELECT bruger FROM Samlinger WHERE autonr = ?1"), {samling});
    if (!laast.isValid())
        throw Afvisning {QStringLiteral("Samlingen findes ikke længere. Vælg en anden samling.")};
    // The user's own lock (the collection open for editing in a window) is no hindrance.
    if (laast.toLongLong() != 0 && laast.toLongLong() != bruger)
        throw Afvisning {gentagelse ? QStringLiteral("Samlingen er låst, så du er nødt til at låse den op for at kunne "
                                                     "ikke gentage søgningen og tilføje nyt materiale til den")
                                    : QStringLiteral("Samlingen er låst, så der kan ikke tilføjes materiale til den. "
                                                     "Lås den op først, eller vælg en anden samling.")};
}

bool relation_findes(db::Database &db, qint64 relation)
{
    // 0 and the blank entry 1 are no relation.
    return relation <= 1
        || db.vaerdi(QStringLiteral("SELECT count(*) FROM opslag WHERE autonr = ?1 AND slettet = 0"), {relation})
               .toLongLong()
        > 0;
}

} // namespace

QString som_tekst(const Gemtsoegning &s)
{
    // Compact JSON keeps the whole search on one line, which matters because the log text is split
    // on line breaks.
    return QString::fromUtf8(QJsonDocument(som_objekt(s)).toJson(QJsonDocument::Compact));
}

std::optional<Gemtsoegning> gemtsoegning_af(const QString &tekst)
{
    // Invalid JSON or any non-object document gives nothing.
    const QJsonDocument d = QJsonDocument::fromJson(tekst.toUtf8());
    if (!d.isObject())
        return std::nullopt;
    return af_objekt(d.object());
}

Resultattilfoejelse tilfoej_soegeresultat(db::Database &db, const Gemtsoegning &soegning, const Samlingsvalg &valg,
                                          int bruger, int rettigheder, const Kriterielister &lister, bool gentagelse)
{
    Resultattilfoejelse ud;
    // Rights and an empty search are refused as a result, not thrown, and before the criteria are
    // rebuilt.
    if (!session::maa(rettigheder, session::Handling::BrugeSoegeresultat)) {
        ud.afvist = true;
        ud.besked = session::ingen_rettigheder_funktion_tekst();
        return ud;
    }
    if (soegning.trin.empty()) {
        ud.afvist = true;
        ud.besked
            = QStringLiteral("Der er ingen søgning slået til, så der er intet søgeresultat at tilføje. Søg først, "
                             "og vælg så Tilføj søgeresultat til samling igen.");
        return ud;
    }
    try {
        // The store is rebuilt before the transaction, so an unusable criterion refuses before
        // anything is written.
        const Kriterielager lager = genopbyg(soegning, lister);
        db.transaktion([&] {
            // Checked here, in the transaction that writes: another workstation may lock meanwhile.
            tjek_samling(db, valg.samling, gentagelse, bruger);
            if (!relation_findes(db, valg.relation))
                throw Afvisning {QStringLiteral("Søgningen kan ikke gentages, da den benyttede relation er blevet "
                                                "slettet")};
            // The filter runs with the stored organisering but this call's rights.
            const Filterresultat r = udfoer_filter(db, lager, {soegning.organisering, rettigheder});
            ud.tilfoejede = nyt_materiale(db, r, soegning.organisering, valg.samling);
            // With no new material, no link and no log row are written, and the message below says
            // there was none.
            if (ud.tilfoejede.isEmpty())
                return;
            // One statement is prepared once and reused for each material. Its visnummer is one
            // past the highest among that material's links, or 1 for its first link: a material
            // whose highest is 3 gets 4.
            db::Saetning ind(db,
                             QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling, Relation, Primaer, "
                                            "visnummer) SELECT 1, ?1, ?2, ?3, ?4, coalesce(max(visnummer), 0) + 1 "
                                            "FROM Tilknytninger WHERE tabel = 1 AND post = ?1"));
            QString numre;
            for (const qint64 m : std::as_const(ud.tilfoejede)) {
                // A material has one primary collection: one it has already stays, and so does its
                // museum number.
                const bool primaer = valg.primaer
                    && !db.vaerdi(QStringLiteral(
                                      "SELECT 1 FROM Tilknytninger WHERE tabel = 1 AND post = ?1 AND Primaer <> 0"),
                                  {m})
                            .isValid();
                ind.bind_alle({m, valg.samling, valg.relation, primaer ? 1 : 0});
                ind.trin();
                // The statement is reset after each run so the next material's values can be
                // bound.
                ind.nulstil();
                if (primaer)
                    records::foelg_primaer_samling(db, m, bruger);
                numre += QString::number(m) + QStringLiteral("; ");
            }
            QJsonObject o = som_objekt(soegning);
            o.insert(QStringLiteral("primaer"), valg.primaer);
            const QString tekst = Soegelogstart + u'\n' + QString::number(valg.relation) + u'\n'
                + QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + QStringLiteral("\n\n")
                + QStringLiteral("Tilføjede poster:\n") + numre;
            tracking::skriv_log(db, 0, {2, valg.samling, Soegeresultatfelt, Listeaendring, tekst, 0}, bruger);
        });
    } catch (const Afvisning &a) {
        // A refusal clears any numbers collected, so a refused result reports no material.
        ud.tilfoejede.clear();
        ud.afvist = true;
        ud.besked = a.tekst;
        return ud;
    }
    ud.besked = ud.tilfoejede.isEmpty() ? QStringLiteral("Der var ingen yderligere poster at tilknytte samlingen")
                                        : QString::number(ud.tilfoejede.size())
            + QStringLiteral(" yderligere poster fra materiale er blevet tilknyttet "
                             "samlingen");
    return ud;
}

std::variant<std::monostate, Soegelog, QString> laes_soegelog(db::Database &db, qint64 log, int bruger)
{
    db::Saetning s(db, QStringLiteral("SELECT tabel, post, foertekst FROM log WHERE autonr = ?1"));
    s.bind(1, log);
    // Only rows whose tabel is 2 count, as tilfoej_soegeresultat writes them; a missing row or any
    // other table gives nothing.
    if (!s.trin() || s.heltal(0) != 2)
        return std::monostate {};
    const qint64 samling = s.heltal(1);
    const QString tekst = s.vaerdi(2).toString();
    // Rows not starting with "Søgekriterium" are not search rows and give nothing, not a refusal.
    if (!tekst.startsWith(QStringLiteral("Søgekriterium")))
        return std::monostate {};
    const QStringList linjer = tekst.split(u'\n');
    const QJsonDocument d = QJsonDocument::fromJson(linjer.value(2).toUtf8());
    const std::optional<Gemtsoegning> soegning = d.isObject() ? af_objekt(d.object()) : std::nullopt;
    if (!soegning)
        return QStringLiteral("Søgningen kan ikke gentages, da den er gemt i en form, som programmet ikke kan læse.");
    Soegelog ud {{samling, linjer.value(1).toLongLong(), d.object().value(QStringLiteral("primaer")).toBool()},
                 *soegning};
    try {
        // The lock is checked only after the text is read, so an unreadable row is reported as
        // such even on a locked collection.
        tjek_samling(db, samling, true, bruger);
    } catch (const Afvisning &a) {
        return a.tekst;
    }
    if (!relation_findes(db, ud.valg.relation))
        return QStringLiteral("Søgningen kan ikke gentages, da den benyttede relation er blevet slettet");
    return ud;
}

QString gentagelsesspoergsmaal()
{
    return QStringLiteral("Ønsker du at gentage søgningen for at tilknytte eventuelt nyt materiale, der opfylder "
                          "søgekriteriet, til samlingen?");
}

QString gentagelsestitel()
{
    return QStringLiteral("Tilføj yderligere materiale til samling");
}

} // namespace korvo::search
