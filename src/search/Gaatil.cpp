/*
 * Goes to one record by switching off every criterion in the window's store and putting a
 * one-record condition on the table's first window field. That condition lasts for a single run of
 * the ordinary search. When the record is missing, the origin decides what is offered: deleting
 * the bookmarks, deleting the reference elements through record deletion, or only a message. A
 * helper checks the go-to dialog's position box.
 */
#include "search/Gaatil.h"

#include "db/Database.h"
#include "meta/Feltkatalog.h"
#include "meta/Tabelnavne.h"
#include "platform/Meddelelser.h"
#include "records/Sletning.h"
#include "search/Bogmaerker.h"
#include "search/Soegning.h"

namespace korvo::search {

namespace {

constexpr int Begivenhed = -2;
constexpr int Posthenvisning = -12;

// Gives the borrowed field back however the filter ends.
class Laan
{
public:
    // Saves a copy of the field's criterion. The destructor writes it back switched off, so the
    // go-to condition lasts only until the function returns, even when the search throws.
    Laan(Kriterielager &lager, int tabel, int felt)
        : m_lager(lager)
        , m_tabel(tabel)
        , m_felt(felt)
        , m_gemt(lager.felt(tabel, felt))
    {
    }
    ~Laan()
    {
        m_gemt.aktiv = false;
        m_lager.felt(m_tabel, m_felt) = m_gemt;
    }
    Laan(const Laan &) = delete;
    Laan &operator=(const Laan &) = delete;

private:
    Kriterielager &m_lager;
    int m_tabel;
    int m_felt;
    Feltkriterium m_gemt;
};

// Finds the reference elements (kind -12) whose Metode holds the referred table and whose
// Hovedfelt holds the record number. The reading statement is finished in its own scope before the
// deletions run, all of them in one transaction.
void slet_henvisninger(db::Database &db, int tabel, qint64 nr, const Gaatilmiljoe &m)
{
    QList<qint64> elementer;
    {
        db::Saetning s(db,
                       QStringLiteral("SELECT autonr FROM Elementer WHERE tabel = ?1 AND Metode = ?2 AND "
                                      "Hovedfelt = ?3"));
        s.bind_alle({Posthenvisning, tabel, nr});
        while (s.trin())
            elementer << s.heltal(0);
    }
    db.transaktion([&] {
        for (const qint64 e : std::as_const(elementer))
            records::fjern_post(db, {Posthenvisning, e, m.bruger, m.rettigheder, {}, {}});
    });
}

} // namespace

int foerste_vinduesfelt(int tabel)
{
    // The window's first control, not the catalogue's first entry (material's journal key and
    // the log's record number are catalogued but not shown).
    const meta::Tabelfelter &t = meta::Feltkatalog::instans().tabel(tabel);
    // The first choice is the first shown form field that is not filled from an element table.
    // Failing that, the first catalogue field with a positive number is used, and failing that, 1.
    for (const meta::Felt *f : t.felter_i(meta::Omraadeart::Form)) {
        if (f->vises() && !meta::fyldes_fra_elementtabel(f->type))
            return f->nummer;
    }
    for (const meta::Felt &f : t.felter()) {
        if (f.nummer > 0)
            return f.nummer;
    }
    return 1;
}

bool gaa_til_post(Soegning &s, int tabel, qint64 nr, Oprindelse oprindelse, const Gaatilmiljoe &m)
{
    db::Database &db = s.db();
    const int henvist_tabel = tabel;
    const qint64 henvist_nr = nr;
    // An event is replaced by the table and record it belongs to. If the event is not found, tabel
    // stays -2 and the record counts as missing.
    if (tabel == Begivenhed) {
        db::Saetning b(db, QStringLiteral("SELECT tabel, post FROM Begivenheder WHERE autonr = ?1"));
        b.bind(1, nr);
        if (b.trin()) {
            tabel = int(b.heltal(0));
            nr = b.heltal(1);
        }
    }
    const QString navn = meta::tabelnavn(tabel, meta::Navneform::Databasetabel);
    const bool findes = !navn.isEmpty() && tabel >= 0
        && db.vaerdi(QStringLiteral("SELECT 1 FROM %1 WHERE autonr = ?1").arg(navn), {nr}).isValid();
    if (findes) {
        Kriterielager &lager = s.lager();
        lager.sluk_alle();
        const int felt = foerste_vinduesfelt(tabel);
        Laan laan(lager, tabel, felt);
        Feltkriterium &f = lager.felt(tabel, felt);
        f.betingelse = Betingelse::kode(Kolonne {navn, {}, QStringLiteral("autonr")}, int(nr));
        f.aktiv = true;
        // Tables above 3 are searched by themselves; tables 0 to 3 run the full filter across
        // tables.
        if (tabel > 3)
            s.udfoer_enkelttabel(tabel);
        else
            s.udfoer();
        return true;
    }
    platform::Meddelelser *med = m.meddelelser;
    switch (oprindelse) {
    case Oprindelse::Bogmaerke:
        if (med
            && med->spoerg(QStringLiteral("Den post, som bogmærket henviser til, findes ikke længere i tabellen - vil "
                                          "du slette bogmærket?"),
                           QStringLiteral("Ugyldigt bogmærke")))
            slet_bogmaerker_til(db, m.bruger, tabel, nr);
        break;
    case Oprindelse::Henvisning:
        // Uses the table and number as passed in, not the ones resolved from an event.
        if (med
            && med->spoerg(QStringLiteral("Den post, der henvises til, findes ikke længere i tabellen - vil du slette "
                                          "henvisningen?"),
                           QStringLiteral("Ugyldig henvisning")))
            slet_henvisninger(db, henvist_tabel, henvist_nr, m);
        break;
    case Oprindelse::Rapport:
        if (med)
            med->information(QStringLiteral("Den post, der henvises til i rapporten, findes ikke længere i tabellen"));
        break;
    }
    return false;
}

QString positionsfejl(const QString &tekst, int antal, int *position)
{
    bool ok = false;
    const int p = tekst.trimmed().toInt(&ok);
    // With antal 10, " 3 " gives 3 and an empty message. "0", "11" or "x" give the message and
    // leave *position untouched.
    if (!ok || p < 1 || p > antal)
        return QStringLiteral("Tallet er ugyldigt - det skal være mindst 1 og højst %1").arg(antal);
    if (position)
        *position = p;
    return {};
}

} // namespace korvo::search
