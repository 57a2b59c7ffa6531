// The report window "Rapporter": the reports of the report folder that the user may see, the
// chosen one shown in an HTML view whose links run only the report actions, printing and saving
// as PDF, and deleting a report.
#pragma once

#include "reports/Rapportliste.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;
class QTextBrowser;
class QPrinter;

namespace korvo::platform {
class Meddelelser;
}

namespace korvo::reports::ui {

class FormVisRapport : public QWidget
{
    Q_OBJECT

public:
    struct Miljoe
    {
        QString mappe;
        int rettigheder = 0;
        int bruger = 0;
        std::function<int()> bekraeftelser; // the confirmation level now
        platform::Meddelelser *meddelelser = nullptr;
        std::function<void(const Rapporthenvisning &)> henvisning; // a link was clicked
        // Where "Gem som PDF" writes; empty asks the user.
        std::function<QString(const QString &forslag)> pdfsti;
    };

    explicit FormVisRapport(Miljoe m, QWidget *parent = nullptr);

    // Reads the folder again and shows the newest report.
    void indlaes();
    QString vist() const { return m_vist; }
    QTextBrowser *browser() const { return m_browser; }

    void udskriv();
    // Writes the shown report as PDF to sti; false with a message on failure.
    bool gem_pdf(const QString &sti);
    void slet();

private:
    void vis(int i);
    void tegn(QPrinter &p);

    Miljoe m_m;
    QList<Rapportfil> m_filer;
    QString m_vist;
    QComboBox *m_liste;
    QPushButton *m_minus;
    QPushButton *m_udskriv;
    QPushButton *m_pdf;
    QTextBrowser *m_browser;
};

} // namespace korvo::reports::ui
