// The report of imported place names: "Ret definition" opens the place window on the place.
#pragma once

#include "registers/Registerbruger.h"

#include <QDialog>

#include <functional>

class QTextBrowser;

namespace korvo::db {
class Database;
}

namespace korvo::registers {

class FormStedrapport : public QDialog
{
    Q_OBJECT

public:
    FormStedrapport(db::Database &db, Registerbruger &bruger, const QString &html, QWidget *parent = nullptr);
    // "Vis … forekomster": the records of table tabel that use the place; empty: not offered.
    std::function<void(int tabel, const QString &navn)> vis_forekomster;
    QTextBrowser *visning() const { return m_visning; }

private:
    void link(const QUrl &url);

    db::Database &m_db;
    Registerbruger &m_bruger;
    QTextBrowser *m_visning;
};

} // namespace korvo::registers
