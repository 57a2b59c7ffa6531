/*
 * Lists the active disposition lists with their four field names. Buttons create, edit, delete and
 * view a list, write its occurrence report, and run the two text cleanups from Oprydning. Each row
 * stores the list's point in column 0's user data and its status in column 1's. Every action looks
 * the list up again by that point through valgt_liste, which removes the row and tells the user
 * when the list is gone. Cleanups rerun the current search and then report their counts, including
 * rows skipped because they were locked.
 */
#include "lists/ui/FormListeIndstillinger.h"

#include "lists/Forekomster.h"
#include "lists/Oprydning.h"
#include "lists/ui/FormListe.h"
#include "lists/ui/FormOpretListe.h"
#include "lists/ui/Rapportvisning.h"
#include "platform/Meddelelser.h"
#include "records/ui/Dialogvagt.h"
#include "session/Rettigheder.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo::lists {

FormListeIndstillinger::FormListeIndstillinger(const Listemiljoe &m, QWidget *parent)
    : QDialog(parent)
    , m_m(m)
    , m_lister(new QTreeWidget(this))
    , m_ret(new QPushButton(QStringLiteral("&Ret liste"), this))
    , m_slet(new QPushButton(QStringLiteral("&Slet liste"), this))
    , m_vis(new QPushButton(QStringLiteral("&Vis liste"), this))
    , m_forekomster(new QPushButton(QStringLiteral("Vis  &forekomster"), this))
    , m_tomme(new QPushButton(QStringLiteral("Slet &tomme"), this))
    , m_dobbelte(new QPushButton(QStringLiteral("Slet dobbelte dispositionspunkter"), this))
{
    setWindowTitle(QStringLiteral("Dispositionslister"));
    m_lister->setObjectName(QStringLiteral("ListView1"));
    m_lister->setRootIsDecorated(false);
    m_lister->setAllColumnsShowFocus(true);
    m_lister->setSortingEnabled(true);
    m_lister->setHeaderLabels({QStringLiteral("Dispositionspunkt"), QStringLiteral("Felt 1"), QStringLiteral("Felt 2"),
                               QStringLiteral("Felt 3"), QStringLiteral("Felt 4")});
    auto *ny = new QPushButton(QStringLiteral("&Ny liste"), this);
    auto *luk = new QPushButton(QStringLiteral("&Luk"), this);
    ny->setObjectName(QStringLiteral("CommandNy"));
    m_ret->setObjectName(QStringLiteral("CommandRet"));
    m_slet->setObjectName(QStringLiteral("CommandSlet"));
    m_vis->setObjectName(QStringLiteral("CommandVis"));
    m_forekomster->setObjectName(QStringLiteral("CommandForekomster"));
    m_tomme->setObjectName(QStringLiteral("CommandTomme"));
    m_dobbelte->setObjectName(QStringLiteral("CommandDobbelte"));
    luk->setObjectName(QStringLiteral("CommandLuk"));

    auto *knapper = new QVBoxLayout;
    for (QPushButton *k : {ny, m_ret, m_slet, m_vis})
        knapper->addWidget(k);
    knapper->addSpacing(16);
    for (QPushButton *k : {m_forekomster, m_tomme, m_dobbelte})
        knapper->addWidget(k);
    knapper->addStretch();
    knapper->addWidget(luk);
    auto *l = new QHBoxLayout(this);
    l->addWidget(m_lister, 1);
    l->addLayout(knapper);

    // The button is shown only to users with the right. slet_tomme checks the right again itself.
    m_tomme->setVisible(session::maa(m.rettigheder, session::Handling::SletTommeDispositionspunkter));
    connect(ny, &QPushButton::clicked, this,
            [this] { haandter(m_m, "FormListeIndstillinger.CommandNy_Click", [this] { this->ny(); }); });
    connect(m_ret, &QPushButton::clicked, this,
            [this] { haandter(m_m, "FormListeIndstillinger.CommandRet_Click", [this] { ret(); }); });
    connect(m_slet, &QPushButton::clicked, this,
            [this] { haandter(m_m, "FormListeIndstillinger.CommandSlet_Click", [this] { slet(); }); });
    connect(m_vis, &QPushButton::clicked, this,
            [this] { haandter(m_m, "FormListeIndstillinger.CommandVis_Click", [this] { vis(); }); });
    connect(m_forekomster, &QPushButton::clicked, this,
            [this] { haandter(m_m, "FormListeIndstillinger.CommandForekomster_Click", [this] { forekomster(); }); });
    connect(m_tomme, &QPushButton::clicked, this,
            [this] { haandter(m_m, "FormListeIndstillinger.CommandForekomster_Click", [this] { tomme(); }); });
    connect(m_dobbelte, &QPushButton::clicked, this,
            [this] { haandter(m_m, "FormListeIndstillinger.CommandDobbelte_Click", [this] { dobbelte(); }); });
    connect(luk, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lister, &QTreeWidget::currentItemChanged, this, [this] { opdater_knapper(); });
    connect(m_lister, &QTreeWidget::itemDoubleClicked, this,
            [this] { haandter(m_m, "FormListeIndstillinger.CommandVis_Click", [this] { vis(); }); });

    // The rows are filled first and sorted by point afterwards.
    haandter(m_m, "FormListeIndstillinger.Form_Load", [this] { fyld(); });
    m_lister->sortByColumn(0, Qt::AscendingOrder);
    resize(860, 420);
}

void FormListeIndstillinger::vis_raekke(QTreeWidgetItem *r, const Liste &l)
{
    r->setText(0, l.punkt);
    for (int k = 0; k < 4; ++k)
        r->setText(k + 1, l.felter[k]);
    // The point is the key that valgt_liste looks lists up by. The status drives opdater_knapper.
    r->setData(0, Qt::UserRole, l.punkt);
    r->setData(1, Qt::UserRole, l.status);
}

void FormListeIndstillinger::fyld()
{
    m_lister->clear();
    for (const Liste &l : aktive_lister(*m_m.db))
        vis_raekke(new QTreeWidgetItem(m_lister), l);
    m_lister->resizeColumnToContents(0);
    // The first column gets at least 200 pixels, and 20 more than its content.
    m_lister->setColumnWidth(0, std::max(200, m_lister->columnWidth(0) + 20));
    opdater_knapper();
}

std::optional<Liste> FormListeIndstillinger::valgt_liste()
{
    QTreeWidgetItem *r = m_lister->currentItem();
    if (!r)
        return std::nullopt;
    // The list is read fresh from the database, so one deleted after the rows were filled is
    // caught here.
    std::optional<Liste> l = find_liste(*m_m.db, r->data(0, Qt::UserRole).toString());
    if (!l) {
        m_m.meddelelser->information(liste_slettet_tekst());
        // Deleting the item takes it out of the tree. The buttons are refreshed for the new
        // current item, and nullopt is returned.
        delete r;
        opdater_knapper();
    }
    return l;
}

void FormListeIndstillinger::opdater_knapper()
{
    const QTreeWidgetItem *r = m_lister->currentItem();
    // A list with status 2 cannot be edited or deleted. View, occurrences and the empty-point
    // cleanup need only a selection. The duplicate cleanup works across all lists, so it is not
    // tied to the selection.
    const bool aendres = r && r->data(1, Qt::UserRole).toInt() != 2;
    m_ret->setEnabled(aendres);
    m_slet->setEnabled(aendres);
    for (QPushButton *k : {m_vis, m_forekomster, m_tomme})
        k->setEnabled(r != nullptr);
}

void FormListeIndstillinger::ny()
{
    FormOpretListe f(m_m, std::nullopt, this);
    records::Dialogvagt vagt(m_m.dialoger, &f);
    if (f.exec() != QDialog::Accepted)
        return;
    // Only the new row is added and selected; the rest of the list is not reloaded.
    auto *r = new QTreeWidgetItem(m_lister);
    vis_raekke(r, f.resultat());
    m_lister->setCurrentItem(r);
}

void FormListeIndstillinger::ret()
{
    const std::optional<Liste> l = valgt_liste();
    if (!l)
        return;
    FormOpretListe f(m_m, l, this);
    records::Dialogvagt vagt(m_m.dialoger, &f);
    if (f.exec() == QDialog::Accepted)
        vis_raekke(m_lister->currentItem(), f.resultat());
}

void FormListeIndstillinger::slet()
{
    const std::optional<Liste> l = valgt_liste();
    if (!l)
        return;
    if (!m_m.meddelelser->spoerg(QStringLiteral("Er du sikker på at du vil slette dispositionslisten ") + l->punkt
                                     + QStringLiteral(" ?"),
                                 QStringLiteral("Bekræft sletning")))
        return;
    const QString afvisning = slet_liste(*m_m.db, l->punkt, m_m.rettigheder);
    if (!afvisning.isEmpty())
        m_m.meddelelser->information(afvisning);
    // The rows are refilled whether or not the delete was refused.
    fyld();
}

void FormListeIndstillinger::vis()
{
    const std::optional<Liste> l = valgt_liste();
    if (!l)
        return;
    // The list is opened for viewing only.
    FormListe f(m_m, *l, false, this);
    records::Dialogvagt vagt(m_m.dialoger, &f);
    f.exec();
}

void FormListeIndstillinger::forekomster()
{
    const std::optional<Liste> l = valgt_liste();
    if (!l)
        return;
    // The report is written into the chosen folder for working copies, so nothing runs without
    // one.
    if (m_m.rapportmappe.isEmpty()) {
        m_m.meddelelser->information(QStringLiteral("Rapporten kan ikke skrives, før der er valgt en mappe til "
                                                    "arbejdskopier. Vælg den under Indstillinger og prøv igen."));
        return;
    }
    const QString sti = skriv_rapport(*m_m.db, *l, m_m.rapportmappe, QDateTime::currentDateTime(), m_m.status);
    m_m.status({});
    // The callback and this dialog's parent are taken before accept closes the dialog. The report
    // window is parented to that parent, not to this dialog.
    const auto vis_rapport = m_m.vis_rapport;
    QWidget *foraelder = parentWidget();
    accept();
    if (vis_rapport) {
        vis_rapport(sti, foraelder);
    } else {
        auto *r = new Rapportvisning(sti, foraelder);
        r->show();
    }
}

void FormListeIndstillinger::tomme()
{
    const std::optional<Liste> l = valgt_liste();
    if (!l)
        return;
    // The status callback doubles as the progress display and is cleared afterwards.
    const Oprydningsresultat r = slet_tomme(*m_m.db, l->punkt, {m_m.bruger, m_m.rettigheder, m_m.status});
    m_m.status({});
    if (!r.afvisning.isEmpty()) {
        m_m.meddelelser->information(r.afvisning);
        return;
    }
    // After a run that was not refused, the search is run again before the counts are shown.
    m_m.koer_soegning_igen();
    m_m.meddelelser->information(r.besked(tomme_slettet_tekst()));
}

void FormListeIndstillinger::dobbelte()
{
    // Every active list's points are covered, so no row needs to be selected.
    const Oprydningsresultat r = slet_dobbelte(*m_m.db, {m_m.bruger, m_m.rettigheder, m_m.status});
    m_m.status({});
    if (!r.afvisning.isEmpty()) {
        m_m.meddelelser->information(r.afvisning);
        return;
    }
    m_m.koer_soegning_igen();
    m_m.meddelelser->information(r.besked(dobbelte_rettet_tekst()));
}

} // namespace korvo::lists
