/*
 * Two dialogs for places. FormSted loads the parent and the edited place once, through laes_sted,
 * when it is built. valg_skiftet turns the chosen action into a range of levels, and
 * niveau_skiftet turns the chosen level into whether a locality type applies. On OK, ok collects
 * the fields into a Stedforslag and passes it to gem_sted, and the dialog closes only when a key
 * above 0 comes back. FormStedvisning saves the user's choice of place view through
 * gem_stedvisning, copies it into the user's settings and flags the change for its caller.
 */
#include "registers/ui/FormSted.h"

#include "elements/Registerhierarki.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvo::registers {

namespace {

// Stored as the item data of m_valg. valg_skiftet reads it to pick the level range, and ok reads
// it to set ny_verdensdel.
enum Valg { NyVerdensdel = 1, Underordnet = 2, Ret = 3 };

} // namespace

FormSted::FormSted(db::Database &db, Registerbruger &bruger, qint64 over, qint64 sted, qint64 type, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_over(over > 0 ? laes_sted(db, over) : std::nullopt)
    , m_sted(sted > 0 ? laes_sted(db, sted) : std::nullopt)
    , m_valg(new QComboBox(this))
    , m_navn(new QLineEdit(this))
    , m_alt_navn(new QLineEdit(this))
    , m_niveau(new QComboBox(this))
    , m_type(new QComboBox(this))
    , m_plus(new QToolButton(this))
    , m_bemaerkninger(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("FormSted"));
    setWindowTitle(m_sted ? QStringLiteral("Ret sted") : QStringLiteral("Opret sted"));
    m_valg->setObjectName(QStringLiteral("valgCombo"));
    m_navn->setObjectName(QStringLiteral("navnEdit"));
    m_navn->setMaxLength(255);
    m_alt_navn->setObjectName(QStringLiteral("altNavnEdit"));
    m_alt_navn->setMaxLength(255);
    m_niveau->setObjectName(QStringLiteral("niveauCombo"));
    m_type->setObjectName(QStringLiteral("typeCombo"));
    m_plus->setObjectName(QStringLiteral("nyTypeKnap"));
    m_plus->setText(QStringLiteral("+"));
    m_plus->setToolTip(QStringLiteral("Opret en ny lokalitetstype"));
    m_bemaerkninger->setObjectName(QStringLiteral("bemaerkningerEdit"));
    m_bemaerkninger->setMaximumHeight(90);

    // Editing offers only the single "Ret" item, so the combo ends up with one entry and is
    // disabled below.
    if (m_sted) {
        m_valg->addItem(QStringLiteral("Ret ") + m_sted->navn, Ret);
        m_navn->setText(m_sted->navn);
        m_alt_navn->setText(m_sted->alt_navn);
        m_bemaerkninger->setPlainText(m_sted->bemaerkninger);
    } else {
        m_valg->addItem(QStringLiteral("Ny verdensdel"), NyVerdensdel);
        if (m_over)
            m_valg->addItem(QStringLiteral("Nyt sted underordnet ") + m_over->navn, Underordnet);
        // Selects the last item offered: the subordinate place when there is a parent, otherwise
        // "Ny verdensdel".
        m_valg->setCurrentIndex(m_valg->count() - 1);
    }
    m_valg->setEnabled(m_valg->count() > 1);
    // When editing, the place's stored type wins over the type argument.
    fyld_typer(m_sted ? m_sted->stedtype : type);

    auto *typelinje = new QHBoxLayout;
    typelinje->addWidget(m_type, 1);
    typelinje->addWidget(m_plus);
    auto *form = new QFormLayout;
    form->addRow(QString(), m_valg);
    form->addRow(QStringLiteral("Navn"), m_navn);
    form->addRow(QStringLiteral("Alternativt navn"), m_alt_navn);
    form->addRow(QStringLiteral("Niveau"), m_niveau);
    form->addRow(QStringLiteral("Lokalitetstype"), typelinje);
    form->addRow(QStringLiteral("Bemærkninger"), m_bemaerkninger);
    auto *knapper = new QDialogButtonBox(this);
    QPushButton *okknap = knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    okknap->setObjectName(QStringLiteral("okKnap"));
    okknap->setDefault(true);
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(knapper);
    // The combos were filled before these connections were made, so no index change has reached
    // the handlers yet.
    connect(m_valg, &QComboBox::currentIndexChanged, this, &FormSted::valg_skiftet);
    connect(m_niveau, &QComboBox::currentIndexChanged, this, &FormSted::niveau_skiftet);
    connect(m_plus, &QToolButton::clicked, this, &FormSted::ny_type);
    connect(knapper, &QDialogButtonBox::accepted, this, &FormSted::ok);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Called by hand because filling m_valg happened before the signal was connected.
    valg_skiftet();
    resize(460, sizeHint().height());
}

void FormSted::valg_skiftet()
{
    const int valg = m_valg->currentData().toInt();
    // Levels run from 1 to 1 for a new continent. For a subordinate place they run from the
    // parent's level plus one, capped at Lokalitet, up to Lokalitet; for example, a parent at
    // level 3 gives 4 up to Lokalitet, and a parent already at Lokalitet gives Lokalitet alone.
    // Editing gives only the place's own level.
    int fra = 1, til = 1;
    if (valg == Underordnet && m_over) {
        fra = std::min(m_over->niveau + 1, Lokalitet);
        til = Lokalitet;
    } else if (valg == Ret && m_sted) {
        fra = til = m_sted->niveau;
    }
    m_niveau->clear();
    // Levels hidden by the user's place view are skipped, but fra is always kept, so the list
    // never ends up empty.
    for (int n = fra; n <= til; ++n)
        if (!niveau_skjult(m_bruger.stedvisning(), n) || n == fra)
            m_niveau->addItem(QStringLiteral("%1  -  %2").arg(n).arg(elements::stedniveaunavn(n)), n);
    // The nearest level under the parent is the likely one; the last one when editing.
    m_niveau->setCurrentIndex(valg == Underordnet ? 0 : m_niveau->count() - 1);
    // Only a subordinate place may choose its level; a new continent and an edited place keep
    // theirs.
    m_niveau->setEnabled(valg == Underordnet);
    niveau_skiftet();
}

void FormSted::niveau_skiftet()
{
    // A locality type applies only at Lokalitet. ok stores type 0 while this combo is disabled.
    m_type->setEnabled(m_niveau->currentData().toInt() == Lokalitet);
    m_plus->setEnabled(m_type->isEnabled());
}

void FormSted::fyld_typer(qint64 valgt)
{
    m_type->clear();
    // Rebuilds the list and makes current the entry whose number equals valgt. If none matches,
    // the first entry stays current, as QComboBox selects it on the first addItem.
    for (const auto &[nr, navn] : stedtyper(m_db)) {
        m_type->addItem(navn, nr);
        if (nr == valgt)
            m_type->setCurrentIndex(m_type->count() - 1);
    }
}

void FormSted::ny_type()
{
    bool ok = false;
    const QString navn = QInputDialog::getText(this, QStringLiteral("Opret lokalitetstype"),
                                               QStringLiteral("Hvad skal den nye lokalitetstype hedde?"),
                                               QLineEdit::Normal, QString(), &ok);
    // Cancelling, or giving a blank name, creates nothing.
    if (!ok || navn.trimmed().isEmpty())
        return;
    try {
        // The list is refilled with the value tilfoej_stedtype returns as the entry to select.
        fyld_typer(tilfoej_stedtype(m_db, navn, m_bruger.rettigheder));
    } catch (const KorvoFejl &f) {
        // Errors are shown only when a message sink exists; otherwise they are dropped and the
        // form stays as it was.
        if (m_bruger.meddelelser)
            m_bruger.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormSted.CommandPlus_Click"));
    }
}

void FormSted::ok()
{
    Stedforslag f;
    // An autonr of 0 asks gem_sted to create a new place.
    f.autonr = m_sted ? m_sted->autonr : 0;
    f.ny_verdensdel = m_valg->currentData().toInt() == NyVerdensdel;
    f.over = m_over ? m_over->autonr : 0;
    f.navn = m_navn->text();
    f.alt_navn = m_alt_navn->text();
    f.bemaerkninger = m_bemaerkninger->toPlainText();
    f.niveau = m_niveau->currentData().toInt();
    f.stedtype = m_type->isEnabled() ? m_type->currentData().toLongLong() : 0;
    try {
        m_gemt = gem_sted(m_db, f,
                          {m_bruger.rettigheder, m_bruger.bekraeftelser(), m_bruger.meddelelser, m_bruger.status});
        // When gem_sted returns 0 or less, the dialog stays open with its fields intact. The
        // caller reads m_gemt through gemt().
        if (m_gemt > 0)
            accept();
    } catch (const KorvoFejl &e) {
        if (m_bruger.meddelelser)
            m_bruger.meddelelser->fejl(e.tekst(), QStringLiteral("Fejl i FormSted.CommandOK_Click"));
    }
}

FormStedvisning::FormStedvisning(db::Database &db, Registerbruger &bruger, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_liste(new QListWidget(this))
{
    setObjectName(QStringLiteral("FormStedvisning"));
    setWindowTitle(QStringLiteral("Visning af steder"));
    m_liste->setObjectName(QStringLiteral("visningListe"));
    // The row index serves as the view number, both when reading stedvisning() and when saving.
    m_liste->addItems(stedvisninger());
    m_liste->setCurrentRow(bruger.stedvisning());
    auto *knapper = new QDialogButtonBox(this);
    knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_liste);
    l->addWidget(knapper);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(knapper, &QDialogButtonBox::accepted, this, [this] {
        // currentRow is -1 when no row is selected; that case falls back to row 0.
        const int valgt = std::max(0, m_liste->currentRow());
        // An unchanged choice saves nothing and leaves m_aendret false.
        if (valgt != m_bruger.stedvisning()) {
            try {
                gem_stedvisning(m_db, m_bruger.bruger, valgt);
            } catch (const KorvoFejl &f) {
                if (m_bruger.meddelelser)
                    m_bruger.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormStedvisning.CommandOK_Click"));
                // A failed save leaves the dialog open and the in-memory settings untouched.
                return;
            }
            // The settings copy changes only after the database save has succeeded, so both keep
            // the same value.
            if (m_bruger.indstillinger)
                m_bruger.indstillinger->stedvisning = valgt;
            m_aendret = true;
        }
        accept();
    });
    resize(340, 200);
}

} // namespace korvo::registers
