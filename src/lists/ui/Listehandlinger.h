// The main window's way into the disposition lists: the menu item "Dispositionslister" and the two
// pop-ups of the edit menu that write a point or a list entry into a record window's text field.
#pragma once

#include "lists/Indsaettelse.h"
#include "lists/ui/Listemiljoe.h"

#include <QObject>

class QMenu;
class QTextEdit;
class QWidget;

namespace korvo::lists {

class Listehandlinger : public QObject
{
    Q_OBJECT

public:
    Listehandlinger(Listemiljoe m, QWidget *hovedvindue);

    // "Dispositionslister": the administration window.
    void dispositionslister();
    // Fills "Indsæt dispositionspunkt" and "Indsæt fra liste" with one item per active list,
    // working on felt; both are disabled without a field that can take text.
    void fyld_menuer(QMenu *punkt, QMenu *fra_liste, QTextEdit *felt);
    void indsaet_punkt(QTextEdit *felt, const QString &punkt);
    void indsaet_fra_liste(QTextEdit *felt, const QString &punkt);
    // Ctrl+D or a double-click in a text field: the list of the point that starts the cursor's
    // line opens, and the picked entry replaces a point that stands alone. False when the line
    // holds no active list's point (nothing opens).
    bool stikordsliste(QTextEdit *felt);

    // Hands each menu item's action to the caller, so it runs the house checks (dialogs in
    // front, pointer help) first.
    std::function<void(const char *handler, const std::function<void()> &f)> koer
        = [](const char *, const std::function<void()> &f) { f(); };

private:
    Listemiljoe m_m;
    QWidget *m_hovedvindue;
};

// Writes the result into the text box as one edit, the bold runs bold, so the box's change
// signal tracks it like typing.
void skriv_i_felt(QTextEdit *felt, const QString &foer, int start, const Indsat &ud);

} // namespace korvo::lists
