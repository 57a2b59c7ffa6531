/*
 * A dialog that gathers the options for making collections from actors and runs
 * opret_personsamlinger with them. Criteria live as rows of a tree. Column 0 holds the field name,
 * column 1 the text or the chosen names, column 2 comma-separated autonrs, and the Markoer role
 * holds 1 for "must contain" or 2 for "must not". One shared frame edits a criterion:
 * nyt_kriterium and rediger_kriterium fill it through vis_ramme, and ok_kriterium writes a row
 * back. valg() reads every row into Personsamlingsvalg, and udfoer checks for missing values
 * before the run.
 */
#include "records/ui/FormPersonSamling.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Samlinger.h"

#include <QAction>
#include <QBrush>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvo::records {

namespace {

// Item data roles: Numre holds an autonr on list items, Markoer the 1/2 marker on criterion rows.
constexpr int Numre = Qt::UserRole;
constexpr int Markoer = Qt::UserRole + 1;

// Multi-selection list of named rows, each item carrying its autonr under Numre.
QListWidget *valgliste(const QList<Listevalg> &valg, const QString &navn, QWidget *foraelder)
{
    auto *l = new QListWidget(foraelder);
    l->setObjectName(navn);
    l->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const Listevalg &v : valg) {
        auto *i = new QListWidgetItem(v.navn, l);
        i->setData(Numre, v.autonr);
    }
    return l;
}

} // namespace

FormPersonSamling::FormPersonSamling(db::Database &db, int bruger, int rettigheder, platform::Meddelelser *meddelelser,
                                     QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_rettigheder(rettigheder)
    , m_med(meddelelser)
{
    setObjectName(QStringLiteral("FormPersonSamling"));
    setWindowTitle(QStringLiteral("Opret samlinger ud fra aktører og knyt automatisk materiale til dem"));

    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("ComboSamlingstype"));
    // The empty first entry carries type 0.
    m_type->addItem(QString(), 0);
    for (const Typevalg &t : samlingstyper(db))
        m_type->addItem(t.tekst, t.autonr);
    m_relation = new QComboBox(this);
    m_relation->setObjectName(QStringLiteral("ComboRelation"));
    for (const Listevalg &r : samlingsrelationer(db))
        m_relation->addItem(r.navn, r.autonr);
    m_internet = new QComboBox(this);
    m_internet->setObjectName(QStringLiteral("ComboInternet"));
    m_internet->addItem(QStringLiteral("Ja"), 1);
    m_internet->addItem(QStringLiteral("Nej"), 0);

    // The criteria list with its plus (the field menu) and minus buttons.
    m_kriterier = new QTreeWidget(this);
    m_kriterier->setObjectName(QStringLiteral("ListView1"));
    m_kriterier->setRootIsDecorated(false);
    m_kriterier->setHeaderLabels({QStringLiteral("Felt"), QStringLiteral("Kriterium"), QStringLiteral("Feltnr")});
    m_kriterier->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_plus = new QPushButton(QStringLiteral("+"), this);
    m_plus->setObjectName(QStringLiteral("kriteriePlus"));
    m_minus = new QPushButton(QStringLiteral("−"), this);
    m_minus->setObjectName(QStringLiteral("kriterieMinus"));
    m_plus->setFixedWidth(28);
    m_minus->setFixedWidth(28);
    connect(m_plus, &QPushButton::clicked, this, [this] {
        // -1 makes the next OK add a new row rather than overwrite one.
        m_redigeret = -1;
        QMenu menu(this);
        menu.addAction(QStringLiteral("Vælg felt"))->setEnabled(false);
        menu.addSeparator();
        for (int f = Personkriterium::Navn; f <= Personkriterium::Rolle; ++f) {
            QAction *a = menu.addAction(kriteriefeltnavn(f));
            // Material type and role may stand once each; the texts any number of times.
            if (f >= Personkriterium::Materialetype)
                a->setEnabled(m_kriterier->findItems(kriteriefeltnavn(f), Qt::MatchExactly, 0).isEmpty());
            connect(a, &QAction::triggered, this, [this, f] { nyt_kriterium(f); });
        }
        menu.exec(m_plus->mapToGlobal(QPoint(m_plus->width(), m_plus->height())));
    });
    // Deleting the current item removes it from the tree. With no current item this deletes a null
    // pointer and does nothing.
    connect(m_minus, &QPushButton::clicked, this, [this] { delete m_kriterier->currentItem(); });
    connect(m_kriterier, &QTreeWidget::itemDoubleClicked, this, [this] { rediger_kriterium(); });

    // The frame over the list while a criterion is edited.
    m_ramme = new QGroupBox(this);
    m_ramme->setObjectName(QStringLiteral("Frame1"));
    // A bold caption only: a style sheet's font is not handed down to the frame's controls.
    m_ramme->setStyleSheet(QStringLiteral("QGroupBox#Frame1 { font-weight: bold; }"));
    m_skal = new QRadioButton(QStringLiteral("Feltet SKAL indeholde kriteriet"), m_ramme);
    m_skal->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0)"));
    m_maa_ikke = new QRadioButton(QStringLiteral("Feltet MÅ IKKE indeholde kriteriet"), m_ramme);
    m_maa_ikke->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
    m_tekst = new QPlainTextEdit(m_ramme);
    m_tekst->setObjectName(QStringLiteral("TextKrit"));
    m_typer = valgliste(brugte_materialetyper(db), QStringLiteral("ListMattype"), m_ramme);
    m_roller = valgliste(brugte_roller(db), QStringLiteral("ListRoller"), m_ramme);
    m_alle = new QPushButton(QStringLiteral("Vælg alle"), m_ramme);
    m_ingen = new QPushButton(QStringLiteral("Fravælg alle"), m_ramme);
    auto *annuller = new QPushButton(QStringLiteral("Annullér"), m_ramme);
    auto *ok = new QPushButton(QStringLiteral("OK"), m_ramme);
    ok->setObjectName(QStringLiteral("kriterieOK"));
    // Selects or clears every entry in whichever list belongs to the field being edited.
    const auto alle = [this](bool til) {
        QListWidget *l = m_felt == Personkriterium::Materialetype ? m_typer : m_roller;
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(til);
    };
    connect(m_alle, &QPushButton::clicked, this, [alle] { alle(true); });
    connect(m_ingen, &QPushButton::clicked, this, [alle] { alle(false); });
    connect(annuller, &QPushButton::clicked, m_ramme, &QWidget::hide);
    connect(ok, &QPushButton::clicked, this, [this] { ok_kriterium(); });
    auto *rammelag = new QVBoxLayout(m_ramme);
    rammelag->addWidget(m_skal);
    rammelag->addWidget(m_maa_ikke);
    rammelag->addWidget(m_tekst);
    rammelag->addWidget(m_typer);
    rammelag->addWidget(m_roller);
    auto *rammeknapper = new QHBoxLayout;
    rammeknapper->addWidget(m_alle);
    rammeknapper->addWidget(m_ingen);
    rammeknapper->addStretch();
    rammeknapper->addWidget(annuller);
    rammeknapper->addWidget(ok);
    rammelag->addLayout(rammeknapper);
    m_ramme->hide();

    m_opret = new QCheckBox(QStringLiteral("Opret links til websider ud fra aktørens bemærkninger"), this);
    m_opret->setObjectName(QStringLiteral("CheckOpret"));
    m_bemkrit = new QLineEdit(this);
    m_bemkrit->setObjectName(QStringLiteral("TextBemKrit"));
    m_link = new QLineEdit(this);
    m_link->setObjectName(QStringLiteral("TextLink"));
    m_bemkrit->setEnabled(false);
    m_link->setEnabled(false);
    connect(m_opret, &QCheckBox::toggled, m_bemkrit, &QWidget::setEnabled);
    connect(m_opret, &QCheckBox::toggled, m_link, &QWidget::setEnabled);
    m_bem = new QCheckBox(QStringLiteral("Kopier aktørens bemærkninger til samlingen (undtagen eventuelt link)"), this);
    m_bem->setObjectName(QStringLiteral("CheckBem"));

    auto *udfoer_knap = new QPushButton(QStringLiteral("Udfør"), this);
    udfoer_knap->setObjectName(QStringLiteral("udfoerKnap"));
    QFont fed = udfoer_knap->font();
    fed.setBold(true);
    udfoer_knap->setFont(fed);
    udfoer_knap->setAutoDefault(false);
    auto *luk = new QPushButton(QStringLiteral("Luk"), this);
    luk->setAutoDefault(false);
    connect(udfoer_knap, &QPushButton::clicked, this, [this] { udfoer(); });
    connect(luk, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Samlingstype"), m_type);
    form->addRow(QStringLiteral("Materiales relation til samling"), m_relation);
    form->addRow(QStringLiteral("Internet"), m_internet);
    auto *krithoved = new QHBoxLayout;
    krithoved->addWidget(new QLabel(QStringLiteral("Udvælgelseskriterier"), this), 1);
    krithoved->addWidget(m_plus);
    krithoved->addWidget(m_minus);
    auto *link = new QFormLayout;
    link->addRow(QStringLiteral("Når en linje indeholder følgende tekst"), m_bemkrit);
    link->addRow(QStringLiteral("Skal der oprettes et link med følgende tekst"), m_link);
    auto *knapper = new QHBoxLayout;
    knapper->addStretch();
    knapper->addWidget(udfoer_knap);
    knapper->addWidget(luk);
    auto *lag = new QVBoxLayout(this);
    lag->addLayout(form);
    lag->addLayout(krithoved);
    lag->addWidget(m_kriterier, 1);
    lag->addWidget(m_ramme, 1);
    lag->addWidget(m_opret);
    lag->addLayout(link);
    lag->addWidget(m_bem);
    lag->addLayout(knapper);
    resize(620, 560);
}

void FormPersonSamling::vis_ramme(int felt)
{
    m_felt = felt;
    // Fields up to Bemaerkninger are free-text criteria with the must / must-not choice. The two
    // list fields show their list and the select-all buttons instead.
    const bool tekst = felt <= Personkriterium::Bemaerkninger;
    m_skal->setChecked(true);
    m_tekst->clear();
    m_skal->setVisible(tekst);
    m_maa_ikke->setVisible(tekst);
    m_tekst->setVisible(tekst);
    m_typer->setVisible(felt == Personkriterium::Materialetype);
    m_roller->setVisible(felt == Personkriterium::Rolle);
    m_alle->setVisible(!tekst);
    m_ingen->setVisible(!tekst);
    m_ramme->setTitle(QStringLiteral("Definér kriterium for feltet ") + kriteriefeltnavn(felt));
    m_ramme->show();
    // The criteria list is hidden while the frame is shown. ok_kriterium brings it back.
    m_kriterier->hide();
    if (tekst)
        m_tekst->setFocus();
}

void FormPersonSamling::nyt_kriterium(int felt)
{
    m_redigeret = -1;
    m_typer->clearSelection();
    m_roller->clearSelection();
    vis_ramme(felt);
}

void FormPersonSamling::rediger_kriterium()
{
    QTreeWidgetItem *i = m_kriterier->currentItem();
    if (!i)
        return;
    int felt = 0;
    // The field is recovered by matching column 0 against each field name. A row with no match
    // leaves 0, and the edit is refused.
    for (int f = Personkriterium::Navn; f <= Personkriterium::Rolle; ++f)
        if (kriteriefeltnavn(f) == i->text(0))
            felt = f;
    if (felt == 0)
        return;
    QListWidget *l = felt == Personkriterium::Materialetype ? m_typer : m_roller;
    const QStringList numre = i->text(2).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int r = 0; r < l->count(); ++r)
        l->item(r)->setSelected(numre.contains(QString::number(l->item(r)->data(Numre).toLongLong())));
    vis_ramme(felt);
    // Set after vis_ramme, and the text and marker after it too, since vis_ramme resets the text
    // and the radio buttons.
    m_redigeret = m_kriterier->indexOfTopLevelItem(i);
    m_tekst->setPlainText(i->text(1));
    (i->data(0, Markoer).toInt() == 2 ? m_maa_ikke : m_skal)->setChecked(true);
}

void FormPersonSamling::ok_kriterium()
{
    QString tekst;
    QString numre;
    int markoer = 1;
    // Text criteria are trimmed and must not be empty; the marker comes from the radio buttons.
    if (m_felt <= Personkriterium::Bemaerkninger) {
        tekst = m_tekst->toPlainText().trimmed();
        if (tekst.isEmpty()) {
            if (m_med)
                m_med->advarsel(QStringLiteral("Du skal angive et kriterium"), windowTitle());
            return;
        }
        markoer = m_maa_ikke->isChecked() ? 2 : 1;
    } else {
        QListWidget *l = m_felt == Personkriterium::Materialetype ? m_typer : m_roller;
        QStringList navne, nr;
        for (int r = 0; r < l->count(); ++r) {
            if (l->item(r)->isSelected()) {
                navne << l->item(r)->text();
                nr << QString::number(l->item(r)->data(Numre).toLongLong());
            }
        }
        if (nr.isEmpty()) {
            if (m_med)
                m_med->advarsel(QStringLiteral("Du skal vælge mindst et punkt på listen"), windowTitle());
            return;
        }
        // List criteria show the chosen names, for example "A, B", and store their autonrs as
        // "4,9". Their marker stays 1.
        tekst = navne.join(QStringLiteral(", "));
        numre = nr.join(QLatin1Char(','));
    }
    // Overwrites the row being edited, or appends a new one when m_redigeret is -1.
    QTreeWidgetItem *i = m_redigeret >= 0 ? m_kriterier->topLevelItem(m_redigeret) : new QTreeWidgetItem(m_kriterier);
    i->setText(0, kriteriefeltnavn(m_felt));
    i->setText(1, tekst);
    i->setText(2, numre);
    i->setData(0, Markoer, markoer);
    // The marker shows as the colour of the option chosen.
    i->setForeground(1, markoer == 2 ? QColor(192, 0, 0) : QColor(0, 128, 0));
    m_ramme->hide();
    m_kriterier->show();
}

Personsamlingsvalg FormPersonSamling::valg() const
{
    Personsamlingsvalg v;
    v.samlingstype = m_type->currentData().toLongLong();
    v.relation = m_relation->currentIndex() <= 0 ? 0 : m_relation->currentData().toLongLong();
    v.internet = m_internet->currentData().toInt() != 0;
    for (int r = 0; r < m_kriterier->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *i = m_kriterier->topLevelItem(r);
        Personkriterium k;
        for (int f = Personkriterium::Navn; f <= Personkriterium::Rolle; ++f)
            if (kriteriefeltnavn(f) == i->text(0))
                k.felt = f;
        k.tekst = i->text(1);
        // Any marker other than 2 counts as "must contain".
        k.skal = i->data(0, Markoer).toInt() != 2;
        for (const QString &n : i->text(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
            k.numre << n.toLongLong();
        v.kriterier << k;
    }
    v.opret_link = m_opret->isChecked();
    v.link_kriterium = m_bemkrit->text();
    v.link_tekst = m_link->text();
    v.kopier_bemaerkninger = m_bem->isChecked();
    return v;
}

void FormPersonSamling::udfoer()
{
    const Personsamlingsvalg v = valg();
    // Missing values are listed one per line, and nothing runs.
    if (const QStringList m = manglende_valg(v); !m.isEmpty()) {
        if (m_med)
            m_med->fejl(QStringLiteral("Du mangler at udfylde følgende felter:\n") + m.join(QLatin1Char('\n')),
                        windowTitle());
        return;
    }
    Personsamlingsresultat r;
    try {
        r = opret_personsamlinger(m_db, v, m_bruger, m_rettigheder, status);
    } catch (const KorvoFejl &f) {
        // The status callback gets an empty value after a failure.
        if (status)
            status({});
        // UgyldigHandling is shown as a warning with its description. Every other error is shown
        // as an error report.
        if (m_med && f.nummer() == KorvoFejl::UgyldigHandling)
            m_med->advarsel(f.beskrivelse(), windowTitle());
        else if (m_med)
            m_med->fejl(f.tekst(), QStringLiteral("Fejl i FormPersonSamling.CommandUdfør_Click"));
        return;
    }
    if (m_med)
        m_med->information(personsamlingsbesked(r), QStringLiteral("Opgaven er udført"));
}

} // namespace korvo::records
