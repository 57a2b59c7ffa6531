// The template chooser of new material and collections, and its dialog for a new template. The
// rules (what is listed, which buttons apply, what OK stores) are numbering/Skabeloner; these
// windows show them.
#pragma once

#include "numbering/Skabeloner.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::numbering {

struct Vaelgermiljoe
{
    db::Database *db = nullptr;
    platform::Meddelelser *med = nullptr;
    int bruger = 0;
    const QHash<int, QString> *brugernavne = nullptr;
    session::Brugerindstillinger *indstillinger = nullptr;
    qint64 aktuel_post = 0; // the current record of the main table, 0 when none
    bool *vis_alle = nullptr; // the show choice, kept for the run
    bool fra_skabelonvindue = false; // opened from a template window, or one is open
    // "Redigér": opens the template window at the template.
    std::function<void(qint64 skabelon)> rediger;
};

class FormSkabelonTilfoej : public QDialog
{
    Q_OBJECT

public:
    FormSkabelonTilfoej(const Vaelgermiljoe &m, const Skabelonkontekst &k, const Skabelonpost &kilde,
                        const QString &kildetekst, QWidget *parent = nullptr);
    qint64 ny() const { return m_ny; }

private:
    void ok();

    Vaelgermiljoe m_m;
    Skabelonkontekst m_k;
    Skabelonpost m_kilde;
    QLineEdit *m_ekstra;
    QCheckBox *m_kopier;
    qint64 m_ny = 0;
};

class FormTilfoej : public QDialog
{
    Q_OBJECT

public:
    FormTilfoej(const Vaelgermiljoe &m, const Skabelonkontekst &k, QWidget *parent = nullptr);
    // After OK: the chosen template (0 or less: a copy of the current record).
    qint64 valgt() const { return m_valgt; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void fyld(qint64 vaelg);
    const Skabelonpost *markeret() const;
    void opdater_knapper();
    void ok();
    void slet();
    void ny();
    void spring_til(QChar c);

    Vaelgermiljoe m_m;
    Skabelonkontekst m_k;
    QList<Skabelonpost> m_poster;
    QTreeWidget *m_liste;
    QRadioButton *m_egne;
    QRadioButton *m_alle;
    QCheckBox *m_auto;
    QPushButton *m_ny;
    QPushButton *m_slet;
    QPushButton *m_rediger;
    QPushButton *m_ok;
    int m_sortkolonne = -1;
    Qt::SortOrder m_orden = Qt::AscendingOrder;
    qint64 m_valgt = 0;
};

} // namespace korvo::numbering
