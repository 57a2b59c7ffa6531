// Ties the search to the main window: the field headers' search lamps and buttons, the search
// menu, the go-to button of every navigation panel, the window bar's lamps, and the record
// windows reopened with the filters a search gives.
#pragma once

#include "app/Soegestyring.h"
#include "search/Soegeresultat.h"
#include "search/Soegning.h"

#include <QObject>

namespace korvo::platform {
class Meddelelser;
}
namespace korvo::session {
struct SessionState;
}

namespace korvo::app {

class MDIForm1;

class Soegeforbindelse : public QObject, public Soegestyring
{
    Q_OBJECT

public:
    Soegeforbindelse(MDIForm1 &hoved, session::SessionState &s, platform::Meddelelser &m);

    search::Soegning &soegning() { return m_soegning; }

    // After the record windows were (re)built: their headers and panels are connected.
    void forbind();
    // The search window for a field; without a field: the current field of the active window.
    void aabn_soegevindue(int tabel = -1, int felt = -1);
    void aabn_gaatil(int tabel);
    // "Tilføj søgeresultat til samling", and its repeat from a search row of the log.
    void tilfoej_soegeresultat();
    void gentag_soegning(qint64 log);
    // A new search for the text in the free-text box of the table's events, run at once.
    void soeg_fritekst(int tabel, const QString &tekst);

    bool aktiv(int tabel) const override;
    void slaa_fra(int tabel) override;
    void slaa_til(int tabel) override;
    void filter(int tabel) override;
    void fuldt_filter() override;
    bool vaelger_post(int tabel) const override;

private:
    void soegning_afvist(int nummer, const QString &beskrivelse, const QString &saetning);
    void koer_soegeresultat(const search::Gemtsoegning &soegning, const search::Samlingsvalg &valg, bool gentagelse);
    void anvend(const search::Filterresultat &r);
    void anvend_enkelt(int tabel, const records::Filter &f);
    void header_klik(int tabel, int felt, Qt::KeyboardModifiers mod, Qt::MouseButton knap);
    void opdater_hoveder();
    std::pair<int, int> aktuelt_felt() const;

    MDIForm1 &m_hoved;
    session::SessionState &m_s;
    platform::Meddelelser &m_m;
    search::Soegning m_soegning;
    bool m_afvisning_venter = false; // a refused search is being switched off
};

} // namespace korvo::app
