// The report items of the main window: "Rapport" and "Udskriv" (the report dialog, then the
// report written and shown), "Statistik" (with its bar chart), the report window (window bar
// button 9) and the undo view. The main window only dispatches to these.
#pragma once

#include "reports/Rapportliste.h"
#include "reports/Statistik.h"

#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace korvo::platform {
class Meddelelser;
}
namespace korvo::session {
struct SessionState;
}

namespace korvo::reports::ui {

class FormVisRapport;
class FormFortryd;

class Rapporthandlinger : public QObject
{
    Q_OBJECT

public:
    struct Omgivelser
    {
        // The current record of a table's window (0 for none) and how many records it holds.
        std::function<qint64(int tabel)> aktuel_post;
        std::function<int(int tabel)> antal_poster;
        // The records of the current search result of a table, in order.
        std::function<QList<qint64>(int tabel)> soegeresultat;
        // The material window's search condition (SQL on Materiale) with its values.
        std::function<std::pair<QString, QVariantList>()> materialefilter;
        // A link in a report: go to the record, the place, or search for a place.
        std::function<void(const Rapporthenvisning &)> henvisning;
        std::function<void(const QString &)> vent; // the status line; empty restores it
        // Makes an MDI child of the main window for a widget.
        std::function<QMdiSubWindow *(QWidget *)> undervindue;
        std::function<void(int tabel, qint64 post)> post_aendret;
    };

    Rapporthandlinger(session::SessionState &s, platform::Meddelelser &m, Omgivelser o, QWidget *hovedvindue);

    void rapport();
    void statistik();
    void fortryd();
    // The report window, shown and with the list read again.
    void vis_rapporter();
    QMdiSubWindow *rapportvindue();
    QString rapportmappe() const;

private:
    session::SessionState &m_s;
    platform::Meddelelser &m_m;
    Omgivelser m_o;
    QWidget *m_hoved;
    FormVisRapport *m_vis = nullptr;
    QMdiSubWindow *m_visramme = nullptr;
    QPointer<QMdiSubWindow> m_fortrydramme;
};

// The chart of a statistics run as a PNG beside the page; false when there is nothing to draw or
// the file cannot be written.
bool tegn_statistikdiagram(const Diagramdata &d, const QString &sti);

} // namespace korvo::reports::ui
