// The help page and the pointer help: the address of a topic, and which topic was shown last so
// that the same topic does not reload the page.
#pragma once

#include <QString>
#include <QUrl>

namespace korvo::app {

// programmappe + "/hjælp/Korvo hjælp.html".
QString hjaelpefil(const QString &programmappe);
// The help page at the topic's anchor.
QUrl hjaelpeadresse(const QString &programmappe, const QString &emne);

class Hjaelpestyring
{
public:
    bool pegehjaelp() const { return m_pegehjaelp; }
    void saet_pegehjaelp(bool til) { m_pegehjaelp = til; }
    bool foelger_med() const { return m_foelger_med; }
    void saet_foelger_med(bool til) { m_foelger_med = til; }

    // True when the topic differs from the last one shown; it is then remembered.
    bool nyt_emne(const QString &emne);
    // Whether the help window is to go to the topic. A topic that follows the user goes only
    // while help follows and the help window is open; one the user asked for (pointer help)
    // always goes, the help window opening for it.
    bool skal_vise(const QString &emne, bool hjaelpevindue_synligt, bool bedt_om);

private:
    bool m_pegehjaelp = false;
    bool m_foelger_med = false;
    QString m_sidste;
};

} // namespace korvo::app
