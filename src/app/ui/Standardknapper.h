// The standard buttons of message boxes, input and file dialogs read as the program writes
// them ("Annullér", "Forsøg igen"), whatever the toolkit's own translation says. Installed after
// the toolkit's Danish translation, so it is asked first.
#pragma once

#include <QTranslator>

namespace korvo::app {

class Standardknapper : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;
    QString translate(const char *kontekst, const char *kilde, const char *flertydighed = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

} // namespace korvo::app
