#include "elements/Linjeliste.h"
#include "elements/Elementarter.h"
#include "platform/KorvoFejl.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::elements;

namespace {

// Two events with elements, as a field writes them: heading, elements, next heading …
Linjeliste felt()
{
    Linjeliste l;
    l.tilfoej({Begivenhed, 1, QStringLiteral("Erhvervelse"), 0, 0});
    l.tilfoej({Datering, 11, {}, 0, 12});
    l.tilfoej({Stedsangivelse, 12, {}, 0, 30});
    l.tilfoej({Begivenhed, 2, QStringLiteral("Fremstilling"), 0, 45});
    l.tilfoej({Kategori, 21, {}, 0, 60});
    return l;
}

} // namespace

TEST(Linjeliste, EnPositionFinderLinjenDenStaarI)
{
    const Linjeliste l = felt();
    EXPECT_EQ(l.antal(), 5);
    EXPECT_EQ(l.linje_ved(0), 1);
    EXPECT_EQ(l.linje_ved(11), 1);
    EXPECT_EQ(l.linje_ved(12), 2);
    EXPECT_EQ(l.linje_ved(44), 3);
    EXPECT_EQ(l.linje_ved(1000), 5);
    EXPECT_EQ(Linjeliste().linje_ved(3), 0);
}

TEST(Linjeliste, RaekkenFindesOgElementetKenderSinBegivenhed)
{
    Linjeliste l = felt();
    EXPECT_EQ(l.find(Kategori, 21), 5);
    EXPECT_EQ(l.find(Begivenhed, 21), 0); // the same number of another kind is another row
    EXPECT_EQ(l.begivenhed_for(3), 1);
    EXPECT_EQ(l.begivenhed_for(5), 4);
    EXPECT_EQ(l.begivenhed_for(4), 0); // a heading has none
    l.vaelg(5);
    EXPECT_EQ(l.valgt(), 5);
    l.vaelg(6);
    EXPECT_EQ(l.valgt(), 0);
    EXPECT_THROW(l.linje(0), KorvoFejl);
    l.ryd();
    EXPECT_TRUE(l.tom());
}
