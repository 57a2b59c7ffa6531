// The search window: the criterion boxes of one field (or the event search's pages of boxes),
// each with the user's earlier criteria in its list and the last one filled in; "Søg" runs a new
// search, "Søg kombineret" adds to the criteria already on.
#pragma once

#include "search/Kriterielister.h"
#include "search/Soegelayout.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QPushButton;
class QStackedWidget;

namespace korvo::platform {
class Meddelelser;
}

namespace korvo::search {

class Soegning;

class FormSoeg : public QDialog
{
    Q_OBJECT

public:
    // udfoer runs the filter after the boxes were composed (all tables, or the one table).
    FormSoeg(Soegning &soegning, const Sted &sted, Kriterielister lister, platform::Meddelelser &meddelelser,
             std::function<void()> udfoer, const QColor &baggrund = {}, QWidget *parent = nullptr);

    QComboBox *boks(int nr) const;
    int side() const { return m_side; }
    void vis_side(int side);
    // "Søg" / "Søg kombineret"; false when a criterion was refused (the window stays open).
    bool soeg(bool kombineret);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void slet_tidligere();

    Soegning &m_soegning;
    Sted m_sted;
    Kriterielister m_lister;
    platform::Meddelelser &m_meddelelser;
    std::function<void()> m_udfoer;
    Soegelayout m_layout;
    std::vector<QComboBox *> m_bokse; // in the layout's order
    std::vector<QPushButton *> m_sideknapper;
    QStackedWidget *m_sider = nullptr;
    QPushButton *m_slet = nullptr;
    int m_side = 0;
};

} // namespace korvo::search
