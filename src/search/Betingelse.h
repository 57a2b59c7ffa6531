// A search condition as a structure rather than SQL text: the terms of a criterion box in the
// order they were typed, or several such conditions that must all hold. It renders two ways:
// the text users see (field header tooltips, the change log) and SQL whose values are all
// bound parameters, so nothing a user typed ever becomes SQL text.
#pragma once

#include "search/Kolonne.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace korvo::search {

enum class Sammenligning {
    Moenster, // text with * and ? as wildcards
    Lig,
    Forskellig,
    Mindre,
    MindreEllerLig,
    Stoerre,
    StoerreEllerLig,
    Tom, // no value
    IkkeTom,
};

// What kind of value a term compares with; it decides how the comparison is written in SQL.
enum class Vaerdiart {
    Tekst, // QString, compared case-insensitively the Danish way
    Tal, // qint64 or double
    Dato, // QDate; a date covers its whole day, whatever time a row holds
    JaNej, // bool
    Kode, // int: the stored number of a list entry
    // A period of DateNumbers (QVariantList: start, end; 0 an open start, 0 or 1000000 an open
    // end) that a dating overlaps; the column names the period table, whose dato1 and dato2
    // are compared.
    Periode,
};

// One term's condition on one column.
struct Led
{
    Kolonne kolonne;
    Sammenligning sammenligning = Sammenligning::Lig;
    Vaerdiart art = Vaerdiart::Tekst;
    QVariant vaerdi;
    QString vist; // the condition after the column as users see it: " Like '*kirke*'", "> 1990"
};

enum class Forbinder { Ingen, Og, Eller };

// The connector as users see it: " and ", " or ", or nothing.
QString forbinder_tekst(Forbinder f);

// A term in a box's expression, with the words typed before it.
struct Udtryksled
{
    Forbinder forbinder = Forbinder::Ingen;
    int ikke = 0; // how many times "not" was typed before the term
    bool ikke_ved_betingelsen = false; // text terms show the last "not" between column and condition
    Led led;
};

// SQL text with ?N placeholders and the values to bind to them, in order.
struct Sql
{
    QString tekst;
    QVariantList vaerdier;
};

class Betingelse
{
public:
    Betingelse() = default;
    // The terms of one box in typed order: one flat expression, so "and" binds before "or".
    explicit Betingelse(std::vector<Udtryksled> led);
    // All parts must hold. In SQL each part is put in parentheses when there is more than one,
    // so an "or" inside one part can never widen another; the text users see joins them by
    // " and " as they were typed, without parentheses.
    static Betingelse alle(const std::vector<Betingelse> &dele);
    // A single comparison made by the program, not typed: column = number.
    static Betingelse kode(const Kolonne &kolonne, int vaerdi);

    bool tom() const { return m_led.empty() && m_dele.empty(); }
    QString vis() const;
    // The condition with its placeholders numbered from foerste_parameter.
    Sql sql(int foerste_parameter = 1) const;

    // A copy where every column now named navn (its alias, else its table; case ignored) is
    // named alias: how a condition follows its table into a join under another name.
    Betingelse med_alias(const QString &navn, const QString &alias) const;
    std::vector<Kolonne> kolonner() const;

    const std::vector<Udtryksled> &led() const { return m_led; }
    const std::vector<Betingelse> &dele() const { return m_dele; }

private:
    void sql_ind(Sql &ud, int &naeste) const;

    std::vector<Udtryksled> m_led; // a flat expression …
    std::vector<Betingelse> m_dele; // … or two or more conditions joined by "and"
};

// a and b; either may be empty.
Betingelse og(const Betingelse &a, const Betingelse &b);

} // namespace korvo::search
