/*
 * Two dialogs of the series register. FormNummerserieOpret edits one series' code, description and
 * uniqueness, cleans the code as it is typed, and hands OK to gem_nummerserie. FormNummerserier
 * lists the cached live series, opens that dialog for a new or edited series, and deletes through
 * slet_nummerserie. After each successful write the shared Seriecache is reread, so the list and
 * other readers of the cache see the change. OK keeps the selected series number in m_valgt, and
 * valgt_kode turns it back into a code through the cache.
 */
#include "numbering/ui/FormNummerserier.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "session/Rettigheder.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvo::numbering {

FormNummerserieOpret::FormNummerserieOpret(db::Database &db, platform::Meddelelser &med, const Nummerserie *serie,
                                           QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_med(med)
    , m_kode(new QLineEdit(this))
    , m_beskrivelse(new QLineEdit(this))
    , m_unik(new QCheckBox(QStringLiteral("Unikke numre"), this))
{
    setObjectName(QStringLiteral("FormNummerserieOpret"));
    setWindowTitle(serie ? QStringLiteral("Ret nummerserie") : QStringLiteral("Tilføj ny nummerserie"));
    // The title bar shows no close or help button.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    m_kode->setObjectName(QStringLiteral("kodeEdit"));
    // A code has at most three characters.
    m_kode->setMaxLength(3);
    m_beskrivelse->setObjectName(QStringLiteral("beskrivelseEdit"));
    m_beskrivelse->setMaxLength(255);
    m_unik->setObjectName(QStringLiteral("unikBox"));
    if (serie) {
        m_nr = serie->nr;
        m_kode->setText(serie->kode);
        m_beskrivelse->setText(serie->beskrivelse);
        m_unik->setChecked(serie->unik);
    }
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Kode"), m_kode);
    form->addRow(QStringLiteral("Beskrivelse"), m_beskrivelse);
    form->addRow(QString(), m_unik);
    auto *knapper = new QDialogButtonBox(this);
    QPushButton *ok = knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(knapper);
    connect(m_kode, &QLineEdit::textEdited, this, &FormNummerserieOpret::kode_rettet);
    connect(knapper, &QDialogButtonBox::accepted, this, &FormNummerserieOpret::ok);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(420, sizeHint().height());
}

void FormNummerserieOpret::kode_rettet(const QString &tekst)
{
    // This runs only on user edits (textEdited), so the setText below does not trigger it again. A
    // text that needs no change returns early.
    const Koderensning r = rens_kode(tekst, m_kode->cursorPosition());
    if (r.kode == tekst)
        return;
    m_kode->setText(r.kode);
    m_kode->setCursorPosition(r.pos);
    // One warning per removed character: pasting "a1b2" keeps AB and warns twice.
    for (int i = 0; i < r.fjernede; ++i)
        m_med.advarsel(kun_bogstaver_tekst());
}

void FormNummerserieOpret::ok()
{
    try {
        const Seriesvar s
            = gem_nummerserie(m_db, {m_nr, m_kode->text(), m_beskrivelse->text(), m_unik->isChecked()}, m_med);
        // On Bliver the dialog stays open, and gem_nummerserie has already shown its messages.
        // Only Gemt records the stored number and accepts.
        if (s.udfald == Seriesvar::Udfald::Gemt) {
            m_gemt = s.nr;
            accept();
        }
    } catch (const KorvoFejl &f) {
        m_med.fejl(f.tekst(), QStringLiteral("Fejl i FormNummerserieOpret.CommandOK_Click"));
    }
}

FormNummerserier::FormNummerserier(db::Database &db, Seriecache &cache, platform::Meddelelser &med, int rettigheder,
                                   int bekraeftelser, qint64 forvalgt, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_cache(cache)
    , m_med(med)
    , m_bekraeftelser(bekraeftelser)
    , m_liste(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("FormNummerserier"));
    setWindowTitle(QStringLiteral("Nummerserier"));
    m_liste->setObjectName(QStringLiteral("serieliste"));
    m_liste->setHeaderLabels({QStringLiteral("Kode"), QStringLiteral("Beskrivelse"), QStringLiteral("Unik")});
    m_liste->setRootIsDecorated(false);
    m_liste->header()->setSectionsClickable(true);
    m_liste->setColumnWidth(0, 60);
    m_liste->setColumnWidth(1, 300);

    auto *ny = new QPushButton(QStringLiteral("Ny"), this);
    auto *ret = new QPushButton(QStringLiteral("Ret"), this);
    auto *slet = new QPushButton(QStringLiteral("Slet"), this);
    auto *annuller = new QPushButton(QStringLiteral("Annullér"), this);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ny->setObjectName(QStringLiteral("nyKnap"));
    ret->setObjectName(QStringLiteral("retKnap"));
    slet->setObjectName(QStringLiteral("sletKnap"));
    ok->setObjectName(QStringLiteral("okKnap"));
    ok->setDefault(true);
    // Maintaining series is for administrators; the writes check it again.
    const bool styrer = session::maa(rettigheder, session::Handling::Nummerseriestyring);
    for (QPushButton *k : {ny, ret, slet})
        k->setVisible(styrer);

    auto *knapper = new QHBoxLayout;
    for (QPushButton *k : {ny, ret, slet})
        knapper->addWidget(k);
    knapper->addStretch();
    knapper->addWidget(annuller);
    knapper->addWidget(ok);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_liste);
    l->addLayout(knapper);

    connect(ny, &QPushButton::clicked, this, [this, styrer] {
        if (styrer)
            opret_eller_ret(true);
    });
    connect(ret, &QPushButton::clicked, this, [this, styrer] {
        if (styrer)
            opret_eller_ret(false);
    });
    connect(slet, &QPushButton::clicked, this, [this, styrer] {
        if (styrer)
            this->slet();
    });
    connect(annuller, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this] {
        m_valgt = markeret();
        accept();
    });
    // A double click goes through OK's click, so it also records the selection and accepts.
    connect(m_liste, &QTreeWidget::itemDoubleClicked, ok, &QPushButton::click);
    // A header sorts by its column; the same header again reverses the order.
    connect(m_liste->header(), &QHeaderView::sectionClicked, this, [this](int kolonne) {
        // Clicking column 1 twice sorts it ascending, then descending. Clicking another column
        // starts ascending again.
        m_orden = kolonne == m_sortkolonne && m_orden == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        m_sortkolonne = kolonne;
        m_liste->sortItems(kolonne, m_orden);
    });
    fyld(forvalgt);
    resize(520, 420);
}

QString FormNummerserier::valgt_kode() const
{
    // A number of 0, or a series no longer in the cache, gives an empty code.
    const Nummerserie *s = m_cache.serie(m_valgt);
    return s ? s->kode : QString();
}

void FormNummerserier::fyld(qint64 vaelg)
{
    m_liste->clear();
    QTreeWidgetItem *valgt = nullptr;
    for (const Nummerserie &s : m_cache.alle()) {
        auto *i = new QTreeWidgetItem(m_liste, {s.kode, s.beskrivelse, s.unik ? QStringLiteral("Ja") : QString()});
        // The series number is stored in column 0's UserRole. markeret reads it back, or gives 0
        // when nothing is selected.
        i->setData(0, Qt::UserRole, s.nr);
        if (s.nr == vaelg)
            valgt = i;
    }
    // A refill keeps the sort the user last chose by clicking a header.
    if (m_sortkolonne >= 0)
        m_liste->sortItems(m_sortkolonne, m_orden);
    if (valgt) {
        m_liste->setCurrentItem(valgt);
        m_liste->scrollToItem(valgt);
    }
}

qint64 FormNummerserier::markeret() const
{
    const QTreeWidgetItem *i = m_liste->currentItem();
    return i ? i->data(0, Qt::UserRole).toLongLong() : 0;
}

void FormNummerserier::opret_eller_ret(bool ny)
{
    try {
        const qint64 nr = markeret();
        const Nummerserie *s = ny ? nullptr : m_cache.serie(nr);
        // "Ret" with no known series selected does nothing. "Ny" never reaches the next check,
        // because s is null.
        if (!ny && !s)
            return;
        // The system's series (FastSerie) only shows an information text and is never opened for
        // editing.
        if (s && s->nr == FastSerie) {
            m_med.information(fast_serie_tekst(s->beskrivelse));
            return;
        }
        FormNummerserieOpret f(m_db, m_med, s, this);
        if (f.exec() != QDialog::Accepted)
            return;
        // The cache is reread after the store so new, edited or revived series appear. fyld then
        // selects the stored series.
        m_cache.laes(m_db);
        fyld(f.gemt());
    } catch (const KorvoFejl &f) {
        m_med.fejl(f.tekst(), QStringLiteral("Fejl i FormNummerserier.CommandRet_Click"));
    }
}

void FormNummerserier::slet()
{
    try {
        const qint64 nr = markeret();
        // nr is 0 when nothing is selected. When slet_nummerserie returns false, the cache and the
        // list are left as they are.
        if (nr <= 0 || !slet_nummerserie(m_db, nr, m_bekraeftelser, m_med))
            return;
        m_cache.laes(m_db);
        // Only the deleted row is removed, so the current sort and the other rows stay as they
        // were.
        delete m_liste->currentItem();
    } catch (const KorvoFejl &f) {
        m_med.fejl(f.tekst(), QStringLiteral("Fejl i FormNummerserier.CommandSlet_Click"));
    }
}

} // namespace korvo::numbering
