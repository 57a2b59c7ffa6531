/*
 * Draws a fixed-height caption strip and turns mouse presses on it into signals. opstil works out
 * the layout from the current width, the visible buttons and the lamp. The painting, the area hit
 * tests and vistTekst all call it afresh, so they always agree. Setters store their value and
 * request a repaint. Those that change the caption or font size also call updateGeometry, so
 * layouts ask for a new size hint.
 */
#include "records/ui/Felthoved.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace korvo::records {

namespace {

// 210 twips per button and lamp; 30 twips of margin; the lamp's room is 240 twips in all.
constexpr int knap = 14;
constexpr int margen = 2;
// Room reserved at the left for the lamp: one button width plus the margin.
constexpr int lampe_rum = 16;

// The colour of buttons and lamp while the header is inactive.
const QColor graa(128, 128, 128);

// Drops the last character, never half of a surrogate pair.
void fjern_sidste(QString &s)
{
    s.chop(s.size() >= 2 && s.back().isLowSurrogate() && s[s.size() - 2].isHighSurrogate() ? 2 : 1);
}

} // namespace

Felthoved::Felthoved(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("felthoved"));
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(hoejde);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The widget starts with the default caption as its accessible name. setCaption keeps the two
    // in step.
    setAccessibleName(m_caption);
}

void Felthoved::setCaption(const QString &caption)
{
    m_caption = caption;
    setAccessibleName(caption);
    updateGeometry();
    update();
}

void Felthoved::setCaptionKort(const QString &kort)
{
    m_caption_kort = kort;
    update();
}

void Felthoved::setStatus(bool status)
{
    // An unchanged value causes no repaint.
    if (m_status == status)
        return;
    m_status = status;
    update();
}

void Felthoved::setHarKriterium(bool har)
{
    if (m_har_kriterium == har)
        return;
    m_har_kriterium = har;
    update();
}

void Felthoved::setKnapPlus(bool vis)
{
    m_plus = vis;
    update();
}

void Felthoved::setKnapMinus(bool vis)
{
    m_minus = vis;
    update();
}

void Felthoved::setKnapSoeg(bool vis)
{
    m_soeg = vis;
    update();
}

void Felthoved::setAktiv(bool aktiv)
{
    m_aktiv = aktiv;
    update();
}

void Felthoved::setFontSize(qreal punkter)
{
    // Zero or negative sizes are ignored, and the previous size stays.
    if (punkter <= 0)
        return;
    m_font_size = punkter;
    updateGeometry();
    update();
}

void Felthoved::setTekstbredde(Tekstbredde maal)
{
    m_tekstbredde = std::move(maal);
    update();
}

QFont Felthoved::tekstFont() const
{
    QFont f = font();
    f.setPointSizeF(m_font_size);
    return f;
}

int Felthoved::maal(const QString &tekst) const
{
    // With no function handed in, text is measured with the caption font at m_font_size.
    return m_tekstbredde ? m_tekstbredde(tekst) : QFontMetrics(tekstFont()).horizontalAdvance(tekst);
}

// The caption when it fits, else the short caption; whichever it is loses characters from the
// end until it fits.
Felthoved::Opstilling Felthoved::opstil() const
{
    // For example, at width 100 with plus, minus and lamp shown: the buttons take 28, rum is 100 -
    // 28 - 16 = 56, and text starts at x 14. Without the lamp, rum is 70 and text starts at x 2.
    // When rum is 0 or less, the text stays empty and caption_bredde stays 0.
    const int knapper = (m_plus ? knap : 0) + (m_minus ? knap : 0);
    const int rum = width() - knapper - (m_soeg ? lampe_rum : margen);
    Opstilling o;
    o.tekst_x = m_soeg ? knap : margen;
    if (rum <= 0)
        return o;
    o.tekst = m_caption;
    // The short caption is used only when the full one does not fit and a short one exists.
    if (maal(o.tekst) > rum && !m_caption_kort.isEmpty())
        o.tekst = m_caption_kort;
    while (!o.tekst.isEmpty() && maal(o.tekst) > rum)
        fjern_sidste(o.tekst);
    // The caption area covers the text, a margin and the lamp. Text 40 pixels wide with the lamp
    // gives 56.
    o.caption_bredde = maal(o.tekst) + margen + (m_soeg ? knap : 0);
    return o;
}

QString Felthoved::vistTekst() const
{
    return opstil().tekst;
}

QRect Felthoved::omraadeFelt(Omraade omraade) const
{
    switch (omraade) {
    // The caption area begins at x 0. Plus sits at the right edge; minus sits left of plus, or at
    // the edge when plus is hidden.
    case CaptionOmraade: return {0, 0, opstil().caption_bredde, hoejde};
    case PlusOmraade: return m_plus ? QRect(width() - knap, 0, knap, hoejde) : QRect();
    case MinusOmraade: return m_minus ? QRect(width() - knap * (m_plus ? 2 : 1), 0, knap, hoejde) : QRect();
    default: return {};
    }
}

Felthoved::Omraade Felthoved::omraadeVed(QPoint p) const
{
    // Only x is compared, since the strip has one fixed height. A zero-width area, such as a
    // hidden button, is skipped. The first area hit wins.
    for (Omraade o : {CaptionOmraade, MinusOmraade, PlusOmraade}) {
        const QRect r = omraadeFelt(o);
        if (r.width() > 0 && p.x() >= r.left() && p.x() <= r.right())
            return o;
    }
    return Ingen;
}

QSize Felthoved::sizeHint() const
{
    // The hint reserves room for the full caption, the lamp and both buttons, whichever are shown.
    return {maal(m_caption) + lampe_rum + 2 * knap, hoejde};
}

// The areas react when the mouse button goes down, as the windows expect.
void Felthoved::mousePressEvent(QMouseEvent *e)
{
    switch (omraadeVed(e->position().toPoint())) {
    // The caption reacts even when inactive.
    case CaptionOmraade: Q_EMIT MouseUp(e->modifiers(), e->button()); break;
    case MinusOmraade:
        if (m_aktiv)
            Q_EMIT MinusKnap();
        break;
    case PlusOmraade:
        if (m_aktiv) {
            // The flag is true for any button other than the left one, or when Shift, Ctrl or Alt
            // is held.
            const bool med_tast = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            Q_EMIT plusknap(e->button() != Qt::LeftButton || med_tast);
        }
        break;
    case Ingen: break;
    }
}

void Felthoved::changeEvent(QEvent *e)
{
    // A new font changes the measured widths, so the size hint and the layout are redone.
    if (e->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(e);
}

void Felthoved::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor baggrund = palette().color(QPalette::Window);
    const QColor glyf = m_aktiv ? QColor(Qt::black) : graa;
    // The background is filled first; the lamp, the text and then the buttons are drawn over it.
    p.fillRect(rect(), baggrund);
    if (m_soeg)
        tegnLampe(p, glyf);

    const Opstilling o = opstil();
    if (!o.tekst.isEmpty()) {
        const QFont f = tekstFont();
        p.setFont(f);
        p.setPen(Qt::black);
        // Drawing the baseline at the font's ascent puts the top of the text at y 0.
        p.drawText(o.tekst_x, QFontMetrics(f).ascent(), o.tekst);
    }

    for (Omraade omr : {PlusOmraade, MinusOmraade}) {
        const QRect r = omraadeFelt(omr);
        if (r.width() == 0)
            continue;
        // Each button's area is refilled with the background, covering anything beneath it.
        p.fillRect(r, baggrund);
        // The minus bar is 9 by 1 pixels at y 6. Plus adds a 1 by 9 bar at x + 6, which crosses it
        // at its middle.
        p.fillRect(r.left() + 2, 6, 9, 1, glyf);
        if (omr == PlusOmraade)
            p.fillRect(r.left() + 6, 2, 1, 9, glyf);
    }
}

// A circle of radius 4 round the pixel (5, 6); lit red, green for a condition that is switched
// off, a ring when there is no condition.
void Felthoved::tegnLampe(QPainter &p, const QColor &glyf) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF midte(5.5, 6.5);
    const QPointF glimt(6.5, 5.5);
    // Status wins over a switched-off condition, so the lamp is red whenever Status is set.
    const bool lys = m_status || m_har_kriterium;
    if (lys) {
        p.setPen(m_status ? glyf : QColor(0, 153, 0));
        p.setBrush(m_status ? QColor(255, 0, 0) : QColor(128, 255, 128));
        p.drawEllipse(midte, 4, 4);
        p.setPen(QPen(m_status ? QColor(255, 128, 128) : QColor(0, 255, 0), 2));
        p.setBrush(Qt::NoBrush);
        // A small highlight circle just up and to the right of the centre.
        p.drawEllipse(glimt, 1, 1);
    } else {
        p.setPen(glyf);
        p.setBrush(glyf);
        p.drawEllipse(midte, 4, 4);
        const QColor baggrund = palette().color(QPalette::Window);
        p.setPen(baggrund);
        p.setBrush(baggrund);
        // The ring comes from painting a smaller circle in the background colour over the filled
        // one.
        p.drawEllipse(midte, 2, 2);
    }
    // The painter state is restored before the two white pixels, so they are drawn without
    // antialiasing on exact pixels.
    p.restore();
    if (lys) {
        p.fillRect(5, 5, 1, 1, Qt::white);
        p.fillRect(6, 4, 1, 1, Qt::white);
    }
}

} // namespace korvo::records
