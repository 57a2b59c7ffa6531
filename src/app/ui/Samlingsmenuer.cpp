/*
 * Runs the two collection menu items as modal dialogs guarded by the record windows' dialog stack,
 * then asks the record windows to reload through genlaes. Merging reloads all tables only when the
 * dialog reports a merge. The person-collection dialog gets the status-line callback and always
 * reloads table 2.
 */
#include "app/ui/Samlingsmenuer.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Personsamlinger.h"
#include "records/ui/Dialogvagt.h"
#include "records/ui/FormAktoerDubletter.h"
#include "records/ui/FormPersonSamling.h"
#include "search/Soegning.h"
#include "session/Rettigheder.h"
#include "session/SessionState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace korvo::app {

Samlingsmenuer::Samlingsmenuer(session::SessionState &s, platform::Meddelelser &med, QWidget *hovedvindue)
    : QObject(hovedvindue)
    , m_s(s)
    , m_med(med)
    , m_hovedvindue(hovedvindue)
{
}

bool Samlingsmenuer::haandterer(Menupunkt p)
{
    return p == Menupunkt::SlaaAktoererSammen || p == Menupunkt::OpretPersonsamlinger;
}

void Samlingsmenuer::koer(Menupunkt p)
{
    switch (p) {
    case Menupunkt::SlaaAktoererSammen: slaa_aktoerer_sammen(); break;
    case Menupunkt::OpretPersonsamlinger: personsamlinger(); break;
    default: break;
    }
}

void Samlingsmenuer::slaa_aktoerer_sammen()
{
    records::FormAktoerDubletter f(m_s.db(), m_s.bruger, m_s.rettigheder, &m_med, m_hovedvindue);
    {
        records::Dialogvagt vagt(dialoger ? dialoger() : nullptr, &f);
        f.exec();
    }
    if (f.sammenlagt() && genlaes)
        genlaes(-1);
}

void Samlingsmenuer::personsamlinger()
{
    records::FormPersonSamling f(m_s.db(), m_s.bruger, m_s.rettigheder, &m_med, m_hovedvindue);
    // The dialog gets vent as it is; if vent is unset, it gets an empty function.
    f.status = vent;
    {
        records::Dialogvagt vagt(dialoger ? dialoger() : nullptr, &f);
        f.exec();
    }
    if (genlaes)
        genlaes(2);
}

} // namespace korvo::app
