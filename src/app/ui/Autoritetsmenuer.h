// The menu items of the authority registers (lookups, record types, the views of places and
// categories), and the register windows the event editor opens.
#pragma once

#include "app/Menuer.h"
#include "registers/ui/Registervalg.h"

#include <functional>
#include <memory>

class QWidget;

namespace korvo::session {
struct SessionState;
}

namespace korvo::app {

class Autoritetsmenuer
{
public:
    Autoritetsmenuer(session::SessionState &s, platform::Meddelelser &med, QWidget *hovedvindue,
                     std::function<void(const QString &)> vent);

    static bool haandterer(Menupunkt p);
    // Throws KorvoFejl for the caller's message.
    void koer(Menupunkt p);
    registers::Registervalg &vinduer() { return m_valg; }
    // Runs a place report's "stedvis" link (the main window's search).
    std::function<void(int tabel, const QString &sted)> stedsoegning;

private:
    void stedrapport();

    session::SessionState &m_s;
    QWidget *m_hovedvindue;
    registers::Registervalg m_valg;
};

} // namespace korvo::app
