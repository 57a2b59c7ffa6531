// "Opsætning af webserver": the FTP server, the folder on it, the account, the page's title,
// contact, links, colours and sort orders. "OK" saves them, writes the settings files and, with
// automatic upload, sends the site's program files.
#pragma once

#include "web/Eksportkoersel.h"
#include "web/Webindstillinger.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvo::session {
struct SessionState;
}

namespace korvo::web::ui {

class FormExport : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *hjaelpeemne = "menu_webserver";

    explicit FormExport(const Webmiljoe &m, QWidget *parent = nullptr);
    ~FormExport() override;

    // What the fields hold now.
    Webindstillinger indstillinger() const;

private:
    void fyld(const Webindstillinger &w);
    void skift_auto();
    void opret_forbindelse();
    void vis_mappe(QTreeWidgetItem *punkt);
    void ny_mappe();
    void nyt_link();
    void ret_link();
    void slet_link();
    void farver();
    void vis_farver();
    void ok();
    Ftpadgang adgang() const;

    Webmiljoe m_m;
    Webindstillinger m_gemt;
    std::unique_ptr<Ftpklient> m_ftp;
    int m_farve_titel = 0;
    int m_farve_baggrund = 0xFFFFFF;

    QLineEdit *m_server;
    QLineEdit *m_mappe;
    QLineEdit *m_bruger;
    QLineEdit *m_kode;
    QCheckBox *m_tls;
    QLineEdit *m_titel;
    QLineEdit *m_mail;
    QCheckBox *m_auto;
    QComboBox *m_samsort;
    QComboBox *m_matsort;
    QTreeWidget *m_links;
    QLabel *m_farvefelt;
    QPushButton *m_forbind;
    QTreeWidget *m_mapper;
    QTreeWidget *m_filer;
    QLineEdit *m_valgt;
    QPushButton *m_nymappe;
    QList<QWidget *> m_serverfelter;
};

// "Farver på websiden": title and background colour with three sliders and the warnings.
class FormWebfarver : public QDialog
{
    Q_OBJECT

public:
    FormWebfarver(int titel, int baggrund, platform::Meddelelser &med, QWidget *parent = nullptr);
    int titelfarve() const { return m_titel; }
    int baggrundsfarve() const { return m_baggrund; }

private:
    void skift_valg();
    void skyder_flyttet();
    void opdater();
    void ok();

    platform::Meddelelser &m_med;
    int m_titel;
    int m_baggrund;
    bool m_tekst = false; // which colour the sliders change
    QList<QScrollBar *> m_skydere;
    QList<QLabel *> m_vaerdier;
    QLabel *m_eksempel;
    QLabel *m_advarsel_tekst;
    QLabel *m_advarsel_baggrund;
    QRadioButton *m_ret_tekst;
    QRadioButton *m_ret_baggrund;
};

// The main window's two commands. status shows progress (empty text restores the caption).
void aabn_webopsaetning(session::SessionState &s, platform::Meddelelser &med,
                        const std::function<void(const QString &)> &status, QWidget *parent);
void eksporter(session::SessionState &s, platform::Meddelelser &med,
               const std::function<void(const QString &)> &status);

// Where the session keeps what the export needs; kodeord is the user's password file.
Webmiljoe webmiljoe(session::SessionState &s, platform::Meddelelser &med, Kodeordsfil &kodeord);
// The user's own password file.
QString kodeordsfil_sti();

} // namespace korvo::web::ui
