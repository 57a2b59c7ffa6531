// The record window of one table, built from the field catalogue: the navigation panel along
// the top, a header and a control per field. It mirrors its controller and hands the user's
// typing and clicks to it.
#pragma once

#include <QHash>
#include <QWidget>

class QComboBox;
class QTextEdit;

namespace korvo::records {

class Felthoved;
class NavPanel;
class Tabelvisning;
class Postvindue;
struct Feltvisning;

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
    Tabelvisning *tabelvisning() const { return m_tabel; }
    // Switches between field view and table view as the panel's table button does (on: true).
    void saet_tabelvisning(bool paa);

Q_SIGNALS:
    void aktiveret(int tabel);
    // The plus button of the events field: a new event on the current record.
    void ny_begivenhed(int tabel);
    // A line of element list field felt was double-clicked: the row (art, autonr) it shows.
    void elementlinje_aktiveret(int felt, int art, qint64 autonr);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The record window's shortcut keys; true when the key was one of them.
    bool tastatur(const QKeyEvent *e);
    void flyt();
    void vaelg_materialetype();
    void byg();
    void placer_felter();
    void vis_post();
    void vis_felt(int nr);
    void vis_knapper();
    void saet_tekst(QTextEdit *t, const Feltvisning &f);
    void tabelklik();
    // Text boxes take what was typed into their fields elsewhere (in the table view).
    void vis_skrevne_tekster();

    Postvindue &m_kontrol;
    NavPanel *m_panel;
    QHash<int, QWidget *> m_kontroller;
    QHash<int, Felthoved *> m_hoveder;
    QString m_skrifttype;
    int m_skriftstoerrelse;
    bool m_opdaterer = false;
    Tabelvisning *m_tabel = nullptr;
    bool m_tabel_fyldt = false; // the question before a large table is asked once per selection
};

} // namespace korvo::records
