/*
 * Builds the report dialog from the offered table numbers and a saved Rapportvalg, and valg()
 * reads the widgets back into a Rapportvalg. The type combo holds each table's plural name as text
 * and its number as item data. The check boxes, the width combo and the radio buttons start from
 * the saved choices. opdater asks rapportaktivering, given the current valg(), which dependent
 * controls may be used; it runs at the end of construction and again whenever Begivenheder or
 * Billeder is toggled. The caller runs exec() and then reads valg().
 */
#include "reports/ui/FormRapport.h"

#include "meta/Tabelnavne.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo::reports::ui {

namespace {

// Sets the object name from a Latin-1 literal so the box can be found by name, and starts it
// checked or not from the saved choice.
QCheckBox *afkrydsning(const QString &tekst, const char *navn, bool valgt)
{
    auto *c = new QCheckBox(tekst);
    c->setObjectName(QString::fromLatin1(navn));
    c->setChecked(valgt);
    return c;
}

} // namespace

FormRapport::FormRapport(const QList<int> &typer, const Rapportvalg &v, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Udskriv rapport"));
    setObjectName(QStringLiteral("FormRapport"));

    m_type = new QComboBox;
    m_type->setObjectName(QStringLiteral("ComboRapporttype"));
    // A copy is sorted by plural table name with QString's operator<, which is code-unit order and
    // not a Danish collation. The combo lists the names in that order, while the item data keeps
    // each number.
    QList<int> sorteret = typer;
    std::sort(sorteret.begin(), sorteret.end(), [](int a, int b) {
        return meta::tabelnavn(a, meta::Navneform::Flertal) < meta::tabelnavn(b, meta::Navneform::Flertal);
    });
    for (int t : std::as_const(sorteret))
        m_type->addItem(meta::tabelnavn(t, meta::Navneform::Flertal), t);
    // A saved table that is not offered gives -1 from findData, so the combo keeps index 0, the
    // first sorted type, selected by the first addItem.
    if (const int i = m_type->findData(v.tabel); i >= 0)
        m_type->setCurrentIndex(i);

    m_beskrivelse = afkrydsning(QStringLiteral("Beskrivelse"), "CheckBeskrivelse", v.beskrivelse);
    m_bemaerkninger = afkrydsning(QStringLiteral("Bemærkninger"), "CheckBemaerkninger", v.bemaerkninger);
    m_navn = afkrydsning(QStringLiteral("Navn"), "CheckNavn", v.navn);
    m_typer = afkrydsning(QStringLiteral("Materialetype og samlingstype"), "CheckTyper", v.typer);
    m_internet = afkrydsning(QStringLiteral("Internet"), "CheckInternet", v.internet);
    m_samlinger = afkrydsning(QStringLiteral("Samlingstilknytninger"), "CheckSamlinger", v.samlingstilknytninger);
    m_begivenheder = afkrydsning(QStringLiteral("Begivenheder"), "CheckBegivenheder", v.begivenheder);
    m_administrative = afkrydsning(QStringLiteral("Administrative begivenheder"), "CheckAdmin", v.administrative);
    m_billeder = afkrydsning(QStringLiteral("Billeder"), "CheckBilleder", v.billeder);
    m_log = afkrydsning(QStringLiteral("Log"), "CheckLog", v.log);
    m_bredde_etiket = new QLabel(QStringLiteral("Max bredde"));
    m_bredde = new QComboBox;
    m_bredde->setObjectName(QStringLiteral("ComboMaxBredde"));
    // Six widths, 100 to 600 in steps of 100. bredde_valg is an index into them, so 2 selects 300.
    for (int b = 100; b <= 600; b += 100)
        m_bredde->addItem(QString::number(b));
    m_bredde->setCurrentIndex(v.bredde_valg);
    m_bredde_etiket->setBuddy(m_bredde);

    m_aktuel = new QRadioButton(QStringLiteral("Kun aktuelle post"));
    m_aktuel->setObjectName(QStringLiteral("OptionAktuel"));
    m_alle = new QRadioButton(QStringLiteral("Alle fremsøgte poster"));
    m_alle->setObjectName(QStringLiteral("OptionAlle"));
    (v.alle ? m_alle : m_aktuel)->setChecked(true);

    auto *typelinje = new QHBoxLayout;
    auto *typeetiket = new QLabel(QStringLiteral("Rapporttype"));
    typeetiket->setBuddy(m_type);
    typelinje->addWidget(typeetiket);
    typelinje->addWidget(m_type, 1);

    auto *felter = new QGroupBox(QStringLiteral("Felter"));
    auto *fl = new QVBoxLayout(felter);
    for (QCheckBox *c : {m_navn, m_beskrivelse, m_bemaerkninger, m_typer, m_internet, m_samlinger, m_log})
        fl->addWidget(c);

    auto *beg = new QGroupBox(QStringLiteral("Begivenheder"));
    auto *bl = new QGridLayout(beg);
    // Each check box spans both columns. Row 3 pairs the width label with its combo, and the
    // stretch on row 4 keeps the rows at the top of the box.
    bl->addWidget(m_begivenheder, 0, 0, 1, 2);
    bl->addWidget(m_administrative, 1, 0, 1, 2);
    bl->addWidget(m_billeder, 2, 0, 1, 2);
    bl->addWidget(m_bredde_etiket, 3, 0);
    bl->addWidget(m_bredde, 3, 1);
    bl->setRowStretch(4, 1);

    auto *hvilke = new QGroupBox(QStringLiteral("Poster"));
    auto *hl = new QVBoxLayout(hvilke);
    hl->addWidget(m_aktuel);
    hl->addWidget(m_alle);

    auto *knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    knapper->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("CommandOK"));
    knapper->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    knapper->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CommandAnnuller"));
    knapper->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuller"));
    connect(knapper, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *midt = new QHBoxLayout;
    midt->addWidget(felter);
    auto *hoejre = new QVBoxLayout;
    hoejre->addWidget(beg);
    hoejre->addWidget(hvilke);
    midt->addLayout(hoejre);

    auto *l = new QVBoxLayout(this);
    l->addLayout(typelinje);
    l->addLayout(midt);
    l->addWidget(knapper);

    // Only these two toggles change what opdater enables. The call after connecting makes the
    // first state match the saved choices.
    for (QCheckBox *c : {m_begivenheder, m_billeder})
        connect(c, &QCheckBox::toggled, this, &FormRapport::opdater);
    opdater();
}

void FormRapport::opdater()
{
    // A disabled box keeps its checked state, and valg() reads isChecked regardless, so the
    // returned choices still carry it.
    const Rapportaktivering a = rapportaktivering(valg());
    m_administrative->setEnabled(a.administrative);
    m_billeder->setEnabled(a.billeder);
    m_bredde->setEnabled(a.bredde);
    m_bredde_etiket->setEnabled(a.bredde);
}

Rapportvalg FormRapport::valg() const
{
    Rapportvalg v;
    // The table number comes from the item data, not the shown name. An empty combo gives an
    // invalid QVariant and so 0.
    v.tabel = m_type->currentData().toInt();
    v.beskrivelse = m_beskrivelse->isChecked();
    v.bemaerkninger = m_bemaerkninger->isChecked();
    v.navn = m_navn->isChecked();
    v.typer = m_typer->isChecked();
    v.internet = m_internet->isChecked();
    v.samlingstilknytninger = m_samlinger->isChecked();
    v.begivenheder = m_begivenheder->isChecked();
    v.administrative = m_administrative->isChecked();
    v.billeder = m_billeder->isChecked();
    // currentIndex is -1 when nothing is selected; std::max turns that into 0, the first width.
    v.bredde_valg = std::max(0, m_bredde->currentIndex());
    v.log = m_log->isChecked();
    // The two radio buttons share the Poster box and are auto-exclusive, so alle is false exactly
    // when Kun aktuelle post is chosen.
    v.alle = m_alle->isChecked();
    return v;
}

} // namespace korvo::reports::ui
