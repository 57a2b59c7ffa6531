/*
 * Serves a table view from a record window (Postvindue): each column is a shown field and each row
 * a record of the window's record set. Rows are read through a clone of that set, so scrolling
 * never moves the window's own position. Rows are read in pages of Sidestoerrelse and cached in
 * m_sider. The window's signals rebuild the model on a new selection, drop the pages of the rows
 * left and reached, and refresh a single cell when a field changes. The current row shows and
 * edits the window's live fields instead of the cached copy. Column widths are kept per user and
 * table in brugeroplysninger.
 */
#include "records/Tabelmodel.h"

#include "db/Database.h"
#include "db/Recordset.h"
#include "db/Skema.h"
#include "db/SqlTekst.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "records/Postvindue.h"
#include "records/Tabelroller.h"

#include <algorithm>

namespace korvo::records {

namespace {

// 48 pages of 64 rows is 3,072 rows. When a 49th page is needed, every cached page is dropped, not
// just the oldest.
constexpr int HoejstAntalSider = 48; // about 3,000 rows kept; scrolling further reads again

// The setting's Type text for each table; table 4, for example, gives "kolonnebredder 4". Reading
// and saving must build the same text.
QString kolonnebreddetype(int tabel)
{
    return QStringLiteral("kolonnebredder %1").arg(tabel);
}

// The table a list field's count is read from, by the field's caption; empty when it has none.
QString antalstabel(const QString &overskrift)
{
    // Captions are compared in lower case. A list field whose caption is none of these shows no
    // count.
    const QString o = overskrift.toLower();
    if (o == QLatin1String("begivenheder"))
        return QStringLiteral("Begivenheder");
    if (o == QLatin1String("samlinger"))
        return QStringLiteral("Tilknytninger");
    if (o == QLatin1String("adresser") || o == QLatin1String("kontaktadresser"))
        return QStringLiteral("Adresser");
    return {};
}

} // namespace

// A count of 0 or less gives an empty cell. Otherwise "er" is appended to the lower-cased caption
// unless it already ends in "er": 3 with "Begivenheder" gives "3 begivenheder".
QString antalstekst(int antal, const QString &overskrift)
{
    if (antal <= 0)
        return {};
    QString navn = overskrift.toLower();
    if (!navn.endsWith(QLatin1String("er")))
        navn += QStringLiteral("er");
    return QString::number(antal) + QLatin1Char(' ') + navn;
}

// Only the setting with the lowest Autonr is read, which is the same row gem_kolonnebredder
// updates. Widths are separated by ';' and empty parts are skipped, so "80;;120" gives {80, 120}.
QList<int> gemte_kolonnebredder(db::Database &db, int bruger, int tabel)
{
    const QString t = db::felt_tekst(
        db.vaerdi(QStringLiteral("SELECT Indstilling FROM brugeroplysninger WHERE Type = ?1 AND Bruger = ?2 "
                                 "ORDER BY Autonr LIMIT 1"),
                  {kolonnebreddetype(tabel), bruger}));
    QList<int> ud;
    for (const QString &d : t.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int b = d.trimmed().toInt(&ok);
        if (!ok || b < 0)
            return {}; // a damaged setting gives the standard widths, not half of them
        ud << b;
    }
    return ud;
}

void gem_kolonnebredder(db::Database &db, int bruger, int tabel, const QList<int> &bredder)
{
    QStringList dele;
    for (const int b : bredder)
        dele << QString::number(b);
    // The lookup and the write run in one transaction. The row found is the one updated; when
    // there is no row, a new one is inserted.
    db.transaktion([&] {
        const QVariant nr = db.vaerdi(QStringLiteral("SELECT Autonr FROM brugeroplysninger WHERE Type = ?1 AND "
                                                     "Bruger = ?2 ORDER BY Autonr LIMIT 1"),
                                      {kolonnebreddetype(tabel), bruger});
        if (nr.isValid())
            db.udfoer(QStringLiteral("UPDATE brugeroplysninger SET Indstilling = ?1 WHERE Autonr = ?2"),
                      {dele.join(QLatin1Char(';')), nr});
        else
            db.udfoer(QStringLiteral("INSERT INTO brugeroplysninger (Type, Bruger, Indstilling) VALUES (?1, ?2, ?3)"),
                      {kolonnebreddetype(tabel), bruger, dele.join(QLatin1Char(';'))});
    });
}

// m_felter is filled only here, from the fields shown when the model is made.
Tabelmodel::Tabelmodel(Postvindue &kontrol, QObject *parent)
    : QAbstractTableModel(parent)
    , m_kontrol(kontrol)
{
    for (const Feltvisning &f : kontrol.felter())
        if (f.def.vises())
            m_felter.push_back(f.def.nummer);
    // A new selection rebuilds the whole model. Showing another record or changing a field only
    // refreshes rows or cells.
    connect(&kontrol, &Postvindue::saet_aabnet, this, &Tabelmodel::genlaes);
    connect(&kontrol, &Postvindue::post_vist, this, &Tabelmodel::post_vist);
    connect(&kontrol, &Postvindue::felt_aendret, this, &Tabelmodel::felt_aendret);
    connect(&kontrol, &Postvindue::felt_tekst_rettet, this, &Tabelmodel::felt_aendret);
    genlaes();
}

Tabelmodel::~Tabelmodel() = default;

int Tabelmodel::felt(int kolonne) const
{
    return kolonne >= 0 && kolonne < int(m_felter.size()) ? m_felter[size_t(kolonne)] : -1;
}

int Tabelmodel::kolonne(int felt) const
{
    for (size_t i = 0; i < m_felter.size(); ++i)
        if (m_felter[i] == felt)
            return int(i);
    return -1;
}

// This moves the clone, not the window, so reading a row's key leaves the shown record alone. A
// row whose record is gone gives 0.
qint64 Tabelmodel::noegle(int raekke) const
{
    if (!m_klon || raekke < 0 || raekke >= m_antal)
        return 0;
    m_klon->saet_absolut_position(raekke);
    return m_klon->har_aktuel_post() ? m_klon->vaerdi(QStringLiteral("autonr")).toLongLong() : 0;
}

// Sets the window's find key to the row's autonr and presses the save button. If navigation is
// refused, the old find key is put back. m_aktuel is not set here; it follows the window's
// post_vist signal.
bool Tabelmodel::vaelg_raekke(int raekke)
{
    if (raekke == m_aktuel)
        return true;
    const qint64 n = noegle(raekke);
    if (n <= 0)
        return false;
    const qint64 foer = m_kontrol.find_autonr();
    m_kontrol.saet_find_autonr(n);
    if (!m_kontrol.naviger(Gem)) {
        m_kontrol.saet_find_autonr(foer);
        return false;
    }
    return true;
}

int Tabelmodel::aktuel_raekke() const
{
    return m_aktuel;
}

bool Tabelmodel::datakolonne(int kolonne) const
{
    const Feltvisning *f = m_kontrol.felt(felt(kolonne));
    return f && !meta::fyldes_fra_elementtabel(f->def.type);
}

// Only data columns whose schema type is Lang or Heltal get weight 1. Element lists, unknown
// fields and every other type get 2.
int Tabelmodel::vaegt(int kolonne) const
{
    const Feltvisning *f = m_kontrol.felt(felt(kolonne));
    if (!f || !datakolonne(kolonne))
        return 2;
    const db::KolonneDef *k
        = db::find_kolonne(meta::tabelnavn(m_kontrol.tabel(), meta::Navneform::Databasetabel), f->def.kolonne);
    return k && (k->type == db::KolonneType::Lang || k->type == db::KolonneType::Heltal) ? 1 : 2;
}

// m_aktuel is the window's 1-based position minus one, so position 0 gives -1.
void Tabelmodel::genlaes()
{
    beginResetModel();
    m_sider.clear();
    m_klon.reset();
    if (db::Recordset *rs = m_kontrol.recordset())
        m_klon = std::make_unique<db::Recordset>(rs->klon());
    m_antal = m_klon ? m_klon->antal() : 0;
    m_aktuel = m_kontrol.position() - 1;
    endResetModel();
}

// Drops the whole page that holds the row; row 130, for example, drops page 2 (rows 128 to 191).
// The view is then told to ask for the row again.
void Tabelmodel::glem_raekke(int raekke)
{
    if (raekke < 0 || raekke >= m_antal)
        return;
    m_sider.remove(raekke / Sidestoerrelse);
    Q_EMIT dataChanged(index(raekke, 0), index(raekke, columnCount() - 1));
}

void Tabelmodel::post_vist()
{
    // The row left may have been saved, and the row shown may have changed meanwhile: both are
    // read again.
    const int foer = m_aktuel;
    m_aktuel = m_kontrol.position() - 1;
    glem_raekke(foer);
    if (m_aktuel != foer)
        glem_raekke(m_aktuel);
}

// Only the current row's cell for that field is refreshed. A field with no column is ignored.
void Tabelmodel::felt_aendret(int nr)
{
    const int k = kolonne(nr);
    if (m_aktuel >= 0 && k >= 0)
        Q_EMIT dataChanged(index(m_aktuel, k), index(m_aktuel, k));
}

// A cached page is returned as it is. Otherwise the page is read through the clone, lookup cells
// and list counts are filled in afterwards, and the page is cached under its number.
const Tabelmodel::Side &Tabelmodel::side(int nr) const
{
    const auto it = m_sider.constFind(nr);
    if (it != m_sider.cend())
        return *it;
    if (m_sider.size() >= HoejstAntalSider)
        m_sider.clear();
    ++m_laeste_sider;
    // One read transaction for the page: the shared lock is taken once, not once per statement,
    // and is given back before the page is shown.
    struct Laesning
    {
        db::Database &db;
        // When the caller already holds a transaction, no BEGIN or COMMIT is issued, so the
        // caller's transaction is not ended here.
        const bool egen = !db.i_transaktion();
        explicit Laesning(db::Database &d)
            : db(d)
        {
            if (egen)
                db.udfoer(QStringLiteral("BEGIN"));
        }
        ~Laesning()
        {
            try {
                // The error is swallowed because the COMMIT runs in a destructor, which must not
                // throw.
                if (egen && db.i_transaktion())
                    db.udfoer(QStringLiteral("COMMIT"));
            } catch (const KorvoFejl &) {
                // Ending a read cannot lose anything.
            }
        }
    } laesning(m_kontrol.db());
    Side s;
    const int fra = nr * Sidestoerrelse;
    // The last page is short: with 150 rows, page 2 covers rows 128 to 149.
    const int til = std::min(m_antal, fra + Sidestoerrelse);
    QVariantList noegler;
    QHash<qint64, int> raekke_af;
    // Cells whose text is a register's name are filled after the rows, one lookup per column:
    // the keys of each such column, per row of the page (0 for none).
    std::vector<QList<qint64>> opslag(m_felter.size());
    std::vector<bool> slaas_op(m_felter.size(), false);
    for (size_t k = 0; k < m_felter.size(); ++k) {
        const Feltvisning *f = m_kontrol.felt(m_felter[k]);
        // Whether a column's text comes from a lookup is decided once per page, not once per row.
        slaas_op[k] = f && m_kontrol.opslagsfelt(*f, *m_klon);
    }
    for (int r = fra; r < til; ++r) {
        QStringList celler;
        m_klon->saet_absolut_position(r);
        // A row whose record is gone stays in the page with empty cells and adds no key, so the
        // counts skip it.
        const bool findes = m_klon->har_aktuel_post();
        for (size_t k = 0; k < m_felter.size(); ++k) {
            const Feltvisning *f = m_kontrol.felt(m_felter[k]);
            if (slaas_op[k])
                opslag[k] << (findes ? m_kontrol.cellenoegle(*f, *m_klon) : 0);
            celler << (f && findes && !slaas_op[k] ? m_kontrol.celletekst(*f, *m_klon) : QString());
        }
        if (findes) {
            const qint64 n = m_klon->vaerdi(QStringLiteral("autonr")).toLongLong();
            raekke_af.insert(n, r - fra);
            noegler << n;
        }
        s.raekker.push_back(std::move(celler));
    }
    for (size_t k = 0; k < m_felter.size(); ++k) {
        if (!slaas_op[k])
            continue;
        // Keys are sorted and made unique so each value is asked for only once. A key of 0, or one
        // with no text, leaves the cell empty.
        QList<qint64> forskellige = opslag[k];
        std::sort(forskellige.begin(), forskellige.end());
        forskellige.erase(std::unique(forskellige.begin(), forskellige.end()), forskellige.end());
        const QHash<qint64, QString> tekster = m_kontrol.opslagstekster(*m_kontrol.felt(m_felter[k]), forskellige);
        for (qsizetype i = 0; i < opslag[k].size(); ++i)
            s.raekker[size_t(i)][qsizetype(k)] = tekster.value(opslag[k].at(i));
    }
    // List fields: one grouped count per field for the whole page.
    for (size_t k = 0; k < m_felter.size() && !noegler.isEmpty(); ++k) {
        const Feltvisning *f = m_kontrol.felt(m_felter[k]);
        if (!f || !meta::fyldes_fra_elementtabel(f->def.type))
            continue;
        const QString tabel = antalstabel(f->def.overskrift);
        if (tabel.isEmpty())
            continue;
        // Placeholders start at ?2 because ?1 is the table number; 3 keys give "?2,?3,?4".
        QStringList pladser;
        for (int i = 0; i < noegler.size(); ++i)
            pladser << QStringLiteral("?%1").arg(i + 2);
        db::Saetning q(m_kontrol.db(),
                       QStringLiteral("SELECT post, count(*) FROM %1 WHERE tabel = ?1 AND post IN (%2) "
                                      "GROUP BY post")
                           .arg(tabel, pladser.join(QLatin1Char(','))),
                       true); // the same text for every full page
        q.bind(1, m_kontrol.tabel());
        for (int i = 0; i < noegler.size(); ++i)
            q.bind(i + 2, noegler.at(i));
        // Only records with at least one row come back. Records without elements keep an empty
        // cell, as antalstekst gives for 0.
        while (q.trin()) {
            const auto r = raekke_af.constFind(q.heltal(0));
            if (r != raekke_af.cend())
                s.raekker[size_t(*r)][qsizetype(k)] = antalstekst(int(q.heltal(1)), f->def.overskrift);
        }
    }
    return *m_sider.insert(nr, std::move(s));
}

int Tabelmodel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_antal;
}

int Tabelmodel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_felter.size());
}

// Rows beyond m_antal and columns beyond the field count give nothing.
QVariant Tabelmodel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_antal || index.column() >= columnCount())
        return {};
    const Feltvisning *f = m_kontrol.felt(felt(index.column()));
    if (!f)
        return {};
    // A row counts as current only for data columns, and only while the window holds a record.
    // Element lists always come from the page.
    const bool aktuel = index.row() == m_aktuel && m_kontrol.har_post() && datakolonne(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The current record shows what its fields hold now, typed changes included.
        if (aktuel)
            return f->tekst;
        // The page is read on demand inside a const method, which is why m_sider and
        // m_laeste_sider are mutable.
        return side(index.row() / Sidestoerrelse).raekker[size_t(index.row() % Sidestoerrelse)].at(index.column());
    case Qt::TextAlignmentRole:
        return int(f->def.type == meta::Felttype::Identnummer ? Qt::AlignRight | Qt::AlignTop
                                                              : Qt::AlignLeft | Qt::AlignTop);
    case FarveRolle:
        // The colour is packed as 0xRRGGBB: red 255, green 128, blue 0 gives 0xFF8000. A white
        // background gives no value.
        if (aktuel && f->baggrund() != Hvid)
            return (uint(f->baggrund().roed) << 16) | (uint(f->baggrund().groen) << 8) | uint(f->baggrund().blaa);
        return {};
    // Entries are given for choice and year fields in every row, not just the current one.
    case ValgRolle: {
        if (f->def.type != meta::Felttype::Valgliste && f->def.type != meta::Felttype::Aarstal)
            return {};
        QVariantList ud;
        for (const Valgmulighed &v : f->valg)
            ud << QVariant(QVariantList {v.tekst, v.data});
        return ud;
    }
    case ValgtRolle: return aktuel ? QVariant(f->valgt) : QVariant();
    case MemoRolle: return f->memo;
    default: return {};
    }
}

QVariant Tabelmodel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Row headers are 1-based row numbers.
    if (orientation == Qt::Vertical)
        return section + 1;
    const Feltvisning *f = m_kontrol.felt(felt(section));
    return f ? f->def.overskrift : QString();
}

Qt::ItemFlags Tabelmodel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Feltvisning *f = m_kontrol.felt(felt(index.column()));
    // Only the record the window shows is edited, through its field.
    if (f && index.row() == m_aktuel && m_kontrol.har_post() && datakolonne(index.column()) && !f->skrivebeskyttet)
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool Tabelmodel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // flags is checked again so that only an editable cell in the current row is written. That
    // check also guarantees f is not null below.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int nr = felt(index.column());
    const Feltvisning *f = m_kontrol.felt(nr);
    // Choice and year fields are set by their entry's data as a number; other fields are set by
    // text.
    if (f->def.type == meta::Felttype::Valgliste || f->def.type == meta::Felttype::Aarstal)
        m_kontrol.valg_aendret(nr, value.toLongLong());
    else
        m_kontrol.tekst_aendret(nr, value.toString());
    Q_EMIT dataChanged(index, index);
    return true;
}

} // namespace korvo::records
