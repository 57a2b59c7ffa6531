/*
 * Implements the web set-up window, its colour dialog and the two menu commands for set-up and
 * export. The window fills its widgets from the saved settings row and the password file. It can
 * connect to the FTP server, browse and create server folders, edit the menu links and choose
 * colours. OK checks the input, then saves the password, the row and the settings files, and sends
 * the set-up when automatic upload is on. Each tree item carries its full server path under
 * Stirolle, and the folder last listed becomes the chosen folder. One FTP connection is created on
 * first use, reused for every later call and closed with the window.
 */
#include "web/ui/FormExport.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "session/SessionState.h"
#include "web/Kodeordsfil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvo::web::ui {

namespace {

// Item data role that holds a folder item's full server path. The root item holds "/".
constexpr int Stirolle = Qt::UserRole;

QString html_farve(int farve)
{
    return QLatin1Char('#') + farvetekst(farve);
}

// Shows the wait cursor for the lifetime of a scope and restores it on any exit, including an
// exception. Callers close the scope before showing a message, so the message does not appear
// under a wait cursor.
class Ventemarkoer
{
public:
    Ventemarkoer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ventemarkoer() { QApplication::restoreOverrideCursor(); }
    Ventemarkoer(const Ventemarkoer &) = delete;
    Ventemarkoer &operator=(const Ventemarkoer &) = delete;
};

// "Opret nyt link" / "Redigér link": both parts, and an address the site can open.
bool rediger_link(Weblink &l, const QString &titel, platform::Meddelelser &med, QWidget *parent)
{
    QDialog d(parent);
    d.setWindowTitle(titel);
    auto *form = new QFormLayout(&d);
    auto *t = new QLineEdit(l.titel, &d);
    t->setObjectName(QStringLiteral("linkTitel"));
    auto *u = new QLineEdit(l.url.isEmpty() ? QStringLiteral("http://") : l.url, &d);
    u->setObjectName(QStringLiteral("linkUrl"));
    u->setMinimumWidth(320);
    form->addRow(QStringLiteral("Titel"), t);
    form->addRow(QStringLiteral("URL"), u);
    auto *knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    knapper->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuller"));
    form->addRow(knapper);
    QObject::connect(knapper, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // OK closes the dialog only when tjek_link returns no reason. Otherwise the warning is shown
    // and the dialog stays open with the input kept.
    QObject::connect(knapper, &QDialogButtonBox::accepted, &d, [&] {
        const QString fejl = tjek_link(t->text(), u->text());
        if (!fejl.isEmpty()) {
            med.advarsel(fejl, titel);
            return;
        }
        d.accept();
    });
    if (d.exec() != QDialog::Accepted)
        return false;
    // Both parts are stored trimmed, and the link passed in is changed only on accept.
    l = {t->text().trimmed(), u->text().trimmed()};
    return true;
}

} // namespace

FormExport::FormExport(const Webmiljoe &m, QWidget *parent)
    : QDialog(parent)
    , m_m(m)
{
    setWindowTitle(QStringLiteral("Opsætning af webserver"));
    setObjectName(QStringLiteral("FormExport"));

    auto *server = new QGroupBox(QStringLiteral("Webserver"), this);
    auto *sf = new QFormLayout;
    m_auto = new QCheckBox(QStringLiteral("Benyt automatisk FTP-upload til webserveren"), this);
    m_auto->setObjectName(QStringLiteral("autoFtp"));
    m_server = new QLineEdit(this);
    m_server->setObjectName(QStringLiteral("serverEdit"));
    m_mappe = new QLineEdit(this);
    m_mappe->setObjectName(QStringLiteral("mappeEdit"));
    m_bruger = new QLineEdit(this);
    m_bruger->setObjectName(QStringLiteral("brugerEdit"));
    m_kode = new QLineEdit(this);
    m_kode->setObjectName(QStringLiteral("kodeEdit"));
    m_kode->setEchoMode(QLineEdit::Password);
    m_tls = new QCheckBox(QStringLiteral("Kræv krypteret forbindelse (FTPS)"), this);
    m_tls->setObjectName(QStringLiteral("tlsCheck"));
    m_tls->setToolTip(QStringLiteral("Uden flueben bruges kryptering, når serveren tilbyder den."));
    m_forbind = new QPushButton(QStringLiteral("Opret forbindelse"), this);
    m_forbind->setObjectName(QStringLiteral("forbindButton"));
    m_mapper = new QTreeWidget(this);
    m_mapper->setObjectName(QStringLiteral("mappeTrae"));
    m_mapper->setHeaderLabel(QStringLiteral("Mapper på webserveren"));
    m_filer = new QTreeWidget(this);
    m_filer->setObjectName(QStringLiteral("filListe"));
    m_filer->setHeaderLabels({QStringLiteral("Fil"), QStringLiteral("Bytes")});
    m_filer->setRootIsDecorated(false);
    m_valgt = new QLineEdit(this);
    m_valgt->setObjectName(QStringLiteral("valgtMappe"));
    m_valgt->setReadOnly(true);
    m_nymappe = new QPushButton(QStringLiteral("Ny mappe"), this);
    m_nymappe->setObjectName(QStringLiteral("nyMappeButton"));
    sf->addRow(m_auto);
    sf->addRow(QStringLiteral("Webserverens adresse"), m_server);
    sf->addRow(QStringLiteral("Mappe på webserveren"), m_mappe);
    sf->addRow(QStringLiteral("Brugernavn"), m_bruger);
    sf->addRow(QStringLiteral("Adgangskode"), m_kode);
    sf->addRow(m_tls);
    sf->addRow(m_forbind);
    auto *trae = new QHBoxLayout;
    trae->addWidget(m_mapper, 3);
    trae->addWidget(m_filer, 2);
    sf->addRow(trae);
    sf->addRow(QStringLiteral("Valgt mappe"), m_valgt);
    sf->addRow(m_nymappe);
    server->setLayout(sf);
    // Starts at row 1 because row 0 is the automatic-upload checkbox. That checkbox must stay
    // enabled so the other fields can be switched back on. Labels and fields of every other row
    // are collected so skift_auto can enable or disable them together.
    for (int i = 1; i < sf->rowCount(); ++i) {
        for (auto rolle : {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole}) {
            if (QLayoutItem *it = sf->itemAt(i, rolle); it && it->widget())
                m_serverfelter << it->widget();
        }
    }
    // The two trees sit in a nested layout row, whose layout item has no widget, so they are added
    // by hand.
    m_serverfelter << m_mapper << m_filer;

    auto *side = new QGroupBox(QStringLiteral("Websiden"), this);
    auto *wf = new QFormLayout;
    m_titel = new QLineEdit(this);
    m_titel->setObjectName(QStringLiteral("titelEdit"));
    m_mail = new QLineEdit(this);
    m_mail->setObjectName(QStringLiteral("mailEdit"));
    m_samsort = new QComboBox(this);
    m_samsort->setObjectName(QStringLiteral("samSort"));
    m_matsort = new QComboBox(this);
    m_matsort->setObjectName(QStringLiteral("matSort"));
    // Index 0 is "by number" and 1 is "by name", matching the stored samsort and matsort values,
    // which fyld and indstillinger use directly as indexes.
    for (QComboBox *c : {m_samsort, m_matsort})
        c->addItems({QStringLiteral("Efter nummer"), QStringLiteral("Efter navn")});
    m_links = new QTreeWidget(this);
    m_links->setObjectName(QStringLiteral("linkListe"));
    m_links->setHeaderLabels({QStringLiteral("Titel"), QStringLiteral("URL")});
    m_links->setRootIsDecorated(false);
    auto *nyt = new QPushButton(QStringLiteral("Nyt link..."), this);
    nyt->setObjectName(QStringLiteral("nytLink"));
    auto *ret = new QPushButton(QStringLiteral("Ret link..."), this);
    ret->setObjectName(QStringLiteral("retLink"));
    auto *slet = new QPushButton(QStringLiteral("Slet link"), this);
    slet->setObjectName(QStringLiteral("sletLink"));
    auto *linkknapper = new QHBoxLayout;
    linkknapper->addWidget(nyt);
    linkknapper->addWidget(ret);
    linkknapper->addWidget(slet);
    linkknapper->addStretch();
    m_farvefelt = new QLabel(this);
    m_farvefelt->setObjectName(QStringLiteral("farveFelt"));
    m_farvefelt->setMinimumHeight(40);
    m_farvefelt->setFrameShape(QFrame::Box);
    auto *farveknap = new QPushButton(QStringLiteral("Farver..."), this);
    farveknap->setObjectName(QStringLiteral("farveButton"));
    wf->addRow(QStringLiteral("Websidens titel"), m_titel);
    wf->addRow(QStringLiteral("Email-adresse"), m_mail);
    wf->addRow(QStringLiteral("Sortér samlinger"), m_samsort);
    wf->addRow(QStringLiteral("Sortér materiale"), m_matsort);
    wf->addRow(QStringLiteral("Links i menuen"), m_links);
    wf->addRow(linkknapper);
    wf->addRow(QStringLiteral("Farver"), m_farvefelt);
    wf->addRow(farveknap);
    side->setLayout(wf);

    auto *knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knapper->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuller"));
    knapper->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));

    auto *top = new QHBoxLayout;
    top->addWidget(server, 1);
    top->addWidget(side, 1);
    auto *alt = new QVBoxLayout(this);
    alt->addLayout(top);
    alt->addWidget(knapper);
    resize(1000, 620);

    connect(m_auto, &QCheckBox::toggled, this, [this] { skift_auto(); });
    connect(m_forbind, &QPushButton::clicked, this, [this] { opret_forbindelse(); });
    connect(m_mapper, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *p) { vis_mappe(p); });
    connect(m_nymappe, &QPushButton::clicked, this, [this] { ny_mappe(); });
    connect(nyt, &QPushButton::clicked, this, [this] { nyt_link(); });
    connect(ret, &QPushButton::clicked, this, [this] { ret_link(); });
    connect(m_links, &QTreeWidget::itemDoubleClicked, this, [this] { ret_link(); });
    connect(slet, &QPushButton::clicked, this, [this] { slet_link(); });
    connect(farveknap, &QPushButton::clicked, this, [this] { farver(); });
    connect(knapper, &QDialogButtonBox::accepted, this, [this] { ok(); });
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // m_gemt keeps the last saved settings. ok() uses it to fall back to the stored folder and to
    // notice when automatic upload is being turned off.
    m_gemt = laes_webindstillinger(*m_m.db, m_m.programtitel);
    fyld(m_gemt);
}

FormExport::~FormExport()
{
    // A connection exists only after the first connect or upload. It is closed when the window
    // goes away.
    if (m_ftp)
        m_ftp->luk();
}

void FormExport::fyld(const Webindstillinger &w)
{
    m_auto->setChecked(w.autoftp);
    m_server->setText(w.server);
    m_mappe->setText(w.mappe);
    m_bruger->setText(w.bruger);
    // The row holds no password, so it is read from the password file by server and user. It is
    // empty when no password file is given.
    m_kode->setText(m_m.kodeord ? m_m.kodeord->laes(w.server, w.bruger) : QString());
    m_tls->setChecked(w.kraev_tls);
    m_titel->setText(w.titel);
    m_mail->setText(w.mail);
    m_samsort->setCurrentIndex(w.samsort);
    m_matsort->setCurrentIndex(w.matsort);
    m_links->clear();
    for (const Weblink &l : w.links)
        new QTreeWidgetItem(m_links, {l.titel, l.url});
    m_farve_titel = w.farve_titel;
    m_farve_baggrund = w.farve_baggrund;
    vis_farver();
    // Called explicitly because toggled fires only when the checked state changes. Without this
    // call the fields would keep the wrong enabled state when the saved value equals the
    // checkbox's current one.
    skift_auto();
}

Webindstillinger FormExport::indstillinger() const
{
    Webindstillinger w;
    w.autoftp = m_auto->isChecked();
    w.server = m_server->text().trimmed();
    // An empty folder field stays empty instead of becoming "/". When automatic upload is on, ok()
    // replaces this value with the chosen folder.
    w.mappe = m_mappe->text().trimmed().isEmpty() ? QString() : normaliser_mappe(m_mappe->text().trimmed());
    w.bruger = m_bruger->text().trimmed();
    w.kraev_tls = m_tls->isChecked();
    w.titel = m_titel->text().trimmed();
    w.mail = m_mail->text().trimmed();
    w.samsort = m_samsort->currentIndex();
    w.matsort = m_matsort->currentIndex();
    // Links are taken from the list as shown. They were already checked when they were added or
    // edited.
    for (int i = 0; i < m_links->topLevelItemCount(); ++i)
        w.links << Weblink {m_links->topLevelItem(i)->text(0), m_links->topLevelItem(i)->text(1)};
    w.farve_titel = m_farve_titel;
    w.farve_baggrund = m_farve_baggrund;
    return w;
}

void FormExport::skift_auto()
{
    for (QWidget *w : m_serverfelter)
        w->setEnabled(m_auto->isChecked());
}

Ftpadgang FormExport::adgang() const
{
    // All parts are trimmed, including the password.
    return {m_server->text().trimmed(), m_bruger->text().trimmed(), m_kode->text().trimmed(), m_tls->isChecked()};
}

void FormExport::opret_forbindelse()
{
    platform::Meddelelser &med = *m_m.meddelelser;
    const Ftpadgang a = adgang();
    // All three parts are required before any connection is tried.
    if (a.server.isEmpty() || a.bruger.isEmpty() || a.kode.isEmpty()) {
        med.advarsel(QStringLiteral("Du skal angive serverens adresse, brugernavn og adgangskode for at kunne oprette "
                                    "forbindelse."));
        return;
    }
    // The folder field is normalised and written back before connecting, so the user sees the path
    // the tree is built from.
    const QString mappe = normaliser_mappe(m_mappe->text().trimmed());
    m_mappe->setText(mappe);
    m_mapper->clear();
    m_filer->clear();
    m_valgt->clear();
    // The connection object is created once and reused on every later call.
    if (!m_ftp)
        m_ftp = m_m.ny_ftp();
    {
        // This scope ends the wait cursor before any error message is shown.
        Ventemarkoer vent;
        if (!m_ftp->forbind(a)) {
            med.fejl(QStringLiteral("Det kunne ikke lade sig gøre at etablere en forbindelse til webserveren"));
            return;
        }
    }
    auto *rod = new QTreeWidgetItem(m_mapper, {a.server});
    rod->setData(0, Stirolle, QStringLiteral("/"));
    QTreeWidgetItem *sidst = rod;
    QString sti;
    // One tree item is built per part of the stored folder, each child of the one before. The loop
    // stops at the first part the server lacks. For example, "/web/korvo" gives items for "/web"
    // and "/web/korvo". If "/web/korvo" is missing, a warning is shown and "/web" ends up
    // selected.
    for (const QString &del : mappe.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        sti += QLatin1Char('/') + del;
        if (!m_ftp->findes_mappe(sti)) {
            med.advarsel(QStringLiteral("Mappen ") + sti + QStringLiteral(" findes ikke"));
            break;
        }
        auto *p = new QTreeWidgetItem(sidst, {del});
        p->setData(0, Stirolle, sti);
        sidst = p;
    }
    m_mapper->expandAll();
    m_mapper->setCurrentItem(sidst);
    // Listing the deepest item found fills the file list and sets it as the chosen folder.
    vis_mappe(sidst);
}

void FormExport::vis_mappe(QTreeWidgetItem *punkt)
{
    // Without a connection, clicks on the tree do nothing.
    if (!punkt || !m_ftp)
        return;
    const QString sti = punkt->data(0, Stirolle).toString();
    std::optional<QList<Ftppost>> poster;
    {
        Ventemarkoer vent;
        poster = m_ftp->list(sti);
    }
    // A failed listing leaves the file list and the chosen folder as they were.
    if (!poster) {
        m_m.meddelelser->advarsel(QStringLiteral("Mappen ") + sti
                                  + QStringLiteral(" kunne ikke læses på webserveren. Opret forbindelse igen, og prøv "
                                                   "så igen."));
        return;
    }
    m_filer->clear();
    QStringList kendte;
    // Sub-folders already in the tree, matched by exact name, are not added again, so clicking a
    // folder twice does not duplicate its children.
    for (int i = 0; i < punkt->childCount(); ++i)
        kendte << punkt->child(i)->text(0);
    for (const Ftppost &p : *poster) {
        if (p.mappe) {
            if (!kendte.contains(p.navn)) {
                auto *barn = new QTreeWidgetItem(punkt, {p.navn});
                barn->setData(0, Stirolle, ftp_sti(sti, p.navn));
            }
        } else {
            // Files go only to the right-hand list, with their size in bytes. ok() uses this list
            // to tell whether the chosen folder is empty.
            new QTreeWidgetItem(m_filer, {p.navn, QString::number(p.stoerrelse)});
        }
    }
    punkt->setExpanded(true);
    // The chosen folder is always the last folder listed successfully.
    m_valgt->setText(sti);
}

void FormExport::ny_mappe()
{
    QTreeWidgetItem *punkt = m_mapper->currentItem();
    if (!punkt || !m_ftp) {
        m_m.meddelelser->advarsel(QStringLiteral("Opret forbindelse til webserveren, og vælg den mappe, den nye mappe "
                                                 "skal ligge i."));
        return;
    }
    QString spoergsmaal = QStringLiteral("Hvad skal den nye mappe hedde?");
    // Keeps asking until a usable name is given. Cancel or an empty name ends without creating
    // anything.
    for (;;) {
        bool ok = false;
        const QString navn = QInputDialog::getText(this, QStringLiteral("Opret ny mappe"), spoergsmaal,
                                                   QLineEdit::Normal, QStringLiteral("Korvo"), &ok)
                                 .trimmed();
        if (!ok || navn.isEmpty())
            return;
        bool findes = false;
        // Duplicates are checked case-insensitively against the sub-folders shown in the tree,
        // which are the ones already listed.
        for (int i = 0; i < punkt->childCount(); ++i)
            findes = findes || punkt->child(i)->text(0).compare(navn, Qt::CaseInsensitive) == 0;
        if (findes || navn.contains(QLatin1Char('/')) || navn.contains(QLatin1Char('\\'))) {
            spoergsmaal = QStringLiteral("Der findes allerede en mappe med navnet ") + navn
                + QStringLiteral("  -  vælg et andet navn\r\n\r\nHvad skal den nye mappe hedde?");
            // The duplicate message is replaced when the problem is a slash or backslash in the
            // name instead.
            if (!findes)
                spoergsmaal
                    = QStringLiteral("Et mappenavn kan ikke indeholde / eller \\\r\n\r\nHvad skal den nye mappe "
                                     "hedde?");
            continue;
        }
        // The new path is built from the selected item's stored path, not from its shown text.
        const QString sti = ftp_sti(punkt->data(0, Stirolle).toString(), navn);
        if (!m_ftp->opret_mappe(sti)) {
            m_m.meddelelser->fejl(QStringLiteral("Mappen kunne ikke oprettes"));
            return;
        }
        auto *barn = new QTreeWidgetItem(punkt, {navn});
        barn->setData(0, Stirolle, sti);
        punkt->setExpanded(true);
        // Selecting and listing the new folder makes it the chosen folder right away.
        m_mapper->setCurrentItem(barn);
        vis_mappe(barn);
        return;
    }
}

void FormExport::nyt_link()
{
    Weblink l;
    // The link is added only when the edit dialog was accepted.
    if (rediger_link(l, QStringLiteral("Opret nyt link"), *m_m.meddelelser, this))
        new QTreeWidgetItem(m_links, {l.titel, l.url});
}

void FormExport::ret_link()
{
    // An empty list and a missing selection each get their own message before anything is edited.
    if (m_links->topLevelItemCount() == 0) {
        m_m.meddelelser->information(QStringLiteral("Der er ingen links at rette"));
        return;
    }
    QTreeWidgetItem *p = m_links->currentItem();
    if (!p) {
        m_m.meddelelser->information(QStringLiteral("Du skal vælge et link, for at kunne rette det"));
        return;
    }
    Weblink l {p->text(0), p->text(1)};
    if (rediger_link(l, QStringLiteral("Redigér link"), *m_m.meddelelser, this)) {
        p->setText(0, l.titel);
        p->setText(1, l.url);
    }
}

void FormExport::slet_link()
{
    if (m_links->topLevelItemCount() == 0) {
        m_m.meddelelser->information(QStringLiteral("Der er ingen links at slette"));
        return;
    }
    QTreeWidgetItem *p = m_links->currentItem();
    if (!p) {
        m_m.meddelelser->information(QStringLiteral("Du skal vælge et link, for at kunne slette det"));
        return;
    }
    // The item is deleted only after confirmation. Deleting the item removes it from the list.
    if (m_m.meddelelser->spoerg(QStringLiteral("Er du sikker på at du vil slette linket med titlen ") + p->text(0)
                                    + QLatin1Char('?'),
                                QStringLiteral("Bekræft slet")))
        delete p;
}

void FormExport::farver()
{
    FormWebfarver f(m_farve_titel, m_farve_baggrund, *m_m.meddelelser, this);
    // The colours are taken over only when the colour dialog is accepted. Its own OK refuses
    // colours that show a warning.
    if (f.exec() != QDialog::Accepted)
        return;
    m_farve_titel = f.titelfarve();
    m_farve_baggrund = f.baggrundsfarve();
    vis_farver();
}

void FormExport::vis_farver()
{
    m_farvefelt->setText(QStringLiteral("Titel"));
    m_farvefelt->setAlignment(Qt::AlignCenter);
    // Previews the title colour on the background colour in the same "#RRGGBB" form the site gets.
    m_farvefelt->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; font-weight: bold; }")
                                   .arg(html_farve(m_farve_titel), html_farve(m_farve_baggrund)));
}

void FormExport::ok()
{
    platform::Meddelelser &med = *m_m.meddelelser;
    Webindstillinger w = indstillinger();
    const QString valgt = m_valgt->text().trimmed();
    if (w.autoftp) {
        // The folder chosen in the tree, or the stored one when the user did not connect again.
        const QString mappe = valgt.isEmpty() && w.server == m_gemt.server ? m_gemt.mappe : valgt;
        const QString fejl = tjek_opsaetning(w, mappe);
        if (!fejl.isEmpty()) {
            med.advarsel(fejl);
            return;
        }
        // Checked separately because tjek_opsaetning does not look at the password.
        if (m_kode->text().trimmed().isEmpty()) {
            med.advarsel(
                QStringLiteral("Du skal angive serverens adresse, brugernavn og adgangskode for at kunne oprette "
                               "forbindelse."));
            return;
        }
        // The warning about a folder that is not empty appears only for a newly chosen folder
        // whose name does not end in "/korvo", and only when the last listing showed files.
        // Answering no keeps the window open.
        if (mappe != m_gemt.mappe && !mappe.endsWith(QStringLiteral("/korvo"), Qt::CaseInsensitive)
            && m_filer->topLevelItemCount() > 0
            && !med.spoerg(QStringLiteral("Der findes filer i mappen ") + mappe
                               + QStringLiteral(", som risikerer at blive overskrevet, når Korvo lægger de nødvendige "
                                                "programfiler ud på webserveren. Det anbefales derfor at oprette en ny "
                                                "mappe - gerne med navnet Korvo - at lægge Korvo-filerne i.\r\n\r\n"
                                                "Vil du vælge denne mappe alligevel?"),
                           QStringLiteral("Mappen ikke tom")))
            return;
        // The chosen folder replaces the one typed in the folder field.
        w.mappe = mappe;
    } else if (m_gemt.autoftp
               && !med.spoerg(QStringLiteral("Hvis du slår den automatiske upload til serveren fra, skal du selv sørge "
                                             "for at uploade database og billedfiler til webserveren.\r\n\r\n"
                                             "Vil du slå automatisk upload fra?"))) {
        // Turning automatic upload off needs confirmation only when it was on in the saved
        // settings.
        return;
    }
    try {
        if (m_m.status)
            m_m.status(QStringLiteral("Gemmer indstillingerne"));
        // The password goes to the user's own file before the shared row is written. This is
        // skipped when no server is given.
        if (m_m.kodeord && !w.server.isEmpty())
            m_m.kodeord->gem(w.server, w.bruger, m_kode->text().trimmed());
        gem_webindstillinger(*m_m.db, w);
        skriv_indstillingsfiler(w, m_m.webmappe);
        // m_gemt is updated only after the row and the settings files were written. After an
        // exception it still holds the earlier settings.
        m_gemt = w;
        m_mappe->setText(w.mappe);
        if (m_m.status)
            m_m.status({});
        if (!w.autoftp) {
            accept();
            return;
        }
        // The window is hidden while the set-up is sent. It is shown again when sending fails, so
        // the user can correct the input. The settings stay saved either way.
        hide();
        if (!m_ftp)
            m_ftp = m_m.ny_ftp();
        Uploadresultat r;
        {
            Ventemarkoer vent;
            r = send_opsaetning(m_m, w, *m_ftp);
        }
        if (!r.ok) {
            med.fejl(r.fejl);
            show();
            return;
        }
        med.information(QStringLiteral("Du er nu klar til at eksportere alle dine samlinger til Internet med et enkelt "
                                       "klik: Vælg kommandoen Eksportér til Internet i Filer-menuen."));
        // The window closes as accepted only after a successful send. Without automatic upload it
        // closes right after saving.
        accept();
    } catch (const KorvoFejl &f) {
        // Clears the status text left by a failed save, then shows the window again.
        if (m_m.status)
            m_m.status({});
        med.fejl(f.tekst(), QStringLiteral("Fejl i FormExport.CommandOK_Click"));
        show();
    }
}

// ---- Colours ----

FormWebfarver::FormWebfarver(int titel, int baggrund, platform::Meddelelser &med, QWidget *parent)
    : QDialog(parent)
    , m_med(med)
    , m_titel(titel)
    , m_baggrund(baggrund)
{
    setWindowTitle(QStringLiteral("Farver på websiden"));
    auto *alt = new QVBoxLayout(this);
    m_eksempel
        = new QLabel(QStringLiteral("Det er kun titlen, der får den valgte farve, resten af teksten er sort"), this);
    m_eksempel->setObjectName(QStringLiteral("farveEksempel"));
    m_eksempel->setWordWrap(true);
    m_eksempel->setMinimumHeight(60);
    m_eksempel->setAlignment(Qt::AlignCenter);
    alt->addWidget(m_eksempel);
    auto *valg = new QHBoxLayout;
    m_ret_tekst = new QRadioButton(QStringLiteral("Ret tekst"), this);
    m_ret_tekst->setObjectName(QStringLiteral("retTekst"));
    m_ret_baggrund = new QRadioButton(QStringLiteral("Ret baggrund"), this);
    m_ret_baggrund->setObjectName(QStringLiteral("retBaggrund"));
    // The background is selected first. skift_valg at the end of the constructor loads its colour
    // into the sliders.
    m_ret_baggrund->setChecked(true);
    valg->addWidget(m_ret_tekst);
    valg->addWidget(m_ret_baggrund);
    valg->addStretch();
    alt->addLayout(valg);
    auto *form = new QFormLayout;
    // Slider 0 is red (the low byte), slider 1 green and slider 2 blue, matching the 0x00BBGGRR
    // colour number.
    for (const char *navn : {"Rød", "Grøn", "Blå"}) {
        auto *s = new QScrollBar(Qt::Horizontal, this);
        s->setRange(0, 255);
        s->setPageStep(10);
        s->setMinimumWidth(260);
        auto *v = new QLabel(this);
        v->setMinimumWidth(70);
        auto *linje = new QHBoxLayout;
        linje->addWidget(s);
        linje->addWidget(v);
        form->addRow(QString::fromUtf8(navn), linje);
        m_skydere << s;
        m_vaerdier << v;
        connect(s, &QScrollBar::valueChanged, this, [this] { skyder_flyttet(); });
    }
    alt->addLayout(form);
    m_advarsel_tekst = new QLabel(QStringLiteral("Tekst for lys"), this);
    m_advarsel_baggrund = new QLabel(QStringLiteral("Baggrund for mørk"), this);
    for (QLabel *l : {m_advarsel_tekst, m_advarsel_baggrund}) {
        l->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
        alt->addWidget(l);
    }
    auto *knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knapper->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuller"));
    alt->addWidget(knapper);
    connect(knapper, &QDialogButtonBox::accepted, this, [this] { ok(); });
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only one radio button is connected. Checking either button toggles this one, so both changes
    // reach skift_valg.
    connect(m_ret_tekst, &QRadioButton::toggled, this, [this] { skift_valg(); });
    skift_valg();
}

void FormWebfarver::skift_valg()
{
    m_tekst = m_ret_tekst->isChecked();
    const int farve = m_tekst ? m_titel : m_baggrund;
    for (int i = 0; i < 3; ++i) {
        // Blocks the slider's signal while it is set, so skyder_flyttet does not write a
        // half-updated colour back. For example, a title of 0x00336699 sets the sliders to 153,
        // 102 and 51.
        const QSignalBlocker blok(m_skydere[i]);
        m_skydere[i]->setValue((farve >> (8 * i)) & 0xFF);
    }
    opdater();
}

void FormWebfarver::skyder_flyttet()
{
    // Rebuilds the colour number from the sliders. For example, 153, 102 and 51 give 0x00336699,
    // which is stored in the colour being edited.
    const int farve = m_skydere[0]->value() | (m_skydere[1]->value() << 8) | (m_skydere[2]->value() << 16);
    (m_tekst ? m_titel : m_baggrund) = farve;
    opdater();
}

void FormWebfarver::opdater()
{
    // Each value is shown in decimal and in two upper-case hex digits. For example, 153 is shown
    // as "153  (99)".
    for (int i = 0; i < 3; ++i)
        m_vaerdier[i]->setText(QStringLiteral("%1  (%2)")
                                   .arg(m_skydere[i]->value())
                                   .arg(m_skydere[i]->value(), 2, 16, QLatin1Char('0'))
                                   .toUpper());
    m_eksempel->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; font-family: Verdana; "
                                             "font-weight: bold; }")
                                  .arg(html_farve(m_titel), html_farve(m_baggrund)));
    // Both warnings follow the current values. tekst_for_lys shows from a sum of 256 upwards and
    // baggrund_for_moerk below 509.
    m_advarsel_tekst->setVisible(tekst_for_lys(m_titel));
    m_advarsel_baggrund->setVisible(baggrund_for_moerk(m_baggrund));
}

void FormWebfarver::ok()
{
    // The same two tests as the warnings, so the dialog cannot be accepted while either warning is
    // shown.
    if (tekst_for_lys(m_titel) || baggrund_for_moerk(m_baggrund)) {
        m_med.advarsel(QStringLiteral("Du kan ikke gemme indstillingen, når en advarsel vises"));
        return;
    }
    accept();
}

// ---- Commands ----

QString kodeordsfil_sti()
{
    // The password file is in the per-user application configuration folder, outside the shared
    // archive.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/webkode.json");
}

Webmiljoe webmiljoe(session::SessionState &s, platform::Meddelelser &med, Kodeordsfil &kodeord)
{
    Webmiljoe m;
    m.db = &s.db();
    m.meddelelser = &med;
    // The local web folder is "web/" next to the archive's database file. The program files are
    // fetched from the program folder's configuration.
    m.webmappe = QFileInfo(s.databasesti).absolutePath() + QStringLiteral("/web/");
    m.programfilmappe = s.programmappe + QStringLiteral("/konfiguration/websted/");
    m.arbejdskopimappe = s.indstillinger.arbejdskopimappe;
    m.programtitel = s.programtitel;
    // Holds only a pointer to the caller's password file, which must outlive every use of the
    // returned value.
    m.kodeord = &kodeord;
    return m;
}

void aabn_webopsaetning(session::SessionState &s, platform::Meddelelser &med,
                        const std::function<void(const QString &)> &status, QWidget *parent)
{
    Kodeordsfil kodeord(kodeordsfil_sti());
    Webmiljoe m = webmiljoe(s, med, kodeord);
    m.status = status;
    // The set-up is refused while the export marker table exists, so the settings do not change
    // under a running export.
    if (eksport_koerer(*m.db)) {
        med.information(QStringLiteral("En anden medarbejder er i gang med at eksportere til Internet, så du kan ikke "
                                       "ændre web-indstillingerne nu."));
        return;
    }
    try {
        // Passwords are moved out of the shared row first. Program files are then fetched when the
        // fetched version is older than the program's. Either step failing ends the command before
        // the window opens.
        flyt_kodeord_ud(*m.db, kodeord, m.programtitel);
        if (laes_webfilstatus(*m.db).skal_hentes())
            hent_programfiler(*m.db, m.programfilmappe, m.webmappe);
    } catch (const KorvoFejl &f) {
        med.fejl(f.tekst(), QStringLiteral("Fejl i FormExport.Form_Load"));
        return;
    }
    FormExport f(m, parent);
    // The password file on this function's stack stays alive for the whole modal run of the
    // window.
    f.exec();
}

void eksporter(session::SessionState &s, platform::Meddelelser &med, const std::function<void(const QString &)> &status)
{
    Kodeordsfil kodeord(kodeordsfil_sti());
    Webmiljoe m = webmiljoe(s, med, kodeord);
    m.status = status;
    try {
        // Passwords are moved out of the row before exporting, as in the set-up command. A failure
        // here stops the export before it starts.
        flyt_kodeord_ud(*m.db, kodeord, m.programtitel);
    } catch (const KorvoFejl &f) {
        med.fejl(f.tekst(), QStringLiteral("Fejl i FormExport.commandexport"));
        return;
    }
    // The wait cursor is held for the whole export.
    Ventemarkoer vent;
    eksporter_til_internet(m);
}

} // namespace korvo::web::ui
