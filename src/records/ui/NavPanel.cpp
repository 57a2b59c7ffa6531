/*
 * Paints a strip of navigation buttons and turns pointer, keyboard and assistive clicks on them
 * into signals. Each button's place, width and enabled flag live in m_knap; placer recomputes the
 * text buttons' widths and the right-aligned buttons' places whenever text, font or size changes.
 * Figures are built per paint from rectangles on a 21-pixel grid and coloured by role and enabled
 * state. Mouse handling moves one frame state (m_knaptrykket and m_ramme) between flat, raised and
 * pressed, and udfoer maps a button number to its signal. The design is saved to and read back
 * from a QVariantMap of named properties.
 */
#include "records/ui/NavPanel.h"
#include "records/ui/NavPanelTilgaengelighed.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <vector>

namespace korvo::records {

namespace {

// Every button is K pixels square, apart from the text buttons, whose width follows their caption.
constexpr int K = NavPanel::knapstoerrelse;
// 135 twips beyond the text, which starts 60 twips in and 60 twips down.
constexpr int tekst_luft = 9;
constexpr int tekst_indryk = 4;
// A hot button loses its frame when the pointer reaches this 30-twip border of the strip.
constexpr int kant = 2;

const QColor sort(0, 0, 0);
const QColor moerkegraa(128, 128, 128);
const QColor hvid(255, 255, 255);
const QColor oliven(153, 153, 0);

// Indexed by button number; the nullptr slots (lock and the two text buttons) are never read, as
// knapTooltip answers those buttons from their own fields first.
const std::array<const char *, NavPanel::antal_knapper> faste_tips = {
    "Slet denne post",
    "Flyt til første post",
    "Flyt til forrige post",
    "Flyt til næste post",
    "Flyt til sidste post",
    "Opret ny post",
    "Gem posten",
    nullptr,
    "Gå til / bogmærker ",
    nullptr,
    nullptr,
    "Tilpas kolonnebredde, så alle kolonner kan ses",
    "Skift mellem samlet tabel og enkeltfelter",
};

// The persisted enabled flags of buttons 0 to 8, in button order.
const std::array<const char *, 9> enabled_navne = {
    "KnapSlet_Enabled",   "KnapFørste_Enabled", "KnapForrig_Enabled", "KnapNæste_Enabled", "KnapSidste_Enabled",
    "KnapTilføj_Enabled", "KnapGem_Enabled",    "KnapLås_Enabled",    "KnapGå_Enabled",
};

// Parts of a figure on the button's 21-pixel grid: the figure itself, highlights (back colour
// when enabled, white when disabled) and accents (the diskette's shutter).
enum class Rolle { Figur, Lys, Accent };
// One filled rectangle of a figure, in the button's own coordinates, before it is shifted to the
// button's place.
struct Del
{
    QRect r;
    Rolle rolle = Rolle::Figur;
};
using Figur = std::vector<Del>;

// F, L and A differ only in the role they stamp on the rectangle, which tegnKnap later turns into
// a colour.
Del F(int x, int y, int w, int h)
{
    return {QRect(x, y, w, h), Rolle::Figur};
}
Del L(int x, int y, int w, int h)
{
    return {QRect(x, y, w, h), Rolle::Lys};
}
Del A(int x, int y, int w, int h)
{
    return {QRect(x, y, w, h), Rolle::Accent};
}

// Mirrors each part about the button's vertical centre line: F(6, 5, 2, 11) gets left 21 - 6 - 2 =
// 13.
Figur spejlet(Figur f)
{
    for (Del &d : f)
        d.r.moveLeft(K - d.r.left() - d.r.width());
    return f;
}

// A triangle pointing left with its tip in column x, six columns wide and eleven rows high.
void trekant_venstre(Figur &f, int x)
{
    // Column x + d is 2d + 1 rows high and centred on row 10, so at d = 5 it covers rows 5 to 15.
    for (int d = 0; d < 6; ++d)
        f.push_back(F(x + d, 10 - d, 1, 2 * d + 1));
}

// Built anew on each paint; the lock figure follows laast, and the table figure shows the view a
// click switches to. Buttons without a case (the text buttons) get an empty figure.
Figur figur(int nr, bool laast, bool tabel_paa)
{
    Figur f;
    switch (nr) {
    case NavPanel::Slet: f = {F(5, 9, 11, 3)}; break;
    case NavPanel::Foerste:
    case NavPanel::Sidste:
        f = {F(6, 5, 2, 11)};
        trekant_venstre(f, 9);
        // The last and next figures are the first and previous ones mirrored, so the pairs stay
        // symmetric.
        if (nr == NavPanel::Sidste)
            f = spejlet(f);
        break;
    case NavPanel::Forrige:
    case NavPanel::Naeste:
        trekant_venstre(f, 7);
        if (nr == NavPanel::Naeste)
            f = spejlet(f);
        break;
    case NavPanel::Tilfoej: f = {F(5, 9, 11, 3), F(9, 5, 3, 11)}; break;
    case NavPanel::Gem: f = {F(5, 5, 10, 11), F(15, 6, 1, 10), A(8, 5, 5, 4), F(11, 6, 1, 2), L(7, 11, 7, 4)}; break;
    case NavPanel::Laas:
        f = {F(5, 10, 11, 7), L(10, 12, 1, 3)};
        if (laast)
            f.insert(f.end(), {F(8, 4, 5, 2), F(7, 5, 2, 5), F(12, 5, 2, 5)});
        else // the left leg lifted out of the body
            f.insert(f.end(), {F(8, 2, 5, 2), F(7, 3, 2, 4), F(12, 3, 2, 7)});
        break;
    case NavPanel::Gaa:
        f = {F(7, 4, 7, 10),  F(7, 14, 3, 1), F(11, 14, 3, 1), F(7, 15, 2, 1),
             F(12, 15, 2, 1), F(7, 16, 1, 1), F(13, 16, 1, 1), L(9, 5, 1, 7)};
        break;
    case NavPanel::Kolbred:
        f = {F(4, 5, 1, 11), F(16, 5, 1, 11), F(6, 10, 9, 1), F(7, 9, 1, 3),
             F(8, 8, 1, 5),  F(13, 9, 1, 3),  F(12, 8, 1, 5)};
        break;
    case NavPanel::Tabel:
        if (!tabel_paa) { // a grid: switch to the table
            for (int y = 4; y <= 16; y += 3)
                f.push_back(F(4, y, 13, 1));
            for (int x : {4, 8, 12, 16})
                f.push_back(F(x, 4, 1, 13));
        } else { // two captioned fields: switch back to the fields
            for (int y : {3, 11})
                f.insert(
                    f.end(),
                    {F(4, y, 6, 1), F(4, y + 2, 13, 1), F(4, y + 5, 13, 1), F(4, y + 2, 1, 4), F(16, y + 2, 1, 4)});
        }
        break;
    default: break;
    }
    return f;
}

// A linear scan that matches keys regardless of letter case; when two keys differ only by case,
// the first in the map's key order wins. A missing key yields the default.
QVariant hent(const QVariantMap &m, const QString &navn, const QVariant &standard)
{
    for (auto it = m.begin(); it != m.end(); ++it)
        if (it.key().compare(navn, Qt::CaseInsensitive) == 0)
            return it.value();
    return standard;
}

} // namespace

NavPanel::NavPanel(QWidget *parent)
    : QWidget(parent)
{
    // The static initialiser installs the accessibility factory once per process, on the first
    // panel constructed.
    static const bool fabrik_installeret = [] {
        QAccessible::installFactory(navPanelTilgaengelighed);
        return true;
    }();
    Q_UNUSED(fabrik_installeret);

    setObjectName(QStringLiteral("navPanel"));
    setMouseTracking(true);
    // The window's shortcut keys reach the buttons (klik); the strip itself takes no focus.
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(K);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Every button starts at its index times K; placer then moves the text buttons and the two
    // right-aligned ones.
    for (int i = 0; i < antal_knapper; ++i)
        m_knap[i].venstre = i * K;
    // The text buttons start disabled, matching the defaults laes_egenskaber uses.
    m_knap[TekstOK].enabled = false;
    m_knap[TekstAnnuller].enabled = false;
    placer();
}

NavPanel::~NavPanel() = default;

bool NavPanel::knapEnabled(int nr) const
{
    // The column-width button's own flag in m_knap is never consulted; it is enabled only while
    // the table view is on and the window offers it.
    if (nr == Kolbred)
        return m_tabel_paa && m_kolbred;
    return nr >= 0 && nr < antal_knapper && m_knap[nr].enabled;
}

void NavPanel::setKnapEnabled(int nr, bool enabled)
{
    // An unchanged flag returns early, so no repaint is queued for it.
    if (nr < 0 || nr >= antal_knapper || nr == Kolbred || m_knap[nr].enabled == enabled)
        return;
    m_knap[nr].enabled = enabled;
    // Disabling the framed button flattens the frame so a disabled button shows none;
    // m_knaptrykket still names it.
    if (!enabled && nr == m_knaptrykket)
        m_ramme = Ramme::Flad;
    update();
}

void NavPanel::setKnapKolbredEnabled(bool on)
{
    m_kolbred = on;
    update();
}

void NavPanel::setLaast(bool laast)
{
    m_laast = laast;
    // Only the lock button's figure depends on m_laast, so only its field is repainted.
    update(knapFelt(Laas));
}

// Also hides or shows the column-width button, so that a window that refuses the table view
// leaves no column-width button behind.
void NavPanel::setTabelPaa(bool paa)
{
    m_tabel_paa = paa;
    update();
}

void NavPanel::setFontSize(qreal punkter)
{
    // A zero or negative size is ignored and the previous size kept.
    if (punkter <= 0)
        return;
    m_font_size = punkter;
    placer();
}

void NavPanel::saetTekst(int i, const QString &tekst)
{
    m_tekst[i] = tekst;
    // The caption decides the text button's width, so the layout is redone.
    placer();
}

QFont NavPanel::tekstFont() const
{
    QFont f = font();
    f.setPointSizeF(m_font_size);
    return f;
}

// The text buttons follow button 8 side by side; the last two buttons keep to the right edge.
void NavPanel::placer()
{
    const QFontMetrics fm(tekstFont());
    // The text buttons begin after button 8, at 9 * 21 = 189. A 30-pixel caption gives width 39,
    // so the second starts at 228; an empty caption gets width 0 and takes no room.
    int x = TekstOK * K;
    for (int i = 0; i < 2; ++i) {
        KnapData &k = m_knap[TekstOK + i];
        k.venstre = x;
        k.bredde = m_tekst[i].isEmpty() ? 0 : fm.horizontalAdvance(m_tekst[i]) + tekst_luft;
        x += k.bredde;
    }
    m_knap[Kolbred].venstre = width() - 2 * K;
    m_knap[Tabel].venstre = width() - K;
    // updateGeometry is called only when the minimum width changes, so repaints that keep the
    // width leave the layout alone; with both captions empty the minimum is 189 + 42 = 231.
    if (m_min_bredde != x + 2 * K) {
        m_min_bredde = x + 2 * K;
        updateGeometry();
    }
    update();
}

QSize NavPanel::sizeHint() const
{
    return {m_min_bredde, K};
}

QRect NavPanel::knapFelt(int nr) const
{
    // An out-of-range number, including -1 for no button, gives an empty rectangle, so update and
    // tooltips on it do nothing.
    if (nr < 0 || nr >= antal_knapper)
        return {};
    return {m_knap[nr].venstre, 0, m_knap[nr].bredde, K};
}

bool NavPanel::knapVist(int nr) const
{
    switch (nr) {
    case TekstOK:
    case TekstAnnuller: return m_knap[nr].bredde > 0;
    case Kolbred:
    // Both right-aligned buttons show only while enabled; for the column-width button that means
    // table view on and offered.
    case Tabel: return knapEnabled(nr);
    default: return nr >= 0 && nr < antal_knapper;
    }
}

QString NavPanel::knapTooltip(int nr) const
{
    switch (nr) {
    case Laas: return m_laas_tekst;
    case TekstOK: return m_tekst_tip[0];
    case TekstAnnuller: return m_tekst_tip[1];
    default: return nr >= 0 && nr < antal_knapper ? QString::fromUtf8(faste_tips[nr]) : QString();
    }
}

// The right-aligned buttons lie on top when a narrow panel makes them overlap the others; a
// hidden column-width button lets the pointer through, a blank table button does not (its
// tooltip still shows).
int NavPanel::knapVed(int x) const
{
    // Returns -1 past the last button; a zero-width text button never matches, as its range is
    // empty.
    for (int nr = antal_knapper - 1; nr >= 0; --nr) {
        if (nr == Kolbred && !knapVist(Kolbred))
            continue;
        const KnapData &k = m_knap[nr];
        if (x >= k.venstre && x < k.venstre + k.bredde)
            return nr;
    }
    return -1;
}

bool NavPanel::aktiv(int nr) const
{
    // Excludes -1, disabled buttons and empty text buttons, so every pointer and klik action
    // passes through this test.
    return nr >= 0 && knapEnabled(nr) && m_knap[nr].bredde > 0;
}

void NavPanel::udfoer(int nr)
{
    switch (nr) {
    case Laas: Q_EMIT LaasClick(); break;
    case Gaa: Q_EMIT GaaClick(); break;
    case TekstOK: Q_EMIT TekstknapOK(); break;
    case TekstAnnuller: Q_EMIT TekstknapAnnuller(); break;
    case Kolbred: Q_EMIT SaetKolonneBredde(); break;
    case Tabel:
        // The view flag flips before TabelClick, so handlers already read the new state and the
        // next paint draws the other figure.
        m_tabel_paa = !m_tabel_paa;
        update();
        Q_EMIT TabelClick();
        break;
    default:
        // Plain navigation buttons report both the press and the click, in that order, from the
        // same press.
        Q_EMIT NavMouseDown(nr);
        Q_EMIT NavClick(nr);
        break;
    }
}

void NavPanel::mal_tryk(int nr)
{
    if (nr < 0 || nr >= antal_knapper)
        return;
    saetRamme(nr, Ramme::Trykket);
}

bool NavPanel::klik(int nr)
{
    if (!aktiv(nr))
        return false;
    // klik records the button as pressed but leaves m_ramme alone, so no frame appears unless
    // mal_tryk draws it.
    m_knaptrykket = nr;
    udfoer(nr);
    return true;
}

void NavPanel::saetRamme(int nr, Ramme ramme)
{
    // The previously framed button is repainted first so its frame is cleared before the new one
    // is drawn.
    if (m_knaptrykket >= 0)
        update(knapFelt(m_knaptrykket));
    m_knaptrykket = nr;
    m_ramme = ramme;
    if (nr >= 0)
        update(knapFelt(nr));
}

void NavPanel::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    // Once a frame shows, a pointer within kant pixels of any edge of the strip flattens it and
    // skips hit-testing.
    if (m_ramme != Ramme::Flad && (p.y() > K - kant || p.y() < kant || p.x() < kant || p.x() > width() - kant)) {
        saetRamme(m_knaptrykket, Ramme::Flad);
        return;
    }
    const int nr = knapVed(p.x());
    // Only an active button can be raised; over a disabled or empty button the candidate is -1 and
    // the frame goes flat.
    const int kandidat = aktiv(nr) ? nr : -1;
    if (kandidat != m_knaptrykket)
        saetRamme(kandidat, kandidat < 0 ? Ramme::Flad : Ramme::Haevet);
    else if (kandidat >= 0 && m_ramme == Ramme::Flad)
        saetRamme(kandidat, Ramme::Haevet);
}

// The button acts when it goes down, as the record windows expect; a double click is two presses.
void NavPanel::mousePressEvent(QMouseEvent *e)
{
    // Any mouse button draws the pressed frame, but only the left one acts.
    const int nr = knapVed(qRound(e->position().x()));
    if (!aktiv(nr))
        return;
    saetRamme(nr, Ramme::Trykket);
    if (e->button() == Qt::LeftButton)
        udfoer(nr);
}

void NavPanel::mouseReleaseEvent(QMouseEvent *)
{
    // Release and leaving flatten the frame but keep m_knaptrykket, which the windows read
    // afterwards.
    if (m_ramme != Ramme::Flad)
        saetRamme(m_knaptrykket, Ramme::Flad);
}

void NavPanel::leaveEvent(QEvent *)
{
    if (m_ramme != Ramme::Flad)
        saetRamme(m_knaptrykket, Ramme::Flad);
}

void NavPanel::resizeEvent(QResizeEvent *)
{
    placer();
}

void NavPanel::changeEvent(QEvent *e)
{
    // A font change alters caption widths, so layout is redone before the base class handles the
    // event.
    if (e->type() == QEvent::FontChange)
        placer();
    QWidget::changeEvent(e);
}

bool NavPanel::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *h = static_cast<QHelpEvent *>(e);
        // A position over no button gives -1, whose tooltip is empty; a blank table button still
        // hits and shows its tooltip.
        const int nr = knapVed(h->pos().x());
        const QString tip = knapTooltip(nr);
        if (tip.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(h->globalPos(), tip, this, knapFelt(nr));
        }
        // The event counts as handled even when no tip shows, so the base class does not show one.
        return true;
    }
    return QWidget::event(e);
}

void NavPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // Hidden buttons are skipped; the window-colour fill already covers their place.
    for (int nr = 0; nr < antal_knapper; ++nr)
        if (knapVist(nr))
            tegnKnap(p, nr);
    // The frame is drawn after every button so a right-aligned button overlapping it cannot paint
    // over it.
    if (m_ramme != Ramme::Flad && m_knaptrykket >= 0)
        tegnRamme(p, knapFelt(m_knaptrykket), m_ramme);
}

void NavPanel::tegnKnap(QPainter &p, int nr) const
{
    const QRect felt = knapFelt(nr);
    const bool enabled = knapEnabled(nr);
    const QColor baggrund = palette().color(QPalette::Window);
    p.fillRect(felt, baggrund);
    if (nr == TekstOK || nr == TekstAnnuller) {
        const QFont f = tekstFont();
        p.setFont(f);
        p.setPen(enabled ? sort : moerkegraa);
        // The baseline sits at the font's ascent plus the inset, so the caption's top is inset
        // from the strip's top by the same margin as from the left.
        p.drawText(felt.left() + tekst_indryk, tekst_indryk + QFontMetrics(f).ascent(), m_tekst[nr - TekstOK]);
        return;
    }
    // The figure is drawn at the button's top-left corner, so the same grid serves every place.
    const Figur fig = figur(nr, m_laast, m_tabel_paa);
    const QPoint o = felt.topLeft();
    // A disabled figure is embossed: a white copy one pixel down and right under a grey one.
    if (!enabled)
        for (const Del &d : fig)
            if (d.rolle == Rolle::Figur)
                p.fillRect(d.r.translated(o + QPoint(1, 1)), hvid);
    for (const Del &d : fig) {
        QColor c;
        switch (d.rolle) {
        case Rolle::Figur: c = enabled ? sort : moerkegraa; break;
        case Rolle::Lys: c = enabled ? baggrund : hvid; break;
        case Rolle::Accent: c = enabled ? oliven : moerkegraa; break;
        }
        p.fillRect(d.r.translated(o), c);
    }
}

void NavPanel::tegnRamme(QPainter &p, const QRect &f, Ramme ramme) const
{
    // Frames need two edges on each side, so fields narrower than four pixels get none.
    if (f.width() < 4)
        return;
    const int x = f.left(), y = f.top(), w = f.width(), h = f.height();
    // Edges: the outer and inner ones at left/top, the inner and outer ones at right/bottom.
    auto ydre_vo = [&](const QColor &c) {
        p.fillRect(x, y, w, 1, c);
        p.fillRect(x, y, 1, h, c);
    };
    auto indre_vo = [&](const QColor &c) {
        p.fillRect(x + 1, y + 1, w - 2, 1, c);
        p.fillRect(x + 1, y + 1, 1, h - 2, c);
    };
    auto indre_hn = [&](const QColor &c) {
        p.fillRect(x + 1, y + h - 2, w - 2, 1, c);
        p.fillRect(x + w - 2, y + 1, 1, h - 2, c);
    };
    auto ydre_hn = [&](const QColor &c) {
        p.fillRect(x, y + h - 1, w, 1, c);
        p.fillRect(x + w - 1, y, 1, h, c);
    };
    // A raised frame leaves the outer bottom and right edges untouched; a pressed one paints all
    // four, with black outermost at top and left.
    if (ramme == Ramme::Haevet) {
        indre_hn(moerkegraa);
        ydre_vo(moerkegraa);
        indre_vo(hvid);
    } else {
        ydre_hn(moerkegraa);
        indre_hn(hvid);
        ydre_vo(sort);
        indre_vo(moerkegraa);
    }
}

QVariantMap NavPanel::gem_egenskaber() const
{
    QVariantMap m;
    // enabled_navne covers buttons 0 to 8; the text and column-width buttons are written by name
    // after the loop.
    for (int nr = 0; nr < int(enabled_navne.size()); ++nr)
        m.insert(QString::fromUtf8(enabled_navne[nr]), knapEnabled(nr));
    m.insert(QStringLiteral("KnapTekstOK_Enabled"), knapEnabled(TekstOK));
    m.insert(QStringLiteral("KnapTekstAnnuller_Enabled"), knapEnabled(TekstAnnuller));
    m.insert(QStringLiteral("KnapKolbred_Enabled"), knapEnabled(Kolbred));
    m.insert(QStringLiteral("KnapKolbred"), m_kolbred);
    m.insert(QStringLiteral("KnapTekstOK"), m_tekst[0]);
    m.insert(QStringLiteral("KnapTekstAnnuller"), m_tekst[1]);
    m.insert(QStringLiteral("KnapTekstOKTooltip"), m_tekst_tip[0]);
    m.insert(QStringLiteral("KnapTekstAnnullerTooltip"), m_tekst_tip[1]);
    m.insert(QStringLiteral("KnapLåsTekst"), m_laas_tekst);
    m.insert(QStringLiteral("Låst"), m_laast);
    m.insert(QStringLiteral("TabelPå"), m_tabel_paa);
    // The font is stored as a QFont value; laes_egenskaber also accepts its string form.
    m.insert(QStringLiteral("Font"), font());
    m.insert(QStringLiteral("FontSize"), m_font_size);
    return m;
}

// "KnapKolbred_Enabled" is written for the design's sake but not read: the column-width button
// follows "TabelPå" and "KnapKolbred".
void NavPanel::laes_egenskaber(const QVariantMap &m)
{
    // Absent flags leave buttons 0 to 8 enabled and the text buttons disabled, and the record is
    // read as locked.
    for (int nr = 0; nr < int(enabled_navne.size()); ++nr)
        m_knap[nr].enabled = hent(m, QString::fromUtf8(enabled_navne[nr]), true).toBool();
    m_knap[TekstOK].enabled = hent(m, QStringLiteral("KnapTekstOK_Enabled"), false).toBool();
    m_knap[TekstAnnuller].enabled = hent(m, QStringLiteral("KnapTekstAnnuller_Enabled"), false).toBool();
    m_kolbred = hent(m, QStringLiteral("KnapKolbred"), false).toBool();
    m_tekst[0] = hent(m, QStringLiteral("KnapTekstOK"), QString()).toString();
    m_tekst[1] = hent(m, QStringLiteral("KnapTekstAnnuller"), QString()).toString();
    m_tekst_tip[0] = hent(m, QStringLiteral("KnapTekstOKTooltip"), QString()).toString();
    m_tekst_tip[1] = hent(m, QStringLiteral("KnapTekstAnnullerTooltip"), QString()).toString();
    m_laas_tekst = hent(m, QStringLiteral("KnapLåsTekst"), QString()).toString();
    m_laast = hent(m, QStringLiteral("Låst"), true).toBool();
    m_tabel_paa = hent(m, QStringLiteral("TabelPå"), false).toBool();
    const QVariant f = hent(m, QStringLiteral("Font"), QVariant());
    QFont font;
    // A font stored as text is parsed with QFont::fromString; an unparsable string leaves the
    // default font.
    if (f.typeId() == QMetaType::QFont)
        font = f.value<QFont>();
    else if (!f.toString().isEmpty())
        font.fromString(f.toString());
    // An absent font leaves the container's, as a default-constructed font inherits everything.
    setFont(f.isValid() ? font : QFont());
    const qreal stoerrelse = hent(m, QStringLiteral("FontSize"), 8.0).toDouble();
    m_font_size = stoerrelse > 0 ? stoerrelse : 8.0;
    // No frame survives a reload, and placer lays out the newly read captions and font.
    m_ramme = Ramme::Flad;
    placer();
}

} // namespace korvo::records
