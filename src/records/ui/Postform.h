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

Q_SIGNALS:
    void aktiveret(int tabel);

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

    Postvindue &m_kontrol;
    NavPanel *m_panel;
    QHash<int, QWidget *> m_kontroller;
    QHash<int, Felthoved *> m_hoveder;
    QString m_skrifttype;
    int m_skriftstoerrelse;
    bool m_opdaterer = false;
};

} // namespace korvo::records
