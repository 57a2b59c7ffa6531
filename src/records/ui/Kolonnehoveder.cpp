/*
 * Places borrowed widgets over the sections of a horizontal header view. laan reparents a widget
 * into the viewport and remembers its former parent, and aflever returns every widget to its
 * recorded parent. placer lays each borrowed widget over its section and runs on section resize,
 * section count change, geometry change and header resize. The header grows to fit the tallest
 * borrowed widget, and a section with a borrowed widget paints only its frame.
 */
#include "records/ui/Kolonnehoveder.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

#include <algorithm>

namespace korvo::records {

Kolonnehoveder::Kolonnehoveder(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("kolonnehoveder"));
    // A press on a header is the header's own (search, plus, minus), never a column selection.
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionsMovable(false);
    connect(this, &QHeaderView::sectionResized, this, &Kolonnehoveder::placer);
    connect(this, &QHeaderView::sectionCountChanged, this, &Kolonnehoveder::placer);
    connect(this, &QHeaderView::geometriesChanged, this, &Kolonnehoveder::placer);
    // Horizontal scrolling moves the viewport's children along with it (QWidget::scroll).
}

void Kolonnehoveder::laan(int sektion, QWidget *hoved)
{
    if (!hoved)
        return;
    // QPointer entries turn null if either widget is deleted, and the loops in aflever, sizeHint
    // and placer skip null widgets.
    m_laan.insert(sektion, {hoved, hoved->parentWidget()});
    hoved->setParent(viewport());
    placer();
    // The header height depends on the borrowed widgets, so the layout is told the size hint
    // changed.
    updateGeometry();
}

void Kolonnehoveder::aflever()
{
    for (const Laan &l : std::as_const(m_laan))
        if (l.hoved) {
            l.hoved->setParent(l.ejer);
            // setParent leaves a widget hidden, so it must be shown again under its owner.
            l.hoved->show();
        }
    m_laan.clear();
    updateGeometry();
    viewport()->update();
}

QWidget *Kolonnehoveder::hoved(int sektion) const
{
    return m_laan.value(sektion).hoved;
}

QSize Kolonnehoveder::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    int h = 0;
    for (const Laan &l : m_laan)
        if (l.hoved)
            h = std::max(h, l.hoved->sizeHint().height());
    if (h > 0)
        s.setHeight(h + 2);
    return s;
}

void Kolonnehoveder::paintSection(QPainter *p, const QRect &rect, int sektion) const
{
    if (!hoved(sektion)) {
        QHeaderView::paintSection(p, rect, sektion);
        return;
    }
    // Only the frame: the lent header draws the caption.
    QStyleOptionHeader o;
    initStyleOption(&o);
    o.rect = rect;
    o.section = sektion;
    style()->drawControl(QStyle::CE_HeaderSection, &o, p, this);
}

void Kolonnehoveder::resizeEvent(QResizeEvent *e)
{
    QHeaderView::resizeEvent(e);
    placer();
}

void Kolonnehoveder::placer()
{
    // The section edges stay uncovered so that the header's own resize handle can be grabbed.
    const int kant = std::max(1, style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this));
    for (auto it = m_laan.cbegin(); it != m_laan.cend(); ++it) {
        QWidget *h = it->hoved;
        if (!h)
            continue;
        const int s = it.key();
        const int bredde = sectionSize(s) - 2 * kant;
        // A section past the count, a hidden section, or one no wider than twice the margin hides
        // its widget instead of giving it a width of zero or less; with kant 4, an 8-pixel section
        // gives 0 and hides.
        if (s >= count() || isSectionHidden(s) || bredde <= 0) {
            h->hide();
            continue;
        }
        const int hoejde = h->sizeHint().height();
        // Centred vertically and clamped to 0 when the widget is taller than the viewport; x comes
        // from sectionViewportPosition, which already includes the horizontal scroll offset.
        h->setGeometry(sectionViewportPosition(s) + kant, std::max(0, (viewport()->height() - hoejde) / 2), bredde,
                       hoejde);
        h->show();
    }
}

} // namespace korvo::records
