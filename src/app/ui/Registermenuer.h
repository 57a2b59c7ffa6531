// The menu items of the number series, the duplicate report, the user register and the template
// choice of new records, handled here so that the main window only dispatches to them.
#pragma once

#include "app/Menuer.h"
#include "db/Faelles.h"
#include "numbering/Nummerserier.h"
#include "numbering/ui/FormTilfoej.h"

#include <QObject>

#include <functional>

class QWidget;

namespace korvo::platform {
class Meddelelser;
}
namespace korvo::records {
class Dialogstak;
}
namespace korvo::session {
struct SessionState;
}

namespace korvo::app {

class Registermenuer : public QObject
{
public:
    Registermenuer(session::SessionState &s, platform::Meddelelser &med, QWidget *hovedvindue);

    // The dialog stack of the record windows, once they exist.
    std::function<records::Dialogstak *()> dialoger;
    // The status line of long operations; empty text restores the caption.
    std::function<void(const QString &tekst)> vent;

    // Whether p is one of these items.
    static bool haandterer(Menupunkt p);
    // Runs item p. Throws KorvoFejl for the caller's message.
    void koer(Menupunkt p);

    // The series cache every window reads (the event editor's number field among them).
    numbering::Seriecache &nummerserier() { return m_serier; }

    // Before a new material or collection (tabel 1 or 2) is made: the template to make it from
    // (0 or less: a copy of the current record nuvaerende). False when the user cancelled.
    bool vaelg_skabelon_til_ny(int tabel, qint64 nuvaerende, qint64 &skabelon);

private:
    void nummerserier_vindue();
    void dubletrapport();
    void brugerregister();
    void skabelonvindue(int tabel, qint64 skabelon);
    numbering::Vaelgermiljoe vaelgermiljoe(int tabel, qint64 aktuel_post);

    session::SessionState &m_s;
    platform::Meddelelser &m_med;
    QWidget *m_hovedvindue;
    numbering::Seriecache m_serier;
    db::Registerstempler m_stempler;
    bool m_vis_alle_skabeloner = false; // the chooser's show choice, kept for the run
};

} // namespace korvo::app
