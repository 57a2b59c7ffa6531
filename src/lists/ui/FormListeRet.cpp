/*
 * Builds the dialog that adds an entry to a list or edits the selected one, and hands the change
 * to opret_listepost or ret_listepost. The constructor enables the level buttons the mode allows
 * and checks one. Checking a button calls vaelg_niveau, which takes the parent codes from the
 * selected entry and shows that parent. ok sends m_foraelder, the two text boxes and the
 * auto-number box to the store; a refusal is shown and the dialog stays open, while a success
 * fills m_resultat and accepts. m_m and m_ind are held by reference, so they must outlive the
 * dialog.
 */
#include "lists/ui/FormListeRet.h"

#include "platform/Meddelelser.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo::lists {

namespace {

// Drops one trailing colon so the title ends with the point's name; text without a colon comes
// back unchanged.
QString uden_kolon(const QString &punkt)
{
    return punkt.endsWith(QLatin1Char(':')) ? punkt.chopped(1) : punkt;
}

} // namespace

FormListeRet::FormListeRet(const Listemiljoe &m, const Liste &l, const Listeindhold &ind, int valgt, bool ret,
                           bool automatisk, QWidget *parent)
    : QDialog(parent)
    , m_m(m)
    , m_liste(l)
    , m_ind(ind)
    , m_valgt(valgt)
    , m_ret(ret && valgt >= 0)
    , m_over_nummer(new QLineEdit(this))
    , m_over_tekst(new QLineEdit(this))
    , m_nummer(new QLineEdit(this))
    , m_tekst(new QLineEdit(this))
    , m_autonr(new QCheckBox(QStringLiteral("Tilføj nummer automatisk"), this))
{
    setWindowTitle((m_ret ? QStringLiteral("Ret punkt på listen ") : QStringLiteral("Tilføj punkt til listen "))
                   + uden_kolon(l.punkt));
    m_over_nummer->setReadOnly(true);
    m_over_tekst->setReadOnly(true);
    m_over_nummer->setObjectName(QStringLiteral("TextOverNummer"));
    m_over_tekst->setObjectName(QStringLiteral("TextOverTekst"));
    m_nummer->setObjectName(QStringLiteral("TextNytNummer"));
    m_tekst->setObjectName(QStringLiteral("TextNyTekst"));
    m_autonr->setObjectName(QStringLiteral("CheckAutonr"));

    auto *over = new QGroupBox(QStringLiteral("Overordnet punkt  -  nummer og tekst"), this);
    auto *ol = new QHBoxLayout(over);
    ol->addWidget(m_over_nummer, 1);
    ol->addWidget(m_over_tekst, 3);

    auto *niveauer = new QGroupBox(QStringLiteral("Niveau: "), this);
    auto *nl = new QHBoxLayout(niveauer);
    // The selected entry's level, or 0 with nothing selected.
    const int eget = valgt >= 0 ? ind.poster()[size_t(valgt)].niveau() : 0;
    for (int k = 0; k < 4; ++k) {
        m_niveau[k] = new QRadioButton(QStringLiteral("%1. niveau").arg(k + 1), niveauer);
        m_niveau[k]->setObjectName(QStringLiteral("Option1_%1").arg(k));
        nl->addWidget(m_niveau[k]);
        // Editing allows only the entry's own level. Creating allows levels 1 to eget+1, capped at
        // 4. For example, a selected level-2 entry enables buttons 1 to 3, and no selection
        // enables only level 1.
        const bool kan = m_ret ? k + 1 == eget : k + 1 <= std::min(eget + 1, 4);
        m_niveau[k]->setEnabled(kan);
        connect(m_niveau[k], &QRadioButton::toggled, this, [this, k](bool til) {
            if (til)
                vaelg_niveau(k + 1);
        });
    }

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Nyt nummer"), m_nummer);
    form->addRow(QStringLiteral("Ny tekst"), m_tekst);

    auto *knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knapper->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    knapper->button(QDialogButtonBox::Ok)->setDefault(true);
    knapper->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annullér"));
    // ok runs inside haandter, so a KorvoFejl becomes an error box named after this handler and
    // the dialog stays open.
    connect(knapper, &QDialogButtonBox::accepted, this,
            [this] { haandter(m_m, "FormListeRet.CommandOK_Click", [this] { ok(); }); });
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *l1 = new QVBoxLayout(this);
    l1->addWidget(over);
    l1->addWidget(niveauer);
    l1->addLayout(form);
    l1->addWidget(m_autonr);
    l1->addWidget(knapper);

    // With automatic numbering on, the number box is locked; unchecking it opens the box again.
    connect(m_autonr, &QCheckBox::toggled, m_nummer, [this](bool til) { m_nummer->setEnabled(!til); });
    if (m_ret) {
        const Listepost &p = ind.poster()[size_t(valgt)];
        m_autonr->hide();
        m_niveau[eget - 1]->setChecked(true);
        m_nummer->setText(p.koder.last());
        m_tekst->setText(p.tekst);
    } else {
        m_autonr->setChecked(automatisk);
        m_nummer->setEnabled(!automatisk);
        // Preselects the deepest level allowed, so a new entry goes directly under the selected
        // one.
        m_niveau[std::min(eget + 1, 4) - 1]->setChecked(true);
    }
    // Fills the parent boxes directly for the same level that was checked above.
    vaelg_niveau(m_ret ? eget : std::min(eget + 1, 4));
    m_tekst->setFocus();
}

bool FormListeRet::automatisk() const
{
    return m_autonr->isChecked();
}

// The parent is the first k-1 codes of the selected entry. With codes 2.3.1 and k=2, the parent is
// "2"; with k=1 it is empty. With no selection the parent is always empty.
void FormListeRet::vaelg_niveau(int k)
{
    m_foraelder.clear();
    if (m_valgt >= 0)
        m_foraelder = m_ind.poster()[size_t(m_valgt)].koder.mid(0, k - 1);
    const int f = m_ind.find(m_foraelder.join(QLatin1Char('.')));
    m_over_nummer->setText(m_foraelder.join(QLatin1Char('.')));
    // The parent text shows only when there is a parent and its joined code is found in the
    // content.
    m_over_tekst->setText(f >= 0 && !m_foraelder.isEmpty() ? m_ind.poster()[size_t(f)].tekst : QString());
}

void FormListeRet::ok()
{
    const Listeadgang a {m_liste, m_m.rettigheder};
    // Automatic numbering applies only when creating; an edit keeps the number typed in the box.
    const Postaendring ae {m_foraelder, m_nummer->text(), !m_ret && m_autonr->isChecked(), m_tekst->text()};
    // An edit names the entry by its autonr.
    const Postsvar s = m_ret ? ret_listepost(*m_m.db, a, m_ind.poster()[size_t(m_valgt)].autonr, ae)
                             : opret_listepost(*m_m.db, a, ae);
    if (!s.afvisning.isEmpty()) {
        m_m.meddelelser->information(s.afvisning);
        return;
    }
    m_resultat = s.post;
    // Shows the number the store actually gave (the last code); value() yields an empty text if
    // koder is empty.
    m_nummer->setText(s.post.koder.value(s.post.koder.size() - 1));
    accept();
}

} // namespace korvo::lists
