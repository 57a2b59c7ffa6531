/*
 * Turns the switched-on criteria of a Kriterielager into one SQL filter per table, with every
 * value bound as a parameter. Each field's Betingelse passes through tilpas, which renames its
 * columns for the query and adds to the Udvalg the joins its lookup columns need. tabelkrav
 * combines one table's parts, and udfoer_filter crosses them between journals, material and
 * collections. Free-text, event, change-log and file criteria are first written into TEMP scratch
 * tables that the returned SQL reads with IN. Those tables must therefore still hold their rows
 * when the filter runs, and the next call empties them before refilling.
 */
#include "search/Filterudfoersel.h"

#include "db/Database.h"
#include "db/Fritekstindeks.h"
#include "db/SqlTekst.h"
#include "elements/Indekstekst.h"
#include "meta/Feltkatalog.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "session/Rettigheder.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace korvo::search {

namespace {

constexpr int Begivenhed = -2;
constexpr int Samlingstilknytning = -1;
constexpr int Adresse = -15;
constexpr int Filhenvisning = -14;

bool ens(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString dbnavn(int t)
{
    return meta::tabelnavn(t, meta::Navneform::Databasetabel);
}

Kolonne kol(const QString &tabel, const QString &kolonne)
{
    return Kolonne {tabel, {}, kolonne};
}

QString q(const QString &navn)
{
    return db::citer_navn(navn);
}

// The highest access level of events (0–3) and files (0–4) the reader may see.
int hoejeste(int rettigheder, int top, bool (*maa)(int, int))
{
    int h = -1;
    for (int a = 0; a <= top; ++a) {
        if (maa(rettigheder, a))
            h = a;
    }
    return h;
}

Del begivenhedsadgang(const QString &navn, int rettigheder)
{
    const int h = hoejeste(rettigheder, 3, session::maa_se_begivenhed);
    // When every level is allowed, no condition is added. Otherwise a null Adgang counts as level
    // 0, and an h of -1 binds -1, which no level from 0 to 3 reaches.
    if (h >= 3)
        return {};
    return fast_del(QStringLiteral("coalesce(%1.\"Adgang\", 0) <= ?").arg(q(navn)), {h});
}

Del filadgang(const QString &navn, int rettigheder)
{
    const int h = hoejeste(rettigheder, 4, session::maa_se_fil);
    // Same rule as for events, with levels up to 4.
    if (h >= 4)
        return {};
    return fast_del(QStringLiteral("coalesce(%1.\"Adgang\", 0) <= ?").arg(q(navn)), {h});
}

// The table a condition's own columns belong to, under the name the query gives it.
struct Hjem
{
    int tabel = 0;
    QString dbnavn;
    QString alias;
    // Where a field's column lives when it is not in the home table (a file reference's event kind).
    std::function<std::optional<Kolonne>(const QString &kolonne)> eier;
    // Tables the home reaches by a fixed path rather than through one of its fields.
    std::function<std::optional<Join>(const Kolonne &)> saerlig;

    QString navn() const { return alias.isEmpty() ? dbnavn : alias; }
};

// The field of the home table whose value is the autonr of the lookup row the column lies in.
const meta::Felt *opslagsfelt(int tabel, int felt, const Kolonne &k)
{
    // A field leads to the column only when it has both a source table and a column. An aliased
    // column must match the source with its search qualifier appended, or the bare source. An
    // unaliased column must match the source by table name.
    const auto passer = [&](const meta::Felt &f) {
        if (f.kilde.isEmpty() || f.kolonne.isEmpty())
            return false;
        if (!k.alias.isEmpty())
            return ens(f.kilde + f.soegekvalifikator, k.alias) || ens(f.kilde, k.alias);
        return ens(f.kilde, k.tabel);
    };
    const meta::Tabelfelter &felter = meta::Feltkatalog::instans().tabel(tabel);
    // The criterion's own field is tried first, then every field of the table in catalog order;
    // the first match wins.
    if (const meta::Felt *f = felter.felt(felt); f && passer(*f))
        return f;
    for (const meta::Felt &f : felter.felter()) {
        if (passer(f))
            return &f;
    }
    return nullptr;
}

// The condition rewritten for a query: its own columns named as the home is named there, every
// lookup column in a lookup table joined under a name of its own (the lookup, the home and the
// column it hangs on), so two lookups of one table never meet under one name.
Betingelse tilpas(Betingelse b, const Hjem &h, int felt, Udvalg &u)
{
    // The column list is taken once from the incoming condition, so later renames of b do not
    // change which names are visited.
    const std::vector<Kolonne> kolonner = b.kolonner();
    for (const Kolonne &k : kolonner) {
        const QString navn = k.kvalifikator();
        // Columns already named as the home, as the selection's base table or as an existing join
        // need no join of their own.
        if (ens(navn, h.dbnavn) || ens(navn, h.navn()) || ens(navn, u.navn()) || u.har_join(navn))
            continue;
        if (h.saerlig) {
            // A fixed-path join takes precedence over the field lookup; the column is renamed only
            // when that join goes by another name.
            if (const std::optional<Join> j = h.saerlig(k)) {
                u.join(*j);
                if (!ens(j->navn(), navn))
                    b = b.med_alias(navn, j->navn());
                continue;
            }
        }
        const meta::Felt *via = opslagsfelt(h.tabel, felt, k);
        // A column that no field of the home reaches stops the whole search with UkendtKolonne.
        if (!via)
            throw KorvoFejl(KorvoFejl::UkendtKolonne,
                            QStringLiteral("Søgningen kan ikke nå kolonnen %1 fra tabel %2").arg(k.vis()).arg(h.tabel));
        // The owner function may place the field's column in another table; otherwise it is the
        // home's own column, under the home's alias.
        std::optional<Kolonne> eier = h.eier ? h.eier(via->kolonne) : std::nullopt;
        if (!eier)
            eier = Kolonne {h.dbnavn, h.alias, via->kolonne};
        // A lookup table T hanging on column c of home H becomes T_H_c, so the same T reached
        // through two fields gets two joins. The join matches T's autonr to that column.
        const QString alias = k.tabel + QLatin1Char('_') + eier->kvalifikator() + QLatin1Char('_') + via->kolonne;
        u.join({k.tabel, alias, QStringLiteral("autonr"), *eier, {}});
        b = b.med_alias(navn, alias);
    }
    // When the home has an alias, its own columns take that alias too, as the query names them.
    if (!h.alias.isEmpty())
        b = b.med_alias(h.dbnavn, h.alias);
    return b;
}

// ---- scratch tables -------------------------------------------------------------------------

// A private TEMP table of record numbers, made when missing and emptied.
void sikr_kladde(db::Database &db, const QString &navn)
{
    // TEMP tables exist on this connection only. IF NOT EXISTS lets a later run reuse the table
    // and its index, and the DELETE clears whatever an earlier run left.
    db.udfoer(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (post INTEGER NOT NULL)").arg(q(navn)));
    db.udfoer(QStringLiteral("CREATE INDEX IF NOT EXISTS temp.%1 ON %2 (post)")
                  .arg(q(navn + QStringLiteral("_post")), q(navn)));
    db.udfoer(QStringLiteral("DELETE FROM temp.%1").arg(q(navn)));
}

void fyld(db::Database &db, const QString &navn, const Udvalg &u)
{
    // The selection's SQL becomes the body of the INSERT, with its values bound in the same order.
    // post is not unique, so a record added twice simply appears twice in the IN list.
    const Del s = u.sql();
    db.udfoer(QStringLiteral("INSERT INTO temp.%1 (post) ").arg(q(navn)) + s.sql, s.vaerdier);
}

Del i_kladde(const Kolonne &noegle, const QString &navn)
{
    return fast_del(noegle.sql() + QStringLiteral(" IN (SELECT post FROM temp.%1)").arg(q(navn)));
}

// ---- free text ------------------------------------------------------------------------------

// The records whose index text holds the words, read from the index once into a scratch table of
// their own: as a subquery of the window's query, the index search ran again for every row read
// by key. The index is read first (CROSS JOIN): else SQLite may probe it once for every row of
// the level.
Del fritekst_led(db::Database &db, const Led &l, const Kolonne &noegle, int tabel, int niveau, int &kladder)
{
    const QString noegle_sql = noegle.sql();
    // Gives the records with, or without, non-empty index text at this table and level. It answers
    // the empty and non-empty tests and any term whose expression comes out empty.
    const auto har_tekst = [&](bool ikke) {
        return fast_del(noegle_sql + (ikke ? QStringLiteral(" NOT IN ") : QStringLiteral(" IN "))
                            + QStringLiteral("(SELECT post FROM begivenhedsindeks WHERE tabel = ? AND niveau = ? "
                                             "AND tekst <> '')"),
                        {tabel, niveau});
    };
    QString udtryk;
    bool ikke = false;
    switch (l.sammenligning) {
    case Sammenligning::Tom: return har_tekst(true);
    case Sammenligning::IkkeTom: return har_tekst(false);
    // Equal and not-equal pass true as fritekst_udtryk's second argument; every other comparison
    // passes false.
    case Sammenligning::Lig: udtryk = db::fritekst_udtryk(l.vaerdi.toString(), true); break;
    case Sammenligning::Forskellig:
        udtryk = db::fritekst_udtryk(l.vaerdi.toString(), true);
        ikke = true;
        break;
    default: udtryk = db::fritekst_udtryk(l.vaerdi.toString(), false); break;
    }
    // If the expression comes out empty, equal finds records with any index text and not-equal
    // finds those with none.
    if (udtryk.isEmpty())
        return har_tekst(ikke);
    // The pre-increment gives each term its own table: the second term of table 1 uses x_fri_1_2.
    // The counter restarts on each tabelkrav call, and the table number keeps the calls apart.
    const QString kladde = QStringLiteral("x_fri_%1_%2").arg(tabel).arg(++kladder);
    sikr_kladde(db, kladde);
    db.udfoer(QStringLiteral("INSERT INTO temp.%1 (post) SELECT begivenhedsindeks.post FROM begivenhedsindeks_fts "
                             "CROSS JOIN begivenhedsindeks ON begivenhedsindeks.rowid = begivenhedsindeks_fts.rowid "
                             "WHERE begivenhedsindeks_fts MATCH ?1 AND begivenhedsindeks.tabel = ?2 AND "
                             "begivenhedsindeks.niveau = ?3")
                  .arg(q(kladde)),
              {udtryk, tabel, niveau});
    return fast_del(noegle_sql + (ikke ? QStringLiteral(" NOT IN ") : QStringLiteral(" IN "))
                    + QStringLiteral("(SELECT post FROM temp.%1)").arg(q(kladde)));
}

// The free-text box's expression with each term looked up in the index, "and", "or" and "not"
// kept as typed.
Del fritekst_del(db::Database &db, const Betingelse &b, const Kolonne &noegle, int tabel, int niveau, int &kladder)
{
    if (!b.dele().empty()) {
        std::vector<Del> dele;
        for (const Betingelse &d : b.dele())
            dele.push_back(fritekst_del(db, d, noegle, tabel, niveau, kladder));
        return alle_dele(dele);
    }
    Del ud;
    for (const Udtryksled &u : b.led()) {
        if (u.forbinder == Forbinder::Og)
            ud.sql += QStringLiteral(" AND ");
        else if (u.forbinder == Forbinder::Eller)
            ud.sql += QStringLiteral(" OR ");
        // An even count of "not" cancels out: two leave the term unchanged, while three wrap it in
        // NOT ( ).
        const bool ikke = u.ikke % 2 == 1;
        const Del d = fritekst_led(db, u.led, noegle, tabel, niveau, kladder);
        // Terms are joined without parentheses, so SQL's rule that AND binds before OR matches the
        // box. Values are appended in term order to fit the positional placeholders.
        ud.sql += ikke ? QStringLiteral("NOT (") + d.sql + QLatin1Char(')') : d.sql;
        ud.vaerdier << d.vaerdier;
    }
    return ud;
}

QString begivenhedskladde(int tabel)
{
    // Each window table has one fixed event scratch table; every table other than 0, 1, 2 and 4
    // shares x_beg_bog.
    switch (tabel) {
    case 0: return QStringLiteral("x_beg_jour");
    case 1: return QStringLiteral("x_beg_mat");
    case 2: return QStringLiteral("x_beg_sam");
    case 4: return QStringLiteral("x_beg_akt");
    default: return QStringLiteral("x_beg_bog");
    }
}

// ---- events ---------------------------------------------------------------------------------

// The record numbers of table tabel with an event the reader may see that meets every criterion
// of the event search; nullopt when the event search holds none.
std::optional<Udvalg> begivenhedsudvalg(const Kriterielager &lager, int tabel, int rettigheder)
{
    const auto felter = lager.begivenhedsfelter(tabel);
    if (felter.empty())
        return std::nullopt;
    const QString beg = dbnavn(Begivenhed);
    // The selection yields each event's post, the record it belongs to, taken from events of table
    // tabel that the reader may see.
    Udvalg u(kol(beg, QStringLiteral("post")), beg);
    u.betingelse(fast_del(QStringLiteral("%1.\"tabel\" = ?").arg(q(beg)), {tabel}));
    u.betingelse(begivenhedsadgang(beg, rettigheder));
    for (const auto &[art, felt] : felter) {
        Hjem h;
        h.tabel = art;
        h.dbnavn = dbnavn(art);
        // Criteria on the event table itself apply to the event row directly and need no join.
        if (art != Begivenhed) {
            // One join per kind: the criteria of one kind hold for one and the same element.
            h.alias = h.dbnavn + QString::number(-art);
            // The alias is the table name followed by the unsigned kind number, so kind -14 gets
            // the name plus 14. The kind's rows join on post = event autonr and on their own tabel
            // = kind.
            u.join({h.dbnavn, h.alias, QStringLiteral("post"), kol(beg, QStringLiteral("autonr")),
                    fast_del(QStringLiteral("%1.\"tabel\" = ?").arg(q(h.alias)), {art})});
            // A file reference also joins its file through Hovedfelt, and that file must pass the
            // reader's file access level.
            if (art == Filhenvisning) {
                const QString fil = QStringLiteral("Filer") + QString::number(-art);
                u.join({QStringLiteral("Filer"),
                        fil,
                        QStringLiteral("autonr"),
                        Kolonne {h.dbnavn, h.alias, QStringLiteral("Hovedfelt")},
                        {}});
                u.betingelse(filadgang(fil, rettigheder));
            }
        }
        // Each criterion adds its own joins to u through tilpas before it becomes a condition on
        // the selection.
        u.betingelse(del_af(tilpas(lager.begivenhedskriterium(tabel, art, felt, 1), h, felt, u)));
    }
    return u;
}

// ---- one table's own conditions ---------------------------------------------------------------

// Material through its collection links, actors through their addresses.
Del elementkrav(const Kriterielager &lager, int tabel, int art)
{
    const QString navn = dbnavn(art);
    // Selects post from the element rows of kind art that are tied to table tabel. Every field of
    // art with a non-empty condition narrows it; the switch that led here is the table's own field
    // in tabelkrav.
    Udvalg u(kol(navn, QStringLiteral("post")), navn);
    u.betingelse(fast_del(QStringLiteral("%1.\"tabel\" = ?").arg(q(navn)), {tabel}));
    Hjem h;
    h.tabel = art;
    h.dbnavn = navn;
    for (const auto &[t, f] : lager.felter()) {
        if (t == art && !lager.felt(t, f).betingelse.tom())
            u.betingelse(del_af(tilpas(lager.felt(t, f).betingelse, h, f, u)));
    }
    return i_udvalg(kol(dbnavn(tabel), QStringLiteral("autonr")), u);
}

// ---- change log and files -----------------------------------------------------------------------

struct Kladder
{
    // Names of the scratch tables for events, journals, material and collections. Logs and files
    // each have their own set, so both results can stand side by side.
    QString beg, jour, mat, sam;
};

const Kladder Logkladder {QStringLiteral("x_log_beg"), QStringLiteral("x_log_jour"), QStringLiteral("x_log_mat"),
                          QStringLiteral("x_log_sam")};
const Kladder Filkladder {QStringLiteral("x_fil_beg"), QStringLiteral("x_fil_jour"), QStringLiteral("x_fil_mat"),
                          QStringLiteral("x_fil_sam")};

// From the events found to their records (only events the reader may see), then across
// journals, material and collections: material of found collections and journals, the journals
// and collections of found material.
void til_poster(db::Database &db, const Kladder &k, int rettigheder)
{
    const QString beg = dbnavn(Begivenhed);
    // Found events fill the scratch tables of journals (0), material (1) and collections (2) with
    // the records they belong to.
    const std::pair<int, QString> ejere[] = {{0, k.jour}, {1, k.mat}, {2, k.sam}};
    for (const auto &[tabel, kladde] : ejere) {
        Udvalg u(kol(beg, QStringLiteral("post")), beg);
        u.betingelse(fast_del(QStringLiteral("%1.\"tabel\" = ?").arg(q(beg)), {tabel}));
        u.betingelse(begivenhedsadgang(beg, rettigheder));
        u.betingelse(i_kladde(kol(beg, QStringLiteral("autonr")), k.beg));
        fyld(db, kladde, u);
    }
    const QString tk = QStringLiteral("Tilknytninger");
    const QString ma = QStringLiteral("Materiale");
    // Only links with tabel = 1, the material links, count. noegle is the column written out and
    // via is the column looked up in the scratch table.
    const auto tilknyttet = [&](const QString &noegle, const QString &via, const QString &kladde) {
        Udvalg u(kol(tk, noegle), tk);
        u.betingelse(fast_del(QStringLiteral("%1.\"tabel\" = 1").arg(q(tk))));
        u.betingelse(i_kladde(kol(tk, via), kladde));
        return u;
    };
    // Order matters: material is first added from found collections and journals. Only then are
    // the journals and collections of the found material read, so a found collection leads through
    // its material to that material's journal.
    fyld(db, k.mat, tilknyttet(QStringLiteral("post"), QStringLiteral("Samling"), k.sam));
    {
        Udvalg u(kol(ma, QStringLiteral("autonr")), ma);
        u.betingelse(i_kladde(kol(ma, QStringLiteral("Journal")), k.jour));
        fyld(db, k.mat, u);
    }
    {
        Udvalg u(kol(ma, QStringLiteral("Journal")), ma);
        u.betingelse(i_kladde(kol(ma, QStringLiteral("autonr")), k.mat));
        fyld(db, k.jour, u);
    }
    fyld(db, k.sam, tilknyttet(QStringLiteral("Samling"), QStringLiteral("post"), k.mat));
}

// The log rows that meet the log window's switched-on criteria, as a selection with the key given.
std::optional<Udvalg> logudvalg(const Kriterielager &lager, const Kolonne &noegle)
{
    const QString log = dbnavn(7);
    Udvalg u(noegle, log);
    Hjem h;
    h.tabel = 7;
    h.dbnavn = log;
    bool noget = false;
    for (const auto &[t, f] : lager.felter()) {
        const Feltkriterium &fk = lager.felt(t, f);
        if (t != 7 || !fk.aktiv || fk.betingelse.tom())
            continue;
        u.betingelse(del_af(tilpas(fk.betingelse, h, f, u)));
        noget = true;
    }
    if (!noget)
        return std::nullopt;
    return u;
}

bool log_links(db::Database &db, const Kriterielager &lager, int rettigheder)
{
    const QString log = dbnavn(7);
    // This first call only tests for criteria. Each use below builds a fresh selection, because
    // each one adds its own condition, join or key.
    if (!logudvalg(lager, kol(log, QStringLiteral("post"))))
        return false;
    const Kladder &k = Logkladder;
    for (const QString &n : {k.beg, k.jour, k.mat, k.sam})
        sikr_kladde(db, n);
    const auto raekker = [&](const QString &kladde, int tabel) {
        // Log rows naming table tabel put their post, the row's number in that table, straight
        // into the scratch table.
        Udvalg u = *logudvalg(lager, kol(log, QStringLiteral("post")));
        u.betingelse(fast_del(QStringLiteral("%1.\"tabel\" = ?").arg(q(log)), {tabel}));
        fyld(db, kladde, u);
    };
    raekker(k.beg, Begivenhed);
    {
        // Elements: their event.
        const QString el = QStringLiteral("Elementer");
        Udvalg u = *logudvalg(lager, kol(el, QStringLiteral("post")));
        u.join({el, {}, QStringLiteral("autonr"), kol(log, QStringLiteral("post")), {}});
        // Log rows of element kinds between -15 and -2, with both ends excluded, are joined to
        // their element. The element's post, its event, is added to the event scratch table.
        u.betingelse(fast_del(QStringLiteral("%1.\"tabel\" > -15 AND %1.\"tabel\" < -2").arg(q(log))));
        fyld(db, k.beg, u);
    }
    raekker(k.mat, 1);
    {
        // Collection links: their material (never a template's link).
        const QString tk = QStringLiteral("Tilknytninger");
        Udvalg u = *logudvalg(lager, kol(tk, QStringLiteral("post")));
        u.join({tk, {}, QStringLiteral("autonr"), kol(log, QStringLiteral("post")), {}});
        // Only log rows of kind -1 whose link has tabel = 1 count, and their material goes to the
        // material scratch table.
        u.betingelse(fast_del(QStringLiteral("%1.\"tabel\" = -1 AND %2.\"tabel\" = 1").arg(q(log), q(tk))));
        fyld(db, k.mat, u);
    }
    raekker(k.jour, 0);
    raekker(k.sam, 2);
    til_poster(db, k, rettigheder);
    return true;
}

bool fil_links(db::Database &db, const Kriterielager &lager, int rettigheder)
{
    const QString el = dbnavn(3);
    const QString beg = dbnavn(Begivenhed);
    const QString filer = QStringLiteral("Filer");
    // Selects the event number (post) of file references whose event and file the reader may see.
    Udvalg u(kol(el, QStringLiteral("post")), el);
    u.join({beg, {}, QStringLiteral("autonr"), kol(el, QStringLiteral("post")), {}});
    u.join({filer, {}, QStringLiteral("autonr"), kol(el, QStringLiteral("Hovedfelt")), {}});
    u.betingelse(fast_del(QStringLiteral("%1.\"tabel\" = ?").arg(q(el)), {Filhenvisning}));
    u.betingelse(begivenhedsadgang(beg, rettigheder));
    u.betingelse(filadgang(filer, rettigheder));
    Hjem h;
    h.tabel = 3;
    h.dbnavn = el;
    h.eier = [&](const QString &kolonne) -> std::optional<Kolonne> {
        // The event's kind is a column of the event the reference hangs on.
        if (ens(kolonne, QStringLiteral("art")))
            return kol(beg, kolonne);
        return std::nullopt;
    };
    // Columns qualified by filstier reach that table through the file's Sti column.
    h.saerlig = [&](const Kolonne &k) -> std::optional<Join> {
        if (ens(k.kvalifikator(), QStringLiteral("filstier")))
            return Join {
                QStringLiteral("filstier"), {}, QStringLiteral("autonr"), kol(filer, QStringLiteral("Sti")), {}};
        return std::nullopt;
    };
    bool noget = false;
    for (const auto &[t, f] : lager.felter()) {
        const Feltkriterium &fk = lager.felt(t, f);
        if (t != 3 || !fk.aktiv || fk.betingelse.tom())
            continue;
        u.betingelse(del_af(tilpas(fk.betingelse, h, f, u)));
        noget = true;
    }
    // Without file criteria the scratch tables are neither made nor emptied, and udfoer_filter
    // adds no file part.
    if (!noget)
        return false;
    const Kladder &k = Filkladder;
    for (const QString &n : {k.beg, k.jour, k.mat, k.sam})
        sikr_kladde(db, n);
    fyld(db, k.beg, u);
    til_poster(db, k, rettigheder);
    return true;
}

void tilfoej(std::vector<Del> &dele, const Del &d)
{
    // Empty parts are dropped, so alle_dele only combines real conditions.
    if (!d.tom())
        dele.push_back(d);
}

records::Filter som_filter(const Del &d)
{
    return {d.sql, d.vaerdier};
}

} // namespace

Del tabelkrav(db::Database &db, const Kriterielager &lager, const Filtermiljoe &miljoe, int tabel)
{
    const QString navn = dbnavn(tabel);
    const Kolonne noegle = kol(navn, QStringLiteral("autonr"));
    // A value of 0 means the table's search window has no event field.
    const int begivenhedsfelt = meta::soegevinduets_begivenhedsfelt(tabel);
    std::vector<Del> dele;
    int kladder = 0; // free-text scratch tables of this table
    for (const auto &[t, f] : lager.felter()) {
        const Feltkriterium &fk = lager.felt(t, f);
        if (t != tabel || !fk.aktiv)
            continue;
        // The event field carries the free-text box. Its own condition is matched through the
        // index, and the table's event search, if there is one, goes through a scratch table
        // filled now.
        if (begivenhedsfelt != 0 && f == begivenhedsfelt) {
            if (!fk.betingelse.tom())
                tilfoej(dele,
                        fritekst_del(db, fk.betingelse, noegle, tabel, elements::indeksniveau(miljoe.rettigheder),
                                     kladder));
            // Only a scratch table filled now is read: a free-text-only search fills none.
            if (const std::optional<Udvalg> u = begivenhedsudvalg(lager, tabel, miljoe.rettigheder)) {
                const QString kladde = begivenhedskladde(tabel);
                sikr_kladde(db, kladde);
                fyld(db, kladde, *u);
                tilfoej(dele, i_kladde(noegle, kladde));
            }
            continue;
        }
        // Field 7 of table 1 and field 4 of table 4 stand for the criteria on collection links and
        // on addresses.
        if (tabel == 1 && f == 7) {
            tilfoej(dele, elementkrav(lager, 1, Samlingstilknytning));
            continue;
        }
        if (tabel == 4 && f == 4) {
            tilfoej(dele, elementkrav(lager, 4, Adresse));
            continue;
        }
        // A field with an empty condition adds nothing, even when it is switched on.
        if (fk.betingelse.tom())
            continue;
        Udvalg u(noegle, navn);
        Hjem h;
        h.tabel = tabel;
        h.dbnavn = navn;
        const Betingelse b = tilpas(fk.betingelse, h, f, u);
        // When tilpas needed no join, the condition works on the table's row directly. Otherwise
        // it becomes autonr IN a selection that carries the joins.
        if (u.uden_joins()) {
            tilfoej(dele, del_af(b));
        } else {
            u.betingelse(del_af(b));
            tilfoej(dele, i_udvalg(noegle, u));
        }
    }
    return alle_dele(dele);
}

Filterresultat udfoer_filter(db::Database &db, const Kriterielager &lager, const Filtermiljoe &miljoe)
{
    Filterresultat r;
    for (const auto &[t, f] : lager.felter()) {
        // Tables 0–7 with any switched-on field are reported as active, even when their conditions
        // come out empty.
        if (lager.felt(t, f).aktiv && t >= 0 && t <= 7)
            r.aktive_tabeller.insert(t);
    }
    // The log and file scratch tables are filled before the parts that read them are built and
    // returned.
    const bool log = log_links(db, lager, miljoe.rettigheder);
    const bool filer = fil_links(db, lager, miljoe.rettigheder);

    const QString jo = dbnavn(0), ma = dbnavn(1), sa = dbnavn(2), tk = QStringLiteral("Tilknytninger");
    const Del krav0 = tabelkrav(db, lager, miljoe, 0);
    const Del krav1 = tabelkrav(db, lager, miljoe, 1);
    const Del krav2 = tabelkrav(db, lager, miljoe, 2);

    // The material linked (as material, never as a template) to a collection meeting krav2.
    const auto materiale_i_samlinger = [&] {
        Udvalg s(kol(sa, QStringLiteral("autonr")), sa);
        s.betingelse(krav2);
        Udvalg u(kol(tk, QStringLiteral("post")), tk);
        u.betingelse(fast_del(QStringLiteral("%1.\"tabel\" = 1").arg(q(tk))));
        u.betingelse(i_udvalg(kol(tk, QStringLiteral("Samling")), s));
        return i_udvalg(kol(ma, QStringLiteral("autonr")), u);
    };
    const auto journaler = [&] {
        Udvalg j(kol(jo, QStringLiteral("autonr")), jo);
        j.betingelse(krav0);
        return i_udvalg(kol(ma, QStringLiteral("Journal")), j);
    };

    std::map<int, std::vector<Del>> dele;
    // Under organisation 2, material must meet its own criteria and its journal's, and a
    // collection must meet its own and hold material meeting that combined condition.
    if (miljoe.organisering == 2) {
        std::vector<Del> mat {krav1};
        // Here krav0 narrows material only; in this branch table 0 gets parts only from the log
        // and file scratch tables below.
        if (!krav0.tom())
            mat.push_back(journaler());
        const Del materialekrav = alle_dele(mat);
        dele[1] = {materialekrav};
        dele[2] = {krav2};
        if (!materialekrav.tom()) {
            Udvalg u(kol(tk, QStringLiteral("Samling")), tk);
            u.join({ma, {}, QStringLiteral("autonr"), kol(tk, QStringLiteral("post")), {}});
            u.betingelse(fast_del(QStringLiteral("%1.\"tabel\" = 1").arg(q(tk))));
            u.betingelse(materialekrav);
            dele[2].push_back(i_udvalg(kol(sa, QStringLiteral("autonr")), u));
        }
    } else {
        // In the other case, material must meet its own criteria and lie in a collection meeting
        // krav2. A journal must meet krav0 and have material meeting that combined condition.
        std::vector<Del> mat {krav1};
        if (!krav2.tom())
            mat.push_back(materiale_i_samlinger());
        const Del materialekrav = alle_dele(mat);
        dele[0] = {krav0};
        if (!materialekrav.tom()) {
            Udvalg u(kol(ma, QStringLiteral("Journal")), ma);
            u.betingelse(materialekrav);
            dele[0].push_back(i_udvalg(kol(jo, QStringLiteral("autonr")), u));
        }
        dele[1] = {materialekrav};
        dele[2] = {krav2};
    }
    // Each set of scratch tables that was filled narrows journals, material and collections to the
    // records it holds.
    const Kladder *kladder[] = {log ? &Logkladder : nullptr, filer ? &Filkladder : nullptr};
    for (const Kladder *k : kladder) {
        if (!k)
            continue;
        dele[0].push_back(i_kladde(kol(jo, QStringLiteral("autonr")), k->jour));
        dele[1].push_back(i_kladde(kol(ma, QStringLiteral("autonr")), k->mat));
        dele[2].push_back(i_kladde(kol(sa, QStringLiteral("autonr")), k->sam));
    }
    // Tables 4, 5 and 7 take only their own criteria, with no crossing between tables.
    for (const int t : {4, 5, 7})
        dele[t] = {tabelkrav(db, lager, miljoe, t)};
    for (const auto &[t, d] : dele) {
        const Del samlet = alle_dele(d);
        // A table whose parts combine to nothing gets no filter entry at all.
        if (!samlet.tom())
            r.filtre[t] = som_filter(samlet);
    }
    return r;
}

records::Filter udfoer_filter_enkelttabel(db::Database &db, const Kriterielager &lager, const Filtermiljoe &miljoe,
                                          int tabel)
{
    // Only the table's own criteria apply: there is no crossing between tables and no log or file
    // scratch tables.
    return som_filter(tabelkrav(db, lager, miljoe, tabel));
}

} // namespace korvo::search
