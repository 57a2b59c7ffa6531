/*
 * Builds the free-text index of a record's events. laes_indeksdata reads the events and all their
 * elements in two queries. indekstekst then joins each visible event's kind and elements into one
 * text for a given Adgangsregel. skriv_indeks makes one text per level from 0 to Indeksniveauer-1.
 * It stores the last, unrestricted text in the record's Begivenheder column and each level's text
 * in begivenhedsindeks. The public indekser_* functions wrap skriv_indeks in transactions, for one
 * record, for whole tables in batches, or for the records of changed events.
 */
#include "elements/Indekstekst.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "db/SqlTekst.h"
#include "elements/Elementarter.h"
#include "elements/Elementtekster.h"
#include "elements/Registerhierarki.h"
#include "meta/FasteLister.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace korvo::elements {

namespace {

constexpr int BegivenhedensAdgang = 1; // fixed lists
constexpr int FilensAdgang = 5;
constexpr int Maalearter = 6;

// Pieces of a part, each after one blank; empty pieces are left out.
class Del
{
public:
    Del &operator<<(const QString &stykke)
    {
        // Every piece is prefixed with a blank, so a non-empty result begins with one. For
        // example, << "a" << "" << "b" gives " a b".
        if (!stykke.isEmpty())
            m_tekst += QLatin1Char(' ') + stykke;
        return *this;
    }
    const QString &tekst() const { return m_tekst; }

private:
    QString m_tekst;
};

// The qualifier: the relation, with the method for datings and persons. A value of 1 or less is
// no qualifier.
QString kvalifikator(const Indekselement &e)
{
    // Values 0 and 1 count as no relation or method. With relation 3 named "født" and method 2
    // named "anslået" on a dating, the result is "født, anslået".
    const QString rel = e.relation > 1 ? e.relationsnavn : QString();
    const bool med_metode = e.art == Datering || e.art == Deltager || e.art == Medarbejder;
    const QString met = med_metode && e.metode > 1 ? e.metodenavn : QString();
    if (!rel.isEmpty() && !met.isEmpty())
        return rel + QStringLiteral(", ") + met;
    return rel.isEmpty() ? met : rel;
}

} // namespace

QString elementtekst(const Indekselement &e, const Adgangsregel &regel)
{
    Del d;
    switch (e.art) {
    case Datering: d << periodetekst(e) << kvalifikator(e); break;
    case Stedsangivelse:
    case Deltager:
    case Medarbejder: d << e.navn << e.hierarki << kvalifikator(e); break;
    case Kategori: d << kategoritekst(e) << e.hierarki << kvalifikator(e); break;
    case Maal:
        // The measure kind comes from fixed list 6 by hovedfelt. The unit is appended to sti only
        // when hovedfelt is non-zero and a unit name was joined.
        d << meta::fast_liste_tekst(Maalearter, int(e.hovedfelt)) << (e.relation > 1 ? e.relationsnavn : QString())
          << (e.hovedfelt == 0 || e.enhed.isEmpty() ? e.sti : e.sti + QLatin1Char(' ') + e.enhed) << e.samlet_tekst
          << e.grundenhed << e.arbejdskopi;
        break;
    case Tekst: d << e.samlet_tekst << (e.relation > 1 ? e.relationsnavn : QString()); break;
    case Boghenvisning: d << e.forfatter << e.titel << e.i_publikation; break;
    case Webhenvisning: d << e.samlet_tekst << e.sti; break;
    case Posthenvisning: d << e.samlet_tekst << henvisningsetiket(e); break;
    case Nummerhenvisning: d << e.samlet_tekst << (e.hovedfelt > 1 ? e.serie : QString()); break;
    case Filhenvisning:
        // The web page names a file by its work copy's name alone; where it lies stays home.
        if (regel.webeksport()) {
            d << filnavn(e.fil_arbejdskopi) << (e.relation > 1 ? e.relationsnavn : QString()) << e.sti
              << e.fil_beskrivelse;
            break;
        }
        d << e.fil_arbejdskopi << (e.relation > 1 ? e.relationsnavn : QString()) << e.sti << e.fil_beskrivelse
          << e.fil_mappe + e.fil_original << e.fil_disk << meta::fast_liste_tekst(FilensAdgang, e.fil_adgang)
          << e.fil_ekstra;
        break;
    default: break;
    }
    // Remarks are added for every element kind, but never in the web export.
    if (!regel.webeksport())
        d << e.bemaerkninger;
    return d.tekst();
}

QString indekstekst(const QList<Indeksbegivenhed> &begivenheder, const Adgangsregel &regel)
{
    QStringList dele;
    for (const Indeksbegivenhed &b : begivenheder) {
        // A hidden event drops its elements too, even the ones element_vises would allow.
        if (!regel.maa_se_begivenhed(b.adgang))
            continue;
        QString del = b.artsnavn;
        // Admin events also carry "(Adm)" and the access level's name from fixed list 1.
        if (b.admin)
            del += QStringLiteral(" (Adm) ") + meta::fast_liste_tekst(BegivenhedensAdgang, b.adgang);
        if (!b.bemaerkninger.isEmpty() && !regel.webeksport())
            del += QLatin1Char(' ') + b.bemaerkninger;
        dele << del;
        for (const Indekselement &e : b.elementer) {
            if (element_vises(e, regel))
                dele << elementtekst(e, regel);
        }
    }
    return dele.join(Indeksskille);
}

QList<Indeksbegivenhed> laes_indeksdata(db::Database &db, int tabel, qint64 post)
{
    QList<Indeksbegivenhed> ud;
    // The second query returns the elements of all events mixed together. This map sends each
    // element's e.post back to its event in ud, which keeps the events in visnummer order.
    QHash<qint64, qsizetype> plads; // event autonr -> index in ud
    {
        db::Saetning b(db,
                       QStringLiteral("SELECT b.autonr, o.navn, coalesce(b.admin, 0), coalesce(b.Adgang, 0), "
                                      "b.bemaerkninger, coalesce(b.art, 0) FROM Begivenheder b "
                                      "LEFT JOIN opslag o ON o.autonr = b.art "
                                      "WHERE b.tabel = ?1 AND b.post = ?2 ORDER BY b.visnummer, b.autonr"),
                       true);
        b.bind(1, tabel);
        b.bind(2, post);
        while (b.trin()) {
            Indeksbegivenhed ib;
            ib.autonr = b.heltal(0);
            ib.art = b.heltal(5);
            ib.artsnavn = db::felt_tekst(b.vaerdi(1));
            ib.admin = b.heltal(2) != 0;
            ib.adgang = int(b.heltal(3));
            ib.bemaerkninger = db::felt_tekst(b.vaerdi(4));
            plads.insert(ib.autonr, ud.size());
            ud << ib;
        }
    }
    // With no events there are no elements to fetch, so the second query is skipped.
    if (ud.isEmpty())
        return ud;
    // The elements of all the record's events at once; each register is joined only for the
    // kinds whose hovedfelt points into it.
    db::Saetning e(
        db,
        QStringLiteral("SELECT e.tabel, coalesce(e.Hovedfelt, 0), coalesce(e.Relation, 0), coalesce(e.Metode, 0), "
                       "e.Samlet_tekst, e.Sti, e.arbejdskopi, e.Bemaerkninger, r.navn, m.navn, "
                       "coalesce(p.navn, s.navn, k.Navn, a.Navn, u.Navn), p.tekst, k.kode, bg.forfatter, bg.Titel, "
                       "bg.I_Publikation, n.beskrivelse, me.navn, "
                       "(SELECT g.navn FROM måleenheder g WHERE g.gruppe = e.Hovedfelt AND g.grundenhed = 1 "
                       "ORDER BY g.autonr LIMIT 1), "
                       "f.Arbejdskopi, f.beskrivelse, fs.sti, f.Original, f.Disk, f.ekstra, coalesce(f.Adgang, 0), "
                       "e.autonr, st.navn, coalesce(s.niveau, 0), e.post "
                       "FROM Elementer e "
                       "LEFT JOIN opslag r ON r.autonr = e.Relation AND e.tabel NOT IN (-12, -13) "
                       "LEFT JOIN opslag m ON m.autonr = e.Metode AND e.tabel IN (-3, -6, -7) "
                       "LEFT JOIN perioder p ON e.tabel = -3 AND p.autonr = e.Hovedfelt "
                       "LEFT JOIN stednavne s ON e.tabel = -4 AND s.autonr = e.Hovedfelt "
                       "LEFT JOIN stedtyper st ON st.nr = s.stedtype AND s.stedtype > 0 "
                       "LEFT JOIN kategorier k ON e.tabel = -5 AND k.autonr = e.Hovedfelt "
                       "LEFT JOIN aktorer a ON e.tabel = -6 AND a.autonr = e.Hovedfelt "
                       "LEFT JOIN Brugere u ON e.tabel = -7 AND u.autonr = e.Hovedfelt "
                       "LEFT JOIN Bogsamling bg ON e.tabel = -10 AND bg.autonr = e.Hovedfelt "
                       "LEFT JOIN nummerserier n ON e.tabel = -13 AND n.autonr = e.Hovedfelt "
                       "LEFT JOIN måleenheder me ON e.tabel = -8 AND me.autonr = e.Metode "
                       "LEFT JOIN Filer f ON e.tabel = -14 AND f.autonr = e.Hovedfelt "
                       "LEFT JOIN filstier fs ON fs.autonr = f.Sti "
                       "WHERE e.%1 AND e.post IN (SELECT autonr FROM Begivenheder WHERE tabel = ?1 AND post = ?2) "
                       "ORDER BY e.visnummer, e.autonr")
            .arg(QLatin1String(ElementerIBegivenhed)),
        true);
    // Column indexes below must match the SELECT list. Column 29 is e.post, which is the owning
    // event's autonr.
    e.bind(1, tabel);
    e.bind(2, post);
    while (e.trin()) {
        Indekselement x;
        const auto t = [&](int i) { return db::felt_tekst(e.vaerdi(i)); };
        x.art = int(e.heltal(0));
        x.hovedfelt = e.heltal(1);
        x.relation = e.heltal(2);
        x.metode = e.heltal(3);
        x.samlet_tekst = t(4);
        x.sti = t(5);
        x.arbejdskopi = t(6);
        x.bemaerkninger = t(7);
        x.relationsnavn = t(8);
        x.metodenavn = t(9);
        x.navn = t(10);
        x.periodetekst = t(11);
        x.kode = t(12);
        x.forfatter = t(13);
        x.titel = t(14);
        x.i_publikation = t(15);
        x.serie = t(16);
        x.enhed = t(17);
        x.grundenhed = t(18);
        x.fil_arbejdskopi = t(19);
        x.fil_beskrivelse = t(20);
        x.fil_mappe = t(21);
        x.fil_original = t(22);
        x.fil_disk = t(23);
        x.fil_ekstra = t(24);
        x.fil_adgang = int(e.heltal(25));
        x.autonr = e.heltal(26);
        x.stedtype = t(27);
        x.niveau = int(e.heltal(28));
        // Places and categories with a register entry get their hierarchy text from a separate
        // lookup per element.
        if (x.art == Stedsangivelse && x.hovedfelt > 0)
            x.hierarki = stedets_indekshierarki(db, x.hovedfelt);
        else if (x.art == Kategori && x.hovedfelt > 0)
            x.hierarki = kategoriens_indekshierarki(db, x.hovedfelt);
        // The subquery limits e.post to this record's events, so the key is always present in
        // plads.
        ud[plads.value(e.heltal(29))].elementer << x;
    }
    return ud;
}

int indeksniveau(int rettigheder)
{
    // Rights outside the level range are pulled in. For example, -1 gives 0, and 99 gives
    // Indeksniveauer-1.
    return std::clamp(rettigheder, 0, Indeksniveauer - 1);
}

Adgangsregel regel_for_indeksniveau(int niveau)
{
    // The top level is unrestricted. Lower levels filter by their number.
    return niveau >= Indeksniveauer - 1 ? Adgangsregel::alt() : Adgangsregel(niveau);
}

QList<int> indekserede_tabeller()
{
    return {0, 1, 2, 4, 5, 14, 15, 16};
}

namespace {

QString indekseret_tabel(int tabel)
{
    // Tables without events are rejected before any SQL uses the name.
    if (meta::begivenhedsart_for_tabel(tabel) == 0)
        throw KorvoFejl(KorvoFejl::UgyldigHandling, QStringLiteral("Tabel %1 har ingen begivenheder").arg(tabel));
    return meta::tabelnavn(tabel, meta::Navneform::Databasetabel);
}

// The caller holds the transaction.
void skriv_indeks(db::Database &db, const QString &navn, int tabel, qint64 post)
{
    // The data is read once and rendered for each level. tekster.last() is the unrestricted text
    // that goes into the record's own column.
    const QList<Indeksbegivenhed> data = laes_indeksdata(db, tabel, post);
    QStringList tekster;
    for (int n = 0; n < Indeksniveauer; ++n)
        tekster << indekstekst(data, regel_for_indeksniveau(n));
    db.udfoer(QStringLiteral("UPDATE %1 SET Begivenheder = ?1 WHERE autonr = ?2").arg(navn), {tekster.last(), post});
    // The UPDATE matching no row is the test for whether the record exists. If it does not, its
    // index rows are removed instead.
    if (db.aendrede_raekker() == 0) {
        // No such record (any more): it has no index either.
        fjern_indeks(db, tabel, {post});
        return;
    }
    // An unchanged text is not written again, so a search index kept by triggers is left alone.
    db::Saetning niveau(db,
                        QStringLiteral("INSERT INTO begivenhedsindeks (tabel, post, niveau, tekst) "
                                       "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (tabel, post, niveau) "
                                       "DO UPDATE SET tekst = excluded.tekst "
                                       "WHERE begivenhedsindeks.tekst IS NOT excluded.tekst"),
                        true);
    for (int n = 0; n < Indeksniveauer; ++n) {
        // The prepared statement is reused, so it must be reset before each level's bind.
        niveau.nulstil();
        niveau.bind(1, tabel);
        niveau.bind(2, post);
        niveau.bind(3, n);
        niveau.bind(4, tekster.at(n));
        niveau.trin();
    }
}

} // namespace

void indekser_post(db::Database &db, int tabel, qint64 post)
{
    const QString navn = indekseret_tabel(tabel);
    db.transaktion([&] { skriv_indeks(db, navn, tabel, post); });
}

void indekser_tabeller(db::Database &db, const QList<int> &tabeller, const std::function<void(const QString &)> &status)
{
    constexpr qsizetype Parti = 500;
    for (const int tabel : tabeller) {
        const QString navn = indekseret_tabel(tabel);
        QList<qint64> poster;
        {
            // All ids are read before any writes, so the reading cursor is never open across the
            // batch transactions.
            db::Saetning s(db, QStringLiteral("SELECT autonr FROM %1 ORDER BY autonr").arg(navn));
            while (s.trin())
                poster << s.heltal(0);
        }
        int vist = -1;
        // Each batch of up to 500 records gets its own transaction. An exception stops the run,
        // but batches already committed stay written.
        for (qsizetype fra = 0; fra < poster.size(); fra += Parti) {
            const qsizetype til = std::min(poster.size(), fra + Parti);
            db.transaktion([&] {
                for (qsizetype i = fra; i < til; ++i)
                    skriv_indeks(db, navn, tabel, poster.at(i));
            });
            // For 1200 records the batches end at 500, 1000 and 1200, which gives 41, 83 and 100.
            // A table with no records never reaches this division. Status is sent only when the
            // integer percentage changes.
            const int procent = int(100 * til / poster.size());
            if (status && procent != vist) {
                status(QStringLiteral("Indekserer begivenheder i ") + meta::tabelnavn(tabel, meta::Navneform::Flertal)
                       + QStringLiteral(" - ") + QString::number(procent) + QStringLiteral(" %"));
                vist = procent;
            }
        }
        // Rows of records that are gone (an older program deleted them without their index).
        db.transaktion([&] {
            db.udfoer(QStringLiteral("DELETE FROM begivenhedsindeks WHERE tabel = ?1 AND post NOT IN "
                                     "(SELECT autonr FROM %1)")
                          .arg(navn),
                      {tabel});
        });
    }
}

void indekser_alt(db::Database &db, const std::function<void(const QString &)> &status)
{
    indekser_tabeller(db, indekserede_tabeller(), status);
}

void indekser_begivenhedernes_poster(db::Database &db, const QList<qint64> &begivenheder)
{
    if (begivenheder.isEmpty())
        return;
    QList<std::pair<int, qint64>> poster;
    {
        db::Saetning s(db, QStringLiteral("SELECT tabel, post FROM Begivenheder WHERE autonr = ?1"), true);
        for (const qint64 b : begivenheder) {
            s.nulstil();
            s.bind(1, b);
            // Unknown event ids are skipped. Several events of one record add a single (table,
            // record) pair.
            if (s.trin() && !poster.contains(std::pair {int(s.heltal(0)), s.heltal(1)}))
                poster << std::pair {int(s.heltal(0)), s.heltal(1)};
        }
    }
    db.transaktion([&] {
        for (const auto &[tabel, post] : std::as_const(poster)) {
            // Records in tables outside indekserede_tabeller are left without an index.
            if (indekserede_tabeller().contains(tabel))
                skriv_indeks(db, indekseret_tabel(tabel), tabel, post);
        }
    });
}

void opdater_henvisninger_til(db::Database &db, int tabel, qint64 autonr)
{
    db.transaktion([&] {
        // The reference texts and the re-index of the affected records share one transaction, so
        // they are committed together.
        QList<qint64> begivenheder = db::opdater_henvisningstekster_til(db, tabel, autonr);
        if (tabel == 0)
            begivenheder << db::opdater_henvisningstekster_til_journalens_materiale(db, autonr);
        indekser_begivenhedernes_poster(db, begivenheder);
    });
}

void fjern_indeks(db::Database &db, int tabel, const QList<qint64> &poster)
{
    // Removes every level's row for each given record. skriv_indeks calls this inside its caller's
    // transaction.
    db::Saetning s(db, QStringLiteral("DELETE FROM begivenhedsindeks WHERE tabel = ?1 AND post = ?2"), true);
    for (const qint64 p : poster) {
        s.nulstil();
        s.bind(1, tabel);
        s.bind(2, p);
        s.trin();
    }
}

} // namespace korvo::elements
