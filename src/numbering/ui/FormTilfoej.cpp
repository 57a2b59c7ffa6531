/*
 * Implements the template chooser and the dialog that creates a new template, both built on the
 * Skabeloner rules. FormTilfoej loads entries with skabelonliste into m_poster and shows one tree
 * row per entry. Each row stores its index into m_poster in UserRole, so sorting the tree keeps
 * rows linked to their entries. markeret maps the current row back to its entry, and
 * vaelgerknapper decides which buttons apply to it. OK stores the choice with vaelg_skabelon, Ny
 * opens FormSkabelonTilfoej on the marked entry and reloads at the new template, and typing a
 * character jumps to a matching row.
 */
#include "numbering/ui/FormTilfoej.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "session/Brugerindstillinger.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvo::numbering {

namespace {

// Makes a read-only line edit for the fixed source facts shown in the new-template dialog.
QLineEdit *laesefelt(const QString &tekst, QWidget *foraelder)
{
    auto *l = new QLineEdit(tekst, foraelder);
    l->setReadOnly(true);
    return l;
}

} // namespace

// The extra description starts empty when the source is the current record, and with the source
// template's description otherwise; copying starts switched on.
FormSkabelonTilfoej::FormSkabelonTilfoej(const Vaelgermiljoe &m, const Skabelonkontekst &k, const Skabelonpost &kilde,
                                         const QString &kildetekst, QWidget *parent)
    : QDialog(parent)
    , m_m(m)
    , m_k(k)
    , m_kilde(kilde)
    , m_ekstra(new QLineEdit(kilde.aktuel_post ? QString() : kilde.beskrivelse, this))
    , m_kopier(new QCheckBox(QStringLiteral("Kopiér oplysningerne fra kilden"), this))
{
    setObjectName(QStringLiteral("FormSkabelonTilfoej"));
    setWindowTitle(QStringLiteral("Opret ny skabelon til ") + k.flertal);
    m_ekstra->setObjectName(QStringLiteral("ekstraEdit"));
    m_kopier->setObjectName(QStringLiteral("kopierBox"));
    m_kopier->setChecked(true);
    auto *form = new QFormLayout;
    form->addRow(k.typekolonne, laesefelt(kilde.typenavn, this));
    form->addRow(QStringLiteral("Bogstav"), laesefelt(kilde.bogstav, this));
    form->addRow(QStringLiteral("Kilde"), laesefelt(kildetekst, this));
    form->addRow(QStringLiteral("Ekstra beskrivelse"), m_ekstra);
    form->addRow(QString(), m_kopier);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okKnap"));
    ok->setDefault(true);
    auto *annuller = new QPushButton(QStringLiteral("Annnullér"), this);
    auto *knapper = new QHBoxLayout;
    knapper->addStretch();
    knapper->addWidget(annuller);
    knapper->addWidget(ok);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(knapper);
    connect(ok, &QPushButton::clicked, this, &FormSkabelonTilfoej::ok);
    connect(annuller, &QPushButton::clicked, this, &QDialog::reject);
    // The width is fixed at 440 and the height is whatever the layout needs.
    resize(440, sizeHint().height());
}

void FormSkabelonTilfoej::ok()
{
    try {
        // "Aktuel post" carries the record's type negated; a template its own number.
        Nyskabelon n;
        n.typetekst = m_kilde.typenavn;
        n.ekstra = m_ekstra->text().trimmed();
        // Source 0 means the current record; otherwise it is the source template's number.
        n.kilde = m_kilde.aktuel_post ? 0 : m_kilde.nummer;
        n.aktuel_post = m_m.aktuel_post;
        n.kopier = m_kopier->isChecked();
        n.type = m_kilde.type;
        const Opretsvar s = opret_skabelon(*m_m.db, m_k, m_m.bruger, n);
        // A number of 0 or less means nothing was created; the message is shown and the dialog
        // stays open so the input can be changed.
        if (s.nr <= 0) {
            m_m.med->advarsel(s.besked);
            return;
        }
        // Kept for ny(), which the chooser uses to mark the new template after reloading.
        m_ny = s.nr;
        accept();
    } catch (const KorvoFejl &f) {
        m_m.med->fejl(f.tekst(), QStringLiteral("Fejl i FormSkabelonTilføj.CommandOK_Click"));
    }
}

FormTilfoej::FormTilfoej(const Vaelgermiljoe &m, const Skabelonkontekst &k, QWidget *parent)
    : QDialog(parent)
    , m_m(m)
    , m_k(k)
    , m_liste(new QTreeWidget(this))
    , m_egne(new QRadioButton(QStringLiteral("Vis kun mine egne skabeloner"), this))
    , m_alle(new QRadioButton(QStringLiteral("Vis alle skabeloner"), this))
    , m_auto(new QCheckBox(QStringLiteral("Vælg automatisk fremover "), this))
    , m_ny(new QPushButton(QStringLiteral("Ny"), this))
    , m_slet(new QPushButton(QStringLiteral("Slet"), this))
    , m_rediger(new QPushButton(QStringLiteral("Redigér"), this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("FormTilfoej"));
    setWindowTitle((m.fra_skabelonvindue ? QStringLiteral("Vælg skabelon til ") : QStringLiteral("Tilføj "))
                   + k.flertal);
    m_liste->setObjectName(QStringLiteral("skabelonliste"));
    m_egne->setObjectName(QStringLiteral("egneValg"));
    m_alle->setObjectName(QStringLiteral("alleValg"));
    m_auto->setObjectName(QStringLiteral("autoBox"));
    m_ny->setObjectName(QStringLiteral("nyKnap"));
    m_slet->setObjectName(QStringLiteral("sletKnap"));
    m_rediger->setObjectName(QStringLiteral("redigerKnap"));
    m_ok->setObjectName(QStringLiteral("okKnap"));
    m_ok->setDefault(true);
    QStringList koloner {k.typekolonne, QStringLiteral("Beskrivelse"), QStringLiteral("Bogstav"),
                         QStringLiteral("Bruger")};
    // The Serienr column header is added only for art 1.
    if (k.art == 1)
        koloner << QStringLiteral("Serienr");
    m_liste->setHeaderLabels(koloner);
    m_liste->setRootIsDecorated(false);
    m_liste->setColumnWidth(0, 160);
    m_liste->setColumnWidth(1, 220);
    m_liste->setColumnWidth(2, 60);
    // The filter on the list turns typed characters into jumps, handled in eventFilter.
    m_liste->installEventFilter(this);
    // The stored auto flag is the box's starting state, so OK keeps what the user chose before.
    m_auto->setChecked(k.art == 1 ? m.indstillinger->auto_materialetype : m.indstillinger->auto_samlingstype);
    (*m.vis_alle ? m_alle : m_egne)->setChecked(true);
    // With no entry marked, only Redigér's visibility is taken here; enabling the buttons follows
    // in opdater_knapper.
    const Vaelgerknapper synlige = vaelgerknapper(nullptr, m.bruger, m.fra_skabelonvindue);
    m_rediger->setVisible(synlige.rediger_synlig);

    auto *annuller = new QPushButton(QStringLiteral("Annullér"), this);
    auto *valg = new QHBoxLayout;
    valg->addWidget(m_egne);
    valg->addWidget(m_alle);
    valg->addStretch();
    valg->addWidget(m_auto);
    auto *knapper = new QHBoxLayout;
    knapper->addWidget(m_ny);
    knapper->addWidget(m_slet);
    knapper->addWidget(m_rediger);
    knapper->addStretch();
    knapper->addWidget(annuller);
    knapper->addWidget(m_ok);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_liste);
    l->addLayout(valg);
    l->addLayout(knapper);

    // Switching the view writes the shared flag and reloads. The marked template stays marked if
    // it is still listed; otherwise the user's stored type is looked for.
    auto vis = [this](bool alle) {
        *m_m.vis_alle = alle;
        const Skabelonpost *p = markeret();
        fyld(p ? p->nummer : (m_k.art == 1 ? m_m.indstillinger->materialetype : m_m.indstillinger->samlingstype));
    };
    connect(m_egne, &QRadioButton::clicked, this, [vis] { vis(false); });
    connect(m_alle, &QRadioButton::clicked, this, [vis] { vis(true); });
    connect(m_liste, &QTreeWidget::currentItemChanged, this, &FormTilfoej::opdater_knapper);
    // A double-click acts as OK only when OK is enabled for that row.
    connect(m_liste, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_ok->isEnabled())
            ok();
    });
    m_liste->header()->setSectionsClickable(true);
    // Clicking the sorted column again while it is ascending flips it to descending; any other
    // click sorts ascending. Example: column 1 clicked three times gives ascending, then
    // descending, then ascending.
    connect(m_liste->header(), &QHeaderView::sectionClicked, this, [this](int kolonne) {
        m_orden = kolonne == m_sortkolonne && m_orden == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        m_sortkolonne = kolonne;
        m_liste->sortItems(kolonne, m_orden);
    });
    connect(m_ok, &QPushButton::clicked, this, &FormTilfoej::ok);
    connect(annuller, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_slet, &QPushButton::clicked, this, &FormTilfoej::slet);
    connect(m_ny, &QPushButton::clicked, this, &FormTilfoej::ny);
    connect(m_rediger, &QPushButton::clicked, this, [this] {
        const Skabelonpost *p = markeret();
        // Editing runs only for a real template (number above 0), with a callback, and not from a
        // template window; the list then reloads with that template marked.
        if (p && p->nummer > 0 && m_m.rediger && !m_m.fra_skabelonvindue) {
            const qint64 nr = p->nummer;
            m_m.rediger(nr);
            fyld(nr);
        }
    });
    // The first load marks the user's stored type for this kind.
    fyld(k.art == 1 ? m.indstillinger->materialetype : m.indstillinger->samlingstype);
    resize(720, 420);
}

// Reloads the entries and rebuilds the tree. On a load error the message is shown and the list is
// left empty rather than showing old entries.
void FormTilfoej::fyld(qint64 vaelg)
{
    try {
        m_poster = skabelonliste(*m_m.db, m_k, m_m.bruger, *m_m.vis_alle, *m_m.brugernavne, m_m.aktuel_post);
    } catch (const KorvoFejl &f) {
        m_m.med->fejl(f.tekst(), QStringLiteral("Fejl i FormTilføj.Form_Load"));
        m_poster.clear();
    }
    m_liste->clear();
    QTreeWidgetItem *valgt = nullptr;
    for (int i = 0; i < m_poster.size(); ++i) {
        const Skabelonpost &p = m_poster.at(i);
        auto *item = new QTreeWidgetItem(m_liste, {p.tekst, p.beskrivelse, p.bogstav, p.brugernavn});
        // Sorting reorders tree items but not m_poster, so this index keeps pointing at the right
        // entry.
        item->setData(0, Qt::UserRole, i);
        if (p.aktuel_post) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        // The first entry with the wanted number is selected; later entries with the same number
        // are passed over.
        if (p.nummer == vaelg && !valgt)
            valgt = item;
    }
    // A column chosen by a header click is reapplied after each reload; until then rows keep
    // skabelonliste's order.
    if (m_sortkolonne >= 0)
        m_liste->sortItems(m_sortkolonne, m_orden);
    if (valgt) {
        m_liste->setCurrentItem(valgt);
        m_liste->scrollToItem(valgt);
    }
    opdater_knapper();
}

// Returns null when no row is current or its stored index is outside m_poster. The pointer points
// into m_poster and is valid only until the next fyld.
const Skabelonpost *FormTilfoej::markeret() const
{
    const QTreeWidgetItem *i = m_liste->currentItem();
    if (!i)
        return nullptr;
    const int n = i->data(0, Qt::UserRole).toInt();
    return n >= 0 && n < m_poster.size() ? &m_poster.at(n) : nullptr;
}

void FormTilfoej::opdater_knapper()
{
    // A null entry (nothing marked) also goes through vaelgerknapper, which then decides the
    // disabled state.
    const Vaelgerknapper k = vaelgerknapper(markeret(), m_m.bruger, m_m.fra_skabelonvindue);
    m_slet->setEnabled(k.slet);
    m_rediger->setEnabled(k.rediger);
    m_ok->setEnabled(k.ok);
}

// Warns when nothing is marked. When vaelg_skabelon returns false, the template is treated as
// gone: its row is removed, a warning is shown and the dialog stays open. On success valgt()
// returns the number.
void FormTilfoej::ok()
{
    const Skabelonpost *p = markeret();
    if (!p) {
        m_m.med->advarsel(QStringLiteral("Du skal vælge en skabelon på listen inden du trykker OK"));
        return;
    }
    try {
        const qint64 nr = p->nummer;
        if (!vaelg_skabelon(*m_m.db, m_k, m_m.bruger, nr, m_auto->isChecked(), *m_m.indstillinger)) {
            // m_poster is not reloaded here; no row points at that entry any more.
            delete m_liste->currentItem();
            m_m.med->advarsel(skabelon_mangler_tekst());
            opdater_knapper();
            return;
        }
        m_valgt = nr;
        accept();
    } catch (const KorvoFejl &f) {
        m_m.med->fejl(f.tekst(), QStringLiteral("Fejl i FormTilføj.CommandOK_Click"));
    }
}

void FormTilfoej::slet()
{
    const Skabelonpost *p = markeret();
    // The delete rule is checked again for the marked entry before anything is removed.
    if (!p || !vaelgerknapper(p, m_m.bruger, m_m.fra_skabelonvindue).slet)
        return;
    try {
        slet_skabelon(*m_m.db, m_k, p->nummer, m_m.bruger);
        // The row is removed only after slet_skabelon returned without throwing.
        delete m_liste->currentItem();
        opdater_knapper();
    } catch (const KorvoFejl &f) {
        m_m.med->fejl(f.tekst(), QStringLiteral("Fejl i FormSkabelon.CommandSlet_Click"));
    }
}

void FormTilfoej::ny()
{
    const Skabelonpost *p = markeret();
    if (!p) {
        m_m.med->advarsel(
            QStringLiteral("Vælg på listen den skabelon eller post, den nye skabelon skal laves ud fra."));
        return;
    }
    // The current record is labelled by name; a template is labelled with its text and its owner's
    // name in brackets.
    const QString kilde = p->aktuel_post ? QStringLiteral("Aktuel post")
                                         : p->tekst + QStringLiteral("  (") + p->brugernavn + QLatin1Char(')');
    FormSkabelonTilfoej f(m_m, m_k, *p, kilde, this);
    // After a template is created, the list reloads with the new number marked.
    if (f.exec() == QDialog::Accepted)
        fyld(f.ny());
}

// Searches for a row whose first or second column starts with c, ignoring case and leading spaces.
// It starts after the current row and wraps around. Example: with 5 rows and row 3 current it
// tries 4, 0, 1, 2, 3; with no current row fra is -1 and the search starts at row 0.
void FormTilfoej::spring_til(QChar c)
{
    const int antal = m_liste->topLevelItemCount();
    if (antal == 0)
        return;
    const int fra = m_liste->currentItem() ? m_liste->indexOfTopLevelItem(m_liste->currentItem()) : -1;
    for (int i = 1; i <= antal; ++i) {
        QTreeWidgetItem *item = m_liste->topLevelItem((fra + i) % antal);
        for (const int kolonne : {0, 1}) {
            if (item->text(kolonne).trimmed().startsWith(c, Qt::CaseInsensitive)) {
                m_liste->setCurrentItem(item);
                m_liste->scrollToItem(item);
                return;
            }
        }
    }
}

bool FormTilfoej::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_liste && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        const QString t = k->text();
        // Only a single printable, non-space character counts as type-ahead and is consumed;
        // arrows, Enter, space and the rest go to the default handling.
        if (t.size() == 1 && t.at(0).isPrint() && !t.at(0).isSpace()) {
            spring_til(t.at(0));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace korvo::numbering
