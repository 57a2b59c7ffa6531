// The file check over a register of KORVO_FILER files (10,000 unless set): one in ten originals
// has moved to another folder under the search root. Arg 0: the first run, which reads and
// fingerprints every file; arg 1: a second run, which finds them unchanged. Floor (see Gulv.h): plain SQLite reading
// the register and the files being looked up and hashed in the same run, without matching or writing.
#include "Gulv.h"

#include "db/Database.h"
#include "db/NyDatabase.h"
#include "files/Arkivsti.h"
#include "files/Oprydning.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace korvo;

namespace {

int antal_filer()
{
    return bench::tal_fra_miljoe("KORVO_FILER", 10000);
}

struct Arkiv
{
    QTemporaryDir mappe;
    QString db_sti, rod, arkiv;

    Arkiv()
    {
        db_sti = mappe.filePath(QStringLiteral("filer.korvo"));
        rod = mappe.filePath(QStringLiteral("fotos"));
        arkiv = mappe.filePath(QStringLiteral("arkiv"));
        QDir().mkpath(arkiv);
        auto db = db::opret_ny_database(db_sti);
        db->transaktion([&] {
            qint64 mappenr = 0;
            for (int i = 0; i < antal_filer(); ++i) {
                const QString mappe_i = rod + QStringLiteral("/%1/").arg(i / 200);
                if (i % 200 == 0) {
                    QDir().mkpath(mappe_i);
                    db->udfoer(QStringLiteral("INSERT INTO filstier (sti, disk) VALUES (?1, '')"), {mappe_i});
                    mappenr = db->seneste_autonr();
                }
                const QString navn = QStringLiteral("billede %1.jpg").arg(i);
                QFile f(mappe_i + navn);
                f.open(QIODevice::WriteOnly);
                f.write(QByteArray(2048, char('a' + i % 26)) + QByteArray::number(i));
                f.close();
                db->udfoer(QStringLiteral("INSERT INTO Filer (Original, Sti, filtype, henv, fingeraftryk) VALUES (?1, "
                                          "?2, 1, 1, ?3)"),
                           {navn, mappenr, files::fingeraftryk(mappe_i + navn)});
            }
        });
        // One in ten has moved.
        QDir().mkpath(rod + QStringLiteral("/flyttet"));
        for (int i = 0; i < antal_filer(); i += 10)
            QFile::rename(rod + QStringLiteral("/%1/billede %2.jpg").arg(i / 200).arg(i),
                          rod + QStringLiteral("/flyttet/billede %1.jpg").arg(i));
        files::tilfoej_soegerod(*db, rod, 3);
    }
};

void gulv_gennemloeb(db::Database &db, const QString &rod)
{
    int fundet = 0;
    db::Saetning s(db, QStringLiteral("SELECT s.sti || f.Original FROM Filer f JOIN filstier s ON s.autonr = f.Sti"));
    while (s.trin())
        fundet += QFileInfo(s.vaerdi(0).toString()).isFile() ? 1 : 0;
    QDirIterator it(rod, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        benchmark::DoNotOptimize(files::fingeraftryk(it.next()));
    benchmark::DoNotOptimize(fundet);
}

void BM_Filkontrol(benchmark::State &state)
{
    bench::Gulv gulv;
    for (auto _ : state) {
        state.PauseTiming();
        Arkiv a;
        auto db = db::Database::aabn(a.db_sti);
        files::Oprydningsmiljoe m;
        m.arkivmappe = a.arkiv;
        m.rettigheder = 3;
        state.ResumeTiming();
        files::Kontrolresultat r;
        // Arg 1: the second run, after a first one outside the timing (nothing changed since).
        if (state.range(0) == 1)
            r = files::kontroller_stier(*db, m);
        else
            gulv.korvo([&] { r = files::kontroller_stier(*db, m); });
        if (r.nye_matches != (antal_filer() + 9) / 10)
            state.SkipWithError("ikke alle flyttede filer blev fundet");
        if (state.range(0) == 1)
            gulv.korvo([&] { r = files::kontroller_stier(*db, m); });
        gulv.sqlite([&] { gulv_gennemloeb(*db, a.rod); });
        gulv.slut_iteration(state);
    }
    state.SetItemsProcessed(state.iterations() * antal_filer());
    gulv.rapport(state);
}
BENCHMARK(BM_Filkontrol)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
