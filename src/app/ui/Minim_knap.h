// A window button of the window bar: drawn pressed while its window is open, with a search lamp
// at its left end, and its short caption when the full one does not fit. A press on the lamp is
// a lamp click, anywhere else a click; both are reported on release and only when enabled.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace korvo::app {

// The frame of a window-bar button: pressed (dark top and left, light bottom and right) or raised.
void tegn_knapramme(QPainter &p, const QRect &r, bool trykket);

class Minim_knap : public QWidget
{
    Q_OBJECT

public:
    explicit Minim_knap(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &c);
    QString captionKort() const { return m_caption_kort; }
    void setCaptionKort(const QString &c);
    // Lamp lit: a search criterion is switched on for the window's table (button 11: help follows).
    bool status() const { return m_status; }
    void setStatus(bool s);
    bool aaben() const { return m_aaben; }
    void setAaben(bool a);
    bool lampe() const { return m_lampe; }
    void setLampe(bool l);
    bool centreret() const { return m_centreret; }
    void setCentreret(bool c);
    int tabel() const { return m_tabel; }
    void setTabel(int t) { m_tabel = t; }
    bool groen() const { return m_groen; }
    void setGroen(bool g) { m_groen = g; }
    QColor backColor() const { return m_baggrund; }
    void setBackColor(const QColor &c);
    QColor foreColor() const { return m_tekstfarve; }
    void setForeColor(const QColor &c);

    // The caption the current width shows.
    QString vistTekst() const;

Q_SIGNALS:
    void Click();
    void LampeKlik();
    void stoerrelseAendret();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    int tekststart(const QString &tekst) const;

    QString m_caption = QStringLiteral("Minim");
    QString m_caption_kort = QStringLiteral("M");
    bool m_status = false;
    bool m_aaben = true;
    bool m_lampe = true;
    bool m_centreret = false;
    int m_tabel = 0;
    bool m_groen = false;
    bool m_trykket = false;
    bool m_lampetryk = false;
    QColor m_baggrund;
    QColor m_tekstfarve = Qt::black;
};

} // namespace korvo::app
