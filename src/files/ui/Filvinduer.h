// The file-reference window, the all-files window and the file browser. Each shows thumbnails or
// a folder listing beside one picture; files dropped on a window, or added from the browser, go
// through the attach procedure of the core.
#pragma once

#include "files/Filoversigt.h"
#include "files/Multimedie.h"
#include "files/Tilfoejelse.h"

#include <QHash>
#include <QIcon>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QScrollBar;
class QPushButton;
class QTreeView;
class QListView;
class QStackedWidget;

namespace korvo::platform {
class Meddelelser;
}
namespace korvo::db {
class Database;
}

namespace korvo::files::ui {

class Billedvisning;

struct Filmiljoe
{
    db::Database *db = nullptr;
    platform::Meddelelser *meddelelser = nullptr;
    Tilfoejelsesmiljoe tilfoejelse; // archive folder, copy settings, user and rights
    Multimedieindstillinger multimedie; // background of the pictures, the external viewer
    // The record files are attached to: table and autonr (autonr 0: none).
    std::function<std::pair<int, qint64>()> aktuel_post;
};

// Window 3 (references of the current record) and window 6 (all files).
class Filpanel : public QWidget
{
    Q_OBJECT

public:
    enum class Art { Henvisninger, AlleFiler };
    Filpanel(Art art, Filmiljoe &m, QWidget *parent = nullptr);

    // Reads the list again (the references of the current record for window 3) and keeps the
    // current file when it is still there.
    void genlaes();
    // Adds the files (attaching them to the current record in window 3) and reports the outcome.
    void tilfoej(const QStringList &stier, bool knyt);
    // Adds the files and attaches them to record post of table tabel.
    void tilknyt(int tabel, qint64 post, const QStringList &stier);
    // The settings changed: background, viewer, and the window laid out and read again.
    void laeg_ud();
    void vaelg_fil(qint64 autonr);
    qint64 aktuel_fil() const;
    // Thumbnails shown at once: as many 120-pixel cells as the area holds.
    int sidestoerrelse() const;
    Billedvisning *billedvisning() const { return m_billede; }

    // A batch is running: its progress shows under the pictures, and Escape stops it.
    bool arbejder() const { return m_arbejder; }

Q_SIGNALS:
    void filer_aendret();

protected:
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    int side_start() const;
    void vis_side();
    QIcon ikon(const Filraekke &r);
    bool fremdrift(int faerdige, int ialt);
    void vis_aktuel();
    void adgang_valgt(int i);
    void knyt();
    void koer(const QStringList &stier, int tabel, qint64 post);

    Art m_art;
    Filmiljoe &m_m;
    QList<Filraekke> m_raekker;
    int m_position = -1; // the current file's index in m_raekker
    QHash<QString, QIcon> m_ikoner;
    QListWidget *m_thumbs;
    QLabel *m_info;
    QComboBox *m_adgang;
    QCheckBox *m_original;
    QPushButton *m_knyt = nullptr;
    Billedvisning *m_billede;
    QScrollBar *m_rulle;
    QProgressBar *m_fremdrift;
    QLabel *m_fremdriftstekst;
    bool m_arbejder = false;
    bool m_stop = false;
};

// Window 10: folders and files of the workstation, a preview, and "Tilføj" / "Tilføj && knyt".
class Filbrowser : public QWidget
{
    Q_OBJECT

public:
    explicit Filbrowser(QWidget *parent = nullptr);
    // Reads the user's folder list and type choice, and shows the folder shown last (else hjem).
    void saet_bruger(db::Database *db, int bruger, platform::Meddelelser *m, const QString &hjem,
                     const QString &arkivmappe);
    void vis_mappe(const QString &mappe);
    QStringList valgte() const;
    QStringList stier() const { return m_sti_liste; }
    void saet_arkivmappe(const QString &mappe) { m_arkivmappe = mappe; }
    Billedvisning *billedvisning() const { return m_billede; }

Q_SIGNALS:
    void tilfoej(const QStringList &stier, bool knyt);
    // Adds the files and attaches them to record post of table tabel.
    void tilknyt(int tabel, qint64 post, const QStringList &stier);
    // The settings changed: background, viewer, and the window laid out and read again.
    void laeg_ud();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void filtrer();
    void fil_valgt();
    void sti_valgt(int i);
    void vis_stier();
    void gem_valg();
    void omdoeb();

    QComboBox *m_typer;
    QComboBox *m_stier;
    QTreeView *m_traer;
    QTreeView *m_liste;
    QListView *m_ikoner;
    QStackedWidget *m_visninger;
    db::Database *m_db = nullptr;
    platform::Meddelelser *m_meddelelser = nullptr;
    int m_bruger = 0;
    QStringList m_sti_liste;
    QString m_mappe;
    QString m_arkivmappe;
    QFileSystemModel *m_mapper;
    QFileSystemModel *m_filer;
    Billedvisning *m_billede;
};

// The three windows together: the browser's "Tilføj" goes to the all-files window, "Tilføj && knyt"
// to the file-reference window, and both lists follow each other's changes.
class Filvinduer : public QObject
{
    Q_OBJECT

public:
    explicit Filvinduer(Filmiljoe m, QObject *parent = nullptr);
    // Window 3, 6 or 10 (nullptr for any other number); the caller makes them sub-windows.
    QWidget *vindue(int nr) const;
    // The current record changed: window 3 reads its references again.
    void foelg();
    // A reference to file fil was saved on the current record: window 3 shows it.
    void vis_henvisning(qint64 fil);
    // Files dropped on a record window: added and attached to that record.
    void tilknyt(int tabel, qint64 post, const QStringList &stier);
    // New picture settings or archive folder: windows 3 and 6 are laid out again.
    void saet_indstillinger(const Multimedieindstillinger &ind, const QString &arkivmappe);

private:
    Filmiljoe m_m;
    Filpanel *m_henvisninger;
    Filpanel *m_alle;
    Filbrowser *m_browser;
};

// Expands dropped folders one level into their files, keeping the drop order.
QStringList droppede_filer(const QStringList &stier);

} // namespace korvo::files::ui
