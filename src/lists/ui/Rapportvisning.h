// A written HTML report, shown read-only until the report window takes it over. Links are shown,
// never followed.
#pragma once

#include <QDialog>

namespace korvo::lists {

class Rapportvisning : public QDialog
{
    Q_OBJECT

public:
    explicit Rapportvisning(const QString &sti, QWidget *parent = nullptr);
};

} // namespace korvo::lists
