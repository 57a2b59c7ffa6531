/*
 * A hand-painted window-bar button: a raised frame that looks pressed while its window is open, an
 * optional lamp that is red when status is on and a dark ring when it is off, and a caption that
 * switches to the short caption when the full one does not fit. Layout is worked out in twips
 * through caption_start, vis_kort_caption and er_lampeklik, with pixels converted by TwipsPrPixel.
 * A left press records whether it hit the lamp, and a release inside the enabled button emits
 * LampeKlik or Click. Each setter stores its value and repaints.
 */
#include "app/ui/Minim_knap.h"

#include "app/Vinduesknapper.h"

#include <QMouseEvent>
#include <QPainter>

namespace korvo::app {

namespace {

constexpr int Tpp = TwipsPrPixel;
const QColor Moerk(128, 128, 128);

} // namespace

// A white top and left edge with a dark bottom and right edge looks raised; when trykket the
// colours swap and the button looks sunk.
void tegn_knapramme(QPainter &p, const QRect &r, bool trykket)
{
    p.setPen(trykket ? Moerk : Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(trykket ? Qt::white : Moerk);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

Minim_knap::Minim_knap(QWidget *parent)
    : QWidget(parent)
    , m_baggrund(palette().color(QPalette::Button))
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    setFont(f);
    // paintEvent fills the whole rect itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Minim_knap::setCaption(const QString &c)
{
    m_caption = c;
    update();
}

void Minim_knap::setCaptionKort(const QString &c)
{
    m_caption_kort = c;
    update();
}

void Minim_knap::setStatus(bool s)
{
    // An unchanged value causes no repaint.
    if (m_status == s)
        return;
    m_status = s;
    update();
}

void Minim_knap::setAaben(bool a)
{
    if (m_aaben == a)
        return;
    m_aaben = a;
    update();
}

void Minim_knap::setLampe(bool l)
{
    m_lampe = l;
    update();
}

void Minim_knap::setCentreret(bool c)
{
    m_centreret = c;
    update();
}

void Minim_knap::setBackColor(const QColor &c)
{
    m_baggrund = c;
    update();
}

void Minim_knap::setForeColor(const QColor &c)
{
    m_tekstfarve = c;
    update();
}

int Minim_knap::tekststart(const QString &tekst) const
{
    // The text width and the button width go to caption_start in twips, and the result is divided
    // back to pixels with integer truncation.
    const int bredde = fontMetrics().horizontalAdvance(tekst) * Tpp;
    return caption_start(m_lampe, m_centreret, bredde, width() * Tpp) / Tpp;
}

QString Minim_knap::vistTekst() const
{
    const int bredde = fontMetrics().horizontalAdvance(m_caption) * Tpp;
    const int start = caption_start(m_lampe, m_centreret, bredde, width() * Tpp);
    // The full caption's width from its start position decides; the short caption is shown only
    // when vis_kort_caption says the full one runs past the edge.
    return vis_kort_caption(bredde, start, width() * Tpp) ? m_caption_kort : m_caption;
}

void Minim_knap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_baggrund);
    // Pressed while open, its contents a pixel lower.
    tegn_knapramme(p, rect(), m_aaben);
    const int ned = m_aaben ? 1 : 0;

    if (m_lampe) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        // The lamp's geometry is given in twips and divided to pixels, then moved down with the
        // pressed contents.
        const QPointF midte(135.0 / Tpp, 150.0 / Tpp + ned);
        const double r = 60.0 / Tpp;
        if (m_status) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 0, 0));
            p.drawEllipse(midte, r, r);
            p.setPen(QColor(255, 128, 128));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(150.0 / Tpp, 135.0 / Tpp + ned), 15.0 / Tpp, 15.0 / Tpp);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // Two small white dots placed by pixel offsets from the centre.
            p.drawEllipse(QPointF(midte.x() + 1, midte.y() - 1.5), 0.6, 0.6);
            p.drawEllipse(QPointF(midte.x() - 1.5, midte.y() + 1), 0.4, 0.4);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(76, 76, 76));
            p.drawEllipse(midte, r, r);
            p.setBrush(m_baggrund);
            // A disk in the background colour over the dark one leaves a ring.
            p.drawEllipse(midte, 30.0 / Tpp, 30.0 / Tpp);
        }
        p.restore();
    }

    const QString tekst = vistTekst();
    p.setPen(isEnabled() ? m_tekstfarve : Moerk);
    // The baseline sits 60 twips down plus the font ascent, one pixel lower while open.
    p.drawText(tekststart(tekst), 60 / Tpp + ned + fontMetrics().ascent(), tekst);
}

void Minim_knap::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_trykket = true;
    // Whether the click hits the lamp is fixed at press time, so the release emits the signal
    // matching where the press landed.
    m_lampetryk = er_lampeklik(int(e->position().x() * Tpp), m_lampe);
}

void Minim_knap::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_trykket)
        return;
    m_trykket = false;
    // A release outside the button or on a disabled button ends the press without a signal.
    if (!isEnabled() || !rect().contains(e->position().toPoint()))
        return;
    if (m_lampetryk)
        Q_EMIT LampeKlik();
    else
        Q_EMIT Click();
}

void Minim_knap::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Emitted after the base handling, so receivers see the new size.
    Q_EMIT stoerrelseAendret();
}

} // namespace korvo::app
