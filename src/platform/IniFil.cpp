/*
 * Reads and writes key=value settings in a sectioned text file, rereading the whole file on every
 * call through laes_linjer. Section and key names are matched without regard to case. laes returns
 * the first match in any section with that name. skriv replaces the first match in the first such
 * section, or adds the key at the end of that section, or adds a new section at the end of the
 * file, and then rewrites the file as UTF-8. ledende_tal and ini_mappe are separate helpers for
 * leading numbers and for the settings folder.
 */
#include "platform/IniFil.h"

#include "platform/KorvoFejl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace korvo::platform {

namespace {

constexpr int MaksLaengde = 254; // the old 255-character buffer with its terminator

// Accepts a trimmed line that starts with '[' and contains ']'; the name is the trimmed text
// between them, and anything after ']' is ignored.
bool er_sektion(const QString &linje, QString *navn)
{
    const QString t = linje.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype slut = t.indexOf(QLatin1Char(']'));
    if (slut < 0)
        return false;
    if (navn)
        *navn = t.mid(1, slut - 1).trimmed();
    return true;
}

// Lines starting with ';' never match. Example: `  Navn = "abc"  ` read with key navn gives abc,
// which is then cut to MaksLaengde characters.
bool er_noegle(const QString &linje, const QString &noegle, QString *vaerdi)
{
    const QString t = linje.trimmed();
    if (t.startsWith(QLatin1Char(';')))
        return false;
    const qsizetype lig = t.indexOf(QLatin1Char('='));
    if (lig < 0 || t.left(lig).trimmed().compare(noegle, Qt::CaseInsensitive) != 0)
        return false;
    if (vaerdi) {
        QString v = t.mid(lig + 1).trimmed();
        // Quotes are stripped only when the same kind opens and closes the value; a lone quote
        // stays.
        if (v.size() >= 2
            && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
            v = v.mid(1, v.size() - 2);
        *vaerdi = v.left(MaksLaengde);
    }
    return true;
}

} // namespace

IniFil::IniFil(QString sti)
    : m_sti(std::move(sti))
{
}

QStringList IniFil::laes_linjer() const
{
    QFile f(m_sti);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Older tools wrote the file in Latin-1, and may have added a Latin-1 line to a UTF-8 file:
    // each line is read as UTF-8 when it is valid, else as Latin-1.
    QByteArray data = f.readAll();
    // Drops a leading UTF-8 byte-order mark so that it doesn't become part of the first section or
    // key name.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // CRLF becomes LF, so no line keeps a trailing carriage return; a lone CR stays in the line.
    data.replace("\r\n", "\n");
    QStringList linjer;
    for (const QByteArray &linje : data.split('\n')) {
        // A fresh decoder for each line keeps an invalid byte in one line from affecting the next
        // line.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString tekst = utf8(linje);
        linjer << (utf8.hasError() ? QString::fromLatin1(linje) : tekst);
    }
    // The empty piece after the final newline is dropped, so a read followed by skriv doesn't add
    // a blank line each time.
    if (!linjer.isEmpty() && linjer.last().isEmpty())
        linjer.removeLast();
    return linjer;
}

// Returns an empty string when the file can't be opened, when the key isn't found, or when its
// value is empty; a caller can't tell these apart.
QString IniFil::laes(const QString &sektion, const QString &noegle) const
{
    bool i_sektion = false;
    for (const QString &linje : laes_linjer()) {
        QString navn;
        if (er_sektion(linje, &navn)) {
            i_sektion = navn.compare(sektion, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString v;
        if (i_sektion && er_noegle(linje, noegle, &v))
            return v;
    }
    return {};
}

bool IniFil::findes(const QString &sektion, const QString &noegle) const
{
    // A key that is present with an empty value counts as missing.
    return !laes(sektion, noegle).isEmpty();
}

double IniFil::laes_tal(const QString &sektion, const QString &noegle) const
{
    // Missing or non-numeric values read as 0.
    return ledende_tal(laes(sektion, noegle));
}

void IniFil::skriv(const QString &sektion, const QString &noegle, const QString &vaerdi)
{
    QStringList linjer = laes_linjer();
    const QString ny = noegle + QLatin1Char('=') + vaerdi;
    qsizetype sektion_start = -1;
    qsizetype sidste_i_sektion = -1;
    bool skrevet = false;
    for (qsizetype i = 0; i < linjer.size() && !skrevet; ++i) {
        QString navn;
        if (er_sektion(linjer.at(i), &navn)) {
            if (sektion_start >= 0)
                break; // the section ended without the key
            if (navn.compare(sektion, Qt::CaseInsensitive) == 0) {
                sektion_start = i;
                sidste_i_sektion = i;
            }
            continue;
        }
        if (sektion_start < 0)
            continue;
        // Tracks the last non-blank line of the target section, so that a new key goes above any
        // blank lines that separate sections.
        if (!linjer.at(i).trimmed().isEmpty())
            sidste_i_sektion = i;
        if (er_noegle(linjer.at(i), noegle, nullptr)) {
            linjer[i] = ny;
            skrevet = true;
        }
    }
    if (!skrevet) {
        if (sektion_start >= 0) {
            // Example: in [A] with lines x=1, a blank line and then [B], writing y goes right
            // after x=1, and the blank line stays before [B].
            linjer.insert(sidste_i_sektion + 1, ny);
        } else {
            // A blank line separates the new section from earlier content unless the file already
            // ends with a blank line.
            if (!linjer.isEmpty() && !linjer.last().trimmed().isEmpty())
                linjer << QString();
            linjer << QLatin1Char('[') + sektion + QLatin1Char(']') << ny;
        }
    }
    // Written whole to a temporary file and renamed: a crash never leaves half a file.
    QDir().mkpath(QFileInfo(m_sti).absolutePath());
    QSaveFile f(m_sti);
    if (!f.open(QIODevice::WriteOnly))
        throw KorvoFejl(75, QStringLiteral("Kan ikke skrive %1: %2").arg(m_sti, f.errorString()));
    // The file is always written as UTF-8 with LF line ends, whatever encoding its lines were read
    // in.
    f.write(linjer.join(QLatin1Char('\n')).toUtf8());
    f.write("\n");
    if (!f.commit())
        throw KorvoFejl(75, QStringLiteral("Kan ikke skrive %1: %2").arg(m_sti, f.errorString()));
}

// Parses the longest leading number: an optional sign, ASCII digits, and an optional '.' with more
// digits, with '.' always as the decimal sign. Example: " 12.5kg" gives 12.5, ".5" gives 0.5, and
// "-", "." and "abc" give 0.
double ledende_tal(const QString &tekst)
{
    const QString t = tekst.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    const qsizetype cifre_start = i;
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128)
        ++i;
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128)
            ++i;
    }
    if (i == cifre_start)
        return 0;
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    return ok ? v : 0;
}

// An override ini path decides the folder outright. Otherwise the program folder is used when it
// is a writable directory, and failing that the per-application config location, which is created
// if needed.
QString ini_mappe(const QString &programmappe, const QString &tilsidesat_ini)
{
    if (!tilsidesat_ini.isEmpty())
        return QFileInfo(tilsidesat_ini).absolutePath();
    const QFileInfo mappe(programmappe);
    if (mappe.isDir() && mappe.isWritable())
        return mappe.absoluteFilePath();
    const QString konfig = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(konfig);
    return konfig;
}

} // namespace korvo::platform
