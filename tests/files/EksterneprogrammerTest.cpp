// Files handed to other programs keep their path as one argument, whatever the name holds.
#include "files/Eksterneprogrammer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo::files;

// A file name full of shell syntax and a leading dash must reach the program unchanged as its only
// argument, run from the file's own folder.
TEST(Eksterneprogrammer, StienErEtArgumentForSigSelv)
{
    QTemporaryDir mappe;
    const QString navn = mappe.filePath(QStringLiteral("-x brev'; rm -rf ~ $(id) \"æøå\".pdf"));
    const Programkald med = aabn_med(QStringLiteral("/usr/bin/okular"), navn);
    EXPECT_EQ(med.program, QStringLiteral("/usr/bin/okular"));
    EXPECT_EQ(med.argumenter, QStringList {navn});
    // The working folder is the folder that holds the file.
    EXPECT_EQ(med.mappe, mappe.path());
}

TEST(Eksterneprogrammer, EgenskaberAfEnFil)
{
    QTemporaryDir mappe;
    const QString sti = mappe.filePath(QStringLiteral("Kirke i sne.txt"));
    QFile f(sti);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1234, 'x'));
    f.close();
    const QList<Egenskab> e = filegenskaber(sti);
    ASSERT_FALSE(e.isEmpty());
    EXPECT_EQ(e.at(0).navn, QStringLiteral("Navn"));
    EXPECT_EQ(e.at(0).vaerdi, QStringLiteral("Kirke i sne.txt"));
    // The size is shown with a period as thousands separator; a missing file gives no properties
    // at all.
    EXPECT_EQ(e.at(2).vaerdi, QStringLiteral("1.234 byte")); // Danish thousands separator
    EXPECT_TRUE(filegenskaber(mappe.filePath(QStringLiteral("findes ikke.jpg"))).isEmpty());
}
