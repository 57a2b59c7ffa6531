/*
 * Builds the about box from the log-in window and hides its status label. A LukVedTryk filter is
 * parented to the window, so any key or mouse press closes the box.
 */
#include "app/ui/OmKorvo.h"

#include "app/ui/FormSplash.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace korvo::app {

LukVedTryk::LukVedTryk(QWidget *vindue)
    : QObject(vindue)
    , m_vindue(vindue)
{
    vindue->installEventFilter(this);
    // Only the children that exist now get the filter. Widgets added later are not watched.
    for (QWidget *w : vindue->findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool LukVedTryk::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    // Returning true swallows the press, so it never reaches the widget under it.
    case QEvent::MouseButtonPress: m_vindue->close(); return true;
    default: return QObject::eventFilter(o, e);
    }
}

FormSplash *lav_om_korvo(platform::Meddelelser &m, const QString &titel, const QString &adgang, QWidget *parent)
{
    auto *f = new FormSplash(QStringLiteral(KORVO_VERSION), m, parent);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->setWindowTitle(QStringLiteral("Om Korvo"));
    f->saet_titel(titel);
    f->saet_adgang(adgang);
    if (auto *status = f->findChild<QLabel *>(QStringLiteral("statusLabel")))
        status->hide();
    new LukVedTryk(f);
    return f;
}

} // namespace korvo::app
