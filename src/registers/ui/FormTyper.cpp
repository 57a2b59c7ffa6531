/*
 * Dialogs for the types of one table and for measuring units. FormTyper shows the types of a
 * Typekontekst in two levels, top-level types with their letter and subtypes beneath. New, rename
 * and delete are visible only to users with the Nummerseriestyring right. rediger runs the local
 * FormTypeRet until gem_type accepts the input or the user cancels, then reloads the tree and
 * selects the saved type. FormEnhed creates or edits a unit against a chosen base unit, refuses
 * base units themselves, and saves through gem_enhed.
 */
#include "registers/ui/FormTyper.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Begivenhedsredigering.h"
#include "registers/Enheder.h"
#include "session/Rettigheder.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvo::registers {

namespace {

// The edit window of one type.
class FormTypeRet : public QDialog
{
public:
    // The placement combo's item data is the parent key: 0 for a top-level type, otherwise the
    // parent of the new type.
    FormTypeRet(const Typekontekst &k, Registerbruger &bruger, const std::optional<Posttype> &valgt, bool ny,
                QWidget *parent)
        : QDialog(parent)
        , placering(new QComboBox(this))
        , bogstav(new QLineEdit(this))
        , navn(new QLineEdit(this))
        , m_k(k)
        , m_bruger(bruger)
        , m_valgt(valgt)
    {
        setObjectName(QStringLiteral("FormTypeRet"));
        setWindowTitle(ny ? QStringLiteral("Opret ny ") + k.smaat()
                          : QStringLiteral("Omdøb %1n %2").arg(k.smaat(), valgt ? valgt->betegnelse : QString()));
        placering->setObjectName(QStringLiteral("placeringCombo"));
        bogstav->setObjectName(QStringLiteral("bogstavEdit"));
        bogstav->setMaxLength(1);
        navn->setObjectName(QStringLiteral("navnEdit"));
        navn->setMaxLength(255);
        placering->addItem(QStringLiteral("Overordnet ") + k.smaat(), 0);
        // A new type goes under the selected type's parent (or the selected top-level type).
        const qint64 over = valgt ? (valgt->overordnet ? valgt->overordnet : valgt->autonr) : 0;
        if (valgt)
            placering->addItem(QStringLiteral("Underordnet under ") + valgt->betegnelse, over);
        if (ny) {
            placering->setCurrentIndex(placering->count() - 1);
        } else {
            // On rename, the placement only shows where the type sits and cannot be changed.
            placering->setCurrentIndex(valgt && valgt->overordnet ? 1 : 0);
            placering->setEnabled(false);
            navn->setText(valgt ? valgt->betegnelse : QString());
        }
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("Placering"), placering);
        form->addRow(QStringLiteral("Typebogstav"), bogstav);
        form->addRow(QStringLiteral("Navn"), navn);
        auto *knapper = new QDialogButtonBox(this);
        knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("okKnap"));
        knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
        auto *l = new QVBoxLayout(this);
        l->addLayout(form);
        l->addWidget(knapper);
        connect(placering, &QComboBox::currentIndexChanged, this, [this, ny] { placering_skiftet(ny); });
        // typebogstav either rejects the text, which is cleared with a warning, or returns a
        // normalised letter that replaces what was typed.
        connect(bogstav, &QLineEdit::textEdited, this, [this](const QString &t) {
            const auto b = typebogstav(t);
            if (!b) {
                bogstav->clear();
                m_bruger.meddelelser->advarsel(kun_store_bogstaver_tekst(m_k));
            } else if (*b != t) {
                bogstav->setText(*b);
            }
        });
        connect(knapper, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
        placering_skiftet(ny);
        resize(420, sizeHint().height());
    }

    // An existing type always shows its own letter. A new top-level type starts empty. A new
    // subtype shows the selected type's letter. The field is editable and enabled only for a new
    // top-level type.
    void placering_skiftet(bool ny)
    {
        const bool top = placering->currentData().toLongLong() == 0;
        // The letter of an existing type is shown and kept: records are numbered with it.
        if (!ny)
            bogstav->setText(m_valgt ? m_valgt->bogstav : QString());
        else if (top)
            bogstav->clear();
        else
            bogstav->setText(m_valgt ? m_valgt->bogstav : QString());
        bogstav->setReadOnly(!ny || !top);
        bogstav->setEnabled(ny && top);
    }

    QComboBox *placering;
    QLineEdit *bogstav;
    QLineEdit *navn;

private:
    Typekontekst m_k;
    Registerbruger &m_bruger;
    std::optional<Posttype> m_valgt;
};

} // namespace

FormTyper::FormTyper(db::Database &db, Registerbruger &bruger, int tabel, qint64 aktuel, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_k(typekontekst(tabel))
    , m_trae(new QTreeWidget(this))
    , m_ny(new QPushButton(QStringLiteral("Ny"), this))
    , m_omdoeb(new QPushButton(QStringLiteral("Omdøb"), this))
    , m_slet(new QPushButton(QStringLiteral("Slet"), this))
{
    setObjectName(QStringLiteral("FormTyper"));
    setWindowTitle(m_k.overskrift());
    m_trae->setObjectName(QStringLiteral("typeTrae"));
    m_trae->setHeaderHidden(true);
    m_ny->setObjectName(QStringLiteral("nyKnap"));
    m_omdoeb->setObjectName(QStringLiteral("omdoebKnap"));
    m_slet->setObjectName(QStringLiteral("sletKnap"));
    // Without the right, only browsing and choosing remain.
    const bool maa = session::maa(bruger.rettigheder, session::Handling::Nummerseriestyring);
    for (QPushButton *k : {m_ny, m_omdoeb, m_slet})
        k->setVisible(maa);
    auto *knapper = new QDialogButtonBox(this);
    knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("okKnap"));
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    auto *rk = new QHBoxLayout;
    rk->addWidget(m_ny);
    rk->addWidget(m_omdoeb);
    rk->addWidget(m_slet);
    rk->addStretch();
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_trae, 1);
    l->addLayout(rk);
    l->addWidget(knapper);
    connect(m_trae, &QTreeWidget::currentItemChanged, this, &FormTyper::knapper);
    connect(m_ny, &QPushButton::clicked, this, [this] { rediger(true); });
    connect(m_omdoeb, &QPushButton::clicked, this, [this] { rediger(false); });
    connect(m_slet, &QPushButton::clicked, this, &FormTyper::slet);
    connect(knapper, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The status text is cleared again once the tree is loaded.
    if (bruger.status)
        bruger.status(QStringLiteral("Indlæser listen med ") + m_k.overskrift().toLower());
    fyld(aktuel);
    if (bruger.status)
        bruger.status(QString());
    resize(420, 520);
}

// The current item's key, or 0 when no item is current.
qint64 FormTyper::valgt() const
{
    return m_trae->currentItem() ? m_trae->currentItem()->data(0, Qt::UserRole).toLongLong() : 0;
}

// The vaelg key is matched at both levels. Without a match, the first top-level type is selected.
// The parent of a selected subtype is expanded so the subtype is visible.
void FormTyper::fyld(qint64 vaelg)
{
    m_trae->clear();
    QTreeWidgetItem *valgt = nullptr;
    for (const Typeknude &n : typetrae(m_db, m_k)) {
        auto *i = new QTreeWidgetItem(m_trae, QStringList {n.type.bogstav + QStringLiteral("   ") + n.type.betegnelse});
        QFont f = i->font(0);
        f.setBold(true);
        i->setFont(0, f);
        i->setData(0, Qt::UserRole, n.type.autonr);
        if (n.type.autonr == vaelg)
            valgt = i;
        for (const Posttype &u : n.undertyper) {
            auto *c = new QTreeWidgetItem(i, QStringList {u.betegnelse});
            c->setData(0, Qt::UserRole, u.autonr);
            if (u.autonr == vaelg)
                valgt = c;
        }
    }
    if (!valgt && m_trae->topLevelItemCount() > 0)
        valgt = m_trae->topLevelItem(0);
    if (valgt) {
        if (valgt->parent())
            valgt->parent()->setExpanded(true);
        m_trae->setCurrentItem(valgt);
    }
    knapper();
}

void FormTyper::knapper()
{
    QTreeWidgetItem *i = m_trae->currentItem();
    m_omdoeb->setEnabled(i != nullptr);
    // Only a type without subtypes can be deleted.
    m_slet->setEnabled(i && i->childCount() == 0);
}

void FormTyper::rediger(bool ny)
{
    // With no message sink nothing happens, since gem_type takes it by reference.
    if (!m_bruger.meddelelser)
        return;
    const qint64 nr = FormTyper::valgt();
    const std::optional<Posttype> valgt = nr ? laes_type(m_db, m_k, nr) : std::nullopt;
    if (!ny && !valgt)
        return;
    // Built once, so its fields keep their input between runs.
    FormTypeRet f(m_k, m_bruger, valgt, ny, this);
    // Reopened whenever gem_type returns 0, so the user can correct the input. An exception closes
    // it after the error is shown.
    while (f.exec() == QDialog::Accepted) {
        try {
            // A new type gets key 0 and its parent from the placement; a rename sends parent 0.
            const Typeforslag forslag {ny ? 0 : valgt->autonr, ny ? f.placering->currentData().toLongLong() : 0,
                                       f.bogstav->text(), f.navn->text()};
            if (const qint64 gemt = gem_type(m_db, m_k, forslag, m_bruger.rettigheder, *m_bruger.meddelelser)) {
                fyld(gemt);
                return;
            }
        } catch (const KorvoFejl &e) {
            m_bruger.meddelelser->fejl(e.tekst(), QStringLiteral("Fejl i FormSkabelonTilføj.CommandOK_Click"));
            return;
        }
    }
}

void FormTyper::slet()
{
    QTreeWidgetItem *i = m_trae->currentItem();
    if (!i || !m_bruger.meddelelser)
        return;
    try {
        // On success the tree is refilled and the first type is selected.
        if (slet_type(m_db, m_k, valgt(), i->text(0), m_bruger.rettigheder, m_bruger.bekraeftelser(),
                      *m_bruger.meddelelser))
            fyld(0);
    } catch (const KorvoFejl &e) {
        m_bruger.meddelelser->fejl(e.tekst(), QStringLiteral("Fejl i FormSkabelonTilføj.CommandSlet_Click"));
    }
}

FormEnhed::FormEnhed(db::Database &db, Registerbruger &bruger, qint64 enhed, QWidget *parent, int gruppe)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_enhed(enhed)
    , m_navn(new QLineEdit(this))
    , m_gruppe(new QComboBox(this))
    , m_faktor(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FormEnhed"));
    m_navn->setObjectName(QStringLiteral("navnEdit"));
    m_gruppe->setObjectName(QStringLiteral("gruppeCombo"));
    m_faktor->setObjectName(QStringLiteral("faktorEdit"));
    // Given only when editing; it is passed to grundenheder together with the unit's own group.
    std::optional<int> egen_gruppe;
    setWindowTitle(QStringLiteral("Opret ny måleenhed"));
    if (enhed > 0) {
        const auto e = laes_enhed(db, enhed);
        // A base unit cannot be edited: m_kan becomes false and the fields stay empty.
        if (e && e->grundenhed) {
            m_kan = false;
            if (bruger.meddelelser)
                bruger.meddelelser->information(systemenhed_tekst());
        } else if (e) {
            setWindowTitle(QStringLiteral("Ret måleenheden ") + e->navn);
            m_navn->setText(e->navn);
            // Danish formatting with up to 12 significant digits, so 0.5 shows as "0,5".
            m_faktor->setText(QLocale(QLocale::Danish, QLocale::Denmark).toString(e->faktor, 'g', 12));
            egen_gruppe = e->gruppe;
        }
    }
    for (const Maaleenhed &g : grundenheder(db, egen_gruppe))
        m_gruppe->addItem(records::maaltypenavn(g.gruppe) + QStringLiteral(" (") + g.navn + QLatin1Char(')'), g.gruppe);
    // Preselects the gruppe argument when it is among the offered groups.
    if (const int i = m_gruppe->findData(gruppe); i >= 0)
        m_gruppe->setCurrentIndex(i);
    // A unit's group is fixed once the unit exists.
    m_gruppe->setEnabled(enhed <= 0);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Navn"), m_navn);
    form->addRow(QStringLiteral("Måletype og grundenhed"), m_gruppe);
    form->addRow(QStringLiteral("Omregningsfaktor til grundenheden"), m_faktor);
    auto *knapper = new QDialogButtonBox(this);
    knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("okKnap"));
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(knapper);
    connect(knapper, &QDialogButtonBox::accepted, this, &FormEnhed::ok);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(460, sizeHint().height());
}

void FormEnhed::ok()
{
    if (!m_bruger.meddelelser)
        return;
    try {
        // The factor is passed as typed; the dialog closes only when gem_enhed returns a key above
        // 0.
        m_gemt = gem_enhed(m_db, {m_enhed, m_navn->text(), m_gruppe->currentData().toInt(), m_faktor->text()},
                           m_bruger.rettigheder, *m_bruger.meddelelser);
        if (m_gemt > 0)
            accept();
    } catch (const KorvoFejl &e) {
        m_bruger.meddelelser->fejl(e.tekst(), QStringLiteral("Fejl i FormEnhed.CommandOK_Click"));
    }
}

} // namespace korvo::registers
