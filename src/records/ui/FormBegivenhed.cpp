/*
 * A dialog for editing one record kind that mirrors the Begivenhedsredigering controller field by
 * field. aabn opens the controller, byg makes a header row and one control per field, and vis
 * copies the controller's texts, keys, choices, validity colours and enabled state back into those
 * controls. Every user edit goes into the controller through skriv or vaelg and is followed by
 * vis, so the widgets never keep state of their own. Plus buttons, Enter in name or dating fields,
 * and the element list open helper dialogs, including nested instances of this dialog for an
 * event's elements. OK saves through gem.
 */
#include "records/ui/FormBegivenhed.h"

#include "dating/ui/FormDato.h"
#include "db/Database.h"
#include "db/SqlTekst.h"
#include "elements/Elementarter.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Valgmodus.h"
#include "records/ui/FormListeOpslag.h"
#include "records/ui/FormPostvalg.h"
#include "records/ui/Postvaelger.h"
#include "records/ui/Registervinduer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvo::records {

namespace {

// Chooses a multi-line editor: field 5 of every kind, plus field 7 of a text, field 6 of an event
// and fields 5 and 6 of an address.
bool flere_linjer(int art, int nr)
{
    return nr == 5 || (art == elements::Tekst && nr == 7) || (art == elements::Begivenhed && nr == 6)
        || (art == elements::Adresse && (nr == 5 || nr == 6));
}

// Turns a field's validity into a background colour style sheet, built from the red, green and
// blue parts that farve returns.
QString farvestil(Validitet v)
{
    const Farve f = farve(v);
    return QStringLiteral("background-color: rgb(%1, %2, %3);").arg(f.roed).arg(f.groen).arg(f.blaa);
}

} // namespace

// Builds the fixed frame: a bold label, a scrolling area that byg fills with fields, the element
// box with its kind selector and buttons, and Cancel/OK. Field controls appear only after aabn.
FormBegivenhed::FormBegivenhed(db::Database &db, const Redigeringsomgivelser &omg, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_omg(omg)
    , m_kontrol(db, omg)
{
    setObjectName(QStringLiteral("FormBegivenhed"));
    auto *hoved = new QVBoxLayout(this);
    m_etiket = new QLabel(this);
    m_etiket->setObjectName(QStringLiteral("Etiket"));
    QFont fed = m_etiket->font();
    fed.setBold(true);
    m_etiket->setFont(fed);
    hoved->addWidget(m_etiket);

    auto *rul = new QScrollArea(this);
    rul->setWidgetResizable(true);
    m_felter = new QWidget(rul);
    m_felt_layout = new QVBoxLayout(m_felter);
    rul->setWidget(m_felter);
    hoved->addWidget(rul, 1);

    m_elementboks = new QWidget(this);
    auto *el = new QVBoxLayout(m_elementboks);
    el->setContentsMargins(0, 0, 0, 0);
    el->addWidget(new QLabel(QStringLiteral("Elementer"), m_elementboks));
    m_elementer = new QListWidget(m_elementboks);
    m_elementer->setObjectName(QStringLiteral("Elementliste"));
    el->addWidget(m_elementer);
    auto *ek = new QHBoxLayout;
    m_ny_art = new QComboBox(m_elementboks);
    m_ny_art->setObjectName(QStringLiteral("NyElementart"));
    // Lists every element kind from Datering down to Filhenvisning in descending numeric order,
    // with the kind number kept as item data.
    for (int a = elements::Datering; a >= elements::Filhenvisning; --a)
        m_ny_art->addItem(elements::ental(a), a);
    auto *tilfoej = new QPushButton(QStringLiteral("Tilføj"), m_elementboks);
    tilfoej->setObjectName(QStringLiteral("KnapTilfoejElement"));
    auto *ret = new QPushButton(QStringLiteral("Ret"), m_elementboks);
    ret->setObjectName(QStringLiteral("KnapRetElement"));
    auto *slet = new QPushButton(QStringLiteral("Slet"), m_elementboks);
    slet->setObjectName(QStringLiteral("KnapSletElement"));
    ek->addWidget(m_ny_art);
    ek->addWidget(tilfoej);
    ek->addStretch();
    ek->addWidget(ret);
    ek->addWidget(slet);
    el->addLayout(ek);
    hoved->addWidget(m_elementboks, 1);
    // Autonr 0 opens the chosen kind as a new element on this event.
    connect(tilfoej, &QPushButton::clicked, this, [this] { rediger_element(m_ny_art->currentData().toInt(), 0); });
    // Reads the art and autonr stored on the selected list row, or {0, 0} when no row is selected;
    // every caller acts only on nr > 0.
    const auto valgt_element = [this]() -> std::pair<int, qint64> {
        const QListWidgetItem *p = m_elementer->currentItem();
        if (!p)
            return {0, 0};
        return {p->data(Qt::UserRole).toInt(), p->data(Qt::UserRole + 1).toLongLong()};
    };
    connect(ret, &QPushButton::clicked, this, [this, valgt_element] {
        if (const auto [art, nr] = valgt_element(); nr > 0)
            rediger_element(art, nr);
    });
    connect(m_elementer, &QListWidget::itemDoubleClicked, this, [this, valgt_element] {
        if (const auto [art, nr] = valgt_element(); nr > 0)
            rediger_element(art, nr);
    });
    connect(slet, &QPushButton::clicked, this, [this, valgt_element] {
        const auto [art, nr] = valgt_element();
        // Deleting needs the message service for its confirmation. Without it, or when the user
        // declines or nothing is selected, nothing happens.
        if (nr <= 0 || !m_omg.meddelelser
            || !m_omg.meddelelser->spoerg(QStringLiteral("Skal elementet ") + m_elementer->currentItem()->text()
                                              + QStringLiteral(" slettes?"),
                                          QStringLiteral("Bekræft sletning")))
            return;
        try {
            slet_underpost(m_db, art, nr, m_omg);
            m_aendret = true;
        } catch (const KorvoFejl &f) {
            // The list is redrawn below whether or not the deletion threw.
            m_omg.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormBegivenhed.CommandSlet_Click"));
        }
        vis_elementer();
    });

    auto *knapper = new QHBoxLayout;
    auto *annuller = new QPushButton(QStringLiteral("Annullér"), this);
    annuller->setObjectName(QStringLiteral("CommandAnnuller"));
    auto *okknap = new QPushButton(QStringLiteral("&OK"), this);
    okknap->setObjectName(QStringLiteral("CommandOK"));
    okknap->setDefault(true);
    knapper->addStretch();
    knapper->addWidget(annuller);
    knapper->addWidget(okknap);
    hoved->addLayout(knapper);
    connect(annuller, &QPushButton::clicked, this, &QDialog::reject);
    connect(okknap, &QPushButton::clicked, this, &FormBegivenhed::ok);
    resize(560, 640);
}

void FormBegivenhed::keyPressEvent(QKeyEvent *e)
{
    // Enter in a name or dating field looks the text up; it does not press OK as well.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Reverse lookup from the focused widget to its field number, giving 0 when the focus is not
    // on a field control.
    const int nr = m_kontroller.key(focusWidget(), 0);
    const Redigeringsfelt *f = m_kontrol.felt(nr);
    if (enter && f && (f->kontrol == Kontrol::Noegle || f->kontrol == Kontrol::Datering)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FormBegivenhed::aabn(int art, qint64 autonr, qint64 begivenhed)
{
    m_kontrol.aabn(art, autonr, begivenhed);
    // The title is the plural table name, a dot, and then either "Begivenheder" or, for an event
    // element, the name of its event's type, read from opslag through Begivenheder.art.
    QString titel = meta::tabelnavn(m_omg.tabel, meta::Navneform::Flertal) + u'.';
    if (art == elements::Begivenhed || !elements::er_begivenhedselement(art)) {
        titel += QStringLiteral("Begivenheder");
    } else {
        titel
            += db::felt_tekst(m_db.vaerdi(QStringLiteral("SELECT o.navn FROM Begivenheder b JOIN opslag o ON o.autonr "
                                                         "= b.art WHERE b.autonr = ?1"),
                                          {m_kontrol.begivenhed()}));
    }
    setWindowTitle(titel);
    // byg must run before vis, because vis fills only the controls that byg registered in
    // m_kontroller and m_hoveder.
    byg();
    vis();
    if (QWidget *w = m_kontroller.value(m_kontrol.hovedfelt()))
        w->setFocus();
}

void FormBegivenhed::aabn_soegeresultat()
{
    // Search-result mode is set before aabn so the controller opens the collection link in that
    // mode. The title that aabn sets is then replaced.
    m_kontrol.saet_soegeresultat(true);
    aabn(elements::Tilknytning, 0);
    setWindowTitle(QStringLiteral("Tilføj søgeresultat til samling"));
}

void FormBegivenhed::byg()
{
    // Removes the previous kind's rows. Widgets, including those inside each row's nested layout,
    // are deleted later. Deleting the taken item also deletes a nested layout.
    while (QLayoutItem *i = m_felt_layout->takeAt(0)) {
        if (QWidget *w = i->widget())
            w->deleteLater();
        else if (QLayout *l = i->layout()) {
            while (QLayoutItem *j = l->takeAt(0)) {
                if (j->widget())
                    j->widget()->deleteLater();
                delete j;
            }
        }
        delete i;
    }
    m_kontroller.clear();
    m_hoveder.clear();
    const int art = m_kontrol.art();
    for (const Redigeringsfelt &f : m_kontrol.felter()) {
        const int nr = f.nr;
        auto *linje = new QHBoxLayout;
        auto *hoved = new QLabel(f.overskrift, m_felter);
        hoved->setObjectName(QStringLiteral("felthoved%1").arg(nr));
        linje->addWidget(hoved, 1);
        // A key field always gets a minus button; it clears the chosen record with key 0 and an
        // empty text.
        if (f.minusknap || f.kontrol == Kontrol::Noegle) {
            auto *minus = new QToolButton(m_felter);
            minus->setText(QStringLiteral("-"));
            minus->setObjectName(QStringLiteral("minus%1").arg(nr));
            linje->addWidget(minus);
            connect(minus, &QToolButton::clicked, this, [this, nr] {
                const Redigeringsfelt *g = m_kontrol.felt(nr);
                if (g && g->kontrol == Kontrol::Noegle)
                    m_kontrol.vaelg_post(nr, 0, QString());
                vis();
            });
        }
        // Plus appears only where plus() has a branch to take: dating, key fields, the record
        // reference of a Posthenvisning, and lookup or unit fields when register windows are set.
        const bool plus_virker = f.kontrol == Kontrol::Datering || f.kontrol == Kontrol::Noegle
            || (art == elements::Posthenvisning && nr == 7)
            || (m_registre && (m_kontrol.opslagsomraade(nr) > 0 || m_kontrol.er_enhedsfelt(nr)));
        if (plus_virker) {
            auto *plusknap = new QToolButton(m_felter);
            plusknap->setText(QStringLiteral("+"));
            plusknap->setObjectName(QStringLiteral("plus%1").arg(nr));
            linje->addWidget(plusknap);
            connect(plusknap, &QToolButton::clicked, this, [this, nr] { plus(nr); });
        }
        m_felt_layout->addLayout(linje);
        QWidget *w = nullptr;
        if (f.kontrol == Kontrol::Liste) {
            auto *c = new QComboBox(m_felter);
            // activated fires only on a user choice, so the refill in vis does not call back into
            // the controller.
            connect(c, &QComboBox::activated, this, [this, c, nr](int i) {
                m_kontrol.vaelg(nr, c->itemData(i).toLongLong());
                vis();
            });
            w = c;
        } else if (flere_linjer(art, nr)) {
            auto *t = new QPlainTextEdit(m_felter);
            // Field 7 gets a taller box, 120 pixels against 70.
            t->setMaximumHeight(nr == 7 ? 120 : 70);
            connect(t, &QPlainTextEdit::textChanged, this, [this, t, nr] {
                // setPlainText in vis also emits textChanged. m_viser stops that from writing the
                // same text back and starting vis again.
                if (!m_viser) {
                    m_kontrol.skriv(nr, t->toPlainText());
                    vis();
                }
            });
            w = t;
        } else {
            auto *e = new QLineEdit(m_felter);
            e->setReadOnly(f.kontrol == Kontrol::Visning);
            // textEdited fires only on user typing, not on setText in vis, so no guard is needed
            // here.
            connect(e, &QLineEdit::textEdited, this, [this, nr](const QString &t) {
                m_kontrol.skriv(nr, t);
                vis();
            });
            if (f.kontrol == Kontrol::Noegle)
                connect(e, &QLineEdit::returnPressed, this, [this, nr] { slaa_op(nr); });
            if (f.kontrol == Kontrol::Datering)
                connect(e, &QLineEdit::returnPressed, this, [this, nr] { datering_bekraeftet(nr); });
            w = e;
        }
        w->setObjectName(QStringLiteral("felt%1").arg(nr));
        m_felt_layout->addWidget(w);
        m_kontroller.insert(nr, w);
        m_hoveder.insert(nr, hoved);
    }
    m_felt_layout->addStretch();
    // Only an event has elements, so the element box is shown for that kind alone.
    m_elementboks->setVisible(art == elements::Begivenhed);
}

void FormBegivenhed::vis()
{
    m_viser = true;
    m_etiket->setText(m_kontrol.etiket());
    for (const Redigeringsfelt &f : m_kontrol.felter()) {
        QWidget *w = m_kontroller.value(f.nr);
        if (QLabel *h = m_hoveder.value(f.nr))
            h->setText(f.overskrift);
        if (auto *c = qobject_cast<QComboBox *>(w)) {
            c->clear();
            for (const Valgmulighed &v : f.valg)
                c->addItem(v.tekst, v.data);
            // findData gives -1 when the key is not among the choices, which leaves the combo box
            // blank.
            c->setCurrentIndex(c->findData(f.noegle));
        } else if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
            if (t->toPlainText() != f.tekst)
                t->setPlainText(f.tekst);
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (e->text() != f.tekst) {
                // setText moves the cursor to the end. The old position is restored, clamped to
                // the new length, so typing in the middle keeps its place.
                const int pos = e->cursorPosition();
                e->setText(f.tekst);
                e->setCursorPosition(std::min(pos, int(f.tekst.size())));
            }
            e->setReadOnly(f.laast);
        }
        if (w) {
            w->setEnabled(f.aktiv);
            // Display-only fields keep the default look and take no validity colour.
            w->setStyleSheet(f.kontrol == Kontrol::Visning ? QString() : farvestil(f.validitet));
        }
        if (QLabel *h = m_hoveder.value(f.nr))
            h->setEnabled(f.aktiv);
    }
    vis_elementer();
    m_viser = false;
}

void FormBegivenhed::vis_elementer()
{
    if (m_kontrol.art() != elements::Begivenhed)
        return;
    // The selected row is kept across the reload and clamped to the new count. With an empty list,
    // or no row selected before, the row is -1 and nothing is selected.
    const int valgt = m_elementer->currentRow();
    m_elementer->clear();
    // A new, unsaved event has no autonr for its elements to hang on, so the box is disabled and
    // left empty.
    m_elementboks->setEnabled(!m_kontrol.ny());
    if (m_kontrol.ny())
        return;
    for (const Elementlinje &l : begivenhedens_elementer(m_db, m_omg.tabel, m_omg.post, m_kontrol.autonr())) {
        auto *p = new QListWidgetItem(l.tekst, m_elementer);
        p->setData(Qt::UserRole, l.art);
        p->setData(Qt::UserRole + 1, l.autonr);
    }
    m_elementer->setCurrentRow(std::min(valgt, m_elementer->count() - 1));
}

void FormBegivenhed::rediger_element(int art, qint64 autonr)
{
    // The event's own changes are saved first, so its elements hang on a stored event.
    if (m_kontrol.har_aendringer() && m_kontrol.gem() != Begivenhedsredigering::Udfald::Gemt)
        return;
    // The sub-editor gets the same environment and helper windows, with this event's autonr as the
    // parent. Its saves mark this dialog as changed too.
    FormBegivenhed under(m_db, m_omg, this);
    under.saet_registervinduer(m_registre);
    under.saet_postvaelger(m_vaelger);
    under.aabn(art, autonr, m_kontrol.autonr());
    under.exec();
    if (under.aendret())
        m_aendret = true;
    vis();
}

void FormBegivenhed::slaa_op(int nr)
{
    const Redigeringsfelt *f = m_kontrol.felt(nr);
    if (!f)
        return;
    // Four outcomes: the controller's message is shown; one match is taken directly; several
    // matches go to a pick list, where valgt() must be above 0, since it is -1 with no row; no
    // match gives a hint.
    const Begivenhedsredigering::Opslagssvar svar = m_kontrol.slaa_op(nr);
    const QList<Valgmulighed> &fundne = svar.fundne;
    if (!svar.besked.isEmpty()) {
        if (m_omg.meddelelser)
            m_omg.meddelelser->information(svar.besked);
    } else if (fundne.size() == 1) {
        m_kontrol.vaelg_post(nr, fundne[0].data, fundne[0].tekst);
    } else if (fundne.size() > 1) {
        FormListeOpslag valg(f->overskrift, fundne, this);
        if (valg.exec() == QDialog::Accepted && valg.valgt() > 0)
            m_kontrol.vaelg_post(nr, valg.valgt(), valg.valgt_tekst());
    } else if (m_omg.meddelelser) {
        m_omg.meddelelser->information(QStringLiteral("Der er ingen poster i registeret, der passer med \"") + f->tekst
                                       + QStringLiteral("\". Ret teksten, eller opret posten i registeret først."));
    }
    vis();
}

void FormBegivenhed::datering_bekraeftet(int nr)
{
    // VaelgPeriode lets the user pick one named period, matched back by autonr. AabnDialog goes on
    // to the full dating dialog. Any other outcome just redraws.
    const dating::DateringsUdfald u = m_kontrol.fortolk_datering(nr);
    using H = dating::DateringsUdfald::Handling;
    if (u.handling == H::VaelgPeriode) {
        QList<Valgmulighed> valg;
        for (const dating::Periode &p : u.valg)
            valg << Valgmulighed {dating::visningstekst(p), p.autonr};
        FormListeOpslag liste(QStringLiteral("Navngivne perioder"), valg, this);
        if (liste.exec() == QDialog::Accepted)
            for (const dating::Periode &p : u.valg)
                if (p.autonr == liste.valgt())
                    m_kontrol.saet_datering(nr, p);
    } else if (u.handling == H::AabnDialog) {
        // plus() ends with its own vis, hence the return.
        vis();
        plus(nr);
        return;
    }
    vis();
}

void FormBegivenhed::plus(int nr)
{
    const Redigeringsfelt *f = m_kontrol.felt(nr);
    if (!f)
        return;
    // The dating dialog needs the message service, so without one a dating field's plus does
    // nothing but redraw.
    if (f->kontrol == Kontrol::Datering && m_omg.meddelelser) {
        dating::FormDato dato(m_db, *m_omg.meddelelser, m_kontrol.aktuel_datering().periode, this);
        // Periods edited inside the dating dialog have their owners reindexed right away.
        dato.kerne().perioder_aendret = [this](const QList<qint64> &p) { indekser_perioders_ejere(m_db, p); };
        if (dato.exec() == QDialog::Accepted)
            m_kontrol.saet_datering(nr, dato.resultat());
    } else if (f->kontrol == Kontrol::Noegle && m_registre
               && (m_kontrol.art() == elements::Stedsangivelse || m_kontrol.art() == elements::Kategori)) {
        // The search text goes along only while no record is chosen yet (key 0). Otherwise the
        // picker starts from the current key.
        if (const auto v = m_registre->vaelg(this, m_kontrol.art(), f->noegle, f->noegle > 0 ? QString() : f->tekst))
            m_kontrol.vaelg_post(nr, v->data, v->tekst);
    } else if (f->kontrol == Kontrol::Noegle && nr == 3 && m_vaelger && valgvindue(m_kontrol.art()) >= 0
               && m_vaelger->kan_vaelge_til(m_kontrol.art())) {
        const int art = m_kontrol.art();
        if (const auto v = m_vaelger->vaelg_post(this, art, f->noegle, f->noegle > 0 ? QString() : f->tekst))
            m_kontrol.vaelg_post(nr, v->data, v->tekst);
    } else if (f->kontrol == Kontrol::Noegle) {
        // Other key fields fall back to a text lookup, which redraws by itself.
        slaa_op(nr);
        return;
    } else if (m_registre && m_kontrol.opslagsomraade(nr) > 0) {
        const qint64 aktuel = f->noegle;
        const auto valgt = m_registre->rediger_opslag(this, m_kontrol.opslagsomraade(nr), aktuel);
        // The lookup editor can add or rename entries, so the choices are read again before the
        // returned key is selected.
        m_kontrol.genindlaes_lister();
        if (valgt && *valgt > 0)
            m_kontrol.vaelg(nr, *valgt);
    } else if (m_registre && m_kontrol.er_enhedsfelt(nr)) {
        const Redigeringsfelt *type = m_kontrol.felt(3);
        // The type key in field 3 goes to the unit editor, with 0 when there is no such field.
        const auto ny = m_registre->rediger_enhed(this, 0, type ? int(type->noegle) : 0);
        m_kontrol.genindlaes_lister();
        if (ny && *ny > 0)
            m_kontrol.vaelg(nr, *ny);
    } else if (m_kontrol.art() == elements::Posthenvisning && nr == 7) {
        FormPostvalg valg(m_db, m_omg.rettigheder, this);
        if (valg.exec() == QDialog::Accepted)
            m_kontrol.saet_henvisning(valg.valgt_tabel(), valg.valgt_post());
    }
    vis();
}

void FormBegivenhed::ok()
{
    try {
        // Read before gem so the new-event check below refers to the state when OK was pressed.
        const bool var_ny = m_kontrol.ny();
        // An event whose elements were saved here needs nothing more from OK.
        if (m_aendret && m_kontrol.art() == elements::Begivenhed && !m_kontrol.har_aendringer()) {
            accept();
            return;
        }
        // Any outcome other than Gemt keeps the dialog open, with vis showing the controller's
        // verdict on each field.
        const auto u = m_kontrol.gem();
        vis();
        if (u != Begivenhedsredigering::Udfald::Gemt)
            return;
        m_aendret = true;
        // A new event stays open so its elements can be added; everything else is done.
        if (m_kontrol.art() == elements::Begivenhed && var_ny)
            return;
        accept();
    } catch (const KorvoFejl &f) {
        if (m_omg.meddelelser)
            m_omg.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormBegivenhed.CommandOK_Click"));
    }
}

} // namespace korvo::records
