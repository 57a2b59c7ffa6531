/*
 * A window that lists logged changes and undoes them. indlaes reads the undo log, for all tables
 * or for one, caps it, and fills the tree with one item per row. Each item stores its row's index
 * in m_raekker so that valgt can map the current item back to the row. valgt_aendret sets the
 * buttons and the explanation from the selected row and the user's rights. Both undo buttons ask
 * for confirmation, run the undo and hand the result to efter_fortrydelse, which reports it and
 * reloads. The tree and m_raekker must stay in step, which is why reloading always goes through
 * indlaes.
 */
#include "reports/ui/FormFortryd.h"

#include "meta/Tabelnavne.h"
#include "platform/Meddelelser.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvo::reports::ui {

namespace {

// The columns before this index are sized to their contents, while the last one stretches.
constexpr int Efterkolonne = 6;
constexpr int MaksRaekker = 5000; // the newest; older actions are reached through the table choice

} // namespace

FormFortryd::FormFortryd(Miljoe m, QWidget *parent)
    : QWidget(parent)
    , m_m(std::move(m))
{
    setObjectName(QStringLiteral("FormFortryd"));
    setWindowTitle(QStringLiteral("Fortryd tidligere handlinger"));
    resize(900, 460);
    // The event names are read once per window and reused for every row's texts.
    m_logopslag = laes_logopslag(*m_m.db);

    m_tabel = new QComboBox;
    m_tabel->setObjectName(QStringLiteral("ComboTabel"));
    // An invalid QVariant marks "all tables", and indlaes turns it into std::nullopt.
    m_tabel->addItem(QStringLiteral("Alle tabeller"), QVariant());
    for (int t : {0, 1, 2, 3})
        m_tabel->addItem(meta::tabelnavn(t, meta::Navneform::Flertal), t);
    auto *tabeletiket = new QLabel(QStringLiteral("Vis handlinger i"));
    tabeletiket->setBuddy(m_tabel);

    m_liste = new QTreeWidget;
    m_liste->setObjectName(QStringLiteral("ListeFortryd"));
    m_liste->setRootIsDecorated(false);
    m_liste->setUniformRowHeights(true);
    m_liste->setHeaderLabels({QStringLiteral("Tabel"), QStringLiteral("Felt"), QStringLiteral("Hændelse"),
                              QStringLiteral("Medarbejder"), QStringLiteral("Datering"),
                              QStringLiteral("Tekst inden hændelsen"), QStringLiteral("Tekst efter hændelsen")});
    m_liste->header()->setStretchLastSection(true);

    m_efter = new QLabel;
    m_efter->setObjectName(QStringLiteral("LabelForklaring"));
    m_efter->setWordWrap(true);
    m_fortryd = new QPushButton(QStringLiteral("Sæt denne ændring tilbage"));
    m_fortryd->setObjectName(QStringLiteral("CommandFortryd"));
    m_herefter = new QPushButton(QStringLiteral("Sæt posten tilbage til før denne ændring"));
    m_herefter->setObjectName(QStringLiteral("CommandFortrydHerefter"));
    m_herefter->setToolTip(QStringLiteral("Alle senere rettelser af den samme post sættes også tilbage"));

    auto *top = new QHBoxLayout;
    top->addWidget(tabeletiket);
    top->addWidget(m_tabel);
    top->addStretch(1);
    auto *bund = new QHBoxLayout;
    bund->addWidget(m_efter, 1);
    bund->addWidget(m_fortryd);
    bund->addWidget(m_herefter);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(m_liste, 1);
    l->addLayout(bund);

    // The signals are connected after the items are added, so filling the combo does not start a
    // reload; the constructor calls indlaes itself at its end.
    connect(m_tabel, &QComboBox::currentIndexChanged, this, &FormFortryd::indlaes);
    connect(m_liste, &QTreeWidget::currentItemChanged, this, &FormFortryd::valgt_aendret);
    connect(m_fortryd, &QPushButton::clicked, this, &FormFortryd::fortryd_valgte);
    connect(m_herefter, &QPushButton::clicked, this, &FormFortryd::fortryd_herefter);
    indlaes();
}

void FormFortryd::indlaes()
{
    const QVariant t = m_tabel->currentData();
    m_raekker = laes_fortrydlog(*m_m.db, t.isValid() ? std::optional<int>(t.toInt()) : std::nullopt);
    // Rows beyond MaksRaekker are dropped from the end of what laes_fortrydlog returns.
    if (m_raekker.size() > MaksRaekker)
        m_raekker.resize(MaksRaekker);
    m_liste->clear();
    QList<QTreeWidgetItem *> punkter;
    punkter.reserve(m_raekker.size());
    for (int i = 0; i < m_raekker.size(); ++i) {
        const Fortrydraekke &r = m_raekker[i];
        Fortrydtekster tk = fortrydtekster(*m_m.db, r, m_m.brugernavne, m_logopslag);
        // The texts are cut to 200 characters and newlines are replaced so that each row stays on
        // one line; the full texts remain in m_raekker.
        auto *p = new QTreeWidgetItem(QStringList {tk.tabel, tk.felt, tk.haendelse, tk.medarbejder, tk.datering,
                                                   tk.foer.left(200).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                                   tk.efter.left(200).replace(QLatin1Char('\n'), QLatin1Char(' '))});
        // An index is stored rather than a pointer, because m_raekker is rebuilt on each reload.
        p->setData(0, Qt::UserRole, i);
        punkter << p;
    }
    m_liste->addTopLevelItems(punkter);
    for (int c = 0; c < Efterkolonne; ++c)
        m_liste->resizeColumnToContents(c);
    // With no rows nothing is selected, but valgt_aendret still runs to disable the buttons and
    // explain why.
    if (!punkter.isEmpty())
        m_liste->setCurrentItem(punkter.first());
    valgt_aendret();
}

const Fortrydraekke *FormFortryd::valgt() const
{
    const QTreeWidgetItem *p = m_liste->currentItem();
    if (!p)
        return nullptr;
    const int i = p->data(0, Qt::UserRole).toInt();
    // An index outside m_raekker gives nullptr, as does no current item.
    return i >= 0 && i < m_raekker.size() ? &m_raekker[i] : nullptr;
}

void FormFortryd::valgt_aendret()
{
    const Fortrydraekke *r = valgt();
    // Undo needs rights above 1 and a row that kan_fortrydes accepts; both buttons share the same
    // rule.
    const bool kan = r && kan_fortrydes(*r) && m_m.rettigheder > 1;
    m_fortryd->setEnabled(kan);
    m_herefter->setEnabled(kan);
    if (!r)
        m_efter->setText(QStringLiteral("Der er ingen handlinger at vise."));
    else if (m_m.rettigheder <= 1)
        m_efter->setText(QStringLiteral("Kun betroede medarbejdere og systemadministratorer kan fortryde ændringer."));
    else if (!kan_fortrydes(*r))
        m_efter->setText(QStringLiteral("Denne handling kan ikke sættes tilbage her; kun rettelser af felter i "
                                        "journaler, materiale og samlinger kan."));
    else
        m_efter->setText(QStringLiteral("Vælg en rettelse og sæt feltet tilbage til teksten inden hændelsen."));
}

void FormFortryd::efter_fortrydelse(const Fortrydraekke &r, const Fortrydresultat &res)
{
    // A failed undo warns and leaves the list as it was, without a reload.
    if (!res.udfoert) {
        m_m.meddelelser->advarsel(res.besked, QStringLiteral("Fortryd ændringer"));
        return;
    }
    // The callback is optional; it tells other parts which record changed.
    if (m_m.post_aendret)
        m_m.post_aendret(r.tabel, r.post);
    m_m.meddelelser->information(res.besked, QStringLiteral("Fortryd ændringer"));
    indlaes();
}

void FormFortryd::fortryd_valgte()
{
    const Fortrydraekke *p = valgt();
    if (!p)
        return;
    // A copy is taken because indlaes, called from efter_fortrydelse, rebuilds m_raekker and would
    // leave p dangling.
    const Fortrydraekke r = *p;
    const Fortrydtekster tk = fortrydtekster(*m_m.db, r, m_m.brugernavne, m_logopslag);
    if (!m_m.meddelelser->spoerg(
            QStringLiteral("Vil du sætte feltet %1 i %2 tilbage til \"%3\"?")
                .arg(tk.felt, meta::tabelnavn(r.tabel, meta::Navneform::Ental).toLower(), tk.foer.left(200)),
            QStringLiteral("Fortryd ændringer")))
        return;
    efter_fortrydelse(r, fortryd_aendring(*m_m.db, r.autonr, m_m.bruger, m_m.rettigheder));
}

void FormFortryd::fortryd_herefter()
{
    const Fortrydraekke *p = valgt();
    if (!p)
        return;
    const Fortrydraekke r = *p;
    if (!m_m.meddelelser->spoerg(QStringLiteral("Vil du sætte alle felter i denne %1 tilbage til, som de var før %2?")
                                     .arg(meta::tabelnavn(r.tabel, meta::Navneform::Ental).toLower(),
                                          r.datering.toString(QStringLiteral("d/M-yyyy hh:mm:ss"))),
                                 QStringLiteral("Fortryd ændringer")))
        return;
    // The time passed is one second before the selected change, so that change is among those set
    // back.
    efter_fortrydelse(r, fortryd_efter(*m_m.db, r.tabel, r.post, r.datering.addSecs(-1), m_m.bruger, m_m.rettigheder));
}

} // namespace korvo::reports::ui
