/*
 * Shows a picture in a scroll area, read either on the calling thread (vis) or on a worker thread
 * (vis_i_baggrunden). The worker's results are matched against a shared generation counter, so
 * only the newest request reaches the display. Both paths end in vis_resultat, which chooses
 * between the picture and the error picture and sets the description. skaler then turns m_fuld and
 * the zoom level into the label's pixmap. laes_billede tries Qt's readers first and falls back to
 * the vips engine; the context menu opens, prints or describes the shown file and sets the zoom.
 */
#include "files/ui/Billedvisning.h"

#include "files/Billeder.h"
#include "platform/Meddelelser.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <vips/vips8>

namespace korvo::files::ui {

namespace {

// Indexed by zoom level; entry 0 is unused because fitting is computed from the viewport.
// zoomtekster must keep the same order and the same count of ten, which both the menu loop and the
// 0..9 bound in saet_zoom rely on.
constexpr double faktorer[] = {0, 1, 2, 4, 8, 16, 0.5, 0.25, 0.125, 0.0625};
const char *const zoomtekster[] = {"Zoom &tilpas", "Zoom &1:1", "Zoom &2:1", "Zoom &4:1", "Zoom &8:1",
                                   "Zoom 1&6:1",   "Zoom 1:2",  "Zoom 1:4",  "Zoom 1:8",  "Zoom 1:16"};

// A white 100 x 100 picture with a red frame and cross, drawn anew on each call.
QImage fejlbillede()
{
    QImage b(100, 100, QImage::Format_RGB32);
    b.fill(Qt::white);
    QPainter p(&b);
    p.setPen(QPen(QColor(200, 0, 0), 6));
    p.drawRect(8, 8, 84, 84);
    p.drawLine(20, 20, 80, 80);
    p.drawLine(80, 20, 20, 80);
    return b;
}

} // namespace

// Qt's reader is used only when the engine gives no size or the pixel count is within MaksPixels.
// The product is taken in qint64 so that, say, 50000 x 50000 = 2.5e9 does not overflow int.
QImage laes_billede(const QString &sti)
{
    const Billede st = billedstoerrelse(sti);
    QImageReader r(sti);
    r.setAutoTransform(true);
    if (r.canRead() && (!st.lavet || qint64(st.bredde) * st.hoejde <= MaksPixels)) {
        QImage b = r.read();
        if (!b.isNull())
            return b;
    }
    // The engine could not size the file either, so it is not tried.
    if (!st.lavet)
        return {};
    try {
        // Large originals are read through the engine, reduced to what a screen can use.
        const QByteArray s = QFile::encodeName(sti);
        // Fits inside 4000 x 4000 and only ever shrinks: 20000 x 10000 becomes 4000 x 2000, while
        // a 300 x 200 picture stays as it is.
        vips::VImage v = vips::VImage::thumbnail(
            s.constData(), 4000, vips::VImage::option()->set("height", 4000)->set("size", VIPS_SIZE_DOWN));
        // Transparent areas are laid on white, which also drops the alpha band, so three bands
        // remain for RGB888.
        if (v.has_alpha())
            v = v.flatten(vips::VImage::option()->set("background", std::vector<double> {255, 255, 255}));
        v = v.colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR);
        // A grey picture has one band; joining it with two copies of itself gives the three bytes
        // per pixel that the stride width * 3 assumes.
        if (v.bands() == 1)
            v = v.bandjoin({v, v});
        size_t n = 0;
        void *data = v.write_to_memory(&n);
        // This QImage only wraps the engine's buffer. The copy must be taken before g_free, or the
        // returned image would point into freed memory.
        QImage b(static_cast<const uchar *>(data), v.width(), v.height(), v.width() * 3, QImage::Format_RGB888);
        QImage kopi = b.copy();
        g_free(data);
        return kopi;
    } catch (const vips::VError &) {
        // Clears the engine's error text so it does not pile up across failed reads.
        vips_error_clear();
        return {};
    }
}

namespace {

// Lives on the preview thread: decodes the newest request and skips those overtaken meanwhile.
class Billedlaeser : public QObject
{
    Q_OBJECT

public:
    // Shares the counter with the widget, which bumps it for every new request.
    explicit Billedlaeser(std::shared_ptr<std::atomic<int>> seneste)
        : m_seneste(std::move(seneste))
    {
    }

    void laes(int generation, const QString &sti)
    {
        // A newer request has been made since this one was queued, so decoding it would be wasted.
        // The destructor stores -1 so that nothing queued matches.
        if (generation != m_seneste->load())
            return;
        QImage b;
        QSize fuld;
        if (!sti.isEmpty() && QFileInfo::exists(sti)) {
            b = laes_billede(sti);
            const Billede st = billedstoerrelse(sti);
            // The original's real size, which is larger than the decoded picture when the engine
            // reduced it.
            fuld = st.lavet ? QSize(st.bredde, st.hoejde) : b.size();
        }
        Q_EMIT laest(generation, b, fuld);
    }

Q_SIGNALS:
    void laest(int generation, const QImage &billede, const QSize &fuld);

private:
    std::shared_ptr<std::atomic<int>> m_seneste;
};

} // namespace

// The label gets no parent here; setWidget reparents it into the scroll area. With
// setWidgetResizable(false) the label keeps the size skaler gives it, and scroll bars appear when
// that size exceeds the viewport.
Billedvisning::Billedvisning(QWidget *parent)
    : QWidget(parent)
    , m_omraade(new QScrollArea(this))
    , m_billede(new QLabel)
    , m_beskrivelse(new QLabel(this))
{
    m_billede->setAlignment(Qt::AlignCenter);
    m_omraade->setWidget(m_billede);
    m_omraade->setAlignment(Qt::AlignCenter);
    m_omraade->setWidgetResizable(false);
    m_beskrivelse->setObjectName(QStringLiteral("LabelBeskrivelse"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_omraade, 1);
    l->addWidget(m_beskrivelse);
}

QString Billedvisning::beskrivelse() const
{
    return m_beskrivelse->text();
}

void Billedvisning::ryd(const QString &beskrivelse)
{
    // A null m_fuld makes skaler do nothing until a new picture arrives; resizing the label to 0 x
    // 0 removes the scroll bars.
    m_fuld = QImage();
    m_sti.clear();
    m_billede->clear();
    m_billede->resize(0, 0);
    m_beskrivelse->setText(beskrivelse);
}

Billedvisning::~Billedvisning()
{
    // The counter is set first so the reader skips what is still queued. quit and wait then end
    // the thread before its QThread, a child of this widget, is destroyed.
    if (m_traad) {
        m_seneste->store(-1); // nothing queued is decoded any more
        m_traad->quit();
        m_traad->wait();
    }
}

void Billedvisning::vis(const QString &sti, const QString &rolle, const QString &mangler)
{
    // A background result arriving after this call would otherwise replace the picture shown here.
    if (m_seneste)
        m_seneste->fetch_add(1); // a preview still on its way is no longer wanted
    ryd();
    m_sti = sti;
    QImage b;
    QSize fuld;
    if (!sti.isEmpty() && QFileInfo::exists(sti)) {
        b = laes_billede(sti);
        const Billede st = billedstoerrelse(sti);
        fuld = st.lavet ? QSize(st.bredde, st.hoejde) : b.size();
    }
    vis_resultat(b, fuld, rolle, mangler);
}

void Billedvisning::vis_i_baggrunden(const QString &sti, const QString &rolle, const QString &mangler)
{
    // The worker is created on the first background request only.
    if (!m_traad) {
        m_seneste = std::make_shared<std::atomic<int>>(0);
        m_traad = new QThread(this);
        auto *laeser = new Billedlaeser(m_seneste);
        laeser->moveToThread(m_traad);
        // The reader is deleted on its own thread once the event loop stops.
        connect(m_traad, &QThread::finished, laeser, &QObject::deleteLater);
        connect(this, &Billedvisning::laes, laeser, &Billedlaeser::laes);
        connect(laeser, &Billedlaeser::laest, this, &Billedvisning::laest);
        m_traad->start();
    }
    ryd(QStringLiteral("Indlæser %1 …").arg(QFileInfo(sti).fileName()));
    m_sti = sti;
    m_rolle = rolle;
    m_mangler = mangler;
    // fetch_add returns the old value: with the counter at 3, it becomes 4 and the request carries
    // 4. laest shows a result only while its generation still equals the counter.
    Q_EMIT laes(m_seneste->fetch_add(1) + 1, sti);
}

void Billedvisning::laest(int generation, const QImage &billede, const QSize &fuld)
{
    if (!m_seneste || generation != m_seneste->load())
        return; // overtaken by a later request
    vis_resultat(billede, fuld, m_rolle, m_mangler);
    // Only the background path signals vist.
    Q_EMIT vist();
}

void Billedvisning::vis_resultat(const QImage &billede, const QSize &fuld, const QString &rolle, const QString &mangler)
{
    m_fuld = billede;
    // A missing file gives the caller's text even when an image was passed in.
    if (m_sti.isEmpty() || !QFileInfo::exists(m_sti)) {
        m_fuld = fejlbillede();
        m_beskrivelse->setText(mangler);
    } else if (m_fuld.isNull()) {
        m_fuld = fejlbillede();
        m_beskrivelse->setText(QStringLiteral("Filformat ikke understøttet"));
        // An existing file that cannot be decoded is handed to the external viewer, if one is set.
        if (m_ekstern)
            m_ekstern(m_sti);
    } else {
        // A large original is shown reduced; the description gives its real size.
        m_beskrivelse->setText(
            QStringLiteral("%1  -  %2 x %3 punkter").arg(rolle).arg(fuld.width()).arg(fuld.height()));
    }
    skaler();
}

void Billedvisning::saet_zoom(int niveau)
{
    m_zoom = qBound(0, niveau, 9);
    skaler();
}

void Billedvisning::skaler()
{
    if (m_fuld.isNull())
        return;
    // Leaves a 10-pixel margin. A height under 20 means the layout has not given the viewport a
    // size yet.
    const QSize plads = m_omraade->viewport()->size() - QSize(10, 10);
    if (plads.height() < 20)
        return;
    QSize s;
    if (m_zoom == 0) {
        s = m_fuld.size();
        // Scales to the largest size that fits, so small pictures are enlarged as well: 4000 x
        // 2000 in 790 x 590 becomes 790 x 395.
        s.scale(plads, Qt::KeepAspectRatio);
    } else {
        // At 1:16 a 10 x 10 picture gives 0.625, which toSize rounds to 1; expandedTo ensures at
        // least 1 x 1 in any case.
        s = (QSizeF(m_fuld.size()) * faktorer[m_zoom]).toSize().expandedTo(QSize(1, 1));
    }
    m_billede->setPixmap(QPixmap::fromImage(m_fuld.scaled(
        s, Qt::KeepAspectRatio, m_zoom >= 2 && m_zoom <= 5 ? Qt::FastTransformation : Qt::SmoothTransformation)));
    m_billede->resize(s);
}

void Billedvisning::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The scroll area's viewport gets its new size only when the layout has run: fit after that.
    if (m_zoom == 0)
        QTimer::singleShot(0, this, [this] {
            if (m_zoom == 0)
                skaler();
        });
}

void Billedvisning::mouseDoubleClickEvent(QMouseEvent *e)
{
    QWidget::mouseDoubleClickEvent(e);
    // A double-click switches between fit and 1:1.
    saet_zoom(m_zoom == 0 ? 1 : 0);
}

void Billedvisning::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu m(this);
    const bool fil = !m_sti.isEmpty() && QFileInfo::exists(m_sti);
    QAction *aabn = m.addAction(QStringLiteral("&Åbn billede"));
    QAction *med = m.addAction(QStringLiteral("Åbn &med..."));
    QAction *print = m.addAction(QStringLiteral("&Udskriv"));
    QAction *info = m.addAction(QStringLiteral("&Egenskaber"));
    // The file actions need an existing file; the zoom entries are always available.
    for (QAction *a : {aabn, med, print, info})
        a->setEnabled(fil);
    m.addSeparator();
    // The group is exclusive, so exactly one zoom entry is checked, and it is deleted with the
    // menu.
    auto *gruppe = new QActionGroup(&m);
    for (int i = 0; i < 10; ++i) {
        QAction *a = m.addAction(QString::fromUtf8(zoomtekster[i]));
        a->setCheckable(true);
        a->setChecked(i == m_zoom);
        a->setData(i);
        gruppe->addAction(a);
    }
    QAction *valgt = m.exec(e->globalPos());
    if (!valgt)
        return;
    if (valgt == aabn) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(m_sti)))
            vaelg_program_og_aabn(); // no program opens this type: let the user choose one
    } else if (valgt == med) {
        vaelg_program_og_aabn();
    } else if (valgt == print) {
        udskriv();
    } else if (valgt == info) {
        vis_egenskaber();
    } else {
        // Only zoom entries remain, each carrying its level in data.
        saet_zoom(valgt->data().toInt());
    }
}

void Billedvisning::start(const Programkald &k)
{
    // Started on its own with an argument list; Korvo does not wait for it.
    if (!QProcess::startDetached(k.program, k.argumenter, k.mappe))
        meld(QStringLiteral("Programmet %1 kunne ikke startes. Vælg et andet program med Åbn med.").arg(k.program));
}

void Billedvisning::vaelg_program_og_aabn()
{
    const QString program = QFileDialog::getOpenFileName(this, QStringLiteral("Åbn med"), QStringLiteral("/usr/bin"));
    if (!program.isEmpty())
        start(files::aabn_med(program, m_sti));
}

void Billedvisning::vis_egenskaber()
{
    QDialog d(this);
    d.setWindowTitle(QStringLiteral("Egenskaber for ") + QFileInfo(m_sti).fileName());
    auto *form = new QFormLayout(&d);
    for (const Egenskab &e : filegenskaber(m_sti)) {
        auto *v = new QLabel(e.vaerdi, &d);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(e.navn + u':', v);
    }
    // This is the size of the picture held for display.
    if (!m_fuld.isNull())
        form->addRow(QStringLiteral("Billedstørrelse:"),
                     new QLabel(QStringLiteral("%1 x %2 punkter").arg(m_fuld.width()).arg(m_fuld.height()), &d));
    auto *luk = new QDialogButtonBox(QDialogButtonBox::Close, &d);
    connect(luk, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    form->addRow(luk);
    d.exec();
}

void Billedvisning::udskriv()
{
    // The picture at full size up to what the reader gives; a page needs no more.
    const QImage b = laes_billede(m_sti);
    if (b.isNull()) {
        meld(QStringLiteral("Kun billeder kan udskrives herfra. Åbn filen med et andet program med Åbn med, og udskriv "
                            "den derfra."));
        return;
    }
    QPrinter p(QPrinter::HighResolution);
    p.setDocName(QFileInfo(m_sti).fileName());
    p.setPageOrientation(b.width() > b.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog d(&p, this);
    d.setWindowTitle(QStringLiteral("Udskriv ") + QFileInfo(m_sti).fileName());
    if (d.exec() != QDialog::Accepted)
        return;
    QPainter maler;
    if (!maler.begin(&p)) {
        meld(QStringLiteral("Printeren kunne ikke startes. Vælg en anden printer, og prøv igen."));
        return;
    }
    // Centres the picture on the page with its aspect kept. Setting the window to the image's
    // rectangle makes image coordinates map onto that viewport. For example, a 9000 x 6000 page
    // and a 3000 x 1500 image give 9000 x 4500, placed 750 down.
    const QRect side = maler.viewport();
    QSize s = b.size();
    s.scale(side.size(), Qt::KeepAspectRatio);
    maler.setViewport(side.x() + (side.width() - s.width()) / 2, side.y() + (side.height() - s.height()) / 2, s.width(),
                      s.height());
    maler.setWindow(b.rect());
    maler.drawImage(0, 0, b);
    maler.end();
}

void Billedvisning::saet_baggrund(int farve)
{
    static const char *const farver[] = {"white", "#808080", "black"};
    // An out-of-range value is clamped to white or black.
    m_omraade->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }")
                                 .arg(QLatin1String(farver[qBound(0, farve, 2)])));
}

void Billedvisning::meld(const QString &tekst)
{
    // Without a message sink, failures are not reported.
    if (m_meddelelser)
        m_meddelelser->advarsel(tekst);
}

} // namespace korvo::files::ui

#include "Billedvisning.moc"
