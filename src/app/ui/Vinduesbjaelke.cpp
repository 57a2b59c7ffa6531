/*
 * Draws the window bar and turns presses into its signals. Every position is in twips and is made
 * pixels by px, which divides by TwipsPrPixel and drops the remainder. The constructor places the
 * fixed buttons and one Minim_knap per window, then lays them out once with omlaeg, which the main
 * window calls again with its own width.
 */
#include "app/ui/Vinduesbjaelke.h"

#include "app/Vinduesknapper.h"
#include "app/ui/Minim_knap.h"
#include "meta/Tabelnavne.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace korvo::app {

namespace {

constexpr int Tpp = TwipsPrPixel;

// Truncates: if TwipsPrPixel is 15, px(315) is 21 and px(320) is also 21.
int px(int twips)
{
    return twips / Tpp;
}

constexpr int Hoejde = 315;

} // namespace

Modusknap::Modusknap(const QString &bogstav, QWidget *parent)
    : QWidget(parent)
    , m_bogstav(bogstav)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    f.setBold(true);
    setFont(f);
}

void Modusknap::setAktiv(bool a)
{
    m_aktiv = a;
    update();
}

void Modusknap::setBaggrund(const QColor &c)
{
    m_baggrund = c;
    update();
}

void Modusknap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_baggrund);
    tegn_knapramme(p, rect(), m_aktiv);
    // Off (a dialog is open) it looks off, as the window buttons do.
    p.setPen(isEnabled() ? QColor(Qt::black) : QColor(128, 128, 128));
    // Pressed look: while the mode is active the letter moves one pixel right and down, to match
    // the sunken frame.
    p.drawText(rect().translated(m_aktiv ? 1 : 0, m_aktiv ? 1 : 0), Qt::AlignCenter, m_bogstav);
}

void Modusknap::mouseReleaseEvent(QMouseEvent *e)
{
    // Only a left-button release still inside the button counts, so pressing and dragging off
    // cancels the press; a disabled button never signals.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && isEnabled())
        Q_EMIT Click();
}

Vinduesbjaelke::Vinduesbjaelke(QWidget *parent)
    : QWidget(parent)
    , m_j(new Modusknap(QStringLiteral("J"), this))
    , m_s(new Modusknap(QStringLiteral("S"), this))
    , m_gendan(new QPushButton(QStringLiteral("Gendan"), this))
    , m_alle(new Minim_knap(this))
{
    setObjectName(QStringLiteral("vinduesbjaelke"));
    // The buttons sit at y = 1 and are px(315) tall, so the two extra pixels leave one free row
    // above and below them.
    setFixedHeight(px(Hoejde) + 2);
    m_j->setObjectName(QStringLiteral("OptionModusJ"));
    m_s->setObjectName(QStringLiteral("OptionModusS"));
    m_gendan->setObjectName(QStringLiteral("CommandGendan"));
    m_alle->setObjectName(QStringLiteral("Felthovedtotal"));
    m_j->setGeometry(px(30), 1, px(315), px(315));
    m_s->setGeometry(px(360), 1, px(315), px(315));
    // 825 twips wide, so Gendan ends 15 twips before the all-criteria button at 1530.
    m_gendan->setGeometry(px(690), 1, px(1530 - 15 - 690), px(315));
    m_gendan->setContextMenuPolicy(Qt::CustomContextMenu);
    m_gendan->setFocusPolicy(Qt::NoFocus);
    m_alle->setGeometry(px(1530), 1, px(315), px(315));
    m_alle->setCaption(QString());
    m_alle->setCaptionKort(QString());
    m_alle->setAaben(false);
    m_j->setToolTip(QStringLiteral("Organisér efter journaler"));
    m_s->setToolTip(QStringLiteral("Organisér efter samlinger"));
    m_alle->setToolTip(QStringLiteral("Alle søgekriterier"));

    for (int i = 0; i < AntalVinduesknapper; ++i) {
        auto *k = new Minim_knap(this);
        k->setObjectName(QStringLiteral("Minim_knap%1").arg(i));
        k->setTabel(i);
        k->setCaption(meta::tabelnavn(i, meta::Navneform::Flertal));
        k->setCaptionKort(meta::tabelnavn(i, meta::Navneform::Kort));
        k->setLampe(har_lampe(i));
        k->setAaben(false);
        k->setToolTip(k->caption());
        connect(k, &Minim_knap::Click, this, [this, i] { Q_EMIT knapKlik(i); });
        connect(k, &Minim_knap::LampeKlik, this, [this, i] { Q_EMIT lampeKlik(i); });
        m_knapper[size_t(i)] = k;
    }

    connect(m_j, &Modusknap::Click, this, [this] { Q_EMIT modusKlik(0); });
    connect(m_s, &Modusknap::Click, this, [this] { Q_EMIT modusKlik(2); });
    connect(m_gendan, &QPushButton::clicked, this, &Vinduesbjaelke::gendanKlik);
    connect(m_gendan, &QWidget::customContextMenuRequested, this, [this] {
        // Emitted before the pop-up opens, so a listener can fill or update the menu first; with
        // no menu set, only the signal happens.
        Q_EMIT gendanMenuVist();
        // 330 twips is the button's 315 plus a 15-twip gap, so the menu opens just below Gendan.
        if (m_gendan_menu)
            m_gendan_menu->popup(m_gendan->mapToGlobal(QPoint(0, px(330))));
    });
    connect(m_alle, &Minim_knap::Click, this, &Vinduesbjaelke::alleKriterierKlik);
    connect(m_alle, &Minim_knap::LampeKlik, this, &Vinduesbjaelke::alleKriterierKlik);
    omlaeg(1200);
}

void Vinduesbjaelke::omlaeg(int hovedbredde)
{
    const int enhed = knapenhed(hovedbredde * Tpp);
    // The window buttons start after the all-criteria button, at 1530 + 315 + 15 = 1860 twips;
    // each next one starts its width plus 15 twips further right.
    int x = 1530 + 315 + 15;
    for (int i = 0; i < AntalVinduesknapper; ++i) {
        const int b = knapbredde(i, enhed);
        m_knapper[size_t(i)]->setGeometry(px(x), 1, px(b), px(Hoejde));
        x += b + 15;
    }
}

} // namespace korvo::app
