/*
 * Tests a stack of open dialogs. Opening the first dialog disables the main window, and opening a
 * second disables only the dialog beneath it. Closing the top dialog re-enables the one below, and
 * the main window comes back only when the count reaches zero. A follow-up registered under a code
 * runs once, at the first close after it is marked pending.
 */
#include "records/Dialogstak.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace korvo::records;

TEST(Dialogstak, MenuerneKommerTilbageFoerstNaarSidsteDialogLukker)
{
    Dialogstak s;
    QList<bool> hoved;
    QList<std::pair<void *, bool>> dialoger;
    s.hovedvindue_aktiv = [&](bool a) { hoved << a; };
    s.dialog_aktiv = [&](void *d, bool a) { dialoger << std::make_pair(d, a); };
    int foerste = 1, anden = 2;
    s.aabnet(&foerste);
    s.aabnet(&anden); // opened from the first
    EXPECT_EQ(hoved, QList<bool> {false});
    ASSERT_EQ(dialoger.size(), 1);
    EXPECT_EQ(dialoger[0], std::make_pair(static_cast<void *>(&foerste), false));
    s.lukket(&anden);
    EXPECT_EQ(dialoger.last(), std::make_pair(static_cast<void *>(&foerste), true));
    EXPECT_EQ(hoved, QList<bool> {false}); // still one open
    s.lukket(&foerste);
    EXPECT_EQ(hoved, (QList<bool> {false, true}));
    EXPECT_EQ(s.antal(), 0);
}

TEST(Dialogstak, AfventendeOpfoelgningKoererEnGangVedLukning)
{
    Dialogstak s;
    int koert = 0;
    s.ved_kode(19, [&] { ++koert; });
    int d = 0;
    s.aabnet(&d);
    s.saet_afventende(19);
    s.lukket(&d);
    EXPECT_EQ(koert, 1);
    // Reopening and closing without a new pending mark must not run the follow-up again.
    s.aabnet(&d);
    s.lukket(&d);
    EXPECT_EQ(koert, 1);
}
