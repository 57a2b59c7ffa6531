/*
 * Builds a tree for choosing the record or event that a link points to. The top level holds tables
 * 0, 1, 2, 4 and 5, and their children are loaded only when a node is first expanded. udvid fills
 * a node from henvisningsgrupper or henvisningsbegivenheder and stores each node's role, table and
 * key as item data. Changing the current item enables OK only for record and event nodes and
 * copies their table and key into m_tabel and m_post, which the caller reads after accept.
 */
#include "records/ui/FormPostvalg.h"

#include "elements/Elementarter.h"
#include "meta/Tabelnavne.h"
#include "records/Begivenhedsredigering.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvo::records {

namespace {

// Item data: the role of a node, its table and key.
enum Rolle { Art = Qt::UserRole, Tabel, Noegle };
// These values are stored under the Art role; the OK button and udvid branch on them.
enum Knude { Tabelknude, Gruppe, Post, Begivenhedsknude };

} // namespace

FormPostvalg::FormPostvalg(db::Database &db, int rettigheder, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_rettigheder(rettigheder)
    , m_trae(new QTreeWidget(this))
    , m_knapper(new QDialogButtonBox(this))
{
    setWindowTitle(QStringLiteral("Vælg den post der henvises til"));
    setObjectName(QStringLiteral("FormPostvalg"));
    m_trae->setHeaderHidden(true);
    m_trae->setObjectName(QStringLiteral("PostTrae"));
    // Each table node gets an expand indicator while it is still empty, so the user can open it
    // and trigger the first load.
    for (const int t : {0, 1, 2, 4, 5}) {
        auto *p = new QTreeWidgetItem(m_trae, {meta::tabelnavn(t, meta::Navneform::Flertal)});
        p->setData(0, Art, Tabelknude);
        p->setData(0, Tabel, t);
        p->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    auto *ok = m_knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    // OK starts disabled because no record or event is current yet.
    ok->setEnabled(false);
    connect(m_trae, &QTreeWidget::itemExpanded, this, &FormPostvalg::udvid);
    // m_tabel and m_post change only when the new item is a record or event, so selecting a group
    // afterwards disables OK but keeps the last chosen values.
    connect(m_trae, &QTreeWidget::currentItemChanged, this, [this, ok](QTreeWidgetItem *p) {
        const int art = p ? p->data(0, Art).toInt() : -1;
        ok->setEnabled(art == Post || art == Begivenhedsknude);
        if (ok->isEnabled()) {
            m_tabel = p->data(0, Tabel).toInt();
            m_post = p->data(0, Noegle).toLongLong();
        }
    });
    connect(m_knapper, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_trae);
    l->addWidget(m_knapper);
    resize(480, 520);
}

void FormPostvalg::udvid(QTreeWidgetItem *punkt)
{
    // A node that already has children is not reloaded on later expansions.
    if (punkt->childCount() > 0)
        return;
    const int art = punkt->data(0, Art).toInt();
    const int tabel = punkt->data(0, Tabel).toInt();
    const auto tilfoej_poster = [&](QTreeWidgetItem *under, const QList<Henvisningsknude> &poster, int rolle) {
        for (const Henvisningsknude &k : poster) {
            auto *p = new QTreeWidgetItem(under, {k.tekst});
            p->setData(0, Art, rolle);
            p->setData(0, Tabel, k.tabel);
            p->setData(0, Noegle, k.autonr);
            if (rolle == Post)
                p->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    };
    if (art == Tabelknude) {
        const auto grupper = henvisningsgrupper(m_db, tabel);
        // Tables 4 and 5 skip the group level: the records of the first group hang directly under
        // the table node, and value(0) yields an empty group when there are none.
        if (tabel == 4 || tabel == 5) {
            tilfoej_poster(punkt, grupper.value(0).poster, Post);
        } else {
            for (const Henvisningsgruppe &g : grupper) {
                auto *gruppe = new QTreeWidgetItem(punkt, {g.tekst});
                gruppe->setData(0, Art, Gruppe);
                tilfoej_poster(gruppe, g.poster, Post);
            }
        }
    } else if (art == Post) {
        // A record's children are its events, filtered by the user's rights; they get no
        // indicator, so the tree ends there.
        tilfoej_poster(punkt, henvisningsbegivenheder(m_db, tabel, punkt->data(0, Noegle).toLongLong(), m_rettigheder),
                       Begivenhedsknude);
    }
    // When the query returned nothing the indicator is removed, so an empty node stops looking
    // expandable.
    if (punkt->childCount() == 0)
        punkt->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

} // namespace korvo::records
