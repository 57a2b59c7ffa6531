/*
 * Tests password checking: hash_kodeord makes salted hashes that er_hash recognises, and
 * tjek_kodeord compares case-sensitively against either a hash or old plain text. A plain-text
 * match sets skal_hashes, so the caller knows to store a hash instead.
 */
#include "platform/Kodeord.h"

#include <gtest/gtest.h>

using namespace korvo::platform;

TEST(Kodeord, HashPasserKunPaaSammeKodeordMedSammeStoreOgSmaaBogstaver)
{
    const QString h = hash_kodeord(QStringLiteral("Rødgrød1"));
    EXPECT_TRUE(er_hash(h));
    EXPECT_NE(h, hash_kodeord(QStringLiteral("Rødgrød1"))); // salted
    EXPECT_TRUE(tjek_kodeord(h, QStringLiteral("Rødgrød1")).passer);
    EXPECT_FALSE(tjek_kodeord(h, QStringLiteral("rødgrød1")).passer);
    EXPECT_FALSE(tjek_kodeord(h, QString()).passer);
    EXPECT_FALSE(tjek_kodeord(h, QStringLiteral("Rødgrød1")).skal_hashes);
}

TEST(Kodeord, KlartekstFraGamleDataPasserEnGangOgSkalHashes)
{
    // A stored value that is not a hash is compared as plain text, so it matches once and asks to
    // be replaced.
    const Kodeordstjek t = tjek_kodeord(QStringLiteral("hemmelig"), QStringLiteral("hemmelig"));
    EXPECT_TRUE(t.passer);
    EXPECT_TRUE(t.skal_hashes);
    EXPECT_FALSE(tjek_kodeord(QStringLiteral("hemmelig"), QStringLiteral("HEMMELIG")).passer);
    EXPECT_FALSE(tjek_kodeord(QString(), QString()).passer); // no password stored: not a match
}
