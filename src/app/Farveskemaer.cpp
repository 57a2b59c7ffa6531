/*
 * Holds three colour schemes as a fixed grid of Rgb values, one row per scheme and one entry per
 * window. It reads and writes the user scheme's text form, converts colours to and from six hex
 * digits, and saves the user's choice in brugere. Farvevalg keeps its own copy of a Farveskemaer.
 * It clamps the scheme and window it is given and lets only the user scheme change.
 */
#include "app/Farveskemaer.h"

#include "db/Database.h"

#include <QRegularExpression>

#include <algorithm>

namespace korvo::app {

namespace {

int klem(int v)
{
    return std::clamp(v, 0, 255);
}

} // namespace

Farveskemaer::Farveskemaer()
{
    // Every entry first takes Rgb's defaults of 192,192,192. All of schemes 1 and 2, and windows
    // 9–11 of scheme 0, start grey. Only the nine pastel values below replace entries in scheme 0.
    for (auto &skema : m_farver)
        skema.fill(Rgb {});
    const Rgb pastel[FarvedeVinduer + 1]
        = {{192, 255, 255}, {192, 255, 192}, {192, 255, 192}, {255, 255, 192}, {255, 255, 255},
           {255, 192, 255}, {192, 192, 255}, {255, 192, 192}, {221, 221, 221}};
    for (int v = 0; v <= FarvedeVinduer; ++v)
        m_farver[0][size_t(v)] = pastel[v];
}

QStringList Farveskemaer::skemanavne()
{
    return {QStringLiteral("Pastelfarver  (standard)"), QStringLiteral("Grå  (standard)"),
            QStringLiteral("Brugerdefineret")};
}

Rgb Farveskemaer::farve(int skema, int vindue) const
{
    if (skema < 0 || skema >= AntalSkemaer || vindue < 0 || vindue >= AntalVinduer)
        return {};
    return m_farver[size_t(skema)][size_t(vindue)];
}

void Farveskemaer::saet(int skema, int vindue, Rgb farve)
{
    if (skema < 0 || skema >= AntalSkemaer || vindue < 0 || vindue >= AntalVinduer)
        return;
    // Each component is clamped to 0–255, so {300, -5, 128} is stored as {255, 0, 128}.
    m_farver[size_t(skema)][size_t(vindue)] = {klem(farve.roed), klem(farve.groen), klem(farve.blaa)};
}

void Farveskemaer::foelg_organisering(int organisering)
{
    // Any organisering other than 2 copies from window 0.
    const size_t kilde = organisering == 2 ? 2 : 0;
    for (auto &skema : m_farver)
        skema[1] = skema[kilde];
}

bool Farveskemaer::laes_brugerskema(const QString &tekst)
{
    QStringList dele = tekst.split(QLatin1Char(';'));
    // A trailing ";" leaves one empty last piece, which is dropped, so "1;2;3;" gives three
    // pieces.
    if (!dele.isEmpty() && dele.last().trimmed().isEmpty())
        dele.removeLast();
    // The text must hold whole triples and at most 12 of them. The check runs before any change,
    // so "1;2;" gives false and leaves the scheme as it was.
    if (dele.isEmpty() || dele.size() % 3 != 0 || dele.size() > 3 * AntalVinduer)
        return false;
    QList<int> tal;
    for (const QString &d : dele) {
        bool ok = false;
        const int v = d.trimmed().toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return false;
        tal << v;
    }
    // Triples fill windows from 0 upward. Windows past the last triple keep their colours.
    for (qsizetype i = 0; i < tal.size(); i += 3)
        m_farver[Brugerdefineret][size_t(i / 3)] = {tal[i], tal[i + 1], tal[i + 2]};
    return true;
}

QString Farveskemaer::brugerskema_tekst() const
{
    QString ud;
    for (int v = 0; v < FarvedeVinduer; ++v) {
        const Rgb &f = m_farver[Brugerdefineret][size_t(v)];
        ud += QStringLiteral("%1;%2;%3;").arg(f.roed).arg(f.groen).arg(f.blaa);
    }
    return ud;
}

std::optional<Rgb> farvesplit(const QString &hex)
{
    // The anchored pattern rejects "#C0FFFF" and five or seven digits. Because the text is trimmed
    // first, " c0ffff " gives {192, 255, 192}...
    static const QRegularExpression seks(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    const QString t = hex.trimmed();
    if (!seks.match(t).hasMatch())
        return std::nullopt;
    return Rgb {t.mid(0, 2).toInt(nullptr, 16), t.mid(2, 2).toInt(nullptr, 16), t.mid(4, 2).toInt(nullptr, 16)};
}

QString hekstekst(const Rgb &f)
{
    // Each byte is padded to two digits with '0' and then upper-cased, so {12, 255, 0} gives
    // "0CFF00".
    return QStringLiteral("%1%2%3")
        .arg(f.roed, 2, 16, QLatin1Char('0'))
        .arg(f.groen, 2, 16, QLatin1Char('0'))
        .arg(f.blaa, 2, 16, QLatin1Char('0'))
        .toUpper();
}

void gem_farvevalg(db::Database &db, int bruger, int farveskema, const QString &brugerfarveskema)
{
    db.udfoer(QStringLiteral("UPDATE brugere SET Farveskema = ?1, BrugerFarveskema = ?2 WHERE autonr = ?3"),
              {farveskema, brugerfarveskema, bruger});
}

Farvevalg::Farvevalg(const Farveskemaer &skemaer, int skema)
    : m_skemaer(skemaer)
    , m_skema(std::clamp(skema, 0, Farveskemaer::AntalSkemaer - 1))
{
}

void Farvevalg::vis_skema(int skema)
{
    m_skema = std::clamp(skema, 0, Farveskemaer::AntalSkemaer - 1);
}

void Farvevalg::vaelg_vindue(int vindue)
{
    // The window is clamped to 0–7, so only windows with colours of their own can be chosen.
    m_vindue = std::clamp(vindue, 0, Farveskemaer::FarvedeVinduer - 1);
}

bool Farvevalg::saet_farve(Rgb farve)
{
    // The change goes to this object's copy of the schemes. The Farveskemaer passed to the
    // constructor is unaffected.
    if (!kan_aendres())
        return false;
    m_skemaer.saet(m_skema, m_vindue, farve);
    return true;
}

} // namespace korvo::app
