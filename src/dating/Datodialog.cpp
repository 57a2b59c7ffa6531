/*
 * Holds the editing state behind the dating dialog: a start side and an end side of six boxes each
 * (year, month, day, hour, minute, second, at index side*6 + position), plus an approximate flag
 * per side. Every edit ends in valider for the touched side, which counts how many leading boxes
 * form a valid date, builds that side's code and date number, flags boxes past that point, and
 * calls vis_resultat to match the named periods and compose the display text. The database methods
 * each run in one transaction, return a message that is empty when nothing is reported, then
 * reread the named periods and redo the match.
 */
#include "dating/Datodialog.h"

#include "dating/DatoFormat.h"
#include "dating/DatoTal.h"
#include "dating/Perioder.h"
#include "db/Database.h"
#include "db/SqlTekst.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace korvo::dating {

namespace {

// Years are limited to four digits either side of zero, so -9999 to 9999.
constexpr int MaksAar = 9999;

// Pads to two digits: 7 gives "07". Wider numbers are kept whole, so 123 stays "123".
QString to_cifre(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Drops only one leading zero: "07" gives "7", but "007" gives "07".
QString uden_foranstillet_nul(QString t)
{
    if (t.startsWith(u'0'))
        t.remove(0, 1);
    return t;
}

// A plain whole number (an optional minus in front of digits only).
std::optional<int> heltal(const QString &t)
{
    // A lone minus is what the year box holds while a negative year is being typed, so it counts
    // as no number. Any sign other than a leading minus, and any non-digit, is refused before
    // conversion; the ok flag catches values too large for int.
    if (t.isEmpty() || t == u"-")
        return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!t[i].isDigit() && !(i == 0 && t[i] == u'-'))
            return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

// Month boxes hold "number - name", so the month is the text before the first space: "4 - april"
// gives 4. An empty box gives 0, which every caller treats as no month.
int maaned_i_boks(const QString &t)
{
    return t.section(QLatin1Char(' '), 0, 0).toInt();
}

} // namespace

// Returns an empty string for any month outside 1 to 12.
QString maanedsboks(int maaned)
{
    return maaned >= 1 && maaned <= 12 ? QString::number(maaned) + QStringLiteral(" - ") + maanedsnavn(maaned)
                                       : QString();
}

Datodialog::Datodialog(db::Database &db)
    : m_db(db)
{
    laes_navngivne();
    vis_resultat();
}

void Datodialog::laes_navngivne()
{
    m_navngivne = Perioder(m_db).alle_navngivne();
}

// An absent date leaves the side's boxes empty unless the side is marked approximate; then the
// value is split like any other. The open-end value is written as its own integer rather than as
// the split year.
void Datodialog::fyld_side(int side, double dato)
{
    const int o = side * 6;
    if (dato == ingen_dato && !m_cirka[size_t(side)])
        return;
    const DatoDele d = del_dato_tal(dato);
    b(o).tekst = QString::number(samme_dato_tal(dato, uafsluttet) ? int(uafsluttet) : d.aar);
    b(o + 1).tekst = d.har_maaned() ? maanedsboks(d.maaned) : QString();
    b(o + 2).tekst = d.har_dag() ? to_cifre(d.dag) : QString();
    for (int i = 0; i < 3; ++i)
        b(o + 3 + i).tekst = d.har_tid() ? to_cifre(i == 0 ? d.time : i == 1 ? d.minut : d.sekund) : QString();
}

void Datodialog::indlaes(const Periode &p)
{
    // The flags go in before fyld_side, which reads them to decide whether an absent date is
    // shown.
    m_cirka = {p.usik1, p.usik2};
    for (Boks &x : m_bokse)
        x = Boks {};
    fyld_side(0, p.dato1);
    fyld_side(1, p.dato2);
    // Validating both sides recomputes parts, codes, dates and the match from the freshly filled
    // boxes.
    valider(0);
    valider(1);
}

void Datodialog::saet_markoer(int boks, int markoer, int valg_fra, int valg_laengde)
{
    Boks &x = b(boks);
    // The selection length is clamped to what remains after its start: with text "1923", a start
    // of 3 and a length of 5 give a length of 1.
    x.markoer = std::clamp(markoer, 0, int(x.tekst.size()));
    x.valg_fra = std::clamp(valg_fra, 0, int(x.tekst.size()));
    x.valg_laengde = std::clamp(valg_laengde, 0, int(x.tekst.size()) - x.valg_fra);
}

// Returns whether the key changed the box. Rejected keys still clear the selection and revalidate
// the side.
bool Datodialog::tast(int i, QChar c)
{
    Boks &x = b(i);
    const int side = i / 6;
    bool taget = false;
    // The text with the digit at the caret in place of the selection.
    const auto med_ciffer = [&] {
        const int fra = x.valg_laengde > 0 ? x.valg_fra : x.markoer;
        const int til = x.valg_laengde > 0 ? x.valg_fra + x.valg_laengde : x.markoer;
        return std::pair(x.tekst.left(fra), x.tekst.mid(til));
    };
    switch (boksart(i)) {
    case Boksart::Aar: {
        if (c == u'-') {
            if (!x.tekst.contains(u'-')) {
                x.tekst.prepend(u'-');
                x.markoer = 1;
                taget = true;
            }
        } else if (c.isDigit()) {
            const auto [foer, efter] = med_ciffer();
            const QString ny = foer + c + efter;
            // Four digits at most: the open-end marker is the button's, not a typed year.
            const auto n = heltal(ny);
            if (n && std::abs(*n) <= MaksAar && QString(ny).remove(u'-').size() <= 4) {
                x.tekst = ny;
                x.markoer = int(foer.size()) + 1;
                taget = true;
            }
        }
        break;
    }
    // Letters cycle through the month names that share them: "j" gives 1, then 6 if the box holds
    // 1, then 7 if it holds 6, then 1 again. After 1, the digits "1" and "2" give 11 and 12; "0"
    // gives 10. The whole box is replaced, never edited in place.
    case Boksart::Maaned: {
        const int nu = maaned_i_boks(x.tekst);
        int m = 0;
        const QChar l = c.toLower();
        if (c >= u'1' && c <= u'9')
            m = nu == 1 && (c == u'1' || c == u'2') ? 10 + c.digitValue() : c.digitValue();
        else if (c == u'0')
            m = 10;
        else if (l == u'a')
            m = nu == 4 ? 8 : 4;
        else if (l == u'd')
            m = 12;
        else if (l == u'f')
            m = 2;
        else if (l == u'j')
            m = nu == 1 ? 6 : nu == 6 ? 7 : 1;
        else if (l == u'm')
            m = nu == 3 ? 5 : 3;
        else if (l == u'n')
            m = 11;
        else if (l == u'o')
            m = 10;
        else if (l == u's')
            m = 9;
        if (m > 0) {
            x.tekst = maanedsboks(m);
            x.markoer = int(x.tekst.size());
            taget = true;
        }
        break;
    }
    // Day, hour, minute and second boxes. One padding zero is dropped on each side of the
    // insertion point, so typing into "03" with the caret at the end gives "31", not "031".
    default: {
        if (!c.isDigit())
            break;
        const auto [foer, efter] = med_ciffer();
        const QString ny = uden_foranstillet_nul(foer) + c + uden_foranstillet_nul(efter);
        if (ny.size() > 2)
            break;
        const int v = ny.toInt();
        int graense = 59;
        if (boksart(i) == Boksart::Time)
            graense = 23;
        if (boksart(i) == Boksart::Dag) {
            // The day limit comes from the same side's month and year boxes; without a valid
            // month, 31 is allowed.
            const int m = maaned_i_boks(b(side * 6 + 1).tekst);
            const int aar = b(side * 6).tekst.toInt();
            graense = m >= 1 && m <= 12 ? dage_i_maaned(m, aar) : 31;
        }
        if (v > graense)
            break;
        const bool startede_med_nul = x.tekst.startsWith(u'0');
        x.tekst = to_cifre(v);
        // The caret stays right after the digit typed, counting the "0" the padding adds.
        const int efter_ciffer = int(uden_foranstillet_nul(foer).size()) + 1 + (2 - int(ny.size()));
        // Worked numbers: an empty box and "5" give "05" with the caret at 2 (0 + 1 + 1). From
        // "03" with "1" typed at the end, the box started with zero, so the caret goes to 2.
        x.markoer = startede_med_nul && c != u'0' ? 2 : std::min(efter_ciffer, 2);
        taget = true;
        break;
    }
    }
    x.valg_fra = x.valg_laengde = 0;
    valider(side);
    return taget;
}

void Datodialog::slet(int i, bool frem)
{
    Boks &x = b(i);
    // A month box holds a composed "number - name" text, so any deletion clears it whole rather
    // than removing one character.
    if (boksart(i) == Boksart::Maaned) {
        x.tekst.clear();
    } else if (x.valg_laengde > 0) {
        x.tekst.remove(x.valg_fra, x.valg_laengde);
        x.markoer = x.valg_fra;
    } else if (frem && x.markoer < x.tekst.size()) {
        x.tekst.remove(x.markoer, 1);
    } else if (!frem && x.markoer > 0) {
        x.tekst.remove(--x.markoer, 1);
    }
    x.markoer = std::min(x.markoer, int(x.tekst.size()));
    x.valg_fra = x.valg_laengde = 0;
    valider(i / 6);
}

void Datodialog::indsaet(int i, const QString &tekst)
{
    // Each character goes through tast, so pasted text obeys the typing rules; a rejected
    // character is dropped and the following ones are still tried.
    for (const QChar c : tekst)
        tast(i, c);
}

void Datodialog::saet_cirka(int side, bool c)
{
    m_cirka[size_t(side)] = c;
    // Revalidation is needed because usikker, the match and the display text all depend on the
    // flag.
    valider(side);
}

void Datodialog::lige_nu(int side, const QDateTime &nu)
{
    m_cirka[size_t(side)] = false;
    const int o = side * 6;
    b(o).tekst = QString::number(nu.date().year());
    b(o + 1).tekst = maanedsboks(nu.date().month());
    b(o + 2).tekst = to_cifre(nu.date().day());
    b(o + 3).tekst = to_cifre(nu.time().hour());
    b(o + 4).tekst = to_cifre(nu.time().minute());
    b(o + 5).tekst = to_cifre(nu.time().second());
    valider(side);
}

void Datodialog::ukendt(int side)
{
    // An unknown side is year 0 with the approximate flag: heltal("0") gives a valid year, so the
    // side has one part and usikker reports it as uncertain.
    m_cirka[size_t(side)] = true;
    const int o = side * 6;
    for (int k = 1; k < 6; ++k)
        b(o + k).tekst.clear();
    b(o).tekst = QStringLiteral("0");
    valider(side);
}

void Datodialog::uafsluttet_slut()
{
    // Only the end side can be open-ended. valider recognises the marker's integer value there,
    // lets it past the four-digit limit and ignores the boxes after it.
    m_cirka[1] = true;
    for (int k = 7; k < 12; ++k)
        b(k).tekst.clear();
    b(6).tekst = QString::number(int(uafsluttet));
    valider(1);
}

bool Datodialog::usikker(int side) const
{
    // An empty side is no date, not an unknown one.
    return m_dele[size_t(side)] > 0 && m_cirka[size_t(side)];
}

void Datodialog::valider(int side)
{
    const int o = side * 6;
    // A lone minus means a negative year is still being typed. Returning early keeps the side's
    // previous parts, date and display unchanged.
    if (b(o).tekst == u"-")
        return;
    int v = 0;
    int dele[6] = {0, 0, 0, 0, 0, 0};
    const auto aar = heltal(b(o).tekst);
    const bool aaben = side == 1 && aar && *aar == int(uafsluttet);
    // v counts the valid leading parts, from 1 for a year up to 6 for seconds; the first part that
    // fails stops the count. The day is checked against its month and year, hours against 23, and
    // minutes and seconds against 59.
    if (aar && (std::abs(*aar) <= MaksAar || aaben)) {
        v = 1;
        dele[0] = *aar;
        const int m = maaned_i_boks(b(o + 1).tekst);
        if (!aaben && m >= 1 && m <= 12) {
            v = 2;
            dele[1] = m;
            const auto d = heltal(b(o + 2).tekst);
            if (d && *d > 0 && *d <= dage_i_maaned(m, *aar)) {
                v = 3;
                dele[2] = *d;
                for (int k = 3; k < 6; ++k) {
                    const auto n = heltal(b(o + k).tekst);
                    if (!n || *n < 0 || *n > (k == 3 ? 23 : 59))
                        break;
                    v = k + 1;
                    dele[k] = *n;
                }
            }
        }
    }
    m_dele[size_t(side)] = v;
    if (v > 0) {
        // Built from the parts; never read back from a decimal text in some locale.
        QString kode = b(o).tekst;
        if (v >= 2)
            kode += u',' + to_cifre(dele[1]);
        for (int k = 2; k < v; ++k)
            kode += to_cifre(dele[k]);
        m_kode[size_t(side)] = kode;
        m_dato[size_t(side)] = aaben ? uafsluttet : dato_tal(dele[0], dele[1], dele[2], dele[3], dele[4], dele[5]);
    } else {
        m_kode[size_t(side)].clear();
        m_dato[size_t(side)] = ingen_dato;
    }
    for (int k = 0; k < 6; ++k)
        b(o + k).fejl = k >= v && !b(o + k).tekst.isEmpty();
    vis_resultat();
}

bool Datodialog::har_fejl() const
{
    for (const Boks &x : m_bokse)
        if (x.fejl)
            return true;
    return false;
}

QString Datodialog::periodetekst_nu() const
{
    return periodetekst(m_dato[0], usikker(0), m_dato[1], usikker(1));
}

void Datodialog::vis_resultat()
{
    m_match.reset();
    // With one side filled, its value stands in for the other, so a single point is matched
    // against named periods whose two ends are equal. A match also needs both uncertainty flags to
    // agree.
    const bool start = m_dele[0] > 0, slut = m_dele[1] > 0;
    if (start || slut) {
        const double d1 = start ? m_dato[0] : m_dato[1];
        const double d2 = slut ? m_dato[1] : m_dato[0];
        const bool u1 = start ? usikker(0) : usikker(1);
        const bool u2 = slut ? usikker(1) : usikker(0);
        for (const Periode &p : m_navngivne)
            if (samme_dato_tal(p.dato1, d1) && samme_dato_tal(p.dato2, d2) && p.usik1 == u1 && p.usik2 == u2) {
                m_match = p;
                break;
            }
    }
    // When a named period matches, its name is shown with its text in brackets. Otherwise both
    // sides show as a period only if they differ in date or in uncertainty; if they are equal, or
    // only one side is filled, a single point is shown.
    if (m_match)
        m_visning = m_match->navn + QStringLiteral(" (") + m_match->tekst + u')';
    else if (start && slut && (m_dato[0] != m_dato[1] || usikker(0) != usikker(1)))
        m_visning = periodetekst_nu();
    else if (start)
        m_visning = punkttekst(m_dato[0], usikker(0));
    else if (slut)
        m_visning = punkttekst(m_dato[1], usikker(1));
    else
        m_visning.clear();
}

// When exactly one side is filled, its boxes and flag are copied to the other side, and false is
// returned. It returns true only when both sides hold dates and the start lies after the end.
bool Datodialog::ekstra_tjek()
{
    const auto kopier = [&](int fra, int til) {
        for (int k = 0; k < 6; ++k)
            b(til * 6 + k).tekst = b(fra * 6 + k).tekst;
        m_cirka[size_t(til)] = m_cirka[size_t(fra)];
        valider(til);
    };
    if (m_dele[0] == 0 && m_dele[1] > 0) {
        kopier(1, 0);
    } else if (m_dele[1] == 0 && m_dele[0] > 0) {
        kopier(0, 1);
    } else if (m_dato[0] > m_dato[1] && m_dato[1] != ingen_dato) {
        return true;
    }
    return false;
}

// Only texts and flags are swapped; carets and selections stay with their boxes.
void Datodialog::byt()
{
    for (int k = 0; k < 6; ++k)
        std::swap(b(k).tekst, b(6 + k).tekst);
    std::swap(m_cirka[0], m_cirka[1]);
    valider(0);
    valider(1);
}

// A matched named period is returned as stored; otherwise the current values and their period text
// are returned.
Periode Datodialog::resultat() const
{
    Periode p;
    if (m_match)
        return *m_match;
    p.dato1 = m_dato[0];
    p.dato2 = m_dato[1];
    p.usik1 = usikker(0);
    p.usik2 = usikker(1);
    p.tekst = periodetekst_nu();
    return p;
}

bool Datodialog::navn_optaget(const QString &navn, qint64 undtagen)
{
    // Only named rows count, the name is compared case-insensitively and trimmed, and the row
    // undtagen is left out so a period never collides with itself.
    return m_db.vaerdi(QStringLiteral("SELECT count(*) FROM perioder WHERE navngiven <> 0 AND lower(navn) = lower(?1) "
                                      "AND autonr <> ?2"),
                       {navn.trimmed(), undtagen})
               .toLongLong()
        > 0;
}

QString Datodialog::ny_periode(const QString &navn)
{
    // This checks only that both year boxes hold text, not that they are valid.
    if (b(0).tekst.isEmpty() || b(6).tekst.isEmpty())
        return QStringLiteral("Du kan ikke oprette en ny periode uden at angive periodens begyndelse og slutning.");
    const QString n = navn.trimmed();
    if (n.isEmpty())
        return {};
    QString svar;
    // The name check and the naming share one transaction: two workstations never both win.
    m_db.transaktion([&] {
        if (navn_optaget(n)) {
            svar = QStringLiteral("Der findes allerede en periode med navnet ") + n;
            return;
        }
        Perioder perioder(m_db);
        // A row that already has these four values is named rather than duplicated.
        if (const auto p = perioder.find(m_dato[0], usikker(0), m_dato[1], usikker(1))) {
            m_db.udfoer(QStringLiteral("UPDATE perioder SET navn = ?1, navngiven = 1 WHERE autonr = ?2"),
                        {n, p->autonr});
        } else {
            m_db.udfoer(QStringLiteral("INSERT INTO perioder (dato1, dato2, usik1, usik2, tekst, navn, navngiven, "
                                       "startaar, slut_aar) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1, ?7, ?8)"),
                        {m_dato[0], m_dato[1], usikker(0) ? 1 : 0, usikker(1) ? 1 : 0, periodetekst_nu(), n,
                         periodeaar(m_dato[0]), periodeaar(m_dato[1])});
        }
    });
    // Rereading makes the new name show at once as the current match.
    laes_navngivne();
    vis_resultat();
    return svar;
}

QString Datodialog::omdoeb_periode(const QString &navn)
{
    if (!m_match)
        return {};
    const Periode gammel = *m_match;
    const QString n = navn.trimmed();
    if (n.isEmpty() || n == gammel.navn)
        return {};
    QString svar;
    m_db.transaktion([&] {
        const auto nu = Perioder(m_db).find(gammel.autonr);
        // The row is read again inside the transaction; a changed name or changed dates mean
        // another user got there first, and nothing is written.
        if (!nu || nu->navn != gammel.navn || !samme_dato_tal(nu->dato1, gammel.dato1)
            || !samme_dato_tal(nu->dato2, gammel.dato2)) {
            svar = QStringLiteral("Perioden ") + gammel.navn
                + QStringLiteral(" er blevet slettet eller rettet af en anden bruger.");
            return;
        }
        // Excluding the row itself lets a change of case alone pass: "Krig" can become "krig".
        if (navn_optaget(n, gammel.autonr)) {
            svar = QStringLiteral("Der findes allerede en periode med navnet ") + n;
            return;
        }
        m_db.udfoer(QStringLiteral("UPDATE perioder SET navn = ?1 WHERE autonr = ?2"), {n, gammel.autonr});
        if (perioder_aendret)
            perioder_aendret({gammel.autonr});
    });
    laes_navngivne();
    vis_resultat();
    return svar;
}

QString Datodialog::ret_periode(qint64 valgt)
{
    QString svar;
    // The values are taken before the transaction, so what is written is what the dialog showed
    // when the call was made.
    const double d1 = m_dato[0], d2 = m_dato[1];
    const bool u1 = usikker(0), u2 = usikker(1);
    m_db.transaktion([&] {
        const auto p = Perioder(m_db).find(valgt);
        if (!p || !p->navngiven) {
            svar = QStringLiteral("Perioden er blevet slettet eller rettet af en anden bruger.");
            return;
        }
        // A row that already holds these values is merged into the named one, so no two rows
        // ever share the four values: its datings now point at the named period.
        db::Saetning s(m_db,
                       QStringLiteral("SELECT autonr, navngiven FROM perioder WHERE autonr <> ?1 AND dato1 "
                                      "BETWEEN ?2 AND ?3 AND dato2 BETWEEN ?4 AND ?5 AND (usik1 <> 0) = ?6 "
                                      "AND (usik2 <> 0) = ?7"));
        s.bind_alle({valgt, d1 - dato_tolerance, d1 + dato_tolerance, d2 - dato_tolerance, d2 + dato_tolerance,
                     u1 ? 1 : 0, u2 ? 1 : 0});
        QList<qint64> tvillinger;
        // All twins are collected before any write, so finding a named twin refuses the change
        // before any row is touched.
        while (s.trin()) {
            if (s.heltal(1) != 0) {
                svar = QStringLiteral("Dateringen har allerede et navn. Vælg den navngivne periode i listen.");
                return;
            }
            tvillinger << s.heltal(0);
        }
        for (const qint64 t : tvillinger) {
            // Datings (-3) and employments (tabel 0 or more) point at periods.
            m_db.udfoer(QStringLiteral("UPDATE Elementer SET Hovedfelt = ?1 WHERE Hovedfelt = ?2 AND (tabel = -3 "
                                       "OR tabel >= 0)"),
                        {valgt, t});
            // The links are moved before the row is deleted, so no element points at a removed
            // period.
            m_db.udfoer(QStringLiteral("DELETE FROM perioder WHERE autonr = ?1"), {t});
        }
        m_db.udfoer(
            QStringLiteral("UPDATE perioder SET dato1 = ?1, dato2 = ?2, usik1 = ?3, usik2 = ?4, tekst = ?5, "
                           "navngiven = 1, startaar = ?7, slut_aar = ?8 WHERE autonr = ?6"),
            {d1, d2, u1 ? 1 : 0, u2 ? 1 : 0, periodetekst(d1, u1, d2, u2), valgt, periodeaar(d1), periodeaar(d2)});
        if (perioder_aendret)
            perioder_aendret({valgt});
    });
    laes_navngivne();
    vis_resultat();
    return svar;
}

// Only the name is removed: the row stays, with navngiven set to 0, and its datings keep pointing
// at it.
QString Datodialog::slet_periode()
{
    if (!m_match)
        return {};
    const Periode p = *m_match;
    QString svar;
    m_db.transaktion([&] {
        // Only the row's existence is checked here, not whether its name or dates have changed.
        if (!Perioder(m_db).find(p.autonr)) {
            svar = QStringLiteral("Perioden ") + p.navn
                + QStringLiteral(" er blevet slettet eller rettet af en anden bruger.");
            return;
        }
        m_db.udfoer(QStringLiteral("UPDATE perioder SET navn = NULL, navngiven = 0 WHERE autonr = ?1"), {p.autonr});
        if (perioder_aendret)
            perioder_aendret({p.autonr});
    });
    laes_navngivne();
    vis_resultat();
    return svar;
}

} // namespace korvo::dating
