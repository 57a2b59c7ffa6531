// "Hjælp": the help page in a browser window (window 11 of the window bar), moved to a topic's
// anchor when the user asks or when help follows the user.
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace korvo::app {

class FormHjaelp : public QWidget
{
    Q_OBJECT

public:
    explicit FormHjaelp(QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }
    // Shows the page at the address's anchor; a missing page says where it was looked for.
    void vis(const QUrl &adresse);

private:
    QTextBrowser *m_browser;
};

} // namespace korvo::app
