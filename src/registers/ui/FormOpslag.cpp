/*
 * Edits lookup entries for each area of use. m_register is read once and keeps every change in
 * memory: moving entries between active and hidden, adding and renaming all change only the
 * register, and then fyld redraws both trees for the chosen area. FormOpslagRet is a small input
 * window whose widgets the caller reads after exec. ok writes the register with the user's rights
 * and passes the selected active entry through the returned number map into m_valgt. A failed
 * write keeps the window open.
 */
#include "registers/ui/FormOpslag.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace korvo::registers {

namespace {

// Walks every item depth-first, children included, and returns the first item whose Qt::UserRole
// number matches.
QTreeWidgetItem *finde(QTreeWidget *t, qint64 nr)
{
    for (QTreeWidgetItemIterator it(t); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toLongLong() == nr)
            return *it;
    return nullptr;
}

// Returns 0 when nothing is selected.
qint64 nummer(QTreeWidget *t)
{
    return t->currentItem() ? t->currentItem()->data(0, Qt::UserRole).toLongLong() : 0;
}

// "Tilføj opslag" / "Ret opslag".
class FormOpslagRet : public QDialog
{
public:
    // The first row, "Overordnet", carries 0 for top level. The row whose number equals over
    // becomes current; with no match, row 0 stays current.
    FormOpslagRet(const QString &titel, const QList<std::pair<qint64, QString>> &placeringer, qint64 over,
                  const QString &navn, QWidget *parent)
        : QDialog(parent)
        , placering(new QComboBox(this))
        , betegnelse(new QLineEdit(navn, this))
    {
        setObjectName(QStringLiteral("FormOpslagRet"));
        setWindowTitle(titel);
        placering->setObjectName(QStringLiteral("placeringCombo"));
        betegnelse->setObjectName(QStringLiteral("betegnelseEdit"));
        betegnelse->setMaxLength(255);
        placering->addItem(QStringLiteral("Overordnet"), 0);
        for (const auto &[nr, tekst] : placeringer) {
            placering->addItem(QStringLiteral("Underordnet under ") + tekst, nr);
            if (nr == over)
                placering->setCurrentIndex(placering->count() - 1);
        }
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("Placering"), placering);
        form->addRow(QStringLiteral("Betegnelse"), betegnelse);
        auto *knapper = new QDialogButtonBox(this);
        knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("okKnap"));
        knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
        auto *l = new QVBoxLayout(this);
        l->addLayout(form);
        l->addWidget(knapper);
        connect(knapper, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
        betegnelse->setFocus();
        resize(420, sizeHint().height());
    }
    QComboBox *placering;
    QLineEdit *betegnelse;
};

} // namespace

FormOpslag::FormOpslag(db::Database &db, Registerbruger &bruger, int omraade, qint64 aktuel, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_omraade(new QComboBox(this))
    , m_aktive(new QTreeWidget(this))
    , m_skjulte(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("FormOpslag"));
    setWindowTitle(QStringLiteral("Redigér opslag"));
    // The status text is shown while the register is read, and cleared at the end of the
    // constructor.
    if (bruger.status)
        bruger.status(QStringLiteral("Indlæser opslag"));
    m_register.laes(db);
    m_omraade->setObjectName(QStringLiteral("omraadeCombo"));
    // The current index is set before the signal at 832 is connected, so filling the combo does
    // not run fyld; the constructor calls it once, with aktuel.
    for (const auto &[nr, navn] : opslagsomraader()) {
        m_omraade->addItem(navn, nr);
        if (nr == omraade)
            m_omraade->setCurrentIndex(m_omraade->count() - 1);
    }
    m_aktive->setObjectName(QStringLiteral("aktiveTrae"));
    m_skjulte->setObjectName(QStringLiteral("skjulteTrae"));
    m_aktive->setHeaderLabel(QStringLiteral("Aktive indenfor dette anvendelsesområde"));
    m_skjulte->setHeaderLabel(QStringLiteral("Skjulte"));
    auto *skjul = new QPushButton(QStringLiteral(">"), this);
    skjul->setObjectName(QStringLiteral("skjulKnap"));
    skjul->setToolTip(QStringLiteral("Skjul det valgte opslag i dette anvendelsesområde"));
    auto *vis = new QPushButton(QStringLiteral("<"), this);
    vis->setObjectName(QStringLiteral("visKnap"));
    vis->setToolTip(QStringLiteral("Gør det valgte skjulte opslag aktivt i dette anvendelsesområde"));
    auto *tilfoej = new QPushButton(QStringLiteral("&Tilføj"), this);
    tilfoej->setObjectName(QStringLiteral("tilfoejKnap"));
    auto *ret = new QPushButton(QStringLiteral("&Ret "), this);
    ret->setObjectName(QStringLiteral("retKnap"));
    auto *knapper = new QDialogButtonBox(this);
    knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("okKnap"));
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);

    auto *midt = new QVBoxLayout;
    midt->addStretch();
    midt->addWidget(skjul);
    midt->addWidget(vis);
    midt->addStretch();
    auto *gitter = new QGridLayout;
    gitter->addWidget(m_aktive, 0, 0);
    gitter->addLayout(midt, 0, 1);
    gitter->addWidget(m_skjulte, 0, 2);
    auto *redknapper = new QHBoxLayout;
    redknapper->addWidget(tilfoej);
    redknapper->addWidget(ret);
    redknapper->addStretch();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Anvendelsesområde"), m_omraade);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(gitter, 1);
    l->addLayout(redknapper);
    l->addWidget(knapper);

    connect(m_omraade, &QComboBox::currentIndexChanged, this, [this] { fyld(0); });
    connect(skjul, &QPushButton::clicked, this, [this] { flyt(false); });
    connect(vis, &QPushButton::clicked, this, [this] { flyt(true); });
    connect(tilfoej, &QPushButton::clicked, this, [this] { rediger(true); });
    connect(ret, &QPushButton::clicked, this, [this] { rediger(false); });
    connect(knapper, &QDialogButtonBox::accepted, this, &FormOpslag::ok);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fyld(aktuel);
    if (bruger.status)
        bruger.status(QString());
    resize(760, 560);
}

int FormOpslag::omraade() const
{
    return m_omraade->currentData().toInt();
}

// Both trees are rebuilt from the register for the current area, two levels deep. Entries marked
// kun_overordnet are drawn in the placeholder color. Afterwards the entry vaelg is selected in the
// tree that holds it, the active tree first. With 0, or a number in neither tree, each tree keeps
// its first top-level item.
void FormOpslag::fyld(qint64 vaelg)
{
    const auto fyld_trae = [&](QTreeWidget *t, bool aktiv) {
        t->clear();
        for (const Opslagsknude &k : m_register.trae(omraade(), aktiv)) {
            auto *i = new QTreeWidgetItem(t, QStringList {k.navn});
            i->setData(0, Qt::UserRole, k.autonr);
            if (k.kun_overordnet)
                i->setForeground(0, palette().placeholderText());
            for (const Opslagsknude &b : k.boern) {
                auto *c = new QTreeWidgetItem(i, QStringList {b.navn});
                c->setData(0, Qt::UserRole, b.autonr);
            }
            i->setExpanded(true);
        }
        if (t->topLevelItemCount() > 0)
            t->setCurrentItem(t->topLevelItem(0));
    };
    fyld_trae(m_aktive, true);
    fyld_trae(m_skjulte, false);
    if (QTreeWidgetItem *i = vaelg ? finde(m_aktive, vaelg) : nullptr)
        m_aktive->setCurrentItem(i);
    else if (QTreeWidgetItem *j = vaelg ? finde(m_skjulte, vaelg) : nullptr)
        m_skjulte->setCurrentItem(j);
}

void FormOpslag::flyt(bool til_aktiv)
{
    // Hiding reads the active tree and showing reads the hidden tree. A number of 0 means nothing
    // is selected and is also stopped below.
    const qint64 nr = nummer(til_aktiv ? m_skjulte : m_aktive);
    if (nr <= 1)
        return; // the blank entry stays in every list
    m_register.flyt(omraade(), nr, til_aktiv);
    fyld(nr);
}

void FormOpslag::rediger(bool ny)
{
    if (!m_bruger.meddelelser)
        return;
    // Ret works only on the selection in the active tree. A new entry starts with number 0 and no
    // post.
    const qint64 nr = ny ? 0 : nummer(m_aktive);
    const Opslagspost *p = nr ? m_register.post(nr) : nullptr;
    if (!ny && (!p || nr <= 1))
        return;
    QList<std::pair<qint64, QString>> roller;
    // In a role area the parent choices are the active entries not marked kun_overordnet, minus
    // the edited entry itself. In any other area the list is empty, so only "Overordnet" (0) is
    // offered.
    if (er_rolleomraade(omraade()))
        for (const Opslagsknude &k : m_register.trae(omraade(), true))
            if (!k.kun_overordnet && k.autonr != nr)
                roller << std::pair {k.autonr, k.navn};
    FormOpslagRet f(ny ? QStringLiteral("Tilføj opslag") : QStringLiteral("Ret opslag"), roller, p ? p->over : 0,
                    p ? p->navn : QString(), this);
    // The same window object is reused, so reopening keeps the typed text; cancelling ends the
    // loop without a change.
    while (f.exec() == QDialog::Accepted) {
        const qint64 over = f.placering->currentData().toLongLong();
        // tilfoej and ret return the entry's number, or nothing when the input is refused.
        const auto svar = ny ? m_register.tilfoej(omraade(), f.betegnelse->text(), over, *m_bruger.meddelelser)
                             : m_register.ret(omraade(), nr, f.betegnelse->text(), over, *m_bruger.meddelelser);
        if (svar) {
            fyld(*svar);
            return;
        }
        // Refused: the window opens again with what was typed.
    }
}

void FormOpslag::ok()
{
    try {
        // gem can throw KorvoFejl. The window then stays open and the in-memory changes are kept.
        const QHash<qint64, qint64> numre = m_register.gem(m_db, m_bruger.rettigheder);
        const qint64 nr = nummer(m_aktive);
        // The selected number is looked up in the map, falling back to itself when absent. For
        // example, with nothing selected 0 maps to 0.
        m_valgt = numre.value(nr, nr);
        accept();
    } catch (const KorvoFejl &f) {
        if (m_bruger.meddelelser)
            m_bruger.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormOpslag.CommandOK_Click"));
    }
}

} // namespace korvo::registers
