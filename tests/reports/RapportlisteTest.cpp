/*
 * Tests the report list and link handling: which saved report pages a user may see and in what
 * order, the blank page and which entry to select after a deletion, and how link targets in a
 * report are parsed into records, places and place searches. Report files are written with
 * html_start and html_slut so they carry a rights level and an author, then given fixed
 * modification times.
 */
#include "reports/Rapportliste.h"
#include "reports/Rapportskriver.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo::reports;

namespace {

// A report written at rights level adgang by user bruger, last written at minute minut.
void rapport(const QTemporaryDir &d, const char *navn, int adgang, int bruger, int minut)
{
    // The page holds only the start and end markup, with the rights level and author that the list
    // reads back.
    QFile f(d.filePath(QString::fromUtf8(navn) + QStringLiteral(".html")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((html_start(QStringLiteral("x"), adgang, bruger) + html_slut()).toUtf8());
    f.flush(); // before the time is set: a later write would move it
    // The list is ordered by this time, oldest first.
    f.setFileTime(QDateTime(QDate(2024, 3, 3), QTime(12, minut)), QFileDevice::FileModificationTime);
}

QStringList navne(const QList<Rapportfil> &l)
{
    QStringList ud;
    for (const Rapportfil &r : l)
        ud << r.navn;
    return ud;
}

} // namespace

TEST(Rapportliste, GaestSerIkkeFortroligRapportMenEgneOgFrie)
{
    QTemporaryDir d;
    rapport(d, "fortrolig", 3, 1, 3);
    rapport(d, "fri", 0, 1, 1);
    rapport(d, "gaestens", 1, 5, 2); // written by the guest while a staff member: still theirs
    {
        QFile anden(d.filePath(QStringLiteral("uden maerke.html"))); // another part's page
        ASSERT_TRUE(anden.open(QIODevice::WriteOnly));
        anden.write("<html><body>x</body></html>");
    }
    QFile(d.filePath(QStringLiteral("noter.txt"))).open(QIODevice::WriteOnly);

    // Rights level 0 and user 5 see the free report and their own, but not the unmarked page, the
    // confidential one or the text file.
    EXPECT_EQ(navne(laes_rapportliste(d.path(), 0, 5)),
              QStringList({QStringLiteral("fri"), QStringLiteral("gaestens")}));
    // Rights level 1 adds the unmarked page, while the level-3 report stays hidden.
    EXPECT_EQ(navne(laes_rapportliste(d.path(), 1, 7)),
              QStringList({QStringLiteral("fri"), QStringLiteral("gaestens"), QStringLiteral("uden maerke")}));
    const QList<Rapportfil> admin = laes_rapportliste(d.path(), 3, 1);
    // The administrator sees all four pages, ordered by time: minutes 1, 2 and 3, then the
    // unmarked page written just now.
    ASSERT_EQ(admin.size(), 4);
    EXPECT_EQ(admin.back().navn, QStringLiteral("uden maerke")); // newest last
    EXPECT_EQ(admin[2].navn, QStringLiteral("fortrolig"));
    EXPECT_EQ(admin[2].adgang, 3);
}

TEST(Rapportliste, BlankSideOgValgEfterSletning)
{
    QTemporaryDir d;
    // The blank page is written into the report folder, and its path is returned.
    const QString blank = blank_side(d.path());
    QFile f(blank);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<html><body>\n<h2>Der er ingen rapporter at vise</h2>\n</body></html>\n"));
    EXPECT_TRUE(laes_rapportliste(d.path(), 3, 1).isEmpty()); // blank.htm is no report

    EXPECT_EQ(valg_efter_sletning(0, 0), -1); // the only one deleted: the blank page
    EXPECT_EQ(valg_efter_sletning(2, 2), 1); // the last deleted: the one before it
    EXPECT_EQ(valg_efter_sletning(1, 3), 1); // otherwise the same position
}

struct Henvisningstilfaelde
{
    const char *navn;
    const char *maal;
    Rapporthenvisning::Art art;
    int tabel;
    qint64 nummer;
    const char *tekst;
};

class Henvisning : public testing::TestWithParam<Henvisningstilfaelde>
{
};

TEST_P(Henvisning, Tolkes)
{
    const auto &t = GetParam();
    // Each case has a link target and the kind, table, number and text expected from it.
    const Rapporthenvisning h = tolk_henvisning(QString::fromUtf8(t.maal));
    EXPECT_EQ(h.art, t.art);
    // A target that is not understood carries no further fields worth checking.
    if (h.art == Rapporthenvisning::Art::Ingen)
        return;
    EXPECT_EQ(h.tabel, t.tabel);
    EXPECT_EQ(h.nummer, t.nummer);
    EXPECT_EQ(h.tekst, QString::fromUtf8(t.tekst));
}

using A = Rapporthenvisning::Art;
INSTANTIATE_TEST_SUITE_P(
    Maal, Henvisning,
    testing::Values(Henvisningstilfaelde {"Post", "1;17", A::Post, 1, 17, ""},
                    Henvisningstilfaelde {"PostMedSti", "file:///x/Rapporter\\0;5", A::Post, 0, 5, ""},
                    Henvisningstilfaelde {"Log", "7;123", A::Post, 7, 123, ""},
                    Henvisningstilfaelde {"Sted", "stedret;42", A::Sted, 0, 42, ""},
                    Henvisningstilfaelde {"Stedsoegning", "stedvis2;Ribe Domkirke", A::Stedsoegning, 2, 0,
                                          "Ribe Domkirke"},
                    Henvisningstilfaelde {"Kodet", "stedvis1;%C3%85rhus", A::Stedsoegning, 1, 0, "Århus"},
                    Henvisningstilfaelde {"Webadresse", "https://eksempel.dk", A::Ingen, 0, 0, ""},
                    Henvisningstilfaelde {"Ugyldig", "1;abc", A::Ingen, 0, 0, ""},
                    Henvisningstilfaelde {"StedUdenNummer", "stedret;", A::Ingen, 0, 0, ""}),
    [](const auto &i) { return std::string(i.param.navn); });
