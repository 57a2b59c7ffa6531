/*
 * Routes the authority-register menu items to modal dialogs. Each dialog is built on the session's
 * database and the one Registerbruger kept in m_valg, with the main window as parent. haandterer
 * tells a caller whether koer takes an item. The place-report item builds HTML, writes it to the
 * report folder and shows it. After that dialog closes, it passes a followed link's table and
 * place to stedsoegning.
 */
#include "app/ui/Autoritetsmenuer.h"

#include "platform/KorvoFejl.h"
#include "platform/Logfil.h"
#include "platform/Meddelelser.h"
#include "registers/Stedrapport.h"
#include "registers/ui/FormKategori.h"
#include "registers/ui/FormKategorier.h"
#include "registers/ui/FormOpslag.h"
#include "registers/ui/FormSted.h"
#include "registers/ui/FormStedrapport.h"
#include "registers/ui/FormTyper.h"
#include "session/SessionState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <optional>
#include <utility>

namespace korvo::app {

// The Registerbruger is made once from the session's user, rights and settings, the message sink
// and the wait callback; every dialog borrows it through m_valg.bruger().
Autoritetsmenuer::Autoritetsmenuer(session::SessionState &s, platform::Meddelelser &med, QWidget *hovedvindue,
                                   std::function<void(const QString &)> vent)
    : m_s(s)
    , m_hovedvindue(hovedvindue)
    , m_valg(s.db(), registers::Registerbruger {s.bruger, s.rettigheder, &med, &s.indstillinger, std::move(vent)})
{
}

bool Autoritetsmenuer::haandterer(Menupunkt p)
{
    switch (p) {
    case Menupunkt::Opslag:
    case Menupunkt::Materialetyper:
    case Menupunkt::Samlingstyper:
    case Menupunkt::VisningSteder:
    case Menupunkt::VisningKategorier:
    case Menupunkt::RetStednavne: return true;
    default: return false;
    }
}

void Autoritetsmenuer::koer(Menupunkt p)
{
    registers::Registerbruger &b = m_valg.bruger();
    switch (p) {
    case Menupunkt::Opslag: {
        registers::FormOpslag f(m_s.db(), b, 0, 0, m_hovedvindue);
        f.exec();
        break;
    }
    case Menupunkt::Materialetyper:
    case Menupunkt::Samlingstyper: {
        // One case serves both items: FormTyper gets 1 for material types and 2 for collection
        // types.
        registers::FormTyper f(m_s.db(), b, p == Menupunkt::Materialetyper ? 1 : 2, 0, m_hovedvindue);
        f.exec();
        break;
    }
    case Menupunkt::VisningSteder: {
        registers::FormStedvisning f(m_s.db(), b, m_hovedvindue);
        f.exec();
        break;
    }
    case Menupunkt::VisningKategorier: {
        registers::Kategorisystemer systemer = registers::laes_kategorisystemer(m_s.db(), b.bruger);
        registers::FormKategoriindstillinger f(m_s.db(), b, systemer, m_hovedvindue);
        f.exec();
        break;
    }
    case Menupunkt::RetStednavne: stedrapport(); break;
    default: break;
    }
}

void Autoritetsmenuer::stedrapport()
{
    registers::Registerbruger &b = m_valg.bruger();
    try {
        // The wait text shows only when a status callback exists, and it is cleared with an empty
        // string afterwards, in the catch as well.
        if (b.status)
            b.status(QStringLiteral("Finder stedsangivelser fra DMI og Veltrik, der bør rettes"));
        const auto html = registers::stedrapport(m_s.db());
        if (b.status)
            b.status(QString());
        // An empty result means there is nothing to correct: a message is shown and no file is
        // written.
        if (!html) {
            b.meddelelser->information(QStringLiteral("Der er ingen stedsangivelser at rette"));
            return;
        }
        const QString mappe = session::rapportmappe(m_s.indstillinger);
        const QString navn = m_s.brugernavne.value(m_s.bruger);
        QFile fil(QDir(mappe).filePath(registers::stedrapportnavn(navn, QDateTime::currentDateTime())));
        // A failed open or write becomes a KorvoFejl naming the folder, handled by the catch
        // below; Truncate overwrites a file of the same name.
        if (!fil.open(QIODevice::WriteOnly | QIODevice::Truncate) || fil.write(html->toUtf8()) < 0)
            throw KorvoFejl(
                KorvoFejl::UgyldigHandling,
                QStringLiteral("Rapporten kunne ikke skrives i %1. Vælg en anden rapportmappe.").arg(mappe));
        fil.close();
        registers::FormStedrapport f(m_s.db(), b, *html, m_hovedvindue);
        // The search shows in the record windows behind: the report closes first (it stays in
        // the report folder).
        std::optional<std::pair<int, QString>> soeg;
        // The link only records table and place and closes the dialog; the search runs after exec
        // returns, while soeg and f are still alive for the by-reference capture.
        f.vis_forekomster = [&](int tabel, const QString &sted) {
            soeg = {tabel, sted};
            f.accept();
        };
        f.exec();
        if (soeg && stedsoegning)
            stedsoegning(soeg->first, soeg->second);
    } catch (const KorvoFejl &f) {
        if (b.status)
            b.status(QString());
        if (m_s.log)
            m_s.log->skriv(QStringLiteral("MDIForm1.menu_opryd_sted_Click  %1").arg(f.tekst()));
        b.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i MDIForm1.menu_opryd_sted_Click"));
    }
}

} // namespace korvo::app
