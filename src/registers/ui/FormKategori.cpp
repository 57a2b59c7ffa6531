/*
 * Holds two dialogs: one that creates or edits a category, and one that chooses which category
 * systems and codes are shown. FormKategori reads the edited category and its parent when it is
 * built, and works out the first choice of kind from them. valg_skiftet then sets which fields are
 * shown and which can be edited. ok packs the fields into a Kategoriforslag for gem_kategori and
 * keeps the stored number for gemt(). FormKategoriindstillinger lays out two check boxes for each
 * named system, and its ok saves a changed copy before it touches the caller's systems or the
 * user's settings.
 */
#include "registers/ui/FormKategori.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvo::registers {

// over is used only when creating; an edit takes its parent from the stored category's overordnet
// instead. A kategori of 0 or less leaves m_kategori empty, and the rest of the dialog reads that
// as "create".
FormKategori::FormKategori(db::Database &db, Registerbruger &bruger, qint64 over, qint64 kategori, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_kategori(kategori > 0 ? laes_kategori(db, kategori) : std::nullopt)
    , m_valg(new QComboBox(this))
    , m_overkode(new QLineEdit(this))
    , m_overnavn(new QLineEdit(this))
    , m_kode(new QLineEdit(this))
    , m_navn(new QLineEdit(this))
    , m_foreslaa(new QPushButton(QStringLiteral("Foreslå kode"), this))
{
    setObjectName(QStringLiteral("FormKategori"));
    setWindowTitle(m_kategori ? QStringLiteral("Ret kategori") : QStringLiteral("Tilføj ny kategori"));
    m_valg->setObjectName(QStringLiteral("valgCombo"));
    m_valg->addItem(QStringLiteral("Nyt kategorisystem"), int(Kategorivalg::NytSystem));
    m_valg->addItem(QStringLiteral("Gruppeinddeling"), int(Kategorivalg::Gruppeinddeling));
    m_valg->addItem(QStringLiteral("Underordnet kategori"), int(Kategorivalg::Underordnet));
    m_overkode->setReadOnly(true);
    m_overnavn->setReadOnly(true);
    m_kode->setObjectName(QStringLiteral("kodeEdit"));
    m_navn->setObjectName(QStringLiteral("navnEdit"));
    m_navn->setMaxLength(255);
    m_foreslaa->setObjectName(QStringLiteral("foreslaaKnap"));

    // A new category under a readable parent starts as a sub-category; with over at 0 or not
    // found, only a new system is possible.
    Kategorivalg valg = Kategorivalg::Underordnet;
    if (m_kategori) {
        m_navn->setText(m_kategori->navn);
        m_over = m_kategori->overordnet > 0 ? laes_kategori(db, m_kategori->overordnet) : std::nullopt;
        // The kind of a stored category follows from its row: no parent means a system root, code
        // "0" a group division, and any other code a sub-category. For example, overordnet 12 with
        // kode "0" gives Gruppeinddeling.
        valg = m_kategori->overordnet == 0            ? Kategorivalg::NytSystem
            : m_kategori->kode == QStringLiteral("0") ? Kategorivalg::Gruppeinddeling
                                                      : Kategorivalg::Underordnet;
        // A stored category keeps its kind, so the choice is locked.
        m_valg->setEnabled(false);
    } else {
        m_over = over > 0 ? laes_kategori(db, over) : std::nullopt;
        if (!m_over)
            valg = Kategorivalg::NytSystem;
    }
    if (m_over) {
        m_overkode->setText(m_over->kode);
        m_overnavn->setText(m_over->navn);
    }
    // findData maps the enum value back to its combo row. The signal is not connected yet, so this
    // does not run valg_skiftet.
    m_valg->setCurrentIndex(m_valg->findData(int(valg)));

    auto *kodelinje = new QHBoxLayout;
    kodelinje->addWidget(m_kode, 1);
    kodelinje->addWidget(m_foreslaa);
    auto *form = new QFormLayout;
    form->addRow(QString(), m_valg);
    form->addRow(QStringLiteral("Overordnet kode"), m_overkode);
    form->addRow(QStringLiteral("Overordnet kategori"), m_overnavn);
    form->addRow(QStringLiteral("Ny ekstra kode"), kodelinje);
    form->addRow(QStringLiteral("Ny kategori"), m_navn);
    auto *knapper = new QDialogButtonBox(this);
    QPushButton *okknap = knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    okknap->setObjectName(QStringLiteral("okKnap"));
    okknap->setDefault(true);
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    auto *l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(knapper);
    connect(m_valg, &QComboBox::currentIndexChanged, this, &FormKategori::valg_skiftet);
    // A proposal needs the parent's number, so without a parent the button does nothing. It is
    // also disabled for every kind except a new sub-category.
    connect(m_foreslaa, &QPushButton::clicked, this, [this] {
        if (m_over)
            m_kode->setText(foreslaa_kode(m_db, m_over->autonr));
    });
    connect(knapper, &QDialogButtonBox::accepted, this, &FormKategori::ok);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The index was set before the signal was connected, so the field states are applied once by
    // hand here.
    valg_skiftet();
    resize(460, sizeHint().height());
}

void FormKategori::valg_skiftet()
{
    const auto valg = Kategorivalg(m_valg->currentData().toInt());
    const bool ny = !m_kategori;
    // Without a parent only a new system can be made.
    if (ny && !m_over && valg != Kategorivalg::NytSystem) {
        // Setting the index emits currentIndexChanged, which enters valg_skiftet again with
        // NytSystem and applies the fields there. That is why this call returns at once.
        m_valg->setCurrentIndex(m_valg->findData(int(Kategorivalg::NytSystem)));
        return;
    }
    const bool foraelder = valg != Kategorivalg::NytSystem;
    m_overkode->setVisible(foraelder);
    m_overnavn->setVisible(foraelder);
    if (valg == Kategorivalg::NytSystem) {
        m_kode->clear();
    } else if (valg == Kategorivalg::Gruppeinddeling) {
        m_kode->setText(QStringLiteral("0"));
    } else if (m_kategori && m_over) {
        // The stored code begins with the parent's code, so only the rest is shown. For example,
        // parent "12" and category "1205" show "05".
        m_kode->setText(m_kategori->kode.mid(m_over->kode.size())); // its own part
    } else if (ny) {
        m_kode->clear();
    }
    // Only a new sub-category takes a typed or proposed code. For the other kinds the choice fixes
    // the code, and an edit keeps its stored code.
    m_kode->setEnabled(ny && valg == Kategorivalg::Underordnet);
    m_foreslaa->setEnabled(ny && valg == Kategorivalg::Underordnet);
}

void FormKategori::ok()
{
    Kategoriforslag f;
    f.autonr = m_kategori ? m_kategori->autonr : 0;
    f.valg = Kategorivalg(m_valg->currentData().toInt());
    f.over = m_over ? m_over->autonr : 0;
    f.kode = m_kode->text();
    f.navn = m_navn->text();
    try {
        // A result of 0 or less keeps the dialog open with what was typed; a positive number
        // accepts and is returned by gemt().
        m_gemt = gem_kategori(m_db, f,
                              {m_bruger.rettigheder, m_bruger.bekraeftelser(), m_bruger.meddelelser, m_bruger.status});
        if (m_gemt > 0)
            accept();
    } catch (const KorvoFejl &e) {
        // A KorvoFejl is shown only when a message sink exists; in either case the dialog stays
        // open.
        if (m_bruger.meddelelser)
            m_bruger.meddelelser->fejl(e.tekst(), QStringLiteral("Fejl i FormListeRet.CommandOK_Click"));
    }
}

FormKategoriindstillinger::FormKategoriindstillinger(db::Database &db, Registerbruger &bruger,
                                                     Kategorisystemer &systemer, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_systemer(systemer)
{
    setObjectName(QStringLiteral("FormKategoriindstillinger"));
    setWindowTitle(QStringLiteral("Indstilling af kategorisystemer"));
    auto *gitter = new QGridLayout;
    gitter->addWidget(new QLabel(QStringLiteral("<b>Kategorisystem</b>"), this), 0, 0);
    gitter->addWidget(new QLabel(QStringLiteral("<b>Vis i kategori-vinduet</b>"), this), 0, 1);
    gitter->addWidget(new QLabel(QStringLiteral("<b>Vis koden</b>"), this), 0, 2);
    int r = 1;
    // Systems with an empty name get no row, so OK leaves their stored flags as they were.
    // it.key() is the system number, used both in object names and in m_raekker.
    for (auto it = systemer.cbegin(); it != systemer.cend(); ++it) {
        if (it->navn.isEmpty())
            continue;
        auto *vis = new QCheckBox(this);
        vis->setObjectName(QStringLiteral("vis%1").arg(it.key()));
        vis->setChecked(it->vises);
        auto *kode = new QCheckBox(this);
        kode->setObjectName(QStringLiteral("kode%1").arg(it.key()));
        kode->setChecked(it->kode_vises);
        gitter->addWidget(new QLabel(it->navn, this), r, 0);
        gitter->addWidget(vis, r, 1, Qt::AlignHCenter);
        gitter->addWidget(kode, r, 2, Qt::AlignHCenter);
        // Each system number is kept with its two boxes so that ok can write them back to the
        // right entry.
        m_raekker << std::tuple {it.key(), vis, kode};
        ++r;
    }
    auto *knapper = new QDialogButtonBox(this);
    knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("okKnap"));
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    auto *l = new QVBoxLayout(this);
    l->addLayout(gitter);
    l->addStretch();
    l->addWidget(knapper);
    connect(knapper, &QDialogButtonBox::accepted, this, &FormKategoriindstillinger::ok);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void FormKategoriindstillinger::ok()
{
    // At least one system must stay shown. Otherwise the dialog warns and stays open.
    bool nogen = false;
    for (const auto &[nr, vis, kode] : m_raekker)
        nogen = nogen || vis->isChecked();
    if (!nogen) {
        if (m_bruger.meddelelser)
            m_bruger.meddelelser->advarsel(QStringLiteral("Du skal vælge mindst en kategori at vise."));
        return;
    }
    // The changes go into a copy, so a failed save leaves m_systemer and the user's settings
    // untouched.
    Kategorisystemer ny = m_systemer;
    for (const auto &[nr, vis, kode] : m_raekker) {
        ny[nr].vises = vis->isChecked();
        ny[nr].kode_vises = kode->isChecked();
    }
    try {
        gem_kategorisystemer(m_db, m_bruger.bruger, ny);
    } catch (const KorvoFejl &f) {
        if (m_bruger.meddelelser)
            m_bruger.meddelelser->fejl(f.tekst(), QStringLiteral("Fejl i FormKategoriindstillinger.CommandOK_Click"));
        return;
    }
    // Only after the save succeeds do the caller's reference and the user's settings take the new
    // values.
    m_systemer = ny;
    if (m_bruger.indstillinger)
        m_bruger.indstillinger->kategorisystemer = ny;
    accept();
}

} // namespace korvo::registers
