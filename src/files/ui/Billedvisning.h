// The picture display shared by the file windows: fit or zoom, scroll bars, the picture menu,
// and a description line that says what is shown or why nothing is.
#pragma once

#include "files/Eksterneprogrammer.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QThread;

namespace korvo::platform {
class Meddelelser;
}

namespace korvo::files::ui {

// Reads a picture for display: Qt's own readers first, then the picture engine (TIFF and the
// like), within the engine's pixel limit. A null image when it cannot be read.
QImage laes_billede(const QString &sti);

class Billedvisning : public QWidget
{
    Q_OBJECT

public:
    explicit Billedvisning(QWidget *parent = nullptr);
    ~Billedvisning() override;

    // Shows the picture at sti; rolle is "Billede" or "Original" in the description. A file that
    // is missing or no picture shows the error picture with the matching description.
    void vis(const QString &sti, const QString &rolle, const QString &mangler);
    // The same, decoded on a worker thread so a large original never stalls the window; only
    // the latest request is shown. vist() says when it is.
    void vis_i_baggrunden(const QString &sti, const QString &rolle, const QString &mangler);
    void ryd(const QString &beskrivelse = {});
    // 0 fit, then 1:1, 2:1, 4:1, 8:1, 16:1, 1:2, 1:4, 1:8, 1:16.
    void saet_zoom(int niveau);
    int zoom() const { return m_zoom; }
    QString beskrivelse() const;
    const QString &sti() const { return m_sti; }
    // Where "Udskriv" and "Åbn med" report that they could not start anything.
    void saet_meddelelser(platform::Meddelelser *m) { m_meddelelser = m; }
    // Background of the picture area: 0 white, 1 grey, 2 black.
    void saet_baggrund(int farve);
    // Called with the path of an existing file that cannot be shown (the external viewer).
    void saet_ekstern_viser(std::function<void(const QString &)> f) { m_ekstern = std::move(f); }

Q_SIGNALS:
    void vist();
    void laes(int generation, const QString &sti); // to the worker

protected:
    void resizeEvent(QResizeEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    void laest(int generation, const QImage &billede, const QSize &fuld);
    void vis_resultat(const QImage &billede, const QSize &fuld, const QString &rolle, const QString &mangler);
    void skaler();
    void start(const files::Programkald &k);
    void vaelg_program_og_aabn();
    void vis_egenskaber();
    void udskriv();
    void meld(const QString &tekst);

    QScrollArea *m_omraade;
    QLabel *m_billede;
    QLabel *m_beskrivelse;
    QImage m_fuld;
    QString m_sti;
    int m_zoom = 0;
    platform::Meddelelser *m_meddelelser = nullptr;
    // The worker that decodes previews, and what the newest request asked for.
    QThread *m_traad = nullptr;
    std::shared_ptr<std::atomic<int>> m_seneste;
    QString m_rolle, m_mangler;
    std::function<void(const QString &)> m_ekstern;
};

} // namespace korvo::files::ui
