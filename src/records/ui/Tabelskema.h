// The table view of a record window: its records as rows over the window's controller. The
// current row is the record the fields show; choosing another row moves the window there, and a
// cell of the current row is edited through its field, with the field's check and colour.
#pragma once

#include <QTableView>

class QTimer;

namespace korvo::records {

class Kolonnehoveder;
class Postvindue;
class Tabelmodel;

class Tabelskema : public QTableView
{
    Q_OBJECT

public:
    Tabelskema(Postvindue &kontrol, QWidget *parent = nullptr);

    Tabelmodel *tabelmodel() const { return m_model; }
    // The column captions; the window lends its field headers to it.
    Kolonnehoveder *kolonnehoveder() const { return m_hoveder; }
    // The current row follows the record the window shows.
    void foelg_post();
    // Each column gets its share of the width by its field's weight (whole numbers half as wide).
    void standardbredder();
    // The widths the user left last time, or the standard ones.
    void gendan_bredder();

Q_SIGNALS:
    // A cell of field felt was entered (its field becomes the window's current field).
    void felt_valgt(int felt);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void gem_bredder();
    // A row height dragged becomes every row's height.
    void raekkehoejde(int raekke, int foer, int ny);

    Postvindue &m_kontrol;
    Tabelmodel *m_model;
    Kolonnehoveder *m_hoveder;
    bool m_foelger = false;
    bool m_bredder_sat = false;
    QTimer *m_gem; // a drag saves its widths once, when it ends
};

} // namespace korvo::records
