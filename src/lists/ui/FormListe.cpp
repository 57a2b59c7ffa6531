/*
 * Shows one list's entries in two views: a tree built from each entry's parent index, and a
 * sortable table of the code and four levels. Every item stores its index into m_ind under Indeks,
 * so selection, search and the buttons all map back to the same entry, and vaelg keeps both views
 * on it. The constructor builds the widgets, loads the user's saved view for this list (check
 * boxes, view kind, sort column), fills the views through indlaes, and done saves that view back
 * on any close. Create and edit open FormListeRet and reload with the result selected; delete asks
 * first, counting subentries. OK turns the checked options into text runs and accepts.
 */
#include "lists/ui/FormListe.h"

#include "lists/ui/FormListeRet.h"
#include "platform/Meddelelser.h"
#include "records/ui/Dialogvagt.h"
#include "session/Rettigheder.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo::lists {

namespace {

// The item data role that holds the index into m_ind.poster().
constexpr int Indeks = Qt::UserRole;

} // namespace

FormListe::FormListe(const Listemiljoe &m, const Liste &l, bool kan_skrive, QWidget *parent)
    : QDialog(parent)
    , m_m(m)
    , m_liste(l)
    , m_kan_skrive(kan_skrive)
    , m_trae(new QTreeWidget(this))
    , m_liste_visning(new QTreeWidget(this))
    , m_soeg(new QLineEdit(this))
    , m_opret(new QPushButton(QStringLiteral("&Opret punkt"), this))
    , m_ret(new QPushButton(QStringLiteral("&Ret punkt"), this))
    , m_slet(new QPushButton(QStringLiteral("&Slet punkt"), this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_annuller(new QPushButton(kan_skrive ? QStringLiteral("Annullér") : QStringLiteral("Luk"), this))
{
    setWindowTitle(QStringLiteral("Tilføj oplysninger fra listen \"") + l.punkt + QLatin1Char('"'));
    m_trae->setObjectName(QStringLiteral("TreeView1"));
    m_liste_visning->setObjectName(QStringLiteral("ListView1"));
    m_soeg->setObjectName(QStringLiteral("Text1"));
    m_opret->setObjectName(QStringLiteral("CommandOpret"));
    m_ret->setObjectName(QStringLiteral("CommandRet"));
    m_slet->setObjectName(QStringLiteral("CommandSlet"));
    m_ok->setObjectName(QStringLiteral("CommandOK"));
    m_annuller->setObjectName(QStringLiteral("CommandAnnuller"));

    m_trae->setHeaderHidden(true);
    m_liste_visning->setRootIsDecorated(false);
    m_liste_visning->setSortingEnabled(true);
    m_liste_visning->setAllColumnsShowFocus(true);
    QStringList kolonner {QStringLiteral("Kode")};
    // Four level columns follow "Kode". A level with no field name gets "Kolonne n".
    for (int k = 0; k < 4; ++k)
        kolonner << (l.felter[k].isEmpty() ? QStringLiteral("Kolonne %1").arg(k + 1) : l.felter[k]);
    m_liste_visning->setHeaderLabels(kolonner);

    auto *visning = new QHBoxLayout;
    const char *vis_tekst[] = {"Vis &træ", "&Vis liste"};
    for (int i = 0; i < 2; ++i) {
        m_vis[i] = new QRadioButton(QString::fromUtf8(vis_tekst[i]), this);
        m_vis[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        visning->addWidget(m_vis[i]);
        // Only the button being switched on acts, so switching views runs vis_som once rather than
        // once for each button.
        connect(m_vis[i], &QRadioButton::toggled, this, [this, i](bool til) {
            if (til)
                vis_som(i);
        });
    }
    visning->addStretch();
    visning->addWidget(new QLabel(QStringLiteral("Søg"), this));
    visning->addWidget(m_soeg, 1);

    auto *valg = new QGroupBox(this);
    auto *vl = new QVBoxLayout(valg);
    const char *valg_tekst[] = {"Skriv kode", "Skriv beskrivelse", "Skriv overordnede punkter",
                                "Skriv dispositionspunkt", "Skriv kolonnenavne og linieskift"};
    for (int i = 0; i < 5; ++i) {
        m_valg[i] = new QCheckBox(QString::fromUtf8(valg_tekst[i]), valg);
        m_valg[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        vl->addWidget(m_valg[i]);
        // clicked fires only for the user's clicks, not for setCheckState. The constructor
        // therefore calls opdater_valg itself once the states are loaded.
        connect(m_valg[i], &QCheckBox::clicked, this, [this] { opdater_valg(); });
    }

    auto *knapper = new QVBoxLayout;
    for (QPushButton *k : {m_opret, m_ret, m_slet})
        knapper->addWidget(k);
    knapper->addStretch();
    knapper->addWidget(valg);
    knapper->addStretch();
    knapper->addWidget(m_ok);
    knapper->addWidget(m_annuller);

    auto *venstre = new QVBoxLayout;
    venstre->addLayout(visning);
    venstre->addWidget(m_trae, 1);
    venstre->addWidget(m_liste_visning, 1);
    auto *hoved = new QHBoxLayout(this);
    hoved->addLayout(venstre, 1);
    hoved->addLayout(knapper);

    m_ok->setDefault(true);
    m_ok->setEnabled(kan_skrive);
    connect(m_ok, &QPushButton::clicked, this,
            [this] { haandter(m_m, "FormListe.CommandOK_Click", [this] { ok(); }); });
    connect(m_annuller, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_opret, &QPushButton::clicked, this,
            [this] { haandter(m_m, "FormListe.CommandOpret_Click", [this] { opret_eller_ret(false); }); });
    connect(m_ret, &QPushButton::clicked, this,
            [this] { haandter(m_m, "FormListe.CommandRet_Click", [this] { opret_eller_ret(true); }); });
    connect(m_slet, &QPushButton::clicked, this,
            [this] { haandter(m_m, "FormListe.CommandSlet_Click", [this] { slet(); }); });
    connect(m_soeg, &QLineEdit::textEdited, this, [this](const QString &t) { soeg(t); });
    for (QTreeWidget *v : {m_trae, m_liste_visning}) {
        // A double-click acts as OK only when OK is enabled. In view-only mode it does nothing.
        connect(v, &QTreeWidget::itemDoubleClicked, this, [this] {
            if (m_ok->isEnabled())
                haandter(m_m, "FormListe.CommandOK_Click", [this] { ok(); });
        });
        connect(v, &QTreeWidget::currentItemChanged, this, [this] { opdater_knapper(); });
    }
    // A single click on an item with children opens or closes it.
    connect(m_trae, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem *i) {
        if (i->childCount() > 0)
            i->setExpanded(!i->isExpanded());
    });

    m_m.status(QStringLiteral("Indlæser listen") + l.punkt);
    m_visning = laes_listevisning(*m_m.db, m_m.bruger, l.punkt);
    // A saved value of 2 means partly checked. Only then is the box tristate.
    for (int i = 0; i < 5; ++i) {
        m_valg[i]->setTristate(m_visning.valg[i] == 2);
        m_valg[i]->setCheckState(m_visning.valg[i] == 2 ? Qt::PartiallyChecked
                                                        : (m_visning.valg[i] ? Qt::Checked : Qt::Unchecked));
    }
    // Without a first field name, the parent-points box is set to partly checked. opdater_valg and
    // ok test only for Qt::Checked, so it counts as off.
    if (l.felter[0].isEmpty())
        m_valg[2]->setCheckState(Qt::PartiallyChecked);
    // Loading comes before the view is picked, so vis_som finds items to select.
    indlaes();
    m_vis[m_visning.visning == 1 ? 1 : 0]->setChecked(true);
    vis_som(m_visning.visning == 1 ? 1 : 0);
    // The saved column is 1-based. Clamping to 1..5 and subtracting 1 gives a column from 0 to 4,
    // so a saved 7 sorts by column 4.
    m_liste_visning->sortByColumn(std::clamp(m_visning.sortering, 1, 5) - 1, Qt::AscendingOrder);
    opdater_valg();
    m_m.status({});
    resize(900, 560);
}

void FormListe::done(int r)
{
    // The view is saved however the window closes.
    for (int i = 0; i < 5; ++i) {
        // Check states are stored as 0 for off, 1 for on and 2 for partly checked, the same scale
        // the constructor reads.
        const Qt::CheckState s = m_valg[i]->checkState();
        m_visning.valg[i] = s == Qt::PartiallyChecked ? 2 : (s == Qt::Checked ? 1 : 0);
    }
    m_visning.visning = m_vis[1]->isChecked() ? 1 : 0;
    // The section is stored 1-based. Any section outside 0..4 falls back to 1.
    m_visning.sortering = m_liste_visning->header()->sortIndicatorSection() + 1;
    if (m_visning.sortering < 1 || m_visning.sortering > 5)
        m_visning.sortering = 1;
    haandter(m_m, "FormListe.Form_Unload", [this] { gem_listevisning(*m_m.db, m_m.bruger, m_liste.punkt, m_visning); });
    QDialog::done(r);
}

void FormListe::indlaes(qint64 vaelg_autonr)
{
    // The entries are reread from the database, and both views are rebuilt from scratch.
    m_ind = laes_listeposter(*m_m.db, m_liste.nr);
    m_trae->clear();
    // Sorting is off while rows are added and is turned back on afterwards, so the table re-sorts
    // once.
    m_liste_visning->setSortingEnabled(false);
    m_liste_visning->clear();
    const QIcon blad = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon gren = style()->standardIcon(QStyle::SP_DirIcon);
    std::vector<QTreeWidgetItem *> noder;
    const auto &poster = m_ind.poster();
    for (size_t i = 0; i < poster.size(); ++i) {
        const Listepost &p = poster[i];
        // An entry's parent index must point to an earlier entry, because noder holds only the
        // items made so far.
        QTreeWidgetItem *n
            = p.foraelder >= 0 ? new QTreeWidgetItem(noder[size_t(p.foraelder)]) : new QTreeWidgetItem(m_trae);
        n->setText(0, p.fuld_kode() + QStringLiteral("   ") + p.tekst);
        n->setData(0, Indeks, int(i));
        n->setIcon(0, blad);
        // A parent gets the folder icon as soon as it has a child.
        if (p.foraelder >= 0)
            noder[size_t(p.foraelder)]->setIcon(0, gren);
        noder.push_back(n);
        auto *r = new QTreeWidgetItem(m_liste_visning);
        r->setText(0, p.fuld_kode());
        const QStringList niveauer = m_ind.niveautekster(int(i));
        for (int k = 0; k < 4; ++k)
            r->setText(k + 1, niveauer[k]);
        r->setData(0, Indeks, int(i));
    }
    m_liste_visning->setSortingEnabled(true);
    for (int k = 0; k < 5; ++k)
        m_liste_visning->resizeColumnToContents(k);
    // A vaelg_autonr of 0 selects nothing. Otherwise the entry is selected only if find_autonr
    // returns an index of 0 or more.
    const int valgt = vaelg_autonr != 0 ? m_ind.find_autonr(vaelg_autonr) : -1;
    if (valgt >= 0)
        vaelg(valgt);
    opdater_knapper();
}

void FormListe::vis_som(int visning)
{
    // 0 shows the tree and 1 shows the table.
    m_trae->setVisible(visning == 0);
    m_liste_visning->setVisible(visning == 1);
    // The other view follows the selection.
    const int v = valgt();
    if (v >= 0)
        vaelg(v);
}

int FormListe::valgt() const
{
    // isHidden, not isVisible: the choice holds before the window is shown.
    QTreeWidget *v = m_liste_visning->isHidden() ? m_trae : m_liste_visning;
    const QTreeWidgetItem *i = v->currentItem();
    return i ? i->data(0, Indeks).toInt() : -1;
}

// Makes the entry with this index current in each view, scrolling to it. The scan stops at the
// first match in each view.
void FormListe::vaelg(int indeks)
{
    for (QTreeWidget *v : {m_trae, m_liste_visning}) {
        for (QTreeWidgetItemIterator it(v); *it; ++it) {
            if ((*it)->data(0, Indeks).toInt() == indeks) {
                v->setCurrentItem(*it);
                v->scrollToItem(*it);
                break;
            }
        }
    }
}

void FormListe::opdater_valg()
{
    // "Skriv overordnede punkter" needs the description; the column names need both and a name.
    const bool beskrivelse = m_valg[1]->checkState() == Qt::Checked;
    const bool overordnede = m_valg[2]->checkState() == Qt::Checked;
    m_valg[2]->setEnabled(beskrivelse);
    // The column-names box also needs the list to have a first field name.
    m_valg[4]->setEnabled(beskrivelse && overordnede && !m_liste.felter[0].isEmpty());
}

void FormListe::opdater_knapper()
{
    const bool laast = m_liste.laast();
    const int r = m_m.rettigheder;
    // A locked list blocks create, edit and delete. Edit and delete also need a selected entry.
    m_opret->setEnabled(!laast && session::maa(r, session::Handling::OpretListeposter));
    m_ret->setEnabled(!laast && session::maa(r, session::Handling::RetListeposter) && valgt() >= 0);
    m_slet->setEnabled(!laast && session::maa(r, session::Handling::RetListeposter) && valgt() >= 0);
    // OK needs the window opened for writing and the right to create list entries.
    m_ok->setEnabled(m_kan_skrive && session::maa(r, session::Handling::OpretListeposter));
}

void FormListe::soeg(const QString &tekst)
{
    // Clearing the field only resets the remembered text.
    if (tekst.isEmpty()) {
        m_soeg_foer = tekst;
        return;
    }
    const bool som_liste = !m_liste_visning->isHidden();
    QTreeWidget *v = som_liste ? m_liste_visning : m_trae;
    QList<QTreeWidgetItem *> alle;
    for (QTreeWidgetItemIterator it(v); *it; ++it)
        alle << *it;
    // The search starts after the current item and wraps around. With 10 items and the current one
    // at 7, it checks 8, 9, 0 and on through 7. With no current item fra is -1, so it starts at 0.
    const qsizetype fra = alle.indexOf(v->currentItem());
    for (qsizetype n = 1; n <= alle.size(); ++n) {
        QTreeWidgetItem *i = alle[(fra + n) % alle.size()];
        bool passer = false;
        // The table is searched in all five columns, the tree only in its single column.
        for (int c = 0; c < (som_liste ? 5 : 1) && !passer; ++c)
            passer = i->text(c).contains(tekst, Qt::CaseInsensitive);
        if (passer) {
            vaelg(i->data(0, Indeks).toInt());
            m_soeg_foer = tekst;
            return;
        }
    }
    // A character with no match is refused.
    m_soeg->setText(m_soeg_foer);
}

void FormListe::opret_eller_ret(bool ret)
{
    // Create passes valgt() as well, even when it is -1.
    if (ret && valgt() < 0)
        return;
    FormListeRet f(m_m, m_liste, m_ind, valgt(), ret, m_visning.automatisk_nummer, this);
    records::Dialogvagt vagt(m_m.dialoger, &f);
    if (f.exec() != QDialog::Accepted)
        return;
    // The automatic-number choice is kept only after a create. It is saved with the view in done.
    if (!ret)
        m_visning.automatisk_nummer = f.automatisk();
    // The reload selects the entry that was created or edited.
    indlaes(f.resultat().autonr);
}

void FormListe::slet()
{
    const int v = valgt();
    if (v < 0)
        return;
    // The codes are copied before the reload replaces m_ind.
    const QStringList koder = m_ind.poster()[size_t(v)].koder;
    const int under = antal_underpunkter(*m_m.db, m_liste.nr, koder);
    QString spoergsmaal = QStringLiteral("Er du sikker på at du vil slette det markerede punkt fra listen?");
    if (under > 0)
        spoergsmaal += QStringLiteral("\n\nHvis du sletter dette punkt, sletter du samtidig %1 underordnede punkter.")
                           .arg(under);
    if (!m_m.meddelelser->spoerg(spoergsmaal, QStringLiteral("Bekræft sletning")))
        return;
    // A refusal is shown, and the list reloads either way.
    const QString afvisning = slet_listepost(*m_m.db, {m_liste, m_m.rettigheder}, koder);
    if (!afvisning.isEmpty())
        m_m.meddelelser->information(afvisning);
    indlaes();
}

void FormListe::ok()
{
    if (!m_kan_skrive || !session::maa(m_m.rettigheder, session::Handling::OpretListeposter))
        return;
    Udskriftsvalg v;
    v.kode = m_valg[0]->checkState() == Qt::Checked;
    v.beskrivelse = m_valg[1]->checkState() == Qt::Checked;
    // A disabled box counts as off even when it is checked.
    v.overordnede = m_valg[2]->isEnabled() && m_valg[2]->checkState() == Qt::Checked;
    v.punkt = m_valg[3]->checkState() == Qt::Checked;
    v.kolonnenavne = m_valg[4]->isEnabled() && m_valg[4]->checkState() == Qt::Checked;
    // At least the code or the description must be written.
    if (!v.kode && !v.beskrivelse) {
        m_m.meddelelser->information(intet_at_skrive_tekst());
        return;
    }
    const int p = valgt();
    if (p < 0) {
        m_m.meddelelser->information(QStringLiteral("Vælg først et punkt på listen."));
        return;
    }
    // The runs are kept in m_tekst for valgt_tekst after exec returns.
    m_tekst = udskrift(m_liste, m_ind, p, v);
    accept();
}

} // namespace korvo::lists
