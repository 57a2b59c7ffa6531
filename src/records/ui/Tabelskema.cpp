#include "records/ui/Tabelskema.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Postvindue.h"
#include "records/Tabelmodel.h"
#include "records/Tabelroller.h"
#include "records/ui/Kolonnehoveder.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>

namespace korvo::records {

namespace {

// 210 twips; a row dragged lower than this, or to within 500 twips of the view's height, keeps
// its height.
constexpr int MindsteRaekkehoejde = 14;
constexpr int Frirum = 33;

// Paints a changed or invalid cell in its field's colour and edits a choice as a drop-down list
// and a long text as several lines.
class Celledelegat : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        const QVariant farve = i.data(FarveRolle);
        if (farve.isValid())
            o->backgroundBrush = QColor::fromRgb(QRgb(farve.toUInt()));
    }

    QWidget *createEditor(QWidget *foraelder, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        const QVariantList valg = i.data(ValgRolle).toList();
        if (!valg.isEmpty()) {
            auto *c = new QComboBox(foraelder);
            for (const QVariant &v : valg)
                c->addItem(v.toList().value(0).toString(), v.toList().value(1));
            return c;
        }
        if (i.data(Qt::EditRole).toString().contains(QLatin1Char('\n')) || i.data(MemoRolle).toBool()) {
            auto *t = new QPlainTextEdit(foraelder);
            t->setTabChangesFocus(true);
            return t;
        }
        return QStyledItemDelegate::createEditor(foraelder, o, i);
    }

    void setEditorData(QWidget *e, const QModelIndex &i) const override
    {
        if (auto *c = qobject_cast<QComboBox *>(e))
            c->setCurrentIndex(c->findData(i.data(ValgtRolle)));
        else if (auto *t = qobject_cast<QPlainTextEdit *>(e))
            t->setPlainText(i.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(e, i);
    }

    void setModelData(QWidget *e, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        if (auto *c = qobject_cast<QComboBox *>(e)) {
            if (c->currentIndex() >= 0)
                m->setData(i, c->currentData());
        } else if (auto *t = qobject_cast<QPlainTextEdit *>(e)) {
            if (t->toPlainText() != i.data(Qt::EditRole).toString())
                m->setData(i, t->toPlainText());
        } else {
            QStyledItemDelegate::setModelData(e, m, i);
        }
    }

    void updateEditorGeometry(QWidget *e, const QStyleOptionViewItem &o, const QModelIndex &) const override
    {
        QRect r = o.rect;
        // A long text gets room below its cell within the view; a cell scrolled out of view
        // takes its editor with it, out of sight, until it comes back.
        if (qobject_cast<QPlainTextEdit *>(e) && e->parentWidget() && r.top() >= 0) {
            const int bund = e->parentWidget()->height();
            r.setHeight(std::max(r.height(), std::min(r.height() * 5, bund - r.top())));
        }
        e->setGeometry(r);
    }
};

} // namespace

Tabelskema::Tabelskema(Postvindue &kontrol, QWidget *parent)
    : QTableView(parent)
    , m_kontrol(kontrol)
    , m_model(new Tabelmodel(kontrol, this))
    , m_hoveder(new Kolonnehoveder(this))
    , m_gem(new QTimer(this))
{
    setHorizontalHeader(m_hoveder);
    m_gem->setSingleShot(true);
    m_gem->setInterval(400);
    connect(m_gem, &QTimer::timeout, this, &Tabelskema::gem_bredder);
    setObjectName(QStringLiteral("tabelvisning"));
    setModel(m_model);
    setItemDelegate(new Celledelegat(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumSectionSize(MindsteRaekkehoejde);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &Tabelskema::raekkehoejde);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (m_bredder_sat)
            m_gem->start();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_bredder_sat)
            gendan_bredder();
        foelg_post();
    });
    connect(&m_kontrol, &Postvindue::post_vist, this, &Tabelskema::foelg_post);
    foelg_post();
}

void Tabelskema::foelg_post()
{
    const int r = m_model->aktuel_raekke();
    if (r < 0)
        return;
    m_foelger = true;
    const int k = currentIndex().isValid() ? currentIndex().column() : 0;
    // Closes an open editor first: its text goes to the field it belongs to.
    if (currentIndex().row() != r)
        setCurrentIndex(m_model->index(r, k));
    m_foelger = false;
}

void Tabelskema::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_foelger || !current.isValid())
        return;
    if (current.row() != m_model->aktuel_raekke()) {
        bool flyttet = false;
        try {
            flyttet = m_model->vaelg_raekke(current.row());
        } catch (const KorvoFejl &e) {
            if (platform::Meddelelser *m = m_kontrol.omgivelser().meddelelser)
                m->fejl(e.tekst(), QStringLiteral("Fejl i Gridstyring.Enter_Cell"));
        }
        // A refused move puts the grid back on the record the fields show.
        if (!flyttet)
            QTimer::singleShot(0, this, &Tabelskema::foelg_post);
    }
    Q_EMIT felt_valgt(m_model->felt(current.column()));
}

void Tabelskema::keyPressEvent(QKeyEvent *e)
{
    // Enter moves on to the next cell as a text box's Enter leaves the field.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != EditingState) {
        const QModelIndex i = currentIndex();
        if (i.isValid() && (model()->flags(i) & Qt::ItemIsEditable)) {
            edit(i);
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

void Tabelskema::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The open editor is placed anew for where its cell now is.
    updateEditorGeometries();
}

void Tabelskema::raekkehoejde(int raekke, int, int ny)
{
    QHeaderView *v = verticalHeader();
    if (ny == v->defaultSectionSize())
        return;
    {
        // One height for all rows; without the blocker every row would report its resize.
        const QSignalBlocker stille(v);
        if (ny <= MindsteRaekkehoejde || ny >= viewport()->height() - Frirum)
            v->resizeSection(raekke, v->defaultSectionSize());
        else
            v->setDefaultSectionSize(ny);
    }
    updateGeometries();
    viewport()->update();
    v->viewport()->update();
    const QModelIndex i = currentIndex();
    if (i.isValid() && rowViewportPosition(i.row()) + rowHeight(i.row()) > viewport()->height())
        scrollTo(i, PositionAtTop);
}

void Tabelskema::standardbredder()
{
    int sum = 0;
    for (int k = 0; k < m_model->columnCount(); ++k)
        sum += m_model->vaegt(k);
    if (sum == 0)
        return;
    const int plads = viewport()->width() > 50 ? viewport()->width() : width() - 20;
    m_bredder_sat = false;
    for (int k = 0; k < m_model->columnCount(); ++k)
        setColumnWidth(k, std::max(30, m_model->vaegt(k) * plads / sum));
    m_bredder_sat = true;
    gem_bredder();
}

void Tabelskema::gendan_bredder()
{
    QList<int> b;
    try {
        b = gemte_kolonnebredder(m_kontrol.db(), m_kontrol.omgivelser().bruger, m_kontrol.tabel());
    } catch (const KorvoFejl &) {
    }
    if (b.size() != m_model->columnCount()) {
        standardbredder();
        return;
    }
    m_bredder_sat = false;
    for (int k = 0; k < b.size(); ++k)
        setColumnWidth(k, std::max(20, b.at(k)));
    m_bredder_sat = true;
}

void Tabelskema::gem_bredder()
{
    QList<int> b;
    for (int k = 0; k < m_model->columnCount(); ++k)
        b << columnWidth(k);
    try {
        gem_kolonnebredder(m_kontrol.db(), m_kontrol.omgivelser().bruger, m_kontrol.tabel(), b);
    } catch (const KorvoFejl &) {
        // Widths are a convenience: a busy database keeps them for the next change.
    }
}

} // namespace korvo::records
