// The web site's settings: the shared "AutoWeb" row (server, folder, account, title, contact,
// links, colours, sort orders), the version bookkeeping of the site's program files, and the
// two small files the site reads them from. The FTP password never goes into the row: it lives
// in a file of the user's own (Kodeordsfil).
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::web {

struct Weblink
{
    QString titel;
    QString url;
    friend bool operator==(const Weblink &, const Weblink &) = default;
};

struct Webindstillinger
{
    bool autoftp = false;
    QString server; // "webURL"
    QString mappe; // "webMappe", normalised
    QString bruger; // "webBruger"
    QString titel; // "WebTitel"; empty reads as the program title
    QString mail; // "webMail"
    QList<Weblink> links; // "webLinks"
    int farve_titel = 0; // 0x00BBGGRR
    int farve_baggrund = 0xFFFFFF;
    int samsort = 0; // 0 by number, 1 by name
    int matsort = 0;
    // Only when FTPS is required; otherwise TLS is used when the server offers it.
    bool kraev_tls = false;
    friend bool operator==(const Webindstillinger &, const Webindstillinger &) = default;
};

// The settings row's text and back. A password found in the text (an old row) is returned in
// kode; the text made from settings never holds one.
Webindstillinger fortolk_webindstillinger(const QString &tekst, const QString &programtitel, QString *kode = nullptr);
QString webindstillinger_tekst(const Webindstillinger &w);

// Reads the shared row (defaults when there is none).
Webindstillinger laes_webindstillinger(db::Database &db, const QString &programtitel, QString *kode = nullptr);
// Writes the shared row (adds it when missing), in one transaction.
void gem_webindstillinger(db::Database &db, const Webindstillinger &w);

// "\" becomes "/", a leading "/" is added, one trailing "/" removed when longer than "/".
QString normaliser_mappe(QString mappe);
// 0x00BBGGRR as "RRGGBB".
QString farvetekst(int farve);
// Red + green + blue of a colour number.
int farvesum(int farve);
// The colour window's warnings: a title too light to read, a background too dark.
inline bool tekst_for_lys(int farve)
{
    return farvesum(farve) >= 256;
}
inline bool baggrund_for_moerk(int farve)
{
    return farvesum(farve) < 509;
}
// Why a menu link cannot be kept (empty when it can): both parts are needed, and the site opens
// only http, https and mailto addresses.
QString tjek_link(const QString &titel, const QString &url);
// Why the settings cannot be saved with automatic upload (empty when they can).
QString tjek_opsaetning(const Webindstillinger &w, const QString &valgt_mappe);

// "13. december 2026".
QString dansk_dato(const QDate &d);

// The settings file "variable.inc": title, mail, colours, sort clauses and the links line, each
// value escaped for the page and for the script string it stands in.
QString variable_inc(const Webindstillinger &w);
// The same values for the site's scripts ("variable.js").
QString variable_js(const Webindstillinger &w);
// "eksportdato.inc" with the date given.
QString eksportdato_inc(const QDate &d);

// ---- Program files and their versions ----

// The site's program files, in upload order; the last is the settings file (written, not
// copied). What the site needs besides them comes with each export.
QStringList programfiler();
inline constexpr const char *Indstillingsfil = "variable.inc";
inline constexpr const char *Indstillingsscript = "variable.js";
// The versions the program carries: of the site's program files, and of the set-up (a new
// set-up version means the settings must be checked and uploaded before the next export).
inline constexpr const char *Webfilversion = "20261213";
inline constexpr const char *Opsaetningsversion = "20261213";

struct Webfilstatus
{
    QString hentet = QStringLiteral("20130101");
    QString uploadet = QStringLiteral("20130101");
    bool skal_hentes() const;
    bool skal_uploades() const;
    bool opsaetning_aendret() const;
};
Webfilstatus laes_webfilstatus(db::Database &db);
void gem_webfilstatus(db::Database &db, const Webfilstatus &s);

// Copies the program files from the program's folder of site files into the local web folder and
// records the fetch. Throws KorvoFejl when a file cannot be copied.
void hent_programfiler(db::Database &db, const QString &kildemappe, const QString &webmappe);

} // namespace korvo::web
