/*
 * Keeps the notes pad's HTML in the file at sti: it is read when the widget is made and written
 * back whole by gem, which tilfoej calls after each addition.
 */
#include "app/ui/FormBlok.h"

#include "app/Noter.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace korvo::app {

FormBlok::FormBlok(const QString &sti, QWidget *parent)
    : QWidget(parent)
    , m_sti(sti)
    , m_tekst(new QTextEdit(this))
{
    setObjectName(QStringLiteral("FormBlok"));
    setWindowTitle(QStringLiteral("Notesblok"));
    m_tekst->setObjectName(QStringLiteral("RichTextBlok"));
    auto *lag = new QVBoxLayout(this);
    lag->setContentsMargins(0, 0, 0, 0);
    lag->addWidget(m_tekst);
    const QString html = laes_noter(sti);
    if (!html.isEmpty())
        m_tekst->setHtml(html);
}

void FormBlok::gem() const
{
    gem_noter(m_sti, m_tekst->toHtml());
}

void FormBlok::tilfoej(const QString &html)
{
    QTextCursor c(m_tekst->document());
    c.movePosition(QTextCursor::End);
    // A new block starts only when the pad already has text, so the first addition does not open
    // with an empty line.
    if (!m_tekst->document()->isEmpty())
        c.insertBlock();
    c.insertHtml(html);
    gem();
}

} // namespace korvo::app
