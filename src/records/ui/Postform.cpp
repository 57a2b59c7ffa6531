/*
 * Builds and runs a record window's form for a Postvindue controller. Each visible field gets a
 * control (combo box, Listeboks or text box) and a Felthoved header, with a NavPanel along the top
 * and, on demand, a Tabelskema grid. User input passes through eventFilter and the controls'
 * signals to the controller, wrapped in haandter so a KorvoFejl is shown rather than thrown.
 * Changes come back through post_vist, felt_aendret, felt_tekst_rettet and knapper_aendret to
 * vis_post, vis_felt and vis_knapper. While the form writes into its own controls, m_opdaterer is
 * set, so the change signals this causes are not sent back to the controller.
 */
#include "records/ui/Postform.h"

#include "db/Recordset.h"
#include "meta/Feltkatalog.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Aktoerer.h"
#include "records/Flytning.h"
#include "records/Gemning.h"
#include "records/Postvindue.h"
#include "records/Samlinger.h"
#include "records/Tabelmodel.h"
#include "records/Tastatur.h"
#include "records/Typeskift.h"
#include "records/Vaerditekst.h"
#include "records/Valgmodus.h"
#include "records/ui/Dialogvagt.h"
#include "records/ui/Felthoved.h"
#include "records/ui/FormFlyt.h"
#include "records/ui/Kolonnehoveder.h"
#include "records/ui/Listeboks.h"
#include "records/ui/NavPanel.h"
#include "records/ui/Tabelskema.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace korvo::records {

namespace {

// Positions are kept in twips and converted to pixels only when controls are placed.
constexpr int TwipsPrPixel = 15;

// Rounds to the nearest pixel, e.g. 315 twips gives 21 px and 210 twips gives 14 px.
int px(double twips)
{
    return int(twips / TwipsPrPixel + 0.5);
}

// A field number and its left, top, width and height in twips; its header is placed in the 210
// twips just above the top.
struct Placering
{
    int felt;
    double l, t, w, h;
};

// The handler of a user's action shows a failure instead of letting it leave the event loop,
// which would end the program and lose what the user typed.
template<class F> void haandter(Postvindue &k, const char *procedure, F &&f)
{
    try {
        f();
    } catch (const korvo::KorvoFejl &e) {
        // Only KorvoFejl is caught; when no message service is set, the failure is dropped without
        // a word.
        if (platform::Meddelelser *m = k.omgivelser().meddelelser)
            m->fejl(e.tekst(), QStringLiteral("Fejl i Formstyring.") + QLatin1String(procedure));
    }
}

QString stylesheet_for(const Farve &f)
{
    return QStringLiteral("background-color: rgb(%1,%2,%3);").arg(f.roed).arg(f.groen).arg(f.blaa);
}

} // namespace

// Object names per table number; a number not listed gets "Form" followed by the number, e.g. 9
// gives "Form9".
QString Postform::registernavn(int tabel)
{
    switch (tabel) {
    case 0: return QStringLiteral("FormJournaler");
    case 1: return QStringLiteral("FormMateriale");
    case 2: return QStringLiteral("FormSamlinger");
    case 3: return QStringLiteral("FormMMViser");
    case 4: return QStringLiteral("FormAktoerer");
    case 5: return QStringLiteral("FormBogsamling");
    case 6: return QStringLiteral("FormFiler");
    case 7: return QStringLiteral("FormLog");
    case 12: return QStringLiteral("FormFortryd");
    case 13: return QStringLiteral("FormBrugere");
    case 14: return QStringLiteral("FormSkabelon_J");
    case 15: return QStringLiteral("FormSkabelon_M");
    case 16: return QStringLiteral("FormSkabelon_S");
    default: return QStringLiteral("Form%1").arg(tabel);
    }
}

Postform::Postform(Postvindue &kontrol, const QString &skrifttype, int skriftstoerrelse, QWidget *parent)
    : QWidget(parent)
    , m_kontrol(kontrol)
    , m_panel(new NavPanel(this))
    , m_skrifttype(skrifttype)
    , m_skriftstoerrelse(skriftstoerrelse)
{
    setObjectName(registernavn(kontrol.tabel()));
    m_panel->setObjectName(QStringLiteral("navPanel"));
    byg();
    const meta::Designstoerrelse d = meta::feltvariable().tabel(kontrol.tabel()).designstoerrelse();
    // The design size in pixels plus an 8 px margin, e.g. 4500 by 3000 twips gives 308 by 208 px.
    setMinimumSize(px(d.bredde) + 8, px(d.hoejde) + 8);

    connect(m_panel, &NavPanel::NavClick, this,
            [this](int knap) { haandter(m_kontrol, "Navpanel_NavClick", [&] { m_kontrol.naviger(knap); }); });
    connect(m_panel, &NavPanel::LaasClick, this,
            [this] { haandter(m_kontrol, "låsning", [&] { laasning(m_kontrol); }); });
    m_panel->setKnapTabelEnabled(true);
    m_panel->setKnapKolbredEnabled(true);
    connect(m_panel, &NavPanel::TabelClick, this,
            [this] { haandter(m_kontrol, "placer_felter", [&] { tabelklik(); }); });
    // Has an effect only once the grid has been created by a first switch to table view.
    connect(m_panel, &NavPanel::SaetKolonneBredde, this, [this] {
        if (m_tabel)
            m_tabel->standardbredder();
    });
    // A newly opened record set counts as not loaded into the grid, so tabelklik asks again before
    // filling it with many rows.
    connect(&m_kontrol, &Postvindue::saet_aabnet, this, [this] { m_tabel_fyldt = false; });
    // Only table 1 turns the OK text button into a move button.
    if (kontrol.tabel() == 1) {
        m_panel->setKnapTekstOK(QStringLiteral("Flyt"));
        m_panel->setKnapTekstOKTooltip(QStringLiteral("Flyt materialet til en anden journal"));
        connect(m_panel, &NavPanel::TekstknapOK, this, [this] { haandter(m_kontrol, "Flyt", [&] { flyt(); }); });
    }
    connect(m_panel, &NavPanel::NavMouseDown, this, [this](int) { Q_EMIT aktiveret(m_kontrol.tabel()); });
    connect(&m_kontrol, &Postvindue::post_vist, this, &Postform::vis_post);
    connect(&m_kontrol, &Postvindue::felt_aendret, this, &Postform::vis_felt);
    // Rewrites one field from the controller; m_opdaterer keeps the refill from being reported
    // back as a user change through activated or textChanged.
    connect(&m_kontrol, &Postvindue::felt_tekst_rettet, this, [this](int nr) {
        if (auto *c = qobject_cast<QComboBox *>(m_kontroller.value(nr)); c && m_kontrol.felt(nr)) {
            m_opdaterer = true;
            c->clear();
            for (const Valgmulighed &v : m_kontrol.felt(nr)->valg)
                c->addItem(v.tekst, v.data);
            c->setCurrentIndex(c->findData(m_kontrol.felt(nr)->valgt));
            m_opdaterer = false;
            return;
        }
        auto *t = qobject_cast<QTextEdit *>(m_kontroller.value(nr));
        const Feltvisning *f = m_kontrol.felt(nr);
        // Listeboks controls are left alone here; they redraw through vis().
        if (!t || !f || qobject_cast<Listeboks *>(t))
            return;
        m_opdaterer = true;
        t->setPlainText(f->tekst);
        // The caret is put at the end after the text is replaced.
        t->moveCursor(QTextCursor::End);
        m_opdaterer = false;
    });
    connect(&m_kontrol, &Postvindue::knapper_aendret, this, &Postform::vis_knapper);
    // The records could not be read (the window stays empty): say why instead of staying silent.
    connect(&m_kontrol, &Postvindue::fejl, this, [this](const QString &tekst, const QString &titel) {
        if (platform::Meddelelser *m = m_kontrol.omgivelser().meddelelser)
            m->fejl(tekst, titel);
    });
    // Only table 4 has the duplicate line and its timer.
    if (kontrol.tabel() == 4) {
        // Likely duplicates of a name being typed, under the name field, so none is made twice.
        m_dubletter = new QLabel(this);
        m_dubletter->setObjectName(QStringLiteral("dubletter"));
        m_dubletter->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0)"));
        m_dubletter->hide();
        m_dublettimer = new QTimer(this);
        m_dublettimer->setSingleShot(true);
        // Single-shot and restarted on every change to field 2, so the search runs once typing
        // pauses for 250 ms.
        m_dublettimer->setInterval(250);
        connect(m_dublettimer, &QTimer::timeout, this, &Postform::vis_dubletter);
        connect(&m_kontrol, &Postvindue::post_vist, this, &Postform::vis_dubletter);
    }
    vis_post();
}

void Postform::vis_dubletter()
{
    // Names are looked up only while field 2 has snavs set and text that is not blank; otherwise
    // the list stays empty and the label is hidden.
    const Feltvisning *f = m_kontrol.felt(2);
    QStringList navne;
    if (f && f->snavs && !f->tekst.trimmed().isEmpty()) {
        for (const Dubletforslag &d : mulige_dubletter(m_kontrol.db(), f->tekst, m_kontrol.aktuelt_autonr(), 4)) {
            navne << (d.titel.isEmpty() ? d.navn : d.navn + QStringLiteral(" (") + d.titel + QLatin1Char(')'));
        }
    }
    m_dubletter->setText(QStringLiteral("Findes måske allerede: ") + navne.join(QStringLiteral("; ")));
    m_dubletter->setToolTip(QStringLiteral("Aktører i registret med samme eller næsten samme navn:\n")
                            + navne.join(QLatin1Char('\n'))
                            + QStringLiteral("\nBrug den eksisterende i stedet for at oprette en ny."));
    m_dubletter->setVisible(!navne.isEmpty());
}

// One and a half times the design size, e.g. a design width of 6000 twips gives 600 px.
QSize Postform::startstoerrelse() const
{
    const meta::Designstoerrelse d = meta::feltvariable().tabel(m_kontrol.tabel()).designstoerrelse();
    return {px(d.bredde * 1.5), px(d.hoejde * 1.5)};
}

QWidget *Postform::kontrolTilFelt(int nr) const
{
    return m_kontroller.value(nr);
}

// Picks each field's control by its type: a combo box for choice lists and years, a Listeboks for
// element-table types, and a text box for all others. Fields whose definition is not shown are
// skipped, so they have no control or header and lookups by their number return null.
void Postform::byg()
{
    QFont felt_font(m_skrifttype, m_skriftstoerrelse);
    for (const Feltvisning &f : m_kontrol.felter()) {
        if (!f.def.vises())
            continue;
        const int nr = f.def.nummer;
        QWidget *w = nullptr;
        if (f.def.type == meta::Felttype::Valgliste || f.def.type == meta::Felttype::Aarstal) {
            auto *c = new QComboBox(this);
            // Only activated, the user's choice, is forwarded, with the item's data as a 64-bit
            // number.
            connect(c, &QComboBox::activated, this, [this, c, nr](int i) {
                if (!m_opdaterer)
                    haandter(m_kontrol, "Combo_Click",
                             [&] { m_kontrol.valg_aendret(nr, c->itemData(i).toLongLong()); });
            });
            c->installEventFilter(this);
            if (f.def.type == meta::Felttype::Aarstal) {
                // A year may be typed as well as chosen.
                c->setEditable(true);
                // NoInsert keeps typed years out of the list; the typed text goes to the
                // controller when editing finishes.
                c->setInsertPolicy(QComboBox::NoInsert);
                c->lineEdit()->installEventFilter(this);
                connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c, nr] {
                    if (!m_opdaterer)
                        haandter(m_kontrol, "Combo_Change", [&] { m_kontrol.aarstal_skrevet(nr, c->currentText()); });
                });
            }
            w = c;
        } else if (meta::fyldes_fra_elementtabel(f.def.type)) {
            auto *l = new Listeboks(m_kontrol, f.def, this);
            connect(l, &Listeboks::linje_aktiveret, this,
                    [this, nr](int art, qint64 autonr) { Q_EMIT elementlinje_aktiveret(nr, art, autonr); });
            connect(l, &Listeboks::ny_linje, this, &Postform::ny_elementlinje);
            connect(l, &Listeboks::linje_slettet, this,
                    [this](int art) { Q_EMIT elementlinje_slettet(m_kontrol.tabel(), art); });
            connect(l, &Listeboks::gaa_til_post, this, &Postform::gaa_til_post);
            connect(l, &Listeboks::vis_i_vindue, this, &Postform::vis_i_vindue);
            l->installEventFilter(this);
            w = l;
        } else {
            auto *t = new QTextEdit(this);
            t->setAcceptRichText(false);
            t->setTabChangesFocus(true);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            // textChanged also fires when the form sets the text itself, which is why m_opdaterer
            // is tested here.
            connect(t, &QTextEdit::textChanged, this, [this, t, nr] {
                if (!m_opdaterer)
                    haandter(m_kontrol, "Text_Change", [&] { m_kontrol.tekst_aendret(nr, t->toPlainText()); });
                // The duplicate timer exists only for table 4; it restarts even during the form's
                // own updates, so a newly shown name is checked too.
                if (m_dublettimer && nr == 2)
                    m_dublettimer->start();
            });
            t->installEventFilter(this);
            // Mouse events go to the viewport, so it is filtered as well, for the double-click
            // handling in eventFilter.
            t->viewport()->installEventFilter(this);
            t->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(t, &QWidget::customContextMenuRequested, this, [this, t, nr](const QPoint &p) {
                QMenu *m = lav_feltmenu(nr);
                if (!m)
                    return;
                m->setAttribute(Qt::WA_DeleteOnClose);
                // The request's position is in viewport coordinates for a scroll area, hence
                // mapping from the viewport; WA_DeleteOnClose frees each menu after use.
                m->popup(t->viewport()->mapToGlobal(p));
            });
            w = t;
        }
        w->setObjectName(QStringLiteral("felt%1").arg(nr));
        w->setFont(felt_font);
        auto *h = new Felthoved(this);
        h->setObjectName(QStringLiteral("felthoved%1").arg(nr));
        h->setCaption(f.def.overskrift);
        h->setCaptionKort(f.def.kort_overskrift);
        h->setKnapPlus(f.def.plusknap);
        h->setKnapMinus(f.def.minusknap);
        // The search button is shown for every non-negative table number.
        h->setKnapSoeg(m_kontrol.tabel() >= 0);
        if (f.def.type == meta::Felttype::Begivenhedsliste)
            connect(h, &Felthoved::plusknap, this, [this](bool) { Q_EMIT ny_begivenhed(m_kontrol.tabel()); });
        if ((m_kontrol.tabel() == 1 || m_kontrol.tabel() == 2) && f.def.type == meta::Felttype::Posttype)
            connect(h, &Felthoved::plusknap, this,
                    [this](bool) { haandter(m_kontrol, "plusknap", [&] { vaelg_type(); }); });
        if (f.def.type == meta::Felttype::Elementliste && f.def.plusknap) {
            // Links, addresses and employments are made in the event editor, as events are.
            const int art = f.def.listeart;
            connect(h, &Felthoved::plusknap, this, [this, art](bool) {
                // A new element is asked for only when there is a record to hold it.
                if (m_kontrol.har_post())
                    Q_EMIT nyt_element(m_kontrol.tabel(), art);
            });
        }
        if (auto *l = qobject_cast<Listeboks *>(w); l && f.def.minusknap)
            connect(h, &Felthoved::MinusKnap, l, [this, l] { haandter(m_kontrol, "minusknap", [&] { l->minus(); }); });
        // The controls and headers are keyed by field number; all later lookups, layout and
        // refreshes go through these two maps.
        m_kontroller.insert(nr, w);
        m_hoveder.insert(nr, h);
    }
}

bool Postform::eventFilter(QObject *o, QEvent *e)
{
    // Double-clicks on a text box's viewport are announced with the field number, whatever the
    // handling further down does.
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (auto it = m_kontroller.cbegin(); it != m_kontroller.cend(); ++it) {
            auto *t = qobject_cast<QTextEdit *>(it.value());
            if (t && t->viewport() == o)
                Q_EMIT felt_dobbeltklikket(it.key());
        }
    }
    // Focus reaching any filtered control makes this window's table the active one.
    if (e->type() == QEvent::FocusIn)
        Q_EMIT aktiveret(m_kontrol.tabel());
    if (e->type() == QEvent::MouseButtonDblClick) {
        // A text box's viewport gets the mouse.
        auto *t = qobject_cast<QTextEdit *>(o ? o->parent() : nullptr);
        const int nr = m_kontroller.key(t, -1);
        // -1 when the object is not a field's text box; the event is consumed only if dobbeltklik
        // handled it.
        if (t && nr >= 0 && !qobject_cast<Listeboks *>(t) && dobbeltklik(nr, t))
            return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // The window's keys come before the field's own (the old key preview).
        if (tastatur(k))
            return true;
        auto *t = qobject_cast<QTextEdit *>(o);
        const int nr = m_kontroller.key(qobject_cast<QWidget *>(o), -1);
        if (t && nr >= 0 && !qobject_cast<Listeboks *>(t) && tastehaendelse(nr, t, k))
            return true;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            const Feltvisning *f = m_kontrol.felt(nr);
            // Enter confirms a number; one-line fields take no line breaks.
            if (f && (f->def.type == meta::Felttype::Identnummer || f->def.type == meta::Felttype::Samlingsnummer)) {
                haandter(m_kontrol, "boxstyr", [&] { m_kontrol.bekraeft_nummer(nr); });
                return true;
            }
            // placer_felter sets NoWrap on fields one line high, so there Enter is dropped rather
            // than adding a line break.
            if (t && t->lineWrapMode() == QTextEdit::NoWrap)
                return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Postform::vis_laasebesked()
{
    if (platform::Meddelelser *m = m_kontrol.omgivelser().meddelelser) {
        const Besked b = laasebesked(m_kontrol.omgivelser().rettigheder);
        m->advarsel(b.tekst, b.titel);
    }
}

bool Postform::tastehaendelse(int nr, QTextEdit *t, const QKeyEvent *k)
{
    const Feltvisning *f = m_kontrol.felt(nr);
    if (!f)
        return false;
    // A field counts as locked only with a record, when it is a data field and felt_laast holds.
    const bool laast = m_kontrol.har_post() && f->datafelt && felt_laast(m_kontrol);
    // Ctrl+D exactly, ignoring the keypad flag. On a locked field it may show the lock message and
    // restores the stored text. On an editable memo field it opens the keyword list through the
    // hook. It is consumed in every case.
    if (k->key() == Qt::Key_D && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        if (laast) {
            if (m_laasebeskeder.skal_vises(m_kontrol.tabel(), nr))
                vis_laasebesked();
            m_opdaterer = true;
            saet_tekst(t, *f);
            m_opdaterer = false;
        } else if (f->memo && !t->isReadOnly() && m_kroge.stikordsliste) {
            haandter(m_kontrol, "tastatur", [&] { m_kroge.stikordsliste(t); });
        }
        return true;
    }
    // Keys that do not change text, such as moving the caret, pass through even on a locked field.
    if (!er_redigeringstast(k->key(), k->modifiers(), k->text()))
        return false;
    // In tables 0 to 6, typing with no record brings a warning and the key is consumed.
    if (!m_kontrol.har_post() && m_kontrol.tabel() >= 0 && m_kontrol.tabel() <= 6) {
        if (platform::Meddelelser *m = m_kontrol.omgivelser().meddelelser)
            m->advarsel(QStringLiteral("Du kan ikke skrive i dette felt, før du har tilføjet en post at skrive i."));
        return true;
    }
    // Only an attempt to change a locked field brings the message; moving about in it does not.
    if (laast) {
        vis_laasebesked();
        return true;
    }
    return false;
}

bool Postform::dobbeltklik(int nr, QTextEdit *t)
{
    const Feltvisning *f = m_kontrol.felt(nr);
    // Only a free-text memo field of a shown record takes part; everything else keeps the normal
    // double-click.
    if (!f || !m_kontrol.har_post() || f->def.type != meta::Felttype::Fritekst || !f->memo)
        return false;
    if (f->datafelt && felt_laast(m_kontrol)) {
        vis_laasebesked();
        return true;
    }
    if (t->isReadOnly() || !m_kroge.stikordsliste)
        return false;
    bool aabnet = false;
    haandter(m_kontrol, "boxstyr", [&] { aabnet = m_kroge.stikordsliste(t); });
    // Without a point on the line the double-click selects a word as usual.
    return aabnet;
}

QMenu *Postform::lav_feltmenu(int nr)
{
    const Feltvisning *f = m_kontrol.felt(nr);
    auto *t = qobject_cast<QTextEdit *>(m_kontroller.value(nr));
    if (!f || !t || qobject_cast<Listeboks *>(t))
        return nullptr;
    // The menu is read-only when there is no record or the data field is locked.
    const Feltmenu fm = feltmenu(*f, !m_kontrol.har_post() || (f->datafelt && felt_laast(m_kontrol)));
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("feltmenu"));
    const bool markering = t->textCursor().hasSelection();
    // Each action is connected with t as context, so its connection ends if the text box is
    // destroyed.
    const auto punkt = [&](const QString &tekst, const char *navn, bool til, std::function<void()> g) {
        QAction *a = menu->addAction(tekst);
        a->setObjectName(QLatin1String(navn));
        a->setEnabled(til);
        connect(a, &QAction::triggered, t, std::move(g));
        return a;
    };
    // Cut, delete and paste follow the write flag klip; copy follows kopier; select all is always
    // on.
    punkt(QStringLiteral("&Klip"), "klip", fm.klip && markering, [t] { t->cut(); });
    punkt(QStringLiteral("K&opiér"), "kopier", fm.kopier && markering, [t] { t->copy(); });
    punkt(QStringLiteral("Sle&t"), "slet", fm.klip && markering, [t] { t->textCursor().removeSelectedText(); });
    punkt(QStringLiteral("Sæt &ind"), "saetInd", fm.klip && t->canPaste(), [t] { t->paste(); });
    punkt(QStringLiteral("Markér &alt"), "markerAlt", true, [t] { t->selectAll(); });
    if (fm.dispositioner && m_kroge.dispositionsmenuer) {
        menu->addSeparator();
        QMenu *p = menu->addMenu(QStringLiteral("Indsæt &dispositionspunkt"));
        QMenu *l = menu->addMenu(QStringLiteral("Indsæt fra &liste"));
        p->setObjectName(QStringLiteral("dispositionspunkt"));
        l->setObjectName(QStringLiteral("fraListe"));
        haandter(m_kontrol, "boxstyr", [&] { m_kroge.dispositionsmenuer(p, l, t); });
    }
    if (fm.find_nummer && m_kroge.find_nummer) {
        menu->addSeparator();
        // Field and text box are looked up again by number when the action runs, not kept from
        // when the menu was built.
        punkt(QStringLiteral("Find et gyldigt nummer"), "findNummer", true, [this, nr] {
            haandter(m_kontrol, "boxstyr", [&] {
                const Feltvisning *g = m_kontrol.felt(nr);
                auto *tt = qobject_cast<QTextEdit *>(m_kontroller.value(nr));
                if (!g || !tt)
                    return;
                const qint64 n = m_kroge.find_nummer(m_kontrol, *g);
                // Zero or less means no number was found, and the field is left unchanged.
                if (n <= 0)
                    return;
                tt->setPlainText(QString::number(n));
                tt->moveCursor(QTextCursor::End);
                // The number was proposed as free: it is confirmed as Enter would.
                m_kontrol.bekraeft_nummer(nr);
            });
        });
    }
    return menu;
}

void Postform::flyt()
{
    // Saved first, so the move never carries unsaved edits along.
    if (!m_kontrol.har_post() || !m_kontrol.naviger(Gem) || m_kontrol.snavset())
        return;
    // Taken after the save, before the dialog, so the move applies to the record the user saw.
    const qint64 materiale = m_kontrol.aktuelt_autonr();
    FormFlyt dialog(m_kontrol.db(), window());
    int svar = QDialog::Rejected;
    {
        // The guard lives only while the dialog runs; its block ends right after exec.
        Dialogvagt vagt(m_kontrol.omgivelser().dialoger, &dialog);
        svar = dialog.exec();
    }
    // A journal of 0 counts as no choice, and nothing is moved.
    if (svar != QDialog::Accepted || dialog.valgt_journal() == 0)
        return;
    try {
        flyt_materiale(m_kontrol.db(), materiale, dialog.valgt_journal(), m_kontrol.omgivelser().bruger,
                       m_kontrol.omgivelser().rettigheder);
    } catch (const korvo::KorvoFejl &f) {
        if (m_kontrol.omgivelser().meddelelser)
            m_kontrol.omgivelser().meddelelser->advarsel(f.beskrivelse(), QStringLiteral("Flyt materiale"));
        return;
    }
    // After a move the row set is reread and the controller told, before the record is shown
    // again.
    if (m_kontrol.recordset()) {
        m_kontrol.recordset()->genindlaes();
        m_kontrol.raekker_genlaest();
    }
    m_kontrol.genvis();
}

void Postform::vaelg_type()
{
    platform::Meddelelser *med = m_kontrol.omgivelser().meddelelser;
    // Checked in order: selection mode, a record, rights above zero, then a successful save. The
    // first failing check ends the call, with a message for the first and third.
    if (m_valgmodus) {
        if (med)
            med->information(ikke_tilgaengelig_under_valg(m_kontrol.tabel()));
        return;
    }
    if (!m_kontrol.har_post())
        return;
    if (m_kontrol.omgivelser().rettigheder <= 0) {
        if (med)
            med->advarsel(QStringLiteral("Du har ikke rettigheder til at foretage ændringer i Korvo."));
        return;
    }
    if (!m_kontrol.naviger(Gem) || m_kontrol.snavset())
        return;
    const bool samling = m_kontrol.tabel() == 2;
    const QString titel = samling ? QStringLiteral("Samlingstyper") : QStringLiteral("Materialetyper");
    // A plain list of the types until the type window of the registers joins.
    QDialog dialog(window());
    dialog.setObjectName(samling ? QStringLiteral("FormSamlingstyper") : QStringLiteral("FormMaterialetyper"));
    dialog.setWindowTitle(titel);
    auto *liste = new QListWidget(&dialog);
    liste->setObjectName(QStringLiteral("typeliste"));
    // The record's current type is preselected by comparing its autonr with each list entry.
    const qint64 nu
        = m_kontrol.kolonne(samling ? QStringLiteral("Samlingstype") : QStringLiteral("Materialetype")).toLongLong();
    for (const Typevalg &t : samling ? samlingstyper(m_kontrol.db()) : materialetyper(m_kontrol.db())) {
        auto *punkt = new QListWidgetItem(t.tekst, liste);
        punkt->setData(Qt::UserRole, t.autonr);
        if (t.autonr == nu)
            liste->setCurrentItem(punkt);
    }
    auto *knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    knapper->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annullér"));
    connect(knapper, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(knapper, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A double-click on a type accepts the dialog, like OK.
    connect(liste, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto *lag = new QVBoxLayout(&dialog);
    lag->addWidget(liste);
    lag->addWidget(knapper);
    int svar = QDialog::Rejected;
    {
        Dialogvagt vagt(m_kontrol.omgivelser().dialoger, &dialog);
        svar = dialog.exec();
    }
    if (svar != QDialog::Accepted || !liste->currentItem())
        return;
    const qint64 valgt = liste->currentItem()->data(Qt::UserRole).toLongLong();
    try {
        if (samling) {
            const Samlingstypeskift r
                = skift_samlingstype(m_kontrol.db(), m_kontrol.aktuelt_autonr(), valgt, m_kontrol.omgivelser().bruger);
            // A change of collection type may renumber the collection, e.g. letter B with old
            // number 12 taken gives "B12 was taken, now B15"; an unchanged number brings no
            // message.
            if (r.skiftet && r.nyt_nummer != r.gammelt_nummer && med)
                med->information(QStringLiteral("Nummeret %1%2 var optaget, så samlingen har fået nummeret %3%4.")
                                     .arg(r.nyt_bogstav)
                                     .arg(r.gammelt_nummer)
                                     .arg(r.nyt_bogstav)
                                     .arg(r.nyt_nummer),
                                 titel);
        } else {
            skift_materialetype(m_kontrol.db(), m_kontrol.aktuelt_autonr(), valgt, m_kontrol.omgivelser().bruger);
        }
    } catch (const korvo::KorvoFejl &f) {
        if (med)
            med->advarsel(f.beskrivelse(), titel);
        return;
    }
    if (m_kontrol.recordset())
        m_kontrol.recordset()->genindlaes();
    m_kontrol.genvis();
    // Emitted after the new type is shown, with this window's table number.
    Q_EMIT type_skiftet(m_kontrol.tabel());
}

void Postform::keyPressEvent(QKeyEvent *e)
{
    if (tastatur(e))
        return;
    QWidget::keyPressEvent(e);
}

bool Postform::tastatur(const QKeyEvent *e)
{
    // The panel takes no focus: its buttons are reached from the window's keys.
    const std::optional<Tastevalg> v = tastevalg(e->key(), e->modifiers());
    if (!v)
        return false;
    // An enabled button is clicked, with the same signals as a mouse click. Otherwise navigation
    // runs directly, unless the key is meant only for an active button.
    if (m_panel->knapEnabled(v->knap))
        m_panel->klik(v->knap);
    else if (!v->kun_naar_aktiv)
        haandter(m_kontrol, "tastatur", [&] { m_kontrol.naviger(v->knap); });
    // Consumed also when its button is off: Alt+S would otherwise type an "s" into the field.
    return true;
}

void Postform::saet_tabelvisning(bool paa)
{
    // Goes through the button so the same TabelClick handling runs; nothing happens when the state
    // already matches.
    if (m_panel->tabelPaa() != paa)
        m_panel->klik(NavPanel::Tabel);
}

void Postform::tabelklik()
{
    // The panel's tabelPaa decides whether this turns the grid on or off.
    if (m_panel->tabelPaa()) {
        const int antal = m_kontrol.antal();
        // The question comes only with more than 99 records (100 asks, 99 does not), a grid not
        // yet filled since opening, and a message service. Declining turns the button back off.
        if (!m_tabel_fyldt && antal > 99 && m_kontrol.omgivelser().meddelelser
            && !m_kontrol.omgivelser().meddelelser->spoerg(
                QStringLiteral("Der er %1 poster i denne tabel, så det kommer til at tage tid at indlæse dem i "
                               "skemaet  -  er du sikker på at du vil fortsætte?")
                    .arg(antal))) {
            m_panel->setTabelPaa(false);
            return;
        }
        m_tabel_fyldt = true;
        // The grid is created once and kept for later switches.
        if (!m_tabel) {
            m_tabel = new Tabelskema(m_kontrol, this);
            m_tabel->setFont(QFont(m_skrifttype, m_skriftstoerrelse));
            m_tabel->installEventFilter(this);
            connect(m_tabel, &Tabelskema::felt_valgt, this, [this](int) { Q_EMIT aktiveret(m_kontrol.tabel()); });
        }
    } else if (m_tabel) {
        // Hiding takes the focus from an open cell editor, which hands its text to the field.
        m_tabel->hide();
        // Hidden first, then handed over and the texts redrawn, so the form shows what was typed
        // in the grid.
        m_tabel->kolonnehoveder()->aflever();
        vis_skrevne_tekster();
    }
    placer_felter();
    if (m_panel->tabelPaa() && m_tabel) {
        // The field headers stand over the columns, with their lamps and buttons.
        for (int k = 0; k < m_tabel->tabelmodel()->columnCount(); ++k)
            m_tabel->kolonnehoveder()->laan(k, m_hoveder.value(m_tabel->tabelmodel()->felt(k)));
        m_tabel->show();
        m_tabel->foelg_post();
        m_tabel->setFocus();
    }
}

// Puts the controller's texts into text boxes whose content differs and sets each combo's
// selection, with m_opdaterer set throughout.
void Postform::vis_skrevne_tekster()
{
    m_opdaterer = true;
    for (const Feltvisning &f : m_kontrol.felter()) {
        auto *t = qobject_cast<QTextEdit *>(m_kontroller.value(f.def.nummer));
        if (t && !qobject_cast<Listeboks *>(t) && t->toPlainText() != f.tekst)
            saet_tekst(t, f);
        else if (auto *c = qobject_cast<QComboBox *>(m_kontroller.value(f.def.nummer)))
            c->setCurrentIndex(c->findData(f.valgt));
    }
    m_opdaterer = false;
}

void Postform::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    placer_felter();
}

void Postform::placer_felter()
{
    const int t = m_kontrol.tabel();
    const meta::Designstoerrelse d = meta::feltvariable().tabel(t).designstoerrelse();
    // The window size in twips. E is the height beyond the design height, never negative. W is the
    // width less 180 twips of margins, H is a half column and Q a quarter. For a 600 px width: W =
    // 8820, H = 4365, Q = 2137.5.
    const double bredde = width() * double(TwipsPrPixel);
    const double hoejde = height() * double(TwipsPrPixel);
    const double E = std::max(0.0, hoejde - d.hoejde);
    const double W = bredde - 180;
    const double H = (W - 90) / 2;
    const double Q = (H - 90) / 2;
    // The panel takes the full width and 315 twips (21 px).
    m_panel->setGeometry(0, 0, width(), px(315));
    const bool tabel = m_tabel && m_panel->tabelPaa();
    // In grid view the controls and their own headers are hidden.
    for (QWidget *w : std::as_const(m_kontroller))
        w->setVisible(!tabel);
    for (Felthoved *h : std::as_const(m_hoveder))
        if (h->parentWidget() == this) // not lent to the grid's columns
            h->setVisible(!tabel);
    if (tabel) {
        // The grid's columns carry the headers: it takes the headers' row too.
        m_tabel->setGeometry(px(90), px(390), std::max(40, px(W)), std::max(40, height() - px(390 + 90)));
        return;
    }

    // Rows start 600 twips apart: 315 for the field, 210 for its header and 75 of gap. The extra
    // height E is shared among the fields that may grow.
    QList<Placering> p;
    switch (t) {
    case 0: {
        const double e = E / 2;
        p = {{1, 90, 600, H, 315}, {2, H + 180, 600, H, 315}, {3, 90, 1200, W, e + 315}, {4, 90, e + 1800, W, e + 315}};
        break;
    }
    case 1: {
        const double e = E / 4;
        p = {{3, 90, 600, H, 315},           {6, H + 180, 600, Q, 315},         {2, Q + H + 270, 600, Q, 315},
             {4, 90, 1200, H, 2 * e + 315},  {5, 90, 2 * e + 1800, H, e + 315}, {7, 90, 3 * e + 2400, H, e + 315},
             {8, H + 180, 1200, H, E + 1515}};
        break;
    }
    case 2: {
        const double e = E / 2;
        p = {{3, 90, 600, H, 315},          {1, H + 180, 600, H, 315},  {4, 90, 1200, H, e + 315},
             {5, 90, e + 1800, H, e + 315}, {2, H + 180, 1200, Q, 315}, {6, Q + H + 270, 1200, Q, 315},
             {7, H + 180, 1800, H, E + 315}};
        break;
    }
    case 4: {
        // Addresses, employments and remarks share the left column under title and name.
        const double h = (E + 945) / 3;
        p = {{1, 90, 600, H, 315},    {2, H + 180, 600, H, 315},   {4, 90, 1200, H, h},
             {6, 90, h + 1485, H, h}, {3, 90, 2 * h + 1770, H, h}, {5, H + 180, 1485, H, E + 1230}};
        // The line of likely duplicates sits between the name and the events' header.
        if (m_dubletter)
            m_dubletter->setGeometry(px(H + 180), px(930), px(H), px(255));
        break;
    }
    case 5: {
        const double e = E / 3;
        p = {{1, 90, 600, W, 315},
             {2, 90, 1200, W, e + 315},
             {3, 90, e + 1800, Q + H + 90, 315},
             {6, Q + H + 270, e + 1800, Q, 315},
             {4, 90, e + 2400, H, 315},
             {5, H + 180, e + 2400, Q, 315},
             {7, Q + H + 270, e + 2400, Q, 315},
             {8, 90, e + 3000, H, 2 * e + 315},
             {9, H + 180, e + 3000, H, 2 * e + 315}};
        break;
    }
    case 7:
        p = {{4, 90, 600, W, 315}, {5, 90, 1200, H, 315}, {6, H + 180, 1200, H, 315}, {7, 90, 1800, W, E + 315}};
        break;
    default: {
        // Tables without a layout of their own: two columns, one row per pair of fields.
        int i = 0;
        // Fields in the map's order: even positions left, odd right, row i/2; e.g. the fourth
        // field (i = 3) goes right, at top 1800.
        for (auto it = m_kontroller.cbegin(); it != m_kontroller.cend(); ++it, ++i)
            p << Placering {it.key(), (i % 2) ? H + 180 : 90, 600.0 + 600 * (i / 2), H, 315};
    }
    }
    for (const Placering &pl : std::as_const(p)) {
        QWidget *w = m_kontroller.value(pl.felt);
        Felthoved *h = m_hoveder.value(pl.felt);
        if (!w)
            continue;
        // At least 20 px wide and at least one line (21 px) high.
        w->setGeometry(px(pl.l), px(pl.t), std::max(20, px(pl.w)), std::max(px(315), px(pl.h)));
        if (auto *te = qobject_cast<QTextEdit *>(w)) {
            // One-line fields show no scroll bar; taller ones when their text needs it.
            const bool en_linje = pl.h <= 315;
            te->setVerticalScrollBarPolicy(en_linje ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
            te->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            te->setLineWrapMode(en_linje ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
        }
        if (h)
            h->setGeometry(px(pl.l), px(pl.t - 210), std::max(20, px(pl.w)), px(210));
    }
}

void Postform::saet_tekst(QTextEdit *t, const Feltvisning &f)
{
    // A plain format first: setPlainText takes the caret's format, which may be a bold label.
    t->setCurrentCharFormat(QTextCharFormat());
    t->setPlainText(f.tekst);
    if (f.memo) {
        // Labels at the start of memo lines are shown in bold.
        QTextCursor c(t->document());
        QTextCharFormat fed;
        fed.setFontWeight(QFont::Bold);
        // fede_etiketter gives start and length of each label; each range is selected and made
        // bold without touching other formatting.
        for (const Fedt &b : fede_etiketter(f.tekst)) {
            c.setPosition(b.start);
            c.setPosition(b.start + b.laengde, QTextCursor::KeepAnchor);
            c.mergeCharFormat(fed);
        }
    }
    // The caret goes to the start so the field shows the beginning of its text.
    t->moveCursor(QTextCursor::Start);
}

void Postform::vis_post()
{
    // Every control is refilled from the controller under m_opdaterer, so none of its change
    // signals goes back as a user edit.
    m_opdaterer = true;
    const bool har_post = m_kontrol.har_post();
    for (const Feltvisning &f : m_kontrol.felter()) {
        QWidget *w = m_kontroller.value(f.def.nummer);
        if (!w)
            continue;
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            c->clear();
            for (const Valgmulighed &v : f.valg)
                c->addItem(v.tekst, v.data);
            // Without a record no item is selected.
            c->setCurrentIndex(har_post ? c->findData(f.valgt) : -1);
            c->setEnabled(!f.skrivebeskyttet);
        } else if (auto *l = qobject_cast<Listeboks *>(w)) {
            l->vis();
        } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
            saet_tekst(t, f);
            t->setReadOnly(f.skrivebeskyttet);
        }
        if (Felthoved *h = m_hoveder.value(f.def.nummer))
            h->setAktiv(har_post);
        vis_felt(f.def.nummer);
    }
    m_opdaterer = false;
    vis_knapper();
}

void Postform::vis_lister()
{
    for (QWidget *w : std::as_const(m_kontroller))
        if (auto *l = qobject_cast<Listeboks *>(w))
            l->vis();
}

void Postform::vis_felt(int nr)
{
    const Feltvisning *f = m_kontrol.felt(nr);
    QWidget *w = m_kontroller.value(nr);
    if (!f || !w)
        return;
    // Fields are grey without a record, else the controller's background colour. Text boxes get it
    // through their palette; every other control through a QComboBox style-sheet rule.
    const Farve farve = m_kontrol.har_post() ? f->baggrund() : Graa;
    if (auto *t = qobject_cast<QTextEdit *>(w)) {
        QPalette p = t->palette();
        p.setColor(QPalette::Base, QColor(farve.roed, farve.groen, farve.blaa));
        t->setPalette(p);
    } else {
        w->setStyleSheet(QStringLiteral("QComboBox { ") + stylesheet_for(farve) + QStringLiteral(" }"));
    }
}

void Postform::vis_knapper()
{
    const Knapper &k = m_kontrol.knapper();
    m_panel->setKnapSletEnabled(k.slet);
    m_panel->setKnapFoersteEnabled(k.foerste);
    m_panel->setKnapForrigEnabled(k.forrige);
    m_panel->setKnapNaesteEnabled(k.naeste);
    m_panel->setKnapSidsteEnabled(k.sidste);
    m_panel->setKnapTilfoejEnabled(k.tilfoej);
    m_panel->setKnapGemEnabled(k.gem);
    m_panel->setKnapLaasEnabled(k.laas);
    m_panel->setKnapGaaEnabled(k.gaa);
    m_panel->setLaast(k.laast);
    // In table 1 the move button needs a record that is not locked and rights above zero.
    if (m_kontrol.tabel() == 1)
        m_panel->setKnapTekstOKEnabled(m_kontrol.har_post() && !k.laast && m_kontrol.omgivelser().rettigheder > 0);
    m_panel->setKnapLaasTekst(k.laasetekst);
    // The window title follows the controller's title on every button update.
    setWindowTitle(m_kontrol.titel());
}

} // namespace korvo::records
