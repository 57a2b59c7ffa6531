/*
 * Tests Tabelmodel, a Qt item model that shows a Postvindue's records as rows, one column per
 * field. It reads rows in pages only when cells are asked for. The current row shows the window's
 * unsaved text and colour, and only that row's plain fields can be edited, through the window. The
 * model resets when the window is opened again, and counts list fields and looks up register names
 * per page rather than per cell. Also tested: antalstekst and column widths saved per user.
 */
#include "records/Tabelmodel.h"
#include "records/Postvindue.h"
#include "records/Tabelroller.h"
#include "support/TestDatabase.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace korvo;
using namespace korvo::records;

namespace {

class TabelmodelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &db = t.db();
        db.udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1), (1923, 2)"));
        // 300 materials in one transaction: the first three in journal 2, the other 297 in journal
        // 1.
        db.transaktion([&] {
            for (int i = 1; i <= 300; ++i)
                db.udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype) "
                                         "VALUES (?1, ?2, ?3, 3)"),
                          {i <= 3 ? 2 : 1, i, QStringLiteral("Genstand %1").arg(i)});
        });
        omg.bruger = 1;
        omg.rettigheder = 3;
        omg.aktuel_journal = [] { return qint64(1); };
    }

    std::unique_ptr<Postvindue> materiale(qint64 journal)
    {
        auto v = std::make_unique<Postvindue>(t.db(), 1, omg);
        v->saet_relationsfilter({QStringLiteral("Materiale.Journal = ?"), {journal}});
        v->aabn_tabel();
        return v;
    }

    // Looks up a cell by field number, mapped to its column through kolonne.
    QString celle(const Tabelmodel &m, int raekke, int felt)
    {
        return m.data(m.index(raekke, m.kolonne(felt))).toString();
    }

    test::TestDatabase t;
    Omgivelser omg;
};

} // namespace

TEST_F(TabelmodelTest, ViserEnRaekkePrPostMedFeltviseningensTekster)
{
    auto v = materiale(1);
    Tabelmodel m(*v);
    // The Qt model tester checks the model's consistency and reports problems as warnings.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(m.rowCount(), 297);
    EXPECT_EQ(m.headerData(m.kolonne(3), Qt::Horizontal).toString(), v->felt(3)->def.overskrift);
    // Journal 1 starts at material 4, so row 5 is material 9.
    EXPECT_EQ(celle(m, 5, 3), QStringLiteral("Genstand 9"));
    EXPECT_EQ(celle(m, 5, 6), QStringLiteral("Genstande")); // the type by name, as the field shows it
    EXPECT_EQ(m.aktuel_raekke(), 0);
    // Numbers stand right, texts left.
    EXPECT_EQ(m.data(m.index(0, m.kolonne(2)), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignTop));
    // Number columns get weight 1 and text columns weight 2.
    EXPECT_EQ(m.vaegt(m.kolonne(2)), 1);
    EXPECT_EQ(m.vaegt(m.kolonne(3)), 2);
}

TEST_F(TabelmodelTest, LaeserKunSiderneDerVises)
{
    auto v = materiale(1);
    Tabelmodel m(*v);
    // Opening the model reads no page; rows 290 and 260 come from one page, and row 10 needs a
    // second.
    EXPECT_EQ(m.laeste_sider(), 0);
    EXPECT_EQ(celle(m, 290, 3), QStringLiteral("Genstand 294"));
    EXPECT_EQ(celle(m, 260, 3), QStringLiteral("Genstand 264"));
    EXPECT_EQ(m.laeste_sider(), 1);
    EXPECT_EQ(celle(m, 10, 3), QStringLiteral("Genstand 14"));
    EXPECT_EQ(m.laeste_sider(), 2);
}

TEST_F(TabelmodelTest, AktuelRaekkeViserDetSkrevneMedFeltetsFarve)
{
    auto v = materiale(1);
    Tabelmodel m(*v);
    const QModelIndex navn = m.index(0, m.kolonne(3));
    EXPECT_TRUE(m.flags(navn) & Qt::ItemIsEditable);
    // Only row 0, the record the window shows, can be edited, and not in field 6.
    EXPECT_FALSE(m.flags(m.index(1, m.kolonne(3))) & Qt::ItemIsEditable); // only the record shown
    EXPECT_FALSE(m.flags(m.index(0, m.kolonne(6))) & Qt::ItemIsEditable); // the type goes through its dialog
    EXPECT_FALSE(m.setData(m.index(1, m.kolonne(3)), QStringLiteral("x")));

    // The edit goes into the window: it becomes dirty and the cell takes the field's colour.
    ASSERT_TRUE(m.setData(navn, QStringLiteral("Kakkelovn")));
    EXPECT_EQ(m.data(navn).toString(), QStringLiteral("Kakkelovn"));
    EXPECT_TRUE(v->snavset());
    EXPECT_EQ(m.data(navn, FarveRolle).toUInt(), 0xE8FFD0u); // light green

    // A number field refuses letters as the field does: the old number comes back.
    const QModelIndex loebenr = m.index(0, m.kolonne(2));
    // Row 0 is material 4, so the refused letters give back its running number 4.
    m.setData(loebenr, QStringLiteral("abc"));
    EXPECT_EQ(m.data(loebenr).toString(), QStringLiteral("4"));

    // Moving on without saving: the row shows the stored record again.
    v->naviger(Naeste);
    // Row 0 is no longer current: it shows the stored name and has no colour.
    EXPECT_EQ(m.aktuel_raekke(), 1);
    EXPECT_EQ(m.data(navn).toString(), QStringLiteral("Genstand 4"));
    EXPECT_EQ(m.data(navn, FarveRolle), QVariant());
}

TEST_F(TabelmodelTest, FoelgerVinduetsUdvalgOgGemtePoster)
{
    auto v = materiale(1);
    Tabelmodel m(*v);
    QSignalSpy nulstillet(&m, &QAbstractItemModel::modelReset);
    // Opening the window again with a new filter resets the model once, and it now has journal 2's
    // three rows.
    v->saet_relationsfilter({QStringLiteral("Materiale.Journal = ?"), {2}});
    v->aabn_tabel();
    EXPECT_EQ(nulstillet.count(), 1);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(celle(m, 2, 3), QStringLiteral("Genstand 3"));

    // Another workstation renames the second record; the row is read again once the window
    // shows it.
    t.db().udfoer(QStringLiteral("UPDATE Materiale SET Navn = 'Skøde' WHERE autonr = 2"));
    // A row on a page already read is not refreshed by another connection's change; it is read
    // again when the window moves to that record.
    EXPECT_EQ(celle(m, 1, 3), QStringLiteral("Genstand 2")); // still the page read before
    v->naviger(Naeste);
    EXPECT_EQ(celle(m, 1, 3), QStringLiteral("Skøde"));
}

TEST_F(TabelmodelTest, ListefelterTaellesPrSide)
{
    auto &db = t.db();
    db.udfoer(
        QStringLiteral("INSERT INTO Samlinger (Samlingstype, Samlingsnummer, Navn) VALUES (2, 1, 'A'), (2, 2, 'B')"));
    // Collection 1 gets two events; the third event row belongs to table 1, so collection 2 has
    // none.
    db.udfoer(
        QStringLiteral("INSERT INTO Begivenheder (tabel, post, art, visnummer) VALUES (2, 1, 1, 1), (2, 1, 1, 2), "
                       "(1, 2, 1, 1)"));
    Postvindue s(db, 2, omg);
    s.aabn_tabel();
    Tabelmodel m(s);
    int kolonne = -1;
    for (int k = 0; k < m.columnCount(); ++k)
        if (m.headerData(k, Qt::Horizontal).toString() == QLatin1String("Begivenheder"))
            kolonne = k;
    ASSERT_GE(kolonne, 0);
    EXPECT_EQ(m.data(m.index(0, kolonne)).toString(), QStringLiteral("2 begivenheder"));
    EXPECT_EQ(m.data(m.index(1, kolonne)).toString(), QString()); // none: an empty cell
    EXPECT_FALSE(m.flags(m.index(0, kolonne)) & Qt::ItemIsEditable);
}

TEST_F(TabelmodelTest, RegisternavneSlaasOpPrSideSomFeltetViserDem)
{
    auto &db = t.db();
    db.udfoer(QStringLiteral("INSERT INTO filstier (autonr, sti, disk) VALUES (1, 'billeder/1923', 'Arkiv'), "
                             "(2, 'scan/æøå', 'Ekstern')"));
    // Folders 1 and 2, a folder since removed (3) and none (0).
    db.transaktion([&] {
        for (int i = 1; i <= 40; ++i)
            db.udfoer(QStringLiteral("INSERT INTO Filer (beskrivelse, Sti, Adgang) VALUES (?1, ?2, ?3)"),
                      {QStringLiteral("Fil %1").arg(i), i % 4, i % 3});
    });
    Postvindue v(db, 6, omg);
    v.aabn_tabel();
    Tabelmodel m(v);
    ASSERT_EQ(m.rowCount(), 40);

    int saetninger = 0;
    // Counts every statement run while every cell is read; the trace is switched off right after.
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *n, void *, void *) {
            ++*static_cast<int *>(n);
            return 0;
        },
        &saetninger);
    // 40 files with Sti = i % 4, so folders 1, 2, 3 (not in filstier) and 0 all occur.
    std::vector<QStringList> celler(size_t(m.rowCount()));
    for (int r = 0; r < m.rowCount(); ++r)
        for (int k = 0; k < m.columnCount(); ++k)
            celler[size_t(r)] << m.data(m.index(r, k)).toString();
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    // The rows by key, then one lookup per register column: not one per cell.
    EXPECT_LT(saetninger, m.rowCount() + 10);
    // Row 0 is file 1, in folder 1.
    EXPECT_EQ(celler[0][m.kolonne(3)], QStringLiteral("billeder/1923"));

    // Each row's cells as the field view shows that record.
    for (int r = 0; r < m.rowCount(); ++r) {
        // Selecting a row makes the window show that record, so each cell can be compared with the
        // field's text.
        ASSERT_TRUE(m.vaelg_raekke(r));
        for (int k = 0; k < m.columnCount(); ++k) {
            // Columns with no field behind them are skipped.
            if (!m.datakolonne(k))
                continue;
            EXPECT_EQ(celler[size_t(r)][k], v.felt(m.felt(k))->tekst) << "række " << r << ", kolonne " << k;
        }
    }
}

TEST(Antalstekst, FlertalEfterOverskriften)
{
    // Zero gives an empty text; otherwise the count and the lower-cased heading.
    EXPECT_EQ(antalstekst(0, QStringLiteral("Begivenheder")), QString());
    EXPECT_EQ(antalstekst(3, QStringLiteral("Begivenheder")), QStringLiteral("3 begivenheder"));
    EXPECT_EQ(antalstekst(2, QStringLiteral("Samlinger")), QStringLiteral("2 samlinger"));
    EXPECT_EQ(antalstekst(1, QStringLiteral("Adresse")), QStringLiteral("1 adresseer"));
}

TEST_F(TabelmodelTest, KolonnebredderGemmesPrBruger)
{
    auto &db = t.db();
    EXPECT_TRUE(gemte_kolonnebredder(db, 1, 1).isEmpty());
    // A later save for the same user and window replaces the earlier list.
    gem_kolonnebredder(db, 1, 1, {80, 120, 0});
    gem_kolonnebredder(db, 1, 1, {90, 130});
    gem_kolonnebredder(db, 2, 1, {10});
    EXPECT_EQ(gemte_kolonnebredder(db, 1, 1), (QList<int> {90, 130}));
    EXPECT_EQ(gemte_kolonnebredder(db, 2, 1), (QList<int> {10}));
    // Widths are kept per user and per window, so window 0 has none.
    EXPECT_TRUE(gemte_kolonnebredder(db, 1, 0).isEmpty());
    db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = '90;x' WHERE Bruger = 1"));
    // A stored value with a non-number part yields no widths at all.
    EXPECT_TRUE(gemte_kolonnebredder(db, 1, 1).isEmpty());
}

TEST_F(TabelmodelTest, AfvistSkiftFraTabellenLaderFelterOgTabelStemme)
{
    bool tillad = true;
    // The callback stands in for the save question; tillad false is "Annullér".
    omg.tjek_aendringer = [&](Postvindue &) { return tillad; };
    auto v = materiale(1);
    Tabelmodel m(*v);
    ASSERT_TRUE(m.vaelg_raekke(2));
    EXPECT_EQ(m.aktuel_raekke(), 2);
    EXPECT_EQ(v->felt(3)->tekst, QStringLiteral("Genstand 6"));

    // "Annullér" to the save question: the window stays, and so does the record it finds next.
    tillad = false;
    // A refused row change returns false and leaves the current row and the record found next
    // unchanged.
    EXPECT_FALSE(m.vaelg_raekke(7));
    EXPECT_EQ(m.aktuel_raekke(), 2);
    EXPECT_EQ(v->find_autonr(), v->aktuelt_autonr());
    tillad = true;
    // Saving afterwards stays on row 2 and does not jump to the refused row 7.
    v->naviger(Gem);
    EXPECT_EQ(m.aktuel_raekke(), 2);
    EXPECT_EQ(v->felt(3)->tekst, QStringLiteral("Genstand 6"));
}
