// The event editor's behaviour without its window: which fields a kind of sub-record shows, what
// their lists hold, how one field follows another, what is valid, and what OK writes. One event,
// element, collection link, address or employment is edited at a time; OK writes the row, its
// log rows, the period of a dating and the owner's index text in one transaction.
#pragma once

#include "dating/Dateringsfelt.h"
#include "dating/Periode.h"
#include "records/Feltstatus.h"
#include "records/Postvindue.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::records {

// What the editor needs from the rest of the program.
struct Redigeringsomgivelser
{
    int bruger = 0;
    int rettigheder = 0;
    int tabel = 1; // the main table the editor was opened from
    qint64 post = 0; // its current record
    platform::Meddelelser *meddelelser = nullptr;
    std::function<void(const QString &)> status; // the status line; empty text clears it
};

enum class Kontrol {
    Liste, // a drop-down; noegle is the chosen item's data
    Noegle, // a register row typed by name or chosen; noegle is its autonr
    Tekst, // free text
    Datering, // a dating text read into the current dating
    Visning, // shown from the row another field points at
};

struct Redigeringsfelt
{
    int nr = 0;
    QString overskrift;
    Kontrol kontrol = Kontrol::Tekst;
    QString kolonne; // the column written; empty for shown fields
    bool kraevet = false;
    bool plusknap = false;
    bool minusknap = false;
    QList<Valgmulighed> valg; // Liste: the items
    qint64 noegle = 0;
    QString tekst; // the text shown (Liste: the chosen item's text)
    qint64 gemt_noegle = 0;
    QString gemt_tekst;
    bool aktiv = true;
    bool laast = false; // shown but not typed into
    Validitet validitet = Validitet::Uaendret;

    bool aendret() const;
};

// Lists and fixed texts the editor and its window share.
inline const QString IkkeLaengereIBrug = QStringLiteral(" (ikke længere i brug)");
inline const QString IkkeTilgaengelig = QStringLiteral("<ikke tilgængelig>");
inline const QString UgyldigtMaal = QStringLiteral("Ugyldigt mål");
QString maaltypenavn(int type); // 0 … 6

// A typed measurement converted into its group's base unit, in Danish number format, or
// "Ugyldigt mål". faktor < 0 marks a composite time unit of group 6 named like "Timer:Minutter".
QString omregn_maal(const QString &tekst, const QString &enhedsnavn, int gruppe, double faktor);
// A duration in seconds written in the largest units that keep it exact: its text and unit.
struct Varighed
{
    QString tekst;
    qint64 enhed = 25;
};
Varighed normaliser_varighed(double sekunder);

// The text of a record a reference points at (tabel -2: an event), as references store it.
QString henvisningstekst(db::Database &db, int tabel, qint64 autonr);

// A node of the record-reference chooser: a record, or an event of it (tabel -2).
struct Henvisningsknude
{
    int tabel = 0;
    qint64 autonr = 0;
    QString tekst;
};
// The records of a main table (0, 1, 2, 4, 5) grouped as the chooser shows them: per group
// (journal year, material type, collection type; one group for actors and books) its records.
struct Henvisningsgruppe
{
    QString tekst;
    QList<Henvisningsknude> poster;
};
QList<Henvisningsgruppe> henvisningsgrupper(db::Database &db, int tabel);
// The events of a record that a user with these rights may see.
QList<Henvisningsknude> henvisningsbegivenheder(db::Database &db, int tabel, qint64 post, int rettigheder);

// The hierarchy text of a place or a category: the name and the names above it, nearest first.
QString stedhierarki(db::Database &db, qint64 sted);
QString kategorihierarki(db::Database &db, qint64 kategori);

// Deletes an event with its elements, or one element, logs the deletion with the list of
// removed rows, and rebuilds the owner's index text, in one transaction.
void slet_underpost(db::Database &db, int art, qint64 autonr, const Redigeringsomgivelser &omg);
// Rebuilds the index text of every record with a dating that points at one of the periods (their
// name or text changed). Call it inside the transaction that changed them.
void indekser_perioders_ejere(db::Database &db, const QList<qint64> &perioder);
// The elements of an event as the editor lists them: "<caption>: <text>", by display order.
struct Elementlinje
{
    int art = 0;
    qint64 autonr = 0;
    QString tekst;
};
QList<Elementlinje> begivenhedens_elementer(db::Database &db, int tabel, qint64 post, qint64 begivenhed);

class Begivenhedsredigering
{
public:
    enum class Udfald {
        Gemt,
        IngenAendringer, // "Der er ikke nogen ændringer at gemme." was shown
        Afvist, // a message was shown; the window stays open
    };

    Begivenhedsredigering(db::Database &db, Redigeringsomgivelser omg);

    // Opens kind art: an existing row autonr, or a new one (autonr <= 0) on event begivenhed
    // (kinds -3 … -14) or on the main record (events, links, addresses, employments).
    void aabn(int art, qint64 autonr, qint64 begivenhed = 0);

    int art() const { return m_art; }
    qint64 autonr() const { return m_autonr; }
    qint64 begivenhed() const { return m_begivenhed; }
    bool ny() const { return m_autonr <= 0; }
    QString etiket() const; // "Datering", or "Ny datering" for a new row
    int hovedfelt() const; // the field that gets the focus
    const std::vector<Redigeringsfelt> &felter() const { return m_felter; }
    const Redigeringsfelt *felt(int nr) const;
    bool har_aendringer() const;
    bool har_fejl() const;

    // The user chose an item of a list, or a register row (name chosen from a chooser).
    void vaelg(int nr, qint64 data);
    void vaelg_post(int nr, qint64 noegle, const QString &tekst);
    // The user typed into a text, name or dating field.
    void skriv(int nr, const QString &tekst);
    // Register rows whose name matches the typed text (* and ? as wildcards).
    QList<Valgmulighed> find_i_register(int nr, const QString &tekst) const;
    // Enter in a register field: the rows whose name (and, by kind, other names, codes and
    // numbers) contain the typed text; files only as far as the user's rights reach.
    QList<Valgmulighed> hurtigopslag(int nr, const QString &tekst) const;
    // Enter in a register field with the field's own text: the rows found, or the message when
    // the text holds nothing to search for (blanks, line breaks and NUL only).
    struct Opslagssvar
    {
        QString besked;
        QList<Valgmulighed> fundne;
    };
    Opslagssvar slaa_op(int nr) const;
    // Enter or leaving a dating field: the text is read into the current dating.
    dating::DateringsUdfald fortolk_datering(int nr);
    // The dating dialog or the period chooser filled the current dating.
    void saet_datering(int nr, const dating::Periode &p);
    const dating::AktuelDatering &aktuel_datering() const { return m_datering; }
    // The record-reference chooser's answer.
    void saet_henvisning(int tabel, qint64 autonr);
    // The lookup area a list field offers (0 for a list that is not a lookup), and whether it is
    // the unit list of a measurement: their plus buttons open the register windows.
    int opslagsomraade(int nr) const;
    bool er_enhedsfelt(int nr) const;
    // A register window changed the lists' rows: the lists are read again, choices kept.
    void genindlaes_lister();

    Udfald gem();

    // A collection link chosen for a search result (kind -1): OK checks it and keeps the choice
    // instead of writing a row.
    void saet_soegeresultat(bool ja) { m_soegeresultat = ja; }
    bool soegeresultat() const { return m_soegeresultat; }
    struct Samlingsvalg
    {
        qint64 samling = 0;
        qint64 relation = 0;
        bool primaer = false;
    };
    const Samlingsvalg &samlingsvalg() const { return m_samlingsvalg; }

private:
    void byg_felter();
    void fyld_lister();
    void indlaes();
    void vis_afledte();
    // streng: a required field untouched on a new row counts as invalid too (the save check).
    void farv(Redigeringsfelt &f, bool streng = false);
    Redigeringsfelt *felt_(int nr);
    QList<Valgmulighed> opslagsliste(int omraade, qint64 over, qint64 gemt);
    void saet_liste(Redigeringsfelt &f, QList<Valgmulighed> valg);
    void maaltype_valgt(bool fra_bruger);
    void omregn();
    void serie_valgt();
    void rolle_valgt();
    void admin_valgt();
    void skriv_raekke();
    void tag_nummer();

    db::Database &m_db;
    Redigeringsomgivelser m_omg;
    int m_art = 0;
    qint64 m_autonr = 0;
    qint64 m_begivenhed = 0;
    std::vector<Redigeringsfelt> m_felter;
    dating::AktuelDatering m_datering;
    bool m_datering_laest = true; // the dating field's text is read into m_datering
    int m_henvisning_tabel = 0;
    qint64 m_henvisning_post = 0;
    int m_gemt_henvisning_tabel = 0;
    qint64 m_gemt_henvisning_post = 0;
    bool m_soegeresultat = false;
    Samlingsvalg m_samlingsvalg;
    bool m_nummer_foreslaaet = false; // the number is the editor's proposal, taken again on OK
    // Series 7 on material: the collection's number and the material type the number was taken in.
    std::optional<std::pair<QString, qint64>> m_samlingsramme;
};

} // namespace korvo::records
