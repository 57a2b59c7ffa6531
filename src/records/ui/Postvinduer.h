// The record windows of the main tables in the main window, and how they follow each other:
// by journals, the journal drives its material and the material its collections; by
// collections, the collection drives its material and the material its journal.
#pragma once

#include "records/Dialogstak.h"
#include "records/Postvindue.h"
#include "records/Valgmodus.h"
#include "records/ui/Postform.h"
#include "records/ui/Postvaelger.h"

#include <QObject>

#include <map>
#include <memory>

class QMdiArea;
class QMdiSubWindow;

namespace korvo::records {

class Postform;
class Registervinduer;
class Filtilknytning;

class Postvinduer : public QObject, public Postvaelger
{
    Q_OBJECT

public:
    Postvinduer(db::Database &db, const Omgivelser &basis, QMdiArea *omraade, const QString &skrifttype,
                int skriftstoerrelse, QObject *parent = nullptr);
    ~Postvinduer() override;

    // Opens the top table of the organisation (and actors and books); the others follow.
    void aabn_alle();
    Postvindue *kontrol(int tabel) const;
    Postform *form(int tabel) const;
    QMdiSubWindow *vindue(int tabel) const;
    // Before the program closes: every edited record is offered for saving; false on cancel.
    bool tjek_alle();
    // The pending-changes sweep before a navigation in table aktuel; false when cancelled.
    bool sweep(int aktuel);
    // Whether "Fortryd" applies to the record windows now (fortryd_mulig over them all).
    bool fortryd_mulig() const;
    // Opens the event editor on the current record of the table: kind art, row autonr (0 for a
    // new one) on event begivenhed; redraws the record's events after a save.
    void rediger_begivenhed(int tabel, int art, qint64 autonr, qint64 begivenhed = 0);
    // The register windows the event editor opens (handed in by the program).
    void saet_registervinduer(Registervinduer *r) { m_registre = r; }
    // Where files dropped on journals, material, collections and books go (handed in by the program).
    void saet_filtilknytning(Filtilknytning *f) { m_filer = f; }
    // Shows the log window with the log of the current record of table t (0 to 3).
    void vis_log(int tabel);
    Dialogstak &dialoger() { return m_dialoger; }
    // The main window's menus and window bar go off while a dialog is in front.
    void saet_hovedvindue_aktiv(std::function<void(bool)> f);
    // The default display mode of element lists (0 … 3): every open window shows it at once.
    void saet_listevisning(int visning);
    // What the fields reach in the modules above the record windows (keyword lists, free numbers).
    void saet_feltkroge(const Feltkroge &k);
    // Every element list read again (after a repair), typed text left alone.
    void vis_lister();
    // Where the user was: the material when there is one, else the organisation's table.
    std::pair<int, qint64> sidste_position() const;
    // The record window (0, 1, 2, 4 or 5) the user worked in last: files attach to its record.
    int aktiv_posttabel() const { return m_aktiv_posttabel; }

    // Pick mode of the collections, actors and books windows for the event editor; the all-files
    // window chooses through the program's hook.
    bool kan_vaelge_til(int art) const override;
    std::optional<Valgmulighed> vaelg_post(QWidget *editor, int art, qint64 nr, const QString &tekst) override;
    bool vaelger(int tabel) const;
    using Filvaelger = std::function<std::optional<Valgmulighed>(QWidget *editor, qint64 nr, const QString &tekst)>;
    void saet_filvaelger(Filvaelger f) { m_filvaelger = std::move(f); }
    // Switches a window's search off while it chooses; what it answers switches it on again.
    void saet_soegningsslukker(std::function<std::function<void()>(int tabel)> f) { m_sluk_soegning = std::move(f); }

Q_SIGNALS:
    void aktiv_posttabel_skiftet(int tabel);
    // The event editor saved a file reference to file fil on the current record of the table.
    void filhenvisning_gemt(int tabel, qint64 fil);
    // An element list's menu deleted a file reference of the current record of the table.
    void filhenvisning_slettet(int tabel);
    // An element list's menu: go to a record (record references), or show one in its window.
    void gaa_til_post(int tabel, qint64 autonr);
    void vis_i_vindue(int tabel, qint64 autonr);

private:
    void foelg(Postvindue &v);
    void foelg_log(Postvindue &v);

    db::Database &m_db;
    Omgivelser m_basis;
    QMdiArea *m_omraade;
    bool m_log_vist = false;
    Dialogstak m_dialoger;
    std::function<void(bool)> m_basis_dialoger_hovedvindue;
    std::map<int, std::unique_ptr<Postvindue>> m_kontroller;
    std::map<int, Postform *> m_former;
    std::map<int, QMdiSubWindow *> m_vinduer;
    Registervinduer *m_registre = nullptr;
    Filtilknytning *m_filer = nullptr;
    int m_aktuel_tabel = 1; // the last of journals, material, collections the user worked in
    int m_aktiv_posttabel = 1;
    std::map<int, std::unique_ptr<Valgmodus>> m_valg;
    Filvaelger m_filvaelger;
    std::function<std::function<void()>(int)> m_sluk_soegning;
};

} // namespace korvo::records
