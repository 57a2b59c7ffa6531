// The window bar along the top of the main window: the two organisation buttons "J" and "S",
// "Gendan" with its pop-up of layouts, the all-criteria lamp and one button per window 0–11.
// It only draws and reports; the main window decides what a press does.
#pragma once

#include <QColor>
#include <QWidget>

#include <array>

class QMenu;
class QPushButton;

namespace korvo::app {

class Minim_knap;

// A small frame with its letter, drawn pressed while its mode is active.
class Modusknap : public QWidget
{
    Q_OBJECT

public:
    Modusknap(const QString &bogstav, QWidget *parent = nullptr);
    bool aktiv() const { return m_aktiv; }
    void setAktiv(bool a);
    void setBaggrund(const QColor &c);
    QColor baggrund() const { return m_baggrund; }

Q_SIGNALS:
    void Click();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QString m_bogstav;
    bool m_aktiv = false;
    QColor m_baggrund = QColor(192, 192, 192);
};

class Vinduesbjaelke : public QWidget
{
    Q_OBJECT

public:
    explicit Vinduesbjaelke(QWidget *parent = nullptr);

    Minim_knap *knap(int i) const { return m_knapper.at(size_t(i)); }
    Minim_knap *alleKriterier() const { return m_alle; }
    Modusknap *modusJ() const { return m_j; }
    Modusknap *modusS() const { return m_s; }
    QPushButton *gendan() const { return m_gendan; }
    // The pop-up of layouts shown by a right click on "Gendan".
    void saetGendanMenu(QMenu *m) { m_gendan_menu = m; }

    // The widths rule for a main window this many pixels wide.
    void omlaeg(int hovedbredde);

Q_SIGNALS:
    void knapKlik(int i);
    void lampeKlik(int i);
    void alleKriterierKlik();
    void modusKlik(int organisering);
    void gendanKlik();
    void gendanMenuVist();

private:
    Modusknap *m_j;
    Modusknap *m_s;
    QPushButton *m_gendan;
    Minim_knap *m_alle;
    std::array<Minim_knap *, 12> m_knapper {};
    QMenu *m_gendan_menu = nullptr;
};

} // namespace korvo::app
