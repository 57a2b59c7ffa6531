// The lines of an element field in the order they are shown, numbered from 1, with what each line
// shows (an event heading, an element, an owner-level row) and where its text starts, so a click
// or a move command finds the row under it. Lines are appended while the field is written.
#pragma once

#include <QList>
#include <QString>

namespace korvo::elements {

struct Linje
{
    int art = 0; // element kind; -2 for an event heading
    qint64 autonr = 0; // the row the line shows
    QString overskrift; // event headings: the art's name, + " (Adm)"
    int ejertabel = 0; // owner-level rows: the owner's TableNumber
    int start = 0; // character position where the line starts in the field's text
    qint64 visnummer = 0; // the row's display number as read
    bool primaer = false; // collection links: the primary link
    // false for a row the reader may not see: it has no place in the text, but the move commands
    // number it with its siblings all the same.
    bool synlig = true;
};

class Linjeliste
{
public:
    // Appends a line; returns its number.
    int tilfoej(const Linje &l);
    void ryd();

    int antal() const { return int(m_linjer.size()); }
    bool tom() const { return m_linjer.isEmpty(); }
    // Line nr (1 … antal); throws KorvoFejl outside.
    const Linje &linje(int nr) const;
    const QList<Linje> &linjer() const { return m_linjer; }

    // The visible line whose text holds character position pos; 0 when there is none.
    int linje_ved(int position) const;
    // The line showing the row; 0 when there is none.
    int find(int art, qint64 autonr) const;
    // For an element line, the event heading above it; 0 when there is none.
    int begivenhed_for(int nr) const;

    // The selected line (0: none), kept beside the list so a redraw can select it again.
    int valgt() const { return m_valgt; }
    void vaelg(int nr) { m_valgt = (nr >= 1 && nr <= antal()) ? nr : 0; }

private:
    QList<Linje> m_linjer;
    int m_valgt = 0;
};

} // namespace korvo::elements
