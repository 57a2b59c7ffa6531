#include "search/Kriterieopdeling.h"

namespace korvo::search {

bool staar_ved(const QString &t, qsizetype i, QStringView ord)
{
    return i >= 0 && i + ord.size() <= t.size()
        && QStringView(t).mid(i, ord.size()).compare(ord, Qt::CaseInsensitive) == 0;
}

QString Kriterieled::forbinder_tekst() const
{
    return search::forbinder_tekst(forbinder) + QStringLiteral("not ").repeated(ikke);
}

std::vector<Kriterieled> opdel_kriterium(const QString &t)
{
    std::vector<Kriterieled> led;
    if (t.isEmpty())
        return led;
    if (t.size() == 1)
        return {Kriterieled {Forbinder::Ingen, 0, t, 0}};

    // The connector waiting for the next term: recorded before the term it introduces.
    Kriterieled naeste;
    auto nyt_led = [&](qsizetype fra, qsizetype til) {
        naeste.tekst = t.mid(fra, til - fra);
        naeste.start = int(fra);
        led.push_back(naeste);
        naeste = Kriterieled {};
    };

    qsizetype s = 0;
    qsizetype i = 0;
    while (i < t.size()) {
        // p: the last character looked at, so the space closing " and " can open " not ".
        qsizetype p = i;
        qsizetype videre = i + 1;
        if (staar_ved(t, i, u" and ") || staar_ved(t, i, u" or ")) {
            const bool og = staar_ved(t, i, u" and ");
            const qsizetype laengde = og ? 5 : 4;
            // A connector counts only after a term; at the start it is dropped.
            if (i > s) {
                nyt_led(s, i);
                naeste.forbinder = og ? Forbinder::Og : Forbinder::Eller;
            }
            s = i + laengde;
            p = i + laengde - 1;
            videre = s;
        }
        const bool ikke_foerst = p == 0 && staar_ved(t, 0, u"not ");
        if (ikke_foerst || staar_ved(t, p, u" not ")) {
            // Text between the last connector and "not" is dropped: "abc not def" is "not def".
            ++naeste.ikke;
            s = ikke_foerst ? 4 : p + 5;
            videre = s;
        }
        i = videre;
    }
    if (s < t.size())
        nyt_led(s, t.size());
    return led;
}

} // namespace korvo::search
