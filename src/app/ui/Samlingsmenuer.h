// The menu items of collections and actors: merging actors and collections made from actors.
// The main window only dispatches to them.
#pragma once

#include "app/Menuer.h"

#include <QObject>

#include <functional>

class QWidget;

namespace korvo::platform {
class Meddelelser;
}
namespace korvo::records {
class Dialogstak;
}
namespace korvo::search {
class Soegning;
}
namespace korvo::session {
struct SessionState;
}

namespace korvo::app {

class Samlingsmenuer : public QObject
{
public:
    Samlingsmenuer(session::SessionState &s, platform::Meddelelser &med, QWidget *hovedvindue);

    std::function<records::Dialogstak *()> dialoger;
    std::function<void(const QString &tekst)> vent;
    // After records changed underneath the record windows (table 4: actors; -1: all).
    std::function<void(int tabel)> genlaes;

    static bool haandterer(Menupunkt p);
    void koer(Menupunkt p);

private:
    void slaa_aktoerer_sammen();
    void personsamlinger();

    session::SessionState &m_s;
    platform::Meddelelser &m_med;
    QWidget *m_hovedvindue;
};

} // namespace korvo::app
