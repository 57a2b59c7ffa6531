/*
 * Shows the user's picture settings, stores them when OK is pressed, and runs a separate dialog
 * that makes existing work copies again at a new size. FormMultimedie reads its values once
 * through laes_multimedie when it is built. OK checks the quality and the max size before
 * gem_multimedie stores all fields; the archive folder is stored as soon as it is chosen with its
 * plus button, and Annullér does not undo that. The resize button opens FormNyeArbejdskopier with
 * the max size typed so far. That dialog lists the stored work-copy sizes and runs
 * ret_arbejdskopier on the GUI thread for the chosen sizes. While the run lasts, an
 * application-wide event filter swallows input, and the progress callback pumps events and returns
 * false once Escape or a close has set m_stop.
 */
#include "files/ui/FormMultimedie.h"

#include "files/Nyearbejdskopier.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo::files::ui {

namespace {

// A "+" tool button carrying the given object name, so each of the two plus buttons can be told
// apart by name.
QToolButton *plusknap(QWidget *parent, const QString &navn)
{
    auto *k = new QToolButton(parent);
    k->setText(QStringLiteral("+"));
    k->setObjectName(navn);
    return k;
}

// A read-only field: its text changes only when code sets it after a plus-button choice.
QLineEdit *laast(QWidget *parent, const QString &navn)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setObjectName(navn);
    return e;
}

} // namespace

// Each field starts from m_ind, which laes_multimedie reads before the body runs. The two choosers
// are public std::function members and are only called on a click, so they can be replaced after
// construction.
FormMultimedie::FormMultimedie(db::Database &db, int bruger, int rettigheder, const QString &arkivmappe,
                               platform::Meddelelser &meddelelser, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_rettigheder(rettigheder)
    , m_med(meddelelser)
    , m_ind(laes_multimedie(db, bruger))
    , m_arkivmappe(arkivmappe)
    , m_mappe(laast(this, QStringLiteral("TextArbejdskopimappe")))
    , m_baggrund(new QButtonGroup(this))
    , m_max(new QLineEdit(this))
    , m_kvalitet(new QLineEdit(this))
    , m_andre(new QComboBox(this))
    , m_viser(laast(this, QStringLiteral("TextViser")))
    , m_foer(new QLineEdit(this))
    , m_efter(new QLineEdit(this))
    , m_skjul(new QCheckBox(QStringLiteral("Skjul filer, når de er blevet tilføjet"), this))
{
    setWindowTitle(QStringLiteral("Multimedie-indstillinger"));
    setObjectName(QStringLiteral("FormMultimedie"));
    // Any file can be chosen; the second filter only narrows the list to program files. An empty
    // result (cancelled) leaves the field unchanged.
    vaelg_viser = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Vælg ekstern filviser"), QString(),
                                            QStringLiteral("Alle filer (*.*);;Programmer (*.exe *.sh *.AppImage)"));
    };
    // The lambda reads m_arkivmappe when it is called, so it opens in the folder stored last, not
    // the one passed to the constructor.
    vaelg_mappe = [this] {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("Vælg placering af arbejdskopier"), m_arkivmappe);
    };

    // Three columns: label, field, unit. r is the row, and it steps on the last widget of each
    // row.
    auto *l = new QGridLayout(this);
    int r = 0;
    auto *mappeplus = plusknap(this, QStringLiteral("PlusArbejdskopimappe"));
    l->addWidget(new QLabel(QStringLiteral("Arbejdskopimappe"), this), r, 0);
    auto *ml = new QHBoxLayout;
    ml->addWidget(mappeplus);
    ml->addWidget(m_mappe, 1);
    l->addLayout(ml, r++, 1, 1, 2);
    m_mappe->setText(m_arkivmappe);

    auto *farve = new QGroupBox(QStringLiteral("Billedfelters baggrundsfarve"), this);
    auto *fl = new QHBoxLayout(farve);
    const QStringList farver {QStringLiteral("Hvid"), QStringLiteral("Grå"), QStringLiteral("Sort")};
    // The button id is the index in farver, so baggrundsfarve 0, 1 and 2 map to Hvid, Grå and
    // Sort.
    for (int i = 0; i < farver.size(); ++i) {
        auto *k = new QRadioButton(farver.at(i), farve);
        m_baggrund->addButton(k, i);
        fl->addWidget(k);
    }
    // If the stored value is outside 0..2, button() returns null and no button is checked; accept
    // then stores 0.
    if (QAbstractButton *k = m_baggrund->button(m_ind.baggrundsfarve))
        k->setChecked(true);
    l->addWidget(farve, r++, 0, 1, 3);

    m_max->setObjectName(QStringLiteral("TextBilledmax"));
    m_max->setText(QString::number(m_ind.billedmax));
    l->addWidget(new QLabel(QStringLiteral("Max størrelse af arbejdskopier"), this), r, 0);
    l->addWidget(m_max, r, 1);
    l->addWidget(new QLabel(QStringLiteral("punkter"), this), r++, 2);
    m_kvalitet->setObjectName(QStringLiteral("TextKvalitet"));
    m_kvalitet->setText(QString::number(m_ind.kvalitet));
    l->addWidget(new QLabel(QStringLiteral("JPEG kvalitet"), this), r, 0);
    l->addWidget(m_kvalitet, r, 1);
    l->addWidget(new QLabel(QStringLiteral("%"), this), r++, 2);
    auto *ret = new QPushButton(QStringLiteral("Ret størrelsen på eksisterende arbejdskopier"), this);
    ret->setObjectName(QStringLiteral("CommandRetStoerrelse"));
    // Without this, the button could become the default on focus, and Enter in a field would start
    // the resize run instead of OK.
    ret->setAutoDefault(false);
    l->addWidget(ret, r++, 0, 1, 3);

    m_andre->setObjectName(QStringLiteral("ComboKopiAndre"));
    m_andre->addItems(kopi_andre_tekster());
    m_andre->setCurrentIndex(m_ind.kopi_andre);
    l->addWidget(new QLabel(QStringLiteral("Opret arbejdskopier af andre filer end billeder"), this), r++, 0, 1, 3);
    l->addWidget(m_andre, r++, 0, 1, 3);

    auto *viserplus = plusknap(this, QStringLiteral("PlusViser"));
    l->addWidget(new QLabel(QStringLiteral("Ekstern filviser"), this), r, 0);
    auto *vl = new QHBoxLayout;
    vl->addWidget(viserplus);
    vl->addWidget(m_viser, 1);
    l->addLayout(vl, r++, 1, 1, 2);
    m_viser->setText(m_ind.ekstern_viser);
    m_foer->setObjectName(QStringLiteral("TextPrefix"));
    m_foer->setText(m_ind.viser_prefix);
    l->addWidget(new QLabel(QStringLiteral("Parameter før filnavnet"), this), r, 0);
    l->addWidget(m_foer, r++, 1, 1, 2);
    m_efter->setObjectName(QStringLiteral("TextSuffix"));
    m_efter->setText(m_ind.viser_suffix);
    l->addWidget(new QLabel(QStringLiteral("Parameter efter filnavnet"), this), r, 0);
    l->addWidget(m_efter, r++, 1, 1, 2);
    m_skjul->setChecked(m_ind.skjul_fil);
    l->addWidget(m_skjul, r++, 0, 1, 3);

    auto *knapper = new QDialogButtonBox(this);
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    // OK is the default button, so Enter in any line edit runs accept().
    knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    l->addWidget(knapper, r++, 0, 1, 3);
    l->setColumnStretch(1, 1);

    connect(knapper, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(mappeplus, &QToolButton::clicked, this, &FormMultimedie::ny_arkivmappe);
    connect(viserplus, &QToolButton::clicked, this, &FormMultimedie::ny_viser);
    connect(ret, &QPushButton::clicked, this, &FormMultimedie::ret_stoerrelser);
    resize(560, sizeHint().height());
    m_max->setFocus();
}

// The rights test comes before the chooser opens. The value kept and shown is the one
// gem_arbejdskopimappe returns, not the raw choice. On a KorvoFejl, both the field and
// m_arkivmappe keep their old value.
void FormMultimedie::ny_arkivmappe()
{
    if (m_rettigheder < 1) {
        m_med.information(QStringLiteral("Du har ikke rettigheder til at foretage ændringer"));
        return;
    }
    const QString valgt = vaelg_mappe ? vaelg_mappe() : QString();
    if (valgt.isEmpty())
        return;
    try {
        m_arkivmappe = gem_arbejdskopimappe(m_db, valgt, m_rettigheder);
        m_mappe->setText(m_arkivmappe);
    } catch (const KorvoFejl &f) {
        m_med.fejl(f.tekst(), QStringLiteral("Fejl i FormMultimedie.Arbejdskopimappe"));
    }
}

// Only the field changes here; the viewer is stored with the rest at OK.
void FormMultimedie::ny_viser()
{
    const QString valgt = vaelg_viser ? vaelg_viser() : QString();
    if (!valgt.isEmpty())
        m_viser->setText(valgt);
}

// Works from what is typed now, not from the stored settings: the size must pass
// tjek_ny_stoerrelse before the rights test. A quality that tal_i_interval turns into 0 or less
// falls back to the stored m_ind.kvalitet. Nothing typed here is saved.
void FormMultimedie::ret_stoerrelser()
{
    if (const QString fejl = tjek_ny_stoerrelse(m_max->text()); !fejl.isEmpty()) {
        m_med.advarsel(fejl);
        m_max->setFocus();
        return;
    }
    if (m_rettigheder < 1) {
        m_med.information(QStringLiteral("Du har ikke rettigheder til at foretage ændringer"));
        return;
    }
    const int kvalitet = tal_i_interval(m_kvalitet->text(), 1, 100);
    FormNyeArbejdskopier f(m_db, m_arkivmappe, m_max->text().trimmed().toInt(),
                           kvalitet > 0 ? kvalitet : m_ind.kvalitet, m_rettigheder, m_med, this);
    f.exec();
}

// Quality is checked before the max size, so when both are wrong only the quality warning shows.
// If saving fails, the dialog stays open and m_ind is unchanged.
void FormMultimedie::accept()
{
    // What was typed stays in its field, which gets the focus, so it can be put right.
    if (const QString fejl = tjek_kvalitet(m_kvalitet->text()); !fejl.isEmpty()) {
        m_med.advarsel(fejl);
        m_kvalitet->setFocus();
        m_kvalitet->selectAll();
        return;
    }
    if (const QString fejl = tjek_billedmax(m_max->text()); !fejl.isEmpty()) {
        m_med.advarsel(fejl);
        m_max->setFocus();
        m_max->selectAll();
        return;
    }
    Multimedieindstillinger ny;
    // checkedId() is -1 when no button is checked; max turns that into 0.
    ny.baggrundsfarve = std::max(0, m_baggrund->checkedId());
    ny.kvalitet = m_kvalitet->text().trimmed().toInt();
    ny.billedmax = m_max->text().trimmed().toInt();
    ny.kopi_andre = std::max(0, m_andre->currentIndex());
    ny.ekstern_viser = m_viser->text();
    ny.viser_prefix = m_foer->text();
    ny.viser_suffix = m_efter->text();
    ny.skjul_fil = m_skjul->isChecked();
    try {
        gem_multimedie(m_db, m_bruger, ny);
    } catch (const KorvoFejl &f) {
        m_med.fejl(f.tekst(), QStringLiteral("Fejl i FormMultimedie.CommandOK_Click"));
        return;
    }
    // m_ind is updated only after a successful save, so indstillinger() always returns what was
    // stored.
    m_ind = ny;
    QDialog::accept();
}

// ---- Making work copies again ---------------------------------------------------------------

FormNyeArbejdskopier::FormNyeArbejdskopier(db::Database &db, const QString &arkivmappe, int side, int kvalitet,
                                           int rettigheder, platform::Meddelelser &meddelelser, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_arkivmappe(arkivmappe)
    , m_side(side)
    , m_kvalitet(kvalitet)
    , m_rettigheder(rettigheder)
    , m_med(meddelelser)
    , m_liste(new QListWidget(this))
    , m_start(new QPushButton(QStringLiteral("Lav nye arbejdskopier i %1 punkter").arg(side), this))
    , m_fremdrift(new QProgressBar(this))
    , m_status(new QLabel(this))
{
    // The start button's text already carries the target size, which is fixed for the life of this
    // dialog.
    setWindowTitle(QStringLiteral("Ret størrelsen på eksisterende arbejdskopier"));
    m_liste->setObjectName(QStringLiteral("ListStoerrelser"));
    // MultiSelection toggles an item on each click without Ctrl, so several sizes can be picked.
    m_liste->setSelectionMode(QAbstractItemView::MultiSelection);
    m_start->setObjectName(QStringLiteral("CommandStart"));
    m_fremdrift->setObjectName(QStringLiteral("nyekopierfremdrift"));
    m_status->setObjectName(QStringLiteral("LabelResultat"));
    m_status->setWordWrap(true);
    m_fremdrift->hide();

    auto *noter = new QLabel(
        QStringLiteral(
            "Vælg de størrelser, du ønsker at ændre, på listen til venstre.\n\nJo flere filer, der skal laves "
            "nye arbejdskopier af, desto længere tid vil det tage at lave arbejdskopierne.\n\nNB: Ingen "
            "arbejdskopier bliver større end originalerne. Hvis der optræder skæve tal som 176 eller 213 i "
            "listen, er originalerne sandsynligvis ikke større end det, og det vil være spild af tid at "
            "prøve at lave større arbejdskopier af dem - medmindre du faktisk tidligere har valgt 176 eller "
            "213 som standardstørrelse til arbejdskopierne."),
        this);
    noter->setWordWrap(true);
    noter->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *luk = new QPushButton(QStringLiteral("Luk"), this);
    luk->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(m_liste, 1);
    top->addWidget(noter, 2);
    auto *knapper = new QHBoxLayout;
    knapper->addWidget(m_start);
    knapper->addStretch(1);
    knapper->addWidget(luk);
    auto *l = new QVBoxLayout(this);
    l->addLayout(top, 1);
    l->addWidget(m_fremdrift);
    l->addWidget(m_status);
    l->addLayout(knapper);

    connect(m_start, &QPushButton::clicked, this, &FormNyeArbejdskopier::koer);
    connect(luk, &QPushButton::clicked, this, &QDialog::reject);
    // Start is enabled only while something is selected; fyld disables it again because clear()
    // empties the selection.
    connect(m_liste, &QListWidget::itemSelectionChanged, this,
            [this] { m_start->setEnabled(!m_liste->selectedItems().isEmpty()); });
    fyld();
    resize(640, 380);
}

// One row per stored size. The size itself goes in UserRole, so koer reads the number and not the
// text. Example: size 800 with one file shows "800 punkter  (1 fil)".
void FormNyeArbejdskopier::fyld()
{
    m_liste->clear();
    for (const Stoerrelsesantal &s : arbejdskopistoerrelser(m_db)) {
        auto *i = new QListWidgetItem(QStringLiteral("%1 punkter  (%2 %3)")
                                          .arg(s.stoerrelse)
                                          .arg(s.antal)
                                          .arg(s.antal == 1 ? QStringLiteral("fil") : QStringLiteral("filer")),
                                      m_liste);
        i->setData(Qt::UserRole, s.stoerrelse);
    }
    m_start->setEnabled(false);
}

// The guard stops a second run starting inside the first, since koer is public and the progress
// callback pumps events. Sizes come from UserRole, and an empty selection does nothing.
void FormNyeArbejdskopier::koer()
{
    if (m_arbejder)
        return;
    QList<int> valgt;
    for (const QListWidgetItem *i : m_liste->selectedItems())
        valgt << i->data(Qt::UserRole).toInt();
    if (valgt.isEmpty())
        return;
    Nyekopiermiljoe m;
    m.arkivmappe = m_arkivmappe;
    m.side = m_side;
    m.kvalitet = m_kvalitet;
    m.traade = traade;
    m.rettigheder = m_rettigheder;
    // The range is set on each call because the total is only known to the run. processEvents
    // repaints the window and lets the filter see Escape. Returning false asks the run to stop.
    m.fremdrift = [this](int udfoert, int ialt) {
        m_fremdrift->setRange(0, ialt);
        m_fremdrift->setValue(udfoert);
        m_status->setText(QStringLiteral("Udført: %1 af %2 - tryk Esc for at stoppe").arg(udfoert).arg(ialt));
        QCoreApplication::processEvents();
        return !m_stop;
    };
    m_arbejder = true;
    m_stop = false;
    m_liste->setEnabled(false);
    m_start->setEnabled(false);
    m_fremdrift->show();
    // The filter is installed before the run and removed after it, also when a KorvoFejl was
    // caught, so input is never left blocked.
    qApp->installEventFilter(this);
    setCursor(Qt::WaitCursor);
    // If the run throws, r stays default-constructed, and its text from resultattekst is still
    // shown.
    Nyekopierresultat r;
    try {
        r = ret_arbejdskopier(m_db, m, valgt);
    } catch (const KorvoFejl &f) {
        m_med.fejl(f.tekst(), QStringLiteral("Fejl i FormNyeArbejdskopier.koer"));
    }
    qApp->removeEventFilter(this);
    unsetCursor();
    m_arbejder = false;
    m_fremdrift->hide();
    m_liste->setEnabled(true);
    const QString tekst = resultattekst(r);
    m_status->setText(tekst);
    QString besked = tekst;
    if (!r.fejl.isEmpty())
        besked += QStringLiteral("\n\nFølgende filer beholdt deres gamle arbejdskopi:\n\n") + r.fejl.join(u'\n');
    m_med.information(besked);
    // Refilled so the counts show the sizes as they are after the run.
    fyld();
}

// Escape is tested first, because the general rule below would otherwise swallow it too. It is
// consumed after setting m_stop, so it never reaches reject(). Outside a run, every event passes
// on.
bool FormNyeArbejdskopier::eventFilter(QObject *o, QEvent *e)
{
    if (m_arbejder && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
        m_stop = true;
        return true;
    }
    // Nothing else reaches the windows while the run lasts.
    if (m_arbejder
        && (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress
            || e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::Drop))
        return true;
    return QDialog::eventFilter(o, e);
}

// While a run lasts, a close only asks the run to stop through m_stop; koer itself does not close
// the window afterwards.
void FormNyeArbejdskopier::reject()
{
    if (m_arbejder) {
        m_stop = true; // the window closes when the run has stopped
        return;
    }
    QDialog::reject();
}

} // namespace korvo::files::ui
