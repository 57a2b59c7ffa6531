/*
 * Drives a record window over material records to check that the serial-number field looks for
 * free numbers only within the journal the window is filtered to. nummerfelt describes the field,
 * brugte_numre collects the used numbers, and ledige_numre lists the gaps and the numbers that
 * follow.
 */
#include "numbering/Feltnumre.h"
#include "records/Postvindue.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;

TEST(Feltnumre, LoebenummeretsLedigeNumreFindesIJournalen)
{
    test::TestDatabase t;
    auto &db = t.db();
    db.udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (1923, 1), (1923, 2)"));
    db.udfoer(QStringLiteral("INSERT INTO Materiale (Journal, Loebenummer, Navn, Materialetype) VALUES "
                             "(1, 1, 'a', 3), (1, 2, 'b', 3), (1, 4, 'c', 3), (2, 3, 'd', 3)"));
    records::Omgivelser omg;
    omg.rettigheder = 3;
    records::Postvindue v(db, 1, omg);
    // The filter limits the window to journal 1; number 3 exists only in journal 2.
    v.saet_relationsfilter({QStringLiteral("Materiale.Journal = ?"), {1}});
    v.aabn_tabel();
    // The typed text has spaces around it, and the start still comes out as 2.
    v.tekst_aendret(2, QStringLiteral(" 2 "));
    const std::optional<numbering::Nummerfelt> n = numbering::nummerfelt(v, *v.felt(2));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->start, 2);
    EXPECT_EQ(n->gemt, 1);
    // Journal 1 uses 1, 2 and 4. Counting from start 2, the free numbers are the gap 3 and then 5
    // and 6 after the last used one; the last argument stops the list at three numbers.
    const QList<qint64> brugte = numbering::brugte_numre(db, n->kilde, n->inden_for, n->start, 0, n->gemt);
    // 3 is used in another journal only, so it is free here.
    EXPECT_EQ(numbering::ledige_numre(brugte, n->start, 0, 3), (QList<qint64> {3, 5, 6}));
    EXPECT_FALSE(numbering::nummerfelt(v, *v.felt(3))); // the name has no numbers
}
