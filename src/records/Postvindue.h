// The controller of one record window, for every table alike: it opens the window's record set
// from its query parts, shows the current record field by field from the catalogue, tracks
// what the user changes and which buttons apply. The window only mirrors this state, so all of
// it is tested without widgets.
#pragma once

#include "meta/Felt.h"
#include "records/Feltstatus.h"
#include "records/Tabeldefinition.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace korvo::db {
class Database;
class Recordset;
class Registerstempler;
} // namespace korvo::db
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::records {

class Dialogstak;
class Postvindue;
struct Feltvisning;
struct Sammenstoedsfelt;

// What the controller needs from the rest of the program. Each service has a default that
// works without the module that will provide it.
struct Omgivelser
{
    int bruger = 0;
    int rettigheder = 0;
    int organisering = 0; // 0 by journals, 2 by collections
    const QHash<int, QString> *brugernavne = nullptr;
    platform::Meddelelser *meddelelser = nullptr;
    Dialogstak *dialoger = nullptr; // dialogs put in front of the record windows
    // The pending-changes sweep before a navigation; false when the user cancelled.
    std::function<bool(Postvindue &)> tjek_aendringer;
    // Deleting the current record; false when nothing was deleted.
    std::function<bool(Postvindue &)> slet;
    // Making a new record; its autonr, or 0 when none was made.
    std::function<qint64(Postvindue &)> tilfoej;
    // Text of an element list field (events, links, addresses) of a record.
    std::function<QString(int tabel, const meta::Felt &felt, qint64 post)> elementliste;
    // The user holding the journal of the current material locked (0 for none); also whether
    // the material window has a current journal to add to.
    std::function<int()> journal_laast_af;
    std::function<qint64()> aktuel_journal;
    // Runs after each navigation: the dependent windows follow.
    std::function<void(Postvindue &)> efter_navigation;
    // A search is active for this table: its total count shows in the caption.
    bool soegning_aktiv = false;
    int bekraeftelser = 0; // 0 confirm all, 1 deletions only, 2 none
    qint64 materialeskabelon = 0; // the material template the user chose last
    // Which template a new material comes from (0 or less: a copy of the current material, given
    // as nuvaerende); false when the user cancelled. Without it materialeskabelon is used.
    std::function<bool(qint64 nuvaerende, qint64 &skabelon)> vaelg_materialeskabelon;
    // The same for a new collection (templates of collections).
    std::function<bool(qint64 nuvaerende, qint64 &skabelon)> vaelg_samlingsskabelon;
    int listevisning = 1; // how element lists show when a field has no mode of its own (0 … 3)
    // The clash dialog; the fields come with the database's version chosen. False when the user
    // cancelled: the save then goes back to the window.
    std::function<bool(const QString &titel, QList<Sammenstoedsfelt> &felter)> sammenstoed;
    // The unique-number check of the numbering rules; true when the number is taken.
    std::function<bool(Postvindue &, const Feltvisning &)> nummer_optaget;
    // For a journal's lock: whether the material window holds unsaved changes.
    std::function<bool()> materiale_snavset;
    // Rescues a text into the notes pad (a record deleted by another user while edited).
    std::function<void(const QString &)> til_notesblok;
};

// A field that another user changed while this user edited the record.
struct Sammenstoedsfelt
{
    int nr = 0;
    QString overskrift;
    QString foer; // as loaded
    QString mine; // as typed
    QString nu; // in the database now
    int valgt = 2; // 1 mine, 2 the database's
};

struct Valgmulighed
{
    QString tekst;
    qint64 data = 0;
};

struct Feltvisning
{
    meta::Felt def;
    Kolonneart art = Kolonneart::Tekst;
    bool memo = false;
    bool datafelt = false; // in the data range: compared, saved, locked
    QString gemt; // the stored value as text, as loaded
    QString visning; // what the field showed after loading
    qint64 noegle = 0; // the stored key of lookups (the old "tag")
    QList<Valgmulighed> valg; // entries of a choice list
    QString tekst; // what the control holds now
    QString bekraeftet; // a number confirmed free with Enter
    qint64 valgt = -1; // chosen entry of a choice list, -1 for none
    bool snavs = false;
    Validitet validitet = Validitet::Uaendret;
    bool skrivebeskyttet = false;
    Farve baggrund() const;
};

struct Knapper
{
    bool slet = false, foerste = false, forrige = false, naeste = false, sidste = false;
    bool tilfoej = false, gem = false, laas = false, gaa = false;
    bool laast = true;
    QString laasetekst;
};

// Navigation buttons, numbered as the panel numbers them.
enum Navknap {
    Slet = 0,
    Foerste = 1,
    Forrige = 2,
    Naeste = 3,
    Sidste = 4,
    Tilfoej = 5,
    Gem = 6,
    Laas = 7,
    Tabelvisning = 12
};

class Postvindue : public QObject
{
    Q_OBJECT

public:
    Postvindue(db::Database &db, int tabel, Omgivelser omgivelser, QObject *parent = nullptr);
    ~Postvindue() override;

    int tabel() const { return m_tabel; }
    const Omgivelser &omgivelser() const { return m_omg; }
    Omgivelser &omgivelser() { return m_omg; }
    db::Database &db() { return *m_db; }

    void saet_basisselect(const QString &sql) { m_basis = sql; }
    void saet_soegefilter(const Filter &f) { m_soegefilter = f; }
    void saet_relationsfilter(const Filter &f) { m_relationsfilter = f; }
    void saet_orden(const QString &orden) { m_orden = orden; }
    const Filter &relationsfilter() const { return m_relationsfilter; }
    const Filter &soegefilter() const { return m_soegefilter; }
    const QString &basis() const { return m_basis; }
    const QString &orden() const { return m_orden; }
    // The log window: the table whose current record it follows.
    void saet_logget_tabel(int t) { m_logget_tabel = t; }
    int logget_tabel() const { return m_logget_tabel; }

    // (Re)opens the record set from the query parts and shows the first record, or the record
    // of the locate criterion. With hele the relation filter is left out.
    void aabn_tabel(bool hele = false);
    // The generic navigation; false when the pending-changes sweep was cancelled (the window
    // then stays where it was).
    bool naviger(int knap);
    // Shows the current record, or the empty state.
    void flyt_post();

    // The user typed in or chose in field nr.
    void tekst_aendret(int nr, const QString &tekst);
    void valg_aendret(int nr, qint64 data);
    // A year typed into a year field: taken, coloured as a warning, or refused with the stored
    // value put back.
    void aarstal_skrevet(int nr, const QString &tekst);
    // Enter in a number field (a collection number too): checks that the typed number is free;
    // true when it is.
    bool bekraeft_nummer(int nr);

    bool har_post() const { return m_aktuelt > 0; }
    qint64 aktuelt_autonr() const { return m_aktuelt; }
    qint64 find_autonr() const { return m_find; }
    void saet_find_autonr(qint64 nr) { m_find = nr; }
    bool snavset() const { return m_snavset; }
    int antal() const;
    int position() const; // 1-based, 0 when none
    const Knapper &knapper() const { return m_knapper; }
    QString titel() const;
    const std::vector<Feltvisning> &felter() const { return m_felter; }
    Feltvisning *felt(int nr);
    const Feltvisning *felt(int nr) const;
    // The value of a column of the current record (the row as loaded).
    QVariant kolonne(const QString &navn) const;
    db::Recordset *recordset() { return m_rs.get(); }
    // The text field f shows for the row raekke stands on, as the field view would show it (for
    // the table view, which reads other rows than the current one). Empty for element lists.
    QString celletekst(const Feltvisning &f, const db::Recordset &raekke);
    // Whether f's cell text is just the text looked up by the key its column holds (a register,
    // a period …): then it is opslagstekster(f, {k}).value(k) for k = cellenoegle(f, raekke), and
    // a page of rows costs one lookup per field, not one per cell.
    bool opslagsfelt(const Feltvisning &f, const db::Recordset &raekke) const;
    qint64 cellenoegle(const Feltvisning &f, const db::Recordset &raekke) const;
    QHash<qint64, QString> opslagstekster(const Feltvisning &f, const QList<qint64> &noegler);
    // The record set's rows were read anew (reopened, or a record added or deleted).
    void raekker_genlaest() { Q_EMIT saet_aabnet(); }

    // Clears every dirty flag and shows the record again as stored (after saving or discarding).
    void genvis();
    // Marks a field invalid (light red) after a refused save.
    void marker_ugyldig(int nr);

Q_SIGNALS:
    void post_vist(); // all fields loaded anew (or emptied)
    void felt_aendret(int nr); // a field's dirty flag or colour changed
    void felt_tekst_rettet(int nr); // the controller put back a field's text
    void knapper_aendret();
    void fejl(const QString &tekst, const QString &titel);
    // The database refused the statement while a search filter was part of it: the search must
    // be switched off, or the window stays empty. saetning is the statement as it was run.
    void soegefilter_afvist(int nummer, const QString &beskrivelse, const QString &saetning);
    void saet_aabnet(); // the rows of the record set may have changed

private:
    void vis_felter();
    QString fyld_felt(Feltvisning &f);
    QString vist_vaerdi(const Feltvisning &f, const QString &gemt, const std::function<QVariant(const QString &)> &kol);
    QVariant raavaerdi(const Feltvisning &f, const db::Recordset &raekke) const;
    void tjek_felt(Feltvisning &f);
    void opdater_snavs();
    void tom_tilstand();
    void efter_visning();
    QList<Valgmulighed> valgliste(const meta::Felt &f);
    QString opslag(const QString &tabel, const QString &kolonne, qint64 autonr);

    db::Database *m_db;
    int m_tabel;
    Omgivelser m_omg;
    QString m_basis;
    Filter m_soegefilter;
    Filter m_relationsfilter;
    QString m_orden;
    std::unique_ptr<db::Recordset> m_rs;
    std::vector<Feltvisning> m_felter;
    QHash<int, size_t> m_felt_indeks;
    QHash<QString, QList<Valgmulighed>> m_valg_cache;
    std::unique_ptr<db::Registerstempler> m_stempler;
    qint64 m_aktuelt = 0;
    qint64 m_find = 0; // the locate criterion: the autonr to find again, 0 for none
    int m_total = 0;
    int m_sidst_trykket = -1;
    int m_logget_tabel = -1;
    bool m_indlaeser = false;
    bool m_snavset = false;
    Knapper m_knapper;
};

// "Fortryd" in the edit menu follows the record windows: on while a record of tables 0 to 6
// holds a change, off once every field is back as stored (a change removed by hand included).
bool fortryd_mulig(const std::vector<const Postvindue *> &vinduer);

} // namespace korvo::records
