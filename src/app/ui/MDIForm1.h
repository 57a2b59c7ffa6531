// The main window: a multiple-document frame with the menus, the window bar and the child
// windows (record windows, notes pad, help). It keeps the organisation mode, the colours, the
// saved window layouts, the pointer help and the status line of long operations.
#pragma once

#include "app/Farveskemaer.h"
#include "app/Hjaelp.h"
#include "app/Menuer.h"
#include "app/Opsaetningslager.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QShortcut;

namespace korvo {
class KorvoFejl;
}
namespace korvo::platform {
class Meddelelser;
}
namespace korvo::records {
class Filtilknytning;
class Postvinduer;
} // namespace korvo::records
namespace korvo::files::ui {
class Filvinduer;
}

namespace korvo::lists {
class Listehandlinger;
}
namespace korvo::reports::ui {
class Rapporthandlinger;
}
namespace korvo::session {
struct SessionState;
}

namespace korvo::app {

class FormBlok;
class FormHjaelp;
class Autoritetsmenuer;
class Registermenuer;
class Minim_knap;
class Soegestyring;
class Samlingsmenuer;
class Soegeforbindelse;
class Vinduesbjaelke;

class MDIForm1 : public QMainWindow
{
    Q_OBJECT

public:
    MDIForm1(session::SessionState &s, platform::Meddelelser &meddelelser, QWidget *parent = nullptr);
    ~MDIForm1() override;

    QMdiArea *mdiArea() const { return m_mdi; }
    Vinduesbjaelke *vinduesbjaelke() const { return m_bjaelke; }
    records::Postvinduer *postvinduer() const { return m_postvinduer.get(); }
    FormBlok *notesblok() const { return m_blok; }
    FormHjaelp *hjaelpevindue() const { return m_hjaelp_form; }
    QAction *handling(Menupunkt p) const { return m_handlinger.value(int(p)); }
    QMenu *menu(Menupunkt p) const { return m_menuer.value(int(p)); }
    QMenu *gendanMenu() const { return m_gendan_menu; }
    // The child window of window-bar window i; nullptr while that window is not part of the program.
    QMdiSubWindow *vindue(int i) const;
    Minim_knap *vinduesknap(int i) const;

    // Start-up: the record windows in the user's organisation, the layout menus, and the user's
    // layout applied.
    void start();
    // Moves the record windows to a record (the last position, or where the user was before a
    // change of organisation): its organising record first, then the record itself.
    void gaa_til(int tabel, qint64 autonr);

    // The status line of long operations: "Korvo  -  " + text + three blanks + extra in the
    // caption, and the progress bar where a percentage is known. Lets pending events run.
    void vent(const QString &tekst, const QString &ekstra = {}, int procent = -1);
    // Back to the idle caption and the arrow.
    void gendan_titel();
    void saet_titel(const QString &titel);

    int organisering() const;
    // "Organisér efter journaler" (0) / "… samlinger" (2). False when the user cancelled the
    // save question of an edited record and the mode stays as it was.
    bool saet_organisering(int organisering);
    // A place report's link: the table's records whose events name the place, in the
    // organisation that shows that table on top, its window in front.
    void stedsoegning(int tabel, const QString &sted);
    int listevisning() const { return m_listevisning; }
    const Farveskemaer &farveskemaer() const { return m_farver; }

    // Applies the current layout (`skaermstandard`).
    void anvend_opsaetning();
    // Rebuilds the layout items of "Vinduesopsætninger" and of the "Gendan" pop-up (`Aabn_vinduer`).
    void aabn_vinduer();
    void vaelg_opsaetning(const QString &navn);
    // The places of the open windows as layout data.
    QString opsaetningsdata() const;
    // Window colours (`saet_farver`).
    void saet_farver();

    // A click on window button i, and a lamp click.
    void vinduesknap_klik(int i);
    void lampe_klik(int i);

    // The help window goes to a topic: always when the user asked (pointer help), otherwise only
    // while help follows and the help window is open.
    void vis_hjaelpeemne(const QString &emne, bool bedt_om = false);
    bool pegehjaelp() const { return m_hjaelp.pegehjaelp(); }
    void saet_pegehjaelp(bool til);

    // Other parts add to the notes pad: the text is appended, the window shown, the file saved.
    void tilfoej_note(const QString &html);

    // The search, once it is part of the program; lamps stay dark without it.
    void saet_soegestyring(Soegestyring *s);
    void opdater_lamper();

    // Number series, duplicate report, user register and the template choice of new records.
    Registermenuer *registermenuer() const { return m_registre; }

    // Text questions ("Gem s&om", "Programmets titel"); tests answer them from a script.
    Tekstspoergsmaal spoerg_tekst;
    // Runs when the main window closes for good, after edited records were saved or dropped.
    std::function<void()> ved_afslutning;

Q_SIGNALS:
    void listevisning_aendret(int visning);

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void byg_menuer();
    void byg_postvinduer();
    void fjern_postvinduer();
    void forbind_listemenuer();
    QMdiSubWindow *nyt_undervindue(QWidget *indhold);
    void koer(Menupunkt p, const char *handler, const std::function<void()> &f);
    void menuvalg(Menupunkt p);
    void opdater_afkrydsninger();
    void opdater_knapper();
    void opdater_vinduesliste();
    void skift_vindue(int i);
    void byg_filvinduer();
    // "Multimedie-indstillinger": the user's picture settings; the file windows follow them.
    void multimedie();
    // Files dropped on record window tabel go to its current record.
    void tilknyt_filer(int tabel, const QStringList &stier);
    void byg_rapporter();
    void aktiver_organiserende();
    // A dialog is in front of the record windows: the menus and the window bar do nothing.
    bool dialog_aaben() const;
    void saet_bekraeftelser(int niveau);
    void saet_listevisning(int visning);
    // The file clean-up tools of the Oprydning menu.
    void filoprydning(Menupunkt p);
    // "&Reparér rækkefølgen i begivenheder", or with indeksering "Reparér &indekseringen …".
    void reparer_begivenheder(bool indeksering);
    void skift_hjaelpen_foelger_med();
    void programtitel();
    void vinduesfarver();
    void redigering(Menupunkt p);
    void gem_opsaetning_menu(bool som);
    void slet_opsaetning_menu();
    void skaerm_aendret();
    Opsaetningsdialog opsaetningsdialog();
    QSize brugbart_omraade() const;
    void fejl(const KorvoFejl &f, const char *handler);

    session::SessionState &m_s;
    platform::Meddelelser &m_m;
    Opsaetningslager m_lager;
    QMdiArea *m_mdi;
    Vinduesbjaelke *m_bjaelke;
    QProgressBar *m_fremdrift;
    QShortcut *m_esc;
    std::unique_ptr<records::Postvinduer> m_postvinduer;
    lists::Listehandlinger *m_lister = nullptr; // made on first use
    lists::Listehandlinger &lister();
    void fyld_dispositionsmenuer(QWidget *felt);
    files::ui::Filvinduer *m_filvinduer = nullptr;
    QHash<int, QMdiSubWindow *> m_filvinduesrammer; // windows 3, 6 and 10
    std::shared_ptr<records::Filtilknytning> m_filtilknytning;
    FormBlok *m_blok = nullptr;
    QMdiSubWindow *m_blokvindue = nullptr;
    FormHjaelp *m_hjaelp_form = nullptr;
    QMdiSubWindow *m_hjaelpevindue = nullptr;
    QHash<int, QAction *> m_handlinger;
    QHash<int, QMenu *> m_menuer;
    QMenu *m_gendan_menu;
    QAction *m_opsaetninger_start = nullptr; // separator before the layout items
    QAction *m_vinduesliste_start = nullptr; // separator before the list of open windows
    Farveskemaer m_farver;
    Hjaelpestyring m_hjaelp;
    Soegestyring *m_soeg = nullptr;
    Registermenuer *m_registre = nullptr;
    Samlingsmenuer *m_samlinger = nullptr;
    reports::ui::Rapporthandlinger *m_rapporter = nullptr;
    std::unique_ptr<Autoritetsmenuer> m_autoritet;
    Soegeforbindelse *m_soegeforbindelse = nullptr;
    int m_listevisning = 1;
    QString m_status;
    bool m_venter = false;
    bool m_anvend_ved_stoerrelse = false;
};

} // namespace korvo::app
