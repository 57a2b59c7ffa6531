#include "meta/Standardjoins.h"

namespace korvo::meta {

namespace {

struct Join
{
    int fra;
    int til;
    const char *tekst;
};

// Kept to the letter, spacing included: the search composes and inspects its statements as text.
constexpr Join Joins[] = {
    {0, 1, " INNER JOIN Materiale ON journaler.autonr = materiale.journal)"},
    {1, 0, " INNER JOIN Journaler ON materiale.journal = journaler.autonr)"},
    {1, -1, " inner join Tilknytninger on materiale.autonr = Tilknytninger.post)"},
    {-1, 1, " inner join materiale on Tilknytninger.post=materiale.autonr )"},
    {-1, 2, " inner join samlinger  on Tilknytninger.samling= samlinger.autonr)"},
    {2, -1, " inner join Tilknytninger on samlinger.autonr=tilknytninger.samling)"},
};

} // namespace

QString standardjoin(int fra, int til)
{
    for (const Join &j : Joins) {
        if (j.fra == fra && j.til == til)
            return QString::fromLatin1(j.tekst);
    }
    return {};
}

} // namespace korvo::meta
