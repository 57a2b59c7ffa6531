// The search window: the criterion boxes of one field (or the event search's pages of boxes),
// each with the user's earlier criteria in its list and the last one filled in; "Søg" runs a new
// search, "Søg kombineret" adds to the criteria already on.
#pragma once

#include "search/Kriterielister.h"
#include "search/Soegelayout.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QListWidget;
class QListWidgetItem;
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
    // The value list under box nr (list boxes only); false when there is none or the user gave
    // up the question before it.
    bool vis_vaerdiliste(int nr);
    QListWidget *vaerdiliste() const { return m_vaerdiliste; }
    // Asks for the first letters or year before a long list (tests answer it).
    std::function<std::optional<QString>(const QString &tekst, const QString &titel)> spoerg_tekst;
    int side() const { return m_side; }
    void vis_side(int side);
    // "Søg" / "Søg kombineret"; false when a criterion was refused (the window stays open).
    bool soeg(bool kombineret);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void slet_tidligere();
    void punkt_skiftet(QListWidgetItem *punkt);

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
    QListWidget *m_vaerdiliste = nullptr;
    int m_listeboks = -1; // index of the box the value list belongs to
    int m_side = 0;
};

} // namespace korvo::search
