#include "app/ui/Samlingsmenuer.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Personsamlinger.h"
#include "records/ui/Dialogvagt.h"
#include "records/ui/FormAktoerDubletter.h"
#include "records/ui/FormPersonSamling.h"
#include "search/Resultattilknytning.h"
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
    return p == Menupunkt::SlaaAktoererSammen || p == Menupunkt::OpretPersonsamlinger
        || p == Menupunkt::TilfoejSoegeresultat;
}

void Samlingsmenuer::koer(Menupunkt p)
{
    switch (p) {
    case Menupunkt::SlaaAktoererSammen: slaa_aktoerer_sammen(); break;
    case Menupunkt::OpretPersonsamlinger: personsamlinger(); break;
    case Menupunkt::TilfoejSoegeresultat: soegeresultat_til_samling(); break;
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
    f.status = vent;
    {
        records::Dialogvagt vagt(dialoger ? dialoger() : nullptr, &f);
        f.exec();
    }
    if (genlaes)
        genlaes(2);
}

void Samlingsmenuer::soegeresultat_til_samling()
{
    if (!session::maa(m_s.rettigheder, session::Handling::BrugeSoegeresultat)) {
        m_med.advarsel(session::ingen_rettigheder_funktion_tekst());
        return;
    }
    search::Soegning *s = soegning ? soegning() : nullptr;
    if (!s || s->seneste().aktive_tabeller.empty()) {
        m_med.information(QStringLiteral("Der er ingen aktiv søgning. Søg først efter det materiale, der skal knyttes "
                                         "til samlingen, og vælg så Tilføj søgeresultat til samling igen."));
        return;
    }
    QDialog d(m_hovedvindue);
    d.setObjectName(QStringLiteral("FormSoegeresultat"));
    d.setWindowTitle(QStringLiteral("Tilføj søgeresultat til samling"));
    auto *samling = new QComboBox(&d);
    samling->setObjectName(QStringLiteral("samling"));
    for (const records::Listevalg &v : records::samlingsliste(m_s.db()))
        samling->addItem(v.navn, v.autonr);
    auto *relation = new QComboBox(&d);
    relation->setObjectName(QStringLiteral("relation"));
    for (const records::Listevalg &v : records::samlingsrelationer(m_s.db()))
        relation->addItem(v.navn, v.autonr);
    auto *primaer = new QCheckBox(QStringLiteral("Primær samling for materiale, der ikke har en"), &d);
    primaer->setObjectName(QStringLiteral("primaer"));
    auto *knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    knapper->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annullér"));
    QObject::connect(knapper, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(knapper, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto *lag = new QFormLayout(&d);
    lag->addRow(QStringLiteral("Samling"), samling);
    lag->addRow(QStringLiteral("Materiales relation til samling"), relation);
    lag->addRow(QString(), primaer);
    lag->addRow(knapper);
    int svar = QDialog::Rejected;
    {
        records::Dialogvagt vagt(dialoger ? dialoger() : nullptr, &d);
        svar = d.exec();
    }
    if (svar != QDialog::Accepted || samling->currentIndex() < 0)
        return;
    const search::Resultatvalg valg {samling->currentData().toLongLong(), relation->currentData().toLongLong(),
                                     primaer->isChecked()};
    if (valg.relation <= 1) {
        m_med.advarsel(QStringLiteral("Vælg materialets relation til samlingen, og prøv igen."), d.windowTitle());
        return;
    }
    if (vent)
        vent(QStringLiteral("Tilføjer søgeresultat til samling"));
    const auto it = s->seneste().filtre.find(1);
    const QString soegetekst = it == s->seneste().filtre.end() ? QString() : it->second.sql;
    search::Resultattilknytning r;
    try {
        r = search::tilknyt_soegeresultat(
            m_s.db(), s->resultat(1), valg, soegetekst, m_s.bruger, m_s.rettigheder, [this](const QString &t) {
                if (vent)
                    vent(t.isEmpty() ? t : QStringLiteral("Tilføjer søgeresultat til samling  ") + t);
            });
    } catch (const KorvoFejl &f) {
        if (vent)
            vent({});
        if (f.nummer() == KorvoFejl::UgyldigHandling || f.nummer() == KorvoFejl::PostSlettetAfAnden)
            m_med.advarsel(f.beskrivelse(), d.windowTitle());
        else
            throw;
        return;
    }
    if (vent)
        vent({});
    m_med.information(search::resultatbesked(r), d.windowTitle());
    if (genlaes)
        genlaes(-1);
}

} // namespace korvo::app
