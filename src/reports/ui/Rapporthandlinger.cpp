/*
 * Runs the report actions of the main window on the shared SessionState. Messages go through
 * Meddelelser, and everything about the record windows is reached through the Omgivelser
 * callbacks. rapport shows FormRapport, saves the choices, collects the record numbers, writes the
 * report file into the report folder and opens the report window. statistik writes a chart picture
 * and an HTML page into the same folder and opens that window too. The report window and the undo
 * window are each built on first use and reused afterwards.
 */
#include "reports/ui/Rapporthandlinger.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "reports/Rapportindstillinger.h"
#include "reports/Rapportskriver.h"
#include "reports/ui/FormFortryd.h"
#include "reports/ui/FormRapport.h"
#include "reports/ui/FormVisRapport.h"
#include "session/SessionState.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QValueAxis>

#include <algorithm>
#include <tuple>

namespace korvo::reports::ui {

namespace {

// The table number of material: it is offered as a report type and selects the journal details in
// rapport.
constexpr int Materiale = 1;

} // namespace

bool tegn_statistikdiagram(const Diagramdata &d, const QString &sti)
{
    // With nothing to draw, no picture is written, and the caller leaves the page without one.
    if (d.tom())
        return false;
    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Nyoprettede poster pr. måned"));
    auto *serie = new QBarSeries;
    int stoerst = 0;
    for (const Diagramserie &s : d.serier) {
        auto *saet = new QBarSet(s.navn);
        for (int a : s.antal) {
            *saet << a;
            stoerst = std::max(stoerst, a);
        }
        serie->append(saet);
    }
    chart->addSeries(serie);
    auto *x = new QBarCategoryAxis;
    x->append(d.kategorier);
    chart->addAxis(x, Qt::AlignBottom);
    serie->attachAxis(x);
    auto *y = new QValueAxis;
    // The range is at least 1, so counts that are all zero still give the axis a range;
    // applyNiceNumbers may widen it to round values.
    y->setRange(0, std::max(1, stoerst));
    y->setLabelFormat(QStringLiteral("%d"));
    y->applyNiceNumbers();
    chart->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(y);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    QChartView visning(chart); // owns the chart
    visning.setRenderHint(QPainter::Antialiasing);
    // The width is 120 pixels plus 60 per category, held between 560 and 1400. For example, 12
    // months give 840, 3 give 300 and so 560, and 30 give 1920 and so 1400.
    visning.resize(std::clamp(120 + 60 * int(d.kategorier.size()), 560, 1400), 380);
    return visning.grab().save(sti, "PNG");
}

Rapporthandlinger::Rapporthandlinger(session::SessionState &s, platform::Meddelelser &m, Omgivelser o,
                                     QWidget *hovedvindue)
    : QObject(hovedvindue)
    , m_s(s)
    , m_m(m)
    , m_o(std::move(o))
    , m_hoved(hovedvindue)
{
}

QString Rapporthandlinger::rapportmappe() const
{
    // Every caller gets the folder after sikr_stilark has been run on it.
    const QString mappe = session::rapportmappe(m_s.indstillinger);
    sikr_stilark(mappe);
    return mappe;
}

QMdiSubWindow *Rapporthandlinger::rapportvindue()
{
    // Built once; later calls return the same frame. indlaes runs here, and vis_rapporter reads
    // the list again anyway.
    if (!m_vis) {
        FormVisRapport::Miljoe vm;
        vm.mappe = rapportmappe();
        vm.rettigheder = m_s.rettigheder;
        vm.bruger = m_s.bruger;
        vm.meddelelser = &m_m;
        // Reads the setting at each call, so a changed confirmation level applies to an open
        // window.
        vm.bekraeftelser = [this] { return m_s.indstillinger.bekraeftelser; };
        vm.henvisning = m_o.henvisning;
        m_vis = new FormVisRapport(std::move(vm));
        m_visramme = m_o.undervindue(m_vis);
        m_visramme->setObjectName(QStringLiteral("FormVisRapportVindue"));
        m_visramme->resize(660, 400);
        m_vis->indlaes();
    }
    return m_visramme;
}

void Rapporthandlinger::vis_rapporter()
{
    QMdiSubWindow *w = rapportvindue();
    m_vis->indlaes();
    w->showNormal();
    w->raise();
    w->setFocus();
}

void Rapporthandlinger::rapport()
{
    // The organising table and material, each while its window holds records.
    QList<int> typer;
    // Offers table 2 when organisering is 2, else table 0, and then Materiale, each kept only when
    // its window holds records. Without an antal_poster callback nothing is offered, and the
    // message below is shown.
    for (int t : {m_s.organisering == 2 ? 2 : 0, Materiale})
        if (m_o.antal_poster && m_o.antal_poster(t) > 0)
            typer << t;
    if (typer.isEmpty()) {
        m_m.information(QStringLiteral("Der er ingen poster at skrive rapport om."));
        return;
    }
    Rapportvalg standard;
    standard.tabel = typer.first();
    // Uses the choices saved for this user, or else the defaults with the first offered type.
    const Rapportvalg gemt = laes_rapportvalg(m_s.db(), m_s.bruger).value_or(standard);
    FormRapport d(typer, gemt, m_hoved);
    if (d.exec() != QDialog::Accepted)
        return;
    const Rapportvalg v = d.valg();
    // Saved before the records are looked up, so the choices are kept even when nothing is
    // written.
    gem_rapportvalg(m_s.db(), m_s.bruger, v);

    QList<qint64> poster;
    if (v.alle) {
        poster = m_o.soegeresultat(v.tabel);
    } else if (const qint64 nr = m_o.aktuel_post(v.tabel); nr > 0) {
        poster << nr;
    }
    if (poster.isEmpty()) {
        m_m.information(QStringLiteral("Der er ingen poster at skrive rapport om."));
        return;
    }
    Rapportmiljoe rm;
    rm.bruger = m_s.bruger;
    rm.rettigheder = m_s.rettigheder;
    rm.brugernavne = m_s.brugernavne;
    rm.billedmappe = m_s.indstillinger.arbejdskopimappe;
    if (m_o.materialefilter)
        std::tie(rm.materialefilter, rm.materialeparametre) = m_o.materialefilter();
    if (v.tabel == Materiale) {
        // A material report also carries the year and number of the journal that is current in
        // table 0's window, when that window has a current record.
        if (const qint64 j = m_o.aktuel_post(0); j > 0) {
            rm.journalaar = m_s.db()
                                .vaerdi(QStringLiteral("SELECT Journalaar FROM Journaler WHERE autonr = ?1"), {j})
                                .toLongLong();
            rm.journalnummer = m_s.db()
                                   .vaerdi(QStringLiteral("SELECT Journalnummer FROM Journaler WHERE autonr = ?1"), {j})
                                   .toLongLong();
        }
    }
    rm.fremgang = [this](int skrevet, int i_alt) {
        // The status line is updated at every 50th record and at the last: 120 records show 50,
        // 100 and 120.
        if (m_o.vent && (skrevet % 50 == 0 || skrevet == i_alt))
            m_o.vent(QStringLiteral("Skriver rapport: post %1 af %2").arg(skrevet).arg(i_alt));
    };
    // On a KorvoFejl the status line is cleared before the error passes on, so it does not keep
    // the progress text.
    try {
        skriv_rapportfil(m_s.db(), v, poster, rm, rapportmappe());
    } catch (const KorvoFejl &) {
        if (m_o.vent)
            m_o.vent({});
        throw;
    }
    if (m_o.vent)
        m_o.vent({});
    vis_rapporter();
}

void Rapporthandlinger::statistik()
{
    const QString mappe = rapportmappe();
    const QDate i_dag = QDate::currentDate();
    const QString navn = statistikfilnavn(i_dag);
    const QList<Statistikraekke> r = laes_statistik(m_s.db());
    // There is one picture name per day, so a second run on the same day overwrites it.
    const QString billede
        = QStringLiteral("statistik_") + i_dag.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".png");
    // Without a picture, the page gets an empty name in its place.
    const bool diagram = tegn_statistikdiagram(diagramdata(r), mappe + QLatin1Char('/') + billede);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed run
    // leaves an earlier page intact.
    QSaveFile f(mappe + QLatin1Char('/') + navn);
    if (!f.open(QIODevice::WriteOnly))
        throw KorvoFejl(76, QStringLiteral("Statistikken kunne ikke skrives: ") + f.errorString());
    f.write(statistik_html(m_s.db(), r, m_s.rettigheder, m_s.bruger, diagram ? billede : QString()).toUtf8());
    if (!f.commit())
        throw KorvoFejl(76, QStringLiteral("Statistikken kunne ikke skrives: ") + f.errorString());
    vis_rapporter();
}

void Rapporthandlinger::fortryd()
{
    // QPointer turns null when the frame is destroyed, so a closed and deleted undo window is
    // built anew below.
    if (m_fortrydramme) {
        if (auto *f = qobject_cast<FormFortryd *>(m_fortrydramme->widget()))
            f->indlaes();
        m_fortrydramme->showNormal();
        m_fortrydramme->raise();
        return;
    }
    FormFortryd::Miljoe fm;
    fm.db = &m_s.db();
    fm.meddelelser = &m_m;
    fm.bruger = m_s.bruger;
    fm.rettigheder = m_s.rettigheder;
    fm.brugernavne = m_s.brugernavne;
    fm.post_aendret = m_o.post_aendret;
    auto *f = new FormFortryd(std::move(fm));
    m_fortrydramme = m_o.undervindue(f);
    m_fortrydramme->setObjectName(QStringLiteral("FormFortrydVindue"));
    // Within the work area, so the buttons at the bottom are never out of reach.
    QSize stoerrelse(900, 460);
    // boundedTo keeps the smaller of each dimension: an 800 by 600 viewport gives 800 by 460.
    if (const QMdiArea *a = m_fortrydramme->mdiArea())
        stoerrelse = stoerrelse.boundedTo(a->viewport()->size());
    m_fortrydramme->resize(stoerrelse);
    m_fortrydramme->move(0, 0);
    m_fortrydramme->show();
}

} // namespace korvo::reports::ui
