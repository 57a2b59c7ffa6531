/*
 * Reads and writes the web site's shared settings row and its version row in brugeroplysninger,
 * and renders those settings as the server-page include, the script file and the export-date
 * include. The row text comes in two forms: an older one with one value per line by position, and
 * the current "key|value" lines, which webindstillinger_tekst always writes. The parser reads
 * both, and the writer leaves the password field empty. The version row holds "fetched;uploaded"
 * version strings, which the Webfilstatus checks compare with the program's constants.
 * hent_programfiler copies the site's program files into the web folder and then updates that row.
 */
#include "web/Webindstillinger.h"

#include "db/Database.h"
#include "elements/HtmlSkriver.h"
#include "platform/KorvoFejl.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <array>

namespace korvo::web {

namespace {

// Line ending used inside the generated include files and in the stored settings text.
const QString Crlf = QStringLiteral("\r\n");

// Indexed by month minus one in dansk_dato.
constexpr std::array<const char *, 12> Maaneder {"januar", "februar", "marts",     "april",   "maj",      "juni",
                                                 "juli",   "august",  "september", "oktober", "november", "december"};

bool ja(const QString &v)
{
    // Accepts "-1" and "1" as well as "sand" or "true" in any case. The writer stores "-1", so
    // both forms of the row read back as on.
    const QString t = v.trimmed();
    return t == QStringLiteral("-1") || t == QStringLiteral("1")
        || t.compare(QStringLiteral("sand"), Qt::CaseInsensitive) == 0
        || t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

int tal(const QString &v, int standard)
{
    bool ok = false;
    // Anything that is not a whole number, including an empty line, gives the caller's default.
    // For example, "abc" with default 0xFFFFFF gives white.
    const int n = v.trimmed().toInt(&ok);
    return ok ? n : standard;
}

QList<Weblink> links_af(const QString &v)
{
    QList<Weblink> ud;
    const QStringList dele = v.split(QLatin1Char(';'));
    for (qsizetype i = 0; i + 1 < dele.size(); i += 2) {
        // A pair is kept when either part is non-empty, so only fully blank pairs disappear.
        if (!dele.at(i).isEmpty() || !dele.at(i + 1).isEmpty())
            ud << Weblink {dele.at(i), dele.at(i + 1)};
    }
    return ud;
}

// A value inside the double quotes of a server-page string: on one line, quotes doubled.
QString i_streng(QString v)
{
    // Line breaks become spaces so the value stays on one line. A quote is then doubled, so `say
    // "hi"` becomes `say ""hi""`.
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
}

QString tildeling(const char *noegle, const QString &vaerdi)
{
    // The key text carries its own spacing and " = " as given, followed by the quoted value and
    // CRLF.
    return QString::fromUtf8(noegle) + QLatin1Char('"') + i_streng(vaerdi) + QLatin1Char('"') + Crlf;
}

QString linkslinje(const QList<Weblink> &links)
{
    QString ud;
    for (const Weblink &l : links) {
        // Links the site cannot open are skipped silently here; tjek_link is what reports them
        // when a link is edited.
        if (!elements::er_webhenvisning(l.url))
            continue;
        ud += QStringLiteral("<a class='menu' href='") + elements::html_tekst(l.url.trimmed())
            + QStringLiteral("' target='_new'>") + elements::html_tekst(l.titel) + QStringLiteral("</a>");
    }
    return ud;
}

QString titel_eller(const Webindstillinger &w)
{
    // Returns the title as stored. fortolk_webindstillinger has already replaced an empty title
    // with the program title.
    return w.titel;
}

} // namespace

Webindstillinger fortolk_webindstillinger(const QString &tekst, const QString &programtitel, QString *kode)
{
    Webindstillinger w;
    QString webkode;
    QString t = tekst;
    // CRLF is turned into LF first, then lone CRs, so all three line-ending styles split the same
    // way.
    t.replace(Crlf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList linjer = t.split(QLatin1Char('\n'));
    // Text whose first line does not start with "autoFTP" is the older positional form. Empty text
    // falls to the keyed branch, where its single empty line has no '|', so all defaults stay.
    if (!t.isEmpty() && !linjer.first().startsWith(QStringLiteral("autoFTP"))) {
        // The older positional form.
        auto linje = [&](int i) { return i < linjer.size() ? linjer.at(i) : QString(); };
        w.autoftp = ja(linje(0));
        w.server = linje(1).trimmed();
        w.mappe = linje(2).isEmpty() ? QString() : normaliser_mappe(linje(2).trimmed());
        w.bruger = linje(3).trimmed();
        webkode = linje(4).trimmed();
        w.mail = linje(5).trimmed();
        w.links = links_af(linje(6));
        w.farve_titel = tal(linje(7), 0);
        // The background line is optional in the old form. Without a ninth line the background is
        // white.
        w.farve_baggrund = linjer.size() > 8 ? tal(linje(8), 0xFFFFFF) : 0xFFFFFF;
    } else {
        for (const QString &l : linjer) {
            // Only the first '|' separates key from value, so a value may itself contain '|'. Keys
            // are compared case-sensitively, including the capital W of "WebTitel".
            const qsizetype skille = l.indexOf(QLatin1Char('|'));
            if (skille < 0)
                continue;
            const QString n = l.left(skille);
            const QString v = l.mid(skille + 1);
            if (n == QStringLiteral("autoFTP"))
                w.autoftp = ja(v);
            else if (n == QStringLiteral("webURL"))
                w.server = v.trimmed();
            else if (n == QStringLiteral("webMappe"))
                w.mappe = v.isEmpty() ? QString() : normaliser_mappe(v.trimmed());
            else if (n == QStringLiteral("webBruger"))
                w.bruger = v.trimmed();
            else if (n == QStringLiteral("webKode"))
                webkode = v.trimmed();
            else if (n == QStringLiteral("WebTitel"))
                w.titel = v.trimmed();
            else if (n == QStringLiteral("webMail"))
                w.mail = v.trimmed();
            else if (n == QStringLiteral("webLinks"))
                w.links = links_af(v);
            else if (n == QStringLiteral("webFarveTitel"))
                w.farve_titel = tal(v, 0);
            else if (n == QStringLiteral("webFarveBaggrund"))
                w.farve_baggrund = tal(v, 0xFFFFFF);
            else if (n == QStringLiteral("webSamSort"))
                w.samsort = tal(v, 0) == 1 ? 1 : 0;
            else if (n == QStringLiteral("webMatSort"))
                w.matsort = tal(v, 0) == 1 ? 1 : 0;
            else if (n == QStringLiteral("webKraevTLS"))
                w.kraev_tls = ja(v);
        }
    }
    // The positional form has no title line, so it always ends up with the program title.
    if (w.titel.isEmpty())
        w.titel = programtitel;
    // A password is only handed out when the caller asks for it. Otherwise it is dropped.
    if (kode)
        *kode = webkode;
    return w;
}

QString webindstillinger_tekst(const Webindstillinger &w)
{
    QStringList links;
    for (const Weblink &l : w.links)
        links << l.titel << l.url;
    // All keys are written every time, in a fixed order, with autoFTP first so the parser picks
    // the keyed form.
    const QStringList linjer {
        QStringLiteral("autoFTP|") + (w.autoftp ? QStringLiteral("-1") : QStringLiteral("0")),
        QStringLiteral("webURL|") + w.server.trimmed(),
        QStringLiteral("webMappe|") + (w.mappe.isEmpty() ? QString() : normaliser_mappe(w.mappe)),
        QStringLiteral("webBruger|") + w.bruger.trimmed(),
        // The password lives in the user's own file, never in the shared row.
        QStringLiteral("webKode|"),
        QStringLiteral("WebTitel|") + w.titel.trimmed(),
        QStringLiteral("webMail|") + w.mail.trimmed(),
        QStringLiteral("webLinks|") + links.join(QLatin1Char(';')),
        QStringLiteral("webFarveTitel|") + QString::number(w.farve_titel),
        QStringLiteral("webFarveBaggrund|") + QString::number(w.farve_baggrund),
        QStringLiteral("webSamSort|") + QString::number(w.samsort),
        QStringLiteral("webMatSort|") + QString::number(w.matsort),
        QStringLiteral("webKraevTLS|") + (w.kraev_tls ? QStringLiteral("-1") : QStringLiteral("0")),
    };
    // Lines are joined with CRLF and there is no trailing line ending.
    return linjer.join(Crlf);
}

Webindstillinger laes_webindstillinger(db::Database &db, const QString &programtitel, QString *kode)
{
    // Bruger 0 marks the shared row. When no row exists the value is empty, and the parser returns
    // defaults.
    const QVariant v
        = db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = ?1 AND Bruger = 0 LIMIT 1"),
                    {QStringLiteral("AutoWeb")});
    return fortolk_webindstillinger(v.toString(), programtitel, kode);
}

void gem_webindstillinger(db::Database &db, const Webindstillinger &w)
{
    const QString tekst = webindstillinger_tekst(w);
    // The update and the fallback insert run in one transaction. They add the row only when the
    // update reports no changed row, so the row is not added twice.
    db.transaktion([&] {
        db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?2 WHERE Type = ?1 AND Bruger = 0"),
                  {QStringLiteral("AutoWeb"), tekst});
        if (db.aendrede_raekker() == 0)
            db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES (?1, 0, ?2)"),
                      {QStringLiteral("AutoWeb"), tekst});
    });
}

QString normaliser_mappe(QString mappe)
{
    // Backslashes are turned into slashes first, so a Windows-style path is normalised like a
    // server path. For example, "web\korvo\" becomes "/web/korvo".
    mappe.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!mappe.startsWith(QLatin1Char('/')))
        mappe.prepend(QLatin1Char('/'));
    // "/" alone is kept. An empty input becomes "/", which is why callers test for empty before
    // calling.
    if (mappe.size() > 1 && mappe.endsWith(QLatin1Char('/')))
        mappe.chop(1);
    return mappe;
}

QString farvetekst(int farve)
{
    // Only the low 24 bits are used, formatted as six upper-case hex digits in BBGGRR order. The
    // byte pairs are then swapped. For example, 0x00336699 gives "336699", which becomes "996633".
    const QString bgr = QStringLiteral("%1").arg(uint(farve) & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
    return bgr.mid(4, 2) + bgr.mid(2, 2) + bgr.left(2);
}

int farvesum(int farve)
{
    // For example, white (0xFFFFFF) sums to 765. Title colours of 256 or more and backgrounds
    // under 509 trigger the colour warnings.
    return (farve & 0xFF) + ((farve >> 8) & 0xFF) + ((farve >> 16) & 0xFF);
}

QString tjek_link(const QString &titel, const QString &url)
{
    // Parts are checked after trimming, so a title of only spaces counts as empty.
    if (titel.trimmed().isEmpty() || url.trimmed().isEmpty())
        return QStringLiteral("Både titel og url skal udfyldes.");
    if (!elements::er_webhenvisning(url))
        return QStringLiteral("Urlen skal begynde med http://, https:// eller mailto: - andre adresser kan websiden "
                              "ikke åbne. Skriv hele adressen, fx https://www.arkiv.dk/side.html.");
    return {};
}

QString tjek_opsaetning(const Webindstillinger &w, const QString &valgt_mappe)
{
    // Without automatic upload nothing needs checking. The checks below run in order and the first
    // failure is returned.
    if (!w.autoftp)
        return {};
    if (w.server.trimmed().isEmpty() || w.bruger.trimmed().isEmpty())
        return QStringLiteral("Du skal angive serverens adresse, brugernavn og adgangskode for at kunne oprette "
                              "forbindelse.");
    if (valgt_mappe.trimmed().isEmpty())
        return QStringLiteral("Du skal oprette forbindelse til webserveren og angive en mappe på den, før du kan vælge "
                              "den.");
    // The mail check only requires an '@'.
    if (!w.mail.contains(QLatin1Char('@')))
        return QStringLiteral(
            "Du skal angive en email-adresse, som brugerne af websiden kan benytte til at kontakte dig.");
    return {};
}

QString dansk_dato(const QDate &d)
{
    // For example, day 5 of month 3 gives "5. marts " followed by the year.
    return QStringLiteral("%1. %2 %3")
        .arg(d.day())
        .arg(QString::fromUtf8(Maaneder[std::size_t(d.month() - 1)]))
        .arg(d.year());
}

QString variable_inc(const Webindstillinger &w)
{
    using elements::html_tekst;
    // The values sit between "<%" and "%>". Each value is HTML-escaped and then passed through
    // i_streng inside tildeling, so it works both on the page and in the quoted script string.
    QString ud = QStringLiteral("<%") + Crlf;
    ud += tildeling("titel = ", html_tekst(titel_eller(w)));
    ud += tildeling("email = ", html_tekst(w.mail));
    ud += tildeling("titelfarve= ", QLatin1Char('#') + farvetekst(w.farve_titel));
    ud += tildeling("baggrundsfarve= ", QLatin1Char('#') + farvetekst(w.farve_baggrund));
    // samsort 1 orders collections by name. Any other value orders them by letter and then number,
    // the same choice the settings window offers.
    ud += tildeling("samsort=",
                    QStringLiteral(" order by ")
                        + (w.samsort == 1 ? QStringLiteral("samlinger.navn")
                                          : QStringLiteral("samlinger.samlingsbogstav, samlinger.samlingsnummer")));
    ud += tildeling("matsort=",
                    QStringLiteral(" order by ")
                        + (w.matsort == 1 ? QStringLiteral("materiale.navn") : QStringLiteral("materiale.jnr")));
    ud += tildeling("links= ", linkslinje(w.links));
    return ud + QStringLiteral("%>") + Crlf;
}

QString variable_js(const Webindstillinger &w)
{
    QJsonArray links;
    // Only links the site can open are included, with the address trimmed as in the include file.
    for (const Weblink &l : w.links) {
        if (elements::er_webhenvisning(l.url))
            links.append(QJsonObject {{QStringLiteral("titel"), l.titel}, {QStringLiteral("url"), l.url.trimmed()}});
    }
    const QJsonObject o {
        {QStringLiteral("titel"), titel_eller(w)},
        {QStringLiteral("email"), w.mail},
        {QStringLiteral("titelfarve"), QLatin1Char('#') + farvetekst(w.farve_titel)},
        {QStringLiteral("baggrundsfarve"), QLatin1Char('#') + farvetekst(w.farve_baggrund)},
        {QStringLiteral("samsort"), w.samsort},
        {QStringLiteral("matsort"), w.matsort},
        {QStringLiteral("links"), links},
    };
    // The compact JSON is assigned to a global variable, with a trailing newline.
    return QStringLiteral("var KORVO_INDSTILLINGER = ")
        + QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + QStringLiteral(";\n");
}

QString eksportdato_inc(const QDate &d)
{
    // Same include framing and escaping as variable_inc, with a single value.
    return QStringLiteral("<%") + Crlf + tildeling("eksportdato = ", dansk_dato(d)) + QStringLiteral("%>") + Crlf;
}

QStringList programfiler()
{
    // The order here is the upload order documented in the header.
    return {QStringLiteral("korvo.css"), QStringLiteral("korvo_hjaelp.html"), QStringLiteral("index.html"),
            QStringLiteral("svar.html"), QStringLiteral("vis.html"),          QStringLiteral("udskriv.html"),
            QStringLiteral("korvo.js")};
}

bool Webfilstatus::skal_hentes() const
{
    // The versions are compared as text. Version strings with the same number of digits therefore
    // order the same way as numbers would.
    return hentet < QLatin1String(Webfilversion);
}

bool Webfilstatus::skal_uploades() const
{
    return uploadet < QLatin1String(Webfilversion);
}

bool Webfilstatus::opsaetning_aendret() const
{
    // Kept until the set-up is uploaded again, so a restart does not forget it.
    return uploadet < QLatin1String(Opsaetningsversion);
}

Webfilstatus laes_webfilstatus(db::Database &db)
{
    Webfilstatus s;
    const QString v
        = db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = ?1 AND Bruger = 0 LIMIT 1"),
                    {QStringLiteral("aspfiler")})
              .toString();
    // A row that is missing, or has fewer than two ';' parts, leaves both defaults. Any extra
    // parts are ignored.
    const QStringList dele = v.split(QLatin1Char(';'));
    if (dele.size() >= 2) {
        s.hentet = dele.at(0).trimmed();
        s.uploadet = dele.at(1).trimmed();
    }
    return s;
}

void gem_webfilstatus(db::Database &db, const Webfilstatus &s)
{
    const QString tekst = s.hentet + QLatin1Char(';') + s.uploadet;
    // Same update-or-insert pattern as gem_webindstillinger, for the "aspfiler" row.
    db.transaktion([&] {
        db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?2 WHERE Type = ?1 AND Bruger = 0"),
                  {QStringLiteral("aspfiler"), tekst});
        if (db.aendrede_raekker() == 0)
            db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES (?1, 0, ?2)"),
                      {QStringLiteral("aspfiler"), tekst});
    });
}

void hent_programfiler(db::Database &db, const QString &kildemappe, const QString &webmappe)
{
    // The web folder is created when missing, so the first fetch works on a new archive.
    QDir().mkpath(webmappe);
    for (const QString &navn : programfiler()) {
        const QString fra = QDir(kildemappe).filePath(navn);
        const QString til = QDir(webmappe).filePath(navn);
        const QString ny = til + QStringLiteral(".ny");
        // Each file is first copied to "<name>.ny", and only then is the old file removed and the
        // copy renamed. A failed copy therefore leaves the old file in place. A leftover ".ny"
        // from an earlier try is removed first, because the copy does not overwrite it.
        QFile::remove(ny);
        // Any failing step throws, naming the file and the source folder. Files already replaced
        // in this loop stay replaced.
        if (!QFile::copy(fra, ny) || (QFile::exists(til) && !QFile::remove(til)) || !QFile::rename(ny, til))
            throw KorvoFejl(
                KorvoFejl::FilFindesIkke,
                QStringLiteral("Webstedets fil %1 kunne ikke hentes fra %2. Installér Korvo igen, og prøv så igen.")
                    .arg(navn, QDir::toNativeSeparators(kildemappe)));
    }
    // The fetched version is recorded only after every file was copied, so an interrupted fetch is
    // tried again next time. The uploaded version is kept as read.
    Webfilstatus s = laes_webfilstatus(db);
    s.hentet = QString::fromLatin1(Webfilversion);
    gem_webfilstatus(db, s);
}

} // namespace korvo::web
