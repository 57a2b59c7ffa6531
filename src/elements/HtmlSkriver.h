// Writes rendered lines as HTML for reports and the web export. Every text piece is escaped as it
// is written; the only raw markup is the writer's own tags. A web link is written as a link only
// for http, https and mailto; anything else is written as plain text.
#pragma once

#include "elements/Gengivelse.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace korvo::elements {

// & < > " ' as entities: safe in element text and in quoted attribute values.
QString html_tekst(QStringView tekst);

// A web address a link may lead to: http, https or mailto.
bool er_webhenvisning(QStringView adresse);

// One line as HTML; empty when the line writes nothing (a level-5 or level-8 line without a value).
QString html_linje(const Gengivelseslinje &linje);

// Every line that writes something, in order: the report writes them one per line, the web
// export collects them.
QStringList html_linjer(const Gengivelse &gengivelse);

} // namespace korvo::elements
