// The record window of one table, built from the field catalogue: the navigation panel along
// the top, a header and a control per field. It mirrors its controller and hands the user's
// typing and clicks to it.
#pragma once

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QTimer;
class QTextEdit;

namespace korvo::records {

class Felthoved;
class NavPanel;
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

    Postvindue &m_kontrol;
    NavPanel *m_panel;
    QHash<int, QWidget *> m_kontroller;
    QHash<int, Felthoved *> m_hoveder;
    QString m_skrifttype;
    int m_skriftstoerrelse;
    bool m_opdaterer = false;
    QLabel *m_dubletter = nullptr; // actors only
    QTimer *m_dublettimer = nullptr;
};

} // namespace korvo::records
