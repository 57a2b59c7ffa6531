/*
 * A browser for the place register, where the user picks, creates, edits, deletes or replaces
 * places. The tree is filled lazily: byg_trae adds the root places, and fyld loads a node's
 * children the first time that node is expanded or selected. Group nodes carry key 0 and a type,
 * and they are filled together with their parent. Choosing a tree node goes through knude_valgt to
 * vis_detaljer, which sets m_valgt and renders the details. Choosing a search hit goes through
 * vis_sted, which also opens the tree along the place's chain. Every query is given m_bygget_med,
 * the place view the tree was built with. A delete can switch the window into replacement mode
 * (m_erstattes), where the delete button becomes "Ret til" and its next press replaces the old
 * place with the selected one.
 */
#include "registers/ui/FormSteder.h"

#include "elements/Registerhierarki.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "registers/Steder.h"
#include "registers/ui/FormSted.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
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

constexpr int RolleSted = Qt::UserRole; // the place's key; 0 on a group node
constexpr int RolleType = Qt::UserRole + 1; // a group node's type
constexpr int RolleForaelder = Qt::UserRole + 2; // the place a node hangs under (0 at the root)
// Set once a node's children have been loaded, so fyld adds them at most once.
constexpr int RolleFyldt = Qt::UserRole + 3;
// The level shown in the label when the node becomes current; group nodes are given Lokalitet.
constexpr int RolleNiveau = Qt::UserRole + 4;

// Only the node itself is built here. The expand indicator follows har_boern, so a place can be
// expanded before any children have been added.
QTreeWidgetItem *stedknude(const Stedknude &k, qint64 foraelder)
{
    auto *i = new QTreeWidgetItem(QStringList {k.navn});
    i->setData(0, RolleSted, k.autonr);
    i->setData(0, RolleForaelder, foraelder);
    i->setData(0, RolleNiveau, k.niveau);
    i->setChildIndicatorPolicy(k.har_boern ? QTreeWidgetItem::ShowIndicator
                                           : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return i;
}

// Escapes names before they go into the details HTML, so characters such as < or & show as text
// rather than markup.
QString html(const QString &s)
{
    return s.toHtmlEscaped();
}

} // namespace

FormSteder::FormSteder(db::Database &db, Registerbruger &bruger, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_trae(new QTreeWidget(this))
    , m_niveau(new QLabel(QStringLiteral("Aktuelt niveau: "), this))
    , m_find(new QLineEdit(this))
    , m_fundne_etiket(new QLabel(QStringLiteral("Fundne steder"), this))
    , m_fundne(new QListWidget(this))
    , m_valgt_boks(new QTextBrowser(this))
    , m_opret(new QPushButton(QStringLiteral("&Opret sted"), this))
    , m_ret(new QPushButton(QStringLiteral("&Ret sted"), this))
    , m_slet(new QPushButton(QStringLiteral("&Slet sted"), this))
{
    setObjectName(QStringLiteral("FormSteder"));
    setWindowTitle(QStringLiteral("Steder"));
    // Removes the title-bar close and help buttons, leaving the dialog buttons as the way out.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    m_trae->setObjectName(QStringLiteral("stedTrae"));
    m_trae->setHeaderHidden(true);
    m_find->setObjectName(QStringLiteral("findStedEdit"));
    m_find->setPlaceholderText(QStringLiteral("Skriv en del af navnet og tryk Enter"));
    m_fundne->setObjectName(QStringLiteral("fundneSteder"));
    m_fundne_etiket->setObjectName(QStringLiteral("fundneEtiket"));
    m_valgt_boks->setObjectName(QStringLiteral("valgtSted"));
    m_opret->setObjectName(QStringLiteral("opretKnap"));
    m_ret->setObjectName(QStringLiteral("retKnap"));
    m_slet->setObjectName(QStringLiteral("sletKnap"));
    auto *visningsknap = new QPushButton(QStringLiteral("Indstilling af visningen"), this);
    visningsknap->setObjectName(QStringLiteral("visningKnap"));
    auto *nulstil = new QPushButton(QStringLiteral("Nulstil"), this);
    nulstil->setObjectName(QStringLiteral("nulstilKnap"));
    auto *knapper = new QDialogButtonBox(this);
    QPushButton *okknap = knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    okknap->setObjectName(QStringLiteral("okKnap"));
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);

    auto *venstre = new QVBoxLayout;
    venstre->addWidget(m_niveau);
    venstre->addWidget(m_trae, 1);
    auto *hoejre = new QVBoxLayout;
    hoejre->addWidget(new QLabel(QStringLiteral("Find sted"), this));
    hoejre->addWidget(m_find);
    hoejre->addWidget(m_fundne_etiket);
    hoejre->addWidget(m_fundne, 1);
    hoejre->addWidget(new QLabel(QStringLiteral("Valgt sted"), this));
    hoejre->addWidget(m_valgt_boks, 1);
    auto *rediger = new QHBoxLayout;
    for (QPushButton *k : {m_opret, m_ret, m_slet, visningsknap, nulstil})
        rediger->addWidget(k);
    rediger->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(venstre, 1);
    top->addLayout(hoejre, 1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top, 1);
    l->addLayout(rediger);
    l->addWidget(knapper);

    // Expanding a node loads its children on demand.
    connect(m_trae, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *i) { fyld(i); });
    connect(m_trae, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *i) { knude_valgt(i); });
    connect(m_find, &QLineEdit::returnPressed, this, &FormSteder::soeg);
    // Each hit carries its place key in Qt::UserRole; r is -1 after the list is cleared.
    connect(m_fundne, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0)
            vis_sted(m_fundne->item(r)->data(Qt::UserRole).toLongLong());
    });
    connect(m_opret, &QPushButton::clicked, this, &FormSteder::opret);
    connect(m_ret, &QPushButton::clicked, this, &FormSteder::ret);
    connect(m_slet, &QPushButton::clicked, this, &FormSteder::slet);
    connect(visningsknap, &QPushButton::clicked, this, &FormSteder::visning);
    // Rebuilds the tree with the current view and reruns a non-blank search, so the hits match the
    // rebuilt tree.
    connect(nulstil, &QPushButton::clicked, this, [this] {
        byg_trae();
        if (!m_find->text().trimmed().isEmpty())
            soeg();
    });
    // Clearing the details box, as a delete does, drops the selection. vis_detaljer blocks this
    // signal while it sets its own HTML.
    connect(m_valgt_boks, &QTextBrowser::textChanged, this, [this] {
        if (m_valgt_boks->toPlainText().isEmpty())
            m_valgt = 0;
    });
    connect(knapper, &QDialogButtonBox::accepted, this, &FormSteder::ok);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter in the search box searches; it does not close the window.
    for (QPushButton *k : findChildren<QPushButton *>())
        k->setAutoDefault(false);
    resize(900, 600);
}

// The tree is rebuilt only when the view has changed since the last build or when the tree is
// empty. Given a key, the search list is replaced by that place alone, and selecting row 0 shows
// it through vis_sted. A key laes_sted cannot find leaves the list empty. Without a key, a
// non-blank text is searched for.
void FormSteder::aabn(qint64 sted, const QString &tekst)
{
    if (m_bygget_med != m_bruger.stedvisning() || m_trae->topLevelItemCount() == 0)
        byg_trae();
    if (sted > 0) {
        m_fundne->clear();
        if (const auto s = laes_sted(m_db, sted)) {
            auto *i = new QListWidgetItem(stedlistetekst(m_db, *s), m_fundne);
            i->setData(Qt::UserRole, sted);
            m_fundne->setCurrentRow(0);
        }
    } else if (!tekst.trimmed().isEmpty()) {
        m_find->setText(tekst.trimmed());
        soeg();
    }
}

// Reads the name from the database on every call; it is empty when nothing is selected or the
// place no longer exists.
QString FormSteder::valgt_navn() const
{
    const auto s = m_valgt > 0 ? laes_sted(m_db, m_valgt) : std::nullopt;
    return s ? s->navn : QString();
}

// Discards every loaded node. Making the first root current emits currentItemChanged, which fills
// that root and makes it the selected place.
void FormSteder::byg_trae()
{
    m_trae->clear();
    m_bygget_med = m_bruger.stedvisning();
    for (const Stedknude &k : stedboern(m_db, 0, m_bygget_med).steder)
        m_trae->addTopLevelItem(stedknude(k, 0));
    if (m_trae->topLevelItemCount() > 0)
        m_trae->setCurrentItem(m_trae->topLevelItem(0));
    opdater_knapper();
}

// The flag is set before the early return, so a group node is marked as well, and repeated expands
// never add duplicates. Places are added first, then bold group nodes holding their places.
void FormSteder::fyld(QTreeWidgetItem *knude)
{
    if (!knude || knude->data(0, RolleFyldt).toBool())
        return;
    knude->setData(0, RolleFyldt, true);
    const qint64 sted = knude->data(0, RolleSted).toLongLong();
    if (sted == 0)
        return; // a group node is filled with its parent
    const Stedniveau n = stedboern(m_db, sted, m_bygget_med);
    for (const Stedknude &k : n.steder)
        knude->addChild(stedknude(k, sted));
    for (const Stedgruppe &g : n.grupper) {
        auto *gruppe = new QTreeWidgetItem(QStringList {g.navn});
        QFont f = gruppe->font(0);
        f.setBold(true);
        gruppe->setFont(0, f);
        gruppe->setData(0, RolleSted, 0);
        gruppe->setData(0, RolleType, g.stedtype);
        gruppe->setData(0, RolleForaelder, sted);
        gruppe->setData(0, RolleFyldt, true);
        gruppe->setData(0, RolleNiveau, Lokalitet);
        for (const Stedknude &k : g.steder)
            gruppe->addChild(stedknude(k, sted));
        knude->addChild(gruppe);
    }
}

// Searches the direct children of under, or the top-level nodes when under is null, and descends
// into group nodes only. Only nodes that are already loaded can be found, and the first match
// wins.
QTreeWidgetItem *FormSteder::find_knude(QTreeWidgetItem *under, qint64 sted) const
{
    const int antal = under ? under->childCount() : m_trae->topLevelItemCount();
    for (int i = 0; i < antal; ++i) {
        QTreeWidgetItem *b = under ? under->child(i) : m_trae->topLevelItem(i);
        if (b->data(0, RolleSted).toLongLong() == sted)
            return b;
        if (b->data(0, RolleSted).toLongLong() == 0) // look inside group nodes
            if (QTreeWidgetItem *g = find_knude(b, sted))
                return g;
    }
    return nullptr;
}

void FormSteder::vis_detaljer(qint64 sted)
{
    // An unknown key leaves m_valgt and the details unchanged.
    const auto s = laes_sted(m_db, sted);
    if (!s)
        return;
    m_valgt = sted;
    QString h = QStringLiteral("<p><b><font color=\"#0000ff\">%1</font></b>").arg(html(s->navn));
    if (!s->alt_navn.isEmpty())
        h += QStringLiteral("<br><i>Alternativt navn:</i> ") + html(s->alt_navn);
    h += QStringLiteral("<br><i>Stedets art:</i> ") + html(elements::stedniveaunavn(s->niveau));
    if (s->stedtype > 0)
        h += QStringLiteral(", ") + html(stedtypenavn(m_db, s->stedtype));
    if (!s->bemaerkninger.isEmpty())
        h += QStringLiteral("<br><i>Bemærkninger:</i> ") + html(s->bemaerkninger);
    h += QStringLiteral("</p><table>");
    for (const auto &[overskrift, vaerdi] : stedhierarki_linjer(m_db, sted, m_bygget_med))
        h += QStringLiteral("<tr><td><i>%1</i>&nbsp;&nbsp;</td><td>%2</td></tr>").arg(html(overskrift), html(vaerdi));
    h += QStringLiteral("</table>");
    // Blocked so the empty-text handler does not run for this change.
    m_valgt_boks->blockSignals(true);
    m_valgt_boks->setHtml(h);
    m_valgt_boks->blockSignals(false);
    m_niveau->setText(QStringLiteral("Aktuelt niveau: ") + elements::stedniveaunavn(s->niveau));
    opdater_knapper();
}

// Walks the chain's keys in order. The first key is looked up among the top-level nodes, and each
// later key among the children of the node found before it. Each node found is filled, so the next
// step can see its children, and its parent is expanded. The walk stops at the first key with no
// node, for instance a level the current view does not show, leaving the deepest node found as
// current.
void FormSteder::vis_sted(qint64 sted)
{
    if (!laes_sted(m_db, sted))
        return;
    vis_detaljer(sted);
    // Open the tree along the chain.
    QTreeWidgetItem *knude = nullptr;
    const QList<qint64> kaede = stedkaede(m_db, sted, m_bygget_med);
    for (const qint64 nr : kaede) {
        QTreeWidgetItem *b = find_knude(knude, nr);
        if (!b)
            break;
        if (knude)
            knude->setExpanded(true);
        fyld(b);
        knude = b;
    }
    if (knude) {
        // With signals blocked, knude_valgt does not run. If the walk stopped at an ancestor, it
        // would otherwise replace the requested place with that ancestor.
        m_trae->blockSignals(true);
        m_trae->setCurrentItem(knude);
        m_trae->blockSignals(false);
        m_trae->scrollToItem(knude);
    }
    opdater_knapper();
}

void FormSteder::knude_valgt(QTreeWidgetItem *knude)
{
    if (!knude)
        return;
    m_niveau->setText(QStringLiteral("Aktuelt niveau: ")
                      + elements::stedniveaunavn(knude->data(0, RolleNiveau).toInt()));
    // A group node only updates the label and the buttons; m_valgt keeps its place.
    const qint64 sted = knude->data(0, RolleSted).toLongLong();
    if (sted > 0) {
        fyld(knude);
        vis_detaljer(sted); // the node clicked stays where it is, whichever parent it sits under
    }
    opdater_knapper();
}

void FormSteder::soeg()
{
    const Stedsoegning s = soeg_steder(m_db, m_find->text(), m_bygget_med);
    // Blocked so refilling does not show any place. A single hit is then selected and shown
    // through currentRowChanged.
    m_fundne->blockSignals(true);
    m_fundne->clear();
    for (const records::Valgmulighed &v : s.steder) {
        auto *i = new QListWidgetItem(v.tekst, m_fundne);
        i->setData(Qt::UserRole, v.data);
    }
    m_fundne->blockSignals(false);
    m_fundne_etiket->setText(s.etiket);
    if (s.steder.size() == 1)
        m_fundne->setCurrentRow(0);
}

// Outside replacement mode, editing and deleting need a current place node. In replacement mode,
// Ret and Opret are disabled, and the delete button turns into "Ret til", enabled once a
// replacement is selected. For example, m_erstattes 12 with m_valgt 0 disables all three.
void FormSteder::opdater_knapper()
{
    QTreeWidgetItem *k = m_trae->currentItem();
    const bool sted = k && k->data(0, RolleSted).toLongLong() > 0;
    const bool erstatter = m_erstattes > 0;
    m_ret->setEnabled(sted && !erstatter);
    m_slet->setEnabled((sted && !erstatter) || (erstatter && m_valgt > 0));
    m_opret->setEnabled(!erstatter);
    m_slet->setText(erstatter ? QStringLiteral("Ret til") : QStringLiteral("&Slet sted"));
}

// The new place hangs under the current place. A group node hands over its own parent and
// preselects its type. With no current node, over stays 0. After a save, the tree is rebuilt and
// opened on the new key.
void FormSteder::opret()
{
    QTreeWidgetItem *k = m_trae->currentItem();
    qint64 over = 0, type = 0;
    if (k) {
        over = k->data(0, RolleSted).toLongLong();
        if (over == 0) {
            // A group node is never a parent: the place it groups under is, with its type.
            over = k->data(0, RolleForaelder).toLongLong();
            type = k->data(0, RolleType).toLongLong();
        }
    }
    FormSted f(m_db, m_bruger, over, 0, type, this);
    if (f.exec() != QDialog::Accepted)
        return;
    byg_trae();
    aabn(f.gemt(), QString());
}

void FormSteder::ret()
{
    QTreeWidgetItem *k = m_trae->currentItem();
    const qint64 sted = k ? k->data(0, RolleSted).toLongLong() : 0;
    if (sted <= 0)
        return;
    // The node's recorded parent is passed as well, and the tree is rebuilt and reopened on the
    // same place after saving.
    FormSted f(m_db, m_bruger, k->data(0, RolleForaelder).toLongLong(), sted, 0, this);
    if (f.exec() != QDialog::Accepted)
        return;
    byg_trae();
    aabn(sted, QString());
}

void FormSteder::slet()
{
    const Stedomgivelser omg {m_bruger.rettigheder, m_bruger.bekraeftelser(), m_bruger.meddelelser, m_bruger.status};
    try {
        // Replacement mode: IgenValg keeps the mode so the user can pick another replacement. Any
        // other result ends the mode, and only Erstattet reloads the tree and shows the
        // replacement.
        if (m_erstattes > 0) {
            const qint64 gammel = m_erstattes;
            const Stederstatning e = erstat_sted(m_db, gammel, m_valgt, omg);
            if (e == Stederstatning::IgenValg)
                return;
            m_erstattes = 0;
            if (e == Stederstatning::Erstattet) {
                byg_trae();
                vis_sted(m_valgt);
            }
            opdater_knapper();
            return;
        }
        QTreeWidgetItem *k = m_trae->currentItem();
        const qint64 sted = k ? k->data(0, RolleSted).toLongLong() : 0;
        if (sted <= 0)
            return;
        // A deleted place is removed from the tree without reloading. If its parent has no
        // children left, the parent loses its indicator. Erstat enters replacement mode for this
        // place; other results change nothing.
        switch (slet_sted(m_db, sted, omg)) {
        case Stedsletning::Slettet: {
            QTreeWidgetItem *over = k->parent();
            delete k;
            if (over && over->childCount() == 0)
                over->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
            m_valgt = 0;
            // Clearing fires textChanged, whose handler also leaves m_valgt at 0.
            m_valgt_boks->clear();
            break;
        }
        case Stedsletning::Erstat: m_erstattes = sted; break;
        default: break;
        }
    } catch (const KorvoFejl &f) {
        if (m_bruger.meddelelser)
            m_bruger.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormSteder.CommandSlet_Click"));
    }
    opdater_knapper();
}

// The tree and the search are redone only when the view dialog reports a saved change.
void FormSteder::visning()
{
    FormStedvisning v(m_db, m_bruger, this);
    if (v.exec() == QDialog::Accepted && v.aendret()) {
        byg_trae();
        if (!m_find->text().trimmed().isEmpty())
            soeg();
    }
}

void FormSteder::ok()
{
    // m_valgt is set only by vis_detaljer, so OK needs a place whose details have been shown.
    if (m_valgt <= 0) {
        if (m_bruger.meddelelser)
            m_bruger.meddelelser->information(QStringLiteral("Du skal vælge et sted"));
        return;
    }
    accept();
}

} // namespace korvo::registers
