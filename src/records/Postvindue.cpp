/*
 * Drives one record window over a table. It builds its fields from the field catalogue, opens a
 * dynaset from the base query, search filter and relation filter, and moves through it with the
 * navigation buttons. For the current row it fills each Feltvisning with the stored value, shown
 * text, lookup key and choice list. Edits arrive through tekst_aendret, valg_aendret,
 * aarstal_skrevet and bekraeft_nummer. Each runs tjek_felt to set dirtiness and validity, then
 * opdater_snavs to update the save button. Table-specific work comes from Omgivelser callbacks,
 * called only when set, and m_indlaeser is raised while values load so that loading never marks
 * fields dirty.
 */
#include "records/Postvindue.h"
#include "records/Felthaendelser.h"
#include "records/Nummerkontrol.h"
#include "records/Samlinger.h"
#include "records/Sletning.h"

#include "dating/Aarstalsfelt.h"
#include "dating/Periode.h"
#include "dating/Perioder.h"
#include "db/Database.h"
#include "db/Faelles.h"
#include "db/Recordset.h"
#include "db/Skema.h"
#include "db/SqlTekst.h"
#include "meta/FasteLister.h"
#include "meta/Feltkatalog.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"

#include <QDate>

#include <algorithm>

namespace korvo::records {

using meta::Felttype;

namespace {

// Whole number after trimming; empty text and values beyond qint64 fail.
bool er_heltal(const QString &t)
{
    bool ok = false;
    t.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

Farve Feltvisning::baggrund() const
{
    return farve(validitet);
}

// Only the Form area's fields get a Feltvisning. datafelt marks those also in the Data area, the
// only ones that can become editable or dirty. m_felt_indeks maps a field number to its position
// in m_felter.
Postvindue::Postvindue(db::Database &db, int tabel, Omgivelser omgivelser, QObject *parent)
    : QObject(parent)
    , m_db(&db)
    , m_tabel(tabel)
    , m_omg(std::move(omgivelser))
    , m_basis(basisselect(tabel))
    , m_orden(standardorden(tabel))
{
    const meta::Tabelfelter &tf = meta::feltvariable().tabel(tabel);
    const meta::Feltomraade data = tf.omraade(meta::Omraadeart::Data);
    const QString tabelnavn = meta::tabelnavn(tabel, meta::Navneform::Databasetabel);
    for (const meta::Felt *f : tf.felter_i(meta::Omraadeart::Form)) {
        Feltvisning v;
        v.def = *f;
        v.art = kolonneart(tabelnavn, f->kolonne);
        const db::KolonneDef *k = db::find_kolonne(tabelnavn, f->kolonne);
        v.memo = k && k->type == db::KolonneType::Memo;
        v.datafelt = data.indeholder(f->nummer);
        m_felt_indeks.insert(f->nummer, m_felter.size());
        m_felter.push_back(std::move(v));
    }
}

Postvindue::~Postvindue() = default;

// Null for a field number this window does not show.
Feltvisning *Postvindue::felt(int nr)
{
    const auto it = m_felt_indeks.constFind(nr);
    return it == m_felt_indeks.cend() ? nullptr : &m_felter[*it];
}

const Feltvisning *Postvindue::felt(int nr) const
{
    const auto it = m_felt_indeks.constFind(nr);
    return it == m_felt_indeks.cend() ? nullptr : &m_felter[*it];
}

int Postvindue::antal() const
{
    return m_rs ? m_rs->antal() : 0;
}

// 1-based; 0 when the set is empty or has no current row.
int Postvindue::position() const
{
    if (!m_rs || !m_rs->har_aktuel_post())
        return 0;
    return m_rs->absolut_position() + 1;
}

QVariant Postvindue::kolonne(const QString &navn) const
{
    if (!m_rs || !m_rs->har_aktuel_post() || m_rs->kolonne_indeks(navn) < 0)
        return {};
    return m_rs->vaerdi(navn);
}

// hele true leaves out the relation filter; the search filter always applies.
void Postvindue::aabn_tabel(bool hele)
{
    m_indlaeser = true;
    // Access conditions join with the window's own query parts; the values are bound.
    QString sql = m_basis;
    QVariantList param;
    QStringList betingelser;
    if (!m_soegefilter.tom()) {
        betingelser << QLatin1Char('(') + m_soegefilter.sql + QLatin1Char(')');
        param << m_soegefilter.parametre;
    }
    if (!hele && !m_relationsfilter.tom()) {
        betingelser << QLatin1Char('(') + m_relationsfilter.sql + QLatin1Char(')');
        param << m_relationsfilter.parametre;
    }
    // Table 6 rows are limited by Adgang for low rights: 0 or less sees below 2, 1 sees below 4,
    // and 2 or more sees everything.
    if (m_tabel == 6 && m_omg.rettigheder < 2)
        betingelser << (m_omg.rettigheder <= 0 ? QStringLiteral("Filer.Adgang < 2")
                                               : QStringLiteral("Filer.Adgang < 4"));
    if (!betingelser.isEmpty())
        sql += QStringLiteral(" WHERE ") + betingelser.join(QStringLiteral(" AND "));
    sql += m_orden;

    // Numbered parameters in the order the parts were joined.
    int n = 0;
    // Every ? in the joined text is renumbered in order, so filter SQL must use plain
    // placeholders. Example: search "(a = ?)" and relation "(b = ?)" become ?1 and ?2, matching
    // the order of param.
    QString nummereret;
    for (const QChar c : sql) {
        if (c == QLatin1Char('?'))
            nummereret += QStringLiteral("?%1").arg(++n);
        else
            nummereret += c;
    }
    try {
        // A failed open leaves the window empty. A search filter failure goes to
        // soegefilter_afvist together with the SQL; any other failure goes to the general error
        // signal.
        m_rs = std::make_unique<db::Recordset>(*m_db, nummereret, db::RecordsetArt::Dynaset, param);
    } catch (const KorvoFejl &f) {
        m_indlaeser = false;
        m_rs.reset();
        Q_EMIT saet_aabnet();
        tom_tilstand();
        efter_visning();
        if (!m_soegefilter.tom())
            Q_EMIT soegefilter_afvist(f.nummer(), f.beskrivelse(), nummereret);
        else
            Q_EMIT fejl(f.tekst(), QStringLiteral("Fejl i Module1.åbn_tabel"));
        return;
    }
    // m_total is the size of the opened set, shown as "ialt" in the title during a search.
    m_total = m_rs->antal();
    m_indlaeser = false;
    // Gem as the last button makes flyt_post seek m_find if one is remembered.
    m_sidst_trykket = Gem;
    Q_EMIT saet_aabnet();
    flyt_post();
    // As after the save button: the windows that depend on this one follow.
    if (m_omg.efter_navigation)
        m_omg.efter_navigation(*this);
}

// Returns false only when the change check is cancelled. Every other path returns true, including
// a delete the callback refuses.
bool Postvindue::naviger(int knap)
{
    m_sidst_trykket = knap;
    // A cancelled save question leaves everything where it was.
    if (m_omg.tjek_aendringer && !m_omg.tjek_aendringer(*this))
        return false;
    if (!m_rs) {
        aabn_tabel();
        return true;
    }
    // Before moving, the set is put back on the remembered record, or on the first row if it is
    // gone. Forrige and Naeste then step from the record the user saw.
    if (m_find > 0 && m_rs->antal() > 0 && !m_rs->find_foerste(QStringLiteral("autonr"), m_find))
        m_rs->flyt_foerste();
    switch (knap) {
    case Slet: {
        const int gammel = m_rs->absolut_position();
        if (!m_omg.slet || !m_omg.slet(*this))
            return true;
        // The record at the same position, or the new last when the last went.
        m_rs->genindlaes();
        Q_EMIT saet_aabnet();
        m_find = 0;
        // A negative result leaves the position to flyt_post.
        const int p = position_efter_sletning(gammel, m_rs->antal());
        if (p >= 0)
            m_rs->saet_absolut_position(p);
        break;
    }
    case Foerste:
    case Forrige:
    case Naeste:
    case Sidste:
        // With an empty set only the material window forgets its record; the others keep m_find.
        if (m_tabel == 1)
            m_find = 0;
        if (m_rs->antal() == 0)
            break;
        // Forrige on the first row and Naeste on the last do not move.
        if (knap == Foerste)
            m_rs->flyt_foerste();
        else if (knap == Sidste)
            m_rs->flyt_sidste();
        else if (knap == Forrige && m_rs->absolut_position() > 0)
            m_rs->flyt_forrige();
        else if (knap == Naeste && m_rs->absolut_position() < m_rs->antal() - 1)
            m_rs->flyt_naeste();
        m_find = 0;
        break;
    case Tilfoej: {
        // The new autonr becomes m_find, so flyt_post (last button Tilfoej) seeks it in the
        // reloaded set.
        const qint64 ny = m_omg.tilfoej ? m_omg.tilfoej(*this) : 0;
        if (ny > 0) {
            m_find = ny;
            m_rs->genindlaes();
            Q_EMIT saet_aabnet();
        }
        break;
    }
    case Gem:
    default:
        // Gem with no remembered record shows the first row.
        if (m_find == 0 && m_rs->antal() > 0)
            m_rs->flyt_foerste();
        break;
    }
    flyt_post();
    if (m_omg.efter_navigation)
        m_omg.efter_navigation(*this);
    return true;
}

void Postvindue::flyt_post()
{
    if (!m_rs || m_rs->antal() == 0) {
        tom_tilstand();
        efter_visning();
        return;
    }
    // Only after add, save or delete is the remembered record sought; the other buttons have
    // already placed the set.
    if ((m_sidst_trykket == Tilfoej || m_sidst_trykket == Gem || m_sidst_trykket == Slet) && m_find > 0) {
        if (!m_rs->find_foerste(QStringLiteral("autonr"), m_find))
            m_rs->flyt_foerste();
    }
    // Past the end goes to the last row; otherwise to the first.
    if (!m_rs->har_aktuel_post()) {
        if (m_rs->eof() && m_rs->antal() > 0)
            m_rs->flyt_sidste();
        else
            m_rs->flyt_foerste();
    }
    if (!m_rs->har_aktuel_post()) {
        tom_tilstand();
        efter_visning();
        return;
    }
    m_aktuelt = m_rs->vaerdi(QStringLiteral("autonr")).toLongLong();

    m_indlaeser = true;
    vis_felter();

    // Lock display.
    Knapper &k = m_knapper;
    k.laas = true;
    k.laast = false;
    k.laasetekst = QStringLiteral("Post ikke låst");
    if (m_tabel == 15 || m_tabel == 16) {
        // A template's bruger is its owner, not a lock: only the owner edits it.
        k.laas = false;
        k.laasetekst.clear();
        // Any user but the owner sees the template as locked.
        k.laast = m_rs->vaerdi(QStringLiteral("bruger")).toInt() != m_omg.bruger;
    } else if (m_tabel != 7 && m_tabel != 12 && m_tabel != 13 && m_tabel != 3) {
        const int laaser
            = m_rs->kolonne_indeks(QStringLiteral("bruger")) >= 0 ? m_rs->vaerdi(QStringLiteral("bruger")).toInt() : 0;
        if (laaser > 0) {
            k.laast = true;
            k.laasetekst
                = QStringLiteral("Post låst af ") + (m_omg.brugernavne ? m_omg.brugernavne->value(laaser) : QString());
        }
    }
    if (m_tabel == 7 || m_tabel == 12)
        k.laas = false;
    // Material depends on the journal in organisation 0, and journals in organisation 2; only the
    // material case is used below.
    const bool afhaengig_af_journal
        = (m_tabel == 1 && m_omg.organisering == 0) || (m_tabel == 0 && m_omg.organisering == 2);
    // A material under a journal locked by another user counts as locked too, and the journal's
    // locker is named.
    if (m_tabel == 1 && afhaengig_af_journal && m_omg.journal_laast_af) {
        const int laaser = m_omg.journal_laast_af();
        if (laaser > 0) {
            k.laast = true;
            k.laasetekst = QStringLiteral("Journalen låst af ")
                + (m_omg.brugernavne ? m_omg.brugernavne->value(laaser) : QString());
            k.laas = false;
        }
    }
    m_indlaeser = false;

    const int pos = m_rs->absolut_position();
    k.slet = m_tabel != 7 && m_tabel != 12;
    k.gaa = true;
    // Example: 3 rows, current position 2 (the last): foerste and forrige on, naeste and sidste
    // off.
    k.foerste = k.forrige = pos > 0;
    k.naeste = k.sidste = pos < m_rs->antal() - 1;
    // Remembered so the next navigation starts from this record.
    m_find = m_aktuelt;
    efter_visning();
}

// Clears every field and makes it read-only, with no current record and the window counted as
// locked.
void Postvindue::tom_tilstand()
{
    m_find = 0;
    Knapper &k = m_knapper;
    k.slet = k.foerste = k.forrige = k.naeste = k.sidste = k.gem = false;
    m_indlaeser = true;
    for (Feltvisning &f : m_felter) {
        f.gemt.clear();
        f.visning.clear();
        f.tekst.clear();
        f.noegle = 0;
        f.valgt = -1;
        f.snavs = false;
        f.validitet = Validitet::Uaendret;
        f.skrivebeskyttet = true;
    }
    k.laast = true;
    k.laas = false;
    k.laasetekst.clear();
    m_indlaeser = false;
    m_aktuelt = 0;
}

// Ends every display path. It applies rights, locks and callbacks to the buttons and read-only
// flags, clears dirtiness, then emits post_vist and knapper_aendret.
void Postvindue::efter_visning()
{
    Knapper &k = m_knapper;
    switch (m_tabel) {
    case 0:
    // Tables 0 and 2 may add only when organisering equals the table. Material may add only in
    // organisation 0 with a current journal. Tables 3, 6, 7 and 12 never add.
    case 2: k.tilfoej = m_omg.organisering == m_tabel; break;
    case 1: k.tilfoej = m_omg.organisering == 0 && m_omg.aktuel_journal && m_omg.aktuel_journal() > 0; break;
    case 3:
    case 6:
    case 7:
    case 12: k.tilfoej = false; break;
    default: k.tilfoej = true;
    }
    // A lock counts only with a current record, so the empty state's laast does not matter here.
    const bool laast = k.laast && m_aktuelt > 0;
    if (laast || m_omg.rettigheder <= 0)
        k.slet = false;
    if (m_omg.rettigheder <= 0)
        k.tilfoej = false;
    // Without the table's own add or delete behaviour the buttons stay off.
    if (!m_omg.tilfoej)
        k.tilfoej = false;
    if (!m_omg.slet)
        k.slet = false;
    if (m_tabel == 1 && m_omg.journal_laast_af && m_omg.journal_laast_af() > 0)
        k.tilfoej = false;
    for (Feltvisning &f : m_felter) {
        // Read-only with no record, a lock, rights of 0 or less, or a field that is not a data
        // field.
        f.skrivebeskyttet = m_aktuelt == 0 || laast || m_omg.rettigheder <= 0 || !f.datafelt;
        // The material type changes only through the type dialog, which renumbers as needed.
        if (m_tabel == 1 && f.def.type == Felttype::Posttype)
            f.skrivebeskyttet = true;
    }
    for (Feltvisning &f : m_felter)
        f.snavs = false;
    m_snavset = false;
    k.gem = false;
    Q_EMIT post_vist();
    Q_EMIT knapper_aendret();
}

// Shows the current record again in place; with no current row flyt_post picks one.
void Postvindue::genvis()
{
    if (m_rs && m_rs->har_aktuel_post())
        m_find = m_aktuelt;
    m_sidst_trykket = Gem;
    flyt_post();
}

void Postvindue::marker_ugyldig(int nr)
{
    if (Feltvisning *f = felt(nr)) {
        f->validitet = Validitet::Ugyldig;
        Q_EMIT felt_aendret(nr);
    }
}

// Takes a value by column name, else by the field number as a column position within the row.
// bekraeftet starts as the stored text, so an unchanged Identnummer is valid.
void Postvindue::vis_felter()
{
    // Lookup lists are reloaded when another workstation changed the lookup register: one look at
    // the stamps per record shown, not one per list.
    if (!m_stempler)
        m_stempler = std::make_unique<db::Registerstempler>(*m_db);
    if (m_stempler->skal_genindlaese(1))
        m_valg_cache.clear();
    for (Feltvisning &f : m_felter) {
        f.snavs = false;
        f.validitet = Validitet::Uaendret;
        f.noegle = 0;
        f.valgt = -1;
        if (meta::fyldes_fra_elementtabel(f.def.type)) {
            f.gemt.clear();
            f.visning = m_omg.elementliste ? m_omg.elementliste(m_tabel, f.def, m_aktuelt) : QString();
            f.tekst = f.visning;
            continue;
        }
        const int ordinal = f.def.nummer;
        QVariant v;
        if (!f.def.kolonne.isEmpty() && m_rs->kolonne_indeks(f.def.kolonne) >= 0)
            v = m_rs->vaerdi(f.def.kolonne);
        else if (ordinal < m_rs->antal_kolonner())
            v = m_rs->vaerdi(ordinal);
        f.gemt = normaliser_linjeskift(vaerditekst(v, f.art));
        f.bekraeftet = f.gemt;
        f.visning = fyld_felt(f);
        f.tekst = f.visning;
        tjek_felt(f);
    }
}

// Names are checked and quoted before going into the SQL, and the key is bound. A query error
// gives empty text.
QString Postvindue::opslag(const QString &tabel, const QString &kolonne, qint64 autonr)
{
    if (tabel.isEmpty() || kolonne.isEmpty() || autonr <= 0 || !db::er_identifikator(tabel)
        || !db::er_identifikator(kolonne))
        return {};
    try {
        return db::felt_tekst(m_db->vaerdi(
            QStringLiteral("SELECT %1 FROM %2 WHERE autonr = ?1").arg(db::citer_navn(kolonne), db::citer_navn(tabel)),
            {autonr}));
    } catch (const KorvoFejl &) {
        return {};
    }
}

QList<Valgmulighed> Postvindue::valgliste(const meta::Felt &f)
{

    // Fields with the same source, column and group share one cached list until vis_felter clears
    // the cache.
    const QString noegle = QStringLiteral("%1|%2|%3").arg(f.kilde, f.opslagskolonne).arg(f.gruppe);
    const auto it = m_valg_cache.constFind(noegle);
    if (it != m_valg_cache.cend())
        return *it;
    QList<Valgmulighed> ud;
    if (const std::optional<int> liste = f.fast_liste()) {
        for (const meta::Listepunkt &p : meta::fast_liste(*liste, *m_db, meta::Listevisning::Postvindue))
            ud << Valgmulighed {p.tekst, p.vaerdi};
    } else if (f.kilde.compare(QLatin1String("Opslag"), Qt::CaseInsensitive) == 0 && f.gruppe >= 2 && f.gruppe <= 21) {
        db::Saetning s(*m_db,
                       QStringLiteral("SELECT autonr, navn FROM opslag WHERE (omraade%1 = 1 OR autonr = 1) "
                                      "AND slettet = 0 ORDER BY navn")
                           .arg(f.gruppe));
        while (s.trin())
            ud << Valgmulighed {db::felt_tekst(s.vaerdi(1)), s.heltal(0)};
    } else if (!f.kilde.isEmpty() && db::er_identifikator(f.kilde)) {
        const QString kol = f.opslagskolonne.isEmpty() ? QStringLiteral("navn") : f.opslagskolonne;
        try {
            db::Saetning s(*m_db,
                           QStringLiteral("SELECT autonr, %1 FROM %2 ORDER BY 2")
                               .arg(db::citer_navn(kol), db::citer_navn(f.kilde)));
            while (s.trin())
                ud << Valgmulighed {db::felt_tekst(s.vaerdi(1)), s.heltal(0)};
        } catch (const KorvoFejl &) {
        }
    }
    m_valg_cache.insert(noegle, ud);
    return ud;
}

// Returns the shown text and sets valg, valgt or noegle by field type.
QString Postvindue::fyld_felt(Feltvisning &f)
{
    const qint64 tal = f.gemt.toLongLong();
    switch (f.def.type) {
    case Felttype::Valgliste:
        f.valg = valgliste(f.def);
        if (m_tabel == 13 && f.def.kolonne.compare(QLatin1String("Rettigheder"), Qt::CaseInsensitive) == 0) {
            f.valg.clear();
            // Values 0 to 3 by position in the list.
            const QStringList navne = {QStringLiteral("Gæst"), QStringLiteral("Medarbejder"),
                                       QStringLiteral("Betroet medarbejder"), QStringLiteral("Systemadministrator")};
            for (int i = 0; i < navne.size(); ++i)
                f.valg << Valgmulighed {navne.at(i), i};
        }
        // A template's number field holds its numbering rule; a collection template's internet field yes or no.
        if (m_tabel >= 14 && m_tabel <= 16 && f.def.nummer == 2)
            f.valg = {{QStringLiteral("Højeste nummer + 1"), 0}, {QStringLiteral("Første ledige nummer"), 1}};
        if (m_tabel == 16 && f.def.nummer == 6)
            f.valg = {{QStringLiteral("Nej"), 0}, {QStringLiteral("Ja"), 1}};
        // valgt stays -1 when the stored value matches no entry.
        for (const Valgmulighed &v : std::as_const(f.valg))
            if (v.data == tal)
                f.valgt = v.data;
        break;
    case Felttype::Aarstal:
        // Year 0 is shown as Automatisk; a stored year is added as an entry of its own.
        f.valg = {Valgmulighed {QStringLiteral("Automatisk"), 0}};
        if (tal > 0)
            f.valg << Valgmulighed {f.gemt, tal};
        f.valgt = tal > 0 ? tal : 0;
        break;
    case Felttype::Bruger:
    case Felttype::Posttype:
    case Felttype::Periode:
    case Felttype::Registerpost:
    case Felttype::Loghaendelse:
    // Key fields keep the stored number; vist_vaerdi looks up their text.
    case Felttype::Fil: f.noegle = tal; break;
    default: break;
    }
    return vist_vaerdi(f, f.gemt, [this](const QString &k) { return kolonne(k); });
}

// Same column-then-position rule as vis_felter, for any row.
QVariant Postvindue::raavaerdi(const Feltvisning &f, const db::Recordset &raekke) const
{
    if (!f.def.kolonne.isEmpty() && raekke.kolonne_indeks(f.def.kolonne) >= 0)
        return raekke.vaerdi(f.def.kolonne);
    if (f.def.nummer < raekke.antal_kolonner())
        return raekke.vaerdi(f.def.nummer);
    return {};
}

// Cell text for a list row; element-table fields show nothing.
QString Postvindue::celletekst(const Feltvisning &f, const db::Recordset &raekke)
{
    if (meta::fyldes_fra_elementtabel(f.def.type) || !raekke.har_aktuel_post())
        return {};
    return vist_vaerdi(f, normaliser_linjeskift(vaerditekst(raavaerdi(f, raekke), f.art)), [&raekke](const QString &k) {
        return raekke.kolonne_indeks(k) >= 0 ? raekke.vaerdi(k) : QVariant();
    });
}

namespace {

// The register table and column a lookup field's text comes from; empty for none.
std::pair<QString, QString> opslagskilde(const meta::Felt &f)
{
    switch (f.type) {
    case Felttype::Posttype: return {f.kilde, f.opslagskolonne};
    case Felttype::Registerpost:
        return {f.kilde, f.opslagskolonne.isEmpty() ? QStringLiteral("navn") : f.opslagskolonne};
    case Felttype::Fil: return {QStringLiteral("Filer"), QStringLiteral("beskrivelse")};
    default: return {};
    }
}

} // namespace

// True for fields whose cell text needs a lookup by key, so a caller can collect the keys and call
// opslagstekster once.
bool Postvindue::opslagsfelt(const Feltvisning &f, const db::Recordset &raekke) const
{
    switch (f.def.type) {
    case Felttype::Periode:
    case Felttype::Registerpost:
    case Felttype::Fil: return true;
    // The type's name comes with the row when the window's query joins it.
    case Felttype::Posttype: return raekke.kolonne_indeks(QStringLiteral("betegnelse")) < 0;
    default: return false;
    }
}

qint64 Postvindue::cellenoegle(const Feltvisning &f, const db::Recordset &raekke) const
{
    return vaerditekst(raavaerdi(f, raekke), f.art).toLongLong();
}

// Batch lookup with keys of 0 or less dropped. Example: {5, 0, 9} gives IN (?1,?2), bound to 5 and
// 9. Periods go through Perioder instead.
QHash<qint64, QString> Postvindue::opslagstekster(const Feltvisning &f, const QList<qint64> &noegler)
{
    QHash<qint64, QString> ud;
    QList<qint64> gyldige;
    for (const qint64 n : noegler)
        if (n > 0)
            gyldige << n;
    if (gyldige.isEmpty())
        return ud;
    if (f.def.type == Felttype::Periode) {
        for (const dating::Periode &p : dating::Perioder(*m_db).find(gyldige))
            ud.insert(p.autonr, dating::visningstekst(p));
        return ud;
    }
    const auto [tabel, kolonne] = opslagskilde(f.def);
    if (tabel.isEmpty() || kolonne.isEmpty() || !db::er_identifikator(tabel) || !db::er_identifikator(kolonne))
        return ud;
    QStringList pladser;
    for (qsizetype i = 0; i < gyldige.size(); ++i)
        pladser << QStringLiteral("?%1").arg(i + 1);
    try {
        db::Saetning s(*m_db,
                       QStringLiteral("SELECT autonr, %1 FROM %2 WHERE autonr IN (%3)")
                           .arg(db::citer_navn(kolonne), db::citer_navn(tabel), pladser.join(QLatin1Char(','))));
        for (qsizetype i = 0; i < gyldige.size(); ++i)
            s.bind(int(i + 1), gyldige.at(i));
        while (s.trin())
            ud.insert(s.heltal(0), db::felt_tekst(s.vaerdi(1)));
    } catch (const KorvoFejl &) {
        // As a single lookup: a register missing from an old file gives empty cells.
    }
    return ud;
}

// kol reads another column of the same row: the window's current row or a list row.
QString Postvindue::vist_vaerdi(const Feltvisning &f, const QString &gemt,
                                const std::function<QVariant(const QString &)> &kol)
{
    const qint64 tal = gemt.toLongLong();
    const auto slaa_op = [&](const QString &tabel, const QString &kolonne) { return opslag(tabel, kolonne, tal); };
    switch (f.def.type) {
    case Felttype::Valgliste:
        for (const Valgmulighed &v : f.valg)
            if (v.data == tal)
                return v.tekst;
        return {};
    case Felttype::Aarstal: return tal > 0 ? gemt : QStringLiteral("Automatisk");
    case Felttype::Bruger: return m_omg.brugernavne ? m_omg.brugernavne->value(int(tal)) : QString();
    // "A" and "14" give "A14".
    case Felttype::Samlingsnummer: return db::felt_tekst(kol(QStringLiteral("typebogstav"))) + gemt;
    case Felttype::Posttype: {
        const QVariant b = kol(QStringLiteral("betegnelse"));
        return b.isValid() ? db::felt_tekst(b) : slaa_op(f.def.kilde, f.def.opslagskolonne);
    }
    case Felttype::Periode: {
        if (tal <= 0)
            return {};
        const std::optional<dating::Periode> p = dating::Perioder(*m_db).find(tal);
        return p ? dating::visningstekst(*p) : QString();
    }
    case Felttype::Registerpost:
    case Felttype::Fil: {
        const auto [tabel, kolonne] = opslagskilde(f.def);
        return slaa_op(tabel, kolonne);
    }
    case Felttype::Loghaendelse: {
        // What the event concerns, then what happened: "Navn rettede feltet".
        const int logfelt = kol(QStringLiteral("felt")).toInt();
        const int logtabel = kol(QStringLiteral("tabel")).toInt();
        QString hvad;
        if (logfelt == -1)
            hvad = QStringLiteral("Post");
        else if (logfelt == -3)
            hvad = QStringLiteral("Søgeresultat");
        else if (const meta::Felt *lf = meta::feltvariable().felt(logtabel, logfelt); lf && !lf->overskrift.isEmpty())
            hvad = lf->overskrift;
        else
            hvad = QStringLiteral("Se under bemærkninger");
        return hvad + QLatin1Char(' ') + slaa_op(QStringLiteral("logopslag"), QStringLiteral("navn"));
    }
    default: return gemt;
    }
}

// Computes dirty and invalid per field type and sets validitet. It emits felt_aendret only outside
// loading, and only when the validity or the dirty flag changed.
void Postvindue::tjek_felt(Feltvisning &f)
{
    const Validitet foer = f.validitet;
    const bool snavs_foer = f.snavs;
    bool snavs = false;
    bool ugyldig = false;
    const QString tekst = normaliser_linjeskift(f.tekst);
    switch (f.def.type) {
    case Felttype::Valgliste:
    // An unselected list with an empty stored value is not dirty.
    case Felttype::Aarstal: snavs = f.valgt != f.gemt.toLongLong() && !(f.valgt < 0 && f.gemt.isEmpty()); break;
    case Felttype::Posttype:
    case Felttype::Periode:
    case Felttype::Fil:
        snavs = f.noegle != f.gemt.toLongLong() || tekst != normaliser_linjeskift(f.visning);
        // Typed text is only valid once it has been looked up (which sets the key).
        ugyldig = tekst != normaliser_linjeskift(f.visning) || (f.def.type == Felttype::Fil && f.noegle <= 0 && snavs);
        break;
    case Felttype::Registerpost:
        snavs = f.noegle != f.gemt.toLongLong() || tekst != f.visning;
        ugyldig = tekst != f.visning;
        break;
    case Felttype::Samlingsnummer: {
        // "14" and "A14" are the same number in an A collection.
        const Samlingsnummer s = tolk_samlingsnummer(tekst, db::felt_tekst(kolonne(QStringLiteral("typebogstav"))));
        const QString tal = s.art == Samlingsnummer::Art::Nummer ? QString::number(s.nummer) : QString();
        snavs = s.art == Samlingsnummer::Art::Afvist || tal != f.gemt;
        ugyldig = snavs && s.art != Samlingsnummer::Art::Nummer;
        break;
    }
    case Felttype::Nummerserienummer:
    // Empty text and a stored "0" count as equal.
    case Felttype::Maalevaerdi: snavs = tekst != f.gemt && !(tekst.isEmpty() && f.gemt == QLatin1String("0")); break;
    case Felttype::Identnummer:
        // A changed number is invalid until Enter has confirmed it free.
        snavs = tekst != f.gemt;
        // Blank is always invalid.
        ugyldig = tekst.trimmed().isEmpty() || (snavs && tekst != f.bekraeftet);
        break;
    case Felttype::Tal:
        snavs = tekst != f.gemt;
        ugyldig = snavs && !tekst.isEmpty() && !er_heltal(tekst);
        break;
    case Felttype::Navnetekst:
        snavs = tekst != f.gemt;
        // A blank name is invalid only while a record is shown.
        ugyldig = tekst.trimmed().isEmpty() && m_aktuelt > 0;
        break;
    default: snavs = tekst != f.gemt; break;
    }
    // Element-table fields and fields that are not data fields are never dirty.
    if (meta::fyldes_fra_elementtabel(f.def.type) || !f.datafelt)
        snavs = false;
    f.snavs = snavs && !m_indlaeser;
    // A year far from now is allowed but shown as a warning.
    const bool advarsel = f.def.type == Felttype::Aarstal && f.valgt > 0
        && dating::tjek_aarstalsfelt(QString::number(f.valgt), QDate::currentDate().year()).art
            == dating::Aarstalsudfald::Art::Advarsel;
    if (ugyldig)
        f.validitet = Validitet::Ugyldig;
    else if (f.snavs)
        f.validitet = advarsel ? Validitet::Advarsel : Validitet::AendretGyldig;
    else
        f.validitet = Validitet::Uaendret;
    if (!m_indlaeser && (foer != f.validitet || snavs_foer != f.snavs))
        Q_EMIT felt_aendret(f.def.nummer);
}

void Postvindue::opdater_snavs()
{
    bool snavs = false;
    for (const Feltvisning &f : m_felter)
        snavs = snavs || f.snavs;
    // Save is enabled only for tables up to 13, so templates never get it. The signal is sent only
    // on a change.
    const bool gem = snavs && m_tabel <= 13;
    if (snavs != m_snavset || gem != m_knapper.gem) {
        m_snavset = snavs;
        m_knapper.gem = gem;
        Q_EMIT knapper_aendret();
    }
}

// Ignored while loading or with no record. A rejected Identnummer goes back to its stored value
// when that is positive, else to the last confirmed one; a rejected collection number goes back to
// its shown text.
void Postvindue::tekst_aendret(int nr, const QString &tekst)
{
    Feltvisning *f = felt(nr);
    if (!f || m_indlaeser || m_aktuelt == 0)
        return;
    bool afvist = false;
    QString tilbage;
    if (f->def.type == Felttype::Identnummer && !tekst.trimmed().isEmpty()) {
        afvist = !positivt_tal(tekst);
        tilbage = f->gemt.toLongLong() > 0 ? f->gemt : f->bekraeftet;
    } else if (f->def.type == Felttype::Samlingsnummer) {
        // The letter is always the collection type's: another letter is refused, not taken.
        afvist = tolk_samlingsnummer(tekst, db::felt_tekst(kolonne(QStringLiteral("typebogstav")))).art
            == Samlingsnummer::Art::Afvist;
        tilbage = f->visning;
    }
    if (afvist) {
        // Only positive whole numbers: the field gets back what it held.
        if (m_omg.meddelelser)
            m_omg.meddelelser->advarsel(QStringLiteral("Indholdet rettes nu tilbage til det oprindelige.\nDet er ikke "
                                                       "tilladt at skrive andet end positive tal i dette felt."));
        f->tekst = tilbage;
        Q_EMIT felt_tekst_rettet(nr);
        tjek_felt(*f);
        opdater_snavs();
        return;
    }
    f->tekst = tekst;
    tjek_felt(*f);
    opdater_snavs();
}

// Returns true only for a changed number that is free. Example: letter A, stored "12", typed "14",
// free: the text becomes "A14" and is confirmed.
bool Postvindue::bekraeft_nummer(int nr)
{
    Feltvisning *f = felt(nr);
    if (!f || m_aktuelt == 0)
        return false;
    QString vist = f->tekst;
    if (f->def.type == Felttype::Samlingsnummer) {
        const QString bogstav = db::felt_tekst(kolonne(QStringLiteral("typebogstav")));
        const Samlingsnummer s = tolk_samlingsnummer(f->tekst, bogstav);
        if (s.art != Samlingsnummer::Art::Nummer || QString::number(s.nummer) == f->gemt)
            return false;
        vist = bogstav + QString::number(s.nummer);
    } else if (f->def.type != Felttype::Identnummer || f->tekst == f->gemt) {
        return false;
    }
    // With no nummer_optaget callback every number is accepted.
    if (m_omg.nummer_optaget && m_omg.nummer_optaget(*this, *f)) {
        if (m_omg.meddelelser)
            m_omg.meddelelser->advarsel(
                QStringLiteral("Nummeret %1 er allerede brugt. Vælg et andet nummer.").arg(vist));
        if (f->def.type == Felttype::Samlingsnummer)
            marker_ugyldig(nr);
        return false;
    }
    if (vist != f->tekst) {
        // A number typed without its letter is shown with it once confirmed.
        f->tekst = vist;
        Q_EMIT felt_tekst_rettet(nr);
    }
    f->bekraeftet = f->tekst;
    tjek_felt(*f);
    opdater_snavs();
    return true;
}

void Postvindue::valg_aendret(int nr, qint64 data)
{
    Feltvisning *f = felt(nr);
    if (!f || m_indlaeser || m_aktuelt == 0)
        return;
    // Data that matches no entry keeps the old text.
    f->valgt = data;
    for (const Valgmulighed &v : std::as_const(f->valg))
        if (v.data == data)
            f->tekst = v.tekst;
    tjek_felt(*f);
    opdater_snavs();
}

void Postvindue::aarstal_skrevet(int nr, const QString &tekst)
{
    Feltvisning *f = felt(nr);
    if (!f || f->def.type != Felttype::Aarstal || m_indlaeser || m_aktuelt == 0 || tekst == f->tekst)
        return;
    // A rejected year falls back to the stored year, or 0 (Automatisk). An accepted new year is
    // added to the list.
    const dating::Aarstalsudfald u = dating::tjek_aarstalsfelt(tekst, QDate::currentDate().year());
    if (u.art == dating::Aarstalsudfald::Art::Afvist) {
        if (m_omg.meddelelser)
            m_omg.meddelelser->advarsel(dating::AarstalsfeltAfvist);
        f->valgt = std::max<qint64>(f->gemt.toLongLong(), 0);
    } else {
        f->valgt = u.aar;
        const bool kendt
            = std::any_of(f->valg.cbegin(), f->valg.cend(), [&](const Valgmulighed &v) { return v.data == u.aar; });
        if (!kendt)
            f->valg << Valgmulighed {QString::number(u.aar), u.aar};
    }
    for (const Valgmulighed &v : std::as_const(f->valg))
        if (v.data == f->valgt)
            f->tekst = v.tekst;
    // The control shows the list and the choice anew: a new year, or the stored one put back.
    Q_EMIT felt_tekst_rettet(nr);
    tjek_felt(*f);
    opdater_snavs();
}

QString Postvindue::titel() const
{
    if (m_tabel == 7 && m_logget_tabel >= 0) {
        // The standard caption "Log  -  post …" without its "Log".
        const QString standard = meta::tabelnavn(7, meta::Navneform::Flertal) + QStringLiteral("  -  post ")
            + QString::number(position()) + QStringLiteral(" af ") + QString::number(antal());
        // mid(3) drops the leading three-letter name from the standard caption.
        return QStringLiteral("Log til ") + meta::tabelnavn(m_logget_tabel, meta::Navneform::Flertal) + standard.mid(3);
    }
    QString t = meta::tabelnavn(m_tabel, meta::Navneform::Flertal) + QStringLiteral("  -  post ")
        + QString::number(position()) + QStringLiteral(" af ") + QString::number(antal());
    if (m_omg.soegning_aktiv)
        t += QStringLiteral("  (") + QString::number(m_total) + QStringLiteral(" ialt)");
    // The museum number has no field of its own in the window: its caption shows it.
    if (m_tabel == 1 && har_post()) {
        const QString nr = museumsnummer_tekst(
            db::felt_tekst(kolonne(QStringLiteral("sagsbogstav"))), kolonne(QStringLiteral("sagsnr")).toLongLong(),
            db::felt_tekst(kolonne(QStringLiteral("typebogstav"))), kolonne(QStringLiteral("museumsnr")).toLongLong());
        if (!nr.isEmpty() && !db::felt_tekst(kolonne(QStringLiteral("sagsbogstav"))).isEmpty())
            t += QStringLiteral("  -  museumsnr. ") + nr;
    }
    return t;
}

bool fortryd_mulig(const std::vector<const Postvindue *> &vinduer)
{
    // True when any window of tables 0 to 6 has unsaved changes; null entries are skipped.
    return std::any_of(vinduer.begin(), vinduer.end(),
                       [](const Postvindue *v) { return v && v->tabel() >= 0 && v->tabel() <= 6 && v->snavset(); });
}

} // namespace korvo::records
