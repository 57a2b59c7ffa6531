// The window colours: three schemes (pastel, grey, the user's own), each a colour per window of
// the window bar. The material window always wears the colour of the window that organises it.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace korvo::db {
class Database;
}

namespace korvo::app {

struct Rgb
{
    int roed = 192;
    int groen = 192;
    int blaa = 192;
    bool operator==(const Rgb &) const = default;
};

class Farveskemaer
{
public:
    static constexpr int AntalSkemaer = 3;
    static constexpr int Brugerdefineret = 2;
    static constexpr int AntalVinduer = 12;
    // Windows 0–7 have colours of their own; the user's scheme is stored for those.
    static constexpr int FarvedeVinduer = 8;

    Farveskemaer(); // the defaults

    // "Pastelfarver  (standard)", "Grå  (standard)", "Brugerdefineret".
    static QStringList skemanavne();

    Rgb farve(int skema, int vindue) const;
    void saet(int skema, int vindue, Rgb farve);

    // Window 1 takes the colour of window 0 (by journals) or 2 (by collections) in every scheme.
    void foelg_organisering(int organisering);

    // The stored user scheme: decimal bytes each followed by ";", red, green, blue per window
    // from window 0. A value that is not such a list (a stray character, a number above 255, a
    // broken triple) is ignored as a whole and the scheme keeps what it had; false then.
    bool laes_brugerskema(const QString &tekst);
    QString brugerskema_tekst() const; // windows 0–7, 24 numbers

private:
    std::array<std::array<Rgb, AntalVinduer>, AntalSkemaer> m_farver;
};

// Six hexadecimal digits, two each for red, green and blue; nullopt for anything else.
std::optional<Rgb> farvesplit(const QString &hex);
// Two hexadecimal digits per byte, as the colour window shows them ("C0FFFF").
QString hekstekst(const Rgb &f);

// The user's choice in the colour window: the active scheme and the user's own colours.
void gem_farvevalg(db::Database &db, int bruger, int farveskema, const QString &brugerfarveskema);

// The colour window's working state: a copy of the schemes, the scheme shown and the window
// chosen. The sliders change the chosen window's colour in the shown scheme, and only in the
// user's own scheme.
class Farvevalg
{
public:
    Farvevalg(const Farveskemaer &skemaer, int skema);

    const Farveskemaer &skemaer() const { return m_skemaer; }
    int skema() const { return m_skema; }
    void vis_skema(int skema);
    int valgt_vindue() const { return m_vindue; }
    void vaelg_vindue(int vindue);
    bool kan_aendres() const { return m_skema == Farveskemaer::Brugerdefineret; }
    Rgb valgt_farve() const { return m_skemaer.farve(m_skema, m_vindue); }
    // False when the shown scheme cannot be changed.
    bool saet_farve(Rgb farve);

private:
    Farveskemaer m_skemaer;
    int m_skema;
    int m_vindue = 0;
};

} // namespace korvo::app
