/*
 * Runs korvo-admin: drops the program name from the arguments and exits with koer's result.
 */
#include "programs/AdminKommandoer.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream ud(stdout);
    QTextStream fejl(stderr);
    QStringList argumenter = QCoreApplication::arguments();
    argumenter.removeFirst();
    return korvo::admin::koer(argumenter, ud, fejl);
}
