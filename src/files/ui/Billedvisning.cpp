#include "files/ui/Billedvisning.h"

#include "files/Billeder.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <vips/vips8>

namespace korvo::files::ui {

namespace {

constexpr double faktorer[] = {0, 1, 2, 4, 8, 16, 0.5, 0.25, 0.125, 0.0625};
const char *const zoomtekster[] = {"Zoom &tilpas", "Zoom &1:1", "Zoom &2:1", "Zoom &4:1", "Zoom &8:1",
                                   "Zoom 1&6:1",   "Zoom 1:2",  "Zoom 1:4",  "Zoom 1:8",  "Zoom 1:16"};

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
    if (!st.lavet)
        return {};
    try {
        // Large originals are read through the engine, reduced to what a screen can use.
        const QByteArray s = QFile::encodeName(sti);
        vips::VImage v = vips::VImage::thumbnail(
            s.constData(), 4000, vips::VImage::option()->set("height", 4000)->set("size", VIPS_SIZE_DOWN));
        if (v.has_alpha())
            v = v.flatten(vips::VImage::option()->set("background", std::vector<double> {255, 255, 255}));
        v = v.colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR);
        if (v.bands() == 1)
            v = v.bandjoin({v, v});
        size_t n = 0;
        void *data = v.write_to_memory(&n);
        QImage b(static_cast<const uchar *>(data), v.width(), v.height(), v.width() * 3, QImage::Format_RGB888);
        QImage kopi = b.copy();
        g_free(data);
        return kopi;
    } catch (const vips::VError &) {
        vips_error_clear();
        return {};
    }
}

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
    m_fuld = QImage();
    m_sti.clear();
    m_billede->clear();
    m_billede->resize(0, 0);
    m_beskrivelse->setText(beskrivelse);
}

void Billedvisning::vis(const QString &sti, const QString &rolle, const QString &mangler)
{
    ryd();
    m_sti = sti;
    if (sti.isEmpty() || !QFileInfo::exists(sti)) {
        m_fuld = fejlbillede();
        m_beskrivelse->setText(mangler);
    } else {
        m_fuld = laes_billede(sti);
        if (m_fuld.isNull()) {
            m_fuld = fejlbillede();
            m_beskrivelse->setText(QStringLiteral("Filformat ikke understøttet"));
        } else {
            // A large original is shown reduced; the description gives its real size.
            const Billede st = billedstoerrelse(sti);
            const QSize fuld = st.lavet ? QSize(st.bredde, st.hoejde) : m_fuld.size();
            m_beskrivelse->setText(
                QStringLiteral("%1  -  %2 x %3 punkter").arg(rolle).arg(fuld.width()).arg(fuld.height()));
        }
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
    const QSize plads = m_omraade->viewport()->size() - QSize(10, 10);
    if (plads.height() < 20)
        return;
    QSize s;
    if (m_zoom == 0) {
        s = m_fuld.size();
        if (s.width() > plads.width() || s.height() > plads.height())
            s.scale(plads, Qt::KeepAspectRatio);
    } else {
        s = (QSizeF(m_fuld.size()) * faktorer[m_zoom]).toSize().expandedTo(QSize(1, 1));
    }
    m_billede->setPixmap(QPixmap::fromImage(m_fuld.scaled(
        s, Qt::KeepAspectRatio, m_zoom >= 2 && m_zoom <= 5 ? Qt::FastTransformation : Qt::SmoothTransformation)));
    m_billede->resize(s);
}

void Billedvisning::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_zoom == 0)
        skaler();
}

void Billedvisning::mouseDoubleClickEvent(QMouseEvent *e)
{
    QWidget::mouseDoubleClickEvent(e);
    saet_zoom(m_zoom == 0 ? 1 : 0);
}

void Billedvisning::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu m(this);
    QAction *aabn = m.addAction(QStringLiteral("&Åbn billede"));
    aabn->setEnabled(!m_sti.isEmpty() && QFileInfo::exists(m_sti));
    m.addSeparator();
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
    if (valgt == aabn)
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_sti));
    else
        saet_zoom(valgt->data().toInt());
}

} // namespace korvo::files::ui
