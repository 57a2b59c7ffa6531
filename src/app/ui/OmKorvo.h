// "&Om Korvo": the log-in window shown as an about box: version, title and database access,
// without the status line; any key or click closes it.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace korvo::platform {
class Meddelelser;
}

namespace korvo::app {

class FormSplash;

// Closes the window on the first key or mouse press in it or its children.
class LukVedTryk : public QObject
{
public:
    explicit LukVedTryk(QWidget *vindue);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *m_vindue;
};

// Makes the about box (not shown).
FormSplash *lav_om_korvo(platform::Meddelelser &m, const QString &titel, const QString &adgang, QWidget *parent);

} // namespace korvo::app
