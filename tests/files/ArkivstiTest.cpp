/*
 * Checks how the archive resolves file names given relative to its root, how it sorts files by
 * extension and how it fingerprints content. A parameterised suite feeds `arkivsti` names that
 * must come back empty: escapes, dot or empty segments, absolute or backslash paths, and names
 * that are not plain allowed files. Other cases check that accepted names map under the canonical
 * root even when the file does not exist. Symbolic links are followed and judged by where they
 * really end. `filtype` goes by the last component's extension regardless of case, and
 * `fingeraftryk` returns a hex digest, or an empty string for a missing file.
 */
#include "files/Arkivsti.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace korvo::files;

namespace {

// The expected paths are built from the canonical root, because `arkivsti` answers with the real
// location even when the temporary folder's path passes through a link.
QString rod_af(const QTemporaryDir &d)
{
    return QDir(d.path()).canonicalPath();
}

class Afvist : public testing::TestWithParam<const char *>
{
};

} // namespace

TEST_P(Afvist, StiUdenforEllerUgyldigGiverIntet)
{
    QTemporaryDir d;
    // Folder "1" exists, so names such as "1/x.exe" or "1//x.jpg" are refused for their form, not
    // for a missing folder.
    QDir(d.path()).mkpath(QStringLiteral("1"));
    EXPECT_EQ(arkivsti(d.path(), QString::fromUtf8(GetParam())), QString());
}

// Each value is refused for a different reason: empty, climbing out with "..", a "." or empty
// segment, absolute, backslashes, a disallowed or missing extension, a trailing slash, or ".sh"
// hidden behind ".jpg".
INSTANTIATE_TEST_SUITE_P(Arkivsti, Afvist,
                         testing::Values("", "../x.jpg", "1/../../x.jpg", "1/..", "./1/x.jpg", "1//x.jpg", "/etc/x.jpg",
                                         "1\\x.jpg", "..\\x.jpg", "1/x.exe", "1/x", "1/x.jpg/", "1/.jpg.sh"));

TEST(Arkivsti, GyldigeNavneLiggerUnderRoden)
{
    QTemporaryDir d;
    const QString rod = rod_af(d);
    // Neither file exists in the fresh folder, so `arkivsti` only checks the name and does not
    // require the file.
    EXPECT_EQ(arkivsti(d.path(), QStringLiteral("12/12345.jpg")), rod + QStringLiteral("/12/12345.jpg"));
    // The folder part comes from the number: 12345 lands in "12" here and 7 lands in "0" on the
    // next line, and the extension "PDF" is lower-cased to ".pdf".
    EXPECT_EQ(arkivsti(d.path(), ikonnavn(12345)), rod + QStringLiteral("/12/12345_ikon.jpg"));
    EXPECT_EQ(arkivsti(d.path(), arbejdskopinavn(7, QStringLiteral("PDF"))), rod + QStringLiteral("/0/7.pdf"));
    // A name with quotes and blanks is an ordinary name.
    EXPECT_EQ(arkivsti(d.path(), QStringLiteral("0/Karens \"hus\" 'nu'.jpg")),
              rod + QStringLiteral("/0/Karens \"hus\" 'nu'.jpg"));
}

TEST(Arkivsti, SymbolskeLinksUdAfRodenAfvises)
{
    QTemporaryDir d, ude;
    QFile f(ude.path() + QStringLiteral("/hemmelig.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString rod = rod_af(d);
    ASSERT_TRUE(QFile::link(ude.path(), rod + QStringLiteral("/ud")));
    ASSERT_TRUE(QDir(rod).mkpath(QStringLiteral("0")));
    ASSERT_TRUE(QFile::link(f.fileName(), rod + QStringLiteral("/0/1.jpg")));
    // This link points at a file inside the root that does not exist, so the link dangles.
    ASSERT_TRUE(QFile::link(rod + QStringLiteral("/0/mangler.jpg"), rod + QStringLiteral("/0/2.jpg")));
    // The "ud" folder link leads out of the root, so every name through it is refused, whether or
    // not the target file exists.
    EXPECT_EQ(arkivsti(rod, QStringLiteral("ud/x.jpg")), QString());
    EXPECT_EQ(arkivsti(rod, QStringLiteral("ud/hemmelig.jpg")), QString());
    EXPECT_EQ(arkivsti(rod, QStringLiteral("0/1.jpg")), QString()); // a file link pointing out
    EXPECT_EQ(arkivsti(rod, QStringLiteral("0/2.jpg")), QString()); // a dangling link

    // A link that stays inside the root is followed to where it really goes.
    ASSERT_TRUE(QFile::link(rod + QStringLiteral("/0"), rod + QStringLiteral("/inde")));
    // "5.jpg" does not exist, yet the name resolves through the in-root link "inde" to "/0/5.jpg".
    EXPECT_EQ(arkivsti(rod, QStringLiteral("inde/5.jpg")), rod + QStringLiteral("/0/5.jpg"));
    // A root given through a link is the same root.
    QTemporaryDir l;
    // The same root reached through an outside link gives the same canonical answer.
    ASSERT_TRUE(QFile::link(rod, l.path() + QStringLiteral("/arkiv")));
    EXPECT_EQ(arkivsti(l.path() + QStringLiteral("/arkiv"), QStringLiteral("0/5.jpg")),
              rod + QStringLiteral("/0/5.jpg"));
}

TEST(Arkivsti, FiltypeEfterEndelse)
{
    EXPECT_EQ(filtype(QStringLiteral("a.JPG")), Vises);
    EXPECT_EQ(filtype(QStringLiteral("mappe.d/a.gif")), Vises);
    // Only ".jpg" and ".gif" are shown as they are; ".jpeg" and ".tiff" are sorted for conversion
    // in any letter case.
    EXPECT_EQ(filtype(QStringLiteral("scan.TIFF")), Konverteres);
    EXPECT_EQ(filtype(QStringLiteral("a.jpeg")), Konverteres);
    EXPECT_EQ(filtype(QStringLiteral("brev.pdf")), Anden);
    EXPECT_EQ(filtype(QStringLiteral("uden_endelse")), Anden);
    // The extension is read from the last path component only, so a ".jpg" folder holding a file
    // without an extension counts as Anden.
    EXPECT_EQ(filtype(QStringLiteral("mappe.jpg/uden")), Anden);
}

TEST(Arkivsti, FingeraftrykErSha256AfIndholdet)
{
    QTemporaryDir d;
    QFile f(d.path() + QStringLiteral("/a.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
    f.close();
    EXPECT_EQ(fingeraftryk(f.fileName()),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // A missing file yields an empty string rather than a digest of nothing.
    EXPECT_EQ(fingeraftryk(d.path() + QStringLiteral("/mangler.txt")), QString());
}
