/*
 * Renders a record window's element lists and moves their lines. vis reads either the events the
 * reader may see or an owner-level list, renders them in the field's mode, and keeps the selected
 * row across rereads. vindue_html turns each rendered line into one paragraph. flyt writes a move
 * and its index text in one transaction, then reads the field again. hierarkilinjer supplies the
 * extra lines of the hierarchy mode, and each user's chosen mode is stored as a settings row in
 * brugeroplysninger.
 */
#include "records/Elementfelt.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "elements/Ejerlister.h"
#include "elements/Elementarter.h"
#include "elements/HtmlSkriver.h"
#include "elements/Indekstekst.h"
#include "elements/Raekkefoelge.h"

#include <array>
#include <utility>

namespace korvo::records {

using namespace elements;

namespace {

const QString Listevisningstype = QStringLiteral("Visning af lister");

// Maps a field's list number to the element kind whose rows it lists. The several numbers for
// collection links, addresses and employments each collapse to one kind; any other number is used
// as it stands.
int listens_art(const meta::Felt &felt)
{
    if (felt.type == meta::Felttype::Begivenhedsliste)
        return Begivenhed;
    switch (felt.listeart) {
    case -1:
    case -25: return Tilknytning;
    case -15:
    case -27:
    case -28: return Adresse;
    case -16: return Ansaettelse;
    default: return felt.listeart;
    }
}

// Margins of a line by level. venstre is the left margin before vindue_html adds 10 px, indryk is
// the first-line indent (a negative value hangs the caption out), top is the space above, and
// kursiv chooses italic instead of bold captions.
struct Layout
{
    int venstre; // px: 150 twips are 10 px
    int indryk;
    int top;
    bool kursiv;
};

// Example: a level-4 line gets margin-left 30 px (20 + 10) and text-indent -10 px, so its first
// line starts at 20 px. Any level not listed falls back to the layout of levels 5 and 8.
Layout layout(int niveau)
{
    switch (niveau) {
    case 2: return {10, -10, 2, true};
    case 0:
    case 1:
    case 3: return {10, -10, 2, false};
    case 4: return {20, -10, 2, false};
    case 6: return {30, 0, 0, false};
    case 7: return {30, 0, 2, false};
    default: return {30, -10, 2, false}; // 5, 8
    }
}

// \r\n is folded before single \n so no carriage return is left behind. Line breaks become <br>,
// so a multi-line value stays one paragraph and does not shift the block numbering.
QString tekst(const QString &s)
{
    QString t = html_tekst(s);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return t;
}

// Captions for place levels 1 to 8, indexed by level minus one. Levels outside that range get no
// caption.
constexpr std::array<const char *, 8> Stedniveauer {"Verdensdel", "Land",    "Amt",  "Gammelt amt",
                                                    "Herred",     "Kommune", "Sogn", "Lokalitet"};

} // namespace

QString vindue_html(const Gengivelse &g)
{
    QString ud;
    for (qsizetype i = 0; i < g.linjer.size(); ++i) {
        const Gengivelseslinje &l = g.linjer.at(i);
        Layout a = layout(l.niveau);
        // An event heading after the first stands apart from what comes before it.
        const bool ny_begivenhed = l.art == Begivenhed
            && (i == 0 || g.linjer.at(i - 1).art != Begivenhed || g.linjer.at(i - 1).autonr != l.autonr);
        // The first line never gets the extra space, so the field starts flush at the top.
        if (ny_begivenhed && i > 0)
            a.top = 10;
        ud += QStringLiteral("<p style=\"margin-top:%1px; margin-bottom:0px; margin-left:%2px; margin-right:0px; "
                             "text-indent:%3px;\">")
                  .arg(a.top)
                  .arg(a.venstre + 10)
                  .arg(a.indryk);
        // The ": " separator appears only when both caption and value are present. A caption alone
        // is still bold or italic, but without a colon.
        const bool skille = !l.overskrift.isEmpty() && !l.vaerdi.isEmpty();
        if (!l.overskrift.isEmpty()) {
            const QString tag = a.kursiv ? QStringLiteral("i") : QStringLiteral("b");
            ud += QLatin1Char('<') + tag + QLatin1Char('>') + tekst(l.overskrift)
                + (skille ? QStringLiteral(": ") : QString()) + QStringLiteral("</") + tag + QLatin1Char('>');
        }
        ud += tekst(l.vaerdi);
        // An empty paragraph would vanish from the document and shift every line below it.
        if (l.overskrift.isEmpty() && l.vaerdi.isEmpty())
            ud += QStringLiteral("&nbsp;");
        ud += QStringLiteral("</p>\n");
    }
    return ud;
}

// Climbs upward from the element's own row, prepending each ancestor so the topmost comes first;
// the starting row itself is not added. The climb stops at the root, a missing row, a repeated row
// or after 20 steps. Any other kind gives an empty list.
QList<Gengivelseslinje> hierarkilinjer(db::Database &db, int art, qint64 hovedfelt)
{
    QList<Gengivelseslinje> ud;
    qint64 nr = hovedfelt;
    QList<qint64> set {nr};
    // A damaged register may hold a loop: every row is visited once.
    for (int trin = 0; trin < 20; ++trin) {
        if (art == Kategori) {
            const QVariant over
                = db.vaerdi(QStringLiteral("SELECT overordnet FROM kategorier WHERE autonr = ?1"), {nr});
            // A null or non-positive parent ends the climb.
            nr = over.isValid() ? over.toLongLong() : 0;
            if (nr <= 0 || set.contains(nr))
                break;
            db::Saetning s(db, QStringLiteral("SELECT kode, Navn FROM kategorier WHERE autonr = ?1"));
            s.bind(1, nr);
            if (!s.trin())
                break;
            const QString kode = db::felt_tekst(s.vaerdi(0));
            const QString navn = db::felt_tekst(s.vaerdi(1));
            // A code that is empty or "0" is left out. Otherwise code and name are joined by two
            // spaces, e.g. "12  Name".
            ud.prepend(Gengivelseslinje(
                6, {}, kode.isEmpty() || kode == QStringLiteral("0") ? navn : kode + QStringLiteral("  ") + navn));
        } else if (art == Stedsangivelse) {
            // The nearest level above: the parent with the highest level number.
            db::Saetning s(db,
                           QStringLiteral("SELECT s.autonr, s.navn, coalesce(s.niveau, 0) FROM stedknyt k "
                                          "JOIN stednavne s ON s.autonr = k.over WHERE k.under = ?1 "
                                          "ORDER BY s.niveau DESC, s.autonr LIMIT 1"));
            s.bind(1, nr);
            if (!s.trin())
                break;
            nr = s.heltal(0);
            if (set.contains(nr))
                break;
            const int niveau = int(s.heltal(2));
            // Example: level 3 gives the caption "Amt"; level 0 or 9 gives none.
            const QString overskrift = niveau >= 1 && niveau <= int(Stedniveauer.size())
                ? QString::fromUtf8(Stedniveauer[std::size_t(niveau - 1)])
                : QString();
            ud.prepend(Gengivelseslinje(6, overskrift, db::felt_tekst(s.vaerdi(1))));
        } else {
            break;
        }
        set << nr;
    }
    return ud;
}

// The oldest matching settings row wins. A missing row, a non-number, or a value outside 0…3 gives
// Standard.
Visning gemt_listevisning(db::Database &db, int bruger)
{
    const QVariant v = db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = ?1 AND "
                                                "Bruger = ?2 ORDER BY Autonr LIMIT 1"),
                                 {Listevisningstype, bruger});
    bool ok = false;
    const int n = db::felt_tekst(v).trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 3 ? Visning(n) : Visning::Standard;
}

void gem_listevisning(db::Database &db, int bruger, Visning visning)
{
    // Updates the user's oldest row if one exists, otherwise inserts one. The lookup and the write
    // share a transaction.
    db.transaktion([&] {
        const QVariant nr = db.vaerdi(QStringLiteral("SELECT Autonr FROM brugeroplysninger WHERE Type = ?1 AND "
                                                     "Bruger = ?2 ORDER BY Autonr LIMIT 1"),
                                      {Listevisningstype, bruger});
        const QString tal = QString::number(int(visning));
        if (nr.isValid())
            db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Autonr = ?2"), {tal, nr});
        else
            db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES (?1, ?2, ?3)"),
                      {Listevisningstype, bruger, tal});
    });
}

Elementfelt::Elementfelt(int tabel, const meta::Felt &felt)
    : m_tabel(tabel)
{
    m_kilde.art = listens_art(felt);
    m_kilde.tabel = tabel;
}

void Elementfelt::vis(db::Database &db, qint64 post, int rettigheder, Visning standard)
{
    // The selection follows the row, not the line number: a move or another mode shifts lines.
    std::optional<std::pair<int, qint64>> valgt_raekke;
    if (post == m_kilde.post && valgt() > 0)
        valgt_raekke = std::make_pair(m_g.indeks.linje(valgt()).art, m_g.indeks.linje(valgt()).autonr);
    m_kilde.post = post;
    m_standard = standard;
    m_rettigheder = rettigheder;
    // The rendering is cleared before the early return, so post <= 0 leaves the field empty.
    m_g = Gengivelse();
    if (post <= 0)
        return;
    Gengivelsesvalg valg;
    valg.visning = visning(standard);
    valg.udgave = Udgave::Vindue;
    if (begivenheder()) {
        // The callback captures db by reference; valg and its callback go out of scope when vis
        // returns.
        if (valg.visning == Visning::KompletMedHierarki)
            valg.hierarki = [&db](int art, qint64 hovedfelt) { return hierarkilinjer(db, art, hovedfelt); };
        const Adgangsregel regel(rettigheder);
        m_g = gengiv_begivenheder(laes_synlige_begivenheder(db, m_tabel, post, regel), regel, valg);
    } else {
        m_g = gengiv_ejerliste(db, m_kilde.art, m_tabel, post, valg);
    }
    // The old row is looked up by kind and autonr in the fresh index, not by its former line
    // number.
    if (valgt_raekke)
        m_g.indeks.vaelg(m_g.indeks.find(valgt_raekke->first, valgt_raekke->second));
}

int Elementfelt::linje_for_blok(int blok) const
{
    // A block outside the rendered lines belongs to no line and gives 0.
    if (blok < 0 || blok >= m_g.linjer.size())
        return 0;
    return m_g.indeks.linje_ved(blok);
}

std::pair<int, int> Elementfelt::blokke(int linje) const
{
    if (linje < 1 || linje > m_g.indeks.antal())
        return {0, 0};
    const int start = m_g.indeks.linje(linje).start;
    const int slut = linje < m_g.indeks.antal() ? m_g.indeks.linje(linje + 1).start : int(m_g.linjer.size());
    return {start, slut};
}

Flyttevalg Elementfelt::flyttevalg(bool laast) const
{
    const int v = valgt();
    if (laast || v == 0)
        return {};
    const Linjeliste &l = m_g.indeks;
    const int art = l.linje(v).art;
    bool over = false;
    bool under = false;
    if (er_begivenhedselement(art)) {
        // Elements move among the elements of their own event only.
        over = v > 1 && er_begivenhedselement(l.linje(v - 1).art);
        under = v < l.antal() && er_begivenhedselement(l.linje(v + 1).art);
    } else {
        // Other lines consider every line of the same kind: over is set when any such line
        // precedes the selection, under when any follows.
        for (int i = 1; i <= l.antal(); ++i) {
            if (l.linje(i).art != art)
                continue;
            over = over || i < v;
            under = under || i > v;
        }
    }
    // Top and up share one flag, and down and bottom share the other.
    return {over, over, under, under};
}

std::optional<Afvisning> Elementfelt::flyt(db::Database &db, Flytning f)
{
    // With no selection or no record there is nothing to move and no refusal.
    if (valgt() == 0 || m_kilde.post <= 0)
        return std::nullopt;
    Flytteplan plan;
    db.transaktion([&] {
        plan = elements::flyt(db, m_kilde, m_g.indeks, valgt(), f, Adgangsregel(m_rettigheder));
        // The index text lists events in their order: it is rebuilt with the move.
        if (!plan.afvisning && !plan.skrivninger.isEmpty() && begivenheder())
            indekser_post(db, m_tabel, m_kilde.post);
    });
    // The field is read again even after a refusal, so it shows what the database holds, with the
    // moved row still selected.
    vis(db, m_kilde.post, m_rettigheder, m_standard);
    return plan.afvisning;
}

} // namespace korvo::records
