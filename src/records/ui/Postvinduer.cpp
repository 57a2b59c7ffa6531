/*
 * Builds one record window for each of the tables 0, 1, 2, 4, 5 and 7, each a Postvindue
 * controller shown by a Postform inside an MDI subwindow, and binds every controller's hooks back
 * to this object so that adding, deleting, saving and conflict dialogs all go through shared code.
 * After each navigation, foelg sets relation filters on the dependent windows according to the
 * organisation setting, and foelg_log makes the log window follow the record. sweep saves edited
 * records in dependency order before a move. For pick mode, a window's form is lent to a modal
 * dialog over the event editor and handed back to its frame afterwards.
 */
#include "records/ui/Postvinduer.h"

#include "db/Database.h"
#include "elements/Elementarter.h"
#include "platform/Meddelelser.h"
#include "records/Gemning.h"
#include "records/Nummerkontrol.h"
#include "records/NyePoster.h"
#include "records/Sletning.h"
#include "records/Startplads.h"
#include "records/ui/Dialogvagt.h"
#include "records/ui/Filslip.h"
#include "records/ui/FormBegivenhed.h"
#include "records/ui/FormTjek.h"
#include "records/ui/NavPanel.h"
#include "records/ui/Postform.h"
#include "records/ui/Skjulevindue.h"

#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace korvo::records {

namespace {

// The tables that get a window here; tables 3 and 6 get none, so kontrol, form and vindue return
// nullptr for them.
const int hovedtabeller[] = {0, 1, 2, 4, 5, 7};

// 1.5 times the table's base size, with the window's frame and title bar around it.
QSize startstoerrelse(QMdiSubWindow *vindue)
{
    // Assumes the subwindow's widget is a Postform; grownBy adds the frame and title margins
    // around the form's own start size.
    return qobject_cast<Postform *>(vindue->widget())->startstoerrelse().grownBy(vindue->contentsMargins());
}

} // namespace

Postvinduer::Postvinduer(db::Database &db, const Omgivelser &basis, QMdiArea *omraade, const QString &skrifttype,
                         int skriftstoerrelse, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_basis(basis)
    , m_omraade(omraade)
{
    // While a dialog is in front, the record windows take no input.
    m_dialoger.hovedvindue_aktiv = [this](bool aktiv) {
        for (auto &[t, f] : m_former)
            f->setEnabled(aktiv);
        // The main window's hook is read each time the lambda runs, so saet_hovedvindue_aktiv may
        // set it after construction.
        if (m_basis_dialoger_hovedvindue)
            m_basis_dialoger_hovedvindue(aktiv);
    };
    for (const int t : hovedtabeller) {
        // Each controller gets its own copy of the basis settings, so later changes to m_basis
        // reach no controller unless copied in again, as saet_listevisning does.
        Omgivelser o = basis;
        // Navigating in any window first runs the sweep for that window's table, which saves
        // edited records of the whole chain.
        o.tjek_aendringer = [this](Postvindue &v) { return sweep(v.tabel()); };
        // True only when the material window exists and holds unsaved typing.
        o.materiale_snavset = [this] { return kontrol(1) && kontrol(1)->snavset(); };
        o.nummer_optaget = [](Postvindue &v, const Feltvisning &f) { return nummer_optaget(v, f); };
        o.slet = [this](Postvindue &v) {
            return slet_post(m_db,
                             {v.tabel(), v.aktuelt_autonr(), v.omgivelser().bruger, v.omgivelser().rettigheder, {}, {}},
                             v.omgivelser().bekraeftelser, v.omgivelser().meddelelser);
        };
        if (t == 0) {
            o.tilfoej = [this](Postvindue &v) {
                // A new journal is numbered in the current calendar year.
                return ny_journal(m_db, v.omgivelser().bruger, QDate::currentDate().year(), v.omgivelser().meddelelser);
            };
        } else if (t == 1) {
            o.tilfoej = [this](Postvindue &v) {
                // The material is put under the shown journal only when organising by journals;
                // otherwise it gets journal 0.
                const qint64 journal = m_basis.organisering == 0 && kontrol(0) ? kontrol(0)->aktuelt_autonr() : 0;
                qint64 skabelon = m_basis.materialeskabelon;
                // The template choice may replace the default template or cancel; a cancel returns
                // 0, so no record is added.
                if (m_basis.vaelg_materialeskabelon && !m_basis.vaelg_materialeskabelon(v.aktuelt_autonr(), skabelon))
                    return qint64(0);
                // A negative template number is clamped to 0.
                return nyt_materiale(m_db, v.omgivelser().bruger, journal, std::max<qint64>(skabelon, 0),
                                     v.aktuelt_autonr(), v.omgivelser().meddelelser);
            };
        } else if (t == 2) {
            o.tilfoej = [this](Postvindue &v) {
                qint64 skabelon = 0;
                if (m_basis.vaelg_samlingsskabelon && !m_basis.vaelg_samlingsskabelon(v.aktuelt_autonr(), skabelon))
                    return qint64(0);
                return ny_samling(m_db, v.omgivelser().bruger, std::max<qint64>(skabelon, 0), v.aktuelt_autonr(),
                                  v.omgivelser().meddelelser);
            };
        } else if (t == 4 || t == 5) {
            // Tables 4 and 5 get an empty record; t is captured by value because the loop variable
            // changes. Table 7 gets no add hook here.
            o.tilfoej = [this, t](Postvindue &) { return tom_post(m_db, t); };
        }
        o.efter_navigation = [this](Postvindue &v) { foelg(v); };
        o.dialoger = &m_dialoger;
        o.sammenstoed = [this, omraade](const QString &titel, QList<Sammenstoedsfelt> &felter) {
            // The version-conflict dialog is parented to the main window and tracked on the shared
            // dialog stack, so the record windows are disabled while it is open.
            return vaelg_versioner(titel, felter, omraade->window(), &m_dialoger);
        };
        if (t == 1) {
            o.aktuel_journal = [this] {
                // With journals on top, the current journal is the journal window's record;
                // otherwise it is the Journal column of the material record. Both give 0 when the
                // window is missing.
                if (m_basis.organisering == 0)
                    return kontrol(0) ? kontrol(0)->aktuelt_autonr() : 0;
                return kontrol(1) ? kontrol(1)->kolonne(QStringLiteral("Journal")).toLongLong() : 0;
            };
            o.journal_laast_af = [this] {
                // The bruger column of the shown journal, or 0 when no journal is shown.
                Postvindue *j = kontrol(0);
                return j && j->har_post() ? j->kolonne(QStringLiteral("bruger")).toInt() : 0;
            };
        }
        // The controller is owned by m_kontroller; the form and the subwindow belong to the MDI
        // area through Qt parenting.
        auto kontrol = std::make_unique<Postvindue>(db, t, o);
        auto *form = new Postform(*kontrol, skrifttype, skriftstoerrelse);
        auto *vindue = new Skjulevindue;
        vindue->setWidget(form);
        vindue->setObjectName(form->objectName() + QStringLiteral("Vindue"));
        // Closing only hides the subwindow, so the pointers kept in m_former and m_vinduer stay
        // valid.
        vindue->setAttribute(Qt::WA_DeleteOnClose, false);
        omraade->addSubWindow(vindue);
        vindue->setGeometry(startplads(t, startstoerrelse(vindue), omraade->viewport()->size()));
        if (t != 7)
            vindue->show();
        else
            vindue->hide(); // the log window opens from the window bar
        connect(form, &Postform::aktiveret, this, [this](int tabel) {
            // Table 3 updates the log's default table but not the active record table. Table 4,
            // for example, updates only m_aktiv_posttabel, and the signal is emitted only on a
            // change.
            if (tabel >= 0 && tabel <= 3)
                m_aktuel_tabel = tabel;
            if (tabel >= 0 && tabel <= 5 && tabel != 3 && tabel != m_aktiv_posttabel) {
                m_aktiv_posttabel = tabel;
                Q_EMIT aktiv_posttabel_skiftet(tabel);
            }
        });
        connect(form, &Postform::ny_begivenhed, this,
                [this](int tabel) { rediger_begivenhed(tabel, elements::Begivenhed, 0); });
        // The table comes from the window the form belongs to, not from the signal; the field
        // number of an activated line is ignored.
        connect(form, &Postform::ny_elementlinje, this,
                [this, t](int art, qint64 begivenhed) { rediger_begivenhed(t, art, 0, begivenhed); });
        connect(form, &Postform::elementlinje_aktiveret, this,
                [this, t](int, int art, qint64 autonr) { rediger_begivenhed(t, art, autonr, 0); });
        connect(form, &Postform::type_skiftet, this, [this](int tabel) {
            // The material of a collection that changed type carries its new museum number.
            Postvindue *m = this->kontrol(1);
            // Only a material record that is shown and has no unsaved typing is reloaded.
            if (tabel == 2 && m && m->har_post() && !m->snavset())
                m->flyt_post();
        });
        connect(form, &Postform::nyt_element, this, [this](int tabel, int art) { rediger_begivenhed(tabel, art, 0); });
        connect(form, &Postform::elementlinje_slettet, this, [this](int tabel, int art) {
            Postvindue *k = this->kontrol(tabel);
            // The record's index text changed with the deletion; typing not yet saved stays.
            if (k && !k->snavset())
                k->flyt_post();
            else if (Postform *f = this->form(tabel))
                f->vis_lister();
            // A deleted collection link changes which collections belong to the record, so the
            // dependent windows are filtered again.
            if (k && art == elements::Tilknytning)
                foelg(*k);
            if (art == elements::Filhenvisning)
                Q_EMIT filhenvisning_slettet(tabel);
        });
        connect(form, &Postform::gaa_til_post, this, &Postvinduer::gaa_til_post);
        connect(form, &Postform::vis_i_vindue, this, &Postvinduer::vis_i_vindue);
        // Keeps the frame's title equal to the form's title, which the form changes as records
        // change.
        connect(form, &QWidget::windowTitleChanged, vindue, &QMdiSubWindow::setWindowTitle);
        vindue->setWindowTitle(form->windowTitle());
        if (t == 0 || t == 1 || t == 2 || t == 5)
            new Filslip(t, form, [this] { return m_filer; });
        m_former[t] = form;
        m_vinduer[t] = vindue;
        m_kontroller[t] = std::move(kontrol);
    }
}

Postvinduer::~Postvinduer() = default;

void Postvinduer::saet_listevisning(int visning)
{
    // Stored in m_basis and in every controller's own copy, then every list is redrawn.
    m_basis.listevisning = visning;
    for (auto &[t, k] : m_kontroller)
        k->omgivelser().listevisning = visning;
    vis_lister();
}

void Postvinduer::saet_feltkroge(const Feltkroge &k)
{
    for (auto &[t, f] : m_former)
        f->saet_kroge(k);
}

void Postvinduer::vis_lister()
{
    for (auto &[t, f] : m_former)
        f->vis_lister();
}

Postvindue *Postvinduer::kontrol(int tabel) const
{
    const auto it = m_kontroller.find(tabel);
    // nullptr for a table that has no window.
    return it == m_kontroller.end() ? nullptr : it->second.get();
}

Postform *Postvinduer::form(int tabel) const
{
    const auto it = m_former.find(tabel);
    return it == m_former.end() ? nullptr : it->second;
}

void Postvinduer::rediger_begivenhed(int tabel, int art, qint64 autonr, qint64 begivenhed)
{
    Postvindue *v = kontrol(tabel);
    // Nothing opens when the table has no window or no current record.
    if (!v || !v->har_post())
        return;
    // A window that is choosing a record for the editor cannot open another editor; the user is
    // told why.
    if (vaelger(tabel)) {
        if (m_basis.meddelelser)
            m_basis.meddelelser->information(ikke_tilgaengelig_under_valg(tabel));
        return;
    }
    // The editor rewrites the record's index text: typing not yet saved would later clash with it.
    if (!tjek_aendringer(*v))
        return;
    Redigeringsomgivelser o;
    o.bruger = m_basis.bruger;
    o.rettigheder = m_basis.rettigheder;
    o.tabel = tabel;
    o.post = v->aktuelt_autonr();
    o.meddelelser = m_basis.meddelelser;
    QWidget *hoved = m_omraade->window();
    // The status line is the main window's caption while the save runs; then its own comes back.
    const QString titel = hoved->windowTitle();
    // The main window's title at entry is captured, and an empty status restores it.
    o.status = [hoved, titel](const QString &s) { hoved->setWindowTitle(s.isEmpty() ? titel : s); };
    FormBegivenhed editor(m_db, o, m_omraade->window());
    editor.saet_registervinduer(m_registre);
    // Passing this lets the editor reach vaelg_post, which lends a record window to a dialog while
    // the editor runs.
    editor.saet_postvaelger(this);
    editor.aabn(art, autonr, begivenhed);
    editor.exec();
    // Field 3 of a saved file reference holds the file key; only a key above 0 is reported.
    if (editor.aendret() && editor.kontrol().art() == elements::Filhenvisning)
        if (const Redigeringsfelt *fil = editor.kontrol().felt(3); fil && fil->noegle > 0)
            Q_EMIT filhenvisning_gemt(tabel, fil->noegle);
    // The events field shows the saved events; a record with unsaved typing keeps it.
    if (editor.aendret() && !v->snavset()) {
        v->flyt_post();
        // A new or changed collection link: the collections window shows the material's links.
        if (art == -1)
            foelg(*v);
    }
}

void Postvinduer::saet_hovedvindue_aktiv(std::function<void(bool)> f)
{
    m_basis_dialoger_hovedvindue = std::move(f);
}

QMdiSubWindow *Postvinduer::vindue(int tabel) const
{
    const auto it = m_vinduer.find(tabel);
    return it == m_vinduer.end() ? nullptr : it->second;
}

void Postvinduer::vis_log(int tabel)
{
    QMdiSubWindow *vin = vindue(7);
    if (!vin)
        return;
    // A negative table means the last of tables 0 to 3 the user worked in.
    if (tabel < 0)
        tabel = m_aktuel_tabel;
    if (!m_log_vist) {
        // Placed in the workspace as it is now: at start-up it was not laid out yet.
        m_log_vist = true;
        // Placement happens only at the first show; later shows keep wherever the user moved the
        // window.
        vin->setGeometry(startplads(7, startstoerrelse(vin), m_omraade->viewport()->size()));
    }
    vin->show();
    vin->raise();
    if (Postvindue *v = kontrol(tabel))
        foelg_log(*v);
}

void Postvinduer::aabn_alle()
{
    // Organisation 2 puts collections on top, any other value journals. The windows below are
    // filled by foelg, not here.
    kontrol(m_basis.organisering == 2 ? 2 : 0)->aabn_tabel();
    kontrol(4)->aabn_tabel();
    kontrol(5)->aabn_tabel();
}

void Postvinduer::foelg_log(Postvindue &v)
{
    // The log window follows the current record of journals, material and collections.
    Postvindue *log = kontrol(7);
    QMdiSubWindow *vin = vindue(7);
    // Tables above 3 have no log here, and a hidden log window is not refreshed.
    if (!log || v.tabel() > 3 || !vin || !vin->isVisible())
        return;
    // Skipped when the log already shows this table and record with an open recordset, which
    // avoids re-querying on every redraw.
    if (log->logget_tabel() == v.tabel() && log->relationsfilter().parametre.value(0).toLongLong() == v.aktuelt_autonr()
        && log->recordset())
        return;
    log->saet_logget_tabel(v.tabel());
    // The parameters follow the placeholders: first the record number, then the table.
    log->saet_relationsfilter({QStringLiteral("log.post = ? AND log.tabel = ?"), {v.aktuelt_autonr(), v.tabel()}});
    log->aabn_tabel();
}

void Postvinduer::foelg(Postvindue &v)
{
    foelg_log(v);
    // A window choosing for the event editor drives no other window meanwhile.
    if (v.tabel() == 7 || vaelger(v.tabel()))
        return;
    const qint64 nr = v.aktuelt_autonr();
    // Organising by journals, journal 12, for example, filters material to Journal = 12, and a
    // material record filters collections to those linked to it through Tilknytninger with tabel
    // 1.
    if (m_basis.organisering == 0) {
        if (v.tabel() == 0) {
            kontrol(1)->saet_relationsfilter({QStringLiteral("Materiale.Journal = ?"), {nr}});
            kontrol(1)->aabn_tabel();
        } else if (v.tabel() == 1) {
            kontrol(2)->saet_relationsfilter(
                {QStringLiteral("Samlinger.autonr IN (SELECT Samling FROM Tilknytninger WHERE tabel = 1 AND post = ?)"),
                 {nr}});
            kontrol(2)->aabn_tabel();
        }
    } else {
        // Organising by collections, a collection filters material to its linked records, and a
        // material record filters journals to the one in its Journal column.
        if (v.tabel() == 2) {
            kontrol(1)->saet_relationsfilter(
                {QStringLiteral("Materiale.autonr IN (SELECT post FROM Tilknytninger WHERE tabel = 1 AND Samling = ?)"),
                 {nr}});
            kontrol(1)->aabn_tabel();
        } else if (v.tabel() == 1) {
            kontrol(0)->saet_relationsfilter(
                {QStringLiteral("Journaler.autonr = ?"), {v.kolonne(QStringLiteral("Journal"))}});
            kontrol(0)->aabn_tabel();
        }
    }
}

bool Postvinduer::sweep(int aktuel)
{
    // Lower levels are saved before the level they depend on.
    QList<int> orden;
    // Organising by journals with aktuel 2 gives the order {2, 1, 0}; with aktuel 1 it is {2, 1},
    // so the journal is not saved before it is moved away from.
    if (m_basis.organisering == 0) {
        orden = {2, 1};
        if (aktuel != 1)
            orden << 0;
    } else {
        orden = {0, 1};
        if (aktuel != 1)
            orden << 2;
    }
    // Any other table is saved last. For aktuel -1, -1 is appended, but kontrol(-1) is nullptr, so
    // it is skipped.
    if (!orden.contains(aktuel))
        orden << aktuel;
    for (const int t : std::as_const(orden)) {
        Postvindue *v = kontrol(t);
        // gem_post returning 0 means the user cancelled, which stops the sweep and the navigation.
        if (v && v->snavset() && gem_post(*v, false) == 0)
            return false;
    }
    return true;
}

bool Postvinduer::tjek_alle()
{
    // Tables 4 and 5 lie outside the chain and are offered for saving first; then the chain itself
    // follows.
    for (const int t : {4, 5}) {
        Postvindue *v = kontrol(t);
        if (v && v->snavset() && gem_post(*v, false) == 0)
            return false;
    }
    return sweep(-1);
}

bool Postvinduer::fortryd_mulig() const
{
    std::vector<const Postvindue *> alle;
    for (const auto &[t, k] : m_kontroller)
        alle.push_back(k.get());
    return records::fortryd_mulig(alle);
}

std::pair<int, qint64> Postvinduer::sidste_position() const
{
    // The material record comes first; then the top table of the organisation; {-1, 0} means no
    // record is shown.
    if (kontrol(1) && kontrol(1)->har_post())
        return {1, kontrol(1)->aktuelt_autonr()};
    const int top = m_basis.organisering == 2 ? 2 : 0;
    if (kontrol(top) && kontrol(top)->har_post())
        return {top, kontrol(top)->aktuelt_autonr()};
    return {-1, 0};
}

bool Postvinduer::vaelger(int tabel) const
{
    const auto it = m_valg.find(tabel);
    // True only when a Valgmodus was created for the table and is still active.
    return it != m_valg.end() && it->second->aktiv();
}

bool Postvinduer::kan_vaelge_til(int art) const
{
    const int t = valgvindue(art);
    // Table 6 has no window here; it can choose only when the program supplied a file chooser.
    if (t == 6)
        return bool(m_filvaelger);
    // The table must allow choosing, have a window and not be choosing already, so a window cannot
    // be lent twice.
    return kan_vaelge(t) && kontrol(t) && !vaelger(t);
}

std::optional<Valgmulighed> Postvinduer::vaelg_post(QWidget *editor, int art, qint64 nr, const QString &tekst)
{
    const int t = valgvindue(art);
    if (t == 6)
        return m_filvaelger ? m_filvaelger(editor, nr, tekst) : std::nullopt;
    Postvindue *v = kontrol(t);
    Postform *f = form(t);
    QMdiSubWindow *ramme = vindue(t);
    if (!kan_vaelge_til(art) || !v || !f || !ramme)
        return std::nullopt;
    // One Valgmodus per table, created on first use and reused; it is given the frame's visibility
    // and geometry and returns them in slut.
    std::unique_ptr<Valgmodus> &m = m_valg[t];
    if (!m)
        m = std::make_unique<Valgmodus>(*v);
    // The dialog is at least the form's start size.
    const QSize stoerrelse = f->size().expandedTo(f->startstoerrelse());
    std::function<void()> soegning_tilbage = m_sluk_soegning ? m_sluk_soegning(t) : std::function<void()>();
    m->start(nr, tekst, {!ramme->isHidden(), ramme->geometry()}, std::move(soegning_tilbage));
    f->saet_valgmodus(true);

    // The window is lent to a dialog over the editor, which is modal itself, and given back after.
    QDialog dialog(editor);
    dialog.setObjectName(f->objectName() + QStringLiteral("Valg"));
    dialog.setWindowTitle(f->windowTitle());
    auto *lag = new QVBoxLayout(&dialog);
    lag->setContentsMargins(0, 0, 0, 0);
    // The form is taken out of its frame before it goes into the dialog's layout, and the frame is
    // hidden meanwhile.
    ramme->setWidget(nullptr);
    ramme->hide();
    lag->addWidget(f);
    f->show();
    dialog.resize(stoerrelse);

    NavPanel *p = f->navPanel();
    p->setKnapTekstOK(QStringLiteral("OK"));
    p->setKnapTekstOKTooltip(QStringLiteral("Vælg den viste post"));
    p->setKnapTekstAnnuller(QStringLiteral("Annullér"));
    p->setKnapTekstAnnullerTooltip(QStringLiteral("Luk uden at vælge"));
    p->setKnapTekstAnnullerEnabled(true);
    // m refers to the map entry, which stays valid because std::map does not move its elements.
    const auto opdater = [p, &m] { p->setKnapTekstOKEnabled(m->ok_mulig()); };
    opdater();
    std::optional<Valgmulighed> svar;
    const QList<QMetaObject::Connection> forbindelser {
        connect(p, &NavPanel::TekstknapOK, &dialog,
                [&] {
                    // A refused choice keeps the dialog open and only refreshes the OK button.
                    svar = m->ok();
                    if (svar)
                        dialog.accept();
                    else
                        opdater();
                }),
        connect(p, &NavPanel::TekstknapAnnuller, &dialog, &QDialog::reject),
        connect(v, &Postvindue::knapper_aendret, &dialog, opdater),
        connect(v, &Postvindue::felt_aendret, &dialog, opdater),
        connect(v, &Postvindue::post_vist, &dialog, opdater),
    };
    dialog.exec();
    // The dialog lives until this function returns, so the connections are cut explicitly and no
    // update runs after exec.
    for (const QMetaObject::Connection &c : forbindelser)
        disconnect(c);

    // The form goes back to its frame before the dialog is destroyed; otherwise it would be
    // deleted with the dialog as its child.
    lag->removeWidget(f);
    ramme->setWidget(f);
    f->show();
    // Empty texts and disabled buttons take the panel's OK and Cancel buttons away again.
    p->setKnapTekstOK(QString());
    p->setKnapTekstOKTooltip(QString());
    p->setKnapTekstAnnuller(QString());
    p->setKnapTekstAnnullerTooltip(QString());
    p->setKnapTekstOKEnabled(false);
    p->setKnapTekstAnnullerEnabled(false);
    f->saet_valgmodus(false);
    const Vinduessted sted = m->slut();
    // The frame returns to where it was and is shown or hidden as it was before the choice.
    ramme->setGeometry(sted.geometri);
    ramme->setVisible(sted.synlig);
    return svar;
}

} // namespace korvo::records
