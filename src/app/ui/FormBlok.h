// "Notesblok": the notes pad, one rich-text box that fills the window. Its text is read from the
// notes file when the window is made and written back when the program ends and whenever
// another part of the program adds to it.
#pragma once

#include <QWidget>

class QTextEdit;

namespace korvo::app {

class FormBlok : public QWidget
{
    Q_OBJECT

public:
    FormBlok(const QString &sti, QWidget *parent = nullptr);

    QTextEdit *tekst() const { return m_tekst; }
    const QString &sti() const { return m_sti; }
    // Throws KorvoFejl when the file cannot be written.
    void gem() const;
    // Adds a paragraph of HTML at the end and saves.
    void tilfoej(const QString &html);

private:
    QString m_sti;
    QTextEdit *m_tekst;
};

} // namespace korvo::app
