/*
 * Copies a record, a template or the rows under an owner inside one database transaction, giving
 * each numbered column a fresh number. Kopier_post checks the pair of kinds and runs a Kopierer.
 * Its post method reads the source row, keeps the columns the target table has, resets owner and
 * numbering fields, draws numbers through naeste_nummer and inserts the row. It then copies
 * collection links and events through under_ejer, which copies each event's elements through
 * elementer. Column lists are cached per table for the life of one Kopierer, and a full interval
 * throws Afbrudt, which Kopier_post turns into an UdenforInterval result.
 */
#include "records/Kopiering.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "db/NyDatabase.h"
#include "db/SqlTekst.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "records/Nummerering.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace korvo::records {

namespace {

// The Elementer.tabel kind of a number line; elementer gives such lines a new number instead of
// carrying the old one over.
constexpr int Nummerhenvisning = -13;

// A number outside the template's interval: everything copied so far is rolled back.
struct Afbrudt
{
    // The interval message from naeste_nummer, handed on unchanged as Kopiresultat::besked.
    QString besked;
};

using Raekke = QHash<QString, QVariant>; // lower-case column name -> value

// Kinds 14, 15 and 16 are the templates of 0, 1 and 2; interval and post treat them as carrying
// their own numbering rules.
bool er_skabelon(int t)
{
    return t >= 14 && t <= 16;
}

// Maps any kind, the negative row kinds included, to its database table name.
QString tabel_for(int art)
{
    return meta::tabelnavn(art, meta::Navneform::Databasetabel);
}

// The copies the program makes: a record to its own table, a template to its record table, a
// record or template to a new template of its kind.
bool gyldig_postkopi(int kilde, int maal)
{
    // Checked per target: kilde 15 to maal 1 and kilde 1 to maal 15 pass, while maal 14 falls to
    // default, so a journal template is never made by this copy.
    switch (maal) {
    case 0: return kilde == 0 || kilde == 14;
    case 1:
    case 15: return kilde == 1 || kilde == 15;
    case 2:
    case 16: return kilde == 2 || kilde == 16;
    default: return false;
    }
}

// One instance serves one transaction; it holds the request and a per-table cache of column names.
class Kopierer
{
public:
    Kopierer(db::Database &db, const Kopiering &k)
        : m_db(db)
        , m_k(k)
    {
    }

    // Answers the new autonr, or 0 with r.udfald IngenKilde when the source row is gone.
    qint64 post(int kilde, int maal, qint64 nr, Kopiresultat &r);
    // The events (-2) or collection links (-1) of one owner, given to another; an event takes
    // its elements along.
    qint64 under_ejer(int art, int ejer, qint64 ejer_nr, int ny_ejer, qint64 ny_nr);
    // Copies the elements under one event to another; answers the last new autonr, 0 when there
    // were none.
    qint64 elementer(qint64 begivenhed, qint64 ny_begivenhed);

private:
    qint64 materiale_for(qint64 begivenhed);
    void samlingsnummer(Raekke &e, qint64 materiale);
    std::vector<Raekke> laes(const QString &sql, const QVariantList &parametre);
    const QStringList &kolonner(const QString &tabel);
    qint64 indsaet(const QString &tabel, const Raekke &vaerdier);
    qint64 nummer(Nummerfelt felt, const QVariantList &inden_for, const Nummerinterval &interval);
    Nummerinterval interval(int kilde, const Raekke &r, const QString &modus) const;

    db::Database &m_db;
    const Kopiering &m_k;
    // Filled on first use by kolonner, so each table's columns are read once per copy.
    QHash<QString, QStringList> m_kolonner;
};

// Each row is held as a hash with lower-case keys, so later lookups do not depend on the schema's
// spelling of a column name.
std::vector<Raekke> Kopierer::laes(const QString &sql, const QVariantList &parametre)
{
    // Read to the end before anything is inserted, so new rows never show up in the read.
    std::vector<Raekke> ud;
    db::Saetning s(m_db, sql);
    s.bind_alle(parametre);
    while (s.trin()) {
        Raekke r;
        for (int i = 0; i < s.antal_kolonner(); ++i)
            r.insert(s.kolonnenavn(i).toLower(), s.vaerdi(i));
        ud.push_back(std::move(r));
    }
    return ud;
}

const QStringList &Kopierer::kolonner(const QString &tabel)
{
    auto it = m_kolonner.find(tabel);
    if (it == m_kolonner.end())
        it = m_kolonner.insert(tabel, m_db.kolonner(tabel));
    return *it;
}

// Builds the INSERT from the table's own columns, taking only those the row has a value for.
// Example: a row {autonr 5, navn, tabel} into a table with Autonr, Navn, Tabel and Post gives two
// columns and ?1, ?2. Post is left out, and autonr is skipped so the database assigns a new one.
qint64 Kopierer::indsaet(const QString &tabel, const Raekke &vaerdier)
{
    QStringList navne;
    QStringList pladser;
    QVariantList parametre;
    for (const QString &k : kolonner(tabel)) {
        const QString l = k.toLower();
        if (l == QLatin1String("autonr") || !vaerdier.contains(l))
            continue;
        navne << db::citer_navn(k);
        parametre << vaerdier.value(l);
        // The placeholder is numbered after the parameter is appended, so ?1 binds the first
        // value.
        pladser << QStringLiteral("?%1").arg(parametre.size());
    }
    m_db.udfoer(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(db::citer_navn(tabel), navne.join(QStringLiteral(", ")), pladser.join(QStringLiteral(", "))),
                parametre);
    return m_db.seneste_autonr();
}

// A number of 0 or less from naeste_nummer means the interval is full; throwing Afbrudt leaves the
// transaction lambda.
qint64 Kopierer::nummer(Nummerfelt felt, const QVariantList &inden_for, const Nummerinterval &interval)
{
    const Nummersvar s = naeste_nummer(m_db, felt, inden_for, interval);
    if (s.nummer <= 0)
        throw Afbrudt {s.besked};
    return s.nummer;
}

// For a template, the mode is read from the column named like the number field. Example:
// intervalstart 100, intervalslut 199 and loebenummer 1 give {100, 199, first free}. A record
// source gets the default: from 1, no upper end, highest + 1.
Nummerinterval Kopierer::interval(int kilde, const Raekke &r, const QString &modus) const
{
    // A template carries its interval and mode; a copy of a record counts on from the highest.
    if (!er_skabelon(kilde))
        return {};
    return {r.value(QStringLiteral("intervalstart")).toLongLong(), r.value(QStringLiteral("intervalslut")).toLongLong(),
            r.value(modus).toLongLong() != 0};
}

qint64 Kopierer::post(int kilde, int maal, qint64 nr, Kopiresultat &r)
{
    const std::vector<Raekke> rk
        = laes(QStringLiteral("SELECT * FROM %1 WHERE autonr = ?1").arg(tabel_for(kilde)), {nr});
    // Nothing is inserted and 0 is answered; only a missing template carries a message.
    if (rk.empty()) {
        r.udfald = Kopiresultat::Udfald::IngenKilde;
        if (er_skabelon(kilde))
            r.besked = QStringLiteral("Der er desværre sket en fejl, skabelonen er ikke tilgængelig.");
        return 0;
    }
    const Raekke &k = rk.front();
    const QString maaltabel = tabel_for(maal);
    const QStringList &maalkolonner = kolonner(maaltabel);
    auto har = [&](const char *kolonne) { return maalkolonner.contains(QLatin1String(kolonne), Qt::CaseInsensitive); };

    // Only the target's columns are taken, so template-only columns fall away when a template
    // becomes a record.
    Raekke ny;
    for (const QString &c : maalkolonner) {
        const QString l = c.toLower();
        if (k.contains(l))
            ny.insert(l, k.value(l));
    }
    // Derived, rebuilt, or copied only under a rule below.
    for (const char *c : {"autonr", "begivenheder", "jn", "museumsnr", "intervalstart", "intervalslut", "skb_ekstra"})
        ny.remove(QLatin1String(c));
    // A template copied to its own kind keeps its interval; every other copy has it removed above.
    if (kilde == maal && er_skabelon(maal)) {
        ny.insert(QStringLiteral("intervalstart"), k.value(QStringLiteral("intervalstart")));
        ny.insert(QStringLiteral("intervalslut"), k.value(QStringLiteral("intervalslut")));
    }
    // A new template gets its owner and extra text from the request instead of from the source.
    if (maal == 15 || maal == 16) {
        ny.insert(QStringLiteral("skb_ekstra"), m_k.ekstra);
        ny.insert(QStringLiteral("bruger"), m_k.bruger);
    } else if (har("bruger")) {
        // A new record is never born locked, whoever owned the template.
        ny.insert(QStringLiteral("bruger"), 0);
    }
    // iok is set to 0 in every target table that has the column.
    if (har("iok"))
        ny.insert(QStringLiteral("iok"), 0);
    // In a template these columns hold the numbering mode, not a number: a template made from a
    // record counts on from the highest number, from 1 with no upper end.
    if ((maal == 15 || maal == 16) && kilde != maal) {
        ny.insert(maal == 15 ? QStringLiteral("loebenummer") : QStringLiteral("samlingsnummer"), 0);
        ny.insert(QStringLiteral("intervalstart"), 1);
        ny.insert(QStringLiteral("intervalslut"), 0);
    }
    // Only a material record keeps its sagsnr and sagsbogstav; a material template gets them from
    // its first collection link below.
    if (kilde != 1) {
        ny.remove(QStringLiteral("sagsnr"));
        ny.remove(QStringLiteral("sagsbogstav"));
    }

    switch (maal) {
    case 0: {
        // A journal year of 0 falls back to m_k.aar, then to the calendar year. Example: template
        // year 0 and aar 0 give the current year, and the journal number is drawn within that
        // year.
        int aar = k.value(QStringLiteral("journalaar")).toInt();
        if (aar == 0)
            aar = m_k.aar > 0 ? m_k.aar : QDate::currentDate().year();
        ny.insert(QStringLiteral("journalaar"), aar);
        ny.insert(QStringLiteral("journalnummer"),
                  nummer(Nummerfelt::Journalnummer, {aar}, interval(kilde, k, QStringLiteral("journalnummer"))));
        break;
    }
    case 1: {
        // The current journal must exist and be unlocked; either failure throws KorvoFejl, which
        // is not caught here and leaves the transaction.
        db::Saetning j(
            m_db,
            QStringLiteral("SELECT Journalaar, Journalnummer, coalesce(bruger, 0) FROM Journaler WHERE autonr = ?1"));
        j.bind(1, m_k.journal);
        if (!j.trin())
            throw KorvoFejl(KorvoFejl::PostSlettetAfAnden,
                            QStringLiteral("Journalen er blevet slettet af en anden bruger."));
        if (j.heltal(2) > 0)
            throw KorvoFejl(KorvoFejl::UgyldigHandling,
                            QStringLiteral("Journalen er låst, så der kan ikke tilføjes materiale til den."));
        ny.insert(QStringLiteral("journal"), m_k.journal);
        ny.insert(QStringLiteral("jn"), db::jn_tekst(j.vaerdi(0), j.vaerdi(1)));
        // The journal statement is reset before the numbering queries run on the same database.
        j.nulstil();
        ny.insert(QStringLiteral("loebenummer"),
                  nummer(Nummerfelt::Loebenummer, {m_k.journal}, interval(kilde, k, QStringLiteral("loebenummer"))));

        // The museum number runs within the first collection's letter and number and the type letter.
        qint64 sagsnr = 0;
        QString sagsbogstav;
        if (kilde == 1) {
            sagsnr = k.value(QStringLiteral("sagsnr")).toLongLong();
            sagsbogstav = db::felt_tekst(k.value(QStringLiteral("sagsbogstav")));
        } else {
            // The template's links are stored with tabel 15; the first by visnummer, then autonr,
            // gives the collection number and type letter.
            db::Saetning s(m_db,
                           QStringLiteral("SELECT s.Samlingsnummer, t.typebogstav FROM Tilknytninger k "
                                          "JOIN Samlinger s ON s.autonr = k.Samling "
                                          "LEFT JOIN samlingstyper t ON t.autonr = s.Samlingstype "
                                          "WHERE k.tabel = 15 AND k.post = ?1 ORDER BY k.visnummer, k.autonr LIMIT 1"));
            s.bind(1, nr);
            if (s.trin()) {
                sagsnr = s.heltal(0);
                sagsbogstav = db::felt_tekst(s.vaerdi(1));
            }
            // Without a link both stay empty, sagsnr 0, and no museum number is drawn below.
            ny.insert(QStringLiteral("sagsnr"), sagsnr);
            ny.insert(QStringLiteral("sagsbogstav"), sagsbogstav);
        }
        qint64 museumsnr = 0;
        // The museum number is bounded by sagsnr, sagsbogstav and the type letter of the copy's
        // materialetype. Example: 17, "S" and "A" give the highest museumsnr with those three + 1,
        // with no interval.
        if (sagsnr != 0) {
            const QString typebogstav
                = db::felt_tekst(m_db.vaerdi(QStringLiteral("SELECT typebogstav FROM materialetyper WHERE autonr = ?1"),
                                             {ny.value(QStringLiteral("materialetype"))}));
            museumsnr = nummer(Nummerfelt::Museumsnummer, {sagsnr, sagsbogstav, typebogstav}, {});
        }
        ny.insert(QStringLiteral("museumsnr"), museumsnr);
        break;
    }
    case 2: {
        // The collection number runs within the type letter of the samlingstype copied from the
        // source.
        const QString typebogstav
            = db::felt_tekst(m_db.vaerdi(QStringLiteral("SELECT typebogstav FROM samlingstyper WHERE autonr = ?1"),
                                         {ny.value(QStringLiteral("samlingstype"))}));
        ny.insert(
            QStringLiteral("samlingsnummer"),
            nummer(Nummerfelt::Samlingsnummer, {typebogstav}, interval(kilde, k, QStringLiteral("samlingsnummer"))));
        break;
    }
    default: break;
    }

    const qint64 nyt = indsaet(maaltabel, ny);
    // The links first: a series-7 number of the copied events is taken in the copy's collection.
    if ((kilde == 1 || kilde == 15) && (maal == 1 || maal == 15))
        under_ejer(-1, kilde, nr, maal, nyt);
    // Events are copied for every kind, each with its elements; indekser, when set, then rebuilds
    // the new record's index text.
    under_ejer(-2, kilde, nr, maal, nyt);
    if (m_k.indekser)
        m_k.indekser(m_db, maal, nyt);
    r.udfald = Kopiresultat::Udfald::Kopieret;
    return nyt;
}

// Rows of kind art owned by (ejer, ejer_nr) are copied in display order and re-owned to (ny_ejer,
// ny_nr); the answer is the last new autonr, 0 when there were none.
qint64 Kopierer::under_ejer(int art, int ejer, qint64 ejer_nr, int ny_ejer, qint64 ny_nr)
{
    const QString tabel = tabel_for(art);
    qint64 sidste = 0;
    for (Raekke r :
         laes(QStringLiteral("SELECT * FROM %1 WHERE tabel = ?1 AND post = ?2 ORDER BY visnummer, autonr").arg(tabel),
              {ejer, ejer_nr})) {
        // The old autonr is taken before the insert, because the copy gets a new one and the
        // event's elements are found by the old one.
        const qint64 gammel = r.value(QStringLiteral("autonr")).toLongLong();
        r.insert(QStringLiteral("tabel"), ny_ejer);
        r.insert(QStringLiteral("post"), ny_nr);
        sidste = indsaet(tabel, r);
        if (art == -2)
            elementer(gammel, sidste);
    }
    return sidste;
}

// Answers the material that owns the event, or 0 when the owner is not a material record.
qint64 Kopierer::materiale_for(qint64 begivenhed)
{
    db::Saetning s(m_db, QStringLiteral("SELECT post FROM Begivenheder WHERE autonr = ?1 AND tabel = 1"));
    s.bind(1, begivenhed);
    return s.trin() ? s.heltal(0) : 0;
}

// Example: frame {"S17", 3} with highest 4 gives relation 5, samlet_tekst "S1735", metode 3 and
// arbejdskopi "S17". Without a collection, relation and both texts are blanked.
void Kopierer::samlingsnummer(Raekke &e, qint64 materiale)
{
    // Series 7 runs within the material's collection and type, never over the whole series.
    const std::optional<Samlingsramme> ramme = samlingsramme(m_db, materiale);
    if (!ramme) {
        e.insert(QStringLiteral("relation"), 0);
        e.insert(QStringLiteral("samlet_tekst"), QString());
        e.insert(QStringLiteral("arbejdskopi"), QString());
        return;
    }
    const qint64 n = hoejeste_i_samling(m_db, *ramme) + 1;
    e.insert(QStringLiteral("relation"), n);
    e.insert(QStringLiteral("samlet_tekst"), samlingsnummertekst(*ramme, n));
    e.insert(QStringLiteral("metode"), ramme->materialetype);
    e.insert(QStringLiteral("arbejdskopi"), ramme->samling);
}

qint64 Kopierer::elementer(qint64 begivenhed, qint64 ny_begivenhed)
{
    // Only the kinds that live under an event: an owner-level row whose post happens to equal
    // this event's number belongs to someone else.
    qint64 sidste = 0;
    // The material is looked up from the new event, so a series-7 number is framed by the copy's
    // collection, not the source's.
    const qint64 materiale = materiale_for(ny_begivenhed);
    for (Raekke e : laes(QStringLiteral("SELECT * FROM Elementer WHERE tabel BETWEEN -14 AND -3 AND post = ?1 "
                                        "ORDER BY visnummer, autonr"),
                         {begivenhed})) {
        e.insert(QStringLiteral("post"), ny_begivenhed);
        const bool nummer = e.value(QStringLiteral("tabel")).toInt() == Nummerhenvisning;
        // Series-7 lines of a material get the collection-framed number. Other number series, and
        // series 7 when the event has no material, get a new number only when nummerserier marks
        // the series unik; otherwise the old number is copied as it is.
        if (nummer && e.value(QStringLiteral("hovedfelt")).toLongLong() == db::FastNummerserie && materiale > 0) {
            samlingsnummer(e, materiale);
        } else if (nummer) {
            const qint64 serie = e.value(QStringLiteral("hovedfelt")).toLongLong();
            db::Saetning s(m_db, QStringLiteral("SELECT kode, unik FROM nummerserier WHERE autonr = ?1"));
            s.bind(1, serie);
            if (s.trin() && s.heltal(1) != 0) {
                const QString kode = db::felt_tekst(s.vaerdi(0));
                s.nulstil();
                // A unik series counts over all number elements of that series. Example: code "K"
                // and highest relation 41 give 42 and "K42".
                const qint64 n = m_db.vaerdi(QStringLiteral("SELECT coalesce(max(Relation), 0) + 1 FROM Elementer "
                                                            "WHERE tabel = ?1 AND Hovedfelt = ?2"),
                                             {Nummerhenvisning, serie})
                                     .toLongLong();
                e.insert(QStringLiteral("relation"), n);
                e.insert(QStringLiteral("samlet_tekst"), kode + QString::number(n));
            }
        }
        sidste = indsaet(QStringLiteral("Elementer"), e);
    }
    return sidste;
}

} // namespace

// Record kinds must pass gyldig_postkopi; row kinds must copy to themselves and lie from -3 to -1.
// Example: -2 to -2 passes, while -1 to -2 and -4 are refused with KorvoFejl.
Kopiresultat Kopier_post(db::Database &db, const Kopiering &k)
{
    const bool post = k.kilde >= 0;
    if (post ? !gyldig_postkopi(k.kilde, k.maal) : (k.kilde != k.maal || k.kilde < -3))
        throw KorvoFejl(KorvoFejl::UgyldigHandling,
                        QStringLiteral("Der kan ikke kopieres fra tabel %1 til tabel %2").arg(k.kilde).arg(k.maal));
    Kopiresultat r;
    try {
        db.transaktion([&] {
            // Created inside the transaction, so its column cache only lives as long as this copy.
            Kopierer c(db, k);
            switch (k.kilde) {
            case -1: r.autonr = c.under_ejer(k.kilde, k.ejer, k.ejer_autonr, k.ny_ejer, k.ny_ejer_autonr); break;
            case -2:
                r.autonr = c.under_ejer(k.kilde, k.ejer, k.ejer_autonr, k.ny_ejer, k.ny_ejer_autonr);
                // After an event copy, the new owner is indexed only when its table is one of the
                // indexed tables and at least one event was copied.
                if (r.autonr > 0 && k.indekser && elements::indekserede_tabeller().contains(k.ny_ejer))
                    k.indekser(db, k.ny_ejer, k.ny_ejer_autonr);
                break;
            case -3: {
                r.autonr = c.elementer(k.ejer_autonr, k.ny_ejer_autonr);
                // The record that holds the event the elements went to.
                db::Saetning ejer(db, QStringLiteral("SELECT tabel, post FROM Begivenheder WHERE autonr = ?1"));
                ejer.bind(1, k.ny_ejer_autonr);
                if (r.autonr > 0 && k.indekser && ejer.trin()
                    && elements::indekserede_tabeller().contains(int(ejer.heltal(0))))
                    k.indekser(db, int(ejer.heltal(0)), ejer.heltal(1));
                break;
            }
            // Returning here keeps the udfald that post set instead of the generic one below.
            default: r.autonr = c.post(k.kilde, k.maal, k.kilde_autonr, r); return;
            }
            // For row kinds, copying no rows counts as IngenKilde.
            r.udfald = r.autonr > 0 ? Kopiresultat::Udfald::Kopieret : Kopiresultat::Udfald::IngenKilde;
        });
    } catch (const Afbrudt &a) {
        return {Kopiresultat::Udfald::UdenforInterval, 0, a.besked};
    }
    return r;
}

} // namespace korvo::records
