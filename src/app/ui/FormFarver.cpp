/*
 * Colour-scheme dialog. For each coloured window it shows a sample label in the colour it had at
 * start and a "Ny farve" label in the edited colour. Radio buttons pick the scheme, and three
 * scrollbars set red, green and blue. m_valg holds the working choice and m_ved_start the schemes
 * as passed in. Every input changes m_valg and then calls vis, which redraws all widgets from it.
 * m_viser is set while vis runs, so the signals vis itself causes do not feed back into m_valg.
 */
#include "app/ui/FormFarver.h"

#include "meta/Tabelnavne.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace korvo::app {

namespace {

QString stil(const Rgb &f, bool valgt)
{
    // The colour goes in as the label's background; the chosen window's labels get a thicker red
    // border instead of the thin gray one.
    return QStringLiteral("background-color: rgb(%1,%2,%3); border: %4;")
        .arg(f.roed)
        .arg(f.groen)
        .arg(f.blaa)
        .arg(valgt ? QStringLiteral("2px solid red") : QStringLiteral("1px solid gray"));
}

} // namespace

FormFarver::FormFarver(const Farveskemaer &skemaer, int skema, QWidget *parent)
    : QDialog(parent)
    , m_valg(skemaer, skema)
    , m_ved_start(skemaer)
{
    setObjectName(QStringLiteral("FormFarver"));
    setWindowTitle(QStringLiteral("Vinduernes farver"));

    auto *prover = new QGridLayout;
    for (int v = 0; v < Farveskemaer::FarvedeVinduer; ++v) {
        auto *p = new QLabel(meta::tabelnavn(v, meta::Navneform::Flertal), this);
        p->setObjectName(QStringLiteral("LabelVindue%1").arg(v));
        p->setMinimumSize(140, 22);
        p->setAlignment(Qt::AlignCenter);
        auto *n = new QLabel(QStringLiteral("Ny farve"), this);
        n->setObjectName(QStringLiteral("LabelNy%1").arg(v));
        n->setMinimumSize(70, 22);
        n->setAlignment(Qt::AlignCenter);
        // Both labels of a row go through eventFilter, so clicking either one picks that window.
        p->installEventFilter(this);
        n->installEventFilter(this);
        prover->addWidget(p, v, 0);
        prover->addWidget(n, v, 1);
        m_prover[size_t(v)] = p;
        m_nye[size_t(v)] = n;
    }

    auto *skemaboks = new QGroupBox(QStringLiteral("Farveskema"), this);
    auto *skemalag = new QVBoxLayout(skemaboks);
    const QStringList navne = Farveskemaer::skemanavne();
    for (int s = 0; s < Farveskemaer::AntalSkemaer; ++s) {
        auto *k = new QRadioButton(navne[s], skemaboks);
        k->setObjectName(QStringLiteral("OptionSkema%1").arg(s));
        skemalag->addWidget(k);
        // Only the button being turned on acts, and not while vis is setting it.
        connect(k, &QRadioButton::toggled, this, [this, s](bool til) {
            if (til && !m_viser) {
                m_valg.vis_skema(s);
                vis();
            }
        });
        m_skemaknapper[size_t(s)] = k;
    }

    auto *skyderlag = new QGridLayout;
    const QString farvenavne[3] = {QStringLiteral("Rød"), QStringLiteral("Grøn"), QStringLiteral("Blå")};
    for (int i = 0; i < 3; ++i) {
        auto *s = new QScrollBar(Qt::Horizontal, this);
        s->setObjectName(QStringLiteral("HScroll%1").arg(i));
        s->setRange(0, 255);
        s->setPageStep(10);
        s->setMinimumWidth(200);
        auto *v = new QLabel(this);
        v->setMinimumWidth(70);
        skyderlag->addWidget(new QLabel(farvenavne[i], this), i, 0);
        skyderlag->addWidget(s, i, 1);
        skyderlag->addWidget(v, i, 2);
        connect(s, &QScrollBar::valueChanged, this, &FormFarver::skyder_flyttet);
        m_skydere[size_t(i)] = s;
        m_vaerdier[size_t(i)] = v;
    }

    auto *knapper = new QDialogButtonBox(this);
    auto *ok = knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("CommandOK"));
    auto *annuller = knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    annuller->setObjectName(QStringLiteral("CommandAnnuller"));
    connect(knapper, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *hoejre = new QVBoxLayout;
    hoejre->addWidget(skemaboks);
    hoejre->addLayout(skyderlag);
    hoejre->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(prover);
    top->addLayout(hoejre);
    auto *lag = new QVBoxLayout(this);
    lag->addLayout(top);
    lag->addWidget(knapper);
    vis();
}

void FormFarver::vis()
{
    m_viser = true;
    const int skema = m_valg.skema();
    // Checking the scheme's button emits toggled, which m_viser turns into a no-op.
    m_skemaknapper[size_t(skema)]->setChecked(true);
    for (int v = 0; v < Farveskemaer::FarvedeVinduer; ++v) {
        const bool valgt = v == m_valg.valgt_vindue();
        // The left label always shows the colour from the start, the right one the edited colour,
        // so the two can be compared.
        m_prover[size_t(v)]->setStyleSheet(stil(m_ved_start.farve(skema, v), valgt));
        m_nye[size_t(v)]->setStyleSheet(stil(m_valg.skemaer().farve(skema, v), valgt));
    }
    const Rgb f = m_valg.valgt_farve();
    const int vaerdi[3] = {f.roed, f.groen, f.blaa};
    for (int i = 0; i < 3; ++i) {
        // The sliders are disabled when m_valg says the chosen colour cannot be changed, but they
        // still show its values.
        m_skydere[size_t(i)]->setEnabled(m_valg.kan_aendres());
        m_skydere[size_t(i)]->setValue(vaerdi[i]);
        // The value is shown in decimal and as two upper-case hex digits; for example, 171 gives
        // "171  (AB)".
        m_vaerdier[size_t(i)]->setText(
            QStringLiteral("%1  (%2)").arg(vaerdi[i]).arg(vaerdi[i], 2, 16, QLatin1Char('0')).toUpper());
    }
    m_viser = false;
}

void FormFarver::skyder_flyttet()
{
    if (m_viser)
        return;
    // The three slider values together become the new colour of the chosen window, and then
    // everything is redrawn.
    m_valg.saet_farve({m_skydere[0]->value(), m_skydere[1]->value(), m_skydere[2]->value()});
    vis();
}

bool FormFarver::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        for (int v = 0; v < Farveskemaer::FarvedeVinduer; ++v) {
            // A press on either label of a window selects that window and is consumed; all other
            // events go on to QDialog's filter.
            if (o == m_prover[size_t(v)] || o == m_nye[size_t(v)]) {
                m_valg.vaelg_vindue(v);
                vis();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace korvo::app
