/*
 * A modal pick list that shows each Valgmulighed's text and keeps its data in UserRole. The first
 * row starts selected, and OK or a double-click accepts. valgt and valgt_tekst then read the
 * current row, giving -1 and an empty text when the list was empty.
 */
#include "records/ui/FormListeOpslag.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvo::records {

FormListeOpslag::FormListeOpslag(const QString &titel, const QList<Valgmulighed> &valg, QWidget *parent)
    : QDialog(parent)
    , m_liste(new QListWidget(this))
{
    setWindowTitle(titel);
    setObjectName(QStringLiteral("FormListeOpslag"));
    m_liste->setObjectName(QStringLiteral("ListeOpslag"));
    for (const Valgmulighed &v : valg) {
        auto *punkt = new QListWidgetItem(v.tekst, m_liste);
        punkt->setData(Qt::UserRole, v.data);
    }
    // With an empty list this leaves no current row, and valgt() then returns -1.
    m_liste->setCurrentRow(0);
    auto *knapper = new QDialogButtonBox(this);
    knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    connect(knapper, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_liste, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_liste);
    l->addWidget(knapper);
    resize(420, 320);
}

qint64 FormListeOpslag::valgt() const
{
    const QListWidgetItem *p = m_liste->currentItem();
    return p ? p->data(Qt::UserRole).toLongLong() : -1;
}

QString FormListeOpslag::valgt_tekst() const
{
    const QListWidgetItem *p = m_liste->currentItem();
    return p ? p->text() : QString();
}

} // namespace korvo::records
