// What the disposition-list windows need from the rest of the program, each with a default that
// works without it, so a window test builds the windows alone.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace korvo {
class KorvoFejl;
}
namespace korvo::db {
class Database;
}
namespace korvo::platform {
class Meddelelser;
}
namespace korvo::records {
class Dialogstak;
}

namespace korvo::lists {

struct Listemiljoe
{
    db::Database *db = nullptr;
    platform::Meddelelser *meddelelser = nullptr;
    int bruger = 0;
    int rettigheder = 0;
    QString rapportmappe; // empty: the report cannot be written
    records::Dialogstak *dialoger = nullptr;
    // The status line; an empty text clears it.
    std::function<void(const QString &)> status = [](const QString &) {};
    // After a clean-up: the current search runs again so the windows show the new texts.
    std::function<void()> koer_soegning_igen = [] {};
    // Shows a written report; by default in a read-only view.
    std::function<void(const QString &sti, QWidget *parent)> vis_rapport;
};

// Runs a handler; a KorvoFejl becomes the error box titled "Fejl i <window>.<handler>".
void haandter(const Listemiljoe &m, const char *hvor, const std::function<void()> &f);

} // namespace korvo::lists
