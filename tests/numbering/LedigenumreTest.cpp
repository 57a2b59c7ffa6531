/*
 * Table-driven cases for ledige_numre: gaps between start and end among the used numbers, then,
 * when the end is 0, numbers after the last used one, capped at 50 in all. The cases cover
 * duplicates, starts below 1 and the top of qint64. A database test checks brugte_numre for
 * journal numbers within one year and for series numbers.
 */
#include "numbering/Ledigenumre.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvo;
using namespace korvo::numbering;

namespace {

QList<qint64> raekke(qint64 fra, qint64 til)
{
    QList<qint64> l;
    for (qint64 n = fra; n <= til; ++n)
        l << n;
    return l;
}

QList<qint64> hver_anden(qint64 fra, qint64 til)
{
    QList<qint64> l;
    for (qint64 n = fra; n <= til; n += 2)
        l << n;
    return l;
}

constexpr qint64 Max = std::numeric_limits<qint64>::max();

} // namespace

struct Gangtilfaelde
{
    const char *navn;
    QList<qint64> brugte;
    qint64 start;
    qint64 slut;
    QList<qint64> ledige;
};

class LedigeNumre : public testing::TestWithParam<Gangtilfaelde>
{
};

TEST_P(LedigeNumre, HullerneOgDerefterTalleneEfterDetSidste)
{
    const Gangtilfaelde &t = GetParam();
    EXPECT_EQ(ledige_numre(t.brugte, t.start, t.slut), t.ledige);
}

// With end 0, uden_overgraense gives the gap 4 and then 6 to 54, 50 numbers in all; mange_huller
// stops at the 50 even numbers 2 to 100. start_under_1 shows nothing below 1 is offered, and
// ved_det_stoerste_tal ends at Max without wrapping.
INSTANTIATE_TEST_SUITE_P(
    Tilfaelde, LedigeNumre,
    testing::Values(Gangtilfaelde {"uden_overgraense", {1, 2, 3, 5}, 1, 0, QList<qint64> {4} + raekke(6, 54)},
                    Gangtilfaelde {"med_overgraense", {1, 2, 3, 5}, 1, 5, {4}},
                    Gangtilfaelde {"dubletter", {2, 2, 3, 3, 3}, 1, 6, {1, 4, 5, 6}},
                    Gangtilfaelde {"start_under_1", {1, 3}, -5, 4, {2, 4}},
                    Gangtilfaelde {"start_0", {}, 0, 3, {1, 2, 3}}, Gangtilfaelde {"alt_optaget", {1, 2, 3}, 1, 3, {}},
                    Gangtilfaelde {"start_over_slut", {}, 9, 3, {}},
                    Gangtilfaelde {"mange_huller_stopper_ved_50", hver_anden(1, 199), 1, 0, hver_anden(2, 100)},
                    Gangtilfaelde {"ved_det_stoerste_tal", {Max - 1}, Max - 2, 0, {Max - 2, Max}},
                    Gangtilfaelde {"det_stoerste_tal_brugt", {Max}, Max - 1, 0, {Max - 1}}),
    [](const auto &i) { return std::string(i.param.navn); });

TEST(BrugteNumre, JournalnumreIAaretUdenFeltetsEgetOgSerienumreUdenPladsholdere)
{
    test::TestDatabase t;
    auto &db = t.db();
    for (const int n : {1, 2, 3, 5, 7})
        db.udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (2020, ?1)"), {n});
    db.udfoer(QStringLiteral("INSERT INTO Journaler (Journalaar, Journalnummer) VALUES (2021, 4)"));
    // Year 2020, range 2 to 5, last argument 3: numbers 1 and 7 fall outside the range, 4 belongs
    // to 2021 and 3 is left out as the field's own, so 2 and 5 remain.
    const QList<qint64> brugte = brugte_numre(db, Nummerkilde::Journalnummer, {2020}, 2, 5, 3);
    EXPECT_EQ(brugte, (QList<qint64> {2, 5}));
    EXPECT_EQ(ledige_numre(brugte, 2, 5), (QList<qint64> {3, 4}));

    db.udfoer(QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation) VALUES (-13, 1, 40, 0), "
                             "(-13, 1, 40, 2), (-13, 1, 40, 2), (-13, 1, 41, 1), (-13, 1, 40, 3)"));
    const qint64 redigeret = db.seneste_autonr();
    // In series 40 from start -3, the placeholder with relation 0 and the last inserted row
    // (relation 3) are left out, and 41 is another series, so the duplicate 2s both remain.
    EXPECT_EQ(brugte_numre(db, Nummerkilde::Serienummer, {40}, -3, 0, redigeret), (QList<qint64> {2, 2}));
}
