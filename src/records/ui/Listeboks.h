// The view of an element-list field in a record window: the rendered events (or collection
// links, addresses, employments) of the current record as read-only rich text. A click selects
// the line under it, the context menu moves the selected line and sets the field's display mode,
// and a double-click reports the line as activated.
#pragma once

#include "records/Elementfelt.h"

#include <QTextBrowser>

class QMenu;

namespace korvo::records {

class Postvindue;

class Listeboks : public QTextBrowser
{
    Q_OBJECT

public:
    Listeboks(Postvindue &kontrol, const meta::Felt &def, QWidget *parent = nullptr);

    Elementfelt &felt() { return m_felt; }
    // Reads the field again for the window's current record.
    void vis();
    // Selects line nr (0: none) and shows it.
    void vaelg(int linje);
    // The line under a point of the viewport; 0 for none.
    int linje_ved(const QPoint &punkt) const;
    // The menu the field offers for its selected line (built anew each time).
    QMenu *lav_menu(QWidget *foraelder);
    // A move command on the selected line; a refusal or a failure is shown.
    void flyt(elements::Flytning f);
    void saet_visning(std::optional<elements::Visning> v);
    bool laast() const;
    // The header's minus button: deletes the selected line, or says that none is selected.
    void minus();

Q_SIGNALS:
    // A double-click or Enter on a line: the row it shows.
    void linje_aktiveret(int art, qint64 autonr);
    // "Tilføj" in the menu: a new row of kind art on event begivenhed (0: on the record).
    void ny_linje(int art, qint64 begivenhed);
    // "Slet …" deleted the row of a line (kind art).
    void linje_slettet(int art);
    // "Gå til denne post": the record a record reference points at (tabel -2: an event).
    void gaa_til_post(int tabel, qint64 autonr);
    // "Vis denne …": record autonr in the window of table tabel (3: the reference to file autonr).
    void vis_i_vindue(int tabel, qint64 autonr);

protected:
    bool viewportEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void vis_valg();
    void aktiver();
    void tilfoej_punkter(QMenu *menu);
    void vis_i_browser(qint64 autonr);
    void slet(int art, qint64 autonr);
    void gaa_til(int art, qint64 autonr);

    Postvindue &m_kontrol;
    Elementfelt m_felt;
};

} // namespace korvo::records
