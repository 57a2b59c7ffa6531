// The written pages validate with the Nu Html Checker (npm package vnu-jar, run by Java): one
// JVM start checks every page. Outside CI the test skips when Java or the checker is missing.
#include "Rapportarkiv.h"

#include "reports/Rapportskriver.h"
#include "reports/Statistik.h"
#include "tracking/Logbog.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::reports;
using korvo::test::Rapportarkiv;

namespace {

// VNU_JAR takes precedence: if it is set but the file is missing there is no fallback to npm.
// Otherwise the jar is looked for under npm's global root, waiting at most 30 seconds for npm.
QString find_vnu()
{
    const QString miljoe = qEnvironmentVariable("VNU_JAR");
    if (!miljoe.isEmpty())
        return QFileInfo::exists(miljoe) ? miljoe : QString();
    if (QStandardPaths::findExecutable(QStringLiteral("npm")).isEmpty())
        return {};
    QProcess npm;
    npm.start(QStringLiteral("npm"), {QStringLiteral("root"), QStringLiteral("-g")});
    if (!npm.waitForFinished(30000))
        return {};
    const QString sti
        = QString::fromUtf8(npm.readAllStandardOutput()).trimmed() + QStringLiteral("/vnu-jar/build/dist/vnu.jar");
    return QFileInfo::exists(sti) ? sti : QString();
}

// Returns an empty path on failure, which the test then catches with a single check over all
// files.
QString skriv(const QString &sti, const QString &html)
{
    QFile f(sti);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(html.toUtf8());
    return sti;
}

} // namespace

TEST(Rapportvalidering, RapporterOgStatistikErGyldigHtml)
{
    const QString vnu = find_vnu();
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    // A missing tool skips the test on a developer machine but fails it in CI, so CI cannot pass
    // without validating.
    if (vnu.isEmpty() || java.isEmpty()) {
        if (!qEnvironmentVariableIsSet("CI"))
            GTEST_SKIP() << "Java eller vnu-jar mangler (apt-get install default-jre-headless; npm install -g "
                            "vnu-jar); testen springes over uden for CI";
        FAIL() << "Java eller vnu-jar mangler i CI";
    }

    Rapportarkiv ren;
    // The hostile suffix adds markup, all quote kinds, an ampersand and a CDATA end marker to
    // every text.
    Rapportarkiv ond([](const char *s) { return QString::fromUtf8(s) + QStringLiteral("<b>\"&'</b>]]>"); });
    Rapportvalg v;
    v.beskrivelse = v.bemaerkninger = v.navn = v.typer = v.internet = v.samlingstilknytninger = v.log = true;
    Rapportmiljoe m;
    m.rettigheder = 3;
    m.bruger = Rapportarkiv::Admin;
    m.brugernavne = {{Rapportarkiv::Admin, QStringLiteral("Administrator")}};
    m.billedmappe = QStringLiteral("arbejdskopier/");
    m.journalaar = 1923;
    m.journalnummer = 4;

    QStringList filer;
    int n = 0;
    // Six reports, both archives times three tables; each gets a time one second later so no file
    // name repeats, and all go into the plain archive's folder.
    for (Rapportarkiv *a : {&ren, &ond}) {
        for (int tabel : {0, 1, 2}) {
            v.tabel = tabel;
            m.nu = QDateTime(QDate(2024, 3, 3), QTime(14, 0, ++n));
            filer << skriv_rapportfil(a->db(), v, {1}, m, ren.mappe());
        }
    }
    // Statistics with its chart, and without rows.
    tracking::Logpost p {0, 1, -1, tracking::Oprettet, {}, 0};
    // One log row gives the statistics page data for its chart; the second page is built from no
    // rows at all.
    tracking::skriv_log(ren.db(), 0, p, Rapportarkiv::Admin, nullptr, Rapportarkiv::tid(5));
    filer << skriv(ren.mappe() + QStringLiteral("/statistik.html"),
                   statistik_html(ren.db(), laes_statistik(ren.db()), 3, 1, QStringLiteral("statistik.png")));
    filer << skriv(ren.mappe() + QStringLiteral("/statistik_tom.html"), statistik_html(ren.db(), {}, 3, 1));
    ASSERT_FALSE(filer.contains(QString()));

    QProcess tjek;
    tjek.setProcessChannelMode(QProcess::MergedChannels);
    // A single JVM checks every file and reports errors only; exit code 0 means every page passed,
    // and the merged output explains any failure. The wait is capped at 240 seconds.
    tjek.start(java, QStringList {QStringLiteral("-jar"), vnu, QStringLiteral("--errors-only")} + filer);
    ASSERT_TRUE(tjek.waitForFinished(240000)) << "Nu Html Checker svarede ikke";
    EXPECT_EQ(tjek.exitCode(), 0) << tjek.readAll().toStdString();
}
