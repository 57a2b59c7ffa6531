/*
 * Shows the reports of the report folder in a combo and an HTML view, and prints, exports or
 * deletes the chosen one. indlaes and slet read the list with laes_rapportliste, limited by the
 * user's rights and number, and refill the combo. vis(i) then loads entry i, or blank_side for an
 * index outside the list, into the QTextBrowser with the folder as base and korvo.css as default
 * style sheet, and keeps its path in m_vist. Printing and PDF both render the browser's document
 * through tegn, and clicked links are handed on as a Rapporthenvisning.
 */
#include "reports/ui/FormVisRapport.h"

#include "platform/Meddelelser.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

namespace korvo::reports::ui {

FormVisRapport::FormVisRapport(Miljoe m, QWidget *parent)
    : QWidget(parent)
    , m_m(std::move(m))
{
    setObjectName(QStringLiteral("FormVisRapport"));
    setWindowTitle(QStringLiteral("Rapporter"));
    resize(660, 400);
    // Integer division gives a minimum of 200 by 133 pixels.
    setMinimumSize(3000 / 15, 2000 / 15);

    auto *overskrift = new QLabel(QStringLiteral("Vælg rapport"));
    m_minus = new QPushButton(QStringLiteral("−"));
    m_minus->setObjectName(QStringLiteral("MinusKnap"));
    m_minus->setToolTip(QStringLiteral("Slet den viste rapport"));
    m_minus->setFixedWidth(28);
    m_liste = new QComboBox;
    m_liste->setObjectName(QStringLiteral("Combo1"));
    overskrift->setBuddy(m_liste);
    m_udskriv = new QPushButton(QStringLiteral("Udskriv rapport"));
    m_udskriv->setObjectName(QStringLiteral("CommandUdskriv"));
    m_pdf = new QPushButton(QStringLiteral("Gem som PDF"));
    m_pdf->setObjectName(QStringLiteral("CommandPdf"));
    m_browser = new QTextBrowser;
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    // Links are reported, never followed: only the report's own actions run.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);

    auto *l = new QGridLayout(this);
    auto *hoved = new QHBoxLayout;
    hoved->addWidget(overskrift);
    hoved->addStretch(1);
    hoved->addWidget(m_minus);
    l->addLayout(hoved, 0, 0);
    l->addWidget(m_liste, 1, 0);
    l->addWidget(m_udskriv, 0, 1);
    l->addWidget(m_pdf, 1, 1);
    l->addWidget(m_browser, 2, 0, 1, 2);
    l->setColumnStretch(0, 1);
    l->setRowStretch(2, 1);

    // activated fires only on a user's choice, not on setCurrentIndex, so vis setting the index
    // does not call vis again.
    connect(m_liste, &QComboBox::activated, this, &FormVisRapport::vis);
    connect(m_minus, &QPushButton::clicked, this, &FormVisRapport::slet);
    connect(m_udskriv, &QPushButton::clicked, this, &FormVisRapport::udskriv);
    connect(m_pdf, &QPushButton::clicked, this, [this] {
        // The suggestion is the folder plus the shown file's name without its last suffix: a shown
        // Rapport.1.html gives Rapport.1.pdf in the folder.
        const QString forslag
            = m_m.mappe + QLatin1Char('/') + QFileInfo(m_vist).completeBaseName() + QStringLiteral(".pdf");
        // A set pdfsti callback replaces the file dialog. An empty answer, such as a cancelled
        // dialog, writes nothing.
        const QString sti = m_m.pdfsti ? m_m.pdfsti(forslag)
                                       : QFileDialog::getSaveFileName(this, QStringLiteral("Gem som PDF"), forslag,
                                                                      QStringLiteral("PDF-filer (*.pdf)"));
        if (!sti.isEmpty())
            gem_pdf(sti);
    });
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // A link tolk_henvisning cannot read gives Art::Ingen and is dropped. Every link is
        // dropped when no callback is set.
        const Rapporthenvisning h = tolk_henvisning(url.toString());
        if (h.art != Rapporthenvisning::Art::Ingen && m_m.henvisning)
            m_m.henvisning(h);
    });
}

void FormVisRapport::indlaes()
{
    m_filer = laes_rapportliste(m_m.mappe, m_m.rettigheder, m_m.bruger);
    m_liste->clear();
    for (const Rapportfil &f : std::as_const(m_filer))
        m_liste->addItem(f.navn);
    // The last entry of the list is shown. An empty list gives -1, the blank page and disabled
    // buttons.
    vis(int(m_filer.size()) - 1);
}

void FormVisRapport::vis(int i)
{
    m_vist = i >= 0 && i < m_filer.size() ? m_filer[i].sti : blank_side(m_m.mappe);
    if (i >= 0)
        m_liste->setCurrentIndex(i);
    const bool rapport = i >= 0;
    m_minus->setEnabled(rapport);
    m_udskriv->setEnabled(rapport);
    m_pdf->setEnabled(rapport);
    // The folder is the base for the style sheet and pictures the report names.
    m_browser->document()->setBaseUrl(QUrl::fromLocalFile(m_m.mappe + QLatin1Char('/')));
    m_browser->setSearchPaths({m_m.mappe});
    // The viewer does not follow the report's link to its style sheet: give it the sheet itself.
    QFile css(m_m.mappe + QStringLiteral("/korvo.css"));
    // The sheet is read again on every vis, so a changed korvo.css shows at the next choice. A
    // missing sheet leaves no default sheet, and the report is shown unstyled.
    m_browser->document()->setDefaultStyleSheet(css.open(QIODevice::ReadOnly) ? QString::fromUtf8(css.readAll())
                                                                              : QString());
    QFile f(m_vist);
    // An unreadable report file shows as an empty page with no message.
    m_browser->setHtml(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
}

void FormVisRapport::tegn(QPrinter &p)
{
    // Printing and PDF both draw from this one place, so both reproduce the document as it is
    // loaded in the view.
    m_browser->document()->print(&p);
}

void FormVisRapport::udskriv()
{
    QPrinter p(QPrinter::HighResolution);
    QPrintDialog d(&p, this);
    d.setWindowTitle(QStringLiteral("Udskriv rapport"));
    if (d.exec() != QDialog::Accepted)
        return;
    tegn(p);
    // A cancelled print dialog returned above without a message; only a printer left in the Error
    // state is reported.
    if (p.printerState() == QPrinter::Error && m_m.meddelelser)
        m_m.meddelelser->fejl(QStringLiteral("Printerfejl: udskriften kunne ikke sendes til printeren."));
}

bool FormVisRapport::gem_pdf(const QString &sti)
{
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(sti);
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setDocName(QFileInfo(m_vist).completeBaseName());
    tegn(p);
    // Success needs both a non-error printer state and the file existing afterwards. If either
    // fails, the user gets the message and the call returns false.
    if (p.printerState() == QPrinter::Error || !QFileInfo::exists(sti)) {
        if (m_m.meddelelser)
            m_m.meddelelser->fejl(
                QStringLiteral("PDF-filen kunne ikke skrives: %1\nVælg en anden mappe, og prøv igen.").arg(sti));
        return false;
    }
    return true;
}

void FormVisRapport::slet()
{
    const int i = m_liste->currentIndex();
    if (i < 0 || i >= m_filer.size())
        return;
    // Asks unless the callback reports level 2. Without a callback it asks; without meddelelser it
    // deletes without asking.
    const bool spoerg = !m_m.bekraeftelser || m_m.bekraeftelser() != 2;
    if (spoerg && m_m.meddelelser
        && !m_m.meddelelser->spoerg(QStringLiteral("Er du sikker på at du vil slette denne rapport?"),
                                    QStringLiteral("Bekræft")))
        return;
    // The result of remove is not checked. The list is read again from disk, so a file that stayed
    // is still listed.
    QFile::remove(m_filer[i].sti);
    m_filer = laes_rapportliste(m_m.mappe, m_m.rettigheder, m_m.bruger);
    m_liste->clear();
    for (const Rapportfil &f : std::as_const(m_filer))
        m_liste->addItem(f.navn);
    // valg_efter_sletning picks the index to show from the deleted index and the new count.
    vis(valg_efter_sletning(i, int(m_filer.size())));
}

} // namespace korvo::reports::ui
