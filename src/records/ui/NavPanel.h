// The strip of thirteen painted buttons along the top of a record window. It holds no record
// logic: the window sets which buttons are enabled, the lock state and the captions of the two
// text buttons, and reacts to the signals.
#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <array>

namespace korvo::records {

class NavPanel : public QWidget
{
    Q_OBJECT

public:
    // Button numbers; the windows and the persisted design use these numbers.
    enum Knap : int {
        Slet,
        Foerste,
        Forrige,
        Naeste,
        Sidste,
        Tilfoej,
        Gem,
        Laas,
        Gaa,
        TekstOK,
        TekstAnnuller,
        Kolbred,
        Tabel,
    };
    static constexpr int antal_knapper = 13;
    // 315 twips at 15 twips per pixel; Qt scales logical pixels to the screen's density.
    static constexpr int knapstoerrelse = 21;

    explicit NavPanel(QWidget *parent = nullptr);
    ~NavPanel() override;

    // Enabled flags. Button 11 (column widths) has none of its own: it is enabled exactly while
    // the table view is on and the window offers it (setKnapKolbredEnabled), so setting it here
    // does nothing.
    bool knapEnabled(int nr) const;
    void setKnapEnabled(int nr, bool enabled);

    bool knapSletEnabled() const { return knapEnabled(Slet); }
    void setKnapSletEnabled(bool on) { setKnapEnabled(Slet, on); }
    bool knapFoersteEnabled() const { return knapEnabled(Foerste); }
    void setKnapFoersteEnabled(bool on) { setKnapEnabled(Foerste, on); }
    bool knapForrigEnabled() const { return knapEnabled(Forrige); }
    void setKnapForrigEnabled(bool on) { setKnapEnabled(Forrige, on); }
    bool knapNaesteEnabled() const { return knapEnabled(Naeste); }
    void setKnapNaesteEnabled(bool on) { setKnapEnabled(Naeste, on); }
    bool knapSidsteEnabled() const { return knapEnabled(Sidste); }
    void setKnapSidsteEnabled(bool on) { setKnapEnabled(Sidste, on); }
    bool knapTilfoejEnabled() const { return knapEnabled(Tilfoej); }
    void setKnapTilfoejEnabled(bool on) { setKnapEnabled(Tilfoej, on); }
    bool knapGemEnabled() const { return knapEnabled(Gem); }
    void setKnapGemEnabled(bool on) { setKnapEnabled(Gem, on); }
    bool knapLaasEnabled() const { return knapEnabled(Laas); }
    void setKnapLaasEnabled(bool on) { setKnapEnabled(Laas, on); }
    bool knapGaaEnabled() const { return knapEnabled(Gaa); }
    void setKnapGaaEnabled(bool on) { setKnapEnabled(Gaa, on); }
    bool knapTekstOKEnabled() const { return knapEnabled(TekstOK); }
    void setKnapTekstOKEnabled(bool on) { setKnapEnabled(TekstOK, on); }
    bool knapTekstAnnullerEnabled() const { return knapEnabled(TekstAnnuller); }
    void setKnapTekstAnnullerEnabled(bool on) { setKnapEnabled(TekstAnnuller, on); }
    bool knapTabelEnabled() const { return knapEnabled(Tabel); }
    void setKnapTabelEnabled(bool on) { setKnapEnabled(Tabel, on); }

    // Whether the window offers the column-width button at all.
    bool knapKolbredEnabled() const { return m_kolbred; }
    void setKnapKolbredEnabled(bool on);

    // The record is locked: the padlock is drawn closed.
    bool laast() const { return m_laast; }
    void setLaast(bool laast);
    bool tabelPaa() const { return m_tabel_paa; }
    void setTabelPaa(bool paa);

    QString knapTekstOK() const { return m_tekst[0]; }
    void setKnapTekstOK(const QString &tekst) { saetTekst(0, tekst); }
    QString knapTekstAnnuller() const { return m_tekst[1]; }
    void setKnapTekstAnnuller(const QString &tekst) { saetTekst(1, tekst); }
    QString knapTekstOKTooltip() const { return m_tekst_tip[0]; }
    void setKnapTekstOKTooltip(const QString &tip) { m_tekst_tip[0] = tip; }
    QString knapTekstAnnullerTooltip() const { return m_tekst_tip[1]; }
    void setKnapTekstAnnullerTooltip(const QString &tip) { m_tekst_tip[1] = tip; }
    // The lock button's tooltip: who holds the lock.
    QString knapLaasTekst() const { return m_laas_tekst; }
    void setKnapLaasTekst(const QString &tekst) { m_laas_tekst = tekst; }

    // The text buttons are drawn in the widget's font (the container's unless set) at this size.
    qreal fontSize() const { return m_font_size; }
    void setFontSize(qreal punkter);

    // The button under the mouse or last pressed, -1 for none; the windows read it to learn
    // which button started a navigation.
    int knaptrykket() const { return m_knaptrykket; }
    // The width, in logical pixels, that shows every button: the end of the text buttons and
    // room for the two right-aligned buttons.
    int minBredde() const { return m_min_bredde; }

    // Where button nr lies (width 0 for an empty text button) and whether it shows: a hidden
    // column-width button, an empty text button or a disabled table button draws nothing.
    QRect knapFelt(int nr) const;
    bool knapVist(int nr) const;
    QString knapTooltip(int nr) const;

    // Draws button nr in its pressed state.
    void mal_tryk(int nr);
    // Acts as a left click on button nr when it is shown and enabled (keyboard shortcuts and
    // assistive tools use it); like a click it makes nr the pressed button. False when refused.
    bool klik(int nr);

    // The persisted design: the names and defaults of the saved properties, read back with
    // the names matched without regard to letter case.
    QVariantMap gem_egenskaber() const;
    void laes_egenskaber(const QVariantMap &egenskaber);

    QSize sizeHint() const override;

Q_SIGNALS:
    void NavClick(int index);
    void NavMouseDown(int index);
    void LaasClick();
    void GaaClick();
    void TekstknapOK();
    void TekstknapAnnuller();
    void SaetKolonneBredde();
    void TabelClick();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    enum class Ramme { Flad, Haevet, Trykket };
    struct KnapData
    {
        int venstre = 0;
        int bredde = knapstoerrelse;
        bool enabled = true;
    };

    void saetTekst(int i, const QString &tekst);
    void placer();
    QFont tekstFont() const;
    int knapVed(int x) const;
    bool aktiv(int nr) const;
    void udfoer(int nr);
    void tegnKnap(QPainter &p, int nr) const;
    void tegnRamme(QPainter &p, const QRect &felt, Ramme ramme) const;
    void saetRamme(int nr, Ramme ramme);

    std::array<KnapData, antal_knapper> m_knap;
    int m_knaptrykket = -1;
    Ramme m_ramme = Ramme::Flad;
    bool m_laast = true;
    bool m_tabel_paa = false;
    bool m_kolbred = false;
    std::array<QString, 2> m_tekst;
    std::array<QString, 2> m_tekst_tip;
    QString m_laas_tekst;
    qreal m_font_size = 8;
    int m_min_bredde = 0;
};

} // namespace korvo::records
