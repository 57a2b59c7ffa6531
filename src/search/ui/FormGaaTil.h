// The go-to dialog of a record window: go to a position in the window's selection, or to a
// bookmark; make, rename and delete bookmarks.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace korvo::platform {
class Meddelelser;
}
namespace korvo::records {
class Postvindue;
}

namespace korvo::search {

class Soegning;

class FormGaaTil : public QDialog
{
    Q_OBJECT

public:
    // Asks for a text (the bookmark's name); nullopt when cancelled.
    using SpoergTekst
        = std::function<std::optional<QString>(const QString &tekst, const QString &titel, const QString &standard)>;

    FormGaaTil(Soegning &soegning, records::Postvindue &vindue, int bruger, int rettigheder,
               platform::Meddelelser &meddelelser, SpoergTekst spoerg, QWidget *parent = nullptr);

    // The mode is kept for the rest of the run: true for bookmarks.
    static bool &bogmaerketilstand();

    void vaelg_tilstand(bool bogmaerker);
    void laes_traeet();
    void opret_bogmaerke();
    void slet_valgt();
    // OK: true when the dialog closed.
    bool ok();

private:
    void valg_aendret();

    Soegning &m_soegning;
    records::Postvindue &m_vindue;
    int m_bruger;
    int m_rettigheder;
    platform::Meddelelser &m_meddelelser;
    SpoergTekst m_spoerg;
    QRadioButton *m_post = nullptr;
    QRadioButton *m_bogmaerke = nullptr;
    QLineEdit *m_nummer = nullptr;
    QLabel *m_af = nullptr;
    QTreeWidget *m_trae = nullptr;
    QRadioButton *m_egne = nullptr;
    QRadioButton *m_alle = nullptr;
    QPushButton *m_slet = nullptr;
    QWidget *m_postside = nullptr;
    QWidget *m_bogmaerkeside = nullptr;
};

} // namespace korvo::search
