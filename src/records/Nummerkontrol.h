// Numbers that must be unique: a journal's number within its year, a material's running number
// within its journal.
#pragma once

namespace korvo::records {

class Postvindue;
struct Feltvisning;

// True when the number typed in the field is used by another record.
bool nummer_optaget(Postvindue &v, const Feltvisning &f);

} // namespace korvo::records
