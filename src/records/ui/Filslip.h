// Files dropped on a record window are attached to its record. The file archive lies above the
// records, so the program hands in what does the attaching.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

namespace korvo::records {

class Filtilknytning
{
public:
    virtual ~Filtilknytning() = default;
    // Attaches the files (absolute local paths, in drop order) to the current record of the table.
    virtual void tilknyt(int tabel, const QStringList &stier) = 0;
};

// Watches a record window and every field in it: a drag of local files is taken from the fields
// (which would paste the paths as text) and its files handed on. Other drags pass untouched.
class Filslip : public QObject
{
public:
    Filslip(int tabel, QWidget *vindue, std::function<Filtilknytning *()> maal);

    // The local files of a drag; links to anything else are left out.
    static QStringList lokale_filer(const QMimeData *d);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void overvaag(QObject *o);

    int m_tabel;
    std::function<Filtilknytning *()> m_maal;
};

} // namespace korvo::records
