/*
 * Shows the category window: a tree of the shown category systems, a search list and a description
 * of the chosen category. aabn reads the user's systems into m_systemer, which is passed to every
 * tree, search and description query, and then builds the top level. Child nodes are loaded only
 * when a node is first expanded or selected, and a role marks nodes already loaded. vis_kategori
 * writes the description and walks the tree to the category through find_knude, filling each level
 * on the way. Create, edit and delete run through FormKategori and slet_kategori. ok accepts only
 * a selected category that can be chosen, and leaves its number and text for valgt() and
 * valgt_tekst().
 */
#include "registers/ui/FormKategorier.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "registers/ui/FormKategori.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvo::registers {

namespace {

// Data roles on column 0: the category number, whether the children have been loaded, and whether
// the category can be chosen.
constexpr int RolleNr = Qt::UserRole;
constexpr int RolleFyldt = Qt::UserRole + 1;
constexpr int RolleValgbar = Qt::UserRole + 2;

// Each item is made without children. The indicator policy shows an expand arrow from har_boern,
// so the user can expand the item and fyld can then load its children.
QTreeWidgetItem *knude(const Kategoriknude &k)
{
    auto *i = new QTreeWidgetItem(QStringList {k.tekst});
    i->setData(0, RolleNr, k.kategori.autonr);
    i->setData(0, RolleValgbar, k.kategori.kan_vaelges());
    i->setChildIndicatorPolicy(k.har_boern ? QTreeWidgetItem::ShowIndicator
                                           : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return i;
}

} // namespace

FormKategorier::FormKategorier(db::Database &db, Registerbruger &bruger, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_trae(new QTreeWidget(this))
    , m_system(new QLabel(QStringLiteral("Aktuelt kategorisystem: "), this))
    , m_find(new QLineEdit(this))
    , m_fundne_etiket(new QLabel(QStringLiteral("Fundne kategorier"), this))
    , m_fundne(new QListWidget(this))
    , m_valgt_boks(new QTextBrowser(this))
    , m_ret(new QPushButton(QStringLiteral("&Ret"), this))
    , m_slet(new QPushButton(QStringLiteral("&Slet"), this))
{
    setObjectName(QStringLiteral("FormKategorier"));
    setWindowTitle(QStringLiteral("Kategorier"));
    m_trae->setObjectName(QStringLiteral("kategoriTrae"));
    m_trae->setHeaderHidden(true);
    m_find->setObjectName(QStringLiteral("findKategoriEdit"));
    m_find->setPlaceholderText(QStringLiteral("Skriv en del af navnet og tryk Enter"));
    m_fundne->setObjectName(QStringLiteral("fundneKategorier"));
    m_fundne_etiket->setObjectName(QStringLiteral("fundneEtiket"));
    m_valgt_boks->setObjectName(QStringLiteral("valgtKategori"));
    m_ret->setObjectName(QStringLiteral("retKnap"));
    m_slet->setObjectName(QStringLiteral("sletKnap"));
    auto *opret = new QPushButton(QStringLiteral("&Opret"), this);
    opret->setObjectName(QStringLiteral("opretKnap"));
    auto *indst = new QPushButton(QStringLiteral("Indstillinger"), this);
    indst->setObjectName(QStringLiteral("indstillingerKnap"));
    auto *nulstil = new QPushButton(QStringLiteral("Nulstil"), this);
    nulstil->setObjectName(QStringLiteral("nulstilKnap"));
    auto *knapper = new QDialogButtonBox(this);
    knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("okKnap"));
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);

    auto *venstre = new QVBoxLayout;
    venstre->addWidget(m_system);
    venstre->addWidget(m_trae, 1);
    auto *hoejre = new QVBoxLayout;
    hoejre->addWidget(new QLabel(QStringLiteral("Find kategori"), this));
    hoejre->addWidget(m_find);
    hoejre->addWidget(m_fundne_etiket);
    hoejre->addWidget(m_fundne, 1);
    hoejre->addWidget(new QLabel(QStringLiteral("Valgt kategori"), this));
    hoejre->addWidget(m_valgt_boks, 1);
    auto *rediger = new QHBoxLayout;
    for (QPushButton *k : {opret, m_ret, m_slet, indst, nulstil})
        rediger->addWidget(k);
    rediger->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(venstre, 1);
    top->addLayout(hoejre, 1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top, 1);
    l->addLayout(rediger);
    l->addWidget(knapper);

    // Expanding an item loads its children on demand.
    connect(m_trae, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *i) { fyld(i); });
    connect(m_trae, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *i) { knude_valgt(i); });
    connect(m_find, &QLineEdit::returnPressed, this, &FormKategorier::soeg);
    // Search hits carry the category number in Qt::UserRole. Row -1 and a number of 0 are ignored.
    connect(m_fundne, &QListWidget::currentRowChanged, this, [this](int r) {
        const qint64 nr = r >= 0 ? m_fundne->item(r)->data(Qt::UserRole).toLongLong() : 0;
        if (nr > 0)
            vis_kategori(nr);
    });
    connect(opret, &QPushButton::clicked, this, &FormKategorier::opret);
    connect(m_ret, &QPushButton::clicked, this, &FormKategorier::ret);
    connect(m_slet, &QPushButton::clicked, this, &FormKategorier::slet);
    // The settings change which systems are shown, so the tree is rebuilt only when they are
    // accepted.
    connect(indst, &QPushButton::clicked, this, [this] {
        if (indstillinger())
            byg_trae();
    });
    // Rebuilds the tree, collapsing all loaded levels, then reopens the category that was shown.
    // The number is saved first because byg_trae selects the first top-level item, which changes
    // m_valgt.
    connect(nulstil, &QPushButton::clicked, this, [this] {
        const qint64 nr = m_valgt;
        byg_trae();
        if (nr > 0)
            vis_kategori(nr);
    });
    connect(knapper, &QDialogButtonBox::accepted, this, &FormKategorier::ok);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter in the search box searches; it does not close the window.
    for (QPushButton *k : findChildren<QPushButton *>())
        k->setAutoDefault(false);
    resize(900, 600);
}

// The settings dialog gets m_systemer by reference and updates it on OK, so a following byg_trae
// already sees the new choice.
bool FormKategorier::indstillinger()
{
    FormKategoriindstillinger f(m_db, m_bruger, m_systemer, this);
    return f.exec() == QDialog::Accepted;
}

bool FormKategorier::aabn(qint64 kategori, const QString &tekst)
{
    m_systemer = laes_kategorisystemer(m_db, m_bruger.bruger);
    // Every system hidden: the settings first; cancelling them closes the way in, it does not
    // open the settings again.
    if (!systemfilter(m_systemer) && !indstillinger())
        return false;
    byg_trae();
    // A category number wins over the text. The text is trimmed, and a search runs only when
    // something is left.
    if (kategori > 0)
        vis_kategori(kategori);
    else if (!tekst.trimmed().isEmpty()) {
        m_find->setText(tekst.trimmed());
        soeg();
    }
    return true;
}

// Parent 0 asks for the top level. Selecting the first item emits currentItemChanged, and
// knude_valgt then loads and shows that item.
void FormKategorier::byg_trae()
{
    m_trae->clear();
    for (const Kategoriknude &k : kategoriboern(m_db, 0, m_systemer))
        m_trae->addTopLevelItem(knude(k));
    if (m_trae->topLevelItemCount() > 0)
        m_trae->setCurrentItem(m_trae->topLevelItem(0));
}

void FormKategorier::fyld(QTreeWidgetItem *k)
{
    // RolleFyldt makes the load happen once per item; without it, each expand would add the
    // children again.
    if (!k || k->data(0, RolleFyldt).toBool())
        return;
    k->setData(0, RolleFyldt, true);
    for (const Kategoriknude &b : kategoriboern(m_db, k->data(0, RolleNr).toLongLong(), m_systemer))
        k->addChild(knude(b));
}

// Each number from kategorikaede is looked for among the children of the previous match, starting
// at the top level, so the list must run from the root down to the category. Each match is filled
// so the next step can find its children. A number that is not in the tree returns nullptr, and
// the search stops there.
QTreeWidgetItem *FormKategorier::find_knude(qint64 kategori)
{
    QTreeWidgetItem *k = nullptr;
    for (const qint64 nr : kategorikaede(m_db, kategori)) {
        QTreeWidgetItem *fundet = nullptr;
        const int antal = k ? k->childCount() : m_trae->topLevelItemCount();
        for (int i = 0; i < antal && !fundet; ++i) {
            QTreeWidgetItem *b = k ? k->child(i) : m_trae->topLevelItem(i);
            if (b->data(0, RolleNr).toLongLong() == nr)
                fundet = b;
        }
        if (!fundet)
            return nullptr;
        // Expanding the previous level shows the path. fyld has already run for that level, so the
        // itemExpanded handler adds nothing.
        if (k)
            k->setExpanded(true);
        fyld(fundet);
        k = fundet;
    }
    return k;
}

void FormKategorier::vis_kategori(qint64 kategori)
{
    const Kategoribeskrivelse b = kategoribeskrivelse(m_db, kategori, m_systemer);
    QString h
        = QStringLiteral("<table><tr><td><i>System</i>&nbsp;&nbsp;</td><td>%1</td></tr>").arg(b.system.toHtmlEscaped());
    for (const auto &[kode, navn] : b.linjer)
        h += QStringLiteral("<tr><td>%1&nbsp;&nbsp;</td><td>%2</td></tr>")
                 .arg(kode.toHtmlEscaped(), navn.toHtmlEscaped());
    h += QStringLiteral("</table>");
    m_valgt_boks->setHtml(h);
    // m_valgt is set even when the node is not in the tree, so ok still checks for a current item.
    m_valgt = kategori;
    m_system->setText(QStringLiteral("Aktuelt kategorisystem: ") + b.system);
    QTreeWidgetItem *k = find_knude(kategori);
    if (!k) {
        if (m_bruger.meddelelser && !systemfilter(m_systemer).value_or(QString()).isEmpty())
            m_bruger.meddelelser->information(
                QStringLiteral("Den valgte kategori kan ikke vises, fordi den indgår i kategorisystemet %1, som du har "
                               "valgt at skjule")
                    .arg(b.system));
        return;
    }
    // Signals are blocked so that moving the selection does not call knude_valgt, which would call
    // vis_kategori again.
    m_trae->blockSignals(true);
    m_trae->setCurrentItem(k);
    m_trae->blockSignals(false);
    m_trae->scrollToItem(k);
    m_ret->setEnabled(true);
    // Editing is allowed only once a category has been shown in the tree.
    m_slet->setEnabled(true); // sub-categories stay when their parent goes
}

void FormKategorier::knude_valgt(QTreeWidgetItem *k)
{
    if (!k)
        return;
    fyld(k);
    const qint64 nr = k->data(0, RolleNr).toLongLong();
    // find_knude fills each node itself, so blocking itemExpanded here loses nothing; it only
    // keeps the tree's signals quiet during the walk.
    m_trae->blockSignals(true);
    vis_kategori(nr);
    m_trae->blockSignals(false);
}

void FormKategorier::soeg()
{
    // Blocked while refilling so that clearing the list does not fire currentRowChanged on stale
    // rows.
    m_fundne->blockSignals(true);
    m_fundne->clear();
    const Kategorisoegning s = soeg_kategorier(m_db, m_find->text(), m_systemer);
    for (const records::Valgmulighed &v : s.kategorier) {
        auto *i = new QListWidgetItem(v.tekst, m_fundne);
        i->setData(Qt::UserRole, v.data);
    }
    m_fundne->blockSignals(false);
    // An empty label from the search falls back to the default heading.
    m_fundne_etiket->setText(s.etiket.isEmpty() ? QStringLiteral("Fundne kategorier") : s.etiket);
    // A single hit is selected at once, and because signals are on again, it is shown straight
    // away.
    if (s.kategorier.size() == 1)
        m_fundne->setCurrentRow(0);
}

void FormKategorier::opret()
{
    QTreeWidgetItem *k = m_trae->currentItem();
    // The current node is offered as the parent; with nothing selected, 0 allows only a new
    // system.
    FormKategori f(m_db, m_bruger, k ? k->data(0, RolleNr).toLongLong() : 0, 0, this);
    if (f.exec() != QDialog::Accepted)
        return;
    // The systems are read again, since the new category may have started a new system, and then
    // the tree is rebuilt and the stored category shown.
    m_systemer = laes_kategorisystemer(m_db, m_bruger.bruger);
    byg_trae();
    vis_kategori(f.gemt());
}

void FormKategorier::ret()
{
    QTreeWidgetItem *k = m_trae->currentItem();
    if (!k)
        return;
    const qint64 nr = k->data(0, RolleNr).toLongLong();
    // An edit passes parent 0, because FormKategori takes the parent from the stored row.
    FormKategori f(m_db, m_bruger, 0, nr, this);
    if (f.exec() != QDialog::Accepted)
        return;
    m_systemer = laes_kategorisystemer(m_db, m_bruger.bruger);
    byg_trae();
    vis_kategori(nr);
}

void FormKategorier::slet()
{
    QTreeWidgetItem *k = m_trae->currentItem();
    if (!k)
        return;
    try {
        if (slet_kategori(m_db, k->data(0, RolleNr).toLongLong(), k->text(0),
                          {m_bruger.rettigheder, m_bruger.bekraeftelser(), m_bruger.meddelelser, m_bruger.status})) {
            // Only this item, with any children already loaded under it, leaves the view; the tree
            // is not rebuilt. The selection and description are cleared.
            delete k;
            m_valgt = 0;
            m_valgt_boks->clear();
        }
    } catch (const KorvoFejl &f) {
        if (m_bruger.meddelelser)
            m_bruger.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormKategorier.CommandSlet_Click"));
    }
}

void FormKategorier::ok()
{
    QTreeWidgetItem *k = m_trae->currentItem();
    // Both a shown category and a current tree item are needed.
    if (m_valgt <= 0 || !k) {
        if (m_bruger.meddelelser)
            m_bruger.meddelelser->information(QStringLiteral("Du skal vælge en kategori"));
        return;
    }
    // Items stored with RolleValgbar false, the categories without a code, cannot be chosen.
    if (!k->data(0, RolleValgbar).toBool()) {
        if (m_bruger.meddelelser)
            m_bruger.meddelelser->information(QStringLiteral(
                "Kategorier uden kode er kun ment som hjælp til overskueligheden - de kan ikke vælges."));
        return;
    }
    m_valgt_tekst = k->text(0);
    accept();
}

} // namespace korvo::registers
