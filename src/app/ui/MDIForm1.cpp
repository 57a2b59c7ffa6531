#include "app/ui/MDIForm1.h"

#include <QMdiArea>
#include <QStatusBar>

namespace korvo::app {

MDIForm1::MDIForm1(const QString &titel, QWidget *parent)
    : QMainWindow(parent)
    , m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(m_mdi);
    statusBar()->setObjectName(QStringLiteral("statusLinje"));
    saet_titel(titel);
    resize(1200, 800);
}

void MDIForm1::saet_titel(const QString &titel)
{
    setWindowTitle(QStringLiteral("Korvo  -  ") + titel);
}

} // namespace korvo::app
