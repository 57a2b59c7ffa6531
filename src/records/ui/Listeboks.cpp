#include "records/ui/Listeboks.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "elements/Elementarter.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Felthaendelser.h"
#include "records/Listehandlinger.h"
#include "records/Postvindue.h"

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>

#include <algorithm>

namespace korvo::records {

using elements::Flytning;
using elements::Visning;

Listeboks::Listeboks(Postvindue &kontrol, const meta::Felt &def, QWidget *parent)
    : QTextBrowser(parent)
    , m_kontrol(kontrol)
    , m_felt(kontrol.tabel(), def)
{
    // Anchors in the HTML are not followed on click; clicks only select lines, and links open from
    // the menu.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // Clicks select whole lines; the text itself is not selected.
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

bool Listeboks::laast() const
{
    // The field is locked when the user has no rights (0 or less), when there is no current
    // record, or when the window's buttons report a lock. The menu items for editing and moving
    // use this flag.
    return m_kontrol.omgivelser().rettigheder <= 0 || !m_kontrol.har_post() || m_kontrol.knapper().laast;
}

void Listeboks::vis()
{
    // The scroll position is restored only when the same record is shown again, so a refresh keeps
    // the view while another record does not inherit it.
    const bool samme = m_felt.post() == m_kontrol.aktuelt_autonr();
    const int rulning = verticalScrollBar()->value();
    try {
        // Without a current record the key passed is 0. After a KorvoFejl the message is shown and
        // the field's HTML is still set from whatever state m_felt holds.
        m_felt.vis(m_kontrol.db(), m_kontrol.har_post() ? m_kontrol.aktuelt_autonr() : 0,
                   m_kontrol.omgivelser().rettigheder, Visning(m_kontrol.omgivelser().listevisning));
    } catch (const KorvoFejl &e) {
        if (platform::Meddelelser *m = m_kontrol.omgivelser().meddelelser)
            m->fejl(e.tekst(), QStringLiteral("Fejl i Formstyring.tegn_liste"));
    }
    setHtml(m_felt.html());
    vis_valg();
    if (samme)
        verticalScrollBar()->setValue(rulning);
}

void Listeboks::vaelg(int linje)
{
    m_felt.vaelg(linje);
    vis_valg();
}

int Listeboks::linje_ved(const QPoint &punkt) const
{
    const QTextCursor c = cursorForPosition(punkt);
    // Below the last line is no line.
    const QRectF r = document()->documentLayout()->blockBoundingRect(c.block());
    // The point is moved into document coordinates by adding the scroll offsets, because
    // blockBoundingRect works in document coordinates.
    const QPointF i_dokument(punkt.x() + horizontalScrollBar()->value(), punkt.y() + verticalScrollBar()->value());
    // A press below the last block gives 0, which clears the selection.
    if (i_dokument.y() > r.bottom())
        return 0;
    // A line may span several blocks, so the model maps the block number to its line number.
    return m_felt.linje_for_blok(c.blockNumber());
}

void Listeboks::vis_valg()
{
    QList<QTextEdit::ExtraSelection> valg;
    // The line covers blocks fra up to, but not including, til.
    const auto [fra, til] = m_felt.blokke(m_felt.valgt());
    for (int b = fra; b < til; ++b) {
        const QTextBlock blok = document()->findBlockByNumber(b);
        if (!blok.isValid())
            break;
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(blok);
        // The selection stops before the block's last position, the separator counted in length.
        // FullWidthSelection then paints the whole width of the row.
        s.cursor.setPosition(blok.position() + blok.length() - 1, QTextCursor::KeepAnchor);
        s.format.setBackground(palette().color(QPalette::Highlight));
        s.format.setForeground(palette().color(QPalette::HighlightedText));
        s.format.setProperty(QTextFormat::FullWidthSelection, true);
        valg << s;
    }
    setExtraSelections(valg);
    if (!valg.isEmpty()) {
        // The line comes into view: first its end, then its start, so a long line shows its top.
        setTextCursor(valg.last().cursor);
        ensureCursorVisible();
        QTextCursor start(document()->findBlockByNumber(fra));
        setTextCursor(start);
        ensureCursorVisible();
    }
}

void Listeboks::aktiver()
{
    const int v = m_felt.valgt();
    // With no selection there is nothing to activate.
    if (v == 0)
        return;
    const elements::Linje &l = m_felt.gengivelse().indeks.linje(v);
    Q_EMIT linje_aktiveret(l.art, l.autonr);
}

bool Listeboks::viewportEvent(QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        // The press is consumed, so QTextBrowser never moves a cursor or starts a text selection.
        // The right button selects too, so the context menu acts on the line under the pointer.
        const auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton || m->button() == Qt::RightButton)
            vaelg(linje_ved(m->position().toPoint()));
        setFocus(Qt::MouseFocusReason);
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        const auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton) {
            vaelg(linje_ved(m->position().toPoint()));
            aktiver();
        }
        return true;
    }
    default: return QTextBrowser::viewportEvent(e);
    }
}

void Listeboks::keyPressEvent(QKeyEvent *e)
{
    const int antal = m_felt.gengivelse().indeks.antal();
    switch (e->key()) {
    case Qt::Key_Up:
        if (antal > 0)
            vaelg(std::max(1, m_felt.valgt() - 1));
        return;
    case Qt::Key_Down:
        if (antal > 0)
            vaelg(std::min(antal, m_felt.valgt() + 1));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: aktiver(); return;
    default: QTextBrowser::keyPressEvent(e);
    }
}

void Listeboks::tilfoej_punkter(QMenu *menu)
{
    const int v = m_felt.valgt();
    const bool til = !laast();
    if (m_felt.begivenheder()) {
        QMenu *tilfoej = menu->addMenu(QStringLiteral("Tilføj"));
        tilfoej->setObjectName(QStringLiteral("tilfoejmenu"));
        tilfoej->setEnabled(til);
        // The event a selected line belongs to owns the new element.
        qint64 begivenhed = 0;
        bool adm = false;
        const elements::Linjeliste &l = m_felt.gengivelse().indeks;
        // Walks up from the selected line to the nearest event line. With no selection, or no
        // event above, begivenhed stays 0.
        for (int i = v; i >= 1; --i) {
            if (l.linje(i).art == elements::Begivenhed) {
                begivenhed = l.linje(i).autonr;
                // Whether the event is administrative is read from the " (Adm)" suffix of its
                // heading.
                adm = l.linje(i).overskrift.endsWith(QLatin1String(" (Adm)"));
                break;
            }
        }
        const char *const arter[] = {"Begivenhed", "Datering", "Sted", "Kategori", "Deltager", "Medarbejder", "Mål",
                                     "Tekst",      "Bog",      "Web",  "Post",     "Nummer",   "Fil"};
        for (int n = 0; n < 13; ++n) {
            // Without an owning event only the first item, the event itself, is offered.
            if (n > 0 && begivenhed == 0)
                break;
            // The kind code is -(n + 2): the first name gives -2 and the thirteenth -14, so the
            // names must stay in the order of those codes.
            const int art = -(n + 2);
            QAction *a = tilfoej->addAction(QString::fromUtf8(arter[n]));
            // Kategori is allowed only under a non-administrative event, and Medarbejder only
            // under an administrative one.
            a->setEnabled((art != elements::Kategori || !adm) && (art != elements::Medarbejder || adm));
            // A new event has no owning event, so its owner is 0.
            const qint64 ejer = art == elements::Begivenhed ? 0 : begivenhed;
            connect(a, &QAction::triggered, this, [this, art, ejer] { Q_EMIT ny_linje(art, ejer); });
        }
    }
    if (v == 0)
        return;
    const elements::Linje &linje = m_felt.gengivelse().indeks.linje(v);
    const QString art = elements::overskrift(linje.art).toLower();
    QAction *ret = menu->addAction(QStringLiteral("Ret ") + art);
    ret->setObjectName(QStringLiteral("ret"));
    ret->setEnabled(til);
    connect(ret, &QAction::triggered, this, &Listeboks::aktiver);
    QAction *sletpunkt = menu->addAction(QStringLiteral("Slet ") + art);
    sletpunkt->setObjectName(QStringLiteral("slet"));
    sletpunkt->setEnabled(til);
    // Kind and key are copied by value, so the actions act on the line as it was when the menu
    // opened even if the list is re-rendered first.
    const int linjeart = linje.art;
    const qint64 linjenr = linje.autonr;
    connect(sletpunkt, &QAction::triggered, this, [this, linjeart, linjenr] { slet(linjeart, linjenr); });
    if (linje.art == elements::Posthenvisning) {
        QAction *g = menu->addAction(QStringLiteral("Gå til denne post"));
        g->setObjectName(QStringLiteral("gaaTil"));
        connect(g, &QAction::triggered, this, [this, linjeart, linjenr] { gaa_til(linjeart, linjenr); });
    }
    // An empty text from vis_denne_tekst means the kind has no view to open, and no item is added.
    if (const QString vis = vis_denne_tekst(linje.art); !vis.isEmpty()) {
        QAction *g = menu->addAction(vis);
        g->setObjectName(QStringLiteral("visDenne"));
        connect(g, &QAction::triggered, this, [this, linjeart, linjenr] { gaa_til(linjeart, linjenr); });
    }
    if (linje.art == elements::Webhenvisning) {
        QAction *b = menu->addAction(QStringLiteral("Vis i browser"));
        b->setObjectName(QStringLiteral("visIBrowser"));
        const qint64 n = linje.autonr;
        connect(b, &QAction::triggered, this, [this, n] { vis_i_browser(n); });
    }
    menu->addSeparator();
}

void Listeboks::vis_i_browser(qint64 autonr)
{
    platform::Meddelelser *m = m_kontrol.omgivelser().meddelelser;
    QString adresse;
    try {
        adresse = db::felt_tekst(
            m_kontrol.db().vaerdi(QStringLiteral("SELECT sti FROM %1 WHERE autonr = ?1")
                                      .arg(db::citer_navn(elements::elementtabel(elements::Webhenvisning))),
                                  {autonr}));
    } catch (const KorvoFejl &e) {
        if (m)
            m->fejl(e.tekst(), QStringLiteral("Fejl i Module1.boxstyr"));
        return;
    }
    // Only web and mail addresses: a stored file path or script would run with the user's rights.
    if (!maa_vises_i_browser(adresse)) {
        if (m)
            m->advarsel(QStringLiteral("Adressen \"%1\" kan ikke vises i en browser. Kun adresser, der begynder med "
                                       "http://, https:// eller mailto:, kan åbnes herfra.")
                            .arg(adresse));
        return;
    }
    QDesktopServices::openUrl(QUrl(adresse.trimmed()));
}

void Listeboks::slet(int art, qint64 autonr)
{
    // The menu may be stale: rights and the owner's lock are checked again inside the deletion.
    const Omgivelser &o = m_kontrol.omgivelser();
    // When slet_linje refuses or fails it returns false, and the selection is kept.
    if (!slet_linje(m_kontrol.db(), art, autonr, o.bruger, o.rettigheder, o.bekraeftelser, o.meddelelser))
        return;
    // The deleted line no longer exists, so the selection is cleared before the signal lets the
    // window re-render.
    m_felt.vaelg(0);
    Q_EMIT linje_slettet(art);
}

void Listeboks::minus()
{
    // These checks match the conditions in laast but tell the user which one blocked the deletion.
    if (!m_kontrol.har_post())
        return;
    platform::Meddelelser *m = m_kontrol.omgivelser().meddelelser;
    if (m_kontrol.omgivelser().rettigheder <= 0) {
        if (m)
            m->advarsel(QStringLiteral("Du har ikke rettigheder til at foretage ændringer."));
        return;
    }
    if (m_kontrol.knapper().laast) {
        if (m)
            m->advarsel(QStringLiteral("Posten er låst."));
        return;
    }
    const int v = m_felt.valgt();
    if (v == 0) {
        if (m)
            m->advarsel(QStringLiteral("Du skal vælge et punkt på listen for at kunne rette det."));
        return;
    }
    const elements::Linje &linje = m_felt.gengivelse().indeks.linje(v);
    slet(linje.art, linje.autonr);
}

void Listeboks::gaa_til(int art, qint64 autonr)
{
    platform::Meddelelser *m = m_kontrol.omgivelser().meddelelser;
    std::optional<Postmaal> maal;
    try {
        // Record links are resolved through henvisningsmaal and other kinds through
        // vis_denne_maal; an empty result means the target is gone.
        maal = art == elements::Posthenvisning ? henvisningsmaal(m_kontrol.db(), autonr)
                                               : vis_denne_maal(m_kontrol.db(), art, autonr);
    } catch (const KorvoFejl &e) {
        if (m)
            m->fejl(e.tekst(), QStringLiteral("Fejl i Module1.boxstyr"));
        return;
    }
    if (!maal) {
        if (m)
            m->advarsel(QStringLiteral("Den post, linjen henviser til, findes ikke længere. Opdatér listen, og vælg "
                                       "linjen igen."));
        return;
    }
    if (art == elements::Posthenvisning)
        Q_EMIT gaa_til_post(maal->tabel, maal->autonr);
    else
        Q_EMIT vis_i_vindue(maal->tabel, maal->autonr);
}

QMenu *Listeboks::lav_menu(QWidget *foraelder)
{
    auto *menu = new QMenu(foraelder);
    menu->setObjectName(QStringLiteral("listemenu"));
    tilfoej_punkter(menu);
    // flyttevalg gives which of the four moves apply, taking the lock into account.
    const Flyttevalg fv = m_felt.flyttevalg(laast());
    const struct
    {
        Flytning f;
        const char *navn;
        bool til;
    } flytninger[] = {{Flytning::Oeverst, "flytOeverst", fv.oeverst},
                      {Flytning::Op, "flytOp", fv.op},
                      {Flytning::Ned, "flytNed", fv.ned},
                      {Flytning::Nederst, "flytNederst", fv.nederst}};
    for (const auto &x : flytninger) {
        QAction *a = menu->addAction(elements::flyttekommando(x.f));
        a->setObjectName(QLatin1String(x.navn));
        a->setEnabled(x.til);
        const Flytning f = x.f;
        connect(a, &QAction::triggered, this, [this, f] { flyt(f); });
    }
    menu->addSeparator();
    QMenu *visning = menu->addMenu(QStringLiteral("Visning"));
    visning->setObjectName(QStringLiteral("visningsmenu"));
    auto *gruppe = new QActionGroup(visning);
    // The checked item is the view that m_felt reports, given the window's default list view.
    const Visning nu = m_felt.visning(Visning(m_kontrol.omgivelser().listevisning));
    const struct
    {
        Visning v;
        const char *tekst;
    } valg[] = {{Visning::Kort, "Kort"},
                {Visning::Standard, "Standard"},
                {Visning::Komplet, "Komplet"},
                {Visning::KompletMedHierarki, "Komplet med hierarki"}};
    for (const auto &x : valg) {
        // The hierarchy view is offered only for lists of events.
        if (x.v == Visning::KompletMedHierarki && !m_felt.begivenheder())
            continue;
        QAction *a = visning->addAction(QString::fromUtf8(x.tekst));
        a->setCheckable(true);
        a->setChecked(x.v == nu);
        gruppe->addAction(a);
        const Visning v = x.v;
        connect(a, &QAction::triggered, this, [this, v] { saet_visning(v); });
    }
    return menu;
}

void Listeboks::contextMenuEvent(QContextMenuEvent *e)
{
    // A menu opened from the keyboard keeps the current selection.
    if (e->reason() == QContextMenuEvent::Mouse)
        vaelg(linje_ved(e->pos()));
    QMenu *menu = lav_menu(this);
    // popup returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void Listeboks::flyt(Flytning f)
{
    platform::Meddelelser *m = m_kontrol.omgivelser().meddelelser;
    // The menu was built for this state; a shortcut or a stale menu asks again.
    const Flyttevalg fv = m_felt.flyttevalg(laast());
    const bool tilladt = (f == Flytning::Oeverst && fv.oeverst) || (f == Flytning::Op && fv.op)
        || (f == Flytning::Ned && fv.ned) || (f == Flytning::Nederst && fv.nederst);
    if (!tilladt)
        return;
    // A thrown error is reported and the list is still re-rendered. A refusal from the model comes
    // back as afvisning and is shown as a warning after the redraw.
    std::optional<elements::Afvisning> afvisning;
    try {
        afvisning = m_felt.flyt(m_kontrol.db(), f);
    } catch (const KorvoFejl &e) {
        if (m)
            m->fejl(e.tekst(), QStringLiteral("Fejl i Formstyring.flyt"));
    }
    setHtml(m_felt.html());
    vis_valg();
    if (afvisning && m)
        m->advarsel(afvisning->tekst, afvisning->titel);
}

void Listeboks::saet_visning(std::optional<Visning> v)
{
    // vis re-renders the list, so the new view shows at once.
    m_felt.saet_egen_visning(v);
    vis();
}

} // namespace korvo::records
