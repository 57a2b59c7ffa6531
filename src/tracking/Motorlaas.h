// The database is busy: another workstation holds the file's write lock longer than the busy
// timeout. The user gets the "Post låst" question with Retry/Cancel, never an error box.
#pragma once

#include <QString>

#include <functional>

namespace korvo::platform {
class Meddelelser;
}

namespace korvo::tracking {

// "Post låst", and from the second attempt on "  -  <n>. forsøg" after it.
QString post_laast_titel(int forsoeg);
QString post_laast_tekst();

// Runs handling (which runs its writes in one transaction); while it fails because the database
// is busy, asks Retry/Cancel and runs it again. False when the user cancelled; without anyone to
// ask the busy error is passed on. Every other error is passed on as it is.
bool med_genforsoeg(platform::Meddelelser *meddelelser, const std::function<void()> &handling);

} // namespace korvo::tracking
