// The template windows of journals (the user's own template), material and collections: the
// generic record form over the template table, with the auto-choice box and the way to the
// chooser. Only the owner edits a material or collection template; others see it greyed.
#pragma once

#include "numbering/ui/FormTilfoej.h"

#include <QDialog>

#include <memory>

class QCheckBox;

namespace korvo::records {
class Postvindue;
struct Omgivelser;
} // namespace korvo::records

namespace korvo::numbering {

class FormSkabelon : public QDialog
{
    Q_OBJECT

public:
    // tabel 14, 15 or 16. basis: the user, rights, names and messages of the record windows.
    // skabelon: the template to show, 0 for the user's current one.
    FormSkabelon(int tabel, const records::Omgivelser &basis, const Vaelgermiljoe &miljoe, const QString &skrifttype,
                 int skriftstoerrelse, qint64 skabelon = 0, QWidget *parent = nullptr);
    ~FormSkabelon() override;

    records::Postvindue &kontrol() { return *m_kontrol; }

private:
    void vis_titel();
    bool gem_hvis_snavset();
    void ok();
    void skabeloner();

    int m_tabel;
    Vaelgermiljoe m_m;
    std::unique_ptr<records::Postvindue> m_kontrol;
    QCheckBox *m_auto = nullptr;
};

} // namespace korvo::numbering
