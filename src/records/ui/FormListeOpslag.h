// The shared look-up list: when a typed name matches several rows of a register (or several
// named periods), the user picks one here.
#pragma once

#include "records/Postvindue.h"

#include <QDialog>

class QListWidget;

namespace korvo::records {

class FormListeOpslag : public QDialog
{
    Q_OBJECT

public:
    FormListeOpslag(const QString &titel, const QList<Valgmulighed> &valg, QWidget *parent = nullptr);
    // The chosen entry's data, -1 when none.
    qint64 valgt() const;
    QString valgt_tekst() const;

private:
    QListWidget *m_liste;
};

} // namespace korvo::records
