/*
 * Dialogs for tidying the file register, a window that shows their HTML reports, and the three
 * menu functions that open them. FormFilkontrol keeps the search folders, prepares the register
 * when it first shows, checks the paths, and lists the problem files, whose ids can be copied.
 * FormFlytOriginaler moves the originals from the checked folders to one target folder.
 * FormBilledtjek builds picture reports, and Rapportvindue follows only web links and local links
 * inside the archive folder. Every run is synchronous on the GUI thread: its progress callback
 * pumps events and returns !m_stop, and m_travl decides whether a close button or Escape stops the
 * run or closes the window.
 */
#include "files/ui/Oprydningsvinduer.h"

#include "db/Database.h"
#include "files/Billedtjek.h"
#include "files/Flytning.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "session/Rettigheder.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvo::files::ui {

namespace {

// A word-wrapped label, used for the explanatory paragraphs.
QLabel *afsnit(const QString &tekst, QWidget *parent)
{
    auto *l = new QLabel(tekst, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

// ---- the file check ---------------------------------------------------------------------------

FormFilkontrol::FormFilkontrol(const Oprydningsadgang &a, QWidget *parent)
    : QDialog(parent)
    , m_a(a)
{
    setObjectName(QStringLiteral("FormFilkontrol"));
    setWindowTitle(QStringLiteral("Find og ret problemer med eksterne billedfiler"));
    resize(980, 760);
    auto *lag = new QVBoxLayout(this);

    lag->addWidget(afsnit(QStringLiteral("Mapper, der gennemsøges efter registrerede filer, som ikke længere ligger "
                                         "hvor registret siger. Undermapperne bliver automatisk taget med."),
                          this));
    auto *top = new QHBoxLayout;
    m_roedder = new QTreeWidget(this);
    m_roedder->setObjectName(QStringLiteral("soegeroedder"));
    m_roedder->setHeaderLabels({QStringLiteral("Sti"), QStringLiteral("Disk")});
    m_roedder->setRootIsDecorated(false);
    m_roedder->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_roedder->setMaximumHeight(140);
    top->addWidget(m_roedder, 1);
    auto *knapper = new QVBoxLayout;
    m_tilfoej = new QPushButton(QStringLiteral("Tilføj sti at kontrollere"), this);
    m_tilfoej->setObjectName(QStringLiteral("tilfoejRodKnap"));
    m_fjern = new QPushButton(QStringLiteral("Fjern den valgte sti"), this);
    m_fjern->setObjectName(QStringLiteral("fjernRodKnap"));
    m_kontroller = new QPushButton(QStringLiteral("Kontrollér stier"), this);
    m_kontroller->setObjectName(QStringLiteral("kontrollerKnap"));
    for (QPushButton *k : {m_tilfoej, m_fjern, m_kontroller})
        knapper->addWidget(k);
    knapper->addStretch();
    top->addLayout(knapper);
    lag->addLayout(top);

    m_status = new QPlainTextEdit(this);
    m_status->setObjectName(QStringLiteral("statusboks"));
    m_status->setReadOnly(true);
    m_status->setMaximumHeight(160);
    lag->addWidget(m_status);

    m_optaelling = afsnit({}, this);
    m_optaelling->setObjectName(QStringLiteral("optaelling"));
    lag->addWidget(m_optaelling);

    m_problemer = new QTreeWidget(this);
    m_problemer->setObjectName(QStringLiteral("problemliste"));
    m_problemer->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Sti"), QStringLiteral("Filnavn"),
                                  QStringLiteral("Status"), QStringLiteral("Henv")});
    m_problemer->setRootIsDecorated(false);
    // Sorting is off, so rows keep the order of r.problemer, the same order that m_liste keeps for
    // the copy button.
    m_problemer->setSortingEnabled(false);
    m_problemer->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    lag->addWidget(m_problemer, 1);

    auto *bund = new QHBoxLayout;
    m_kopier = new QPushButton(QStringLiteral("Kopier listen med ID-numre til udklipsholderen"), this);
    m_kopier->setObjectName(QStringLiteral("kopierKnap"));
    m_luk = new QPushButton(QStringLiteral("Luk vinduet"), this);
    m_luk->setObjectName(QStringLiteral("lukKnap"));
    bund->addWidget(m_kopier);
    bund->addStretch();
    bund->addWidget(m_luk);
    lag->addLayout(bund);

    connect(m_tilfoej, &QPushButton::clicked, this, &FormFilkontrol::tilfoej_rod);
    connect(m_fjern, &QPushButton::clicked, this, &FormFilkontrol::fjern_rod);
    connect(m_kontroller, &QPushButton::clicked, this, &FormFilkontrol::kontroller);
    // Copies the ids of the list shown last (m_liste), formatted by id_kriterium. The confirmation
    // goes on a new line of the status box.
    connect(m_kopier, &QPushButton::clicked, this, [this] {
        if (m_liste.isEmpty()) {
            m_a.meddelelser->information(QStringLiteral("Der er ingen filer på listen at kopiere."));
            return;
        }
        QApplication::clipboard()->setText(id_kriterium(m_liste));
        fremdrift(QStringLiteral("%1 ID-numre er kopieret. Sæt dem ind i nummerfeltet i vinduet med alle filer for at "
                                 "finde filerne.")
                      .arg(m_liste.size()),
                  true);
    });
    // During a run the button reads "Afbryd" and only sets m_stop; the run then returns and
    // saet_travl(false) restores the button.
    connect(m_luk, &QPushButton::clicked, this, [this] {
        if (m_travl)
            m_stop = true;
        else
            accept();
    });

    // The roots and the last stored status show at once. forbered is queued with a zero timer so
    // it runs after exec() has shown the window, and its progress text can be seen.
    vis_roedder();
    vis_status(oprydningsstatus(*m_a.db));
    QTimer::singleShot(0, this, &FormFilkontrol::forbered);
}

// Builds a fresh environment for each run; its progress callback forwards to fremdrift, so every
// run can be stopped the same way.
Oprydningsmiljoe FormFilkontrol::miljoe()
{
    Oprydningsmiljoe o;
    o.arkivmappe = m_a.arkivmappe;
    o.rettigheder = m_a.rettigheder;
    o.bruger = m_a.bruger;
    o.fremdrift = [this](const QString &t, bool ny) { return fremdrift(t, ny); };
    return o;
}

// With ny_linje false, the last line is selected from the end back to the start of its block, and
// insertText replaces it. Example: "12 af 300" is overwritten by "13 af 300" instead of adding a
// line. An empty box always appends, since there is no line to replace.
bool FormFilkontrol::fremdrift(const QString &tekst, bool ny_linje)
{
    if (ny_linje || m_status->document()->isEmpty()) {
        m_status->appendPlainText(tekst);
    } else {
        QTextCursor c(m_status->document());
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        c.insertText(tekst);
    }
    m_status->ensureCursorVisible();
    QCoreApplication::processEvents();
    return !m_stop;
}

// m_stop is cleared both when a run starts and when it ends, so an old stop request never cuts
// short the next run. Each true must be matched by exactly one false, because the override cursor
// is pushed and popped in pairs; forbered and kontroller do that on every path.
void FormFilkontrol::saet_travl(bool travl)
{
    m_travl = travl;
    m_stop = false;
    for (QPushButton *k : {m_tilfoej, m_fjern, m_kontroller, m_kopier})
        k->setEnabled(!travl);
    m_luk->setText(travl ? QStringLiteral("Afbryd") : QStringLiteral("Luk vinduet"));
    if (travl)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Escape during a run only stops it; otherwise the window closes as usual.
void FormFilkontrol::reject()
{
    if (m_travl)
        m_stop = true; // Escape stops the run; the window stays
    else
        QDialog::reject();
}

// The root's autonr goes in UserRole; fjern_rod reads it from the current row.
void FormFilkontrol::vis_roedder()
{
    m_roedder->clear();
    for (const Soegerod &r : soegeroedder(*m_a.db)) {
        auto *i = new QTreeWidgetItem(m_roedder, {r.sti, r.disk});
        i->setData(0, Qt::UserRole, r.autonr);
    }
}

// m_liste is replaced here, so the copy button always uses the list on screen. Columns 0, 2, 3 and
// 4 fit their contents, and column 1 takes the rest of the width.
void FormFilkontrol::vis_status(const Kontrolresultat &r)
{
    m_liste = r.problemer;
    m_optaelling->setText(QStringLiteral("%1 filer er OK, mens der er problemer med %2 filer, heraf er %3 ikke "
                                         "undersøgt, %4 ikke fundet, %5 ikke billedfiler og %6 decideret forkerte.")
                              .arg(r.ok)
                              .arg(r.problemer_ialt())
                              .arg(r.ikke_undersoegt)
                              .arg(r.ikke_fundet)
                              .arg(r.ikke_billedfiler)
                              .arg(r.forskellige));
    m_problemer->clear();
    QList<QTreeWidgetItem *> raekker;
    for (const Problem &p : r.problemer)
        raekker << new QTreeWidgetItem(
            {QString::number(p.fil), p.mappe, p.navn, statusnavn(p.status), QString::number(p.henv)});
    m_problemer->addTopLevelItems(raekker);
    for (int k : {0, 2, 3, 4})
        m_problemer->resizeColumnToContents(k);
}

// Without AendrePoster rights, nothing is prepared and the editing buttons are disabled, so the
// list shows the status read in the constructor. Otherwise the status is read again from the
// database after the preparation.
void FormFilkontrol::forbered()
{
    if (!session::maa(m_a.rettigheder, session::Handling::AendrePoster)) {
        fremdrift(
            QStringLiteral("Du har ikke rettigheder til at rette i filregistret; listen viser resultatet af sidste "
                           "kontrol."),
            true);
        m_kontroller->setEnabled(false);
        m_tilfoej->setEnabled(false);
        m_fjern->setEnabled(false);
        return;
    }
    saet_travl(true);
    try {
        forbered_oprydning(*m_a.db, miljoe());
    } catch (const KorvoFejl &f) {
        saet_travl(false);
        m_a.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormFilkontrol.Form_Load"));
        return;
    }
    saet_travl(false);
    vis_status(oprydningsstatus(*m_a.db));
}

// The check's own result is shown, not a fresh read. An interrupted check still reports how many
// new matches it found.
void FormFilkontrol::kontroller()
{
    saet_travl(true);
    Kontrolresultat r;
    try {
        r = kontroller_stier(*m_a.db, miljoe());
    } catch (const KorvoFejl &f) {
        saet_travl(false);
        m_a.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormFilkontrol.kontroller"));
        return;
    }
    saet_travl(false);
    fremdrift(r.afbrudt ? QStringLiteral("Kontrollen blev afbrudt. Har fundet %1 nye matches.").arg(r.nye_matches)
                        : QStringLiteral("Kontrollen er færdig. Har fundet %1 nye matches.").arg(r.nye_matches),
              true);
    vis_status(r);
}

// A non-empty text from tilfoej_soegerod is a refusal: it is shown, and the list is not read
// again.
void FormFilkontrol::tilfoej_rod()
{
    const QString mappe = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Vælg mappe at lede i efter filer, der er tilknyttet Korvo"), QDir::homePath());
    if (mappe.isEmpty())
        return;
    try {
        const QString afvist = tilfoej_soegerod(*m_a.db, mappe, m_a.rettigheder);
        if (!afvist.isEmpty()) {
            m_a.meddelelser->information(afvist);
            return;
        }
    } catch (const KorvoFejl &f) {
        m_a.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormFilkontrol.Tilføj_Click"));
        return;
    }
    vis_roedder();
}

// With no row selected, 0 is passed, and the answer of fjern_soegerod decides what happens.
void FormFilkontrol::fjern_rod()
{
    const QTreeWidgetItem *i = m_roedder->currentItem();
    const qint64 nr = i ? i->data(0, Qt::UserRole).toLongLong() : 0;
    try {
        const QString afvist = fjern_soegerod(*m_a.db, nr, m_a.rettigheder);
        if (!afvist.isEmpty()) {
            m_a.meddelelser->information(afvist);
            return;
        }
    } catch (const KorvoFejl &f) {
        m_a.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormFilkontrol.Fjern_Click"));
        return;
    }
    vis_roedder();
}

// ---- moving originals -------------------------------------------------------------------------

FormFlytOriginaler::FormFlytOriginaler(const Oprydningsadgang &a, QWidget *parent)
    : QDialog(parent)
    , m_a(a)
{
    setObjectName(QStringLiteral("FormFlytOriginaler"));
    setWindowTitle(QStringLiteral("Flyt originalfiler"));
    resize(820, 640);
    auto *lag = new QVBoxLayout(this);
    lag->addWidget(afsnit(QStringLiteral("Vælg den sti, originalfilerne skal flyttes til"), this));
    m_maal = new QListWidget(this);
    m_maal->setObjectName(QStringLiteral("maalliste"));
    lag->addWidget(m_maal, 1);
    lag->addWidget(afsnit(QStringLiteral("Markér de stier, originalfilerne skal flyttes fra"), this));
    m_kilder = new QTreeWidget(this);
    m_kilder->setObjectName(QStringLiteral("kildeliste"));
    m_kilder->setHeaderLabels({QStringLiteral("Sti"), QStringLiteral("Antal filer")});
    m_kilder->setRootIsDecorated(false);
    m_kilder->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lag->addWidget(m_kilder, 2);
    auto *knapper = new QDialogButtonBox(this);
    m_ok = knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("okKnap"));
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    lag->addWidget(knapper);
    connect(m_ok, &QPushButton::clicked, this, &FormFlytOriginaler::ok);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Every folder is a possible target, but only folders holding files (antal above 0) are also
    // listed as sources. Both lists use the same text and keep autonr in UserRole, which is what
    // links a target to its source row.
    for (const Flyttemappe &f : flyttemapper(*m_a.db)) {
        const QString tekst = f.disk.isEmpty() ? f.sti : QStringLiteral("%1 på disken %2").arg(f.sti, f.disk);
        auto *maal = new QListWidgetItem(tekst, m_maal);
        maal->setData(Qt::UserRole, f.autonr);
        if (f.antal == 0)
            continue;
        auto *kilde = new QTreeWidgetItem(m_kilder, {tekst, QString::number(f.antal)});
        kilde->setData(0, Qt::UserRole, f.autonr);
        kilde->setCheckState(0, Qt::Unchecked);
    }
    // A folder cannot be moved into itself.
    connect(m_maal, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *i) {
        // The source that matches the new target is unchecked and disabled; any other source is
        // enabled again, so changing the target releases the previous one.
        const qint64 maal = i ? i->data(Qt::UserRole).toLongLong() : 0;
        for (int k = 0; k < m_kilder->topLevelItemCount(); ++k) {
            QTreeWidgetItem *kilde = m_kilder->topLevelItem(k);
            const bool samme = kilde->data(0, Qt::UserRole).toLongLong() == maal;
            if (samme)
                kilde->setCheckState(0, Qt::Unchecked);
            kilde->setDisabled(samme);
        }
    });
}

// No target selected gives 0. A checked source equal to the target is unchecked and left out, a
// second guard besides the one in the selection handler.
void FormFlytOriginaler::ok()
{
    const QListWidgetItem *valgt = m_maal->currentItem();
    const qint64 maal = valgt ? valgt->data(Qt::UserRole).toLongLong() : 0;
    QList<qint64> kilder;
    for (int k = 0; k < m_kilder->topLevelItemCount(); ++k) {
        QTreeWidgetItem *kilde = m_kilder->topLevelItem(k);
        if (kilde->checkState(0) != Qt::Checked)
            continue;
        if (kilde->data(0, Qt::UserRole).toLongLong() == maal)
            kilde->setCheckState(0, Qt::Unchecked);
        else
            kilder << kilde->data(0, Qt::UserRole).toLongLong();
    }
    Flytmiljoe m;
    m.arkivmappe = m_a.arkivmappe;
    m.rettigheder = m_a.rettigheder;
    m.bruger = m_a.bruger;
    QString sidste;
    // The callback captures sidste by reference, which holds because it is used only during
    // flyt_originaler below. It marks in blue the source rows whose text equals the folder or
    // starts with the folder plus " på disken ", the same format the constructor builds. It
    // returns true each time, so this run is not stopped from here.
    m.fremdrift = [&](const QString &mappe, const QString &) {
        if (mappe != sidste) {
            sidste = mappe;
            for (int k = 0; k < m_kilder->topLevelItemCount(); ++k) {
                QTreeWidgetItem *kilde = m_kilder->topLevelItem(k);
                if (kilde->text(0) == mappe || kilde->text(0).startsWith(mappe + QStringLiteral(" på disken "))) {
                    kilde->setForeground(0, Qt::blue);
                    m_kilder->scrollToItem(kilde);
                }
            }
        }
        QCoreApplication::processEvents();
        return true;
    };
    Flytresultat r;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_ok->setEnabled(false);
    try {
        r = flyt_originaler(*m_a.db, m, kilder, maal);
    } catch (const KorvoFejl &f) {
        QApplication::restoreOverrideCursor();
        m_ok->setEnabled(true);
        m_a.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormFlytOriginaler.OK_Click"));
        return;
    }
    QApplication::restoreOverrideCursor();
    m_ok->setEnabled(true);
    // A refusal keeps the window open. Errors are shown, but the window still closes with the
    // report, which vis_flyt_originaler then opens.
    if (!r.afvist.isEmpty()) {
        m_a.meddelelser->information(r.afvist, windowTitle());
        return;
    }
    if (!r.fejl.isEmpty())
        m_a.meddelelser->fejl(r.fejl, windowTitle());
    m_rapport = r.rapport;
    accept();
}

// ---- the picture overview ---------------------------------------------------------------------

FormBilledtjek::FormBilledtjek(const Oprydningsadgang &a, QWidget *parent)
    : QDialog(parent)
    , m_a(a)
{
    setObjectName(QStringLiteral("FormBilledtjek"));
    setWindowTitle(QStringLiteral("Lav en rapport over alle tilknyttede billeder"));
    // With the close button hidden and reject() doing nothing when idle, only OK and Annullér
    // close the window.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    resize(640, 520);
    auto *lag = new QVBoxLayout(this);
    for (const char *tekst :
         {"På denne side kan du lave en HTML-rapport over alle de billedfiler, der er registreret i Korvo. Rapporten "
          "viser ikonet, arbejdskopien og originalen ved siden af hinanden i samme størrelse, så det er let at se om "
          "det "
          "er det samme billede.",
          "Inden rapporten kan laves, skal originalfilerne konverteres - dels fordi der er visse billedformater, som "
          "browserne ikke kan vise, dels fordi de store originalbilleder vil gøre rapporten ekstremt langsom.",
          "Hvis du har lavet rapporten tidligere, kan du spare tid ved at sætte kryds ved Benyt de allerede "
          "konverterede "
          "billeder, men hvis du vil være helt sikker på at det der vises i rapporten svarer til det der findes på "
          "harddisken, skal du fjerne krydset.",
          "Du kan selv vælge hvor mange dele rapporten skal opdeles i. Vælg flere dele, hvis rapporten er meget lang "
          "tid "
          "om at blive vist i browseren.",
          "Du kan afbryde processen ved at trykke Escape."})
        lag->addWidget(afsnit(QString::fromUtf8(tekst), this));
    auto *linje = new QHBoxLayout;
    linje->addWidget(new QLabel(QStringLiteral("Antal filer i hver rapport"), this));
    m_antal = new QComboBox(this);
    m_antal->setObjectName(QStringLiteral("antalPrRapport"));
    for (const char *v : {"100", "200", "500", "1000", "Alle"})
        m_antal->addItem(QString::fromLatin1(v));
    linje->addWidget(m_antal);
    linje->addStretch();
    lag->addLayout(linje);
    m_genbrug = new QCheckBox(QStringLiteral("Benyt de allerede konverterede billeder"), this);
    m_genbrug->setObjectName(QStringLiteral("genbrugKonverterede"));
    m_genbrug->setChecked(true);
    lag->addWidget(m_genbrug);
    m_fremdrift = new QLabel(this);
    m_fremdrift->setObjectName(QStringLiteral("fremdrift"));
    lag->addWidget(m_fremdrift);
    lag->addStretch();
    auto *knapper = new QDialogButtonBox(this);
    m_ok = knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("okKnap"));
    m_annuller = knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    m_annuller->setObjectName(QStringLiteral("annullerKnap"));
    lag->addWidget(knapper);
    connect(m_ok, &QPushButton::clicked, this, &FormBilledtjek::ok);
    connect(m_annuller, &QPushButton::clicked, this, [this] {
        if (m_travl)
            m_stop = true;
        else
            QDialog::reject();
    });
}

// Escape arrives here. When idle it does nothing, so Escape never closes the window.
void FormBilledtjek::reject()
{
    // Only the buttons close the window; Escape stops a run.
    if (m_travl)
        m_stop = true;
}

void FormBilledtjek::ok()
{
    Billedtjekmiljoe b;
    b.arkivmappe = m_a.arkivmappe;
    b.rettigheder = m_a.rettigheder;
    b.pr_rapport = m_antal->currentText().toInt(); // "Alle" gives 0
    b.brug_eksisterende = m_genbrug->isChecked();
    // Shows "i of n", pumps events so Escape and Annullér are seen, and asks the run to stop once
    // m_stop is set.
    b.fremdrift = [this](int i, int n) {
        m_fremdrift->setText(QStringLiteral("Behandler billede nr %1 af ialt %2").arg(i).arg(n));
        QCoreApplication::processEvents();
        return !m_stop;
    };
    m_travl = true;
    m_stop = false;
    m_ok->setEnabled(false);
    m_antal->setEnabled(false);
    m_genbrug->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    Billedtjekresultat r;
    // A KorvoFejl becomes r.fejl, so the cleanup below runs once on every path.
    try {
        r = lav_billedtjek(*m_a.db, b);
    } catch (const KorvoFejl &f) {
        r.fejl = f.tekst();
    }
    QApplication::restoreOverrideCursor();
    m_travl = false;
    m_ok->setEnabled(true);
    m_antal->setEnabled(true);
    m_genbrug->setEnabled(true);
    if (!r.fejl.isEmpty()) {
        m_a.meddelelser->fejl(r.fejl, QStringLiteral("Fejl i FormBilledtjek.OK_Click"));
        return;
    }
    // An interrupted run still shows the message and closes the window, handing on the reports
    // made so far.
    m_fremdrift->setText(r.afbrudt ? QStringLiteral("Afbrudt efter %1 billeder.").arg(r.billeder)
                                   : QStringLiteral("Alle rapporter er færdige."));
    m_rapporter = r.rapporter;
    m_a.meddelelser->information(
        QStringLiteral(
            "Rapporterne er oprettet. De kan åbnes i Rapport-vinduet i Korvo eller ved at dobbeltklikke på de "
            "rapporter, hvis navn begynder med Billedtjek, i mappen %1")
            .arg(QDir::toNativeSeparators(QDir(m_a.arkivmappe).filePath(QStringLiteral("Rapporter")))),
        windowTitle());
    accept();
}

// ---- the report window ------------------------------------------------------------------------

Rapportvindue::Rapportvindue(const QString &arkivmappe, const QString &rapport, QWidget *parent)
    : QDialog(parent)
    , m_arkiv(QFileInfo(arkivmappe).canonicalFilePath())
{
    setObjectName(QStringLiteral("Rapportvindue"));
    setWindowTitle(QStringLiteral("Rapport - %1").arg(QFileInfo(rapport).fileName()));
    resize(900, 700);
    auto *lag = new QVBoxLayout(this);
    m_visning = new QTextBrowser(this);
    m_visning->setObjectName(QStringLiteral("rapportvisning"));
    // Links are not followed automatically; every click goes through link().
    m_visning->setOpenLinks(false);
    lag->addWidget(m_visning);
    auto *knapper = new QDialogButtonBox(QDialogButtonBox::Close, this);
    knapper->button(QDialogButtonBox::Close)->setText(QStringLiteral("Luk"));
    lag->addWidget(knapper);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_visning, &QTextBrowser::anchorClicked, this, &Rapportvindue::link);
    m_visning->setSource(QUrl::fromLocalFile(rapport));
}

void Rapportvindue::link(const QUrl &url)
{
    // The link is resolved against the report now shown, so relative links inside a report work.
    // http and https links open outside the program.
    const QUrl fuld = m_visning->source().resolved(url);
    if (fuld.scheme() == QLatin1String("http") || fuld.scheme() == QLatin1String("https")) {
        QDesktopServices::openUrl(fuld);
        return;
    }
    // The canonical path resolves "..", symlinks and the like, so the archive test compares where
    // the file really is. A file that does not exist gives an empty path, and other schemes are
    // ignored.
    const QString sti = QFileInfo(fuld.toLocalFile()).canonicalFilePath();
    if (fuld.isLocalFile() && !m_arkiv.isEmpty() && ligger_i(m_arkiv, sti))
        m_visning->setSource(QUrl::fromLocalFile(sti));
}

// ---- the menu items ---------------------------------------------------------------------------

void vis_filkontrol(const Oprydningsadgang &a, QWidget *parent)
{
    // Modal; this returns when the check window closes.
    FormFilkontrol f(a, parent);
    f.exec();
}

void vis_flyt_originaler(const Oprydningsadgang &a, QWidget *parent)
{
    // The rights are checked before the dialog is built.
    if (!session::maa(a.rettigheder, session::Handling::MenuerForBetroede)) {
        a.meddelelser->information(session::ingen_rettigheder_funktion_tekst());
        return;
    }
    FormFlytOriginaler f(a, parent);
    if (f.exec() != QDialog::Accepted || f.rapport().isEmpty())
        return;
    // The report opens only after OK with a non-empty report. It is a non-modal window on the
    // heap, deleted on close, so it outlives this function.
    auto *r = new Rapportvindue(a.arkivmappe, f.rapport(), parent);
    r->setAttribute(Qt::WA_DeleteOnClose);
    r->show();
}

void vis_billedtjek(const Oprydningsadgang &a, QWidget *parent)
{
    FormBilledtjek f(a, parent);
    if (f.exec() != QDialog::Accepted || f.rapporter().isEmpty())
        return;
    // Of several reports, only the first is opened; the message shown at OK names the folder that
    // holds the rest.
    auto *r = new Rapportvindue(a.arkivmappe, f.rapporter().constFirst(), parent);
    r->setAttribute(Qt::WA_DeleteOnClose);
    r->show();
}

} // namespace korvo::files::ui
