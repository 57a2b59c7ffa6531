/*
 * Connects the main window's list commands to the list windows and to record text fields.
 * fyld_menuer rebuilds two menus with one action per active list; each action runs through koer
 * and then calls indsaet_punkt or indsaet_fra_liste, provided the field still exists. Those
 * methods and stikordsliste compute the new text with lists::indsaet_punkt or indsaet and write it
 * back with skriv_i_felt, which replaces only the changed stretch. Picking an entry goes through
 * vaelg_og_skriv, which runs the list window modally and checks the field again afterwards.
 */
#include "lists/ui/Listehandlinger.h"

#include "lists/Dispositionslister.h"
#include "lists/ui/FormListe.h"
#include "lists/ui/FormListeIndstillinger.h"
#include "platform/Meddelelser.h"
#include "records/ui/Dialogvagt.h"

#include <QMenu>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

namespace korvo::lists {

Listehandlinger::Listehandlinger(Listemiljoe m, QWidget *hovedvindue)
    : QObject(hovedvindue)
    , m_m(std::move(m))
    , m_hovedvindue(hovedvindue)
{
}

void Listehandlinger::dispositionslister()
{
    FormListeIndstillinger f(m_m, m_hovedvindue);
    records::Dialogvagt vagt(m_m.dialoger, &f);
    f.exec();
}

void Listehandlinger::fyld_menuer(QMenu *punkt, QMenu *fra_liste, QTextEdit *felt)
{
    if (!punkt || !fra_liste)
        return;
    punkt->clear();
    fra_liste->clear();
    const bool kan = felt && !felt->isReadOnly();
    punkt->setEnabled(kan);
    fra_liste->setEnabled(kan);
    if (!kan)
        return;
    // The menu actions outlive this call; the guarded pointer lets them see that the field was
    // deleted.
    QPointer<QTextEdit> f(felt);
    // A database error shows an error box; the menus keep whatever items were added before it.
    haandter(m_m, "MDIForm1.mnuRediger_Click", [&] {
        for (const Liste &l : aktive_lister(*m_m.db)) {
            const QString p = l.punkt;
            // A menu caption takes & as a mnemonic.
            const QString tekst = QString(p).replace(QLatin1Char('&'), QStringLiteral("&&"));
            connect(punkt->addAction(tekst), &QAction::triggered, this, [this, f, p] {
                koer("mnuDispositionspunkt_Click", [&] {
                    if (f)
                        indsaet_punkt(f, p);
                });
            });
            connect(fra_liste->addAction(tekst), &QAction::triggered, this, [this, f, p] {
                koer("mnuFraListe_Click", [&] {
                    if (f)
                        indsaet_fra_liste(f, p);
                });
            });
        }
    });
    // Menus left empty are disabled even when the field can take text.
    punkt->setEnabled(!punkt->isEmpty());
    fra_liste->setEnabled(!fra_liste->isEmpty());
}

void skriv_i_felt(QTextEdit *felt, const QString &foer, int start, const Indsat &ud)
{
    // Only the changed stretch is replaced: the rest of the box keeps its formatting.
    // What follows the written text is the old text after the replaced stretch.
    const int slut_foer = int(foer.size()) - (int(ud.tekst.size()) - ud.markoer);
    QTextCursor c(felt->document());
    c.beginEditBlock();
    c.setPosition(start);
    // If slut_foer falls before start, nothing is selected and the text is only inserted.
    c.setPosition(std::max(start, slut_foer), QTextCursor::KeepAnchor);
    QTextCharFormat normal;
    normal.setFontWeight(QFont::Normal);
    QTextCharFormat fed;
    fed.setFontWeight(QFont::Bold);
    int pos = start;
    // Bold runs are written in order. Any gap before a run is written as normal text.
    for (const Fedstykke &b : ud.fede) {
        if (b.start > pos)
            c.insertText(ud.tekst.mid(pos, b.start - pos), normal);
        c.insertText(ud.tekst.mid(b.start, b.laengde), fed);
        pos = b.start + b.laengde;
    }
    // Writing stops at markoer; what follows is the old tail, which is left untouched.
    if (ud.markoer > pos)
        c.insertText(ud.tekst.mid(pos, ud.markoer - pos), normal);
    c.endEditBlock();
    // The cursor ends at markoer, after the written text.
    felt->setTextCursor(c);
    // Typing after the insert is not bold.
    felt->setCurrentCharFormat(normal);
}

void Listehandlinger::indsaet_punkt(QTextEdit *felt, const QString &punkt)
{
    const QString foer = felt->toPlainText();
    const int markoer = felt->textCursor().selectionStart();
    const Indsat ud = lists::indsaet_punkt(foer, markoer, punkt);
    // Nothing before the first bold run changes, so the rewrite starts there, or at the cursor if
    // there are no bold runs.
    const int start = ud.fede.isEmpty() ? markoer : ud.fede.first().start;
    skriv_i_felt(felt, foer, start, ud);
    felt->setFocus();
}

namespace {

// Opens the list window for l and writes the picked entry at start, over erstat characters.
void vaelg_og_skriv(const Listemiljoe &m, QWidget *hovedvindue, const Liste &l, QTextEdit *felt, int start, int erstat)
{
    QPointer<QTextEdit> f(felt);
    FormListe vindue(m, l, true, hovedvindue);
    int svar = 0;
    {
        records::Dialogvagt vagt(m.dialoger, &vindue);
        svar = vindue.exec();
    }
    // The field may have changed while the window was open: the positions are checked again.
    if (svar != QDialog::Accepted || !f || f->isReadOnly())
        return;
    const QString foer = f->toPlainText();
    const Indsat ud = indsaet(foer, start, erstat, vindue.valgt_tekst());
    // start is clamped because the text may have shrunk while the window was open.
    skriv_i_felt(f, foer, std::min(start, int(foer.size())), ud);
    f->setFocus();
}

} // namespace

bool Listehandlinger::stikordsliste(QTextEdit *felt)
{
    if (!felt || felt->isReadOnly())
        return false;
    // The point is sought in the cursor's line. An empty point means there is nothing to open, and
    // the key or click is left to the caller.
    const Punktfund fund = find_punkt(felt->toPlainText(), felt->textCursor().selectionStart());
    if (fund.punkt.isEmpty())
        return false;
    const std::optional<Liste> l = find_liste(*m_m.db, fund.punkt);
    if (!l)
        return false;
    vaelg_og_skriv(m_m, m_hovedvindue, *l, felt, fund.linjestart, fund.erstat);
    return true;
}

void Listehandlinger::indsaet_fra_liste(QTextEdit *felt, const QString &punkt)
{
    // The list is looked up by its point text at click time, since the menu may be stale.
    const std::optional<Liste> l = find_liste(*m_m.db, punkt);
    if (!l) {
        m_m.meddelelser->information(QStringLiteral("Dispositionslisten ") + punkt
                                     + QStringLiteral(" er blevet slettet eller rettet af en anden bruger."));
        return;
    }
    // The line's start, nothing replaced: the entry goes in front of what the line holds.
    const Punktfund fund = find_punkt(felt->toPlainText(), felt->textCursor().selectionStart());
    vaelg_og_skriv(m_m, m_hovedvindue, *l, felt, fund.linjestart, 0);
}

} // namespace korvo::lists
