/*
 * A dialog for picking a journal as a tree of years with their unlocked journals. Each year node
 * keeps its year in UserRole, and its children are read from the database the first time it
 * expands. Each journal node keeps its autonr in UserRole + 1. OK is enabled only while a journal
 * node is current, and valgt_journal reads that autonr back.
 */
#include "records/ui/FormFlyt.h"

#include "records/Flytning.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvo::records {

FormFlyt::FormFlyt(db::Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_trae(new QTreeWidget(this))
    , m_knapper(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("FormFlyt"));
    setWindowTitle(QStringLiteral("Flyt materiale"));
    m_trae->setObjectName(QStringLiteral("journalTrae"));
    m_trae->setHeaderHidden(true);
    m_knapper->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annullér"));
    m_knapper->button(QDialogButtonBox::Ok)->setEnabled(false);
    for (const int aar : journalaar(db)) {
        auto *node = new QTreeWidgetItem(m_trae, {QString::number(aar)});
        node->setData(0, Qt::UserRole, aar);
        // The expand arrow is shown before any children exist, so that the year can be opened at
        // all.
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    // A year's unlocked journals are read the first time it opens.
    connect(m_trae, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        // Journal nodes, and years already filled, are skipped, so each year is read at most once.
        if (node->parent() || node->childCount() > 0)
            return;
        for (const Journalvalg &j : ulaaste_journaler(m_db, node->data(0, Qt::UserRole).toInt())) {
            auto *barn = new QTreeWidgetItem(node, {QString::number(j.nummer)});
            barn->setData(0, Qt::UserRole + 1, j.autonr);
        }
        // A year with no unlocked journals loses its arrow.
        if (node->childCount() == 0)
            node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    });
    connect(m_trae, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem *node) {
        // A single click on a year opens or closes it. Journal nodes are left alone.
        if (!node->parent())
            node->setExpanded(!node->isExpanded());
    });
    connect(m_trae, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        m_knapper->button(QDialogButtonBox::Ok)->setEnabled(node && node->parent());
    });
    connect(m_knapper, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *lag = new QVBoxLayout(this);
    lag->addWidget(m_trae);
    lag->addWidget(m_knapper);
    resize(300, 400);
}

qint64 FormFlyt::valgt_journal() const
{
    const QTreeWidgetItem *node = m_trae->currentItem();
    // Only a child node is a journal; a year, or no current item, gives 0.
    return node && node->parent() ? node->data(0, Qt::UserRole + 1).toLongLong() : 0;
}

} // namespace korvo::records
