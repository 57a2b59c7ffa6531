/*
 * Runs a window handler so that a KorvoFejl clears the status line and shows an error box; other
 * exceptions pass through.
 */
#include "lists/ui/Listemiljoe.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"

namespace korvo::lists {

void haandter(const Listemiljoe &m, const char *hvor, const std::function<void()> &f)
{
    try {
        f();
    } catch (const KorvoFejl &e) {
        m.status({});
        m.meddelelser->fejl(e.tekst(), QStringLiteral("Fejl i ") + QString::fromLatin1(hvor));
    }
}

} // namespace korvo::lists
