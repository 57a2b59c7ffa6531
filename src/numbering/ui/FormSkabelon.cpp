/*
 * Wraps a records::Postvindue over a template table in a dialog with a Postform on top. The
 * constructor sets up the record control before opening it: delete and add are switched off, and
 * the title is redone after each move. For table 14 it first makes sure the user's journal
 * template row exists and filters to that row. For the other tables it lists templates of
 * non-deleted types and starts at the given template or the user's current type. OK and the
 * Skabeloner button both save pending edits first, and the auto box writes to the Brugere table
 * and the in-memory settings.
 */
#include "numbering/ui/FormSkabelon.h"

#include "db/Database.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Gemning.h"
#include "records/Postvindue.h"
#include "records/ui/Postform.h"
#include "session/Brugerindstillinger.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvo::numbering {

namespace {

// Picks the window title by table: 14 and 15 have their own titles, and every other value gets the
// collections title.
QString grundtitel(int tabel)
{
    switch (tabel) {
    case 14: return QStringLiteral("Skabelon til journaler");
    case 15: return QStringLiteral("Skabelon til materiale");
    default: return QStringLiteral("Skabelon til samlinger");
    }
}

} // namespace

FormSkabelon::FormSkabelon(int tabel, const records::Omgivelser &basis, const Vaelgermiljoe &miljoe,
                           const QString &skrifttype, int skriftstoerrelse, qint64 skabelon, QWidget *parent)
    : QDialog(parent)
    , m_tabel(tabel)
    , m_m(miljoe)
{
    // The object name follows the same three-way split as grundtitel, so any table other than 14
    // and 15 gets the collection suffix.
    setObjectName(tabel == 14       ? QStringLiteral("FormSkabelon_J")
                      : tabel == 15 ? QStringLiteral("FormSkabelon_M")
                                    : QStringLiteral("FormSkabelon_S"));
    db::Database &db = *miljoe.db;
    records::Omgivelser o = basis;
    // Change checks use the shared records rule, and clearing slet and tilfoej leaves the window
    // without delete and add, so it only edits rows that already exist.
    o.tjek_aendringer = [](records::Postvindue &v) { return records::tjek_aendringer(v); };
    o.slet = {};
    o.tilfoej = {};
    // Moving to another record may reach another user's template, so the title, which marks such
    // templates as read-only, is rebuilt after every move.
    o.efter_navigation = [this](records::Postvindue &) { vis_titel(); };
    m_kontrol = std::make_unique<records::Postvindue>(db, tabel, o);

    // start is the autonr to open on; for journals it stays the user's number, because that is the
    // autonr the journal template row is inserted and filtered with.
    qint64 start = miljoe.bruger;
    if (tabel == 14) {
        // Each user has one journal template, made here when the user has none yet.
        db.transaktion([&] {
            // On a conflict the insert is skipped, so an existing journal template row keeps its
            // values.
            db.udfoer(QStringLiteral("INSERT INTO Skabelon_journaler (autonr, Journalaar, Journalnummer, "
                                     "IntervalStart, IntervalSlut) VALUES (?1, 0, 0, 1, 0) ON CONFLICT DO NOTHING"),
                      {miljoe.bruger});
        });
        m_kontrol->saet_relationsfilter({QStringLiteral("Skabelon_journaler.autonr = ?"), {miljoe.bruger}});
    } else {
        // The context names the template table, its type table and the linking column; coalesce
        // counts a NULL slettet as not deleted.
        const Skabelonkontekst k = skabelonkontekst(tabel);
        // Only templates of live types, ordered as the chooser orders them.
        m_kontrol->saet_basisselect(QStringLiteral("SELECT s.* FROM %1 s JOIN %2 t ON t.autonr = s.%3 WHERE "
                                                   "coalesce(t.slettet, 0) = 0")
                                        .arg(k.skabelontabelnavn, k.typetabel, k.typekolonne));
        m_kontrol->saet_orden(QStringLiteral(" ORDER BY t.typebogstav, t.betegnelse, s.bruger, s.autonr"));
        // A given template number wins; otherwise the user's stored type is used. Example:
        // material opened with skabelon 0 starts at indstillinger->materialetype.
        start = skabelon > 0 ? skabelon
            : tabel == 15    ? miljoe.indstillinger->materialetype
                             : miljoe.indstillinger->samlingstype;
    }
    // A start of 0 or less is passed on as 0.
    m_kontrol->saet_find_autonr(start > 0 ? start : 0);
    auto *form = new records::Postform(*m_kontrol, skrifttype, skriftstoerrelse, this);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okKnap"));
    auto *annuller = new QPushButton(QStringLiteral("Annnullér"), this);
    auto *knapper = new QHBoxLayout;
    // Only material and collection windows get the auto box and the Skabeloner button; m_auto
    // stays null for journals, which the checks in skabeloner rely on.
    if (tabel != 14) {
        m_auto = new QCheckBox(tabel == 15 ? QStringLiteral("Vælg denne materialetype automatisk fremover")
                                           : QStringLiteral("Vælg denne samlingstype automatisk fremover"),
                               this);
        m_auto->setObjectName(QStringLiteral("autoBox"));
        m_auto->setChecked(tabel == 15 ? miljoe.indstillinger->auto_materialetype
                                       : miljoe.indstillinger->auto_samlingstype);
        auto *skabelonknap = new QPushButton(QStringLiteral("Skabeloner"), this);
        skabelonknap->setObjectName(QStringLiteral("skabelonerKnap"));
        knapper->addWidget(skabelonknap);
        knapper->addWidget(m_auto);
        connect(skabelonknap, &QPushButton::clicked, this, &FormSkabelon::skabeloner);
        // The box writes the user's auto flag at once.
        connect(m_auto, &QCheckBox::toggled, this, [this](bool til) {
            try {
                const Skabelonkontekst k = skabelonkontekst(m_tabel);
                m_m.db->transaktion([&] {
                    // The column name comes from the context's autokolonne and is formatted into
                    // the SQL, while the value and the user are bound parameters.
                    m_m.db->udfoer(QStringLiteral("UPDATE Brugere SET %1 = ?1 WHERE autonr = ?2").arg(k.autokolonne),
                                   {til ? 1 : 0, m_m.bruger});
                });
                (m_tabel == 15 ? m_m.indstillinger->auto_materialetype : m_m.indstillinger->auto_samlingstype) = til;
            } catch (const KorvoFejl &f) {
                m_m.med->fejl(f.tekst(), QStringLiteral("Fejl i FormSkabelon_M.Check_Click"));
            }
        });
    }
    knapper->addStretch();
    knapper->addWidget(annuller);
    knapper->addWidget(ok);
    auto *l = new QVBoxLayout(this);
    l->addWidget(form, 1);
    l->addLayout(knapper);
    connect(ok, &QPushButton::clicked, this, &FormSkabelon::ok);
    connect(annuller, &QPushButton::clicked, this, &QDialog::reject);

    // The table is opened only after the filter, select, order and start position are all set.
    m_kontrol->aabn_tabel();
    vis_titel();
    // The form gets at least 640x480, plus 50 pixels of height for the button row.
    resize(form->startstoerrelse().expandedTo(QSize(640, 480)) + QSize(0, 50));
}

FormSkabelon::~FormSkabelon() = default;

void FormSkabelon::vis_titel()
{
    QString t = grundtitel(m_tabel);
    // Example: a collection template whose bruger is 7, shown to user 3, gets the suffix; journal
    // windows never get it.
    if (m_tabel != 14 && m_kontrol->har_post() && m_kontrol->kolonne(QStringLiteral("bruger")).toInt() != m_m.bruger)
        t += QStringLiteral("  (kan ikke redigeres)");
    setWindowTitle(t);
}

bool FormSkabelon::gem_hvis_snavset()
{
    // True when nothing is unsaved or gem_post returned non-zero; false stops OK and Skabeloner so
    // that edits are not lost.
    return !m_kontrol->snavset() || records::gem_post(*m_kontrol) != 0;
}

// Saves first, then for material stores the shown template as the user's choice. The dialog is
// accepted only when that did not throw, so a database error leaves it open.
void FormSkabelon::ok()
{
    if (!gem_hvis_snavset())
        return;
    try {
        // The material window remembers the template shown as the user's choice; the collection
        // window leaves that to the chooser.
        if (m_tabel == 15 && m_kontrol->har_post())
            vaelg_skabelon(*m_m.db, skabelonkontekst(15), m_m.bruger, m_kontrol->aktuelt_autonr(),
                           m_m.indstillinger->auto_materialetype, *m_m.indstillinger);
    } catch (const KorvoFejl &f) {
        m_m.med->fejl(f.tekst(), QStringLiteral("Fejl i FormSkabelon.CommandOK_Click"));
        return;
    }
    accept();
}

void FormSkabelon::skabeloner()
{
    if (!gem_hvis_snavset())
        return;
    // The chooser gets a copy marked as opened from a template window and without an edit
    // callback, so its Redigér button does nothing here.
    Vaelgermiljoe m = m_m;
    m.fra_skabelonvindue = true;
    m.rediger = {};
    FormTilfoej f(m, skabelonkontekst(m_tabel), this);
    if (f.exec() != QDialog::Accepted)
        return;
    // Cancel or a choice of 0 or less leaves the shown template as it was.
    if (f.valgt() > 0) {
        m_kontrol->saet_find_autonr(f.valgt());
        m_kontrol->aabn_tabel();
    }
    // The chooser shares the same settings object, so the box is resynced from it; setChecked
    // emits toggled only when the state actually changes.
    if (m_auto)
        m_auto->setChecked(m_tabel == 15 ? m_m.indstillinger->auto_materialetype
                                         : m_m.indstillinger->auto_samlingstype);
    vis_titel();
}

} // namespace korvo::numbering
