// Work copy and icon of one large picture: Korvo's in-process way beside vipsthumbnail and
// ImageMagick's convert, each run as a child process so that time and peak memory are measured
// alike (wall time, and the child's maximum resident set from wait4). Then a folder of 200
// pictures with one worker and with both cores.
//
// Korvo makes the icon from the work copy, as convert does in its one run; vipsthumbnail runs
// twice on the original.
//
// The pictures are generated once in the temporary folder: an 8000 x 6000 TIFF and a JPEG of
// about 30 MB (noise at quality 98).
#include "db/Database.h"
#include "db/NyDatabase.h"
#include "files/Billeder.h"
#include "files/Tilfoejelse.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vips/vips8>

#include <cstdio>
#include <string>
#include <vector>

using namespace korvo::files;

namespace {

QString billede(const char *navn)
{
    static QTemporaryDir mappe;
    const QString sti = mappe.path() + QLatin1Char('/') + QLatin1String(navn);
    if (QFileInfo::exists(sti))
        return sti;
    start_billedmotor();
    const QByteArray s = QFile::encodeName(sti);
    if (sti.endsWith(QLatin1String(".tif"))) {
        // Smooth gradients: compresses like a scan, decodes in full.
        vips::VImage x = vips::VImage::xyz(8000, 6000);
        vips::VImage b
            = (x.extract_band(0) / 32).bandjoin({x.extract_band(1) / 24, (x.extract_band(0) + x.extract_band(1)) / 56});
        b.cast(VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
            .tiffsave(s.constData());
    } else {
        vips::VImage b
            = vips::VImage::gaussnoise(7000, 5000, vips::VImage::option()->set("sigma", 60)->set("mean", 128));
        b = b.bandjoin({b.rot180(), b.flip(VIPS_DIRECTION_HORIZONTAL)});
        b.cast(VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
            .jpegsave(s.constData(), vips::VImage::option()->set("Q", 98));
    }
    return sti;
}

struct Maaling
{
    double sekunder = 0;
    long maks_kb = 0;
    bool ok = false;
};

// Runs f in a child process; its wall time and peak resident set.
template<typename F> Maaling i_barn(F f)
{
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0)
        _exit(f() ? 0 : 1);
    int status = 0;
    rusage r {};
    wait4(pid, &status, 0, &r);
    return {t.nsecsElapsed() / 1e9, r.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

bool koer(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[0], argv.data());
    return false;
}

enum Vej { Korvo, Vipsthumbnail, Convert };

Maaling en_gang(Vej vej, const QString &kilde, const QString &ud)
{
    const std::string k = QFile::encodeName(kilde).toStdString();
    const std::string kopi = QFile::encodeName(ud + QStringLiteral("/kopi.jpg")).toStdString();
    const std::string ikon = QFile::encodeName(ud + QStringLiteral("/ikon.jpg")).toStdString();
    switch (vej) {
    case Korvo: {
        // The program itself in a fresh process (a forked copy would inherit the engine's threads).
        const std::string selv = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
        const std::string u = QFile::encodeName(ud).toStdString();
        return i_barn([&] { return koer({selv, "--lav-kopi", k, u}); });
    }
    case Vipsthumbnail: {
        // Two runs, as the program needs both pictures.
        const Maaling a = i_barn([&] {
            return koer({"vipsthumbnail", k, "--size", "600x600>", "-o", kopi + "[Q=70,strip]"});
        });
        const Maaling b = i_barn([&] {
            return koer({"vipsthumbnail", k, "--size", "100x100>", "-o", ikon + "[Q=40,strip]"});
        });
        return {a.sekunder + b.sekunder, std::max(a.maks_kb, b.maks_kb), a.ok && b.ok};
    }
    case Convert:
        return i_barn([&] {
            return koer({"convert", k, "-resize", "600x600>", "-quality", "70", "-strip", "-write", kopi, "-resize",
                         "100x100>", "-quality", "40", ikon});
        });
    }
    return {};
}

void Arbejdskopi(benchmark::State &state, Vej vej, const char *navn)
{
    const QString kilde = billede(navn);
    QTemporaryDir ud;
    Maaling sidst;
    for (auto _ : state) {
        sidst = en_gang(vej, kilde, ud.path());
        if (!sidst.ok) {
            state.SkipWithError("programmet fejlede eller findes ikke");
            return;
        }
        state.SetIterationTime(sidst.sekunder);
    }
    state.counters["maks_MB"] = double(sidst.maks_kb) / 1024.0;
    state.counters["kilde_MB"] = double(QFileInfo(kilde).size()) / 1048576.0;
}

// 200 pictures of 3000 x 2000 added to the register: one worker against one per core.
void Mappe(benchmark::State &state)
{
    static QTemporaryDir kilder;
    static QStringList stier;
    start_billedmotor();
    if (stier.isEmpty()) {
        vips::VImage x = vips::VImage::xyz(3000, 2000);
        vips::VImage b = (x.extract_band(0) / 12)
                             .bandjoin({x.extract_band(1) / 8, x.extract_band(0) / 20})
                             .cast(VIPS_FORMAT_UCHAR)
                             .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        const QString foerste = kilder.path() + QStringLiteral("/b000.jpg");
        b.jpegsave(QFile::encodeName(foerste).constData(), vips::VImage::option()->set("Q", 90));
        stier << foerste;
        for (int i = 1; i < 200; ++i) {
            stier << kilder.path() + QStringLiteral("/b%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
            QFile::copy(foerste, stier.last());
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir d;
        QDir(d.path()).mkpath(QStringLiteral("arkiv"));
        auto db = korvo::db::opret_ny_database(d.path() + QStringLiteral("/b.korvo"));
        Tilfoejelsesmiljoe m;
        m.arkivmappe = d.path() + QStringLiteral("/arkiv");
        m.rettigheder = 1;
        m.bruger = 1;
        m.traade = int(state.range(0));
        m.motortraade = int(state.range(1));
        state.ResumeTiming();
        const Tilfoejelsesresultat r = tilfoej_filer(*db, m, stier);
        if (r.nye_filer.size() != stier.size())
            state.SkipWithError("ikke alle billeder blev tilføjet");
    }
    state.counters["billeder_pr_s"]
        = benchmark::Counter(double(stier.size()), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK_CAPTURE(Arbejdskopi, tiff_korvo, Korvo, "stor.tif")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Arbejdskopi, tiff_vipsthumbnail, Vipsthumbnail, "stor.tif")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Arbejdskopi, tiff_convert, Convert, "stor.tif")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Arbejdskopi, jpeg_korvo, Korvo, "stor.jpg")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Arbejdskopi, jpeg_vipsthumbnail, Vipsthumbnail, "stor.jpg")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Arbejdskopi, jpeg_convert, Convert, "stor.jpg")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// Workers, engine threads per picture (0: the cores shared among the workers). {2, 2} is two
// workers whose pictures each ask the engine for every core, as before the engine was tuned.
BENCHMARK(Mappe)
    ->ArgNames({"arbejdere", "motortraade"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({2, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--lav-kopi") {
        const QString kilde = QFile::decodeName(argv[2]);
        const QString ud = QFile::decodeName(argv[3]);
        // As the program does it: the icon from the work copy.
        const bool ok = lav_kopi(kilde, ud + QStringLiteral("/kopi.jpg"), 600, 70).lavet
            && lav_kopi(ud + QStringLiteral("/kopi.jpg"), ud + QStringLiteral("/ikon.jpg"), IkonSide, IkonKvalitet)
                   .lavet;
        return ok ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
