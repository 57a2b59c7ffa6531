/*
 * Builds the go-to dialog for one record window, which switches between a position page and a
 * bookmark tree with two radio buttons. The tree is rebuilt from the user's stored bookmarks, with
 * one parent item per table. Each bookmark item carries its table, id, autonr and owner in item
 * data roles, which the delete and OK handlers read back. Creating a bookmark asks for a name
 * through the supplied callback, saves it and rebuilds the tree. The chosen mode lives in a
 * function-local static, so a later dialog in the same run opens in that mode when there are
 * bookmarks.
 */
#include "search/ui/FormGaaTil.h"

#include "db/Recordset.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Postvindue.h"
#include "search/Bogmaerker.h"
#include "search/Gaatil.h"
#include "search/Soegning.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvo::search {

namespace {

// Data roles set on bookmark items only; group items carry none, and the handlers tell them apart
// by the fact that a group item has no parent.
constexpr int RolleTabel = Qt::UserRole;
constexpr int RolleId = Qt::UserRole + 1;
constexpr int RolleAutonr = Qt::UserRole + 2;
constexpr int RolleEjer = Qt::UserRole + 3;

const QString Titel = QStringLiteral("Fejl i FormGåTil");

} // namespace

bool &FormGaaTil::bogmaerketilstand()
{
    // Shared by every dialog in the process and starts in position mode.
    static bool tilstand = false;
    return tilstand;
}

FormGaaTil::FormGaaTil(Soegning &soegning, records::Postvindue &vindue, int bruger, int rettigheder,
                       platform::Meddelelser &meddelelser, SpoergTekst spoerg, QWidget *parent)
    : QDialog(parent)
    , m_soegning(soegning)
    , m_vindue(vindue)
    , m_bruger(bruger)
    , m_rettigheder(rettigheder)
    , m_meddelelser(meddelelser)
    , m_spoerg(std::move(spoerg))
{
    setObjectName(QStringLiteral("FormGaaTil"));
    setWindowTitle(QStringLiteral("Gå til / Bogmærker"));
    auto *hoved = new QVBoxLayout(this);
    auto *tilstande = new QHBoxLayout;
    m_post = new QRadioButton(QStringLiteral("Gå til post "), this);
    m_post->setObjectName(QStringLiteral("gaaTilPost"));
    m_bogmaerke = new QRadioButton(QStringLiteral("Gå til bogmærke"), this);
    m_bogmaerke->setObjectName(QStringLiteral("gaaTilBogmaerke"));
    tilstande->addWidget(m_post);
    tilstande->addWidget(m_bogmaerke);
    hoved->addLayout(tilstande);

    m_postside = new QWidget(this);
    auto *pl = new QHBoxLayout(m_postside);
    m_nummer = new QLineEdit(m_postside);
    m_nummer->setObjectName(QStringLiteral("nummer"));
    m_af = new QLabel(m_postside);
    m_af->setObjectName(QStringLiteral("antal"));
    pl->addWidget(m_nummer);
    pl->addWidget(m_af);
    hoved->addWidget(m_postside);

    m_bogmaerkeside = new QWidget(this);
    auto *bl = new QVBoxLayout(m_bogmaerkeside);
    m_trae = new QTreeWidget(m_bogmaerkeside);
    m_trae->setObjectName(QStringLiteral("bogmaerker"));
    m_trae->setHeaderHidden(true);
    m_trae->setMinimumHeight(200);
    bl->addWidget(m_trae);
    auto *ramme = new QGroupBox(m_bogmaerkeside);
    auto *rl = new QHBoxLayout(ramme);
    m_egne = new QRadioButton(QStringLiteral("Vis mine egne"), ramme);
    m_egne->setObjectName(QStringLiteral("visEgne"));
    m_alle = new QRadioButton(QStringLiteral("Vis alle"), ramme);
    m_alle->setObjectName(QStringLiteral("visAlle"));
    m_alle->setChecked(true);
    rl->addWidget(m_egne);
    rl->addWidget(m_alle);
    bl->addWidget(ramme);
    m_slet = new QPushButton(QStringLiteral("Slet bogmærke"), m_bogmaerkeside);
    m_slet->setObjectName(QStringLiteral("sletBogmaerke"));
    m_slet->setEnabled(false);
    bl->addWidget(m_slet);
    hoved->addWidget(m_bogmaerkeside);

    auto *knapper = new QHBoxLayout;
    auto *opret = new QPushButton(QStringLiteral("Opret bogmærke"), this);
    opret->setObjectName(QStringLiteral("opretBogmaerke"));
    auto *okknap = new QPushButton(QStringLiteral("OK"), this);
    okknap->setObjectName(QStringLiteral("ok"));
    okknap->setDefault(true);
    auto *annuller = new QPushButton(QStringLiteral("Annullér"), this);
    annuller->setObjectName(QStringLiteral("annuller"));
    knapper->addWidget(opret);
    knapper->addWidget(okknap);
    knapper->addWidget(annuller);
    hoved->addLayout(knapper);

    connect(m_post, &QRadioButton::toggled, this, [this](bool til) {
        if (til)
            vaelg_tilstand(false);
    });
    connect(m_bogmaerke, &QRadioButton::toggled, this, [this](bool til) {
        if (til)
            vaelg_tilstand(true);
    });
    connect(m_egne, &QRadioButton::toggled, this, [this] { laes_traeet(); });
    connect(m_trae, &QTreeWidget::itemSelectionChanged, this, [this] { valg_aendret(); });
    connect(m_slet, &QPushButton::clicked, this, [this] { slet_valgt(); });
    connect(opret, &QPushButton::clicked, this, [this] { opret_bogmaerke(); });
    connect(okknap, &QPushButton::clicked, this, [this] { ok(); });
    connect(annuller, &QPushButton::clicked, this, &QDialog::reject);

    // The label shows the window's record count, and the number box starts at the current
    // position, or at 1 when that is 0 or below.
    const int antal = m_vindue.antal();
    m_af->setText(QStringLiteral("af %1").arg(antal));
    m_nummer->setText(QString::number(m_vindue.position() > 0 ? m_vindue.position() : 1));
    laes_traeet();
    // Bookmark mode is restored only when the tree has items, since the bookmark button is
    // disabled for an empty tree.
    const bool bog = bogmaerketilstand() && m_trae->topLevelItemCount() > 0;
    (bog ? m_bogmaerke : m_post)->setChecked(true);
    vaelg_tilstand(bog);
}

void FormGaaTil::vaelg_tilstand(bool bogmaerker)
{
    // Writing the static here is what carries the mode over to later dialogs.
    bogmaerketilstand() = bogmaerker;
    m_postside->setVisible(!bogmaerker);
    m_bogmaerkeside->setVisible(bogmaerker);
    if (bogmaerker)
        m_trae->setFocus();
    else {
        m_nummer->setFocus();
        m_nummer->selectAll();
    }
}

void FormGaaTil::laes_traeet()
{
    // The group holding the current item is remembered by its text, so that group alone is
    // expanded again after the rebuild.
    QString udvidet;
    if (QTreeWidgetItem *v = m_trae->currentItem())
        udvidet = (v->parent() ? v->parent() : v)->text(0);
    m_trae->clear();
    try {
        QTreeWidgetItem *gruppe = nullptr;
        int tabel = -1000;
        for (const Bogmaerke &b : laes_bogmaerker(m_soegning.db(), m_bruger, m_egne->isChecked())) {
            // With the null gruppe, a group starts on the first bookmark and whenever the table
            // changes, so one table's bookmarks must arrive together or its group repeats.
            if (!gruppe || b.tabel != tabel) {
                tabel = b.tabel;
                gruppe = new QTreeWidgetItem(m_trae, {meta::tabelnavn(tabel, meta::Navneform::Flertal)});
                gruppe->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
                gruppe->setExpanded(gruppe->text(0) == udvidet);
            }
            auto *p = new QTreeWidgetItem(gruppe, {b.navn});
            p->setIcon(0, style()->standardIcon(QStyle::SP_FileLinkIcon));
            p->setData(0, RolleTabel, b.tabel);
            p->setData(0, RolleId, b.idnummer);
            p->setData(0, RolleAutonr, b.autonr);
            p->setData(0, RolleEjer, b.bruger);
        }
    } catch (const KorvoFejl &f) {
        // A read error is reported, and whatever part of the tree was already built stays.
        m_meddelelser.fejl(f.tekst(), Titel + QStringLiteral(".Form_Load"));
    }
    // With no bookmarks, bookmark mode cannot be chosen.
    m_bogmaerke->setEnabled(m_trae->topLevelItemCount() > 0);
    valg_aendret();
}

void FormGaaTil::valg_aendret()
{
    QTreeWidgetItem *v = m_trae->currentItem();
    // Only a bookmark item (one with a parent) owned by this user can be deleted; group items and
    // other users' bookmarks disable the button.
    m_slet->setEnabled(v && v->parent() && v->data(0, RolleEjer).toInt() == m_bruger);
}

void FormGaaTil::opret_bogmaerke()
{
    // Needs a current record and a way to ask for the name.
    if (!m_vindue.har_post() || !m_spoerg)
        return;
    const int tabel = m_vindue.tabel();
    const qint64 id = m_vindue.aktuelt_autonr();
    try {
        // An existing bookmark of this user on this record changes the question and title and
        // pre-fills its name.
        const std::optional<Bogmaerke> der = eget_bogmaerke(m_soegning.db(), m_bruger, tabel, id);
        const std::optional<QString> navn = m_spoerg(bogmaerke_spoergsmaal(der.has_value()),
                                                     bogmaerke_titel(der.has_value()), der ? der->navn : QString());
        if (!navn)
            return;
        const Bogmaerkeudfald u = gem_bogmaerke(m_soegning.db(), m_bruger, tabel, id, *navn);
        // A non-empty outcome text is shown and the tree is not reread; only an empty one leads to
        // the rebuild below.
        if (!bogmaerkeudfald_tekst(u).isEmpty()) {
            m_meddelelser.information(bogmaerkeudfald_tekst(u));
            return;
        }
    } catch (const KorvoFejl &f) {
        m_meddelelser.fejl(f.tekst(), Titel + QStringLiteral(".CommandOpret_Click"));
        return;
    }
    laes_traeet();
}

void FormGaaTil::slet_valgt()
{
    QTreeWidgetItem *v = m_trae->currentItem();
    if (!v || !v->parent())
        return;
    try {
        // The item is removed from the tree when the delete reports success, without rereading the
        // whole tree.
        if (slet_bogmaerke(m_soegning.db(), m_bruger, v->data(0, RolleAutonr).toLongLong()))
            delete v;
    } catch (const KorvoFejl &f) {
        m_meddelelser.fejl(f.tekst(), Titel + QStringLiteral(".CommandSlet_Click"));
    }
    // The current item changed or vanished, so the delete button is re-evaluated.
    valg_aendret();
}

bool FormGaaTil::ok()
{
    try {
        if (m_bogmaerke->isChecked()) {
            QTreeWidgetItem *v = m_trae->currentItem();
            if (!v || !v->parent()) {
                m_meddelelser.information(QStringLiteral("Du skal vælge et bogmærke på listen"));
                return false;
            }
            // The dialog is accepted before the jump, so it is closed even if the jump throws;
            // that error is reported, and true is still returned.
            accept();
            gaa_til_post(m_soegning, v->data(0, RolleTabel).toInt(), v->data(0, RolleId).toLongLong(),
                         Oprindelse::Bogmaerke, {m_bruger, m_rettigheder, &m_meddelelser});
            return true;
        }
        int position = 0;
        // positionsfejl checks the typed number against the record count and fills position; a
        // non-empty message keeps the dialog open.
        const QString fejl = positionsfejl(m_nummer->text(), m_vindue.antal(), &position);
        if (!fejl.isEmpty()) {
            m_meddelelser.information(fejl);
            return false;
        }
        accept();
        db::Recordset *rs = m_vindue.recordset();
        if (rs) {
            // Example: typing 5 moves the recordset to zero-based position 4, and the autonr there
            // becomes the one the window looks for.
            rs->saet_absolut_position(position - 1);
            m_vindue.saet_find_autonr(rs->vaerdi(QStringLiteral("autonr")).toLongLong());
            m_vindue.naviger(6);
        }
    } catch (const KorvoFejl &f) {
        m_meddelelser.fejl(f.tekst(), Titel + QStringLiteral(".CommandOK_Click"));
    }
    return true;
}

} // namespace korvo::search
