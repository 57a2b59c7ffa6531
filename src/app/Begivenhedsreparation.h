// The two clean-up commands for events: renumbering the display order of every event, element,
// collection link and address, and rebuilding the event index text of every main record. Each
// returns the Danish message the user gets when it is done; progress goes to the status line.
#pragma once

#include "elements/Raekkefoelge.h"

#include <QString>

namespace korvo::db {
class Database;
}

namespace korvo::app {

// What the order repair found: which numbers it changed, or that all was in order.
QString raekkefoelge_resultat(const elements::Reparation &r);

QString reparer_raekkefoelge(db::Database &db, int rettigheder, const elements::Statuslinje &status = {});
// Journals, material, collections, actors and books.
QString reparer_indeksering(db::Database &db, int rettigheder, const elements::Statuslinje &status = {});

} // namespace korvo::app
