/*
 * Checks kolonne_tekst, which turns a column value and its column type into display text. Integers
 * print as digits and an empty integer as 0. JaNej shows both 1 and -1 as '1'. Dates use the
 * Danish long form and drop a midnight time. 1899-12-30 at midnight, or a bare midnight, shows as
 * 'Udateret', while a bare time falls on 30 December 1899. Empty dates and texts give empty
 * strings.
 */
#include "dating/KolonneTekst.h"

#include "Raekkenavn.h"

#include <gtest/gtest.h>

namespace korvo::dating {
namespace {

using T = db::KolonneType;

struct Kolonne
{
    const char *navn;
    QVariant vaerdi;
    T type;
    const char *tekst;
};

class KolonneTekstTest : public ::testing::TestWithParam<Kolonne>
{
};

TEST_P(KolonneTekstTest, VisesSomTekst)
{
    EXPECT_EQ(kolonne_tekst(GetParam().vaerdi, GetParam().type), QString::fromUtf8(GetParam().tekst));
}

INSTANTIATE_TEST_SUITE_P(
    Vaerdier, KolonneTekstTest,
    ::testing::Values(
        Kolonne {"heltal", QVariant(qint64(42)), T::Lang, "42"}, Kolonne {"heltal_tomt", QVariant(), T::Heltal, "0"},
        Kolonne {"negativt", QVariant(qint64(-3)), T::Byte, "-3"}, Kolonne {"ja", QVariant(qint64(1)), T::JaNej, "1"},
        Kolonne {"ja_gammel_form", QVariant(qint64(-1)), T::JaNej, "1"},
        Kolonne {"nej", QVariant(qint64(0)), T::JaNej, "0"},
        Kolonne {"dato_og_tid", QVariant(QStringLiteral("1923-04-15 14:30:00")), T::Dato, "15. april 1923 14:30:00"},
        Kolonne {"dato_midnat", QVariant(QStringLiteral("1923-04-15 00:00:00")), T::Dato, "15. april 1923"},
        Kolonne {"kun_dato", QVariant(QStringLiteral("2024-12-01")), T::Dato, "1. december 2024"},
        Kolonne {"nuldato", QVariant(QStringLiteral("1899-12-30 00:00:00")), T::Dato, "Udateret"},
        Kolonne {"kun_midnat", QVariant(QStringLiteral("00:00:00")), T::Dato, "Udateret"},
        Kolonne {"kun_tid", QVariant(QStringLiteral("14:30:00")), T::Dato, "30. december 1899 14:30:00"},
        Kolonne {"dato_tom", QVariant(), T::Dato, ""},
        Kolonne {"tekst", QVariant(QStringLiteral("Æblegården")), T::Tekst, "Æblegården"},
        Kolonne {"tekst_tom", QVariant(), T::Memo, ""}),
    Raekkenavn {});

} // namespace
} // namespace korvo::dating
