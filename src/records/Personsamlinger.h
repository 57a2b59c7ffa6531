// Collections made from actors: for every actor taking part in the events of the material that
// the criteria select, a collection of the chosen type (found again on later runs) and a link
// from each such material to it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvo::db {
class Database;
}

namespace korvo::records {

struct Personkriterium
{
    enum Felt { Navn = 1, Beskrivelse, Bemaerkninger, Materialetype, Rolle };
    int felt = Navn;
    QString tekst; // the text a material field must (not) contain; for 4 and 5 the names shown
    bool skal = true; // false: "MÅ IKKE"
    QList<qint64> numre; // material types or roles (4 and 5)
};

struct Personsamlingsvalg
{
    qint64 samlingstype = 0;
    qint64 relation = 0; // lookup group 6; 0 or the blank entry 1: none chosen
    bool internet = true;
    QList<Personkriterium> kriterier;
    bool opret_link = false; // a web link from the first remarks line holding link_kriterium
    QString link_kriterium;
    QString link_tekst;
    bool kopier_bemaerkninger = false; // the actor's remarks, without the link line, to the collection
};

struct Listevalg
{
    qint64 autonr = 0;
    QString navn;
};

// The relations of material to collections (lookup group 6), the blank entry first.
QList<Listevalg> samlingsrelationer(db::Database &db);
// The material types material uses, and the roles participants of material events have.
QList<Listevalg> brugte_materialetyper(db::Database &db);
QList<Listevalg> brugte_roller(db::Database &db);
// Every collection as "A12   Navn", by letter and number.
QList<Listevalg> samlingsliste(db::Database &db);

// The lines of "Du mangler at udfylde følgende felter:"; empty when everything needed is there.
QStringList manglende_valg(const Personsamlingsvalg &v);

// The caption of a criterion's field in the dialog's list ("Navn" … "Deltagers rolle").
QString kriteriefeltnavn(int felt);

struct Personsamlingsresultat
{
    int raekker = 0;
    int samlinger = 0; // new collections
    int links = 0; // new links
};

// Runs the dialog's "Udfør": one transaction per actor. Each actor gets one collection of the
// type, even when another actor has the same name; a material gets one link per collection and
// relation. Throws KorvoFejl (Danish) when the user has no rights, or something is missing.
Personsamlingsresultat opret_personsamlinger(db::Database &db, const Personsamlingsvalg &v, int bruger, int rettigheder,
                                             const std::function<void(const QString &)> &status = {});

// "Der er oprettet j nye samlinger og knyttet ialt i materialer til samlingerne".
QString personsamlingsbesked(const Personsamlingsresultat &r);

} // namespace korvo::records
