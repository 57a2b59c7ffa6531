/*
 * Sorts files into three kinds by extension, builds absolute archive paths that cannot leave the
 * archive root, names work copies and icons, and computes a SHA-256 fingerprint of a file's
 * content. filtype and tilladt_endelse both go through endelse and the three fixed extension sets
 * below. arkivsti checks the path's text first, then follows the parts that already exist through
 * any symbolic link, and rejects the result unless it stays under the canonical root; parts not
 * yet created are appended after that check. arbejdskopinavn and ikonnavn produce the
 * root-relative names that arkivsti later resolves.
 */
#include "files/Arkivsti.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

namespace korvo::files {

namespace {

// Extensions that filtype reports as Vises; the set is a function-local static, built once on
// first use.
const QSet<QString> &direkte()
{
    static const QSet<QString> s {"bmp", "dib", "2bp", "rle", "wmf", "emf", "ico", "cur", "jpg", "gif"};
    return s;
}

// The formats the picture engine reads here; other old formats count as other files.
const QSet<QString> &konverterede()
{
    static const QSet<QString> s {"tif", "tiff", "jpeg", "jpe",  "png",  "pnm", "pgm", "ppm", "pbm",
                                  "pfm", "webp", "heic", "heif", "avif", "jp2", "j2k", "jxl", "psd",
                                  "tga", "pcx",  "xbm",  "xpm",  "fits", "fit", "svg", "hdr", "exr",
                                  "raw", "pic",  "miff", "mng",  "eps",  "xcf", "ras", "sgi", "vips"};
    return s;
}

// Documents, sound and video that may be copied into the archive beside the pictures.
const QSet<QString> &andre_tilladte()
{
    static const QSet<QString> s {"pdf", "txt", "rtf", "doc", "docx", "odt", "xls", "xlsx", "ods", "ppt",  "pptx",
                                  "odp", "csv", "xml", "htm", "html", "mp3", "wav", "ogg",  "oga", "flac", "m4a",
                                  "wma", "mp4", "m4v", "mov", "avi",  "mkv", "mpg", "mpeg", "wmv", "ogv",  "webm"};
    return s;
}

} // namespace

QString endelse(const QString &navn)
{
    // Only the last path component is looked at, so a dot in a folder name is never taken for an
    // extension.
    const QString n = navn.section(QLatin1Char('/'), -1);
    const qsizetype punkt = n.lastIndexOf(QLatin1Char('.'));
    // With no dot, the whole component comes back in lower case, so a bare extension such as "JPG"
    // gives "jpg".
    if (punkt < 0)
        return n.toLower();
    // Takes the text after the last dot: "Foto.tar.GZ" gives "gz", and "foto." gives "".
    return n.mid(punkt + 1).toLower();
}

Filtype filtype(const QString &navn)
{
    const QString e = endelse(navn);
    if (direkte().contains(e))
        return Vises;
    if (konverterede().contains(e))
        return Konverteres;
    return Anden;
}

bool tilladt_endelse(const QString &e)
{
    const QString l = e.toLower();
    return direkte().contains(l) || konverterede().contains(l) || andre_tilladte().contains(l);
}

QString arkivsti(const QString &rod, const QString &relativ)
{
    // These checks are on the text alone and run before the filesystem is touched.
    if (rod.isEmpty() || relativ.isEmpty() || relativ.startsWith(QLatin1Char('/'))
        || relativ.contains(QLatin1Char('\\')) || relativ.contains(QChar(0)))
        return {};
    // A doubled or trailing slash yields an empty part, so "a//b.jpg" and "a/" are rejected in the
    // loop below.
    const QStringList dele = relativ.split(QLatin1Char('/'));
    for (const QString &d : dele)
        if (d.isEmpty() || d == QLatin1String(".") || d == QLatin1String(".."))
            return {};
    const QString &navn = dele.last();
    // The last part must contain a dot itself; otherwise endelse would return the whole name, and
    // a file named "pdf" would pass as allowed.
    if (!navn.contains(QLatin1Char('.')) || !tilladt_endelse(endelse(navn)))
        return {};

    // canonicalFilePath is empty when the root does not exist, and that case is rejected.
    const QString kanonisk_rod = QFileInfo(rod).canonicalFilePath();
    if (kanonisk_rod.isEmpty())
        return {};
    // The deepest part that exists decides where the path really goes; a link anywhere in it is
    // followed by canonicalFilePath.
    QString sti = kanonisk_rod;
    // i is kept after this loop so that the second loop appends only the parts that do not exist
    // yet.
    qsizetype i = 0;
    for (; i < dele.size(); ++i) {
        const QString naeste = sti + QLatin1Char('/') + dele.at(i);
        const QFileInfo fi(naeste);
        // A dangling symbolic link does not exist, but isSymLink is true, so it still reaches the
        // check below and is rejected.
        if (!fi.exists() && !fi.isSymLink())
            break;
        const QString k = fi.canonicalFilePath();
        if (k.isEmpty()) // a dangling link
            return {};
        sti = k;
    }
    // The '/' in the prefix test keeps a sibling folder out: with root "/arkiv", "/arkiv2/x.jpg"
    // fails even though it starts with "/arkiv".
    if (sti != kanonisk_rod && !sti.startsWith(kanonisk_rod + QLatin1Char('/')))
        return {};
    // The remaining parts were already checked not to be "." or "..", so appending them as plain
    // text cannot climb out of the root.
    for (; i < dele.size(); ++i)
        sti += QLatin1Char('/') + dele.at(i);
    return sti;
}

QString arbejdskopinavn(qint64 n, const QString &ext)
{
    // Files are grouped 1000 to a folder: n = 12345 with ext "JPG" gives "12/12345.jpg".
    return QStringLiteral("%1/%2.%3").arg(n / 1000).arg(n).arg(ext.toLower());
}

QString ikonnavn(qint64 n)
{
    // Uses the same folder grouping as the work copy: n = 12345 gives "12/12345_ikon.jpg".
    return QStringLiteral("%1/%2_ikon.jpg").arg(n / 1000).arg(n);
}

QString fingeraftryk(const QString &sti)
{
    QFile f(sti);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    // addData reads the device to its end and returns false on a read error, so a partly read file
    // never yields a fingerprint.
    if (!h.addData(&f))
        return {};
    return QString::fromLatin1(h.result().toHex());
}

} // namespace korvo::files
