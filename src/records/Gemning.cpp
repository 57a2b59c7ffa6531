/*
 * Saves a record window's edited fields to its table row, and switches record locks. gem_post runs
 * in stages: an optional confirmation, field validation, a one-time snapshot of each data field's
 * own value and text, then a retry loop. In each pass a single transaction reads the row, refuses
 * deleted or locked rows, compares every field with what the user last saw, writes only the
 * changed columns, logs them and refreshes dependent data. Private exception types carry each
 * failure out of the transaction to handlers that message the user, move typed text to the notes
 * pad, or loop back after a clash dialog.
 */
#include "records/Gemning.h"

#include "db/Database.h"
#include "db/Faelles.h"
#include "db/Recordset.h"
#include "db/SqlTekst.h"
#include "elements/Indekstekst.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "records/Nummerkontrol.h"
#include "records/Postvindue.h"
#include "tracking/Laasning.h"
#include "tracking/Logbog.h"
#include "tracking/Motorlaas.h"

namespace korvo::records {

using meta::Felttype;

namespace {

// Thrown inside the save's transaction when the row is gone.
struct PostSlettet
{
};
// Thrown inside the save's transaction when the record, or its journal, is locked.
struct PostLaast
{
    // The complete message for the user, built inside the transaction where the locker's name can
    // still be read.
    QString tekst;
};
// Thrown inside the transaction when a unique number written is another record's too.
struct NummerOptaget
{
    // The field number reported by optaget_efter_skrivning, which the handler marks red.
    int felt = 0;
};
// Thrown inside the transaction when the stored row differs from what was last seen.
struct Sammenstoed
{
    // Every field whose stored text differs from Version::set, each with valgt preset to 2.
    QList<Sammenstoedsfelt> felter;
};

// Per-field snapshot taken once before the retry loop. mine is the value to write, and mine_tekst
// is its text in the same form som_tekst gives database values, so the two compare directly. nu is
// refilled from the row on every pass.
struct Version
{
    // Points at an element of v.felter(), so that list must stay unchanged for the whole save.
    const Feltvisning *felt;
    QVariant mine;
    QString mine_tekst;
    QString nu;
    QString set; // the database's value last seen: as loaded, or as the clash dialog showed it
    // True when mine_tekst differs from the loaded gemt text; this decides writing until the field
    // shows up in a clash.
    bool aendret_af_mig = false;
    // Becomes true once the clash dialog has listed the field. From then on valgt decides: 1
    // writes mine, and any other value keeps the stored one.
    bool listet = false;
    int valgt = 1;
};

// Types stored as numbers, plus any field whose column kind is Tal. This decides how null and
// values become text.
bool tal_felt(const Feltvisning &f)
{
    switch (f.def.type) {
    case Felttype::Valgliste:
    case Felttype::Aarstal:
    case Felttype::Posttype:
    case Felttype::Periode:
    case Felttype::Registerpost:
    case Felttype::Fil:
    case Felttype::Bruger:
    case Felttype::Samlingsnummer:
    case Felttype::Tal: return true;
    default: return f.art == Kolonneart::Tal;
    }
}

// Turns the field's on-screen state into the value to store, with a null QVariant meaning an empty
// column. Choice lists and years store valgt (negative means none). Key types store the key only
// when it is positive, and collection numbers only when parsing yields a number. Numeric columns
// parse the trimmed text ("" gives null, " 42 " gives 42), and plain text gets its line breaks
// normalised.
QVariant min_vaerdi(const Feltvisning &f, const QString &typebogstav)
{
    switch (f.def.type) {
    case Felttype::Valgliste:
    case Felttype::Aarstal: return f.valgt < 0 ? QVariant() : QVariant(f.valgt);
    case Felttype::Posttype:
    case Felttype::Periode:
    case Felttype::Registerpost:
    case Felttype::Fil:
    case Felttype::Bruger: return f.noegle > 0 ? QVariant(f.noegle) : QVariant();
    case Felttype::Samlingsnummer: {
        const Samlingsnummer s = tolk_samlingsnummer(f.tekst, typebogstav);
        return s.art == Samlingsnummer::Art::Nummer ? QVariant(s.nummer) : QVariant();
    }
    default:
        if (f.art == Kolonneart::Tal) {
            const QString t = f.tekst.trimmed();
            return t.isEmpty() ? QVariant() : QVariant(t.toLongLong());
        }
        return normaliser_linjeskift(f.tekst);
    }
}

QString som_tekst(const Feltvisning &f, const QVariant &v)
{
    // Null becomes "0" for a Tal column and "" for other number fields; any other value goes
    // through db::felt_tekst.
    if (tal_felt(f))
        return v.isNull() ? (f.art == Kolonneart::Tal ? QStringLiteral("0") : QString()) : db::felt_tekst(v);
    return normaliser_linjeskift(vaerditekst(v, f.art));
}

bool tom_vaerdi(const QString &t)
{
    // Both "" and "0" count as empty when choosing the log code, since number fields render null
    // as one of them.
    return t.isEmpty() || t == QLatin1String("0");
}

QString laast_tekst(db::Database &db, int laaser, bool journal)
{
    const QString navn
        = db::felt_tekst(db.vaerdi(QStringLiteral("SELECT navn FROM brugere WHERE autonr = ?1"), {laaser}));
    return (journal ? QStringLiteral("Journalen er låst af ") : QStringLiteral("Posten er låst af ")) + navn
        + QStringLiteral(", så ændringerne kan ikke gemmes.");
}

QString nummer_optaget_tekst(const QString &flertal)
{
    return QStringLiteral("Den aktuelle post i ") + flertal
        + QStringLiteral(" kan ikke gemmes, før alle felter med rød baggrund er blevet rettet til gyldige værdier.\nDu "
                         "kan trykke Retur i feltet for at søge efter gyldige definerede værdier eller klikke på + "
                         "over feltet for at vælge fra listen.");
}

// What the user typed, for the notes pad when it cannot be saved; hvorfor is "slettet" or "låst".
QString notesblok_tekst(Postvindue &v, const QString &hvorfor)
{
    // Lists each visible field's heading and typed text. Choice lists add their valgt in
    // parentheses, e.g. "text (3)".
    QString t = QStringLiteral("\n\nSeneste ændringer i ") + hvorfor + QStringLiteral(" post fra tabellen ")
        + meta::tabelnavn(v.tabel(), meta::Navneform::Flertal);
    for (const Feltvisning &f : v.felter()) {
        if (!f.def.vises())
            continue;
        QString vaerdi = f.tekst;
        if (f.def.type == Felttype::Valgliste)
            vaerdi += QStringLiteral(" (") + QString::number(f.valgt) + QLatin1Char(')');
        t += QLatin1Char('\n') + f.def.overskrift + QLatin1Char('\n') + vaerdi + QLatin1Char('\n');
    }
    return t;
}

} // namespace

qint64 gem_post(Postvindue &v, bool tving)
{
    const Omgivelser &omg = v.omgivelser();
    platform::Meddelelser *med = omg.meddelelser;
    const int t = v.tabel();
    const QString flertal = meta::tabelnavn(t, meta::Navneform::Flertal);
    const QString tabelnavn = meta::tabelnavn(t, meta::Navneform::Databasetabel);
    const qint64 nr = v.aktuelt_autonr();

    // 1: confirmation by the user's level.
    if (omg.bekraeftelser == 0 || tving) {
        // Without a Meddelelser the answer is Yes. No discards the edits by redisplaying the
        // window and returns -1, while Cancel returns 0 so the user stays on the record.
        const auto svar = med
            ? med->spoerg_med_annuller(QStringLiteral("Du har foretaget rettelser i tabellen ") + flertal
                                           + QStringLiteral(" - tryk Ja for at gemme dem, Nej for at smide "
                                                            "dem væk - eller Annullér for at vende tilbage "
                                                            "og redigere posten."),
                                       QStringLiteral("Bekræft ændringer"))
            : platform::Meddelelser::Svar::Ja;
        if (svar == platform::Meddelelser::Svar::Nej) {
            v.genvis();
            return -1;
        }
        if (svar == platform::Meddelelser::Svar::Annuller)
            return 0;
    }

    // 2: validation of the changed and the required fields.
    for (const Feltvisning &f : v.felter()) {
        if (!f.datafelt)
            continue;
        // Empty means no selection for choice lists, and blank text for everything else.
        const bool tom = f.def.type == Felttype::Valgliste ? f.valgt < 0 : f.tekst.trimmed().isEmpty();
        // The required-or-invalid test applies only to types with a negative kode, choice lists
        // and years. Other types reach the plain red-field check below.
        const bool negativ
            = meta::kode(f.def.type) < 0 || f.def.type == Felttype::Valgliste || f.def.type == Felttype::Aarstal;
        if (negativ && ((f.def.skal_udfyldes() && tom) || f.validitet == Validitet::Ugyldig)) {
            v.marker_ugyldig(f.def.nummer);
            if (med)
                med->fejl(
                    QStringLiteral("Den aktuelle post i ") + flertal + QStringLiteral(" kan ikke gemmes. Feltet \"")
                    + f.def.overskrift
                    + QStringLiteral("\" er ikke udfyldt korrekt.\nHvis der er felter med rød baggrund, skal de også "
                                     "rettes til gyldige værdier, før posten kan gemmes."));
            return 0;
        }
        if (f.validitet == Validitet::Ugyldig) {
            if (med)
                med->fejl(
                    QStringLiteral("Den aktuelle post i ") + flertal
                    + QStringLiteral(" kan ikke gemmes, før alle felter med rød baggrund er blevet rettet til gyldige "
                                     "værdier."));
            return 0;
        }
        // Only dirty fields are checked for a taken unique number, and only when the surroundings
        // supply that check.
        if (f.snavs && omg.nummer_optaget && omg.nummer_optaget(v, f)) {
            v.marker_ugyldig(f.def.nummer);
            if (med)
                med->fejl(nummer_optaget_tekst(flertal));
            return 0;
        }
    }
    // Without a stored row (autonr 0 or below) there is nothing to update, and -1 is returned, as
    // when changes are discarded.
    if (nr <= 0)
        return -1;

    const QString typebogstav = db::felt_tekst(v.kolonne(QStringLiteral("typebogstav")));
    std::vector<Version> versioner;
    for (const Feltvisning &f : v.felter()) {
        // Element-table fields and fields without a column are not stored in this row, so they get
        // no Version.
        if (!f.datafelt || f.def.kolonne.isEmpty() || meta::fyldes_fra_elementtabel(f.def.type))
            continue;
        // set starts as gemt, the text loaded with the record.
        Version ver {&f, min_vaerdi(f, typebogstav), {}, {}, f.gemt, false, false, 1};
        ver.mine_tekst = som_tekst(f, ver.mine);
        ver.aendret_af_mig = ver.mine_tekst != f.gemt;
        versioner.push_back(ver);
    }

    // Counts busy-lock retries, which go into the retry dialog's title.
    int forsoeg = 0;
    for (;;) {
        try {
            v.db().transaktion([&] {
                db::Saetning s(
                    v.db(), QStringLiteral("SELECT * FROM %1 WHERE autonr = ?1").arg(db::citer_navn(tabelnavn)), true);
                s.bind(1, nr);
                if (!s.trin())
                    throw PostSlettet {};
                QHash<QString, QVariant> raekke;
                // Column names are lowered so the lookups by def.kolonne.toLower() match whatever
                // case the schema uses.
                for (int i = 0; i < s.antal_kolonner(); ++i)
                    raekke.insert(s.kolonnenavn(i).toLower(), s.vaerdi(i));
                s.nulstil();

                // A record shown as locked is refused here too, whoever holds the lock.
                const int laaser = raekke.value(QStringLiteral("bruger")).toInt();
                // For tables 15 and 16, bruger must equal the current user, so a bruger of 0 is
                // refused unless omg.bruger is also 0. Every other table refuses any bruger above
                // 0.
                if (t == 15 || t == 16) {
                    // A template's bruger is its owner.
                    if (laaser != omg.bruger)
                        throw PostLaast {QStringLiteral("Skabelonen tilhører en anden bruger og kan ikke rettes.")};
                } else if (laaser > 0) {
                    throw PostLaast {laast_tekst(v.db(), laaser, false)};
                }
                // Table 1 rows also check the lock of the journal named in their journal column.
                if (t == 1) {
                    const int jl = v.db()
                                       .vaerdi(QStringLiteral("SELECT bruger FROM Journaler WHERE autonr = ?1"),
                                               {raekke.value(QStringLiteral("journal"))})
                                       .toInt();
                    if (jl > 0)
                        throw PostLaast {laast_tekst(v.db(), jl, true)};
                }

                // The clash test and the write in one transaction: nobody can slip in between.
                Sammenstoed sammenstoed;
                // Example: a field loaded as "A" and typed to "B", while another workstation
                // stored "C". nu "C" differs from set "A", so the field is listed. Fields whose
                // stored text still equals set pass.
                for (Version &ver : versioner) {
                    ver.nu = som_tekst(*ver.felt, raekke.value(ver.felt->def.kolonne.toLower()));
                    if (ver.nu != ver.set)
                        sammenstoed.felter << Sammenstoedsfelt {
                            ver.felt->def.nummer, ver.felt->def.overskrift, ver.felt->gemt, ver.mine_tekst, ver.nu, 2};
                }
                // Throwing out of the lambda ends the transaction before the dialog is shown.
                if (!sammenstoed.felter.isEmpty())
                    throw sammenstoed;

                QStringList saet;
                QVariantList vaerdier;
                QList<int> skrevne;
                for (Version &ver : versioner) {
                    // A listed field is written only if the user picked their own version (1); an
                    // unlisted one is written only if the user changed it. Fields whose text
                    // already equals the row are skipped, so nothing is rewritten or logged for
                    // them.
                    const bool skrives = ver.listet ? ver.valgt == 1 : ver.aendret_af_mig;
                    if (!skrives || ver.mine_tekst == ver.nu)
                        continue;
                    const Feltvisning &f = *ver.felt;
                    // Placeholders are numbered from vaerdier's size, so ?1, ?2 and so on line up
                    // with the values, and nr is appended last for the WHERE clause.
                    saet << QStringLiteral("%1 = ?%2").arg(db::citer_navn(f.def.kolonne)).arg(vaerdier.size() + 1);
                    vaerdier << ver.mine;
                    skrevne << f.def.nummer;
                    if (tracking::logges(t)) {
                        tracking::Logpost p;
                        p.tabel = t;
                        p.post = nr;
                        p.felt = f.def.nummer;
                        // Empty before gives Udfyldt, empty after gives Fjernet, and anything else
                        // gives Rettet. For example, "" to "7" is Udfyldt, and "7" to "0" is
                        // Fjernet.
                        p.kode = tom_vaerdi(ver.nu)      ? tracking::Udfyldt
                            : tom_vaerdi(ver.mine_tekst) ? tracking::Fjernet
                                                         : tracking::Rettet;
                        if (f.def.type == Felttype::Samlingsnummer) {
                            // The old number as text; a number is no code of a list.
                            if (p.kode != tracking::Udfyldt)
                                p.tekst = ver.nu;
                        } else if (p.kode != tracking::Udfyldt) {
                            // When the stored text is still the loaded one, the display text
                            // visning is logged instead of the raw value. Number fields other than
                            // Tal and Identnummer also log the old number.
                            p.tekst = ver.nu == f.gemt ? f.visning : ver.nu;
                            if (tal_felt(f) && f.def.type != Felttype::Tal && f.def.type != Felttype::Identnummer)
                                p.nummer = ver.nu.toLongLong();
                        } else if (tal_felt(f)) {
                            // A filled-in number field logs its new number.
                            p.nummer = ver.mine.toLongLong();
                        }
                        tracking::skriv_log(v.db(), 0, p, omg.bruger);
                    }
                    // A changed collection number renumbers the material that carries it: the letter
                    // is the stored type's, never what was typed.
                    if (t == 2 && f.def.type == Felttype::Samlingsnummer)
                        v.db().udfoer(
                            QStringLiteral("UPDATE Materiale SET sagsnr = ?1 WHERE sagsnr = ?2 AND sagsbogstav = "
                                           "(SELECT typebogstav FROM samlingstyper WHERE autonr = ?3)"),
                            {ver.mine, ver.nu.toLongLong(), raekke.value(QStringLiteral("samlingstype"))});
                }
                if (t == 1 || t == 2)
                    saet << QStringLiteral("iok = 0"); // a saved record must be approved for the web again
                // For tables 1 and 2 saet always holds iok, so those rows are updated even when no
                // field changed.
                if (!saet.isEmpty()) {
                    vaerdier << nr;
                    // Example: two changed columns give "A = ?1, B = ?2 WHERE autonr = ?3", with
                    // vaerdier holding both values and then nr.
                    v.db().udfoer(QStringLiteral("UPDATE %1 SET %2 WHERE autonr = ?%3")
                                      .arg(db::citer_navn(tabelnavn), saet.join(QStringLiteral(", ")))
                                      .arg(vaerdier.size()),
                                  vaerdier);
                    // Another workstation may have taken the number since it was checked.
                    if (const int felt = optaget_efter_skrivning(v.db(), t, nr, skrevne))
                        throw NummerOptaget {felt};
                }
                // Lists of actors, books and collections on other workstations reload after this.
                if (t == 4)
                    db::Registerstempler(v.db()).stempl(QStringLiteral("aktorer"));
                else if (t == 5)
                    db::Registerstempler(v.db()).stempl(QStringLiteral("bogsamling"));
                else if (t == 2)
                    db::Registerstempler(v.db()).stempl(QStringLiteral("samlinger"));
                // References to this record are refreshed for the listed tables; table 0 also
                // refreshes jn.
                if (t == 0 || t == 1 || t == 2 || t == 4 || t == 5 || t == 14 || t == 15 || t == 16)
                    elements::opdater_henvisninger_til(v.db(), t, nr);
                if (t == 0)
                    db::opdater_jn_for_journal(v.db(), nr);
            });
            // Reached only when the transaction body finished without a throw.
            break;
        } catch (Sammenstoed &sammenstoed) {
            // Rolled back: ask outside the transaction, then check again in a new one.
            if (omg.sammenstoed && !omg.sammenstoed(QStringLiteral("Sammenstød i ") + flertal, sammenstoed.felter))
                return 0;
            // Each listed field takes the user's choice, and set becomes the value just shown. The
            // next pass therefore clashes only if the row changed again after the dialog.
            for (const Sammenstoedsfelt &felt : std::as_const(sammenstoed.felter)) {
                for (Version &ver : versioner) {
                    if (ver.felt->def.nummer == felt.nr) {
                        ver.listet = true;
                        ver.valgt = felt.valgt;
                        ver.set = ver.nu;
                    }
                }
            }
            // Runs a whole new transaction, including a fresh lock and clash test.
            continue;
        } catch (const NummerOptaget &optaget) {
            // The transaction was left by the throw, so the field is only marked red and the user
            // stays.
            v.marker_ugyldig(optaget.felt);
            if (med)
                med->fejl(nummer_optaget_tekst(flertal));
            return 0;
        } catch (const PostLaast &laast) {
            // Locked by another user while edited: refusing would keep the user on the record at
            // every navigation and at closing, so the typed values go to the notes pad instead.
            if (!omg.til_notesblok) {
                if (med)
                    med->fejl(laast.tekst);
                return 0;
            }
            // The typed text is kept on the notes pad, the window shows the stored record, and -1
            // lets navigation go on.
            omg.til_notesblok(notesblok_tekst(v, QStringLiteral("låst")));
            if (med)
                med->fejl(laast.tekst
                          + QStringLiteral("\nFor at dit arbejde ikke skal være spildt, er alt, hvad du har skrevet, "
                                           "tilføjet på Notesblokken, og posten vises nu, som den er gemt."));
            v.genvis();
            return -1;
        } catch (const PostSlettet &) {
            // The typed text goes to the notes pad when possible. The recordset then reloads and
            // the find position resets to 0 before the redisplay, and 0 is returned.
            if (omg.til_notesblok)
                omg.til_notesblok(notesblok_tekst(v, QStringLiteral("slettet")));
            if (med)
                med->fejl(
                    QStringLiteral("Den aktuelle post i tabellen ") + flertal
                    + QStringLiteral(" er blevet slettet af en anden bruger, mens du redigerede den.  Dine ændringer "
                                     "kan derfor ikke gemmes - men for at dit arbejde ikke skal være spildt er alt, "
                                     "hvad du har skrevet, tilføjet på Notesblokken."));
            if (v.recordset())
                v.recordset()->genindlaes();
            v.saet_find_autonr(0);
            v.genvis();
            return 0;
        } catch (const KorvoFejl &f) {
            // A busy lock asks Retry, with a counter in the title; Retry reruns the whole
            // transaction.
            if (f.erLaast()) {
                ++forsoeg;
                if (med && med->spoerg_forsoeg_igen(tracking::post_laast_tekst(), tracking::post_laast_titel(forsoeg)))
                    continue;
                return 0;
            }
            if (med) {
                // Invalid actions show only their description. Other errors show the full text
                // with the function's name added.
                if (f.nummer() == KorvoFejl::UgyldigHandling)
                    med->fejl(f.beskrivelse());
                else
                    med->fejl(f.tekst() + QStringLiteral("   gem_post"), QStringLiteral("Fejl i Module1.gem_post"));
            }
            return 0;
        }
    }
    // On success the window redisplays and the autonr is returned, so callers can tell saved (nr),
    // discarded (-1) and stay (0) apart.
    v.genvis();
    return nr;
}

void laasning(Postvindue &v)
{
    const int t = v.tabel();
    // Tables 3 and 7 are never switched here, and a window without a record has nothing to lock.
    if (t == 3 || t == 7 || !v.har_post())
        return;
    const Omgivelser &omg = v.omgivelser();
    platform::Meddelelser *med = omg.meddelelser;
    try {
        // The request carries both this window's dirty flag and the material window's flag, taken
        // from the callback when one is set.
        tracking::Laaseforespoergsel f {t,           v.aktuelt_autonr(),
                                        omg.bruger,  omg.rettigheder,
                                        v.snavset(), omg.materiale_snavset ? omg.materiale_snavset() : false,
                                        false};
        const tracking::Laasevurdering vurdering = tracking::vurder_laasning(v.db(), f);
        if (!vurdering.tilladt) {
            if (med)
                med->advarsel(vurdering.besked, vurdering.titel);
            return;
        }
        // Without a Meddelelser the question is skipped and the switch goes ahead.
        if (med && !med->spoerg(vurdering.spoergsmaal, vurdering.titel))
            return;
        // A busy database asks Retry/Cancel rather than failing.
        bool skiftet = true;
        // skiftet starts true, so an attempt that does not complete shows no warning. Only a
        // completed attempt that switched nothing shows laas_ombestemt_tekst.
        const bool gjort = tracking::med_genforsoeg(med, [&] {
            skiftet = tracking::skift_laas(v.db(), t, v.aktuelt_autonr(), vurdering.fra, vurdering.til, omg.bruger);
        });
        if (gjort && !skiftet && med)
            med->advarsel(tracking::laas_ombestemt_tekst(), vurdering.titel);
    } catch (const KorvoFejl &f) {
        if (med)
            med->fejl(f.tekst(), QStringLiteral("Fejl i Module1.låsning"));
    }
    // The window redisplays whether or not the lock changed, including after an error, and then
    // efter_navigation runs if it is set.
    v.genvis();
    if (omg.efter_navigation)
        omg.efter_navigation(v);
}

bool tjek_aendringer(Postvindue &v)
{
    if (!v.snavset())
        return true;
    // A clean window passes. Otherwise a 0 from gem_post (cancel or failure) keeps the user on the
    // record, while -1 or a saved autonr lets them leave.
    return gem_post(v, false) != 0;
}

} // namespace korvo::records
