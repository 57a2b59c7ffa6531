// The table view's row of column captions made of the window's own field headers: each header
// is lent to the grid while the table view shows, sits over its column, and follows column
// resizes and horizontal scrolling. The headers keep their lamp, tool tip, buttons and signals,
// so searching from a header works as in the field view.
#pragma once

#include <QHash>
#include <QHeaderView>
#include <QPointer>

namespace korvo::records {

class Kolonnehoveder : public QHeaderView
{
    Q_OBJECT

public:
    explicit Kolonnehoveder(QWidget *parent = nullptr);

    // Puts hoved over the section; it comes back to the parent it had with aflever.
    void laan(int sektion, QWidget *hoved);
    void aflever();
    QWidget *hoved(int sektion) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *p, const QRect &rect, int sektion) const override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void placer();

    struct Laan
    {
        QPointer<QWidget> hoved;
        QPointer<QWidget> ejer;
    };
    QHash<int, Laan> m_laan;
};

} // namespace korvo::records
