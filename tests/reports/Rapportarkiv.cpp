/*
 * Builds the report-test archive in a fresh TestDatabase, passing every human-readable text
 * through m_t so a hostile t reaches every printed column. The rows are a journal, a material
 * record with a type, a collection linked to that record, lookup names with ids 9001 to 9010, two
 * events on the material record and one element row per call to element. Rows that refer to each
 * other use fixed ids so the later inserts and the tests can name them. Two log rows at the end
 * give the reports and undo tests a creation and a name change.
 */
#include "Rapportarkiv.h"

#include "elements/Elementarter.h"
#include "tracking/Logbog.h"

namespace korvo::test {

using namespace korvo::elements;

Rapportarkiv::Rapportarkiv(std::function<QString(const char *)> t)
    : m_t(std::move(t))
{
    auto &db = m_db.db();
    // The remark's first line has the "caption: text" form that the journal report prints as a
    // bold caption.
    db.udfoer(QStringLiteral("INSERT INTO Journaler (autonr, Journalaar, Journalnummer, Bemaerkninger) "
                             "VALUES (1, 1923, 4, ?1)"),
              {m_t("Afleveret af: Sognerådet\nKasse 3")});
    db.udfoer(QStringLiteral("INSERT INTO materialetyper (autonr, typebogstav, betegnelse) VALUES (901, 'F', ?1)"),
              {m_t("Fotografi")});
    db.udfoer(QStringLiteral("INSERT INTO Materiale (autonr, Journal, Loebenummer, jn, Navn, Beskrivelse, "
                             "Bemaerkninger, Materialetype) VALUES (1, 1, 1, '1923/4-', ?1, ?2, ?3, 901)"),
              {m_t("Kirken set fra syd"), m_t("Glasplade"), m_t("Note: revnet")});
    db.udfoer(QStringLiteral("INSERT INTO samlingstyper (autonr, typebogstav, betegnelse) VALUES (902, 'P', ?1)"),
              {m_t("Personsamling")});
    db.udfoer(QStringLiteral("INSERT INTO Samlinger (autonr, Samlingstype, Samlingsnummer, Navn, Internet) "
                             "VALUES (1, 902, 7, ?1, 1)"),
              {m_t("Præstens papirer")});
    // Links material record 1 to collection 1 as its primary link, which the reports print as
    // "Præstens papirer".
    db.udfoer(QStringLiteral("INSERT INTO Tilknytninger (tabel, post, Samling, Primaer, visnummer) VALUES "
                             "(1, 1, 1, 1, 1)"));

    // Lookup names whose ids serve as event kinds, relations and methods in the rows below.
    const auto opslag = [&](int nr, const char *navn) {
        db.udfoer(QStringLiteral("INSERT INTO opslag (autonr, navn) VALUES (?1, ?2)"), {nr, m_t(navn)});
    };
    opslag(9001, "Fremstilling");
    opslag(9002, "Ejerskab");
    opslag(9003, "Fremstillet");
    opslag(9004, "Skønnet");
    opslag(9005, "Fundsted");
    opslag(9006, "Fotograf");
    opslag(9007, "Højde");
    opslag(9008, "Påskrift");
    opslag(9009, "Kilde");
    opslag(9010, "Illustration");
    db.udfoer(QStringLiteral("INSERT INTO perioder (autonr, navn, tekst) VALUES (1, ?1, '1940-1945')"),
              {m_t("Besættelsen")});
    db.udfoer(QStringLiteral("INSERT INTO stednavne (autonr, navn, niveau) VALUES (1, ?1, 8)"), {m_t("Ribe")});
    db.udfoer(QStringLiteral("INSERT INTO kategorier (autonr, System, kode, Navn) VALUES (1, 1, '3.1', ?1)"),
              {m_t("Landbrug")});
    db.udfoer(QStringLiteral("INSERT INTO aktorer (autonr, Navn) VALUES (1, ?1)"), {m_t("Hansen")});
    db.udfoer(QStringLiteral("INSERT INTO Bogsamling (autonr, forfatter, Titel) VALUES (1, ?1, ?2)"),
              {m_t("Nielsen"), m_t("Sognets historie")});
    db.udfoer(QStringLiteral("INSERT INTO nummerserier (autonr, beskrivelse) VALUES (2, ?1)"), {m_t("Negativnr.")});
    db.udfoer(QStringLiteral("INSERT INTO filstier (autonr, sti, disk) VALUES (1, 'billeder/', 'D')"));
    // The report test expects this working copy as "arbejdskopier/kirke.jpg", with billedmappe in
    // front of the file name.
    db.udfoer(QStringLiteral("INSERT INTO Filer (autonr, Arbejdskopi, Original, Sti, beskrivelse, Adgang, Disk) "
                             "VALUES (1, 'arkiv\\kirke.jpg', 'kirke.jpg', 1, ?1, 0, 'ARKIV1')"),
              {m_t("Kirken")});

    db.udfoer(QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, visnummer, bemaerkninger) "
                             "VALUES (1, 1, 1, 9001, 1, ?1)"),
              {m_t("Fundet af: Hansen\nTilstand: god")});
    // The second event is administrative with Adgang 3, so a report at rights level 1 leaves it
    // out.
    db.udfoer(QStringLiteral("INSERT INTO Begivenheder (autonr, tabel, post, art, admin, Adgang, visnummer, "
                             "bemaerkninger) VALUES (2, 1, 1, 9002, 1, 3, 2, ?1)"),
              {m_t("HEMMELIG pris")});
    // The cm unit is read from the database set-up, not inserted here.
    const qint64 cm = db.vaerdi(QStringLiteral("SELECT autonr FROM måleenheder WHERE navn = 'cm'")).toLongLong();
    // Element rows are numbered in call order through m_visnummer; every call is attached to event
    // 1 except the last one, which uses event 2.
    element(Datering, 1, 9003, 9004, "", "", "omkring krigens slutning");
    element(Stedsangivelse, 1, 9005, 0);
    element(Kategori, 1, 1, 0);
    element(Deltager, 1, 9006, 9004);
    element(Medarbejder, Admin, 9001, 0);
    element(Maal, 2, 9007, cm, "0.12", "12");
    element(Tekst, 0, 9008, 0, "Mærket K");
    element(Boghenvisning, 1, 9009, 0, "", "", "s. 12");
    element(Webhenvisning, 0, 1, 0, "Kirkebogen", "https://eksempel.dk/kirke?a=1&b=2");
    element(Posthenvisning, 5, 1, 0, "Journal 1923/4");
    element(Nummerhenvisning, 2, 17, 0, "17");
    element(Filhenvisning, 1, 9010, 0, "", "Set fra syd");
    element(Datering, 1, 1, 0, "", "", "", 2);

    // Created, then the name changed: the log the report writes.
    tracking::Logpost p {1, Materiale, -1, tracking::Oprettet, {}, 0};
    // The creation row (field -1 for the whole record) is the only one with that field value,
    // which the undo tests select it by.
    tracking::skriv_log(db, 0, p, Admin, nullptr, tid(3, 9));
    p = {1, Materiale, 3, tracking::Rettet, m_t("Kirke"), 0};
    // Old text "Kirke" is what the report prints under "Før ændringen".
    tracking::skriv_log(db, 0, p, Admin, nullptr, tid(3, 14));
}

// The element kind goes into the tabel column and the event id into post, so each row hangs under
// event 1 unless begivenhed says otherwise.
void Rapportarkiv::element(int art, qint64 hovedfelt, qint64 relation, qint64 metode, const char *samlet,
                           const char *sti, const char *bemaerkninger, qint64 begivenhed)
{
    // An empty C string becomes NULL rather than passing through m_t, so the hostile variant only
    // alters columns that hold a value.
    const auto tekst = [&](const char *s) { return *s ? QVariant(m_t(s)) : QVariant(); };
    m_db.db().udfoer(
        QStringLiteral("INSERT INTO Elementer (tabel, post, Hovedfelt, Relation, Metode, Samlet_tekst, "
                       "Sti, Bemaerkninger, visnummer) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
        {art, begivenhed, hovedfelt, relation, metode, tekst(samlet), tekst(sti), tekst(bemaerkninger), ++m_visnummer});
}

} // namespace korvo::test
