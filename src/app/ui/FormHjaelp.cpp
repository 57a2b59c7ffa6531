/*
 * Loads the help page into a text browser that fills the whole widget. vis checks that the
 * address's local file exists before loading it, and otherwise puts a plain note with the
 * looked-for path in its place.
 */
#include "app/ui/FormHjaelp.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace korvo::app {

FormHjaelp::FormHjaelp(QWidget *parent)
    : QWidget(parent)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("FormHjaelp"));
    setWindowTitle(QStringLiteral("Hjælp"));
    m_browser->setObjectName(QStringLiteral("hjaelpTekst"));
    // Links out of the page open in the user's browser; anchors stay here.
    m_browser->setOpenExternalLinks(true);
    auto *lag = new QVBoxLayout(this);
    lag->setContentsMargins(0, 0, 0, 0);
    lag->addWidget(m_browser);
}

void FormHjaelp::vis(const QUrl &adresse)
{
    const QString fil = adresse.toLocalFile();
    // A non-local address gives an empty path, which never exists, so it also ends here with the
    // note.
    if (!QFileInfo::exists(fil)) {
        m_browser->setPlainText(QStringLiteral("Hjælpen findes ikke i %1").arg(QDir::toNativeSeparators(fil)));
        return;
    }
    m_browser->setSource(adresse);
}

} // namespace korvo::app
