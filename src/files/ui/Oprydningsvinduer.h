// The windows of the file clean-up tools: the file check, moving originals and the picture
// overview, and a small window that shows the report a tool wrote. The work is done by the core
// (files/Oprydning, Flytning, Billedtjek); these windows collect the choices and show progress.
#pragma once

#include "files/Oprydning.h"

#include <QDialog>
#include <QUrl>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QTreeWidget;

namespace korvo::platform {
class Meddelelser;
}
namespace korvo::db {
class Database;
}

namespace korvo::files::ui {

struct Oprydningsadgang
{
    db::Database *db = nullptr;
    platform::Meddelelser *meddelelser = nullptr;
    QString arkivmappe;
    int rettigheder = 0;
    int bruger = 0;
};

// "Find og ret problemer med eksterne billedfiler". Prepares the register when it opens.
class FormFilkontrol : public QDialog
{
    Q_OBJECT

public:
    FormFilkontrol(const Oprydningsadgang &a, QWidget *parent = nullptr);

    void forbered();
    void kontroller();

protected:
    void reject() override;

private:
    Oprydningsmiljoe miljoe();
    bool fremdrift(const QString &tekst, bool ny_linje);
    void vis_roedder();
    void vis_status(const Kontrolresultat &r);
    void tilfoej_rod();
    void fjern_rod();
    void saet_travl(bool travl);

    Oprydningsadgang m_a;
    bool m_travl = false;
    bool m_stop = false;
    QTreeWidget *m_roedder;
    QPushButton *m_tilfoej;
    QPushButton *m_fjern;
    QPushButton *m_kontroller;
    QPlainTextEdit *m_status;
    QLabel *m_optaelling;
    QTreeWidget *m_problemer;
    QList<Problem> m_liste;
    QPushButton *m_kopier;
    QPushButton *m_luk;
};

// "Flyt originalfiler".
class FormFlytOriginaler : public QDialog
{
    Q_OBJECT

public:
    FormFlytOriginaler(const Oprydningsadgang &a, QWidget *parent = nullptr);
    // The report the last run wrote ("" when none).
    const QString &rapport() const { return m_rapport; }

private:
    void ok();

    Oprydningsadgang m_a;
    QListWidget *m_maal;
    QTreeWidget *m_kilder;
    QPushButton *m_ok;
    QString m_rapport;
};

// "Lav en rapport over alle tilknyttede billeder"; closed only by its buttons, Escape stops a run.
class FormBilledtjek : public QDialog
{
    Q_OBJECT

public:
    FormBilledtjek(const Oprydningsadgang &a, QWidget *parent = nullptr);
    const QStringList &rapporter() const { return m_rapporter; }

protected:
    void reject() override;

private:
    void ok();

    Oprydningsadgang m_a;
    QComboBox *m_antal;
    QCheckBox *m_genbrug;
    QLabel *m_fremdrift;
    QPushButton *m_ok;
    QPushButton *m_annuller;
    bool m_travl = false;
    bool m_stop = false;
    QStringList m_rapporter;
};

// Shows an HTML report of the archive; links are followed only to files inside the archive.
class Rapportvindue : public QDialog
{
    Q_OBJECT

public:
    Rapportvindue(const QString &arkivmappe, const QString &rapport, QWidget *parent = nullptr);

private:
    void link(const QUrl &url);

    QString m_arkiv;
    QTextBrowser *m_visning;
};

// The menu items: each opens its window (modal) and, for moving, the report afterwards.
void vis_filkontrol(const Oprydningsadgang &a, QWidget *parent);
void vis_flyt_originaler(const Oprydningsadgang &a, QWidget *parent);
void vis_billedtjek(const Oprydningsadgang &a, QWidget *parent);

} // namespace korvo::files::ui
