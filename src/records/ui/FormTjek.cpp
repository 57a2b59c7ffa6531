/*
 * Shows the fields of a record whose versions clash and lets the user choose, per field, between
 * their own edit (1) and the current stored text (2). The dialog holds a reference to a list. The
 * list row, the radio buttons and the two bulk buttons all write the valgt member of the entry at
 * the same index. vis redisplays the three texts and the choice for a row. vaelg_versioner runs
 * the dialog modally on a copy and writes the copy back only on accept.
 */
#include "records/ui/FormTjek.h"

#include "records/ui/Dialogvagt.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvo::records {

FormTjek::FormTjek(const QString &titel, QList<Sammenstoedsfelt> &felter, QWidget *parent)
    : QDialog(parent)
    , m_felter(felter)
    , m_liste(new QListWidget(this))
    , m_foer(new QPlainTextEdit(this))
    , m_mine(new QPlainTextEdit(this))
    , m_nu(new QPlainTextEdit(this))
    , m_brug_mine(new QRadioButton(QStringLiteral("Benyt i dette felt"), this))
    , m_brug_nu(new QRadioButton(QStringLiteral("Benyt i dette felt"), this))
{
    setObjectName(QStringLiteral("FormTjek"));
    setWindowTitle(titel);
    auto *label = new QLabel(
        QStringLiteral(
            "Posten er blevet ændret af en anden bruger, mens du redigerede den.\nI listen herunder kan du se de "
            "felter, hvor der er forskel på de tre versioner: Den du rettede i, den med dine rettelser og den "
            "nuværende med den anden brugers rettelser.\nVælg et felt på listen for at se de tre versioner af "
            "netop dette felts indhold og vælg hvilken version, der skal gemmes med knapperne til højre."),
        this);
    label->setWordWrap(true);
    // The versions are for reading only; the choice is made with the radio buttons.
    for (QPlainTextEdit *e : {m_foer, m_mine, m_nu})
        e->setReadOnly(true);
    m_liste->setObjectName(QStringLiteral("feltListe"));
    // Rows are added in list order, so a list row number is also the index into m_felter.
    for (const Sammenstoedsfelt &f : std::as_const(m_felter))
        m_liste->addItem(f.overskrift);
    auto *gruppe = new QButtonGroup(this);
    // The button ids are the values stored in valgt, the same 1 and 2 that the bulk buttons write.
    gruppe->addButton(m_brug_mine, 1);
    gruppe->addButton(m_brug_nu, 2);

    auto *gitter = new QGridLayout;
    gitter->addWidget(new QLabel(QStringLiteral("Felter"), this), 0, 0);
    gitter->addWidget(m_liste, 1, 0, 5, 1);
    gitter->addWidget(new QLabel(QStringLiteral("Før dine rettelser"), this), 0, 1);
    gitter->addWidget(m_foer, 1, 1);
    gitter->addWidget(new QLabel(QStringLiteral("Efter dine rettelser"), this), 2, 1);
    gitter->addWidget(m_mine, 3, 1);
    gitter->addWidget(m_brug_mine, 3, 2);
    gitter->addWidget(new QLabel(QStringLiteral("Nu - efter en andens rettelser"), this), 4, 1);
    gitter->addWidget(m_nu, 5, 1);
    gitter->addWidget(m_brug_nu, 5, 2);

    auto *alle_mine = new QPushButton(QStringLiteral("Benyt alle mine ændringer"), this);
    auto *ingen_mine = new QPushButton(QStringLiteral("Ignorér alle mine ændringer"), this);
    // There is only OK and no Cancel button, so the dialog is rejected only by Esc or by closing
    // the window.
    auto *knapper = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    knapper->addButton(alle_mine, QDialogButtonBox::ActionRole);
    knapper->addButton(ingen_mine, QDialogButtonBox::ActionRole);

    auto *lag = new QVBoxLayout(this);
    lag->addWidget(label);
    lag->addLayout(gitter);
    lag->addWidget(knapper);

    connect(m_liste, &QListWidget::currentRowChanged, this, &FormTjek::vis);
    connect(gruppe, &QButtonGroup::idClicked, this, [this](int id) {
        const int r = m_liste->currentRow();
        // With no current row, a click on a radio button changes nothing.
        if (r >= 0)
            m_felter[r].valgt = id;
    });
    auto alle = [this](int valg) {
        for (Sammenstoedsfelt &f : m_felter)
            f.valgt = valg;
        // Redraws the shown row so its radio buttons reflect the bulk change.
        vis(m_liste->currentRow());
    };
    connect(alle_mine, &QPushButton::clicked, this, [alle] { alle(1); });
    connect(ingen_mine, &QPushButton::clicked, this, [alle] { alle(2); });
    connect(knapper, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Selecting row 0 fires currentRowChanged, which fills the panes through vis; with an empty
    // list the panes stay blank.
    if (!m_felter.isEmpty())
        m_liste->setCurrentRow(0);
    resize(700, 480);
}

void FormTjek::vis(int raekke)
{
    // Guards against the -1 that currentRowChanged sends when there is no current row.
    if (raekke < 0 || raekke >= m_felter.size())
        return;
    const Sammenstoedsfelt &f = m_felter.at(raekke);
    m_foer->setPlainText(f.foer);
    m_mine->setPlainText(f.mine);
    m_nu->setPlainText(f.nu);
    m_brug_mine->setChecked(f.valgt == 1);
    m_brug_nu->setChecked(f.valgt == 2);
}

bool vaelg_versioner(const QString &titel, QList<Sammenstoedsfelt> &felter, QWidget *parent, Dialogstak *dialoger)
{
    // The dialog works on a copy: a cancelled dialog leaves the choices as they were.
    QList<Sammenstoedsfelt> valg = felter;
    FormTjek dialog(titel, valg, parent);
    Dialogvagt vagt(dialoger, &dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only an accepted dialog copies the choices back to the caller's list.
    felter = valg;
    return true;
}

} // namespace korvo::records
