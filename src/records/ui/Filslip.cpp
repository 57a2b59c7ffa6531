/*
 * Catches drags of local files over a record window and hands the dropped paths to an attachment
 * target. The filter is a child of the window and is installed on the window and every widget
 * below it, including widgets added later. The target function is called on every event, so the
 * target can change or be absent between drags.
 */
#include "records/ui/Filslip.h"

#include <QChildEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace korvo::records {

Filslip::Filslip(int tabel, QWidget *vindue, std::function<Filtilknytning *()> maal)
    : QObject(vindue)
    , m_tabel(tabel)
    , m_maal(std::move(maal))
{
    vindue->setAcceptDrops(true);
    overvaag(vindue);
}

void Filslip::overvaag(QObject *o)
{
    // A non-widget child is skipped together with all its own children.
    if (!o->isWidgetType())
        return;
    o->installEventFilter(this);
    for (QObject *b : o->children())
        overvaag(b);
}

QStringList Filslip::lokale_filer(const QMimeData *d)
{
    QStringList ud;
    if (!d || !d->hasUrls())
        return ud;
    for (const QUrl &u : d->urls())
        if (u.isLocalFile() && !u.toLocalFile().isEmpty())
            ud << u.toLocalFile();
    return ud;
}

bool Filslip::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    case QEvent::ChildAdded:
        // Fields made later (element lists, table view) are watched as well.
        overvaag(static_cast<QChildEvent *>(e)->child());
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *d = static_cast<QDragMoveEvent *>(e);
        // Without a target or local files, the event goes on to the field unchanged.
        if (!m_maal || !m_maal() || lokale_filer(d->mimeData()).isEmpty())
            break;
        d->setDropAction(Qt::CopyAction);
        d->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *d = static_cast<QDropEvent *>(e);
        const QStringList stier = lokale_filer(d->mimeData());
        Filtilknytning *maal = m_maal ? m_maal() : nullptr;
        if (!maal || stier.isEmpty())
            break;
        d->setDropAction(Qt::CopyAction);
        d->accept();
        // The drop is accepted before attaching. Returning true keeps the field from also taking
        // the drop.
        maal->tilknyt(m_tabel, stier);
        return true;
    }
    default: break;
    }
    return QObject::eventFilter(o, e);
}

} // namespace korvo::records
