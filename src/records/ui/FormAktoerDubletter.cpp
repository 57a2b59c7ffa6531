/*
 * A two-step dialog for merging duplicate actors. Step 1 lists every actor with a check box. Næste
 * copies the checked actors into a second list that also counts each one's references. In step 2
 * the user unchecks any actors that came in by mistake and selects the actor to keep. Udfør hands
 * both to slaa_aktoerer_sammen, reports the outcome, rereads all actors and returns to a cleared
 * step 1. m_trin decides what the Næste/Udfør button does. m_sammenlagt stays true once any merge
 * has happened.
 */
#include "records/ui/FormAktoerDubletter.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Aktoerer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo::records {

namespace {

// Each row's actor number is stored under this role on column 0.
constexpr int Noegle = Qt::UserRole;

QTreeWidget *ny_liste(const QStringList &kolonner, const QString &navn, QWidget *foraelder)
{
    auto *l = new QTreeWidget(foraelder);
    l->setObjectName(navn);
    l->setRootIsDecorated(false);
    l->setHeaderLabels(kolonner);
    l->setAlternatingRowColors(true);
    l->header()->setSectionResizeMode(QHeaderView::Interactive);
    return l;
}

QString tal(int n)
{
    // Zero counts are shown blank, so non-zero counts stand out.
    return n == 0 ? QString() : QString::number(n);
}

} // namespace

FormAktoerDubletter::FormAktoerDubletter(db::Database &db, int bruger, int rettigheder,
                                         platform::Meddelelser *meddelelser, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_rettigheder(rettigheder)
    , m_med(meddelelser)
{
    setObjectName(QStringLiteral("FormAktoerDubletter"));
    setWindowTitle(QStringLiteral("Slå aktører sammen"));
    auto *overskrift
        = new QLabel(QStringLiteral("Alle aktører - vælg et sæt dubletter ved at sætte kryds ved dem"), this);
    overskrift->setObjectName(QStringLiteral("overskrift"));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("LabelOver"));
    m_label->setWordWrap(true);
    m_stak = new QStackedWidget(this);
    m_alle = ny_liste({QStringLiteral("Navn"), QStringLiteral("Titel"), QStringLiteral("Bemærkninger"),
                       QStringLiteral("Begivenheder ")},
                      QStringLiteral("alleAktoerer"), m_stak);
    // What moves to the kept actor, and what goes with a merged one, before "Udfør".
    m_valgte = ny_liste({QStringLiteral("Navn"), QStringLiteral("Titel"), QStringLiteral("Bemærkninger"),
                         QStringLiteral("Begivenheder "), QStringLiteral("Nævnt i begivenheder"),
                         QStringLiteral("Heraf samlinger"), QStringLiteral("Adresser"), QStringLiteral("Ansættelser"),
                         QStringLiteral("Egne begivenheder")},
                        QStringLiteral("valgteAktoerer"), m_stak);
    m_valgte->setSelectionMode(QAbstractItemView::SingleSelection);
    m_stak->addWidget(m_alle);
    m_stak->addWidget(m_valgte);

    m_naeste = new QPushButton(QStringLiteral("Næste"), this);
    m_naeste->setObjectName(QStringLiteral("naesteKnap"));
    m_tilbage = new QPushButton(QStringLiteral("Tilbage"), this);
    m_tilbage->setObjectName(QStringLiteral("tilbageKnap"));
    m_nulstil = new QPushButton(QStringLiteral("Nulstil"), this);
    m_nulstil->setObjectName(QStringLiteral("nulstilKnap"));
    m_luk = new QPushButton(QStringLiteral("Luk"), this);
    m_luk->setObjectName(QStringLiteral("lukKnap"));
    // With auto-default off on every button, pressing Enter in the dialog does not press Næste or
    // Udfør.
    m_naeste->setAutoDefault(false);
    m_tilbage->setAutoDefault(false);
    m_nulstil->setAutoDefault(false);
    m_luk->setAutoDefault(false);
    // The same button moves on in step 1 and merges in step 2.
    connect(m_naeste, &QPushButton::clicked, this, [this] { m_trin == 1 ? naeste() : udfoer(); });
    // Tilbage keeps the checks from step 1; Nulstil clears them.
    connect(m_tilbage, &QPushButton::clicked, this, [this] { til_trin1(false); });
    connect(m_nulstil, &QPushButton::clicked, this, [this] { til_trin1(true); });
    connect(m_luk, &QPushButton::clicked, this, &QDialog::reject);

    auto *knapper = new QHBoxLayout;
    knapper->addWidget(m_naeste);
    knapper->addWidget(m_tilbage);
    knapper->addWidget(m_nulstil);
    knapper->addStretch();
    knapper->addWidget(m_luk);
    auto *lag = new QVBoxLayout(this);
    lag->addWidget(overskrift);
    lag->addWidget(m_label);
    lag->addWidget(m_stak, 1);
    lag->addLayout(knapper);
    resize(900, 560);
    // The list is filled before til_trin1, whose reset unchecks its rows.
    laes();
    til_trin1(true);
}

void FormAktoerDubletter::laes()
{
    m_alle->clear();
    // coalesce turns missing values into empty text. Ordering by name and then by number keeps
    // actors with the same name in a fixed order.
    db::Saetning s(m_db,
                   QStringLiteral("SELECT autonr, coalesce(Navn, ''), coalesce(Titel, ''), "
                                  "coalesce(Bemaerkninger, ''), coalesce(Begivenheder, '') FROM aktorer "
                                  "ORDER BY Navn, autonr"));
    while (s.trin()) {
        auto *i = new QTreeWidgetItem(m_alle);
        i->setText(0, db::felt_tekst(s.vaerdi(1)));
        i->setText(1, db::felt_tekst(s.vaerdi(2)));
        // Remarks are folded onto one line for the row.
        i->setText(2, db::felt_tekst(s.vaerdi(3)).simplified());
        // Only whether the actor's own event field holds text is shown, as "Ja" or "Nej".
        i->setText(3, db::felt_tekst(s.vaerdi(4)).isEmpty() ? QStringLiteral("Nej") : QStringLiteral("Ja"));
        i->setData(0, Noegle, s.heltal(0));
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(0, Qt::Unchecked);
    }
    m_alle->resizeColumnToContents(0);
}

void FormAktoerDubletter::til_trin1(bool nulstil)
{
    m_trin = 1;
    if (nulstil)
        for (int i = 0; i < m_alle->topLevelItemCount(); ++i)
            m_alle->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    m_stak->setCurrentWidget(m_alle);
    m_label->setText(
        QStringLiteral("Trin 1\nPå dette trin skal du sætte kryds ved de aktører, der skal slås sammen til en "
                       "enkelt aktør.\nTryk Næste, når du er klar"));
    m_naeste->setText(QStringLiteral("Næste"));
    m_tilbage->setEnabled(false);
}

void FormAktoerDubletter::naeste()
{
    m_valgte->clear();
    // The step 2 list is rebuilt on each Næste, in step 1 order, and the references are counted
    // for each checked actor at this point.
    for (int i = 0; i < m_alle->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *a = m_alle->topLevelItem(i);
        if (a->checkState(0) != Qt::Checked)
            continue;
        const qint64 nr = a->data(0, Noegle).toLongLong();
        const Aktoerhenvisninger h = tael_henvisninger(m_db, nr);
        auto *v = new QTreeWidgetItem(m_valgte);
        // The first four columns are copied as shown in step 1.
        for (int k = 0; k < 4; ++k)
            v->setText(k, a->text(k));
        v->setText(4, tal(h.deltagelser));
        v->setText(5, tal(h.samlinger));
        v->setText(6, tal(h.adresser));
        v->setText(7, tal(h.ansaettelser));
        v->setText(8, tal(h.begivenheder));
        v->setData(0, Noegle, nr);
        v->setFlags(v->flags() | Qt::ItemIsUserCheckable);
        // Every chosen actor starts checked; unchecking leaves it out of the merge.
        v->setCheckState(0, Qt::Checked);
    }
    // With fewer than two checked actors, a warning is shown and the dialog stays on step 1.
    if (m_valgte->topLevelItemCount() < 2) {
        if (m_med)
            m_med->advarsel(QStringLiteral("Sæt kryds ved mindst to aktører, der skal slås sammen."), windowTitle());
        return;
    }
    for (int k = 0; k < m_valgte->columnCount(); ++k)
        m_valgte->resizeColumnToContents(k);
    // The remarks are seen whole in step 1; here the counts must fit.
    m_valgte->setColumnWidth(2, std::min(m_valgte->columnWidth(2), 160));
    m_trin = 2;
    m_stak->setCurrentWidget(m_valgte);
    m_label->setText(QStringLiteral(
        "Trin 2\nPå dette trin ser du kun de aktører, du satte kryds ved i trin 1. Hvis der er kommet for mange med, "
        "kan du fjerne krydset. Hvis der er kommet for få med, kan du trykke på Tilbage og tilføje dem.\nMarker den "
        "aktør, der skal bevares. De øvrige slettes og alle henvisninger peger fremover på den bevarede aktør.\nTryk "
        "på Udfør, når du er klar."));
    m_naeste->setText(QStringLiteral("Udfør"));
    m_tilbage->setEnabled(true);
}

void FormAktoerDubletter::udfoer()
{
    const QTreeWidgetItem *valgt = m_valgte->currentItem();
    // The kept actor is the current row only while it is selected; otherwise 0 is passed.
    const qint64 bevar = valgt && valgt->isSelected() ? valgt->data(0, Noegle).toLongLong() : 0;
    QList<qint64> andre;
    // Every checked row goes into the list, including the kept actor when it is checked. The merge
    // gets the list as built.
    for (int i = 0; i < m_valgte->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *v = m_valgte->topLevelItem(i);
        if (v->checkState(0) == Qt::Checked)
            andre << v->data(0, Noegle).toLongLong();
    }
    Sammenlaegning r;
    try {
        r = slaa_aktoerer_sammen(m_db, bevar, andre, m_bruger, m_rettigheder);
    } catch (const KorvoFejl &f) {
        if (m_med)
            m_med->advarsel(f.beskrivelse(), windowTitle());
        return;
    }
    m_sammenlagt = m_sammenlagt || r.sammenlagt > 0;
    // The count includes the kept actor: two actors merged away reads "3 aktører er nu slået
    // sammen til en."
    QString besked = r.sammenlagt > 0 ? QStringLiteral("%1 aktører er nu slået sammen til en.").arg(r.sammenlagt + 1)
                                      : QStringLiteral("Ingen aktører blev slået sammen.");
    // Actors locked by another user are named so they can be merged later.
    if (!r.sprunget_over.isEmpty())
        besked += QStringLiteral("\n\nDisse aktører er låst af en anden bruger og blev ikke slået sammen: ")
            + r.sprunget_over.join(QStringLiteral(", ")) + QStringLiteral(". Prøv igen med dem, når de er låst op.");
    if (m_med)
        m_med->information(besked, windowTitle());
    // Merged actors no longer exist, so the list is read again and every check cleared.
    laes();
    til_trin1(true);
}

} // namespace korvo::records
