// "Vinduernes farver": the colour schemes with a sample of each window, and sliders for the
// user's own scheme. The window works on a copy; the caller stores and applies it after "OK".
#pragma once

#include "app/Farveskemaer.h"

#include <QDialog>

#include <array>

class QLabel;
class QRadioButton;
class QScrollBar;

namespace korvo::app {

class FormFarver : public QDialog
{
    Q_OBJECT

public:
    FormFarver(const Farveskemaer &skemaer, int skema, QWidget *parent = nullptr);

    const Farvevalg &valg() const { return m_valg; }
    QScrollBar *skyder(int i) const { return m_skydere.at(size_t(i)); }
    QRadioButton *skemaknap(int i) const { return m_skemaknapper.at(size_t(i)); }
    QLabel *prove(int vindue) const { return m_prover.at(size_t(vindue)); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void vis();
    void skyder_flyttet();

    Farvevalg m_valg;
    Farveskemaer m_ved_start;
    std::array<QLabel *, Farveskemaer::FarvedeVinduer> m_prover {};
    std::array<QLabel *, Farveskemaer::FarvedeVinduer> m_nye {};
    std::array<QRadioButton *, Farveskemaer::AntalSkemaer> m_skemaknapper {};
    std::array<QScrollBar *, 3> m_skydere {};
    std::array<QLabel *, 3> m_vaerdier {};
    bool m_viser = false;
};

} // namespace korvo::app
