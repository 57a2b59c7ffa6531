/*
 * The user register dialog keeps m_brugere as the rows read by brugerliste and m_vist as the row
 * shown in the fields. Moving in the list, New and Close first pass through gem_hvis_aendret,
 * which may save, discard or cancel the step. Each successful save, new user or deletion calls
 * fyld, which rereads the list and selects a user by number. Refusals from the register functions
 * come back as text and are shown as warnings.
 */
#include "app/ui/FormBrugere.h"

#include "app/SletBruger.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "session/Rettigheder.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo::app {

namespace {

QString titel(const QString &handler)
{
    // The error dialog's title names the handler in which the failure happened.
    return QStringLiteral("Fejl i FormBrugere.") + handler;
}

} // namespace

FormBrugere::FormBrugere(db::Database &db, platform::Meddelelser &med, int bruger, QHash<int, QString> &brugernavne,
                         QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_med(med)
    , m_bruger(bruger)
    , m_navne(brugernavne)
    , m_liste(new QListWidget(this))
    , m_navn(new QLineEdit(this))
    , m_initialer(new QLineEdit(this))
    , m_bemaerkninger(new QPlainTextEdit(this))
    , m_rettigheder(new QComboBox(this))
    , m_nulstil(new QPushButton(QStringLiteral("Nulstil kodeord"), this))
{
    setObjectName(QStringLiteral("FormBrugere"));
    m_liste->setObjectName(QStringLiteral("brugerliste"));
    m_navn->setObjectName(QStringLiteral("navnEdit"));
    m_initialer->setObjectName(QStringLiteral("initialerEdit"));
    m_bemaerkninger->setObjectName(QStringLiteral("bemaerkningerEdit"));
    m_rettigheder->setObjectName(QStringLiteral("rettighederBox"));
    m_nulstil->setObjectName(QStringLiteral("nulstilKnap"));
    // Rights levels 0 to 3 are added in order with the level as item data, so a level is also its
    // combo index; vis relies on this.
    for (int i = 0; i <= 3; ++i)
        m_rettigheder->addItem(session::rettighedsnavn(i), i);
    m_liste->setMaximumWidth(220);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Navn"), m_navn);
    form->addRow(QStringLiteral("Initialer"), m_initialer);
    form->addRow(QStringLiteral("Bemærkninger"), m_bemaerkninger);
    form->addRow(QStringLiteral("Rettigheder"), m_rettigheder);

    auto *nyk = new QPushButton(QStringLiteral("Ny"), this);
    auto *gemk = new QPushButton(QStringLiteral("Gem"), this);
    auto *sletk = new QPushButton(QStringLiteral("Slet"), this);
    auto *luk = new QPushButton(QStringLiteral("Luk"), this);
    nyk->setObjectName(QStringLiteral("nyKnap"));
    gemk->setObjectName(QStringLiteral("gemKnap"));
    sletk->setObjectName(QStringLiteral("sletKnap"));
    auto *knapper = new QHBoxLayout;
    for (QPushButton *k : {nyk, gemk, sletk, m_nulstil})
        knapper->addWidget(k);
    knapper->addStretch();
    knapper->addWidget(luk);

    auto *midte = new QHBoxLayout;
    midte->addWidget(m_liste);
    midte->addLayout(form, 1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(midte);
    l->addLayout(knapper);

    // Ignored while fyld refills the list and for the row already shown. When gem_hvis_aendret
    // refuses, the list goes back to the shown row with signals blocked, so this handler does not
    // run again.
    connect(m_liste, &QListWidget::currentRowChanged, this, [this](int r) {
        if (m_fylder || r == m_vist)
            return;
        if (!gem_hvis_aendret()) {
            const QSignalBlocker b(m_liste);
            m_liste->setCurrentRow(m_vist);
            return;
        }
        vis(r);
    });
    connect(nyk, &QPushButton::clicked, this, &FormBrugere::ny);
    connect(gemk, &QPushButton::clicked, this, &FormBrugere::gem);
    connect(sletk, &QPushButton::clicked, this, &FormBrugere::slet);
    connect(m_nulstil, &QPushButton::clicked, this, &FormBrugere::nulstil);
    // The dialog closes only after the shown user has been saved or its edits discarded.
    connect(luk, &QPushButton::clicked, this, [this] {
        if (gem_hvis_aendret())
            accept();
    });
    fyld(bruger);
    resize(700, 420);
}

void FormBrugere::fyld(int vaelg)
{
    try {
        // A read failure is reported and leaves an empty list instead of stopping the dialog.
        m_brugere = brugerliste(m_db);
    } catch (const KorvoFejl &f) {
        m_med.fejl(f.tekst(), titel(QStringLiteral("Form_Load")));
        m_brugere.clear();
    }
    m_fylder = true;
    m_liste->clear();
    // The row to select is the user numbered vaelg, else the first row, else -1 for an empty list.
    // For example, users 3, 5 and 8 with vaelg 5 give row 1.
    int valgt = m_brugere.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_brugere.size(); ++i) {
        const Brugerraekke &b = m_brugere.at(i);
        m_liste->addItem(b.navn.isEmpty() ? QStringLiteral("(uden navn)") : b.navn);
        if (b.nr == vaelg)
            valgt = i;
    }
    m_fylder = false;
    // -2 never equals a row, so the row change from setCurrentRow reaches vis through the handler.
    // gem_hvis_aendret passes at once because m_vist is negative, so no question about edits is
    // asked.
    m_vist = -2;
    m_liste->setCurrentRow(valgt);
    // An empty list emits no row change, so the fields are cleared and disabled here directly.
    if (valgt < 0)
        vis(-1);
}

void FormBrugere::vis(int raekke)
{
    m_vist = raekke;
    // An out-of-range row shows an empty Brugerraekke.
    const Brugerraekke b = raekke >= 0 && raekke < m_brugere.size() ? m_brugere.at(raekke) : Brugerraekke {};
    m_navn->setText(b.navn);
    m_initialer->setText(b.initialer);
    m_bemaerkninger->setPlainText(b.bemaerkninger);
    // Index -1 leaves the rights box blank when no user is shown.
    m_rettigheder->setCurrentIndex(raekke >= 0 ? b.rettigheder : -1);
    // Reset is offered only for a user who has a password.
    m_nulstil->setEnabled(b.har_kodeord);
    for (QWidget *w : std::initializer_list<QWidget *> {m_navn, m_initialer, m_bemaerkninger, m_rettigheder})
        w->setEnabled(raekke >= 0);
    opdater_titel();
}

void FormBrugere::opdater_titel()
{
    // For example, the third of seven users reads "post 3 af 7"; an empty list reads "post 0 af
    // 0".
    setWindowTitle(QStringLiteral("Brugere  -  post %1 af %2").arg(m_vist + 1).arg(m_brugere.size()));
}

Brugerraekke FormBrugere::fra_felter() const
{
    // Starts from the shown row so that the number and password flag carry over; every caller
    // checks first that m_vist is in range.
    Brugerraekke b = m_brugere.at(m_vist);
    b.navn = m_navn->text().trimmed();
    b.initialer = m_initialer->text().trimmed();
    b.bemaerkninger = m_bemaerkninger->toPlainText();
    // A blank rights box becomes -1.
    b.rettigheder = m_rettigheder->currentData().isValid() ? m_rettigheder->currentData().toInt() : -1;
    return b;
}

bool FormBrugere::gem_hvis_aendret()
{
    if (m_vist < 0 || m_vist >= m_brugere.size())
        return true;
    const Brugerraekke foer = m_brugere.at(m_vist);
    const Brugerraekke nu = fra_felter();
    // Only name, initials, remarks and rights are compared.
    const bool aendret = nu.navn != foer.navn || nu.initialer != foer.initialer
        || nu.bemaerkninger != foer.bemaerkninger || nu.rettigheder != foer.rettigheder;
    // An unchanged row passes only when it has a name; a row with an empty name leads to the
    // question even if nothing was typed.
    if (!aendret && !nu.navn.isEmpty())
        return true;
    const platform::Meddelelser::Svar s = m_med.spoerg_med_annuller(
        QStringLiteral("Du har foretaget rettelser i tabellen Brugere - tryk Ja for at gemme dem, Nej for at smide dem "
                       "væk - eller Annullér for at vende tilbage og redigere posten."),
        QStringLiteral("Bekræft ændringer"));
    if (s == platform::Meddelelser::Svar::Annuller)
        return false;
    // No throws the edits away by showing the stored row again.
    if (s == platform::Meddelelser::Svar::Nej) {
        vis(m_vist);
        return true;
    }
    gem();
    // Yes counts as done only when the row shown after gem carries the typed, non-empty name.
    // gem's reread through fyld puts the saved user there.
    return m_vist >= 0 && m_vist < m_brugere.size() && m_brugere.at(m_vist).navn == nu.navn && !nu.navn.isEmpty();
}

void FormBrugere::gem()
{
    if (m_vist < 0 || m_vist >= m_brugere.size())
        return;
    const Brugerraekke b = fra_felter();
    // An empty name is refused before anything reaches the database.
    if (b.navn.isEmpty()) {
        m_med.advarsel(QStringLiteral("Du skal skrive brugerens navn, før brugeren kan gemmes."));
        return;
    }
    try {
        // A non-empty return is a refusal from the register; it is shown and nothing is reread.
        const QString afvist = gem_bruger(m_db, m_bruger, b, m_navne);
        if (!afvist.isEmpty()) {
            m_med.advarsel(afvist);
            return;
        }
        // A change to one's own row records the new rights for egne_rettigheder.
        if (b.nr == m_bruger)
            m_egne_rettigheder = b.rettigheder;
        // Selecting by number rather than by row keeps the same user in view after the reread.
        fyld(b.nr);
    } catch (const KorvoFejl &f) {
        m_med.fejl(f.tekst(), titel(QStringLiteral("gembruger")));
    }
}

void FormBrugere::ny()
{
    if (!gem_hvis_aendret())
        return;
    try {
        int nr = 0;
        // ny_bruger fills nr with the new user's number, which fyld selects before focus goes to
        // the name.
        const QString afvist = ny_bruger(m_db, m_bruger, nr, m_navne);
        if (!afvist.isEmpty()) {
            m_med.advarsel(afvist);
            return;
        }
        fyld(nr);
        m_navn->setFocus();
    } catch (const KorvoFejl &f) {
        m_med.fejl(f.tekst(), titel(QStringLiteral("Navpanel_NavClick")));
    }
}

void FormBrugere::slet()
{
    if (m_vist < 0 || m_vist >= m_brugere.size())
        return;
    const int nr = m_brugere.at(m_vist).nr;
    // The user shown afterwards is the next row's, else the previous row's, else 0, which fyld
    // turns into the first row or none.
    const int naeste = m_vist + 1 < m_brugere.size() ? m_brugere.at(m_vist + 1).nr
        : m_vist > 0                                 ? m_brugere.at(m_vist - 1).nr
                                                     : 0;
    // The list is reread only when the deletion happened.
    if (slet_bruger_dialog(m_db, m_med, m_bruger, nr, m_navne, this))
        fyld(naeste);
}

void FormBrugere::nulstil()
{
    if (m_vist < 0 || m_vist >= m_brugere.size())
        return;
    try {
        const QString afvist = nulstil_kodeord(m_db, m_bruger, m_brugere.at(m_vist).nr);
        if (!afvist.isEmpty()) {
            m_med.advarsel(afvist);
            return;
        }
        // Only the local row is updated instead of rereading, so the fields keep any unsaved
        // edits.
        m_brugere[m_vist].har_kodeord = false;
        m_nulstil->setEnabled(false);
    } catch (const KorvoFejl &f) {
        m_med.fejl(f.tekst(), titel(QStringLiteral("CommandNulstil_Click")));
    }
}

bool slet_bruger_dialog(db::Database &db, platform::Meddelelser &med, int handlende, int nr,
                        QHash<int, QString> &brugernavne, QWidget *parent)
{
    const QString navn = brugernavne.value(nr);
    qint64 antal = 0;
    try {
        // The number of records pointing at the user decides whether a replacement must be chosen;
        // a failure to count them stops the deletion.
        antal = henvisninger_til_bruger(db, nr);
    } catch (const KorvoFejl &) {
        med.fejl(QStringLiteral("Brugeren kunne ikke slettes"));
        return false;
    }
    int erstatning = 0;
    QString erstatning_navn;
    if (antal > 0) {
        QDialog d(parent);
        d.setObjectName(QStringLiteral("FormSletBruger"));
        d.setWindowTitle(QStringLiteral("Slet bruger"));
        auto *tekst = new QLabel(QStringLiteral("Medarbejderen %1 er knyttet til %2 poster i databasen. Hvis du vil "
                                                "slette brugeren, skal du derfor vælge en anden bruger, som i stedet "
                                                "kan knyttes til disse poster. ")
                                     .arg(navn)
                                     .arg(antal),
                                 &d);
        tekst->setWordWrap(true);
        auto *valg = new QComboBox(&d);
        valg->setObjectName(QStringLiteral("erstatningBox"));
        // The candidates are the other users with a number above 0 and a name, in number order,
        // with none preselected.
        QList<int> numre = brugernavne.keys();
        std::sort(numre.begin(), numre.end());
        for (const int n : numre)
            if (n > 0 && n != nr && !brugernavne.value(n).isEmpty())
                valg->addItem(brugernavne.value(n), n);
        valg->setCurrentIndex(-1);
        auto *knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
        knapper->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annullér"));
        auto *l = new QVBoxLayout(&d);
        l->addWidget(tekst);
        l->addWidget(valg);
        l->addWidget(knapper);
        QObject::connect(knapper, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(knapper, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        d.resize(460, d.sizeHint().height());
        if (d.exec() != QDialog::Accepted)
            return false;
        // OK with nothing chosen leaves erstatning at 0 and the name empty, and the confirmation
        // below is still asked.
        if (valg->currentIndex() >= 0) {
            erstatning = valg->currentData().toInt();
            erstatning_navn = valg->currentText();
        }
    }
    // The final yes or no comes after the replacement choice. A refusal from
    // slet_bruger_i_register is shown and counts as not deleted.
    if (!med.spoerg(slet_bruger_spoergsmaal(navn, erstatning_navn, antal), QStringLiteral("Bekræft sletning")))
        return false;
    const QString afvist = slet_bruger_i_register(db, handlende, nr, erstatning, brugernavne);
    if (!afvist.isEmpty()) {
        med.advarsel(afvist);
        return false;
    }
    return true;
}

} // namespace korvo::app
