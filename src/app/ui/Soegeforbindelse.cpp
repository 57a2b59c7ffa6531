/*
 * Connects the search engine to the main window's record windows. The constructor gives Soegning
 * two callbacks, anvend for a full result and anvend_enkelt for one table, so every search run
 * comes back here to reopen the affected windows with their filters. forbind must run after the
 * record windows are (re)built: for each listed table it wires header clicks, the go-to button and
 * refusals, and applies the latest filters. After criteria or results change, opdater_hoveder
 * refreshes the header lamps, their tooltips and the window bar's lamps.
 */
#include "app/ui/Soegeforbindelse.h"

#include "app/ui/MDIForm1.h"
#include "meta/Feltkatalog.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/ui/Dialogvagt.h"
#include "records/ui/Felthoved.h"
#include "records/ui/FormBegivenhed.h"
#include "records/ui/NavPanel.h"
#include "records/ui/Postform.h"
#include "records/ui/Postvinduer.h"
#include "search/Gaatil.h"
#include "search/Soegelayout.h"
#include "search/ui/FormGaaTil.h"
#include "search/ui/FormSoeg.h"
#include "session/Rettigheder.h"
#include "session/SessionState.h"

#include <QApplication>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <tuple>

namespace korvo::app {

namespace {

// The tables that forbind, aktuelt_felt and opdater_hoveder visit. Any other table is skipped by
// all three.
const int vinduestabeller[] = {0, 1, 2, 4, 5, 7};

} // namespace

Soegeforbindelse::Soegeforbindelse(MDIForm1 &hoved, session::SessionState &s, platform::Meddelelser &m)
    : QObject(&hoved)
    , m_hoved(hoved)
    , m_s(s)
    , m_m(m)
    , m_soegning(s.db(), {s.organisering, s.rettigheder})
{
    // Both callbacks capture this. The Soegning is a member, so it cannot outlive them.
    m_soegning.saet_vinduer({[this](const search::Filterresultat &r) { anvend(r); },
                             [this](int t, const records::Filter &f) { anvend_enkelt(t, f); }});
}

void Soegeforbindelse::forbind()
{
    records::Postvinduer *pv = m_hoved.postvinduer();
    if (!pv)
        return;
    for (const int t : vinduestabeller) {
        records::Postform *form = pv->form(t);
        records::Postvindue *k = pv->kontrol(t);
        // A table that lacks either its form or its controller is skipped.
        if (!form || !k)
            continue;
        for (const records::Feltvisning &f : k->felter()) {
            const int nr = f.def.nummer;
            // Only fields with a header widget on the form get the click. The lambda captures the
            // table and field numbers so header_klik knows which header was clicked.
            if (records::Felthoved *h = form->felthoved(nr))
                connect(
                    h, &records::Felthoved::MouseUp, this,
                    [this, t, nr](Qt::KeyboardModifiers mod, Qt::MouseButton knap) { header_klik(t, nr, mod, knap); });
        }
        if (records::NavPanel *p = form->navPanel())
            connect(p, &records::NavPanel::GaaClick, this, [this, t] { aabn_gaatil(t); });
        connect(k, &records::Postvindue::soegefilter_afvist, this,
                [this](int nummer, const QString &beskrivelse, const QString &saetning) {
                    soegning_afvist(nummer, beskrivelse, saetning);
                });
        // Only table 7 reacts to a double click, and only on its field 7 while it has a current
        // record. That record's autonumber is passed as the log number to repeat.
        if (t == 7)
            connect(form, &records::Postform::felt_dobbeltklikket, this, [this, k](int nr) {
                if (nr == 7 && k->har_post())
                    gentag_soegning(k->aktuelt_autonr());
            });
        // A window built after a search has run starts with that search's last filter for its
        // table.
        if (const auto it = m_soegning.seneste().filtre.find(t); it != m_soegning.seneste().filtre.end())
            k->saet_soegefilter(it->second);
    }
    opdater_hoveder();
}

void Soegeforbindelse::header_klik(int tabel, int felt, Qt::KeyboardModifiers mod, Qt::MouseButton knap)
{
    search::Kriterielager &l = m_soegning.lager();
    // A field has a criterion when either its header tip or its own condition is non-empty.
    const bool har = !l.overskriftstip(tabel, felt).tom() || !l.felt(tabel, felt).betingelse.tom();
    // A plain left click, without Shift, on a field with a criterion toggles it and refilters. Any
    // other button, Shift, or a field without a criterion opens the search window for that field.
    if (knap == Qt::LeftButton && !(mod & Qt::ShiftModifier) && har) {
        search::Feltkriterium &f = l.felt(tabel, felt);
        f.aktiv = !f.aktiv;
        filtrer_efter_aendring(*this, tabel);
        return;
    }
    aabn_soegevindue(tabel, felt);
}

std::pair<int, int> Soegeforbindelse::aktuelt_felt() const
{
    records::Postvinduer *pv = m_hoved.postvinduer();
    if (!pv)
        return {-1, -1};
    // The first listed table whose form holds the focus wins. Within it, the field whose control
    // is or contains the focus wins.
    QWidget *fokus = QApplication::focusWidget();
    for (const int t : vinduestabeller) {
        records::Postform *form = pv->form(t);
        if (!form || !fokus || !form->isAncestorOf(fokus))
            continue;
        for (const records::Feltvisning &f : pv->kontrol(t)->felter()) {
            QWidget *w = form->kontrolTilFelt(f.def.nummer);
            if (w && (w == fokus || w->isAncestorOf(fokus)))
                return {t, f.def.nummer};
        }
        // If the focus is in the form but on no field control, the table's first window field is
        // used.
        return {t, search::foerste_vinduesfelt(t)};
    }
    // When no listed form holds the focus, this fixed table and field pair is used.
    return {1, 3};
}

void Soegeforbindelse::aabn_soegevindue(int tabel, int felt)
{
    // A negative table means no field was given. It can stay negative only when there are no
    // record windows, and the check below then returns.
    if (tabel < 0)
        std::tie(tabel, felt) = aktuelt_felt();
    records::Postvinduer *pv = m_hoved.postvinduer();
    if (!pv || tabel < 0)
        return;
    try {
        // Refreshed before each run so the search sees the session's current rights. Any
        // organisering other than 2 is passed as 0.
        m_soegning.miljoe() = {m_s.organisering == 2 ? 2 : 0, m_s.rettigheder};
        records::Postform *form = pv->form(tabel);
        // The search window takes the form's window colour; without a form an invalid QColor is
        // passed.
        const QColor baggrund = form ? form->palette().color(QPalette::Window) : QColor();
        search::FormSoeg vindue(
            m_soegning, {m_s.bruger, tabel, felt}, search::laes_kriterielister(m_s.db()), m_m,
            [this, tabel] { filtrer_efter_aendring(*this, tabel); }, baggrund, &m_hoved);
        records::Dialogvagt vagt(&pv->dialoger(), &vindue);
        vindue.exec();
    } catch (const KorvoFejl &f) {
        m_m.fejl(f.tekst(), QStringLiteral("Fejl i FormSøg.Form_Load"));
    }
}

bool Soegeforbindelse::vaelger_post(int tabel) const
{
    records::Postvinduer *pv = m_hoved.postvinduer();
    records::Postform *form = pv ? pv->form(tabel) : nullptr;
    const records::NavPanel *p = form ? form->navPanel() : nullptr;
    // True only when the panel's text button is enabled and reads exactly "OK"; any other caption,
    // or no panel, gives false.
    return p && p->knapTekstOKEnabled() && p->knapTekstOK() == QLatin1String("OK");
}

void Soegeforbindelse::soegning_afvist(int nummer, const QString &beskrivelse, const QString &saetning)
{
    // Several windows may refuse the same search while it is applied: one message, one new run.
    if (m_afvisning_venter)
        return;
    m_afvisning_venter = true;
    m_soegning.lager().sluk_alle();
    // Shown and run again after the window that refused has finished opening.
    QMetaObject::invokeMethod(
        this,
        [this, nummer, beskrivelse, saetning] {
            m_m.advarsel(search::soegning_afvist_tekst(nummer, beskrivelse, saetning), search::soegning_afvist_titel());
            try {
                fuldt_filter();
                for (const int t : {4, 5, 6})
                    filter(t);
            } catch (const KorvoFejl &f) {
                m_m.fejl(f.tekst(), QStringLiteral("Fejl i Module1.udfør_filter"));
            }
            // Cleared only after the rerun, so refusals raised during the rerun are ignored as
            // well.
            m_afvisning_venter = false;
        },
        Qt::QueuedConnection);
}

void Soegeforbindelse::tilfoej_soegeresultat()
{
    if (!session::maa(m_s.rettigheder, session::Handling::BrugeSoegeresultat)) {
        m_m.information(QStringLiteral("Du har ikke rettigheder til at bruge denne funktion."));
        return;
    }
    records::Postvinduer *pv = m_hoved.postvinduer();
    if (!pv)
        return;
    records::Redigeringsomgivelser o;
    o.bruger = m_s.bruger;
    o.rettigheder = m_s.rettigheder;
    // A table-1 event form, switched to its search-result choice before exec, serves as the
    // collection picker.
    o.tabel = 1;
    o.meddelelser = &m_m;
    records::FormBegivenhed valg(m_s.db(), o, &m_hoved);
    valg.aabn_soegeresultat();
    {
        records::Dialogvagt vagt(&pv->dialoger(), &valg);
        // Cancel returns without touching any collection. The guard goes out of scope before the
        // search runs.
        if (valg.exec() != QDialog::Accepted)
            return;
    }
    const auto &v = valg.kontrol().samlingsvalg();
    // The saved search holds the current search's active steps; false marks this as a first run,
    // not a repeat.
    const search::Gemtsoegning soegning {m_s.organisering == 2 ? 2 : 0, m_soegning.aktive_trin()};
    koer_soegeresultat(soegning, {v.samling, v.relation, v.primaer}, false);
}

void Soegeforbindelse::gentag_soegning(qint64 log)
{
    const auto laest = search::laes_soegelog(m_s.db(), log, m_s.bruger);
    // The log read gives one of three: nothing (return silently), a refusal text (shown as
    // information), or the entry to repeat. The rights check and the question come only after
    // that.
    if (std::holds_alternative<std::monostate>(laest))
        return;
    if (const QString *afvist = std::get_if<QString>(&laest)) {
        m_m.information(*afvist);
        return;
    }
    if (!session::maa(m_s.rettigheder, session::Handling::BrugeSoegeresultat)) {
        m_m.information(QStringLiteral("Du har ikke rettigheder til at bruge denne funktion."));
        return;
    }
    if (!m_m.spoerg(search::gentagelsesspoergsmaal(), search::gentagelsestitel()))
        return;
    const search::Soegelog &g = std::get<search::Soegelog>(laest);
    koer_soegeresultat(g.soegning, g.valg, true);
}

void Soegeforbindelse::koer_soegeresultat(const search::Gemtsoegning &soegning, const search::Samlingsvalg &valg,
                                          bool gentagelse)
{
    // The title shows progress during the add and is restored on both the error path and the
    // normal path.
    QWidget *hoved = &m_hoved;
    const QString titel = hoved->windowTitle();
    hoved->setWindowTitle(QStringLiteral("Tilføjer søgeresultat til samling"));
    search::Resultattilfoejelse r;
    try {
        r = search::tilfoej_soegeresultat(m_s.db(), soegning, valg, m_s.bruger, m_s.rettigheder,
                                          search::laes_kriterielister(m_s.db()), gentagelse);
    } catch (const KorvoFejl &f) {
        hoved->setWindowTitle(titel);
        m_m.fejl(f.tekst(), QStringLiteral("Fejl i MDIForm1.menu_søgeresultat_Click"));
        return;
    }
    hoved->setWindowTitle(titel);
    // A refused add shows a warning. Otherwise the message is information, and the full filter
    // reruns only when records were added.
    if (r.afvist) {
        m_m.advarsel(r.besked);
        return;
    }
    m_m.information(r.besked);
    if (!r.tilfoejede.isEmpty())
        fuldt_filter();
}

void Soegeforbindelse::aabn_gaatil(int tabel)
{
    records::Postvinduer *pv = m_hoved.postvinduer();
    records::Postvindue *k = pv ? pv->kontrol(tabel) : nullptr;
    if (!k)
        return;
    m_soegning.miljoe() = {m_s.organisering == 2 ? 2 : 0, m_s.rettigheder};
    // The go-to form gets a prompt callback: a text input on the main window that returns nullopt
    // when the user cancels.
    search::FormGaaTil vindue(
        m_soegning, *k, m_s.bruger, m_s.rettigheder, m_m,
        [this](const QString &tekst, const QString &titel, const QString &standard) -> std::optional<QString> {
            bool ok = false;
            const QString svar = QInputDialog::getText(&m_hoved, titel, tekst, QLineEdit::Normal, standard, &ok);
            if (!ok)
                return std::nullopt;
            return svar;
        },
        &m_hoved);
    records::Dialogvagt vagt(&pv->dialoger(), &vindue);
    vindue.exec();
}

bool Soegeforbindelse::aktiv(int tabel) const
{
    return m_soegning.aktiv(tabel);
}

void Soegeforbindelse::slaa_fra(int tabel)
{
    m_soegning.slaa_fra(tabel);
}

void Soegeforbindelse::slaa_til(int tabel)
{
    m_soegning.slaa_til(tabel);
}

void Soegeforbindelse::filter(int tabel)
{
    try {
        // A failed single-table run is reported, but the headers are refreshed either way.
        m_soegning.udfoer_enkelttabel(tabel);
    } catch (const KorvoFejl &f) {
        m_m.fejl(f.tekst(), QStringLiteral("Fejl i Module1.udfør_filter_enkelttabel"));
    }
    opdater_hoveder();
}

void Soegeforbindelse::soeg_fritekst(int tabel, const QString &tekst)
{
    try {
        const search::Kriterielister lister = search::laes_kriterielister(m_s.db());
        // A returned error means the free text could not become criteria: it is shown and no
        // filter runs.
        if (const auto fejl = search::saml_fritekstsoegning(m_soegning, m_s.bruger, tabel, tekst, lister)) {
            search::vis_kriteriefejl(m_m, *fejl);
            return;
        }
    } catch (const KorvoFejl &f) {
        m_m.fejl(f.tekst(), QStringLiteral("Fejl i FormSøg.Command1_MouseDown"));
        return;
    }
    filtrer_efter_aendring(*this, tabel);
}

void Soegeforbindelse::fuldt_filter()
{
    records::Postvinduer *pv = m_hoved.postvinduer();
    // The search runs only when sweep(-1) succeeds.
    if (!pv || !pv->sweep(-1))
        return;
    m_soegning.miljoe() = {m_s.organisering == 2 ? 2 : 0, m_s.rettigheder};
    // The catch does not return, so gendan_titel always clears the wait text and the headers are
    // refreshed even after an error.
    m_hoved.vent(QStringLiteral("Finder poster, der opfylder søgekriteriet"));
    try {
        m_soegning.udfoer();
    } catch (const KorvoFejl &f) {
        m_m.fejl(f.tekst(), QStringLiteral("Fejl i Module1.udfør_filter"));
    }
    m_hoved.gendan_titel();
    opdater_hoveder();
}

void Soegeforbindelse::anvend(const search::Filterresultat &r)
{
    records::Postvinduer *pv = m_hoved.postvinduer();
    if (!pv)
        return;
    // Only tables 0, 1, 2 and 7 take filters from a full result. A table missing from r gets an
    // empty filter, which replaces any earlier one, and soegning_aktiv follows membership in
    // aktive_tabeller.
    for (const int t : {0, 1, 2, 7}) {
        records::Postvindue *k = pv->kontrol(t);
        if (!k)
            continue;
        const auto it = r.filtre.find(t);
        k->saet_soegefilter(it == r.filtre.end() ? records::Filter {} : it->second);
        k->omgivelser().soegning_aktiv = r.aktive_tabeller.count(t) > 0;
    }
    // Only the top table (2 when organisering is 2, otherwise 0) is reopened, plus table 7 when it
    // already has a recordset.
    const int top = m_s.organisering == 2 ? 2 : 0;
    if (records::Postvindue *k = pv->kontrol(top))
        k->aabn_tabel();
    if (records::Postvindue *k = pv->kontrol(7); k && k->recordset())
        k->aabn_tabel();
}

void Soegeforbindelse::anvend_enkelt(int tabel, const records::Filter &f)
{
    records::Postvinduer *pv = m_hoved.postvinduer();
    records::Postvindue *k = pv ? pv->kontrol(tabel) : nullptr;
    if (!k)
        return;
    k->saet_soegefilter(f);
    // An empty filter marks the table's search as inactive; the table is reopened either way.
    k->omgivelser().soegning_aktiv = !f.tom();
    k->aabn_tabel();
}

void Soegeforbindelse::opdater_hoveder()
{
    records::Postvinduer *pv = m_hoved.postvinduer();
    if (pv) {
        const search::Kriterielager &l = m_soegning.lager();
        for (const int t : vinduestabeller) {
            records::Postform *form = pv->form(t);
            records::Postvindue *k = pv->kontrol(t);
            if (!form || !k)
                continue;
            for (const records::Feltvisning &f : k->felter()) {
                records::Felthoved *h = form->felthoved(f.def.nummer);
                if (!h)
                    continue;
                // For the tooltip, the header tip takes precedence over the field's own condition.
                // Either being non-empty lights the criterion mark, and the status shows whether
                // the field's criterion is switched on.
                const search::Betingelse &tip = l.overskriftstip(t, f.def.nummer);
                const search::Betingelse &b = l.felt(t, f.def.nummer).betingelse;
                h->setHarKriterium(!tip.tom() || !b.tom());
                h->setStatus(l.felt(t, f.def.nummer).aktiv);
                h->setToolTip(tip.tom() ? b.vis() : tip.vis());
            }
        }
    }
    // The window bar's lamps are updated even when there are no record windows.
    m_hoved.opdater_lamper();
}

} // namespace korvo::app
