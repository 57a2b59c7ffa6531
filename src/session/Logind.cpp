/*
 * Log-in rules over the brugere table: the name list for the log-in screen, whether the user
 * register may open before log-in, and the password check. One Logind object counts tries across
 * calls, so the fourth wrong password ends the program.
 */
#include "session/Logind.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/SqlTekst.h"
#include "platform/Kodeord.h"

#include <algorithm>

namespace korvo::session {

QList<Logindbruger> logindliste(db::Database &db)
{
    QList<Logindbruger> ud;
    // Only a computed has-password flag is selected, not the password; rows with empty names are
    // dropped, and the stable sort keeps autonr order among equal names.
    db::Saetning s(db,
                   QStringLiteral("SELECT autonr, navn, rettigheder, (kodeord IS NOT NULL AND kodeord <> '') "
                                  "FROM brugere WHERE skjult = 0 ORDER BY autonr"));
    while (s.trin()) {
        Logindbruger b {int(s.heltal(0)), db::felt_tekst(s.vaerdi(1)), int(s.heltal(2)), s.heltal(3) != 0};
        if (!b.navn.isEmpty())
            ud << b;
    }
    std::stable_sort(ud.begin(), ud.end(), [](const Logindbruger &a, const Logindbruger &b) {
        return db::sammenlign_dansk(a.navn, b.navn) < 0;
    });
    return ud;
}

bool brugerregister_foer_logind(db::Database &db)
{
    // True when no visible user of rettigheder 3 or more has a non-empty password.
    return !db.vaerdi(QStringLiteral("SELECT 1 FROM brugere WHERE skjult = 0 AND rettigheder >= 3 "
                                     "AND kodeord IS NOT NULL AND kodeord <> ''"))
                .isValid();
}

Logind::Logind(db::Database &db)
    : m_db(&db)
{
}

Logind::Svar Logind::log_ind(int brugernr, const QString &kodeord)
{
    if (brugernr <= 0)
        return {Udfald::IngenValgt, QStringLiteral("Du skal vælge et navn på listen!")};
    // Each try counts, but choosing an unknown user and being asked for a first password are taken
    // off the count again.
    ++m_forsoeg;
    db::Saetning s(*m_db, QStringLiteral("SELECT kodeord, rettigheder FROM brugere WHERE autonr = ?1 AND skjult = 0"));
    s.bind(1, brugernr);
    if (!s.trin()) {
        --m_forsoeg;
        return {Udfald::IngenValgt, QStringLiteral("Du skal vælge et navn på listen!")};
    }
    const QString gemt = db::felt_tekst(s.vaerdi(0));
    const int rettigheder = int(s.heltal(1));
    s.nulstil();

    if (!gemt.isEmpty()) {
        const platform::Kodeordstjek tjek = platform::tjek_kodeord(gemt, kodeord);
        if (tjek.passer) {
            if (tjek.skal_hashes) // clear text from old data: replaced by its hash now
                m_db->udfoer(QStringLiteral("UPDATE brugere SET kodeord = ?1 WHERE autonr = ?2"),
                             {platform::hash_kodeord(kodeord), brugernr});
            return {Udfald::LoggetInd, {}};
        }
        // Counting from the first call, a wrong password on tries 1 to 3 gives ForkertKodeord and
        // on the fourth gives Afslut.
        if (m_forsoeg < 4)
            return {Udfald::ForkertKodeord, QStringLiteral("Kodeordet er ikke korrekt!")};
        return {Udfald::Afslut, QStringLiteral("Kodeordet er stadig ikke korrekt - programmet afsluttes!")};
    }
    // Without a stored password, a guest logs in as is; staff who enter nothing are asked for a
    // password, and staff who enter one have its hash stored as their password.
    if (rettigheder > 0) {
        if (kodeord.isEmpty()) {
            --m_forsoeg;
            return {Udfald::AngivKodeord,
                    QStringLiteral(
                        "Du har endnu ikke angivet noget kodeord, der kan sikre at det kun er dig, der logger ind "
                        "i dit navn - angiv et nu, så vil det være det, du skal bruge fremover. Bemærk at der er "
                        "forskel på STORE og små bogstaver. Kodeordet kan være op til 12 tegn langt.")};
        }
        m_db->udfoer(QStringLiteral("UPDATE brugere SET kodeord = ?1 WHERE autonr = ?2"),
                     {platform::hash_kodeord(kodeord), brugernr});
    }
    return {Udfald::LoggetInd, {}};
}

} // namespace korvo::session
