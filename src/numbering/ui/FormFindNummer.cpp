/*
 * A dialog that lists free numbers in a range. The user types a start and an end. soeg asks the
 * caller's brugte function for the used numbers, and ledige_numre turns them into the free ones
 * shown. ok takes the selected number into m_valgt and accepts. The list stays disabled until a
 * search finds something, and ok reads nothing from a disabled list, so OK only yields a number
 * found by a search.
 */
#include "numbering/ui/FormFindNummer.h"

#include "numbering/Ledigenumre.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvo::numbering {

FormFindNummer::FormFindNummer(std::function<QList<qint64>(qint64, qint64)> brugte, qint64 start,
                               platform::Meddelelser &med, QWidget *parent)
    : QDialog(parent)
    , m_brugte(std::move(brugte))
    , m_med(med)
    , m_start(new QLineEdit(QString::number(start > 0 ? start : 1), this))
    , m_slut(new QLineEdit(QStringLiteral("0"), this))
    , m_soeg(new QPushButton(QStringLiteral("&Søg"), this))
    , m_liste(new QListWidget(this))
{
    setObjectName(QStringLiteral("FormFindNummer"));
    setWindowTitle(QStringLiteral("Find gyldigt nummer"));
    auto *forklaring = new QLabel(find_nummer_forklaring(), this);
    forklaring->setWordWrap(true);
    m_start->setObjectName(QStringLiteral("startEdit"));
    m_slut->setObjectName(QStringLiteral("slutEdit"));
    m_soeg->setObjectName(QStringLiteral("soegKnap"));
    m_liste->setObjectName(QStringLiteral("ledigeListe"));
    QFont fed = m_start->font();
    fed.setBold(true);
    m_start->setFont(fed);
    m_liste->setEnabled(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Start ved"), m_start);
    form->addRow(QStringLiteral("Slut ved"), m_slut);
    auto *annuller = new QPushButton(QStringLiteral("Annullér"), this);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okKnap"));
    ok->setDefault(true);
    auto *knapper = new QHBoxLayout;
    knapper->addWidget(m_soeg);
    knapper->addStretch();
    knapper->addWidget(annuller);
    knapper->addWidget(ok);
    auto *l = new QVBoxLayout(this);
    l->addWidget(forklaring);
    l->addLayout(form);
    l->addWidget(m_liste);
    l->addLayout(knapper);
    connect(m_soeg, &QPushButton::clicked, this, &FormFindNummer::soeg);
    connect(annuller, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &FormFindNummer::ok);
    connect(m_liste, &QListWidget::itemDoubleClicked, this, &FormFindNummer::ok);
    resize(380, 460);
}

void FormFindNummer::soeg()
{
    bool ok_start = false, ok_slut = false;
    // Both trimmed texts must parse as whole numbers. Empty or other text gives a warning and no
    // search.
    const qint64 start = m_start->text().trimmed().toLongLong(&ok_start);
    const qint64 slut = m_slut->text().trimmed().toLongLong(&ok_slut);
    if (!ok_start || !ok_slut) {
        m_med.advarsel(QStringLiteral("Du skal skrive et tal i begge felter, ellers kan du ikke søge."));
        return;
    }
    // The button is disabled and relabelled while searching. It is restored afterwards, also after
    // a caught KorvoFejl.
    m_soeg->setEnabled(false);
    m_soeg->setText(QStringLiteral("Leder ..."));
    m_liste->clear();
    try {
        // brugte is asked from at least 1, but ledige_numre gets the typed start unchanged: a
        // start of -5 calls brugte(1, slut) and ledige_numre(..., -5, slut).
        const QList<qint64> ledige = ledige_numre(m_brugte(std::max<qint64>(start, 1), slut), start, slut);
        for (const qint64 n : ledige)
            m_liste->addItem(QString::number(n));
        // An empty result leaves the list disabled, so ok then warns instead of accepting.
        // Otherwise the first free number is preselected.
        m_liste->setEnabled(!ledige.isEmpty());
        if (ledige.isEmpty())
            m_med.information(ingen_ledige_tekst());
        else
            m_liste->setCurrentRow(0);
    } catch (const KorvoFejl &f) {
        m_med.fejl(f.tekst(), QStringLiteral("Fejl i FormFindNummer.CommandSoeg_Click"));
    }
    m_soeg->setText(QStringLiteral("&Søg"));
    m_soeg->setEnabled(true);
}

void FormFindNummer::ok()
{
    // Double-clicking a list item also lands here.
    const QListWidgetItem *i = m_liste->isEnabled() ? m_liste->currentItem() : nullptr;
    if (!i) {
        m_med.advarsel(QStringLiteral("Du skal vælge et nummer på listen, inden du trykker OK."));
        return;
    }
    // Each item text came from QString::number, so it converts back to the same number.
    m_valgt = i->text().toLongLong();
    accept();
}

} // namespace korvo::numbering
