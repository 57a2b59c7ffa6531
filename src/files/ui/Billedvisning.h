// The picture display shared by the file windows: fit or zoom, scroll bars, the picture menu,
// and a description line that says what is shown or why nothing is.
#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace korvo::files::ui {

// Reads a picture for display: Qt's own readers first, then the picture engine (TIFF and the
// like), within the engine's pixel limit. A null image when it cannot be read.
QImage laes_billede(const QString &sti);

class Billedvisning : public QWidget
{
    Q_OBJECT

public:
    explicit Billedvisning(QWidget *parent = nullptr);

    // Shows the picture at sti; rolle is "Billede" or "Original" in the description. A file that
    // is missing or no picture shows the error picture with the matching description.
    void vis(const QString &sti, const QString &rolle, const QString &mangler);
    void ryd(const QString &beskrivelse = {});
    // 0 fit, then 1:1, 2:1, 4:1, 8:1, 16:1, 1:2, 1:4, 1:8, 1:16.
    void saet_zoom(int niveau);
    int zoom() const { return m_zoom; }
    QString beskrivelse() const;
    const QString &sti() const { return m_sti; }

protected:
    void resizeEvent(QResizeEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void skaler();

    QScrollArea *m_omraade;
    QLabel *m_billede;
    QLabel *m_beskrivelse;
    QImage m_fuld;
    QString m_sti;
    int m_zoom = 0;
};

} // namespace korvo::files::ui
