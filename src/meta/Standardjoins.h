// The joins that link journals, material and collections (through the collection links), for
// the search to chain when it carries conditions from one main table to another.
#pragma once

#include <QString>

namespace korvo::meta {

// The join text from table fra to table til (table numbers 0, 1, 2 and -1), or empty when the
// two are not joined directly. Each text closes one parenthesis: the caller puts one "(" in
// front of the FROM part per join.
QString standardjoin(int fra, int til);

} // namespace korvo::meta
