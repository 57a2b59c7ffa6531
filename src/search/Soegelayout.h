// Which criterion boxes the search window shows for a field: one box for most fields, a fixed
// set for composite fields, and for a record's events field the event search with a page per
// element kind.
#pragma once

#include "search/Kriterieboks.h"
#include "search/Kriterielager.h"
#include "search/Kriterielister.h"
#include "search/Kriterietolkning.h"
#include "search/Tidligeresoegninger.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvo::search {

struct Boksdef
{
    int nr = 0; // the box number the criteria are remembered under
    QString overskrift;
    Kriterieboks boks;
    int side = 0; // the event search's page; 0 in an ordinary search
};

struct Side
{
    int nr = 0;
    QString overskrift;
};

struct Soegelayout
{
    bool begivenheder = false;
    std::vector<Boksdef> bokse;
    std::vector<Side> sider; // event search only: "Fritekst" and a page per element kind
};

Soegelayout soegelayout(int tabel, int felt);

class Soegning;
struct Soegetrin;

// Composes one field's search (its boxes' texts, in the layout's order) into the store, without
// remembering anything: how a search is run and how a stored one is rebuilt.
void saml_kriterier(Kriterielager &lager, const Soegetrin &trin, const Soegelayout &layout,
                    const Kriterielister &lister);

// Runs what "Søg" (kombineret false) or "Søg kombineret" does with the checked texts of the
// boxes (one per box of the layout, in its order): every other criterion off for a new search,
// the opened field started afresh, each text remembered and composed into the store, and the
// event search's page remembered. The caller runs the filter after.
void saml_soegning(Soegning &s, const Sted &sted, const Soegelayout &layout, const std::vector<QString> &tekster,
                   bool kombineret, int side, const Kriterielister &lister);

// A new search for the text in the free-text box of the table's events search, every other
// criterion off, as "Søg" leaves it (the place report's links search so). A text the language
// refuses comes back, and nothing changes. Throws KorvoFejl for a table without events.
std::optional<Kriteriefejl> saml_fritekstsoegning(Soegning &s, int bruger, int tabel, const QString &tekst,
                                                  const Kriterielister &lister);

// "Søg i <field caption>  -  <plural caption>-vinduet".
QString soegevinduets_titel(int tabel, int felt);

} // namespace korvo::search
