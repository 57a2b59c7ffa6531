// The record window of one table, built from the field catalogue: the navigation panel along
// the top, a header and a control per field. It mirrors its controller and hands the user's
// typing and clicks to it.
#pragma once

#include "records/Felthaendelser.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QTimer;
class QTextEdit;

namespace korvo::records {

class Felthoved;
class NavPanel;
class Tabelskema;
class Postvindue;
struct Feltvisning;

// What a record window's fields reach in modules above the record windows.
struct Feltkroge
{
    // Ctrl+D or a double-click in a free-text field: the keyword list of the line's point.
    std::function<bool(QTextEdit *)> stikordsliste;
    // Fills the edit menu's two disposition pop-ups for a text field (nullptr: none).
    std::function<void(QMenu *punkt, QMenu *fra_liste, QTextEdit *felt)> dispositionsmenuer;
    // "Find et gyldigt nummer": the free number chosen for the field, 0 for none.
    std::function<qint64(Postvindue &, const Feltvisning &)> find_nummer;
};

class Postform : public QWidget
{
    Q_OBJECT

public:
    Postform(Postvindue &kontrol, const QString &skrifttype, int skriftstoerrelse, QWidget *parent = nullptr);

    Postvindue &kontrol() { return m_kontrol; }
    NavPanel *navPanel() const { return m_panel; }
    QWidget *kontrolTilFelt(int nr) const;
    Felthoved *felthoved(int nr) const { return m_hoveder.value(nr); }
    // The registry name of the window of a table (FormJournaler, FormMateriale …).
    static QString registernavn(int tabel);
    // 1.5 times the table's base size, in pixels.
    QSize startstoerrelse() const;
    // Reads the element lists again (another display mode, a repair), leaving typed text alone.
    void vis_lister();
    // The table view, made the first time it is switched on; nullptr before.
    Tabelskema *tabelvisning() const { return m_tabel; }
    // Switches between field view and table view as the panel's table button does (on: true).
    void saet_tabelvisning(bool paa);
    void saet_kroge(Feltkroge k) { m_kroge = std::move(k); }
    // The right-click menu of text field nr (the caller owns it).
    QMenu *lav_feltmenu(int nr);
    // The window chooses a record for the event editor: its own dialogs are not offered meanwhile.
    void saet_valgmodus(bool paa) { m_valgmodus = paa; }
    bool valgmodus() const { return m_valgmodus; }

Q_SIGNALS:
    void aktiveret(int tabel);
    // The plus button of the events field: a new event on the current record.
    void ny_begivenhed(int tabel);
    // A line of element list field felt was double-clicked: the row (art, autonr) it shows.
    void elementlinje_aktiveret(int felt, int art, qint64 autonr);
    // The plus button of a link, address or employment list: a new row of kind art.
    void nyt_element(int tabel, int art);
    // A record's type was changed: numbers of other windows' records may have followed.
    void type_skiftet(int tabel);
    // A text field was double-clicked (the log window repeats a search from its text).
    void felt_dobbeltklikket(int felt);
    // "Tilføj" in an element list's menu: a new row of kind art on event begivenhed (0: on the record).
    void ny_elementlinje(int art, qint64 begivenhed);
    // An element list's menu deleted a row of kind art, went to a record, or asked for one to show.
    void elementlinje_slettet(int tabel, int art);
    void gaa_til_post(int tabel, qint64 autonr);
    void vis_i_vindue(int tabel, qint64 autonr);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The record window's shortcut keys; true when the key was one of them.
    bool tastatur(const QKeyEvent *e);
    void flyt();
    // The type plus button of material and collections: choose a type, change it.
    void vaelg_type();
    void vis_dubletter();
    void byg();
    void placer_felter();
    void vis_post();
    void vis_felt(int nr);
    void vis_knapper();
    void saet_tekst(QTextEdit *t, const Feltvisning &f);
    void tabelklik();
    // Field events of text field nr; true when the event was consumed.
    bool tastehaendelse(int nr, QTextEdit *t, const QKeyEvent *k);
    bool dobbeltklik(int nr, QTextEdit *t);
    void vis_laasebesked();
    // Text boxes take what was typed into their fields elsewhere (in the table view).
    void vis_skrevne_tekster();

    Postvindue &m_kontrol;
    NavPanel *m_panel;
    QHash<int, QWidget *> m_kontroller;
    QHash<int, Felthoved *> m_hoveder;
    QString m_skrifttype;
    int m_skriftstoerrelse;
    bool m_opdaterer = false;
    QLabel *m_dubletter = nullptr; // actors only
    QTimer *m_dublettimer = nullptr;
    Tabelskema *m_tabel = nullptr;
    bool m_tabel_fyldt = false; // the question before a large table is asked once per selection
    Feltkroge m_kroge;
    Laasebeskeder m_laasebeskeder;
    bool m_valgmodus = false;
};

} // namespace korvo::records
