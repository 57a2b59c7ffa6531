// "Begivenheder": the editor of one event, element, collection link, address or employment.
// It builds one header and one control per field of the kind and mirrors the controller
// (Begivenhedsredigering); an event also lists its elements to add, edit and delete.
#pragma once

#include "records/Begivenhedsredigering.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QListWidget;
class QVBoxLayout;
class QWidget;

namespace korvo::records {

class Postvaelger;
class Registervinduer;

class FormBegivenhed : public QDialog
{
    Q_OBJECT

public:
    FormBegivenhed(db::Database &db, const Redigeringsomgivelser &omg, QWidget *parent = nullptr);

    // Opens kind art for row autonr (0 for a new one) on event begivenhed.
    void aabn(int art, qint64 autonr, qint64 begivenhed = 0);
    // A collection, relation and "Primær" for a search result: OK closes with the choice.
    void aabn_soegeresultat();
    Begivenhedsredigering &kontrol() { return m_kontrol; }
    // Places, categories, lookups and units are chosen and made in these windows.
    void saet_registervinduer(Registervinduer *r) { m_registre = r; }
    // Collections, actors, books and files are chosen in their record windows (pick mode).
    void saet_postvaelger(Postvaelger *p) { m_vaelger = p; }
    // Something was saved or deleted: the record window redraws its events.
    bool aendret() const { return m_aendret; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void byg();
    void vis();
    void vis_elementer();
    void ok();
    void plus(int nr);
    void slaa_op(int nr);
    void datering_bekraeftet(int nr);
    void rediger_element(int art, qint64 autonr);

    db::Database &m_db;
    Redigeringsomgivelser m_omg;
    Begivenhedsredigering m_kontrol;
    QLabel *m_etiket;
    QWidget *m_felter;
    QVBoxLayout *m_felt_layout;
    QHash<int, QWidget *> m_kontroller;
    QHash<int, QLabel *> m_hoveder;
    QWidget *m_elementboks;
    QListWidget *m_elementer;
    QComboBox *m_ny_art;
    Registervinduer *m_registre = nullptr;
    Postvaelger *m_vaelger = nullptr;
    bool m_viser = false;
    bool m_aendret = false;
};

} // namespace korvo::records
