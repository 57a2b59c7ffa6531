/*
 * Tests the text shown for a stored value according to its column kind. Also tests the helpers
 * that find bold labels in memo text and that turn CR and CRLF line ends into LF.
 */
#include "records/Vaerditekst.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo::records;

TEST(Vaerditekst, EfterKolonnensArt)
{
    // A null number or yes/no value reads as "0", while a null text reads as an empty string.
    EXPECT_EQ(vaerditekst(QVariant(), Kolonneart::Tal), QStringLiteral("0"));
    EXPECT_EQ(vaerditekst(qint64(1923), Kolonneart::Tal), QStringLiteral("1923"));
    EXPECT_EQ(vaerditekst(qint64(1), Kolonneart::JaNej), QStringLiteral("1"));
    EXPECT_EQ(vaerditekst(QVariant(), Kolonneart::JaNej), QStringLiteral("0"));
    // A date shows its time only when the time is not midnight, and 1899-12-30 renders as
    // "Udateret".
    EXPECT_EQ(vaerditekst(QStringLiteral("1923-04-15 14:30:00"), Kolonneart::Dato),
              QStringLiteral("15. april 1923 14:30:00"));
    EXPECT_EQ(vaerditekst(QStringLiteral("1923-04-15 00:00:00"), Kolonneart::Dato), QStringLiteral("15. april 1923"));
    EXPECT_EQ(vaerditekst(QStringLiteral("1899-12-30 00:00:00"), Kolonneart::Dato), QStringLiteral("Udateret"));
    // The text stops at the first NUL character.
    EXPECT_EQ(vaerditekst(QStringLiteral("ab") + QChar(0) + QStringLiteral("c"), Kolonneart::Tekst),
              QStringLiteral("ab"));
    EXPECT_EQ(vaerditekst(QVariant(), Kolonneart::Tekst), QString());
}

TEST(Vaerditekst, FedeEtiketterIMemotekster)
{
    const QString t
        = QStringLiteral("Navn: Hans\nIngen etiket her\nEn meget lang indledning uden kolon før langt ude: x\n"
                         "For mange ord i den her: x\nTid: 14:30");
    // Only the first and last lines qualify. The others have no colon, put it too far out, or hold
    // too many words before it.
    const QList<Fedt> f = fede_etiketter(t);
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(t.mid(f[0].start, f[0].laengde), QStringLiteral("Navn:"));
    EXPECT_EQ(t.mid(f[1].start, f[1].laengde), QStringLiteral("Tid:")); // a second colon starts nothing
    // 34 characters up to and including the colon is the longest label.
    const QString graense = QString(33, QLatin1Char('x')) + QStringLiteral(":");
    // 33 letters and a colon, 34 characters in all, is still a label; one letter more is not.
    EXPECT_EQ(fede_etiketter(graense).size(), 1);
    EXPECT_TRUE(fede_etiketter(QLatin1Char('x') + graense).isEmpty());
    EXPECT_EQ(normaliser_linjeskift(QStringLiteral("a\r\nb\rc")), QStringLiteral("a\nb\nc"));
}
