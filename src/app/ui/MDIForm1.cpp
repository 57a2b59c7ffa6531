/*
 * Main window: a window bar above an MDI workspace that holds the record, file, notes, report and
 * help sub-windows, with a menu bar built from a menu table. Menu items, window-bar clicks and
 * shortcuts go through koer, which blocks them while a dialog is open and turns them into help
 * topics under pointer help. koer also reports KorvoFejl errors. start must run after construction
 * to make the helpers, record windows, reports, colours and stored layout. A change of
 * organisation tears down and rebuilds the record windows. Check marks, buttons and lamps are
 * refreshed after most actions.
 */
#include "app/ui/MDIForm1.h"

#include "app/Begivenhedsreparation.h"
#include "app/Hovedindstillinger.h"
#include "app/Noter.h"
#include "app/Soegestyring.h"
#include "app/Vinduesknapper.h"
#include "app/Vinduesopsaetning.h"
#include "app/ui/Autoritetsmenuer.h"
#include "app/ui/Filvalg.h"
#include "app/ui/FormBlok.h"
#include "app/ui/FormFarver.h"
#include "app/ui/FormHjaelp.h"
#include "app/ui/FormSplash.h"
#include "app/ui/Minim_knap.h"
#include "app/ui/OmKorvo.h"
#include "app/ui/Registermenuer.h"
#include "app/ui/Samlingsmenuer.h"
#include "app/ui/Soegeforbindelse.h"
#include "app/ui/Vinduesbjaelke.h"
#include "dating/ui/FormDatoadvarsler.h"
#include "db/Aabning.h"
#include "files/ui/Filvinduer.h"
#include "files/ui/FormMultimedie.h"
#include "files/ui/Oprydningsvinduer.h"
#include "lists/ui/Listehandlinger.h"
#include "numbering/Feltnumre.h"
#include "numbering/ui/FormFindNummer.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Elementfelt.h"
#include "records/Postvindue.h"
#include "records/ui/Dialogvagt.h"
#include "records/ui/Filslip.h"
#include "records/ui/Postform.h"
#include "records/ui/Postvinduer.h"
#include "records/ui/Skjulevindue.h"
#include "reports/ui/Rapporthandlinger.h"
#include "search/Gaatil.h"
#include "session/Rettigheder.h"
#include "session/SessionState.h"
#include "web/ui/FormExport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace korvo::app {

namespace {

// The record tables with a main window of their own; fjern_postvinduer, saet_organisering and
// saet_bekraeftelser loop over these. Window 7 also comes from the record windows but is not among
// them.
constexpr int Hovedtabeller[] = {0, 1, 2, 4, 5};

using records::Skjulevindue;

// Doubles each & so a name shows literally in a menu instead of marking a mnemonic: "A&B" becomes
// "A&&B".
QString menutekst(const QString &navn)
{
    QString t = navn;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Clears only the minimised and maximised flags and keeps any others, so geometry set afterwards
// applies to the normal window.
void normal(QMdiSubWindow *w)
{
    if (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

// The text field the edit items work on: the focused one, or an editable list's own line.
QWidget *tekstfelt()
{
    // An editable combo box has the focus itself, but its line edit holds the text and the undo
    // history.
    QWidget *f = QApplication::focusWidget();
    if (auto *c = qobject_cast<QComboBox *>(f); c && c->lineEdit())
        return c->lineEdit();
    return f;
}

// The record window a widget lies in, or nullptr.
records::Postform *postform_af(QWidget *w)
{
    // Walks up the parent chain, so a field nested deep inside a record form still finds the form.
    for (; w; w = w->parentWidget())
        if (auto *p = qobject_cast<records::Postform *>(w))
            return p;
    return nullptr;
}

// Serves QTextEdit, QPlainTextEdit and QLineEdit alike, as they share these member names; undo is
// skipped in read-only fields, while copy and select-all still work there.
template<class Felt> void rediger(Felt *f, Menupunkt p)
{
    if (p == Menupunkt::Fortryd && !f->isReadOnly())
        f->undo();
    else if (p == Menupunkt::Kopier)
        f->copy();
    else if (p == Menupunkt::MarkerAlt)
        f->selectAll();
}

} // namespace

// Builds the window chrome and the two sub-windows that exist from the start, notes and help; the
// record, file and report windows wait for start().
MDIForm1::MDIForm1(session::SessionState &s, platform::Meddelelser &meddelelser, QWidget *parent)
    : QMainWindow(parent)
    , m_s(s)
    , m_m(meddelelser)
    , m_lager(s.db(), s.bruger)
    , m_mdi(new QMdiArea)
    , m_bjaelke(new Vinduesbjaelke)
    , m_fremdrift(new QProgressBar)
    , m_esc(new QShortcut(QKeySequence(Qt::Key_Escape), this))
    , m_gendan_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setViewMode(QMdiArea::SubWindowView);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *midte = new QWidget;
    auto *lag = new QVBoxLayout(midte);
    lag->setContentsMargins(0, 0, 0, 0);
    lag->setSpacing(0);
    lag->addWidget(m_bjaelke);
    lag->addWidget(m_mdi);
    setCentralWidget(midte);
    statusBar()->setObjectName(QStringLiteral("statusLinje"));
    m_fremdrift->setObjectName(QStringLiteral("fremdrift"));
    // Reckoned in percent, matching the 0–100 clamp in vent.
    m_fremdrift->setRange(0, 100);
    m_fremdrift->setMaximumWidth(240);
    // Shown only while vent gets a percentage; gendan_titel hides it again.
    m_fremdrift->hide();
    statusBar()->addPermanentWidget(m_fremdrift);
    m_gendan_menu->setObjectName(QStringLiteral("gendanMenu"));
    m_bjaelke->saetGendanMenu(m_gendan_menu);

    // A damaged stored scheme leaves the user with the standard colours.
    if (!s.indstillinger.brugerfarveskema.isEmpty())
        m_farver.laes_brugerskema(s.indstillinger.brugerfarveskema);
    m_hjaelp.saet_foelger_med(s.indstillinger.hjaelpen_flytter_med);

    // Text prompt used by programtitel and the layout dialogs: Cancel gives nullopt, while OK on
    // an empty field gives an empty string.
    spoerg_tekst
        = [this](const QString &tekst, const QString &titel, const QString &standard) -> std::optional<QString> {
        bool ok = false;
        const QString svar = QInputDialog::getText(this, titel, tekst, QLineEdit::Normal, standard, &ok);
        if (!ok)
            return std::nullopt;
        return svar;
    };

    byg_menuer();

    m_blok = new FormBlok(notesti(s.inimappe));
    m_blokvindue = nyt_undervindue(m_blok);
    m_blokvindue->setObjectName(QStringLiteral("FormBlokVindue"));
    // Position and size are given in twips and divided by TwipsPrPixel to get pixels.
    m_blokvindue->setGeometry(2000 / TwipsPrPixel, 2000 / TwipsPrPixel, 2000 / TwipsPrPixel, 2000 / TwipsPrPixel);
    m_hjaelp_form = new FormHjaelp;
    m_hjaelpevindue = nyt_undervindue(m_hjaelp_form);
    m_hjaelpevindue->setObjectName(QStringLiteral("FormHjaelpVindue"));
    m_hjaelpevindue->resize(520, 420);

    connect(m_bjaelke, &Vinduesbjaelke::knapKlik, this, &MDIForm1::vinduesknap_klik);
    connect(m_bjaelke, &Vinduesbjaelke::lampeKlik, this, &MDIForm1::lampe_klik);
    // The same as the menu items, pointer help and error handling included.
    connect(m_bjaelke, &Vinduesbjaelke::modusKlik, this,
            [this](int org) { menuvalg(org == 2 ? Menupunkt::OrganiserSamlinger : Menupunkt::OrganiserJournaler); });
    // The same guard order as koer: an open dialog blocks, pointer help shows the button's topic,
    // and otherwise the current layout is applied again.
    connect(m_bjaelke, &Vinduesbjaelke::gendanKlik, this, [this] {
        if (dialog_aaben())
            return;
        if (pegehjaelp()) {
            vis_hjaelpeemne(QStringLiteral("knap.CommandGendan"), true);
            return;
        }
        try {
            anvend_opsaetning();
        } catch (const KorvoFejl &f) {
            fejl(f, "CommandGendan_Click");
        }
    });
    connect(m_bjaelke, &Vinduesbjaelke::alleKriterierKlik, this, [this] {
        if (dialog_aaben())
            return;
        if (pegehjaelp()) {
            vis_hjaelpeemne(QStringLiteral("knap.Felthovedtotal"), true);
            return;
        }
        // Without a search controller the button does nothing.
        if (!m_soeg)
            return;
        try {
            alle_kriterier_klik(*m_soeg);
            opdater_lamper();
        } catch (const KorvoFejl &f) {
            fejl(f, "Felthovedtotal_Click");
        }
    });

    // The shortcut is on only while pointer help is, so the rest of the time Esc reaches the other
    // widgets.
    m_esc->setEnabled(false);
    connect(m_esc, &QShortcut::activated, this, [this] { saet_pegehjaelp(false); });

    // A new screen size or resolution: the layout is laid out afresh.
    for (QScreen *skaerm : QGuiApplication::screens())
        connect(skaerm, &QScreen::availableGeometryChanged, this, &MDIForm1::skaerm_aendret);
    // Screens attached later get the same connection, since the loop above only reaches those
    // present now.
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen *skaerm) {
        connect(skaerm, &QScreen::availableGeometryChanged, this, &MDIForm1::skaerm_aendret);
    });

    saet_titel(s.programtitel);
    resize(1200, 800);
    // At this point only the notes and help windows exist, so only their buttons come out enabled.
    opdater_knapper();
    opdater_afkrydsninger();
}

MDIForm1::~MDIForm1()
{
    // The record windows go before their controllers.
    fjern_postvinduer();
    // Asks Qt to carry out the deferred deletions queued by fjern_postvinduer here, while this
    // window and its workspace still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Wraps a widget in a hidden sub-window of the workspace; the event filter lets showing or hiding
// it update the buttons and check marks.
QMdiSubWindow *MDIForm1::nyt_undervindue(QWidget *indhold)
{
    auto *w = new Skjulevindue;
    w->setWidget(indhold);
    // Kept when closed, so the pointer returned here stays valid and the window can be shown
    // again.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowTitle(indhold->windowTitle());
    m_mdi->addSubWindow(w);
    w->hide();
    w->installEventFilter(this);
    return w;
}

// Maps a window-bar number to its sub-window. A number whose owner is not built yet, or any number
// outside 0 to 11, gives nullptr.
QMdiSubWindow *MDIForm1::vindue(int i) const
{
    switch (i) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
    case 7: return m_postvinduer ? m_postvinduer->vindue(i) : nullptr;
    case 3:
    case 6:
    // value() gives nullptr until byg_filvinduer has added the frames.
    case 10: return m_filvinduesrammer.value(i);
    case 8: return m_blokvindue;
    case 9: return m_rapporter ? m_rapporter->rapportvindue() : nullptr;
    case 11: return m_hjaelpevindue;
    default: return nullptr;
    }
}

Minim_knap *MDIForm1::vinduesknap(int i) const
{
    return m_bjaelke->knap(i);
}

// ---- Menus ---------------------------------------------------------------------------------

void MDIForm1::byg_menuer()
{
    // A parent must come before its children in menutrae, since a child looks the parent menu up
    // in m_menuer; a parent not found puts the item on the menu bar itself.
    for (const Menupunktdef &d : menutrae()) {
        if (d.synlighed == Synlighed::Aldrig)
            continue; // never shown, so never made
        QMenu *foraelder = d.foraelder == Menupunkt::Ingen ? nullptr : m_menuer.value(int(d.foraelder));
        // Shown or hidden by the user's rights and the program title; items not built are shown
        // but disabled.
        const bool vises = synlig(d.punkt, m_s.rettigheder, m_s.programtitel);
        if (d.menu) {
            QMenu *m = foraelder ? foraelder->addMenu(d.tekst) : menuBar()->addMenu(d.tekst);
            m->setObjectName(QStringLiteral("menu%1").arg(int(d.punkt)));
            m->menuAction()->setVisible(vises);
            m->setEnabled(d.bygget);
            m_menuer.insert(int(d.punkt), m);
            // The submenu's own action is stored too, so the enable loop in saet_pegehjaelp
            // reaches submenus.
            m_handlinger.insert(int(d.punkt), m->menuAction());
            continue;
        }
        auto *a = new QAction(d.tekst, this);
        a->setObjectName(QStringLiteral("handling%1").arg(int(d.punkt)));
        if (!d.genvej.isEmpty())
            a->setShortcut(QKeySequence(d.genvej));
        a->setCheckable(d.afkrydses);
        a->setVisible(vises);
        a->setEnabled(d.bygget);
        const Menupunkt p = d.punkt;
        // Each action captures its own item and calls menuvalg with it.
        connect(a, &QAction::triggered, this, [this, p] { menuvalg(p); });
        if (foraelder)
            foraelder->addAction(a);
        else
            menuBar()->addAction(a);
        m_handlinger.insert(int(d.punkt), a);
        // A separator follows these two items in their menus.
        if (foraelder && (p == Menupunkt::FortrydAendringer || p == Menupunkt::Komprimer))
            foraelder->addSeparator();
    }
    // Markers: every action after them is rebuilt at run time, the layout names by aabn_vinduer
    // and the window list by opdater_vinduesliste.
    m_opsaetninger_start = menu(Menupunkt::Vinduesopsaetninger)->addSeparator();
    m_vinduesliste_start = menu(Menupunkt::Vindue)->addSeparator();
    connect(menu(Menupunkt::Vindue), &QMenu::aboutToShow, this, &MDIForm1::opdater_vinduesliste);
    // Undo is enabled from the field the menu will act on, worked out again each time the menu
    // opens.
    connect(menu(Menupunkt::Redigere), &QMenu::aboutToShow, this, [this] {
        QWidget *f = tekstfelt();
        bool kan = false;
        // In a record window it follows the records' changes, not the field's undo history.
        const bool i_postvindue = f && m_postvinduer && postform_af(f);
        if (i_postvindue)
            kan = m_postvinduer->fortryd_mulig() && !f->property("readOnly").toBool();
        else if (auto *t = qobject_cast<QTextEdit *>(f))
            kan = t->document()->isUndoAvailable() && !t->isReadOnly();
        else if (auto *p = qobject_cast<QPlainTextEdit *>(f))
            kan = p->document()->isUndoAvailable() && !p->isReadOnly();
        else if (auto *l = qobject_cast<QLineEdit *>(f))
            kan = l->isUndoAvailable();
        handling(Menupunkt::Fortryd)->setEnabled(kan);
        // Only a field inside a record window can get disposition points; elsewhere the menus are
        // filled with no target.
        fyld_dispositionsmenuer(i_postvindue ? f : nullptr);
    });
}

void MDIForm1::fyld_dispositionsmenuer(QWidget *f)
{
    // The disposition points go into a record window's multi-line text field.
    QTextEdit *memo = nullptr;
    if (records::Postform *pf = f ? postform_af(f) : nullptr) {
        // Field widgets are named "felt" plus their number, so mid(4) gives the number: "felt12"
        // gives 12, and a name without digits gives 0.
        const records::Feltvisning *fv = pf->kontrol().felt(f->objectName().mid(4).toInt());
        // Only a memo field that is a QTextEdit becomes the target; otherwise memo stays null.
        if (fv && fv->memo && f->objectName().startsWith(QLatin1String("felt")))
            memo = qobject_cast<QTextEdit *>(f);
    }
    lister().fyld_menuer(menu(Menupunkt::IndsaetDispositionspunkt), menu(Menupunkt::IndsaetFraListe), memo);
}

lists::Listehandlinger &MDIForm1::lister()
{
    // Built on first use and then reused for every later call.
    if (!m_lister) {
        lists::Listemiljoe m;
        m.db = &m_s.db();
        m.meddelelser = &m_m;
        m.bruger = m_s.bruger;
        m.rettigheder = m_s.rettigheder;
        m.rapportmappe = m_s.indstillinger.rapportmappe;
        m.dialoger = m_postvinduer ? &m_postvinduer->dialoger() : nullptr;
        // An empty text ends the waiting state and restores the title; any other text is shown as
        // status.
        m.status = [this](const QString &t) {
            if (t.isEmpty())
                gendan_titel();
            else
                vent(t);
        };
        // With a search active the full filter runs again; otherwise each record window in tables
        // 0 to 5 whose snavset() is false calls flyt_post().
        m.koer_soegning_igen = [this] {
            if (m_soeg) {
                m_soeg->fuldt_filter();
                return;
            }
            for (int t = 0; t <= 5; ++t) {
                records::Postvindue *v = m_postvinduer ? m_postvinduer->kontrol(t) : nullptr;
                if (v && !v->snavset())
                    v->flyt_post();
            }
        };
        m_lister = new lists::Listehandlinger(std::move(m), this);
        // List actions run through koer under the IndsaetFraListe item, so they get its guards and
        // error report.
        m_lister->koer = [this](const char *handler, const std::function<void()> &f) {
            koer(Menupunkt::IndsaetFraListe, handler, f);
        };
    }
    return *m_lister;
}

bool MDIForm1::dialog_aaben() const
{
    // True while any dialog registered with the record windows is open; before start there are
    // none.
    return m_postvinduer && m_postvinduer->dialoger().antal() > 0;
}

void MDIForm1::koer(Menupunkt p, const char *handler, const std::function<void()> &f)
{
    // A dialog in front of the record windows has the menus and the window bar off; a shortcut
    // (F11, F12) reaches them all the same.
    if (dialog_aaben())
        return;
    // Pointer help: the item explains itself instead of running.
    if (m_hjaelp.pegehjaelp() && p != Menupunkt::Pegehjaelp) {
        vis_hjaelpeemne(menupunkt(p).hjaelpeemne, true);
        opdater_afkrydsninger();
        return;
    }
    // Hidden items can still be reached by their shortcut or from elsewhere: ask again here.
    if (!synlig(p, m_s.rettigheder, m_s.programtitel)) {
        m_m.advarsel(session::ingen_rettigheder_funktion_tekst());
        opdater_afkrydsninger();
        return;
    }
    // Items not built do nothing, unless pointer help has already caught them above.
    if (!menupunkt(p).bygget)
        return;
    try {
        // Only KorvoFejl is caught; other exceptions pass on. Check marks are refreshed whether
        // the action succeeded or failed.
        f();
    } catch (const KorvoFejl &e) {
        fejl(e, handler);
    }
    opdater_afkrydsninger();
}

void MDIForm1::fejl(const KorvoFejl &f, const char *handler)
{
    // The caption names the handler, for example "Fejl i MDIForm1.menu_titel_Click".
    m_m.fejl(f.tekst(), QStringLiteral("Fejl i MDIForm1.") + QString::fromLatin1(handler));
}

void MDIForm1::menuvalg(Menupunkt p)
{
    using P = Menupunkt;
    // Each item runs through koer with the handler name used in error captions. Items not listed
    // go to whichever of the collection, authority or register helpers claims them, and the rest
    // to an empty action.
    switch (p) {
    case P::Afslut: koer(p, "menu_afslut_Click", [this] { close(); }); break;
    case P::Komprimer:
        koer(p, "menu_komprimer_Click", [this] {
            db::bestil_komprimering(m_s.db());
            m_m.information(
                QStringLiteral("Databasen vil nu blive komprimeret og repareret med sin indbyggede funktion, næste "
                               "gang Korvo startes uden at "
                               "der er andre brugere logget på. Hvis du vil udføre reparationen nu, skal du derfor "
                               "lukke Korvo og sørge for at "
                               "alle dine kolleger også lukker Korvo, og så skal en af jer åbne Korvo igen."));
        });
        break;
    case P::ReparerRaekkefoelge: koer(p, "menu_reparer_Click", [this] { reparer_begivenheder(false); }); break;
    case P::KontrollerFiler:
    case P::FlytOriginalfiler:
    // The three file tools share one handler; filoprydning picks the tool by p.
    case P::Billedrapport: koer(p, "menu_opryd_filer_Click", [this, p] { filoprydning(p); }); break;
    case P::ReparerIndeksering: koer(p, "menu_indekser_Click", [this] { reparer_begivenheder(true); }); break;
    case P::Fortryd:
    case P::Kopier:
    case P::MarkerAlt: koer(p, "menu_rediger_Click", [this, p] { redigering(p); }); break;
    case P::OrganiserJournaler: koer(p, "OptionModus_Click", [this] { saet_organisering(0); }); break;
    case P::OrganiserSamlinger: koer(p, "OptionModus_Click", [this] { saet_organisering(2); }); break;
    case P::BekraeftAlle: koer(p, "menu_bekraeft_Click", [this] { saet_bekraeftelser(0); }); break;
    case P::BekraeftSletning: koer(p, "menu_bekraeft_Click", [this] { saet_bekraeftelser(1); }); break;
    case P::IngenBekraeftelser: koer(p, "menu_bekraeft_Click", [this] { saet_bekraeftelser(2); }); break;
    case P::Programtitel: koer(p, "menu_titel_Click", [this] { programtitel(); }); break;
    case P::ListeKort: koer(p, "menu_liste_Click", [this] { saet_listevisning(0); }); break;
    case P::ListeStandard: koer(p, "menu_liste_Click", [this] { saet_listevisning(1); }); break;
    case P::ListeKomplet: koer(p, "menu_liste_Click", [this] { saet_listevisning(2); }); break;
    case P::ListeHierarki: koer(p, "menu_liste_Click", [this] { saet_listevisning(3); }); break;
    case P::Datoadvarsler:
        koer(p, "menu_datoadvarsler_Click", [this] {
            dating::FormDatoadvarsler f(m_s.db(), m_s.bruger, m_m, this);
            f.exec();
        });
        break;
    case P::EksporterInternet:
        koer(p, "menu_eksport_Click", [this] {
            web::ui::eksporter(m_s, m_m, [this](const QString &t) { t.isEmpty() ? gendan_titel() : vent(t); });
        });
        break;
    case P::Webserver:
        koer(p, "menu_webserver_Click", [this] {
            web::ui::aabn_webopsaetning(
                m_s, m_m, [this](const QString &t) { t.isEmpty() ? gendan_titel() : vent(t); }, this);
        });
        break;
    case P::Vinduesfarver: koer(p, "menu_farver_Click", [this] { vinduesfarver(); }); break;
    case P::Multimedie: koer(p, "menu_multimedie_Click", [this] { multimedie(); }); break;
    case P::Dispositionslister:
        koer(p, "menu_dispositionslister_Click", [this] { lister().dispositionslister(); });
        break;
    case P::GendanVinduer: koer(p, "menu_gendan_Click", [this] { anvend_opsaetning(); }); break;
    case P::GemOpsaetning: koer(p, "menu_gem_Click", [this] { gem_opsaetning_menu(false); }); break;
    case P::GemOpsaetningSom: koer(p, "menu_gem_som_Click", [this] { gem_opsaetning_menu(true); }); break;
    case P::SletOpsaetning: koer(p, "menu_slet_Click", [this] { slet_opsaetning_menu(); }); break;
    // Help is window 11; skift_vindue toggles it, so choosing the item again hides it.
    case P::VisHjaelp: koer(p, "menu_vis_hjaelp_Click", [this] { skift_vindue(11); }); break;
    case P::HjaelpenFoelgerMed: koer(p, "menu_hjaelpen_foelger_Click", [this] { skift_hjaelpen_foelger_med(); }); break;
    // koer lets this one item through under pointer help, so it can turn pointer help off again.
    case P::Pegehjaelp: koer(p, "menu_pegehjaelp_Click", [this] { saet_pegehjaelp(!pegehjaelp()); }); break;
    case P::Soeg:
        koer(p, "menu_søg_Click", [this] {
            if (m_soegeforbindelse)
                m_soegeforbindelse->aabn_soegevindue();
        });
        break;
    case P::TilfoejSoegeresultat:
        koer(p, "menu_søgeresultat_Click", [this] {
            if (m_soegeforbindelse)
                m_soegeforbindelse->tilfoej_soegeresultat();
        });
        break;
    case P::Rapport:
    case P::Udskriv:
        koer(p, "menu_rapport_Click", [this] {
            if (m_rapporter)
                m_rapporter->rapport();
        });
        break;
    case P::Statistik:
        koer(p, "menu_statistik_Click", [this] {
            if (m_rapporter)
                m_rapporter->statistik();
        });
        break;
    case P::FortrydAendringer:
        koer(p, "menu_fortryd_Click", [this] {
            if (m_rapporter)
                m_rapporter->fortryd();
        });
        break;
    case P::OmKorvo:
        koer(p, "menu_om_Click",
             [this] { lav_om_korvo(m_m, m_s.programtitel, db::adgangstekst(m_s.database.adgang), this)->show(); });
        break;
    default:
        if (Samlingsmenuer::haandterer(p)) {
            koer(p, "menu_Click", [this, p] {
                if (m_samlinger)
                    m_samlinger->koer(p);
            });
            break;
        }
        if (Autoritetsmenuer::haandterer(p)) {
            koer(p, "menu_Click", [this, p] {
                if (m_autoritet)
                    m_autoritet->koer(p);
            });
            break;
        }
        if (Registermenuer::haandterer(p)) {
            koer(p, p == P::FindDubletter ? "menu_opryd_dublet_Click" : "menu_Click", [this, p] {
                if (m_registre)
                    m_registre->koer(p);
            });
            break;
        }
        // Its feature is not part of the program yet; the item is disabled and only explains itself.
        koer(p, "menu_Click", [] {});
        break;
    }
}

void MDIForm1::opdater_afkrydsninger()
{
    // Brings every check mark and the two mode buttons in line with the stored state. Each option
    // group compares one value, so at most one item in a group is checked.
    auto flueben = [this](Menupunkt p, bool til) {
        if (QAction *a = handling(p))
            a->setChecked(til);
    };
    // organisering() folds any stored value into 0 or 2.
    const int org = organisering();
    flueben(Menupunkt::OrganiserJournaler, org == 0);
    flueben(Menupunkt::OrganiserSamlinger, org == 2);
    const int b = m_s.indstillinger.bekraeftelser;
    flueben(Menupunkt::BekraeftAlle, b == 0);
    flueben(Menupunkt::BekraeftSletning, b == 1);
    flueben(Menupunkt::IngenBekraeftelser, b == 2);
    flueben(Menupunkt::ListeKort, m_listevisning == 0);
    flueben(Menupunkt::ListeStandard, m_listevisning == 1);
    flueben(Menupunkt::ListeKomplet, m_listevisning == 2);
    flueben(Menupunkt::ListeHierarki, m_listevisning == 3);
    flueben(Menupunkt::VisHjaelp, m_hjaelpevindue && !m_hjaelpevindue->isHidden());
    flueben(Menupunkt::HjaelpenFoelgerMed, m_hjaelp.foelger_med());
    flueben(Menupunkt::Pegehjaelp, m_hjaelp.pegehjaelp());
    m_bjaelke->modusJ()->setAktiv(org == 0);
    m_bjaelke->modusS()->setAktiv(org == 2);
}

void MDIForm1::opdater_knapper()
{
    for (int i = 0; i < AntalVinduesknapper; ++i) {
        QMdiSubWindow *w = vindue(i);
        Minim_knap *k = vinduesknap(i);
        // A window that is not part of the program yet has a button that does nothing, except
        // explain itself under pointer help.
        k->setEnabled(w != nullptr || m_hjaelp.pegehjaelp());
        k->setAaben(w && !w->isHidden());
    }
    // Button 11's lamp shows whether help follows along, not search state.
    vinduesknap(11)->setStatus(m_hjaelp.foelger_med());
}

void MDIForm1::opdater_vinduesliste()
{
    // Rebuilt each time the Vindue menu opens: the old entries after the marker are deleted at
    // once, then one entry is added per shown window.
    QMenu *m = menu(Menupunkt::Vindue);
    const QList<QAction *> alle = m->actions();
    for (qsizetype i = alle.indexOf(m_vinduesliste_start) + 1; i < alle.size(); ++i) {
        m->removeAction(alle[i]);
        delete alle[i];
    }
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        // Hidden windows are left out; the active one carries the check mark.
        if (w->isHidden())
            continue;
        QAction *a = m->addAction(menutekst(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == m_mdi->currentSubWindow());
        // Under pointer help the entry shows the window list's help topic instead of activating
        // the window.
        connect(a, &QAction::triggered, this, [this, w] {
            if (pegehjaelp()) {
                vis_hjaelpeemne(QStringLiteral("Vindue.vinduesliste"), true);
                return;
            }
            m_mdi->setActiveSubWindow(w);
        });
    }
}

// ---- Record windows and organisation -------------------------------------------------------

void MDIForm1::byg_postvinduer()
{
    // Makes the record windows from the session's current settings and wires their hooks to the
    // helpers, the notes pad and the file windows. It is called from start and again after each
    // change of organisation.
    records::Omgivelser omg;
    omg.bruger = m_s.bruger;
    omg.rettigheder = m_s.rettigheder;
    omg.organisering = m_s.organisering;
    omg.brugernavne = &m_s.brugernavne;
    omg.meddelelser = &m_m;
    omg.bekraeftelser = m_s.indstillinger.bekraeftelser;
    omg.listevisning = m_listevisning;
    // The material type is passed only when auto_materialetype is set; otherwise 0.
    omg.materialeskabelon = m_s.indstillinger.auto_materialetype ? m_s.indstillinger.materialetype : 0;
    // Without a register helper the choice counts as accepted and skabelon is left as it was; the
    // first argument, 1 or 2, picks the kind of template.
    omg.vaelg_materialeskabelon = [this](qint64 nuvaerende, qint64 &skabelon) {
        return !m_registre || m_registre->vaelg_skabelon_til_ny(1, nuvaerende, skabelon);
    };
    omg.vaelg_samlingsskabelon = [this](qint64 nuvaerende, qint64 &skabelon) {
        return !m_registre || m_registre->vaelg_skabelon_til_ny(2, nuvaerende, skabelon);
    };
    // What a user typed into a record deleted meanwhile by another is kept on the notes pad.
    omg.til_notesblok = [this](const QString &tekst) {
        // The notes pad takes HTML, so the text is escaped and newlines become <br>: "a<b" +
        // newline + "c" becomes "a&lt;b<br>c".
        tilfoej_note(tekst.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    };
    m_postvinduer = std::make_unique<records::Postvinduer>(m_s.db(), omg, m_mdi, m_s.skrifttype, m_s.skriftstoerrelse);
    // The authority helper exists here whenever start built it first, which start does before
    // calling this.
    if (m_autoritet)
        m_postvinduer->saet_registervinduer(&m_autoritet->vinduer());
    // A dialog in front of the record windows takes the menus and the window bar with it.
    m_postvinduer->saet_hovedvindue_aktiv([this](bool aktiv) {
        menuBar()->setEnabled(aktiv);
        m_bjaelke->setEnabled(aktiv);
    });
    records::Feltkroge kroge;
    kroge.stikordsliste = [this](QTextEdit *t) { return lister().stikordsliste(t); };
    kroge.dispositionsmenuer = [this](QMenu *p, QMenu *l, QTextEdit *t) { lister().fyld_menuer(p, l, t); };
    // Returns the chosen number, or 0 when the field has no number source or the dialog is
    // cancelled.
    kroge.find_nummer = [this](records::Postvindue &v, const records::Feltvisning &f) -> qint64 {
        const std::optional<numbering::Nummerfelt> n = numbering::nummerfelt(v, f);
        if (!n)
            return 0;
        numbering::FormFindNummer d(
            [&v, n](qint64 fra, qint64 til) {
                return numbering::brugte_numre(v.db(), n->kilde, n->inden_for, fra, til, n->gemt);
            },
            n->start, m_m, this);
        records::Dialogvagt vagt(&m_postvinduer->dialoger(), &d);
        return d.exec() == QDialog::Accepted ? d.valgt() : 0;
    };
    m_postvinduer->saet_feltkroge(kroge);
    forbind_listemenuer();
    // The edit menu's disposition pop-ups are ready as soon as a text field has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ny) {
        if (ny && m_postvinduer && postform_af(ny))
            fyld_dispositionsmenuer(ny);
    });
    // The filter keeps buttons and check marks in step when these windows are shown or hidden.
    for (const int t : Hovedtabeller)
        if (QMdiSubWindow *w = m_postvinduer->vindue(t))
            w->installEventFilter(this);
    // A search connection made before this rebuild is connected to the new windows.
    if (m_soegeforbindelse)
        m_soegeforbindelse->forbind();
    // File windows come last because they connect to the record windows just made.
    byg_filvinduer();
}

void MDIForm1::forbind_listemenuer()
{
    records::Postvinduer *pv = m_postvinduer.get();
    // A window choosing for the event editor lists its whole table: its search is off meanwhile.
    pv->saet_soegningsslukker([this](int t) -> std::function<void()> {
        if (!m_soeg || !m_soeg->aktiv(t))
            return {};
        lampeklik(*m_soeg, t);
        opdater_lamper();
        return [this, t] {
            // Toggles again only if the search is still off, so a user who switched it back on
            // meanwhile is not overruled.
            if (m_soeg && !m_soeg->aktiv(t)) {
                lampeklik(*m_soeg, t);
                opdater_lamper();
            }
        };
    });
    connect(pv, &records::Postvinduer::gaa_til_post, this, [this](int tabel, qint64 nr) {
        if (!m_soegeforbindelse)
            return;
        search::Gaatilmiljoe gm {m_s.bruger, m_s.rettigheder, &m_m};
        try {
            if (search::gaa_til_post(m_soegeforbindelse->soegning(), tabel, nr, search::Oprindelse::Henvisning, gm)) {
                // For tabel -2 the window's table is read from Begivenheder by autonr before it is
                // opened.
                const int t = tabel == -2 ? int(m_s.db()
                                                    .vaerdi(QStringLiteral("SELECT tabel FROM Begivenheder WHERE "
                                                                           "autonr = ?1"),
                                                            {nr})
                                                    .toInt())
                                          : tabel;
                // A hidden target window is opened; a shown one is left where it is.
                if (QMdiSubWindow *w = vindue(t); w && w->isHidden())
                    skift_vindue(t);
            }
        } catch (const KorvoFejl &f) {
            fejl(f, "gaa_til_post");
        }
        // Lamps are refreshed whether or not the jump succeeded.
        opdater_lamper();
    });
    connect(pv, &records::Postvinduer::vis_i_vindue, this, [this](int tabel, qint64 nr) {
        try {
            if (QMdiSubWindow *w = vindue(tabel); w && w->isHidden())
                skift_vindue(tabel);
            // Table 3 is shown by the file windows; the others by their record window, which looks
            // the record up by autonr and navigates to it.
            if (tabel == 3) {
                if (m_filvinduer)
                    m_filvinduer->vis_henvisning(nr);
            } else if (records::Postvindue *k = m_postvinduer ? m_postvinduer->kontrol(tabel) : nullptr) {
                k->saet_find_autonr(nr);
                k->naviger(records::Gem);
            }
        } catch (const KorvoFejl &f) {
            fejl(f, "vis_post");
        }
    });
}

void MDIForm1::byg_filvinduer()
{
    // File windows and their frames are made once and kept across changes of organisation; later
    // calls only connect them to the new record windows.
    if (!m_filvinduer) {
        files::ui::Filmiljoe fm;
        fm.db = &m_s.db();
        fm.meddelelser = &m_m;
        fm.tilfoejelse.arkivmappe = m_s.indstillinger.arbejdskopimappe;
        // Only positive stored values override the file windows' own defaults.
        if (m_s.indstillinger.tilknyt_kvalitet > 0)
            fm.tilfoejelse.kvalitet = m_s.indstillinger.tilknyt_kvalitet;
        if (m_s.indstillinger.billedmax > 0)
            fm.tilfoejelse.billedmax = m_s.indstillinger.billedmax;
        fm.tilfoejelse.kopi_andre = m_s.indstillinger.kopi_andre;
        fm.tilfoejelse.rettigheder = m_s.rettigheder;
        fm.tilfoejelse.bruger = m_s.bruger;
        fm.multimedie.baggrundsfarve = m_s.indstillinger.baggrundsfarve;
        fm.multimedie.ekstern_viser = m_s.indstillinger.ekstern_viser;
        fm.multimedie.viser_prefix = m_s.indstillinger.viser_prefix;
        fm.multimedie.viser_suffix = m_s.indstillinger.viser_suffix;
        // Files are attached to the current record of the record window used last.
        fm.aktuel_post = [this] {
            // Before the record windows exist, table 1 and autonr 0 are reported.
            const int t = m_postvinduer ? m_postvinduer->aktiv_posttabel() : 1;
            records::Postvindue *v = m_postvinduer ? m_postvinduer->kontrol(t) : nullptr;
            return std::pair<int, qint64> {t, v ? v->aktuelt_autonr() : 0};
        };
        m_filvinduer = new files::ui::Filvinduer(std::move(fm), this);
        // Windows 3, 6 and 10 get their frames here, and vindue() returns these frames.
        for (const int i : {3, 6, 10})
            m_filvinduesrammer.insert(i, nyt_undervindue(m_filvinduer->vindue(i)));
    }
    for (const int t : {0, 1, 2, 4, 5})
        if (records::Postvindue *v = m_postvinduer->kontrol(t))
            connect(v, &records::Postvindue::post_vist, m_filvinduer, [this, t] {
                // Only the record window in use makes the file list follow; records shown in the
                // others are ignored.
                if (m_postvinduer && m_postvinduer->aktiv_posttabel() == t)
                    m_filvinduer->foelg();
            });
    connect(m_postvinduer.get(), &records::Postvinduer::aktiv_posttabel_skiftet, m_filvinduer,
            &files::ui::Filvinduer::foelg);
    connect(m_postvinduer.get(), &records::Postvinduer::filhenvisning_gemt, m_filvinduer,
            [this](int, qint64 fil) { m_filvinduer->vis_henvisning(fil); });
    m_postvinduer->saet_filvaelger([this](QWidget *editor, qint64 nr, const QString &tekst) {
        auto *panel = qobject_cast<files::ui::Filpanel *>(m_filvinduer->vindue(6));
        // If window 6 is not a Filpanel, no file is chosen.
        return panel ? vaelg_fil(m_s.db(), *panel, m_filvinduesrammer.value(6), editor, nr, tekst, m_s.rettigheder)
                     : std::nullopt;
    });
    connect(m_postvinduer.get(), &records::Postvinduer::filhenvisning_slettet, m_filvinduer,
            [this](int) { m_filvinduer->vis_henvisning(0); }); // both read again; no file is selected
    // Files dropped on a record window go to its record through the attach procedure.
    struct Tilknytning final : records::Filtilknytning
    {
        MDIForm1 *h;
        explicit Tilknytning(MDIForm1 *hv)
            : h(hv)
        {
        }
        void tilknyt(int tabel, const QStringList &stier) override { h->tilknyt_filer(tabel, stier); }
    };
    // Made once and kept as a member, so the pointer given to each rebuilt set of record windows
    // stays valid; it forwards dropped files to tilknyt_filer.
    if (!m_filtilknytning)
        m_filtilknytning = std::make_shared<Tilknytning>(this);
    m_postvinduer->saet_filtilknytning(m_filtilknytning.get());
    m_filvinduer->foelg();
}

void MDIForm1::tilknyt_filer(int tabel, const QStringList &stier)
{
    // Ignored without a message while a dialog is open or before the windows exist.
    if (dialog_aaben() || !m_filvinduer || !m_postvinduer)
        return;
    try {
        // Rights below 1 may not attach files.
        if (m_s.rettigheder < 1) {
            m_m.information(QStringLiteral("Du har ikke rettigheder til at foretage ændringer."));
            return;
        }
        records::Postvindue *v = m_postvinduer->kontrol(tabel);
        if (!v)
            return;
        // Pending changes of the record are settled first; a cancel stops the drop.
        if (!m_postvinduer->sweep(tabel))
            return;
        // The files attach to the record shown in that table's window.
        m_filvinduer->tilknyt(tabel, v->aktuelt_autonr(), stier);
        if (m_postvinduer->aktiv_posttabel() == tabel)
            m_filvinduer->foelg();
    } catch (const KorvoFejl &f) {
        // The caption names the drop handler, not this window.
        m_m.fejl(f.tekst(), QStringLiteral("Fejl i Module1.fil_drop"));
    }
}

void MDIForm1::multimedie()
{
    if (!m_postvinduer)
        return;
    files::ui::FormMultimedie f(m_s.db(), m_s.bruger, m_s.rettigheder, m_s.indstillinger.arbejdskopimappe, m_m, this);
    int svar = 0;
    {
        records::Dialogvagt vagt(&m_postvinduer->dialoger(), &f);
        svar = f.exec();
    }
    // A new archive folder is stored at once, even when the window is cancelled afterwards.
    auto &ind = m_s.indstillinger;
    ind.arbejdskopimappe = f.arkivmappe();
    // On cancel the settings are read again from the database, so the session copy matches what is
    // stored.
    files::Multimedieindstillinger m = files::laes_multimedie(m_s.db(), m_s.bruger);
    if (svar == QDialog::Accepted)
        m = f.indstillinger();
    ind.baggrundsfarve = m.baggrundsfarve;
    ind.tilknyt_kvalitet = m.kvalitet;
    ind.billedmax = m.billedmax;
    ind.kopi_andre = m.kopi_andre;
    ind.ekstern_viser = m.ekstern_viser;
    ind.viser_prefix = m.viser_prefix;
    ind.viser_suffix = m.viser_suffix;
    ind.skjul_fil = m.skjul_fil;
    if (m_filvinduer)
        m_filvinduer->saet_indstillinger(m, ind.arbejdskopimappe);
}

void MDIForm1::byg_rapporter()
{
    // Made once. Its hooks look the record windows up each time they run, so they keep working
    // after a change of organisation rebuilds them.
    if (m_rapporter)
        return;
    using reports::ui::Rapporthandlinger;
    Rapporthandlinger::Omgivelser o;
    const auto kontrol = [this](int t) { return m_postvinduer ? m_postvinduer->kontrol(t) : nullptr; };
    o.aktuel_post = [kontrol](int t) {
        records::Postvindue *v = kontrol(t);
        return v ? v->aktuelt_autonr() : qint64(0);
    };
    o.antal_poster = [kontrol](int t) {
        records::Postvindue *v = kontrol(t);
        return v ? v->antal() : 0;
    };
    o.soegeresultat
        = [this](int t) { return m_soegeforbindelse ? m_soegeforbindelse->soegning().resultat(t) : QList<qint64>(); };
    o.materialefilter = [this] {
        if (!m_soegeforbindelse)
            return std::pair<QString, QVariantList>();
        // Filter 1 of the latest search is passed on; a search without it gives an empty query and
        // no parameters.
        const auto &filtre = m_soegeforbindelse->soegning().seneste().filtre;
        const auto it = filtre.find(1);
        return it == filtre.end() ? std::pair<QString, QVariantList>()
                                  : std::pair<QString, QVariantList>(it->second.sql, it->second.parametre);
    };
    o.henvisning = [this](const reports::Rapporthenvisning &h) {
        using A = reports::Rapporthenvisning::Art;
        // Place searches run a free-text search; other references that are not records only get a
        // note.
        if (h.art == A::Stedsoegning) {
            stedsoegning(h.tabel, h.tekst);
            return;
        }
        if (h.art != A::Post || !m_soegeforbindelse) {
            m_m.information(QStringLiteral("Stedhenvisninger i rapporter kan ikke åbnes herfra. Søg stedet frem i "
                                           "søgevinduet i stedet."));
            return;
        }
        search::Gaatilmiljoe gm {m_s.bruger, m_s.rettigheder, &m_m};
        if (search::gaa_til_post(m_soegeforbindelse->soegning(), h.tabel, h.nummer, search::Oprindelse::Rapport, gm)) {
            if (QMdiSubWindow *w = vindue(h.tabel); w && w->isHidden())
                skift_vindue(h.tabel);
        }
    };
    o.vent = [this](const QString &t) { t.isEmpty() ? gendan_titel() : vent(t); };
    o.undervindue = [this](QWidget *w) { return nyt_undervindue(w); };
    o.post_aendret = [kontrol](int t, qint64 post) {
        // Rereads a record window when it shows the changed record and its snavset() is false.
        if (records::Postvindue *v = kontrol(t); v && v->aktuelt_autonr() == post && !v->snavset())
            v->flyt_post();
    };
    m_rapporter = new reports::ui::Rapporthandlinger(m_s, m_m, std::move(o), this);
}

void MDIForm1::fjern_postvinduer()
{
    if (!m_postvinduer)
        return;
    // Deleted later and in this order, so that no window outlives its controller even when the
    // change was started from inside one of them.
    for (const int t : Hovedtabeller) {
        if (QMdiSubWindow *w = m_postvinduer->vindue(t)) {
            w->removeEventFilter(this);
            w->hide();
            // Taken out of the workspace so that subWindowList stops listing it before the
            // deletion.
            m_mdi->removeSubWindow(w);
            w->deleteLater();
        }
    }
    // release() leaves m_postvinduer null at once, so every check elsewhere sees no record windows
    // while the old object waits for deletion.
    m_postvinduer.release()->deleteLater();
}

void MDIForm1::start()
{
    // The helpers are made once each, so a second call reuses them; the record windows are made
    // afresh on every call.
    if (!m_registre) {
        m_registre = new Registermenuer(m_s, m_m, this);
        // The register helper's dialog and wait hooks are shared by the collection helper below.
        m_registre->dialoger = [this] { return m_postvinduer ? &m_postvinduer->dialoger() : nullptr; };
        m_registre->vent = [this](const QString &t) { t.isEmpty() ? gendan_titel() : vent(t); };
    }
    if (!m_autoritet)
        m_autoritet = std::make_unique<Autoritetsmenuer>(
            m_s, m_m, this, [this](const QString &t) { t.isEmpty() ? gendan_titel() : vent(t); });
    m_autoritet->stedsoegning = [this](int tabel, const QString &sted) { stedsoegning(tabel, sted); };
    if (!m_soegeforbindelse) {
        m_soegeforbindelse = new Soegeforbindelse(*this, m_s, m_m);
        // The search connection becomes the controller behind the lamps and the all-criteria
        // button.
        saet_soegestyring(m_soegeforbindelse);
    }
    if (!m_samlinger) {
        m_samlinger = new Samlingsmenuer(m_s, m_m, this);
        m_samlinger->dialoger = m_registre->dialoger;
        m_samlinger->vent = m_registre->vent;
        m_samlinger->genlaes = [this](int tabel) {
            if (!m_postvinduer)
                return;
            // A negative table, or one without a window, reopens every record window.
            if (records::Postvindue *k = tabel >= 0 ? m_postvinduer->kontrol(tabel) : nullptr)
                k->aabn_tabel();
            else
                m_postvinduer->aabn_alle();
        };
    }
    m_listevisning = int(records::gemt_listevisning(m_s.db(), m_s.bruger));
    byg_postvinduer();
    byg_rapporter();
    m_lager.sikr_standard();
    // A user without a layout starts with the first shared one.
    if (m_s.indstillinger.vinduesopsaetning.isEmpty()) {
        for (const Opsaetningsraekke &r : m_lager.alle()) {
            if (r.bruger == 0 && !r.navn.isEmpty()) {
                m_s.indstillinger.vinduesopsaetning = r.navn;
                m_lager.saet_aktuel(r.navn);
                break;
            }
        }
    }
    // Colours need the record windows; the layout menus are filled before the layout is applied;
    // lamps come after the search has been connected.
    saet_farver();
    aabn_vinduer();
    anvend_opsaetning();
    opdater_lamper();
    opdater_afkrydsninger();
}

void MDIForm1::gaa_til(int tabel, qint64 autonr)
{
    records::Postvinduer *v = m_postvinduer.get();
    if (!v)
        return;
    // The organising window's record for the target is found first, so the reload shows it; for a
    // table-1 target the table-1 window then navigates to the record itself.
    const int top = organisering();
    const qint64 topnr = organiserende_post(m_s.db(), top, tabel, autonr);
    if (topnr > 0)
        v->kontrol(top)->saet_find_autonr(topnr);
    v->aabn_alle();
    if (tabel == 1 && v->kontrol(1)->har_post()) {
        v->kontrol(1)->saet_find_autonr(autonr);
        v->kontrol(1)->naviger(records::Gem);
    }
}

void MDIForm1::stedsoegning(int tabel, const QString &sted)
{
    if (!m_soegeforbindelse || !m_postvinduer)
        return;
    // Every search filter is switched off first. Table 2 needs collections and tables below 2 need
    // journals; a refused change of organisation, such as a cancelled save, stops the search.
    m_soegeforbindelse->soegning().lager().sluk_alle();
    if (tabel == 2 && organisering() != 2 && !saet_organisering(2))
        return;
    if (tabel < 2 && organisering() == 2 && !saet_organisering(0))
        return;
    if (QMdiSubWindow *w = vindue(tabel)) {
        if (w->isHidden())
            skift_vindue(tabel);
        else
            m_mdi->setActiveSubWindow(w);
    }
    m_soegeforbindelse->soeg_fritekst(tabel, sted);
}

int MDIForm1::organisering() const
{
    // Any stored value other than 2 counts as journals, 0.
    return m_s.organisering == 2 ? 2 : 0;
}

bool MDIForm1::saet_organisering(int ny)
{
    // Choosing the current organisation only refreshes check marks and filter. Otherwise edits are
    // settled, window places saved, the record windows rebuilt and put back, and the last position
    // reopened. Returns false only when tjek_alle refuses.
    ny = ny == 2 ? 2 : 0;
    // Offers the mode's help topic; skal_vise decides whether it shows, since the user did not ask
    // for it.
    vis_hjaelpeemne(QStringLiteral("OptionModus"));
    if (ny == organisering() && m_postvinduer) {
        opdater_afkrydsninger();
        if (m_soeg)
            m_soeg->fuldt_filter();
        return true;
    }
    std::pair<int, qint64> position {-1, 0};
    struct Sted
    {
        QRect geometri;
        bool synlig = false;
    };
    QHash<int, Sted> steder;
    if (m_postvinduer) {
        if (!m_postvinduer->tjek_alle()) {
            opdater_afkrydsninger();
            return false;
        }
        position = m_postvinduer->sidste_position();
        for (const int t : Hovedtabeller)
            if (QMdiSubWindow *w = m_postvinduer->vindue(t))
                steder.insert(t, {w->geometry(), !w->isHidden()});
    }

    // Stored in the database and both session copies before the rebuild, which reads
    // m_s.organisering.
    gem_organisering(m_s.db(), m_s.bruger, ny);
    m_s.organisering = ny;
    m_s.indstillinger.organisering = ny;

    // The record windows follow each other by the organisation they were made with.
    fjern_postvinduer();
    byg_postvinduer();
    for (const int t : Hovedtabeller) {
        QMdiSubWindow *w = m_postvinduer->vindue(t);
        if (!w || !steder.contains(t))
            continue;
        // The new windows get their old geometry and visibility back by table number.
        w->setGeometry(steder[t].geometri);
        w->setVisible(steder[t].synlig);
    }
    saet_farver();
    opdater_knapper();
    opdater_afkrydsninger();
    // Reopens the record the user was last on, now under the new organisation.
    gaa_til(position.first, position.second);
    if (m_soeg)
        m_soeg->fuldt_filter();
    opdater_lamper();
    aktiver_organiserende();
    return true;
}

void MDIForm1::saet_bekraeftelser(int niveau)
{
    // Stored, then pushed into each existing record window's settings, so it takes effect without
    // a rebuild.
    gem_bekraeftelser(m_s.db(), m_s.bruger, niveau);
    m_s.indstillinger.bekraeftelser = niveau;
    if (m_postvinduer)
        for (const int t : Hovedtabeller)
            if (records::Postvindue *k = m_postvinduer->kontrol(t))
                k->omgivelser().bekraeftelser = niveau;
}

void MDIForm1::filoprydning(Menupunkt p)
{
    // The tools rewrite the file register; edited records are saved first.
    if (m_postvinduer && !m_postvinduer->tjek_alle())
        return;
    const files::ui::Oprydningsadgang a {&m_s.db(), &m_m, m_s.indstillinger.arbejdskopimappe, m_s.rettigheder,
                                         m_s.bruger};
    if (p == Menupunkt::KontrollerFiler)
        files::ui::vis_filkontrol(a, this);
    else if (p == Menupunkt::FlytOriginalfiler)
        files::ui::vis_flyt_originaler(a, this);
    else
        files::ui::vis_billedtjek(a, this);
    if (m_filvinduer)
        m_filvinduer->foelg();
}

void MDIForm1::reparer_begivenheder(bool indeksering)
{
    // Edited records are saved first: the run rewrites what their windows show.
    if (m_postvinduer && !m_postvinduer->tjek_alle())
        return;
    const auto status = [this](const QString &tekst) {
        // Takes a trailing percentage from the status text for the progress bar: a text ending in
        // "42 %" gives 42, and a text without one gives -1 and leaves the bar as it is.
        static const QRegularExpression procent(QStringLiteral("(\\d+) %$"));
        const QRegularExpressionMatch m = procent.match(tekst);
        vent(tekst, {}, m.hasMatch() ? m.captured(1).toInt() : -1);
    };
    QString svar;
    try {
        svar = indeksering ? reparer_indeksering(m_s.db(), m_s.rettigheder, status)
                           : reparer_raekkefoelge(m_s.db(), m_s.rettigheder, status);
    } catch (...) {
        gendan_titel();
        throw;
    }
    gendan_titel();
    if (m_postvinduer)
        m_postvinduer->vis_lister();
    const Menupunkt p = indeksering ? Menupunkt::ReparerIndeksering : Menupunkt::ReparerRaekkefoelge;
    // The menu text without its & serves as the caption.
    m_m.information(svar, QString(menupunkt(p).tekst).remove(QLatin1Char('&')));
}

void MDIForm1::saet_listevisning(int visning)
{
    // Clamped to the four views 0 to 3 before it is stored.
    m_listevisning = std::clamp(visning, 0, 3);
    records::gem_listevisning(m_s.db(), m_s.bruger, elements::Visning(m_listevisning));
    if (m_postvinduer)
        m_postvinduer->saet_listevisning(m_listevisning);
    Q_EMIT listevisning_aendret(visning);
    if (m_soeg) {
        m_soeg->fuldt_filter();
        m_soeg->filter(4);
        m_soeg->filter(5);
    }
}

void MDIForm1::programtitel()
{
    if (!spoerg_tekst)
        return;
    const std::optional<QString> svar
        = spoerg_tekst(QStringLiteral("Programmets titel vises øverst på skærmen i titellinjen. "),
                       QStringLiteral("Programmets titel"), m_s.programtitel);
    if (!svar)
        return;
    // ny_programtitel decides whether the answer is a usable new title; nullopt leaves everything
    // as it was.
    const std::optional<QString> ny = ny_programtitel(*svar, m_s.programtitel);
    if (!ny)
        return;
    gem_programtitel(m_s.db(), *ny);
    m_s.programtitel = *ny;
    saet_titel(*ny);
    // That item's visibility depends on the program title, so it is reckoned again.
    handling(Menupunkt::EksporterVexholm)
        ->setVisible(synlig(Menupunkt::EksporterVexholm, m_s.rettigheder, m_s.programtitel));
}

void MDIForm1::redigering(Menupunkt p)
{
    // Works on the same field the Redigere menu looked at; other kinds of widget are ignored.
    QWidget *f = tekstfelt();
    if (auto *t = qobject_cast<QTextEdit *>(f))
        rediger(t, p);
    else if (auto *pt = qobject_cast<QPlainTextEdit *>(f))
        rediger(pt, p);
    else if (auto *l = qobject_cast<QLineEdit *>(f))
        rediger(l, p);
}

// ---- Colours -------------------------------------------------------------------------------

void MDIForm1::saet_farver()
{
    // The scheme set follows the organisation before any colour is read.
    m_farver.foelg_organisering(organisering());
    // A stored scheme number out of range is clamped: 99 becomes AntalSkemaer - 1, and -3 becomes
    // 0.
    const int skema = std::clamp(m_s.indstillinger.farveskema, 0, Farveskemaer::AntalSkemaer - 1);
    auto qfarve = [&](int v) {
        const Rgb f = m_farver.farve(skema, v);
        return QColor(f.roed, f.groen, f.blaa);
    };
    for (int v = 0; v < Farveskemaer::FarvedeVinduer; ++v) {
        const QColor c = qfarve(v);
        vinduesknap(v)->setBackColor(c);
        // Buttons are coloured even before the record windows exist; forms only once they do.
        if (!m_postvinduer)
            continue;
        // The field headers take the window's background from it.
        if (QWidget *f = m_postvinduer->form(v)) {
            QPalette p = f->palette();
            p.setColor(QPalette::Window, c);
            f->setPalette(p);
            // Without autofill the palette's Window colour would not paint the form's background.
            f->setAutoFillBackground(true);
        }
    }
    // The two mode buttons take the colours of windows 0 and 2.
    m_bjaelke->modusJ()->setBaggrund(qfarve(0));
    m_bjaelke->modusS()->setBaggrund(qfarve(2));
}

void MDIForm1::vinduesfarver()
{
    // The dialog works on a copy. Only after OK is the choice stored in the database and the
    // session and then applied.
    FormFarver f(m_farver, m_s.indstillinger.farveskema, this);
    if (f.exec() != QDialog::Accepted)
        return;
    const Farvevalg &valg = f.valg();
    gem_farvevalg(m_s.db(), m_s.bruger, valg.skema(), valg.skemaer().brugerskema_tekst());
    m_farver = valg.skemaer();
    m_s.indstillinger.farveskema = valg.skema();
    m_s.indstillinger.brugerfarveskema = valg.skemaer().brugerskema_tekst();
    saet_farver();
}

// ---- Window bar ----------------------------------------------------------------------------

void MDIForm1::vinduesknap_klik(int i)
{
    // An open dialog blocks the button, and under pointer help it explains itself instead of
    // toggling.
    if (dialog_aaben())
        return;
    if (pegehjaelp()) {
        vis_hjaelpeemne(QStringLiteral("knap.Minim_knap"), true);
        return;
    }
    try {
        skift_vindue(i);
    } catch (const KorvoFejl &f) {
        fejl(f, "Minim_knap_Click");
    }
}

void MDIForm1::skift_vindue(int i)
{
    // Toggles a window. A hidden one is restored to normal size, shown, raised and activated; a
    // shown one is hidden. Numbers without a window do nothing.
    QMdiSubWindow *w = vindue(i);
    if (!w)
        return;
    normal(w);
    // A window pushed above the workspace's top edge is moved down to y = 0.
    if (w->y() < 0)
        w->move(w->x(), 0);
    if (w->isHidden()) {
        if (i == 7 && m_postvinduer)
            m_postvinduer->vis_log(-1); // the log of the record the user worked on last
        w->show();
        w->raise();
        m_mdi->setActiveSubWindow(w);
        // The help window loads the start page only while it has no page yet.
        if (i == 11 && m_hjaelp_form->browser()->source().isEmpty())
            m_hjaelp_form->vis(hjaelpeadresse(m_s.programmappe, QString()));
    } else {
        w->hide();
    }
    opdater_knapper();
    opdater_afkrydsninger();
}

void MDIForm1::lampe_klik(int i)
{
    if (dialog_aaben())
        return;
    if (pegehjaelp()) {
        vis_hjaelpeemne(i == 11 ? menupunkt(Menupunkt::HjaelpenFoelgerMed).hjaelpeemne : QStringLiteral("knap.Lampe"),
                        true);
        return;
    }
    try {
        // Lamp 11 toggles help following along; the other lamps toggle a search filter only where
        // har_lampe allows it.
        if (i == 11) {
            skift_hjaelpen_foelger_med();
        } else if (m_soeg && har_lampe(i)) {
            lampeklik(*m_soeg, i);
            opdater_lamper();
        }
    } catch (const KorvoFejl &f) {
        fejl(f, "Minim_knap_LampeKlik");
    }
    opdater_afkrydsninger();
}

void MDIForm1::skift_hjaelpen_foelger_med()
{
    // Stored in the database, then applied to the helper, the session and lamp 11.
    const bool til = !m_hjaelp.foelger_med();
    gem_hjaelpen_flytter_med(m_s.db(), m_s.bruger, til);
    m_hjaelp.saet_foelger_med(til);
    m_s.indstillinger.hjaelpen_flytter_med = til;
    vinduesknap(11)->setStatus(til);
}

void MDIForm1::saet_soegestyring(Soegestyring *s)
{
    m_soeg = s;
    opdater_lamper();
}

void MDIForm1::opdater_lamper()
{
    // Lamps 0 to 10 show search state; 11 shows whether help follows along.
    for (int i = 0; i < 11; ++i)
        vinduesknap(i)->setStatus(m_soeg && har_lampe(i) && m_soeg->aktiv(i));
    vinduesknap(11)->setStatus(m_hjaelp.foelger_med());
    m_bjaelke->alleKriterier()->setStatus(m_soeg && alle_kriterier_aktive(*m_soeg));
}

// ---- Layouts -------------------------------------------------------------------------------

QSize MDIForm1::brugbart_omraade() const
{
    // The size inside the workspace's frame, which layouts are fitted to.
    return m_mdi->contentsRect().size();
}

void MDIForm1::anvend_opsaetning()
{
    // Hides every shown window, then places and shows the windows of the current layout. A layout
    // name not found leaves all windows closed.
    for (int i = 0; i < AntalVinduer; ++i) {
        if (QMdiSubWindow *w = vindue(i); w && !w->isHidden()) {
            normal(w);
            w->hide();
        }
    }
    if (isVisible() && !isMaximized() && !isFullScreen()) {
        // The window manager may size the window later; the layout follows once it has.
        showMaximized();
        m_anvend_ved_stoerrelse = true;
        QTimer::singleShot(2000, this, [this] { m_anvend_ved_stoerrelse = false; });
    }
    const std::optional<Opsaetningsraekke> r = m_lager.find(m_s.indstillinger.vinduesopsaetning);
    if (r) {
        QList<Vinduesplacering> placeringer;
        // Places for windows not built are dropped.
        for (const Vinduesplacering &p : laes_placeringer(r->data))
            if (vindue(p.tabel))
                placeringer << p;
        const QSize omraade = brugbart_omraade();
        auto placer_alle = [&](QSize o) {
            const QList<QRect> felter = placer(placeringer, o);
            QList<QRect> faktisk;
            for (qsizetype k = 0; k < placeringer.size(); ++k) {
                QMdiSubWindow *w = vindue(placeringer[k].tabel);
                w->setGeometry(felter[k]);
                // The geometry is read back because a window can end up other than asked for, for
                // example when a minimum size applies.
                faktisk << w->geometry();
            }
            return faktisk;
        };
        const QList<QRect> faktisk = placer_alle(omraade);
        const QSize mindre = uden_overhaeng(faktisk, omraade);
        // When uden_overhaeng gives a size other than the area, all windows are placed again in
        // that size.
        if (mindre != omraade)
            placer_alle(mindre);
        for (const Vinduesplacering &p : placeringer)
            vindue(p.tabel)->show();
    }
    aktiver_organiserende();
    opdater_knapper();
    opdater_afkrydsninger();
}

void MDIForm1::aktiver_organiserende()
{
    // The window shown last would otherwise be the active one (books, with the cursor in
    // "Forfatter"); work starts in the journals or the collections.
    QMdiSubWindow *w = vindue(organisering());
    // Activates the organising window, 0 or 2, if it is shown; the focus is left alone when it is
    // already inside it.
    if (!w || w->isHidden())
        return;
    m_mdi->setActiveSubWindow(w);
    QWidget *indhold = w->widget();
    if (!indhold || indhold->isAncestorOf(QApplication::focusWidget()))
        return;
    // Its first field takes the cursor.
    for (QWidget *f = indhold->nextInFocusChain(); f && f != indhold; f = f->nextInFocusChain()) {
        if (indhold->isAncestorOf(f) && (f->focusPolicy() & Qt::TabFocus) && f->isEnabled()
            && f->isVisibleTo(indhold)) {
            f->setFocus();
            return;
        }
    }
}

QString MDIForm1::opsaetningsdata() const
{
    // Records each shown, non-minimised window's place against the current area; skriv_placeringer
    // turns the list into the stored text.
    const QSize omraade = brugbart_omraade();
    QList<Vinduesplacering> p;
    for (int i = 0; i < AntalVinduer; ++i)
        if (QMdiSubWindow *w = vindue(i); w && !w->isHidden() && !w->isMinimized())
            p << placering(i, w->geometry(), omraade);
    return skriv_placeringer(p);
}

void MDIForm1::aabn_vinduer()
{
    // Each layout gets one checkable entry in this menu and one in the window bar's restore menu,
    // with the current layout checked.
    QMenu *m = menu(Menupunkt::Vinduesopsaetninger);
    // Deleted later: the item chosen is still delivering its click when the menus are rebuilt.
    const QList<QAction *> gamle = m->actions();
    for (qsizetype i = gamle.indexOf(m_opsaetninger_start) + 1; i < gamle.size(); ++i) {
        m->removeAction(gamle[i]);
        gamle[i]->deleteLater();
    }
    for (QAction *a : m_gendan_menu->actions()) {
        m_gendan_menu->removeAction(a);
        a->deleteLater();
    }
    const QString aktuel = m_s.indstillinger.vinduesopsaetning;
    for (const Opsaetningsraekke &r : m_lager.alle()) {
        for (QMenu *i : {m, m_gendan_menu}) {
            QAction *a = i->addAction(menutekst(r.navn));
            a->setCheckable(true);
            a->setChecked(r.navn == aktuel);
            a->setData(r.navn);
            const QString navn = r.navn;
            connect(a, &QAction::triggered, this, [this, navn] {
                if (pegehjaelp()) {
                    vis_hjaelpeemne(QStringLiteral("Vindue.En vinduesopsætning"), true);
                    // Rebuilt so the clicked entry's check mark, toggled by the click, again
                    // matches the current layout.
                    aabn_vinduer();
                    return;
                }
                try {
                    vaelg_opsaetning(navn);
                } catch (const KorvoFejl &f) {
                    fejl(f, "menu_vin_ops_Click");
                }
            });
        }
    }
}

void MDIForm1::vaelg_opsaetning(const QString &navn)
{
    // Choosing the current layout again still rebuilds the menus and applies it afresh.
    if (navn != m_s.indstillinger.vinduesopsaetning) {
        m_lager.saet_aktuel(navn);
        m_s.indstillinger.vinduesopsaetning = navn;
    }
    aabn_vinduer();
    anvend_opsaetning();
}

Opsaetningsdialog MDIForm1::opsaetningsdialog()
{
    return {m_lager, m_m, spoerg_tekst};
}

void MDIForm1::gem_opsaetning_menu(bool som)
{
    Opsaetningsdialog d = opsaetningsdialog();
    const QString placeringer = opsaetningsdata();
    // nullopt means the dialog was cancelled; otherwise the saved name becomes current and is
    // applied.
    const std::optional<QString> navn = som ? gem_opsaetning_som(d, placeringer)
                                            : gem_opsaetning(d, m_s.indstillinger.vinduesopsaetning, placeringer);
    if (!navn)
        return;
    m_s.indstillinger.vinduesopsaetning = *navn;
    aabn_vinduer();
    anvend_opsaetning();
}

void MDIForm1::slet_opsaetning_menu()
{
    Opsaetningsdialog d = opsaetningsdialog();
    if (!slet_opsaetning(d, m_s.indstillinger.vinduesopsaetning))
        return;
    // The name stays current: the windows stay closed until another layout is chosen.
    aabn_vinduer();
    anvend_opsaetning();
}

void MDIForm1::skaerm_aendret()
{
    if (!isVisible())
        return;
    try {
        // Going to normal and back to maximised makes the window fill the changed screen before
        // the layout is applied.
        showNormal();
        showMaximized();
        anvend_opsaetning();
    } catch (const KorvoFejl &f) {
        fejl(f, "MDIForm_Resize");
    }
}

// ---- Help, notes, status line --------------------------------------------------------------

void MDIForm1::saet_pegehjaelp(bool til)
{
    m_hjaelp.saet_pegehjaelp(til);
    m_esc->setEnabled(til);
    // Under pointer help every visible item can be pointed at, also those not built yet.
    for (auto it = m_handlinger.cbegin(); it != m_handlinger.cend(); ++it)
        it.value()->setEnabled(til || menupunkt(Menupunkt(it.key())).bygget);
    // While pointer help is on, buttons of windows not built yet are enabled too.
    opdater_knapper();
    if (til)
        setCursor(Qt::WhatsThisCursor);
    else
        unsetCursor();
    opdater_afkrydsninger();
}

void MDIForm1::vis_hjaelpeemne(const QString &emne, bool bedt_om)
{
    const bool synligt = !m_hjaelpevindue->isHidden();
    // skal_vise decides from the topic, whether the window is shown and whether the user asked.
    if (!m_hjaelp.skal_vise(emne, synligt, bedt_om))
        return;
    QWidget *fokus = QApplication::focusWidget();
    if (!synligt) {
        m_hjaelpevindue->show();
        m_hjaelpevindue->raise();
    }
    m_hjaelp_form->vis(hjaelpeadresse(m_s.programmappe, emne));
    // Focus goes back to the widget that had it, so help does not take the cursor from the user's
    // field unless the browser itself had it.
    if (fokus && fokus != m_hjaelp_form->browser())
        fokus->setFocus();
    opdater_knapper();
    opdater_afkrydsninger();
}

void MDIForm1::tilfoej_note(const QString &html)
{
    try {
        m_blok->tilfoej(html);
    } catch (const KorvoFejl &f) {
        fejl(f, "tilfoej_note");
    }
    // A failed add is reported, yet the pad is still shown.
    if (m_blokvindue->isHidden()) {
        m_blokvindue->show();
        m_blokvindue->raise();
    }
    opdater_knapper();
}

void MDIForm1::vent(const QString &tekst, const QString &ekstra, int procent)
{
    // An empty text keeps the previous status; ekstra is added after it in the title.
    if (!tekst.isEmpty())
        m_status = tekst;
    setWindowTitle(QStringLiteral("Korvo  -  ") + m_status + QStringLiteral("   ") + ekstra);
    if (!m_venter) {
        // m_venter pushes the wait cursor only once however often vent is called, so the single
        // restore in gendan_titel undoes it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_venter = true;
    }
    if (procent >= 0) {
        m_fremdrift->setValue(std::clamp(procent, 0, 100));
        m_fremdrift->show();
    }
    // Lets title, cursor and bar paint during long work.
    QCoreApplication::processEvents();
}

void MDIForm1::gendan_titel()
{
    // Ends the waiting state; when not waiting, it only resets the title and the status.
    saet_titel(m_s.programtitel);
    m_status.clear();
    m_fremdrift->hide();
    if (m_venter) {
        QApplication::restoreOverrideCursor();
        m_venter = false;
    }
}

void MDIForm1::saet_titel(const QString &titel)
{
    setWindowTitle(QStringLiteral("Korvo  -  ") + titel);
}

// ---- Events --------------------------------------------------------------------------------

void MDIForm1::closeEvent(QCloseEvent *e)
{
    // Edited records first: a cancelled save question, or a failed save, keeps the program open.
    try {
        if (m_postvinduer && !m_postvinduer->tjek_alle()) {
            e->ignore();
            return;
        }
    } catch (const KorvoFejl &f) {
        fejl(f, "MDIForm_QueryUnload");
        e->ignore();
        return;
    }
    try {
        // The notes are saved here; when that fails, the failure is reported and the program still
        // closes.
        m_blok->gem();
    } catch (const KorvoFejl &f) {
        fejl(f, "MDIForm_Unload");
    }
    // The caller's hook runs last, after the notes have been saved.
    if (ved_afslutning)
        ved_afslutning();
    e->accept();
}

void MDIForm1::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // A minimised window is not laid out again.
    if (isMinimized())
        return;
    m_bjaelke->omlaeg(width());
    // The flag from anvend_opsaetning is used up by the first resize that finds the window
    // maximised.
    if (m_anvend_ved_stoerrelse && isMaximized()) {
        m_anvend_ved_stoerrelse = false;
        try {
            anvend_opsaetning();
        } catch (const KorvoFejl &f) {
            fejl(f, "MDIForm_Resize");
        }
    }
}

bool MDIForm1::eventFilter(QObject *o, QEvent *e)
{
    if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && qobject_cast<QMdiSubWindow *>(o)) {
        // Closing a window with its own button is the same as a click on its window button.
        opdater_knapper();
        opdater_afkrydsninger();
        // The workspace reckons its scroll bars again only when a window moves or changes size,
        // not when one is shown or hidden: a closed window would leave its scroll bars behind.
        auto *w = static_cast<QWidget *>(o);
        // The same old and new position is sent as a move event to make the workspace reckon its
        // scroll bars again.
        QMoveEvent flyt(w->pos(), w->pos());
        QCoreApplication::sendEvent(w, &flyt);
    }
    // Events are never consumed here; the base class gets each one.
    return QMainWindow::eventFilter(o, e);
}

} // namespace korvo::app
