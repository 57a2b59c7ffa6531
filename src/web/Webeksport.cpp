/*
 * Builds the public web site's data from the main database into a new dated export folder. The
 * folder gets a compacted SQLite file, a JS data file, numbered material part files and an
 * export-date file. Bygger runs once per export: it reads the published collection links, then
 * writes links, collections and material inside one transaction, rendering each record's visible
 * events to HTML and noting the pictures they show. Those notes, compared with Filer.Upload,
 * become the lists of pictures to send and to delete that the Eksport returns. Eksportlaas marks a
 * running export with a table, so a second export is refused while one runs.
 */
#include "web/Webeksport.h"

#include "db/Database.h"
#include "elements/Adgangsregel.h"
#include "elements/Elementarter.h"
#include "elements/Elementtekster.h"
#include "elements/Gengivelse.h"
#include "elements/HtmlSkriver.h"
#include "files/Arkivsti.h"
#include "platform/KorvoFejl.h"
#include "web/Webindstillinger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace korvo::web {

namespace {

using elements::Gengivelseslinje;

// Stands in for an empty name in the tables, the search text and the JSON.
const QString Mangler = QStringLiteral(" <mangler> ");
const QString Crlf = QStringLiteral("\r\n");

void status(const Eksportmiljoe &m, const QString &tekst)
{
    if (m.status)
        m.status(tekst);
}

[[noreturn]] void skrivefejl(const QString &sti)
{
    throw KorvoFejl(KorvoFejl::FilFindesIkke,
                    QStringLiteral("Filen %1 kunne ikke skrives. Kontrollér at der er plads på disken og "
                                   "at du må skrive i mappen, og prøv så igen.")
                        .arg(QDir::toNativeSeparators(sti)));
}

void skriv_fil(const QString &sti, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(sti).absolutePath());
    QSaveFile f(sti);
    // QSaveFile writes beside the target and replaces it only on commit, so a failed write leaves
    // any old file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        skrivefejl(sti);
}

// One published collection link of a material, with the collection's name, number and type letter
// that the site's link line needs.
struct Tilknytning
{
    qint64 samling = 0;
    qint64 materiale = 0;
    QString relation;
    bool primaer = false;
    QString samlingsnavn;
    qint64 samlingsnummer = 0;
    QString typebogstav;
};

struct Billedpost
{
    QString gruppe; // the work copy's folder in the archive ("12")
    QString ikon; // the thumbnail's name
    QString billede; // the picture's name, level 0 only
};

// One collection link of a material, as the line the site links to the collection from.
QString tilknytningslinje(const Tilknytning &t)
{
    QStringList dele;
    QString relation = t.relation.trimmed();
    if (t.primaer)
        relation += QStringLiteral(" (primær)");
    if (!relation.trimmed().isEmpty())
        dele << relation.trimmed();
    // Example: relation "R", primary, letter "A", number 12 and name "Foo" give "R (primær) - A12
    // - Foo"; with no relation and not primary the line is "A12 - Foo".
    dele << t.typebogstav + QString::number(t.samlingsnummer) << t.samlingsnavn;
    return QStringLiteral("<h3><b>Samlingstilknytning: </b><a href='javascript:parent.vissam(%1)'>%2</a></h3>")
        .arg(t.samling)
        .arg(elements::html_tekst(dele.join(QStringLiteral(" - "))));
}

// Holds the state of one export; koer must be called only once, since it moves m_ud out and fills
// the other members in an order that the later steps rely on.
class Bygger
{
public:
    Bygger(db::Database &db, const Webindstillinger &w, const Eksportmiljoe &m)
        : m_db(db)
        , m_w(w)
        , m_m(m)
        , m_regel(0, true)
    {
    }

    Eksport koer()
    {
        status(m_m, QStringLiteral("Opretter Internet-databasen"));
        // The folder path ends with "/", so file names are appended directly below it.
        m_ud.mappe = ny_eksportmappe(m_m.webmappe, m_m.idag);
        const QString dbsti = m_ud.mappe + QString::fromLatin1(Webdatabase);
        const QString nysti = m_ud.mappe + QStringLiteral("korvointernet.ny");
        // VACUUM INTO needs a target that does not exist or is empty, so leftovers are removed
        // first.
        QFile::remove(dbsti);
        QFile::remove(nysti);
        {
            m_web = db::Database::opret_fil(dbsti);
            opret_tabeller();
            // Read before the transaction: samlinger exports only the collections these links
            // name, and materiale follows their material order.
            laes_tilknytninger();
            m_web->transaktion([&] {
                skriv_tilknytninger();
                samlinger();
                materiale();
            });
            status(m_m, QStringLiteral("Komprimerer Internet-databasen"));
            // The compacted copy goes to a second file; the connection is closed before that copy
            // is renamed over the original name.
            m_web->udfoer(QStringLiteral("VACUUM INTO ?1"), {nysti});
            m_web.reset();
        }
        if (std::rename(QFile::encodeName(nysti).constData(), QFile::encodeName(dbsti).constData()) != 0)
            skrivefejl(dbsti);
        // Needs the collection JSON, the link JSON and the part list that samlinger,
        // skriv_tilknytninger and materiale filled.
        skriv_data();
        skriv_fil(m_ud.mappe + QString::fromLatin1(Eksportdatofil), eksportdato_inc(m_m.idag).toUtf8());
        // These come after the material part files that skriv_del already listed.
        m_ud.filer << QString::fromLatin1(Datafil) << QString::fromLatin1(Eksportdatofil)
                   << QString::fromLatin1(Webdatabase);
        // Runs last, because the picture notes come from rendering events in samlinger and
        // materiale.
        billedlister();
        return std::move(m_ud);
    }

private:
    void opret_tabeller()
    {
        m_web->udfoer(QStringLiteral(
            "CREATE TABLE Samlinger (autonr INTEGER PRIMARY KEY, Samlingsnummer INTEGER, Samlingsbogstav TEXT, "
            "Navn TEXT, Soeg TEXT, Vis TEXT, Billeder INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE Materiale (autonr INTEGER PRIMARY KEY, jnr TEXT, Navn TEXT, Soeg TEXT, Vis TEXT, "
            "Billeder INTEGER NOT NULL DEFAULT 0);"
            "CREATE TABLE Tilknytninger (Samling INTEGER NOT NULL, Materiale INTEGER NOT NULL, "
            "Primaer INTEGER NOT NULL DEFAULT 0, Relation TEXT, PRIMARY KEY (Samling, Materiale));"
            "CREATE INDEX samlinger_snr ON Samlinger (Samlingsbogstav, Samlingsnummer);"
            "CREATE INDEX samlinger_navn ON Samlinger (Navn);"
            "CREATE INDEX samlinger_billeder ON Samlinger (Billeder);"
            "CREATE INDEX materiale_jnr ON Materiale (jnr);"
            "CREATE INDEX materiale_billeder ON Materiale (Billeder);"
            "CREATE INDEX materiale_navn ON Materiale (Navn);"));
    }

    // Links of material (never of templates) to published collections; the relation may be
    // empty. Material the register marks iok stays out.
    void laes_tilknytninger()
    {
        // Ordering by material first keeps each material's links together, so the check below adds
        // each material to m_materialeorden once and in ascending number. Within a material,
        // primary links come first, then the rest by collection name in DANSK order.
        db::Saetning s(
            m_db,
            QStringLiteral("SELECT t.Post, t.Samling, coalesce(o.navn, ''), coalesce(t.Primaer, 0), "
                           "coalesce(s.Navn, ''), coalesce(s.Samlingsnummer, 0), coalesce(st.typebogstav, '') "
                           "FROM Tilknytninger t JOIN Samlinger s ON s.autonr = t.Samling "
                           "JOIN Materiale m ON m.autonr = t.Post "
                           "LEFT JOIN samlingstyper st ON st.autonr = s.Samlingstype "
                           "LEFT JOIN opslag o ON o.autonr = t.Relation "
                           "WHERE t.tabel = 1 AND s.Internet <> 0 AND coalesce(m.iok, 0) = 0 "
                           "ORDER BY t.Post, coalesce(t.Primaer, 0) DESC, s.Navn COLLATE DANSK, t.autonr"));
        while (s.trin()) {
            Tilknytning t;
            t.materiale = s.heltal(0);
            t.samling = s.heltal(1);
            t.relation = s.vaerdi(2).toString();
            t.primaer = s.heltal(3) != 0;
            t.samlingsnavn = s.vaerdi(4).toString();
            t.samlingsnummer = s.heltal(5);
            t.typebogstav = s.vaerdi(6).toString();
            // Only collections named here are exported later, so a published collection with no
            // link to exported material stays off the site.
            m_brugte.insert(t.samling);
            if (m_materialeorden.isEmpty() || m_materialeorden.last() != t.materiale)
                m_materialeorden << t.materiale;
            m_tilknytninger[t.materiale] << t;
        }
    }

    void skriv_tilknytninger()
    {
        db::Saetning ind(*m_web,
                         QStringLiteral("INSERT INTO Tilknytninger (Samling, Materiale, Primaer, Relation) "
                                        "VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO NOTHING"));
        for (const qint64 materiale : m_materialeorden) {
            for (const Tilknytning &t : m_tilknytninger.value(materiale)) {
                // A second link for the same collection and material is ignored by the table,
                // which keeps the first one.
                ind.bind_alle({t.samling, t.materiale, t.primaer ? 1 : 0, t.relation});
                ind.trin();
                ind.nulstil();
                m_tilknytningsdata.append(QJsonArray {t.samling, t.materiale, t.primaer ? 1 : 0, t.relation});
            }
        }
    }

    // Lines, search parts and pictures of one record's events.
    struct Begivenhedstekst
    {
        QStringList html;
        QString soeg;
        bool billeder = false;
    };

    Begivenhedstekst begivenheder(int tabel, qint64 post)
    {
        const QList<elements::Indeksbegivenhed> bg = elements::laes_synlige_begivenheder(m_db, tabel, post, m_regel);
        // Holds pointers into bg, which lives to the end of this method; keyed by element number
        // so that a rendered line can find the file element it came from.
        QHash<qint64, const elements::Indekselement *> filer; // element autonr -> file element
        for (const elements::Indeksbegivenhed &b : bg) {
            for (const elements::Indekselement &e : b.elementer) {
                if (e.art == elements::Filhenvisning)
                    filer.insert(e.autonr, &e);
            }
        }
        elements::Gengivelsesvalg valg;
        valg.udgave = elements::Udgave::Web;
        elements::Gengivelse g = elements::gengiv_begivenheder(bg, m_regel, valg);
        Begivenhedstekst ud;
        for (Gengivelseslinje &l : g.linjer) {
            if (!l.billede.src.isEmpty())
                billede(l, filer.value(l.autonr));
            // billede may clear the picture, so whether the record has pictures is judged only
            // after it has run.
            if (!l.billede.src.isEmpty())
                ud.billeder = true;
            QString h = elements::html_linje(l);
            if (!h.isEmpty())
                ud.html << h;
        }
        // The search text comes from the same visible events and rule, not from the HTML.
        ud.soeg = elements::indekstekst(bg, m_regel);
        return ud;
    }

    // The renderer names the picture; the site finds it in its group folder, as uploaded.
    void billede(Gengivelseslinje &l, const elements::Indekselement *e)
    {
        // A missing file element, or fil_adgang above 1, removes the picture from the line.
        if (!e || e->fil_adgang > 1) {
            l.billede = {};
            return;
        }
        const QString kopi = e->fil_arbejdskopi;
        const qsizetype skille = kopi.lastIndexOf(QLatin1Char('/'));
        // Example: work copy "12/a.tif" gives group "12" and prefix "12/"; with no "/", or one
        // only at position 0, the group is empty and the names stay bare.
        const QString gruppe = skille > 0 ? kopi.left(skille) : QString();
        const QString prefiks = gruppe.isEmpty() ? QString() : gruppe + QLatin1Char('/');
        // Keyed by hovedfelt, which billedlister treats as the Filer row number; a later line for
        // the same file overwrites the group and the thumbnail.
        Billedpost &p = m_billeder[e->hovedfelt];
        p.gruppe = gruppe;
        p.ikon = l.billede.src;
        // The full picture is recorded only for fil_adgang 0; otherwise only the thumbnail is
        // queued for the server.
        if (e->fil_adgang == 0 && !l.billede.henvisning.isEmpty())
            p.billede = l.billede.henvisning;
        l.billede.src = prefiks + l.billede.src;
        if (!l.billede.henvisning.isEmpty())
            l.billede.henvisning = prefiks + l.billede.henvisning;
    }

    static QString navn_eller_mangler(const QString &navn) { return navn.isEmpty() ? Mangler : navn; }

    void fremdrift(const char *hvad, qsizetype i, qsizetype antal, int &sidst)
    {
        // Example: with 200 rows the first gives 0 % and the second 1 %; a status is sent only
        // when the whole percent changes, so at most 101 messages go out. The max guards against
        // division by zero.
        const int pct = int((i + 1) * 100 / std::max<qsizetype>(antal, 1));
        if (pct != sidst)
            status(m_m,
                   QStringLiteral("Eksporterer %1 %2 til Internet  %3 %").arg(antal).arg(QLatin1String(hvad)).arg(pct));
        sidst = pct;
    }

    void samlinger()
    {
        struct Raekke
        {
            qint64 autonr, nummer;
            QString bogstav, navn, beskrivelse, betegnelse;
        };
        // Rows are read into a list first, so that fremdrift knows the total.
        QList<Raekke> raekker;
        {
            db::Saetning s(
                m_db,
                QStringLiteral("SELECT s.autonr, coalesce(st.typebogstav, ''), coalesce(s.Samlingsnummer, 0), "
                               "coalesce(s.Navn, ''), coalesce(s.Beskrivelse, ''), coalesce(st.betegnelse, '') "
                               "FROM Samlinger s LEFT JOIN samlingstyper st ON st.autonr = s.Samlingstype "
                               "WHERE s.Internet <> 0 ORDER BY s.autonr"));
            while (s.trin()) {
                if (m_brugte.contains(s.heltal(0)))
                    raekker << Raekke {s.heltal(0),
                                       s.heltal(2),
                                       s.vaerdi(1).toString(),
                                       s.vaerdi(3).toString(),
                                       s.vaerdi(4).toString(),
                                       s.vaerdi(5).toString()};
            }
        }
        db::Saetning ind(*m_web,
                         QStringLiteral("INSERT INTO Samlinger (autonr, Samlingsnummer, Samlingsbogstav, Navn, "
                                        "Soeg, Vis, Billeder) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
        int sidst = -1;
        for (qsizetype i = 0; i < raekker.size(); ++i) {
            fremdrift("samlinger", i, raekker.size(), sidst);
            const Raekke &r = raekker.at(i);
            QStringList vis {elements::html_linje({2, QStringLiteral("Samlingstype"), r.betegnelse})};
            for (const Gengivelseslinje &l :
                 elements::struktureret_bemaerkning(r.beskrivelse, QStringLiteral("Beskrivelse"), 2))
                vis << elements::html_linje(l);
            const Begivenhedstekst b = begivenheder(2, r.autonr);
            vis << b.html;
            // Empty strings from html_linje are dropped before the lines are joined with CRLF.
            vis.removeAll(QString());
            const QString navn = navn_eller_mangler(r.navn);
            // Example: letter "A", number 12 and name "Foo" give "A12 Foo " followed by the
            // events' search text.
            const QString soeg
                = r.bogstav + QString::number(r.nummer) + QLatin1Char(' ') + navn + QLatin1Char(' ') + b.soeg;
            const QString html = vis.join(Crlf);
            ind.bind_alle({r.autonr, r.nummer, r.bogstav, navn, soeg, html, b.billeder ? 1 : 0});
            ind.trin();
            ind.nulstil();
            m_samlingsdata.append(QJsonObject {{QStringLiteral("id"), r.autonr},
                                               {QStringLiteral("bogstav"), r.bogstav},
                                               {QStringLiteral("nummer"), r.nummer},
                                               {QStringLiteral("navn"), navn},
                                               {QStringLiteral("billeder"), b.billeder},
                                               {QStringLiteral("vis"), html},
                                               {QStringLiteral("soeg"), soeg}});
        }
        m_ud.samlinger = int(raekker.size());
    }

    void materiale()
    {
        db::Saetning s(m_db,
                       QStringLiteral("SELECT coalesce(j.Journalaar, 0), coalesce(j.Journalnummer, 0), "
                                      "coalesce(m.Loebenummer, 0), coalesce(m.Navn, ''), coalesce(m.Beskrivelse, ''), "
                                      "coalesce(mt.betegnelse, '') FROM Materiale m "
                                      "LEFT JOIN Journaler j ON j.autonr = m.Journal "
                                      "LEFT JOIN materialetyper mt ON mt.autonr = m.Materialetype WHERE m.autonr = ?1"),
                       true);
        db::Saetning ind(*m_web,
                         QStringLiteral("INSERT INTO Materiale (autonr, jnr, Navn, Soeg, Vis, Billeder) "
                                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
        int sidst = -1;
        QJsonArray del;
        const qsizetype antal = m_materialeorden.size();
        for (qsizetype i = 0; i < antal; ++i) {
            fremdrift("stykker materiale", i, antal, sidst);
            const qint64 autonr = m_materialeorden.at(i);
            // Reset at the top as well, because the continue below skips the reset that follows
            // the read.
            s.nulstil();
            s.bind(1, autonr);
            // A material that no longer has a row is skipped and counted nowhere, so no part gets
            // it.
            if (!s.trin())
                continue;
            // Journal year, journal number and running number are joined by dots: 5, 3 and 7 give
            // "5.3.7", and missing values become 0.
            const QString jnr = QStringLiteral("%1.%2.%3").arg(s.heltal(0)).arg(s.heltal(1)).arg(s.heltal(2));
            const QString navn = navn_eller_mangler(s.vaerdi(3).toString());
            const QString beskrivelse = s.vaerdi(4).toString();
            const QString betegnelse = s.vaerdi(5).toString();
            s.nulstil();

            QStringList vis {elements::html_linje({2, QStringLiteral("Materialetype"), betegnelse})};
            for (const Gengivelseslinje &l :
                 elements::struktureret_bemaerkning(beskrivelse, QStringLiteral("Beskrivelse"), 2))
                vis << elements::html_linje(l);
            // Link lines follow the type and description lines and come before the events.
            for (const Tilknytning &t : m_tilknytninger.value(autonr))
                vis << tilknytningslinje(t);
            const Begivenhedstekst b = begivenheder(1, autonr);
            vis << b.html;
            vis.removeAll(QString());
            const QString html = vis.join(Crlf);
            // A U+0001 character separates the record's own fields from the events' search text.
            const QString soeg = betegnelse + QLatin1Char(' ') + jnr + QLatin1Char(' ') + navn + QLatin1Char(' ')
                + beskrivelse + QChar(1) + b.soeg;
            ind.bind_alle({autonr, jnr, navn, soeg, html, b.billeder ? 1 : 0});
            ind.trin();
            ind.nulstil();
            // The first material of each part is recorded as that part begins, so in skriv_del the
            // size of m_dele minus one is the current part's number.
            if (del.isEmpty())
                m_dele << autonr;
            del.append(QJsonObject {{QStringLiteral("id"), autonr},
                                    {QStringLiteral("jnr"), jnr},
                                    {QStringLiteral("navn"), navn},
                                    {QStringLiteral("billeder"), b.billeder},
                                    {QStringLiteral("vis"), html},
                                    {QStringLiteral("soeg"), soeg}});
            ++m_ud.materiale;
            // A full part is written at once; whatever remains is written after the loop.
            if (del.size() >= MaterialePrDel)
                skriv_del(del);
        }
        if (!del.isEmpty())
            skriv_del(del);
    }

    void skriv_del(QJsonArray &del)
    {
        // Example: once the first part's first material is recorded, m_dele has one entry, so this
        // part becomes materiale_0.js in the data folder.
        const int nr = int(m_dele.size()) - 1;
        const QString navn = QStringLiteral("%1/materiale_%2.js").arg(QLatin1String(Datamappe)).arg(nr);
        // The file holds a single JS call, korvoDel(number, array);
        QByteArray data = "korvoDel(" + QByteArray::number(nr) + ", ";
        data += QJsonDocument(del).toJson(QJsonDocument::Compact);
        data += ");\n";
        skriv_fil(m_ud.mappe + navn, data);
        m_ud.filer << navn;
        // Emptied, so that materiale starts the next part and records its first number.
        del = QJsonArray();
    }

    void skriv_data()
    {
        QJsonArray dele;
        // Part names are rebuilt with the same pattern as in skriv_del; since material goes out in
        // ascending number, each "fra" is the lowest number in its part.
        for (qsizetype i = 0; i < m_dele.size(); ++i)
            dele.append(QJsonObject {
                {QStringLiteral("fil"), QStringLiteral("%1/materiale_%2.js").arg(QLatin1String(Datamappe)).arg(i)},
                {QStringLiteral("fra"), m_dele.at(i)}});
        const QJsonObject o {{QStringLiteral("eksportdato"), dansk_dato(m_m.idag)},
                             {QStringLiteral("samlinger"), m_samlingsdata},
                             {QStringLiteral("tilknytninger"), m_tilknytningsdata},
                             {QStringLiteral("dele"), dele}};
        skriv_fil(m_ud.mappe + QString::fromLatin1(Datafil),
                  "korvoData(" + QJsonDocument(o).toJson(QJsonDocument::Compact) + ");\n");
    }

    // What to send (needed and present in the archive) and what to take off the server.
    void billedlister()
    {
        // Only Filer rows with some Upload bit are read; these are the files the server may hold.
        QMap<qint64, std::pair<int, QString>> sendt; // file -> Upload bits, work copy
        {
            db::Saetning s(m_db,
                           QStringLiteral("SELECT autonr, coalesce(Upload, 0), coalesce(Arbejdskopi, '') FROM Filer "
                                          "WHERE coalesce(Upload, 0) <> 0"));
            while (s.trin())
                sendt.insert(s.heltal(0), {int(s.heltal(1)), s.vaerdi(2).toString()});
        }
        QList<qint64> numre = m_billeder.keys();
        // Sorted so that uploads go out in file-number order, since QHash gives no order.
        std::sort(numre.begin(), numre.end());
        for (const qint64 fil : numre) {
            const Billedpost &p = m_billeder.value(fil);
            const int bits = sendt.value(fil).first;
            auto tilfoej = [&](const QString &navn, int art) {
                const QString relativ = p.gruppe.isEmpty() ? navn : p.gruppe + QLatin1Char('/') + navn;
                // Only files found in the local work-copy folder are queued; a missing file keeps
                // its bit clear and is queued again at the next export that still shows it.
                const QString lokal = files::arkivsti(m_m.arbejdskopimappe, relativ);
                if (!lokal.isEmpty() && QFileInfo(lokal).isFile())
                    m_ud.upload << Uploadpost {fil, navn, p.gruppe, art, lokal};
            };
            // Only the parts whose bit is still clear are sent, so an export sends just what the
            // server lacks.
            if (!p.billede.isEmpty() && (bits & BilledeSendt) == 0)
                tilfoej(p.billede, BilledeSendt);
            if (!p.ikon.isEmpty() && (bits & IkonSendt) == 0)
                tilfoej(p.ikon, IkonSendt);
        }
        for (auto it = sendt.cbegin(); it != sendt.cend(); ++it) {
            const Billedpost p = m_billeder.value(it.key());
            int oenskes = 0;
            // A file that no picture line named wants nothing. A named file wants its thumbnail,
            // plus its full picture when one was recorded.
            if (m_billeder.contains(it.key()))
                oenskes = IkonSendt | (p.billede.isEmpty() ? 0 : BilledeSendt);
            // Example: bits Ikon and Billede with only a thumbnail wanted give fjernes =
            // BilledeSendt; for a file no longer shown, both bits are removed.
            const int fjernes = it.value().first & (IkonSendt | BilledeSendt) & ~oenskes;
            const QString kopi = it.value().second;
            const qsizetype skille = kopi.lastIndexOf(QLatin1Char('/'));
            // The group comes from the stored work copy, or else from the number: file 12345 gives
            // "12".
            const QString gruppe = skille > 0 ? kopi.left(skille) : QString::number(it.key() / 1000);
            const QString navn = elements::filnavn(kopi);
            if (fjernes & BilledeSendt)
                m_ud.fjern << Uploadpost {it.key(), navn, gruppe, BilledeSendt, {}};
            if (fjernes & IkonSendt) {
                // The thumbnail name replaces the last four characters with "_ikon.jpg", so
                // "abc.tif" gives "abc_ikon.jpg"; names of four characters or fewer give
                // "<number>_ikon.jpg".
                const QString ikon = navn.size() > 4 ? navn.left(navn.size() - 4) + QStringLiteral("_ikon.jpg")
                                                     : QStringLiteral("%1_ikon.jpg").arg(it.key());
                m_ud.fjern << Uploadpost {it.key(), ikon, gruppe, IkonSendt, {}};
            }
        }
    }

    db::Database &m_db;
    const Webindstillinger &m_w;
    const Eksportmiljoe &m_m;
    // Access rule built as (0, true), used both to read the visible events and to render them.
    elements::Adgangsregel m_regel;
    std::unique_ptr<db::Database> m_web;
    Eksport m_ud;
    QSet<qint64> m_brugte;
    // Material numbers in link order, each once; this order drives skriv_tilknytninger and
    // materiale.
    QList<qint64> m_materialeorden;
    QHash<qint64, QList<Tilknytning>> m_tilknytninger;
    // Pictures by Filer number, filled while events are rendered.
    QHash<qint64, Billedpost> m_billeder;
    QJsonArray m_samlingsdata, m_tilknytningsdata;
    QList<qint64> m_dele; // the first material of each data file
};

} // namespace

Eksportlaas::Eksportlaas(db::Database &db)
    : m_db(db)
{
    // Creating the table is the lock: a second export's CREATE fails because the table exists.
    // When it fails while no such table exists, the original error is passed on.
    try {
        m_db.udfoer(QStringLiteral("CREATE TABLE i_samlinger (autonr INTEGER)"));
    } catch (const KorvoFejl &) {
        if (!eksport_koerer(m_db))
            throw;
        throw KorvoFejl(KorvoFejl::UgyldigHandling,
                        QStringLiteral("En anden medarbejder er allerede i gang med at eksportere til "
                                       "Internet, så du kan ikke gøre det nu."));
    }
}

Eksportlaas::~Eksportlaas()
{
    try {
        m_db.udfoer(QStringLiteral("DROP TABLE IF EXISTS i_samlinger"));
    } catch (const KorvoFejl &) {
        // Left behind, it is removed when the database is next opened.
    }
}

bool eksport_koerer(db::Database &db)
{
    // The lock table's presence alone marks an export as running.
    return db.tabel_findes(QStringLiteral("i_samlinger"));
}

QString ny_eksportmappe(const QString &webmappe, const QDate &idag)
{
    // The day's folder is named yyyy_MM_dd; taken names get "_1", "_2" and so on until a free one
    // is found, so each export gets its own folder.
    const QString grund = QDir(webmappe).filePath(idag.toString(QStringLiteral("yyyy_MM_dd")));
    QString mappe = grund;
    for (int n = 1; QFileInfo::exists(mappe); ++n)
        mappe = grund + QLatin1Char('_') + QString::number(n);
    if (!QDir().mkpath(mappe))
        skrivefejl(mappe);
    return mappe + QLatin1Char('/');
}

Eksport byg_eksport(db::Database &db, const Webindstillinger &w, const Eksportmiljoe &m)
{
    // A fresh Bygger per export, used once.
    return Bygger(db, w, m).koer();
}

} // namespace korvo::web
