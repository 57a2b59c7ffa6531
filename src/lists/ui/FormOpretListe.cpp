/*
 * Builds the dialog that defines a list: its point text, up to four column names and, for a new
 * list, an optional link to an existing list. Editing fills the boxes from rettes and hides the
 * link choice. Creating fills the combo box with the active lists, each carrying its nr.
 * opdater_felter runs on every column edit and opens the boxes one at a time. ok builds a
 * Listedefinition and passes it to ret_liste or opret_liste; a refusal is shown and the dialog
 * stays open, while a success stores the result and accepts.
 */
#include "lists/ui/FormOpretListe.h"

#include "platform/Meddelelser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvo::lists {

FormOpretListe::FormOpretListe(const Listemiljoe &m, std::optional<Liste> rettes, QWidget *parent)
    : QDialog(parent)
    , m_m(m)
    , m_rettes(std::move(rettes))
    , m_knyt(new QCheckBox(QStringLiteral("Knyt dispositionspunktet til en eksisterende liste"), this))
    , m_knyt_til(new QComboBox(this))
    , m_punkt(new QLineEdit(this))
{
    setWindowTitle(m_rettes ? QStringLiteral("Ret dispositionsliste") : QStringLiteral("Opret ny liste"));
    m_knyt->setObjectName(QStringLiteral("CheckKnyt"));
    m_knyt_til->setObjectName(QStringLiteral("ComboKnyt"));
    m_punkt->setObjectName(QStringLiteral("Text1"));
    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Dispositionspunkt"), this), 0, 0);
    g->addWidget(m_punkt, 0, 1);
    for (int i = 0; i < 4; ++i) {
        m_etiket[i] = new QLabel(QStringLiteral("Navn på kolonne %1").arg(i + 1), this);
        m_felt[i] = new QLineEdit(this);
        m_felt[i]->setObjectName(QStringLiteral("TextFelt%1").arg(i));
        g->addWidget(m_etiket[i], i + 1, 0);
        g->addWidget(m_felt[i], i + 1, 1);
        connect(m_felt[i], &QLineEdit::textChanged, this, [this] { opdater_felter(); });
    }
    auto *knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knapper->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    knapper->button(QDialogButtonBox::Ok)->setDefault(true);
    knapper->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annullér"));
    connect(knapper, &QDialogButtonBox::accepted, this,
            [this] { haandter(m_m, "FormOpretListe.CommandOK_Click", [this] { ok(); }); });
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *l = new QVBoxLayout(this);
    l->addWidget(m_knyt);
    l->addWidget(m_knyt_til);
    l->addLayout(g);
    l->addWidget(knapper);

    m_knyt_til->hide();
    if (m_rettes) {
        m_knyt->hide();
        m_punkt->setText(m_rettes->punkt);
        for (int i = 0; i < 4; ++i)
            m_felt[i]->setText(m_rettes->felter[i]);
    } else {
        // The item data is each list's nr, which ok reads back as knyt_til.
        for (const Liste &a : aktive_lister(*m.db))
            m_knyt_til->addItem(a.punkt, a.nr);
        // Nothing is preselected, so ok can tell that no list was picked.
        m_knyt_til->setCurrentIndex(-1);
        // The combo box is shown only while the link box is checked.
        connect(m_knyt, &QCheckBox::toggled, m_knyt_til, &QWidget::setVisible);
        // activated fires only on a user's pick, not on the index resets made in code.
        connect(m_knyt_til, &QComboBox::activated, this, [this](int i) { knyt_valgt(i); });
    }
    opdater_felter();
}

void FormOpretListe::knyt_valgt(int i)
{
    // The list is looked up again by its shown text. If it is gone, its item is removed and the
    // pick is cleared.
    const std::optional<Liste> l = find_liste(*m_m.db, m_knyt_til->itemText(i));
    if (!l) {
        m_m.meddelelser->information(
            QStringLiteral("Beklager, denne liste er blevet slettet eller ændret af en anden bruger"));
        m_knyt_til->removeItem(i);
        m_knyt_til->setCurrentIndex(-1);
        return;
    }
    // Copies the linked list's point without its last character, plus its four column names.
    m_punkt->setText(l->punkt.chopped(1));
    for (int k = 0; k < 4; ++k)
        m_felt[k]->setText(l->felter[k]);
}

void FormOpretListe::opdater_felter()
{
    // Column names fill from the first: the first empty box and those before it are open.
    bool aaben = true;
    // For example, with columns "A", "", "C": boxes 1 and 2 are enabled, and boxes 3 and 4 are
    // disabled.
    for (int i = 0; i < 4; ++i) {
        m_felt[i]->setEnabled(aaben);
        m_etiket[i]->setEnabled(aaben);
        if (m_felt[i]->text().trimmed().isEmpty())
            aaben = false;
    }
}

void FormOpretListe::ok()
{
    Listedefinition d;
    d.punkt = m_punkt->text();
    for (int i = 0; i < 4; ++i)
        d.felter << (m_felt[i]->isEnabled() ? m_felt[i]->text() : QString());
    if (m_knyt->isChecked()) {
        // The link box is checked but no list is picked: the dialog asks for one and stays open.
        if (m_knyt_til->currentIndex() < 0) {
            m_m.meddelelser->information(QStringLiteral("Vælg den liste, dispositionspunktet skal knyttes til."));
            return;
        }
        d.knyt_til = m_knyt_til->currentData().toLongLong();
    }
    const Listesvar s
        = m_rettes ? ret_liste(*m_m.db, m_rettes->punkt, d, m_m.rettigheder) : opret_liste(*m_m.db, d, m_m.rettigheder);
    if (!s.afvisning.isEmpty()) {
        m_m.meddelelser->information(s.afvisning);
        return;
    }
    m_resultat = s.liste;
    accept();
}

} // namespace korvo::lists
