// Text helpers for SQL: quoting values for SQL text that is shown or stored, quoting
// identifiers from the constant metadata, and field text.
#pragma once

#include <QString>
#include <QVariant>

namespace korvo::db {

// A value for SQL text between single quotes: ' doubled, NULL as the empty text. Only for SQL
// that users see or that is stored; statements that run bind their values.
QString cit(const QVariant &vaerdi);

// A column value as text: NULL gives the empty text, and the text ends at its first NUL.
QString felt_tekst(const QVariant &vaerdi);

// True for names of tables and columns as the schema writes them (letters incl. æøå, digits, _).
bool er_identifikator(const QString &navn);
// "navn" with double quotes, for identifiers pasted into SQL. Throws on anything else.
QString citer_navn(const QString &navn);

} // namespace korvo::db
