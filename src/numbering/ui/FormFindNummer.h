// "Find gyldigt nummer": proposes free numbers between a start and an end for a field whose
// typed number is taken. The caller says where the used numbers come from.
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace korvo::platform {
class Meddelelser;
}

namespace korvo::numbering {

class FormFindNummer : public QDialog
{
    Q_OBJECT

public:
    // brugte: the used numbers from start (to slut, 0 = no end), ascending. start: the field's number.
    FormFindNummer(std::function<QList<qint64>(qint64 start, qint64 slut)> brugte, qint64 start,
                   platform::Meddelelser &med, QWidget *parent = nullptr);
    qint64 valgt() const { return m_valgt; }

private:
    void soeg();
    void ok();

    std::function<QList<qint64>(qint64, qint64)> m_brugte;
    platform::Meddelelser &m_med;
    QLineEdit *m_start;
    QLineEdit *m_slut;
    QPushButton *m_soeg;
    QListWidget *m_liste;
    qint64 m_valgt = 0;
};

} // namespace korvo::numbering
