/*
 * Shows database file records and the local file system in three windows and adds files to the
 * archive from either. Filpanel serves two of them: it pages through file rows as thumbnails,
 * shows the chosen row's details and picture, and lets the user change access or link the file.
 * Filbrowser browses folders and emits the paths the user wants added. Filvinduer owns all three
 * and sends browser requests to a panel. Added paths go through droppede_filer, then tilfoej or
 * tilknyt, then koer, which runs tilfoej_filer with a progress bar and an Escape stop, then
 * genlaes reloads the rows. A change in either panel reloads the other.
 */
#include "files/ui/Filvinduer.h"

#include "files/Arkivsti.h"
#include "files/Browserstier.h"
#include "files/ui/Billedvisning.h"
#include "meta/Tabelnavne.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo::files::ui {

namespace {

// Width of one thumbnail grid cell; the grid adds 18 pixels of height for the caption line under
// the icon.
constexpr int Celle = 120;
// Edge of a thumbnail icon in pixels, also the size of the placeholder drawn by fejlikon.
constexpr int Ikon = 100;

// Placeholder icon: a white square with a grey frame and a cross, used when no thumbnail picture
// can be read.
QIcon fejlikon()
{
    QPixmap p(Ikon, Ikon);
    p.fill(Qt::white);
    QPainter m(&p);
    m.setPen(QPen(QColor(160, 160, 160), 3));
    m.drawRect(6, 6, Ikon - 12, Ikon - 12);
    m.drawLine(20, 20, Ikon - 20, Ikon - 20);
    m.drawLine(Ikon - 20, 20, 20, Ikon - 20);
    return QIcon(p);
}

// An empty relative path gives an empty string rather than a path to the archive folder itself, so
// a missing work copy never points at a folder.
QString arkivfil(const QString &rod, const QString &relativ)
{
    return relativ.isEmpty() ? QString() : arkivsti(rod, relativ);
}

// The icon beside the work copy: "<g>/<n>.<ext>" → "<g>/<n>_ikon.jpg".
QString ikon_til(const QString &arbejdskopi)
{
    // The last dot is taken, so "a/b.c.jpg" gives "a/b.c_ikon.jpg"; with no dot the result is
    // empty, which arkivfil passes on as an empty path.
    const qsizetype punkt = arbejdskopi.lastIndexOf(QLatin1Char('.'));
    return punkt < 0 ? QString() : arbejdskopi.left(punkt) + QStringLiteral("_ikon.jpg");
}

// The current thumbnail keeps a blue frame whether or not the list has the focus.
class Thumbnailramme : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Selected and focus states are stripped before the base paint so the style's own highlight
    // never appears. Only the blue frame marks the current item. With a 120×138 cell the side is
    // min(110, 120, 138) = 110, giving a frame 5 pixels in from the left and 2 from the top.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(p, o, index);
        if (!(option.state & QStyle::State_Selected))
            return;
        const QRect c = option.rect;
        const int side = std::min({Ikon + 10, c.width(), c.height()});
        const QRect ramme(c.x() + (c.width() - side) / 2, c.y() + 2, side - 1, side - 1);
        p->save();
        p->setPen(QPen(QColor(0, 0, 255), 2));
        p->setBrush(Qt::NoBrush);
        p->drawRect(ramme);
        p->restore();
    }
};

// viserkald decides which program to run. An empty program means no viewer is set, and nothing
// happens. A warning is shown only when the start fails and a message sink exists.
void start_viser(const Multimedieindstillinger &m, const QString &fil, platform::Meddelelser *b)
{
    const Programkald k = viserkald(m, fil);
    if (k.program.isEmpty())
        return;
    if (!QProcess::startDetached(k.program, k.argumenter, k.mappe) && b)
        b->advarsel(QStringLiteral("Filviseren %1 kunne ikke startes. Vælg en anden under Multimedie-indstillinger.")
                        .arg(k.program));
}

// Only local file URLs are kept; other URLs in the drop are ignored. Null data or data without
// URLs gives an empty list.
QStringList lokale_stier(const QMimeData *d)
{
    QStringList ud;
    if (!d || !d->hasUrls())
        return ud;
    for (const QUrl &u : d->urls())
        if (u.isLocalFile())
            ud << u.toLocalFile();
    return ud;
}

} // namespace

// Folders are expanded one level only: their files, hidden ones included, sorted by name, without
// subfolders. Plain files are kept as absolute paths. Paths that are neither are dropped. The
// input order is kept.
QStringList droppede_filer(const QStringList &stier)
{
    QStringList ud;
    for (const QString &s : stier) {
        const QFileInfo fi(s);
        if (fi.isDir()) {
            for (const QFileInfo &f : QDir(s).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
                ud << f.absoluteFilePath();
        } else if (fi.isFile()) {
            ud << fi.absoluteFilePath();
        }
    }
    return ud;
}

// ---- Windows 3 and 6 ------------------------------------------------------------------------

Filpanel::Filpanel(Art art, Filmiljoe &m, QWidget *parent)
    : QWidget(parent)
    , m_art(art)
    , m_m(m)
    , m_thumbs(new QListWidget(this))
    , m_info(new QLabel(this))
    , m_adgang(new QComboBox(this))
    , m_original(new QCheckBox(QStringLiteral("Vis &original"), this))
    , m_billede(new Billedvisning(this))
    , m_rulle(new QScrollBar(Qt::Vertical, this))
    , m_fremdrift(new QProgressBar(this))
    , m_fremdriftstekst(new QLabel(this))
{
    // The same class serves both windows; the art decides the title, whether the Knyt button
    // exists, and which rows genlaes loads.
    setWindowTitle(art == Art::AlleFiler ? QStringLiteral("Filer") : QStringLiteral("Multimedieviser"));
    m_billede->saet_meddelelser(m.meddelelser);
    m_fremdrift->setObjectName(QStringLiteral("filfremdrift"));
    m_fremdrift->hide();
    m_fremdriftstekst->hide();
    // The panel takes drops itself. The thumbnail list refuses them so that drops over it reach
    // the panel's dragEnterEvent and dropEvent.
    setAcceptDrops(true);
    m_thumbs->setViewMode(QListView::IconMode);
    m_thumbs->setIconSize(QSize(Ikon, Ikon));
    m_thumbs->setGridSize(QSize(Celle, Celle + 18));
    m_thumbs->setResizeMode(QListView::Adjust);
    m_thumbs->setMovement(QListView::Static);
    m_thumbs->setUniformItemSizes(true);
    m_thumbs->setAcceptDrops(false);
    m_thumbs->setItemDelegate(new Thumbnailramme(m_thumbs));
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_info->setWordWrap(true);
    m_info->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The combo's index is used as the access value itself: vis_aktuel sets it from r.adgang and
    // adgang_valgt stores the chosen index.
    m_adgang->addItems(filadgange());
    m_adgang->setObjectName(QStringLiteral("ComboAdgang"));

    auto *top = new QGridLayout;
    top->addWidget(m_info, 0, 0, 2, 1);
    top->addWidget(new QLabel(QStringLiteral("Adgang"), this), 0, 1);
    top->addWidget(m_adgang, 1, 1);
    // Only the all-files panel links an existing file to the current post; the references panel
    // already shows that post's files.
    if (art == Art::AlleFiler) {
        m_knyt = new QPushButton(QStringLiteral("Knyt"), this);
        m_knyt->setToolTip(QStringLiteral("Knyt filen til den aktuelle post"));
        top->addWidget(m_knyt, 1, 2);
        connect(m_knyt, &QPushButton::clicked, this, &Filpanel::knyt);
    }
    top->setColumnStretch(0, 1);

    auto *hoejre = new QWidget(this);
    auto *hl = new QVBoxLayout(hoejre);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addLayout(top);
    hl->addWidget(m_billede, 1);
    hl->addWidget(m_original);

    // Only a page of thumbnails is loaded; the bar beside them pages through every file.
    m_thumbs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_thumbs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rulle->setObjectName(QStringLiteral("thumbnailrulle"));
    auto *thumbramme = new QWidget(this);
    auto *tl = new QHBoxLayout(thumbramme);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    tl->addWidget(m_thumbs, 1);
    tl->addWidget(m_rulle);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(thumbramme);
    split->addWidget(hoejre);
    split->setStretchFactor(1, 1);
    // Room for three thumbnail columns plus the scroll bar: 3 × 120 + 30 = 390 pixels.
    split->setSizes({3 * Celle + 30, 600});
    auto *l = new QVBoxLayout(this);
    l->addWidget(split);
    auto *fl = new QHBoxLayout;
    fl->addWidget(m_fremdriftstekst);
    fl->addWidget(m_fremdrift, 1);
    l->addLayout(fl);

    // The list holds one page, so its row is relative: the absolute position is the page start
    // plus the row. The scroll bar is blocked so that setting it does not rebuild the page through
    // its own handler. Row −1 arrives when the list is cleared and is ignored.
    connect(m_thumbs, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r < 0)
            return;
        m_position = side_start() + r;
        const QSignalBlocker b(m_rulle);
        m_rulle->setValue(m_position);
        vis_aktuel();
    });
    // The scroll bar's value is an absolute row index, so moving it rebuilds whichever page holds
    // that row.
    connect(m_rulle, &QScrollBar::valueChanged, this, [this](int v) {
        m_position = v;
        vis_side();
        vis_aktuel();
    });
    connect(m_original, &QCheckBox::toggled, this, [this] { vis_aktuel(); });
    // activated fires only on a user's choice, not on setCurrentIndex in vis_aktuel, so showing a
    // row never writes its access back.
    connect(m_adgang, &QComboBox::activated, this, &Filpanel::adgang_valgt);
    // The picture view starts the configured external viewer through the same helper the browser
    // uses.
    m_billede->saet_ekstern_viser([this](const QString &fil) { start_viser(m_m.multimedie, fil, m_m.meddelelser); });
    m_billede->saet_baggrund(m_m.multimedie.baggrundsfarve);
    resize(1000, 650);
}

// Reapplies changed multimedia settings. The icon cache key holds no archive folder, so the cache
// is emptied before the reload.
void Filpanel::laeg_ud()
{
    m_billede->saet_baggrund(m_m.multimedie.baggrundsfarve);
    m_ikoner.clear(); // the archive folder may have changed
    genlaes();
}

// Returns 0 when no row is current; every caller treats 0 as "no file".
qint64 Filpanel::aktuel_fil() const
{
    return m_position >= 0 && m_position < m_raekker.size() ? m_raekker.at(m_position).autonr : 0;
}

// Number of thumbnails that fit the viewport. For example, 390×300 pixels gives 390/120 = 3
// columns times 300/138 = 2 rows, so 6. Each factor is at least 1.
int Filpanel::sidestoerrelse() const
{
    // A window not shown yet has no size to page by: everything is one page.
    if (!m_thumbs->isVisible())
        return std::max<int>(1, int(m_raekker.size()));
    const QSize s = m_thumbs->viewport()->size();
    return std::max(1, s.width() / Celle) * std::max(1, s.height() / (Celle + 18));
}

// Rounds the position down to a page boundary: position 13 with 6 per page gives 12.
int Filpanel::side_start() const
{
    const int side = sidestoerrelse();
    return m_position < 0 ? 0 : m_position / side * side;
}

// Rebuilds the visible page from m_raekker. List signals are blocked so that clear and
// setCurrentRow do not fire currentRowChanged. The scroll bar ranges over every row, steps one
// grid row at a time and one page per page step, and is disabled when all rows fit. With 14 rows,
// a page of 6 and position 13, items 12–13 are built and row 1 is made current.
void Filpanel::vis_side()
{
    const QSignalBlocker blok(m_thumbs);
    m_thumbs->clear();
    const int side = sidestoerrelse();
    {
        const QSignalBlocker b(m_rulle);
        m_rulle->setRange(0, std::max<int>(0, int(m_raekker.size()) - 1));
        m_rulle->setPageStep(side);
        m_rulle->setSingleStep(std::max(1, m_thumbs->viewport()->width() / Celle));
        m_rulle->setEnabled(side < m_raekker.size());
        m_rulle->setValue(std::max(0, m_position));
    }
    // With no rows the scroll bar is reset to 0 and the list stays empty.
    if (m_position < 0)
        return;
    const int start = side_start();
    const int slut = std::min<int>(start + side, int(m_raekker.size()));
    for (int i = start; i < slut; ++i) {
        const Filraekke &r = m_raekker.at(i);
        auto *item = new QListWidgetItem(ikon(r), r.original, m_thumbs);
        item->setToolTip(r.original_sti());
    }
    m_thumbs->setCurrentRow(m_position - start);
}

// The key joins autonr and work copy, so a file that gets a new work copy gets a new icon. Only
// file types up to 2 try the stored "_ikon.jpg" picture; others keep the placeholder. Failed reads
// are cached too, so they are not retried until the cache is cleared.
QIcon Filpanel::ikon(const Filraekke &r)
{
    // Icons are read once per file and work copy, however often their page is shown.
    const QString noegle = QString::number(r.autonr) + QLatin1Char('|') + r.arbejdskopi;
    if (const auto it = m_ikoner.constFind(noegle); it != m_ikoner.constEnd())
        return *it;
    QIcon i = fejlikon();
    if (r.filtype <= 2) {
        const QImage b = laes_billede(arkivfil(m_m.tilfoejelse.arkivmappe, ikon_til(r.arbejdskopi)));
        if (!b.isNull())
            i = QIcon(QPixmap::fromImage(b.scaled(Ikon, Ikon, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    m_ikoner.insert(noegle, i);
    return i;
}

// The current file's number is taken before the rows are cleared, so the same file stays chosen
// after the reload when it is still there. Without a database, or in the references panel without
// a current post (post ≤ 0), the list stays empty. If the remembered file is gone the first row is
// chosen, and −1 if there are none.
void Filpanel::genlaes()
{
    const qint64 var = aktuel_fil();
    m_raekker.clear();
    if (m_m.db) {
        if (m_art == Art::AlleFiler) {
            m_raekker = alle_filer(*m_m.db);
        } else if (m_m.aktuel_post) {
            const auto [tabel, post] = m_m.aktuel_post();
            if (post > 0)
                m_raekker = filhenvisninger(*m_m.db, tabel, post);
        }
    }
    m_position = m_raekker.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_raekker.size(); ++i)
        if (m_raekker.at(i).autonr == var)
            m_position = i;
    vis_side();
    vis_aktuel();
}

// An unknown number leaves the current position and page untouched.
void Filpanel::vaelg_fil(qint64 autonr)
{
    for (int i = 0; i < m_raekker.size(); ++i) {
        if (m_raekker.at(i).autonr == autonr) {
            m_position = i;
            vis_side();
            vis_aktuel();
            return;
        }
    }
}

// Page size depends on the viewport, so the page is rebuilt for each new size.
void Filpanel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    vis_side();
}

// Before the first show sidestoerrelse counts all rows as one page; showing gives the real size.
void Filpanel::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    vis_side();
}

// Out of range (including −1), the details are cleared, access is locked and the picture is
// emptied. Otherwise the detail lines are built, and access can be changed only with rights ≥ 1.
// The checkbox chooses between the original file and the work copy in the archive folder. A row
// without a work copy only shows the message.
void Filpanel::vis_aktuel()
{
    const int i = m_position;
    if (i < 0 || i >= m_raekker.size()) {
        m_info->clear();
        m_adgang->setEnabled(false);
        m_billede->ryd();
        return;
    }
    const Filraekke &r = m_raekker.at(i);
    QStringList linjer;
    if (!r.beskrivelse.isEmpty())
        linjer << QStringLiteral("Beskrivelse: ") + r.beskrivelse;
    linjer << QStringLiteral("Adgang: ") + filadgange().value(r.adgang);
    if (!r.arbejdskopi.isEmpty())
        linjer << QStringLiteral("Arbejdskopi: ") + r.arbejdskopi;
    linjer << QStringLiteral("Original: ") + r.original_sti() << QStringLiteral("Disk: ") + r.disk;
    m_info->setText(linjer.join(QLatin1Char('\n')));
    m_adgang->setEnabled(m_m.tilfoejelse.rettigheder >= 1);
    m_adgang->setCurrentIndex(r.adgang);
    if (m_original->isChecked())
        m_billede->vis(r.original_sti(), QStringLiteral("Original"), QStringLiteral("Filen blev ikke fundet"));
    else if (r.arbejdskopi.isEmpty())
        m_billede->vis({}, {}, QStringLiteral("Der er ingen arbejdskopi"));
    else
        m_billede->vis(arkivfil(m_m.tilfoejelse.arkivmappe, r.arbejdskopi), QStringLiteral("Billede"),
                       QStringLiteral("Der er ingen arbejdskopi"));
}

// The row keeps its new value only when skift_adgang reports success; otherwise vis_aktuel sets
// the combo back to the stored value. A non-zero aktuel_fil means m_position is a valid index
// here. The other panel is told to reload either way.
void Filpanel::adgang_valgt(int i)
{
    const qint64 fil = aktuel_fil();
    if (!fil || !m_m.db)
        return;
    try {
        if (skift_adgang(*m_m.db, fil, i, m_m.tilfoejelse.rettigheder, m_m.tilfoejelse.bruger))
            m_raekker[m_position].adgang = i;
    } catch (const KorvoFejl &f) {
        if (m_m.meddelelser)
            m_m.meddelelser->vis(platform::Meddelelser::Art::Fejl, f.tekst(), QStringLiteral("Fejl i Filer.adgang"));
    }
    vis_aktuel();
    Q_EMIT filer_aendret();
}

// Links the chosen file to the current post by adding its original path again with linking on.
// Rights and a current post are checked first so the user gets a reason. The {1, 0} fallback only
// supplies a table to name in the message.
void Filpanel::knyt()
{
    const qint64 fil = aktuel_fil();
    if (!fil || !m_m.db)
        return;
    platform::Meddelelser *b = m_m.meddelelser;
    if (m_m.tilfoejelse.rettigheder < 1) {
        if (b)
            b->vis(platform::Meddelelser::Art::Information,
                   QStringLiteral("Du har ikke rettigheder til at foretage ændringer."));
        return;
    }
    const auto [tabel, post] = m_m.aktuel_post ? m_m.aktuel_post() : std::pair<int, qint64> {1, 0};
    if (post <= 0) {
        if (b)
            b->vis(platform::Meddelelser::Art::Information,
                   QStringLiteral("Der er ingen aktuel post i tabellen %1 at knytte filer til.")
                       .arg(meta::tabelnavn(tabel, meta::Navneform::Flertal)));
        return;
    }
    // aktuel_fil returned non-zero, so m_position indexes a valid row.
    const Filraekke &r = m_raekker.at(m_position);
    tilfoej({r.original_sti()}, true);
}

// Without linking, table −1 and post 0 are passed on. With linking, the post comes from the
// current-post callback and must be positive.
void Filpanel::tilfoej(const QStringList &stier, bool knyt)
{
    if (!m_m.db || stier.isEmpty())
        return;
    platform::Meddelelser *b = m_m.meddelelser;
    int tabel = -1;
    qint64 post = 0;
    if (knyt) {
        std::tie(tabel, post) = m_m.aktuel_post ? m_m.aktuel_post() : std::pair<int, qint64> {1, 0};
        if (post <= 0) {
            if (b)
                b->vis(platform::Meddelelser::Art::Information,
                       QStringLiteral("Der er ingen aktuel post i tabellen %1 at knytte filer til.")
                           .arg(meta::tabelnavn(tabel, meta::Navneform::Flertal)));
            return;
        }
    }
    koer(stier, tabel, post);
}

// Like tilfoej with linking on, but the caller names the table and post instead of the
// current-post callback.
void Filpanel::tilknyt(int tabel, qint64 post, const QStringList &stier)
{
    if (!m_m.db || stier.isEmpty())
        return;
    if (post <= 0) {
        if (m_m.meddelelser)
            m_m.meddelelser->information(QStringLiteral("Der er ingen aktuel post i tabellen %1 at knytte filer til.")
                                             .arg(meta::tabelnavn(tabel, meta::Navneform::Flertal)));
        return;
    }
    koer(stier, tabel, post);
}

// Works on a copy of the adding environment with two callbacks added. Questions are answered "no"
// when there is no message sink. Progress goes to fremdrift, whose false return asks tilfoej_filer
// to stop. After the batch the rows are reloaded, the last new file is chosen, and the other panel
// is told.
void Filpanel::koer(const QStringList &stier, int tabel, qint64 post)
{
    platform::Meddelelser *b = m_m.meddelelser;
    Tilfoejelsesmiljoe t = m_m.tilfoejelse;
    t.spoerg = [b](const QString &s) { return b && b->spoerg(s); };
    // fremdrift processes events during the batch, so a second call can arrive here while one
    // runs.
    if (m_arbejder) {
        // One batch at a time; the user is told, so the files are not believed added.
        if (b)
            b->information(QStringLiteral("Der er allerede filer ved at blive tilføjet. Vent til det er færdigt, og "
                                          "prøv så igen."));
        return;
    }
    t.fremdrift = [this](int faerdige, int ialt) { return fremdrift(faerdige, ialt); };
    m_arbejder = true;
    m_stop = false;
    m_fremdrift->setRange(0, int(stier.size()));
    m_fremdrift->setValue(0);
    m_fremdriftstekst->setText(QStringLiteral("Tilføjer %1 fil(er) - tryk Esc for at stoppe").arg(stier.size()));
    m_fremdrift->show();
    m_fremdriftstekst->show();
    // Escape reaches whichever widget has the focus; the application's filter sees it first.
    qApp->installEventFilter(this);
    setCursor(Qt::WaitCursor);
    // Must run before any message is shown: the filter swallows mouse presses while m_arbejder is
    // set, so a message box shown earlier could not be clicked.
    const auto slut = [this] {
        qApp->removeEventFilter(this);
        unsetCursor();
        m_fremdrift->hide();
        m_fremdriftstekst->hide();
        m_arbejder = false;
    };
    Tilfoejelsesresultat r;
    try {
        r = tilfoej_filer(*m_m.db, t, stier, tabel, post);
    } catch (const KorvoFejl &f) {
        // Same cleanup and reload signal on failure, so the other panel reloads even when the
        // batch ends in an error.
        slut();
        if (b)
            b->vis(platform::Meddelelser::Art::Fejl, f.tekst(), QStringLiteral("Fejl i Module1.fil_drop"));
        Q_EMIT filer_aendret();
        return;
    }
    slut();
    // r.stop carries the batch's stop message, shown as an error before the summary from
    // tilfoejelsesbesked.
    if (b && !r.stop.isEmpty())
        b->vis(platform::Meddelelser::Art::Fejl, r.stop);
    const QString besked = tilfoejelsesbesked(r);
    if (b && !besked.isEmpty())
        b->vis(platform::Meddelelser::Art::Information, besked);
    genlaes();
    if (!r.nye_filer.isEmpty())
        vaelg_fil(r.nye_filer.last());
    Q_EMIT filer_aendret();
}

// The range is taken from ialt on every call rather than from the count set in koer. Returns false
// once Escape has set m_stop.
bool Filpanel::fremdrift(int faerdige, int ialt)
{
    m_fremdrift->setRange(0, ialt);
    m_fremdrift->setValue(faerdige);
    // Keeps the window painted and lets Escape through while the pictures are converted.
    QCoreApplication::processEvents();
    return !m_stop;
}

// Installed on the whole application only while a batch runs, so o may be any object. Escape is
// swallowed after setting m_stop. The batch finishes the current file, as the label tells the
// user.
bool Filpanel::eventFilter(QObject *o, QEvent *e)
{
    if (m_arbejder && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
        m_stop = true;
        m_fremdriftstekst->setText(QStringLiteral("Stopper efter den fil, der er i gang …"));
        return true;
    }
    // No other input reaches the windows while the batch runs, so nothing can start a second one.
    if (m_arbejder
        && (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress
            || e->type() == QEvent::MouseButtonDblClick || e->type() == QEvent::Drop))
        return true;
    return QWidget::eventFilter(o, e);
}

// A drag is accepted only when it carries at least one local path, file or folder.
void Filpanel::dragEnterEvent(QDragEnterEvent *e)
{
    if (!lokale_stier(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

// The references panel links dropped files to the current post; the all-files panel only adds
// them.
void Filpanel::dropEvent(QDropEvent *e)
{
    const QStringList stier = droppede_filer(lokale_stier(e->mimeData()));
    e->acceptProposedAction();
    tilfoej(stier, m_art == Art::Henvisninger);
}

// ---- Window 10 ------------------------------------------------------------------------------

namespace {

// The folder listing with the column captions in Danish.
class Filmodel : public QFileSystemModel
{
public:
    using QFileSystemModel::QFileSystemModel;
    // Column numbers follow QFileSystemModel: 0 name, 1 size, 2 type, 3 date modified. Column 2
    // keeps its default caption; the list hides it.
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) {
            switch (section) {
            case 0: return QStringLiteral("Filnavn");
            case 1: return QStringLiteral("Størrelse");
            case 3: return QStringLiteral("Dato");
            default: break;
            }
        }
        return QFileSystemModel::headerData(section, o, role);
    }
    // Sizes in bytes with Danish thousands points, and dates as the rest of the program writes them.
    QVariant data(const QModelIndex &i, int role) const override
    {
        // For example, 1234567 bytes shows as "1.234.567".
        if (role == Qt::DisplayRole && i.column() == 1)
            return QLocale(QLocale::Danish).toString(size(i));
        if (role == Qt::DisplayRole && i.column() == 3)
            return lastModified(i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (role == Qt::TextAlignmentRole && i.column() == 1)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QFileSystemModel::data(i, role);
    }
};

} // namespace

Filbrowser::Filbrowser(QWidget *parent)
    : QWidget(parent)
    , m_typer(new QComboBox(this))
    , m_stier(new QComboBox(this))
    , m_traer(new QTreeView(this))
    , m_liste(new QTreeView(this))
    , m_ikoner(new QListView(this))
    , m_visninger(new QStackedWidget(this))
    , m_mapper(new QFileSystemModel(this))
    , m_filer(new Filmodel(this))
    , m_billede(new Billedvisning(this))
{
    // Two models share one file system: m_mapper holds folders only for the tree, and m_filer
    // holds the files of the current folder for both list views.
    setWindowTitle(QStringLiteral("Browser"));
    m_typer->addItems({QStringLiteral("Alle filer"), QStringLiteral("Billedfiler")});
    m_stier->setObjectName(QStringLiteral("ComboStier"));
    m_stier->setMinimumContentsLength(40);
    m_stier->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto *tilfoej_knap = new QPushButton(QStringLiteral("Tilføj"), this);
    tilfoej_knap->setToolTip(QStringLiteral("Tilføj til Alle filer"));
    auto *knyt_knap = new QPushButton(QStringLiteral("Tilføj && knyt"), this);
    knyt_knap->setToolTip(QStringLiteral("Tilføj til Alle filer og knyt til den aktuelle post"));

    // The tree lists folders from the root of the file system, without "." and "..".
    m_mapper->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_mapper->setRootPath(QDir::rootPath());
    m_traer->setModel(m_mapper);
    // Only the name column stays in the tree; size, type and date columns are hidden.
    for (int k = 1; k < m_mapper->columnCount(); ++k)
        m_traer->hideColumn(k);
    m_traer->header()->hide();

    m_filer->setFilter(QDir::Files | QDir::Hidden);
    // Files that don't match the name filters are hidden rather than shown greyed out.
    m_filer->setNameFilterDisables(false);
    m_liste->setObjectName(QStringLiteral("ListView1"));
    m_liste->setModel(m_filer);
    m_liste->setRootIsDecorated(false);
    m_liste->setItemsExpandable(false);
    m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->hideColumn(2);
    m_liste->setSortingEnabled(true);
    m_liste->sortByColumn(0, Qt::AscendingOrder);
    m_liste->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_liste->header()->setStretchLastSection(false);
    m_liste->setToolTip(QStringLiteral("F2: omdøb eller flyt, F3: detaljer, F4: ikoner"));
    // The icon view shows the same folder and shares the selection, so F3/F4 keep the chosen files.
    m_ikoner->setObjectName(QStringLiteral("Ikonvisning"));
    m_ikoner->setModel(m_filer);
    m_ikoner->setSelectionModel(m_liste->selectionModel());
    m_ikoner->setViewMode(QListView::IconMode);
    m_ikoner->setResizeMode(QListView::Adjust);
    m_ikoner->setWordWrap(true);
    m_ikoner->setGridSize(QSize(110, 80));
    m_ikoner->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ikoner->setToolTip(m_liste->toolTip());
    m_visninger->addWidget(m_liste);
    m_visninger->addWidget(m_ikoner);
    // Both views send their keys through eventFilter, which handles F2, F3 and F4.
    for (QWidget *w : {static_cast<QWidget *>(m_liste), static_cast<QWidget *>(m_ikoner)})
        w->installEventFilter(this);

    auto *typelabel = new QLabel(QStringLiteral("Fil&typer"), this);
    typelabel->setBuddy(m_typer);
    auto *stilabel = new QLabel(QStringLiteral("Stier"), this);
    stilabel->setBuddy(m_stier);
    auto *valg = new QGridLayout;
    valg->addWidget(typelabel, 0, 0);
    valg->addWidget(m_typer, 0, 1, Qt::AlignLeft);
    valg->addWidget(stilabel, 1, 0);
    valg->addWidget(m_stier, 1, 1);
    auto *knapper = new QVBoxLayout;
    knapper->addWidget(tilfoej_knap);
    knapper->addWidget(knyt_knap);
    auto *top = new QHBoxLayout;
    top->addLayout(valg, 1);
    top->addStretch(0);
    top->addLayout(knapper);

    auto *lister = new QSplitter(Qt::Horizontal);
    lister->addWidget(m_traer);
    lister->addWidget(m_visninger);
    lister->setSizes({400, 600});
    auto *op_ned = new QSplitter(Qt::Vertical);
    op_ned->addWidget(lister);
    op_ned->addWidget(m_billede);
    op_ned->setSizes({400, 600});
    auto *l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(op_ned, 1);

    // Choosing a folder in the tree shows its files; vis_mappe blocks this signal when it moves
    // the tree itself.
    connect(m_traer->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &i) { vis_mappe(m_mapper->filePath(i)); });
    // The icon view shares this selection model, so selecting in either view shows the picture.
    connect(m_liste->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { fil_valgt(); });
    connect(m_typer, &QComboBox::currentIndexChanged, this, [this] {
        filtrer();
        gem_valg();
    });
    connect(m_stier, &QComboBox::activated, this, &Filbrowser::sti_valgt);
    // Both buttons emit the current selection; Filvinduer expands folders and chooses the panel
    // from the flag.
    connect(tilfoej_knap, &QPushButton::clicked, this, [this] { Q_EMIT tilfoej(valgte(), false); });
    connect(knyt_knap, &QPushButton::clicked, this, [this] { Q_EMIT tilfoej(valgte(), true); });
    m_billede->ryd(QStringLiteral("Ingen fil valgt"));
    resize(1000, 700);
}

// Stores the user context, then restores the saved path list and file type. If reading fails,
// empty defaults are kept. The start folder is the first saved path when it is still a folder,
// otherwise hjem.
void Filbrowser::saet_bruger(db::Database *db, int bruger, platform::Meddelelser *m, const QString &hjem,
                             const QString &arkivmappe)
{
    m_db = db;
    m_bruger = bruger;
    m_meddelelser = m;
    m_arkivmappe = arkivmappe;
    Browservalg v;
    if (m_db) {
        try {
            v = laes_browservalg(*m_db, m_bruger);
        } catch (const KorvoFejl &) {
            // An old database without the columns: the browser starts from scratch.
        }
    }
    m_sti_liste = v.stier;
    {
        // Blocked so that setting the saved type does not run gem_valg and write the values
        // straight back; filtrer is then called directly.
        const QSignalBlocker b(m_typer);
        m_typer->setCurrentIndex(v.filtype);
    }
    filtrer();
    vis_stier();
    const QString foerste = m_sti_liste.isEmpty() ? hjem : m_sti_liste.first();
    vis_mappe(QFileInfo(foerste).isDir() ? foerste : hjem);
}

// Points the file model and both views at the folder. The tree follows with its signals blocked,
// so its currentChanged does not call back here. An index that is not valid in the folder model
// leaves the tree as it is. The picture is cleared because the file selection goes with the old
// folder.
void Filbrowser::vis_mappe(const QString &mappe)
{
    m_mappe = mappe;
    const QModelIndex rod = m_filer->setRootPath(mappe);
    m_liste->setRootIndex(rod);
    m_ikoner->setRootIndex(rod);
    const QModelIndex i = m_mapper->index(mappe);
    if (i.isValid() && m_traer->currentIndex() != i) {
        const QSignalBlocker b(m_traer->selectionModel());
        m_traer->setCurrentIndex(i);
        m_traer->scrollTo(i);
    }
    m_billede->ryd(QStringLiteral("Ingen fil valgt"));
}

// Blocked so refilling does not fire activated. The first path, the most recent one, becomes
// current.
void Filbrowser::vis_stier()
{
    const QSignalBlocker b(m_stier);
    m_stier->clear();
    m_stier->addItems(m_sti_liste);
    m_stier->setCurrentIndex(m_sti_liste.isEmpty() ? -1 : 0);
}

// A saved path that is no longer a folder can be removed from the list and the database after the
// user agrees. Either way the list is redisplayed, which makes the first entry current again.
void Filbrowser::sti_valgt(int i)
{
    if (i < 0 || i >= m_sti_liste.size())
        return;
    const QString sti = m_sti_liste.at(i);
    if (QFileInfo(sti).isDir()) {
        vis_mappe(sti);
        return;
    }
    if (m_meddelelser
        && m_meddelelser->spoerg(QStringLiteral("Der er ikke adgang til stien ") + sti
                                     + QStringLiteral("  -  vil du slette den fra listen?"),
                                 QStringLiteral("Ugyldig sti"))) {
        m_sti_liste.removeAll(sti);
        if (m_db) {
            try {
                glem_browsersti(*m_db, m_bruger, sti);
            } catch (const KorvoFejl &e) {
                m_meddelelser->fejl(e.tekst(), QStringLiteral("Fejl i FormBrowser.ComboStier_Click"));
            }
        }
    }
    vis_stier();
}

// Saves the path list and file type. After one failure m_db is cleared, so later saves, and later
// removals in sti_valgt, are skipped until saet_bruger sets a database again.
void Filbrowser::gem_valg()
{
    if (!m_db)
        return;
    try {
        gem_browservalg(*m_db, m_bruger, Browservalg {m_sti_liste, m_typer->currentIndex()});
    } catch (const KorvoFejl &e) {
        // Losing the folder list is no reason to stop browsing; say it once and go on.
        if (m_meddelelser)
            m_meddelelser->fejl(e.tekst(), QStringLiteral("Fejl i FormBrowser.Form_Unload"));
        m_db = nullptr;
    }
}

// Index 1 ("Billedfiler") lists each extension in lower and upper case. Index 0 leaves the filter
// list empty, which shows every file.
void Filbrowser::filtrer()
{
    QStringList f;
    if (m_typer->currentIndex() == 1)
        for (const char *e : {"jpg", "gif", "bmp", "tif", "tiff", "jpeg", "png", "webp", "pnm", "psd", "tga"})
            f << QStringLiteral("*.") + QString::fromLatin1(e)
              << QStringLiteral("*.") + QString::fromLatin1(e).toUpper();
    m_filer->setNameFilters(f);
}

// Reads the shared selection model, so the result is the same whichever view is shown.
QStringList Filbrowser::valgte() const
{
    QStringList ud;
    for (const QModelIndex &i : m_liste->selectionModel()->selectedRows(0))
        ud << m_filer->filePath(i);
    return ud;
}

// Only a single selected file is shown or moves its folder to the front; selecting several leaves
// the picture as it was.
void Filbrowser::fil_valgt()
{
    const QStringList v = valgte();
    if (v.size() != 1)
        return;
    // The folder a file was chosen in heads the path list.
    if (!m_mappe.isEmpty() && (m_sti_liste.isEmpty() || m_sti_liste.first() != m_mappe)) {
        m_sti_liste = foerst(m_sti_liste, m_mappe);
        vis_stier();
        gem_valg();
    }
    // Originals can be large: decoded off the window's thread.
    m_billede->vis_i_baggrunden(v.first(), QStringLiteral("Billede"), QStringLiteral("Fil ikke fundet"));
}

// F3 and F4 swap between the detail list and the icon view. F2 renames. Other keys go on as usual.
bool Filbrowser::eventFilter(QObject *o, QEvent *e)
{
    const bool liste = o == m_liste || o == m_ikoner;
    if (liste && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        const int tast = static_cast<QKeyEvent *>(e)->key();
        if (tast != Qt::Key_F2 && tast != Qt::Key_F3 && tast != Qt::Key_F4)
            return QWidget::eventFilter(o, e);
        // The main menu's function keys must not take the key from the list.
        if (e->type() == QEvent::ShortcutOverride) {
            // Accepting ShortcutOverride makes Qt deliver the key to the list as a KeyPress
            // instead of firing a shortcut.
            e->accept();
            return true;
        }
        if (tast == Qt::Key_F2) {
            omdoeb();
        } else {
            QAbstractItemView *ny = tast == Qt::Key_F3 ? static_cast<QAbstractItemView *>(m_liste) : m_ikoner;
            m_visninger->setCurrentWidget(ny);
            ny->setFocus();
        }
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// Renames or moves the single chosen file to a name typed by the user. The dialog starts with the
// full path, so editing the folder part moves the file. Canonical paths make links and relative
// forms compare equal. The added "/" keeps a sibling such as ".../arkiv2" from matching
// ".../arkiv". An empty archive setting skips the check.
void Filbrowser::omdoeb()
{
    if (!m_meddelelser)
        return;
    const QString arkiv = m_arkivmappe.isEmpty() ? QString() : QDir(m_arkivmappe).canonicalPath();
    const QString her = QDir(m_mappe).canonicalPath();
    if (!arkiv.isEmpty() && (her == arkiv || her.startsWith(arkiv + QLatin1Char('/')))) {
        m_meddelelser->advarsel(
            QStringLiteral("Det er ikke klogt at ændre filnavnene den mappe hvor Korvo' arbejdskopier ligger - hvis du "
                           "vil være dum, må du gøre det i et andet program."),
            QStringLiteral("Arbejdskopimappen bør ikke ændres manuelt"));
        return;
    }
    const QStringList v = valgte();
    if (v.size() != 1) {
        m_meddelelser->information(QStringLiteral("Du skal vælge en fil i listen, før du kan ændre den."));
        return;
    }
    bool ok = false;
    const QString ny
        = QInputDialog::getText(this, QStringLiteral("Flyt eller omdøb fil"), QStringLiteral("Hvad skal filen hedde?"),
                                QLineEdit::Normal, v.first(), &ok)
              .trimmed();
    // A cancelled dialog, an empty name or an unchanged name does nothing.
    if (!ok || ny.isEmpty() || ny == v.first())
        return;
    // Never over an existing file: rename refuses, and the message says so.
    if (QFileInfo::exists(ny)) {
        m_meddelelser->fejl(QStringLiteral("Der findes allerede en fil med navnet ") + ny,
                            QStringLiteral("Fejl ved omdøbning af fil"));
        return;
    }
    QFile f(v.first());
    if (!f.rename(ny))
        m_meddelelser->fejl(
            QStringLiteral("Filen kunne ikke omdøbes til %1. Tjek at mappen findes, og at du må skrive i "
                           "den.")
                .arg(ny),
            QStringLiteral("Fejl ved omdøbning af fil"));
}

// ---- The three together ----------------------------------------------------------------------

Filvinduer::Filvinduer(Filmiljoe m, QObject *parent)
    : QObject(parent)
    , m_m(std::move(m))
    , m_henvisninger(new Filpanel(Filpanel::Art::Henvisninger, m_m))
    , m_alle(new Filpanel(Filpanel::Art::AlleFiler, m_m))
    , m_browser(new Filbrowser)
{
    // Linked adds go to the references panel and plain adds to the all-files panel, after folders
    // are expanded one level.
    connect(m_browser, &Filbrowser::tilfoej, this, [this](const QStringList &stier, bool knyt) {
        (knyt ? m_henvisninger : m_alle)->tilfoej(droppede_filer(stier), knyt);
    });
    m_browser->billedvisning()->saet_meddelelser(m_m.meddelelser);
    m_browser->billedvisning()->saet_baggrund(m_m.multimedie.baggrundsfarve);
    m_browser->billedvisning()->saet_ekstern_viser(
        [this](const QString &fil) { start_viser(m_m.multimedie, fil, m_m.meddelelser); });
    // Each panel reloads the other after a change. genlaes emits nothing, so the pair cannot loop.
    connect(m_henvisninger, &Filpanel::filer_aendret, m_alle, &Filpanel::genlaes);
    connect(m_alle, &Filpanel::filer_aendret, m_henvisninger, &Filpanel::genlaes);
    // Only the all-files panel loads here; the references panel loads through foelg or
    // vis_henvisning once a post is current.
    m_alle->genlaes();
    m_browser->saet_bruger(m_m.db, m_m.tilfoejelse.bruger, m_m.meddelelser, QDir::homePath(),
                           m_m.tilfoejelse.arkivmappe);
}

// Maps the program's window numbers to the widgets: 3 references, 6 all files, 10 browser. Any
// other number gives nullptr.
QWidget *Filvinduer::vindue(int nr) const
{
    switch (nr) {
    case 3: return m_henvisninger;
    case 6: return m_alle;
    case 10: return m_browser;
    default: return nullptr;
    }
}

// Reloads the references panel for whatever post aktuel_post now reports.
void Filvinduer::foelg()
{
    m_henvisninger->genlaes();
}

void Filvinduer::tilknyt(int tabel, qint64 post, const QStringList &stier)
{
    m_henvisninger->tilknyt(tabel, post, droppede_filer(stier));
}

// Copies the multimedia settings into both the viewer settings and the adding environment, then
// lets each panel reapply its background and reload with fresh icons.
void Filvinduer::saet_indstillinger(const Multimedieindstillinger &ind, const QString &arkivmappe)
{
    m_m.multimedie = ind;
    m_m.tilfoejelse.arkivmappe = arkivmappe;
    m_m.tilfoejelse.kvalitet = ind.kvalitet;
    m_m.tilfoejelse.billedmax = ind.billedmax;
    m_m.tilfoejelse.kopi_andre = ind.kopi_andre;
    m_browser->billedvisning()->saet_baggrund(ind.baggrundsfarve);
    m_browser->saet_arkivmappe(arkivmappe);
    m_henvisninger->laeg_ud();
    m_alle->laeg_ud();
}

// The references panel is reloaded before choosing the file so the row can be found. The all-files
// panel reloads too, so both show the same state.
void Filvinduer::vis_henvisning(qint64 fil)
{
    m_henvisninger->genlaes();
    m_henvisninger->vaelg_fil(fil);
    m_alle->genlaes();
}

} // namespace korvo::files::ui
