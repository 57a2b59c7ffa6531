// Runs korvo-admin in process and keeps its exit code and what it printed.
#pragma once

#include "programs/AdminKommandoer.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace korvo::test {

struct Koersel
{
    int kode;
    QString ud;
    QString fejl;
};

inline Koersel koer(const QStringList &arg)
{
    QString ud, fejl;
    QTextStream u(&ud), f(&fejl);
    const int kode = admin::koer(arg, u, f);
    return {kode, ud, fejl};
}

} // namespace korvo::test
