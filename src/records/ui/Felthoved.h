// The caption strip above a field or a table column: the caption shortened to fit, and up to
// three small active areas (the search lamp at the left, the minus and plus buttons at the
// right). It holds no record logic; the signals tell the window which area was pressed.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace korvo::records {

class Felthoved : public QWidget
{
    Q_OBJECT

public:
    // The active areas; the caption area includes the search lamp.
    enum Omraade : int { Ingen = -1, CaptionOmraade = 1, MinusOmraade = 2, PlusOmraade = 3 };
    // 210 twips at 15 twips per pixel.
    static constexpr int hoejde = 14;
    // The width of a text in logical pixels; tests hand in their own.
    using Tekstbredde = std::function<int(const QString &)>;

    explicit Felthoved(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // Used when the caption does not fit.
    QString captionKort() const { return m_caption_kort; }
    void setCaptionKort(const QString &kort);

    // The lamp: red while the field's search condition takes part in the filter (Status), green
    // while a condition exists but is switched off, a ring when there is none. The window sets
    // both from the search store.
    bool status() const { return m_status; }
    void setStatus(bool status);
    bool harKriterium() const { return m_har_kriterium; }
    void setHarKriterium(bool har);

    bool knapPlus() const { return m_plus; }
    void setKnapPlus(bool vis);
    bool knapMinus() const { return m_minus; }
    void setKnapMinus(bool vis);
    // Shows the search lamp, which is also the search switch.
    bool knapSoeg() const { return m_soeg; }
    void setKnapSoeg(bool vis);

    // An inactive header draws its buttons and lamp grey and only its caption area reacts; the
    // widget itself stays enabled so that the caption can still be pressed.
    bool aktiv() const { return m_aktiv; }
    void setAktiv(bool aktiv);

    // The caption is drawn in the widget's font (the container's unless set) at this size.
    qreal fontSize() const { return m_font_size; }
    void setFontSize(qreal punkter);

    // An empty function restores the measuring with the caption font.
    void setTekstbredde(Tekstbredde maal);

    // What the current width shows: the caption text drawn and the areas' places.
    QString vistTekst() const;
    QRect omraadeFelt(Omraade omraade) const;
    Omraade omraadeVed(QPoint p) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // A press on the caption area (also when inactive).
    void MouseUp(Qt::KeyboardModifiers shift, Qt::MouseButton knap);
    // flag: not the left button alone (another button, or a modifier key held).
    void plusknap(bool flag);
    void MinusKnap();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    struct Opstilling
    {
        QString tekst;
        int tekst_x = 0;
        int caption_bredde = 0;
    };
    Opstilling opstil() const;
    int maal(const QString &tekst) const;
    QFont tekstFont() const;
    void tegnLampe(QPainter &p, const QColor &glyf) const;

    QString m_caption = QStringLiteral("Felthoved");
    QString m_caption_kort = QStringLiteral("FH");
    bool m_status = false;
    bool m_har_kriterium = false;
    bool m_plus = false;
    bool m_minus = false;
    bool m_soeg = false;
    bool m_aktiv = true;
    qreal m_font_size = 8;
    Tekstbredde m_tekstbredde;
};

} // namespace korvo::records
