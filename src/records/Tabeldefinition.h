// What a record window of each main table selects and how it is ordered, and the kind of each
// column (number, yes/no, date, text) that decides its value text.
#pragma once

#include "records/Vaerditekst.h"

#include <QString>
#include <QVariantList>

namespace korvo::records {

// A WHERE condition with its bound values; empty sql means none.
struct Filter
{
    QString sql;
    QVariantList parametre;
    bool tom() const { return sql.isEmpty(); }
};

QString basisselect(int tabel);
QString standardorden(int tabel);
Kolonneart kolonneart(const QString &tabel, const QString &kolonne);

} // namespace korvo::records
