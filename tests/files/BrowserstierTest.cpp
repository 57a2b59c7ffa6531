#include "files/Browserstier.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::files;

TEST(Browserstier, GemmesPrBrugerMedDenSenesteFoerstOgHoejstTyve)
{
    test::TestDatabase t;
    auto &db = t.db();
    db.udfoer(QStringLiteral("INSERT INTO brugere (autonr, Navn) VALUES (7, 'Anne'), (8, 'Bo')"));
    gem_browservalg(db, 8, Browservalg {{QStringLiteral("/bo")}, 0});

    QStringList stier;
    for (int i = 0; i < 25; ++i)
        stier = foerst(stier, QStringLiteral("/arkiv/mappe %1").arg(i));
    // A folder chosen again moves to the top instead of standing twice.
    stier = foerst(stier, QStringLiteral("/arkiv/mappe 10"));
    ASSERT_EQ(stier.size(), MaksBrowserstier);
    EXPECT_EQ(stier.first(), QStringLiteral("/arkiv/mappe 10"));
    EXPECT_EQ(stier.count(QStringLiteral("/arkiv/mappe 10")), 1);
    const QString fjollet = QStringLiteral("/it's \"quoted\" %_ mappe");
    stier = foerst(stier, fjollet);

    gem_browservalg(db, 7, Browservalg {stier, 1});
    Browservalg v = laes_browservalg(db, 7);
    EXPECT_EQ(v.stier, stier);
    EXPECT_EQ(v.filtype, 1);
    EXPECT_EQ(laes_browservalg(db, 8).stier, QStringList {QStringLiteral("/bo")});

    // Forgetting a folder takes only that one, and only the user's own.
    glem_browsersti(db, 7, fjollet);
    v = laes_browservalg(db, 7);
    EXPECT_FALSE(v.stier.contains(fjollet));
    EXPECT_EQ(v.stier.size(), MaksBrowserstier - 1);
    glem_browsersti(db, 7, QStringLiteral("/bo"));
    EXPECT_EQ(laes_browservalg(db, 8).stier.size(), 1);

    // An empty list keeps the stored folders; the type choice is still stored.
    gem_browservalg(db, 7, Browservalg {{}, 0});
    v = laes_browservalg(db, 7);
    EXPECT_EQ(v.stier.size(), MaksBrowserstier - 1);
    EXPECT_EQ(v.filtype, 0);
}
