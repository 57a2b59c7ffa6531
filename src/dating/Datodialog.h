// The dating dialog's behaviour without its window: twelve boxes (year, month, day, hours,
// minutes, seconds for the start, then for the end) filled key by key under strict rules, the
// "Cirka" marks, the quick buttons, the live text and search code, and the named periods it
// creates, renames, redefines and unnames. Every write runs in one transaction with its checks.
#pragma once

#include "dating/Periode.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include <array>
#include <optional>

namespace korvo::db {
class Database;
}

namespace korvo::dating {

// One box: its text, the caret and the selection.
struct Boks
{
    QString tekst;
    int markoer = 0;
    int valg_fra = 0;
    int valg_laengde = 0;
    bool fejl = false; // shown on the error colour
};

enum class Boksart { Aar, Maaned, Dag, Time, Minut, Sekund };
inline Boksart boksart(int boks)
{
    return static_cast<Boksart>(boks % 6);
}

// "3 - marts"; empty for 0.
QString maanedsboks(int maaned);

class Datodialog
{
public:
    explicit Datodialog(db::Database &db);

    // Fills the boxes from a period (the current dating, or a named period chosen).
    void indlaes(const Periode &p);

    const Boks &boks(int i) const { return m_bokse[size_t(i)]; }
    // The window reports caret and selection before a key.
    void saet_markoer(int boks, int markoer, int valg_fra = 0, int valg_laengde = 0);
    // A typed character; false when the box refused it.
    bool tast(int boks, QChar tegn);
    // Delete (frem) or Backspace.
    void slet(int boks, bool frem);
    // Paste and drop obey the key rules: each character is typed in turn.
    void indsaet(int boks, const QString &tekst);

    bool cirka(int side) const { return m_cirka[size_t(side)]; }
    void saet_cirka(int side, bool c);
    void lige_nu(int side, const QDateTime &nu);
    void ukendt(int side);
    void uafsluttet_slut();

    double dato(int side) const { return m_dato[size_t(side)]; }
    const QString &soegekode(int side) const { return m_kode[size_t(side)]; }
    // The side's values: DateNumber 0 and no "Cirka" when its boxes are empty.
    bool usikker(int side) const;
    const QString &visning() const { return m_visning; }
    bool har_fejl() const;
    bool ok_mulig() const { return !har_fejl(); }

    // The named periods ("<ikke navngivet>" is the window's), and the one matching the values.
    const QList<Periode> &navngivne() const { return m_navngivne; }
    const std::optional<Periode> &match() const { return m_match; }
    bool ny_mulig() const { return !m_match; }
    bool omdoeb_mulig() const { return m_match.has_value(); }
    bool ret_mulig(qint64 valgt) const { return !m_match && valgt > 0; }

    // Empty side takes the other; a start later than the end: true when the caller must ask
    // whether to exchange them (then call byt()).
    bool ekstra_tjek();
    void byt();
    // The values to hand to the field, after ekstra_tjek.
    Periode resultat() const;

    // Named periods. Each returns an empty text when done, else the message to show.
    QString ny_periode(const QString &navn);
    QString omdoeb_periode(const QString &navn);
    QString ret_periode(qint64 valgt);
    QString slet_periode();
    // Called inside the transaction that renamed, redefined or unnamed these periods: the
    // datings pointing at them read differently now, and so must the records' index texts.
    std::function<void(const QList<qint64> &perioder)> perioder_aendret;
    // A name another named period has (case ignored); exclude: the row being renamed.
    bool navn_optaget(const QString &navn, qint64 undtagen = 0);
    // The period text of the dialog's values (for the questions).
    QString periodetekst_nu() const;

private:
    void valider(int side);
    void vis_resultat();
    void laes_navngivne();
    void fyld_side(int side, double dato);
    Boks &b(int i) { return m_bokse[size_t(i)]; }

    db::Database &m_db;
    std::array<Boks, 12> m_bokse;
    std::array<bool, 2> m_cirka {false, false};
    std::array<double, 2> m_dato {0, 0};
    std::array<QString, 2> m_kode;
    std::array<int, 2> m_dele {0, 0}; // valid parts per side
    QString m_visning;
    QList<Periode> m_navngivne;
    std::optional<Periode> m_match;
};

} // namespace korvo::dating
