/*
 * Runs the register menu items for the main window: haandterer tells the dispatcher which items
 * belong here, and koer opens the matching modal dialog. The constructor loads the number-series
 * cache once and registers the series stamp; later, the series window hands the stamp check a
 * callback that rereads the cache. Each modal dialog is wrapped in a Dialogvagt with the record
 * windows' dialog stack, or with nullptr while dialoger is unset. The template chooser and the
 * template window share one environment built by vaelgermiljoe, whose edit callback opens the
 * template window.
 */
#include "app/ui/Registermenuer.h"

#include "app/Brugerregister.h"
#include "app/ui/FormBrugere.h"
#include "db/Database.h"
#include "numbering/Dubletrapport.h"
#include "numbering/Skabeloner.h"
#include "numbering/ui/FormNummerserier.h"
#include "numbering/ui/FormSkabelon.h"
#include "numbering/ui/FormTilfoej.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Postvindue.h"
#include "records/ui/Dialogvagt.h"
#include "session/Rettigheder.h"
#include "session/SessionState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace korvo::app {

Registermenuer::Registermenuer(session::SessionState &s, platform::Meddelelser &med, QWidget *hovedvindue)
    : QObject(hovedvindue)
    , m_s(s)
    , m_med(med)
    , m_hovedvindue(hovedvindue)
    , m_stempler(s.db())
{
    // The cache is filled here, before any window can read it through nummerserier().
    m_serier.laes(s.db());
    m_stempler.husk(numbering::Seriestempel);
}

bool Registermenuer::haandterer(Menupunkt p)
{
    switch (p) {
    case Menupunkt::Nummerserier:
    case Menupunkt::FindDubletter:
    case Menupunkt::Brugere:
    case Menupunkt::SkabelonJournaler:
    case Menupunkt::SkabelonMateriale:
    case Menupunkt::SkabelonSamlinger: return true;
    default: return false;
    }
}

void Registermenuer::koer(Menupunkt p)
{
    switch (p) {
    case Menupunkt::Nummerserier: nummerserier_vindue(); break;
    case Menupunkt::FindDubletter: dubletrapport(); break;
    case Menupunkt::Brugere: brugerregister(); break;
    // The three template items differ only in the table number passed.
    case Menupunkt::SkabelonJournaler: skabelonvindue(14, 0); break;
    case Menupunkt::SkabelonMateriale: skabelonvindue(15, 0); break;
    case Menupunkt::SkabelonSamlinger: skabelonvindue(16, 0); break;
    default: break;
    }
}

void Registermenuer::nummerserier_vindue()
{
    // The reload is handed to tjek as a callback, so the form built below reads the cache after
    // any reload tjek makes.
    m_stempler.tjek(numbering::Seriestempel, [this] { m_serier.laes(m_s.db()); });
    numbering::FormNummerserier f(m_s.db(), m_serier, m_med, m_s.rettigheder, m_s.indstillinger.bekraeftelser, 0,
                                  m_hovedvindue);
    // dialoger may still be unset before the record windows exist; the guard then gets nullptr.
    records::Dialogvagt vagt(dialoger ? dialoger() : nullptr, &f);
    f.exec();
}

void Registermenuer::dubletrapport()
{
    // Wraps vent so that status updates are skipped while it is unset.
    auto status = [this](const QString &t) {
        if (vent)
            vent(t);
    };
    status(QStringLiteral("Finder dubletter i serienumre"));
    const numbering::Dubletter d = numbering::find_dubletter(m_s.db());
    // With no duplicates the status line is cleared before the message, and no file or window is
    // made.
    if (d.dubletter.isEmpty()) {
        status(QString());
        m_med.information(numbering::ingen_dubletter_tekst());
        return;
    }
    const QString html = numbering::dubletrapport_html(d, [&](int procent) {
        status(QStringLiteral("Udskriver rapport om dubletter i serienumre  %1 %").arg(procent));
    });
    status(QString());
    const QString mappe = session::rapportmappe(m_s.indstillinger);
    const QString sti = QDir(mappe).filePath(
        numbering::dubletrapport_filnavn(m_s.brugernavne.value(m_s.bruger), QDateTime::currentDateTime()));
    QFile fil(sti);
    // A failed open or a negative write count both throw, so the report window is then never
    // shown. The html is written as UTF-8.
    if (!fil.open(QIODevice::WriteOnly | QIODevice::Truncate) || fil.write(html.toUtf8()) < 0)
        throw KorvoFejl(
            KorvoFejl::UgyldigHandling,
            QStringLiteral("Rapporten kunne ikke skrives i mappen %1").arg(QDir::toNativeSeparators(mappe)));
    fil.close();

    // The report window is not modal: a top-level window owned by the main window and deleted on
    // close, so koer returns while it stays open.
    auto *vindue = new QWidget(m_hovedvindue, Qt::Window);
    vindue->setAttribute(Qt::WA_DeleteOnClose);
    vindue->setObjectName(QStringLiteral("dubletrapport"));
    vindue->setWindowTitle(QFileInfo(sti).completeBaseName());
    auto *visning = new QTextBrowser(vindue);
    // Links in the report are not followed when clicked.
    visning->setOpenLinks(false);
    visning->setHtml(html);
    auto *l = new QVBoxLayout(vindue);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(visning);
    vindue->resize(640, 520);
    vindue->show();
}

void Registermenuer::brugerregister()
{
    // Hidden below administrators, and checked here again.
    if (!maa_aabne_brugerregister(m_s.db(), m_s.bruger, m_s.rettigheder)) {
        m_med.advarsel(session::ingen_rettigheder_funktion_tekst());
        return;
    }
    FormBrugere f(m_s.db(), m_med, m_s.bruger, m_s.brugernavne, m_hovedvindue);
    records::Dialogvagt vagt(dialoger ? dialoger() : nullptr, &f);
    f.exec();
    // A negative value leaves the session's rights as they were. Otherwise the rights the form
    // reports for the current user replace them at once.
    if (f.egne_rettigheder() >= 0)
        m_s.rettigheder = f.egne_rettigheder();
}

bool Registermenuer::vaelg_skabelon_til_ny(int tabel, qint64 nuvaerende, qint64 &skabelon)
{
    const numbering::Skabelonkontekst k = numbering::skabelonkontekst(tabel);
    const numbering::Nypostvalg v = numbering::skabelon_til_ny_post(m_s.db(), k, m_s.bruger, m_s.indstillinger);
    // When no question is needed, the template comes straight from skabelon_til_ny_post and no
    // dialog opens.
    if (!v.spoerg) {
        skabelon = v.skabelon;
        return true;
    }
    numbering::FormTilfoej f(vaelgermiljoe(tabel, nuvaerende), k, m_hovedvindue);
    records::Dialogvagt vagt(dialoger ? dialoger() : nullptr, &f);
    // A cancelled chooser returns false and leaves skabelon untouched.
    if (f.exec() != QDialog::Accepted)
        return false;
    skabelon = f.valgt();
    return true;
}

numbering::Vaelgermiljoe Registermenuer::vaelgermiljoe(int tabel, qint64 aktuel_post)
{
    numbering::Vaelgermiljoe m;
    m.db = &m_s.db();
    m.med = &m_med;
    m.bruger = m_s.bruger;
    m.brugernavne = &m_s.brugernavne;
    m.indstillinger = &m_s.indstillinger;
    m.aktuel_post = aktuel_post;
    // Points at a member, so the show-all choice carries over from one chooser to the next for the
    // whole run.
    m.vis_alle = &m_vis_alle_skabeloner;
    // "Redigér" in the chooser opens the template window; the chooser hides it inside one.
    const int skabelontabel = numbering::skabelonkontekst(tabel).skabelontabel;
    // The edit callback opens the window of the template table mapped from tabel, not of tabel
    // itself. It captures this, so the environment must not outlive this object.
    m.rediger = [this, skabelontabel](qint64 skabelon) { skabelonvindue(skabelontabel, skabelon); };
    return m;
}

void Registermenuer::skabelonvindue(int tabel, qint64 skabelon)
{
    records::Omgivelser o;
    o.bruger = m_s.bruger;
    o.rettigheder = m_s.rettigheder;
    o.organisering = m_s.organisering;
    o.brugernavne = &m_s.brugernavne;
    o.meddelelser = &m_med;
    o.bekraeftelser = m_s.indstillinger.bekraeftelser;
    // The template window gets the same environment with no current record, flagged as coming from
    // the template window.
    numbering::Vaelgermiljoe m = vaelgermiljoe(tabel, 0);
    m.fra_skabelonvindue = true;
    numbering::FormSkabelon f(tabel, o, m, m_s.skrifttype, m_s.skriftstoerrelse, skabelon, m_hovedvindue);
    records::Dialogvagt vagt(dialoger ? dialoger() : nullptr, &f);
    f.exec();
}

} // namespace korvo::app
