// Number series: the cached register every window reads (the event editor's number field among
// them), the rules for codes and valid numbers, and the register's writes: storing a series
// (with the rewriting of its numbers) and deleting one.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}

namespace korvo::numbering {

// The system's own series: material numbered within a collection. Never edited or deleted.
inline constexpr qint64 FastSerie = 7;
// The element kind of a number reference.
inline constexpr int Nummerart = -13;
// The position of the series' change stamp in sidst_rettet.
inline constexpr int Seriestempel = 7;

struct Nummerserie
{
    qint64 nr = 0;
    QString kode;
    QString beskrivelse;
    bool unik = false;
};

// The live series (not deleted) of the archive, read once and again after each change made in
// the series window, or another workstation's (their writes stamp "nummerserier" in sidst_rettet,
// position 7). Readers get a series by number; a number without a live series gives none.
class Seriecache
{
public:
    void laes(db::Database &db);
    // The series with number nr, or nullptr.
    const Nummerserie *serie(qint64 nr) const;
    // Every live series in series order.
    QList<Nummerserie> alle() const { return m_serier.values(); }
    // The text a number element shows: the series' code followed by the number.
    QString nummertekst(qint64 serie, qint64 nummer) const;

private:
    QMap<qint64, Nummerserie> m_serier;
};

// A number text is valid in a series when it is the code followed by one or more digits.
bool gyldigt_nummer(const QString &kode, const QString &tekst);
// The number of a valid text, else nullopt.
std::optional<qint64> nummer_af(const QString &kode, const QString &tekst);

// The "Kode" box: letters kept in upper case, anything else removed. pos is the caret; the
// caret moves one left for each removed character at or before it.
struct Koderensning
{
    QString kode;
    int pos = 0;
    int fjernede = 0; // one message "Du må kun benytte bogstaver i koden." per removed character
};
Koderensning rens_kode(const QString &tekst, int pos);
QString kun_bogstaver_tekst();

// What the number elements of a series hold before it is made unique.
struct Unikhedsstatus
{
    qint64 blandede = 0; // texts that are neither the code alone nor the code and a number
    qint64 dubletter = 0; // elements in groups of equal texts
    qint64 dubletnumre = 0; // those groups
};
Unikhedsstatus unikhedsstatus(db::Database &db, qint64 serie, const QString &kode);

// The rewriting after a change of code or uniqueness: each number keeps its value; a series that
// is not unique keeps the rest of each text after the code as it was. Placeholders of templates
// (a unique series' elements with relation 0 or less) are left alone. Nothing happens when neither
// the code nor uniqueness changed. Run it inside the transaction that stores the series.
void omskriv_numre(db::Database &db, qint64 serie, const QString &gammel_kode, bool var_unik, const QString &ny_kode,
                   bool er_unik);

struct Serieforslag
{
    qint64 nr = 0; // the edited series, 0 for a new one
    QString kode;
    QString beskrivelse;
    bool unik = false;
};

struct Seriesvar
{
    enum class Udfald { Gemt, Bliver }; // Bliver: the dialog stays open
    Udfald udfald = Udfald::Bliver;
    qint64 nr = 0; // the stored (or revived) series
};

// "OK" of the create/edit dialog: a new series, an edited one, or a deleted series of the same
// name brought back. Messages and the duplicate question go through med, never inside a
// transaction; the checks that guard the write run again inside it.
Seriesvar gem_nummerserie(db::Database &db, const Serieforslag &forslag, platform::Meddelelser &med);

// "Ret" and "Slet" on the system's own series.
QString fast_serie_tekst(const QString &beskrivelse);
// "Slet": true when the series was deleted (flagged).
bool slet_nummerserie(db::Database &db, qint64 serie, int bekraeftelser, platform::Meddelelser &med);

} // namespace korvo::numbering
