// The web export of a large demo archive: the web database, the site's data files and the list
// of pictures, beside the floor (one plain-SQLite copy of the same published rows into a new
// file, without rendering). Counters: the bytes an upload would send (database, data files,
// settings excluded) and the number of material records.
//   KORVO_BENCH_DB=FIL         use an existing demo archive (korvo-admin demo FIL --materiale N)
//   KORVO_BENCH_MATERIALE=N    otherwise make one of N material records (standard 500,000)
#include "Gulv.h"
#include "db/Database.h"
#include "demo/DemoArkiv.h"
#include "web/Webeksport.h"
#include "web/Webindstillinger.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace korvo;

namespace {

const QString &arkiv()
{
    static QTemporaryDir mappe;
    static const QString sti = [] {
        QString s = qEnvironmentVariable("KORVO_BENCH_DB");
        if (s.isEmpty()) {
            s = mappe.filePath(QStringLiteral("web.korvo"));
            demo::lav_demo_database(s, {bench::tal_fra_miljoe("KORVO_BENCH_MATERIALE", 500000), 1923});
        }
        return s;
    }();
    return sti;
}

qint64 mappens_bytes(const QString &mappe)
{
    qint64 n = 0;
    QDirIterator it(mappe, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        n += QFileInfo(it.next()).size();
    return n;
}

void eksport(benchmark::State &state)
{
    auto db = db::Database::aabn(arkiv());
    bench::Gulv gulv;
    qint64 bytes = 0;
    int materiale = 0;
    for (auto _ : state) {
        QTemporaryDir ud;
        web::Eksportmiljoe m;
        m.webmappe = ud.filePath(QStringLiteral("web/"));
        m.arbejdskopimappe = ud.filePath(QStringLiteral("kopier"));
        web::Eksport e;
        gulv.korvo([&] { e = web::byg_eksport(*db, web::Webindstillinger {}, m); });
        bytes = mappens_bytes(e.mappe);
        materiale = e.materiale;
        gulv.sqlite([&] {
            // A plain connection of its own: the program opens the archive without leave to create files,
            // and an attached file inherits that.
            sqlite3 *ren = nullptr;
            sqlite3_open_v2(arkiv().toUtf8().constData(), &ren, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            const QByteArray sql = "ATTACH DATABASE '" + ud.filePath(QStringLiteral("gulv.sqlite")).toUtf8()
                + "' AS gulv;"
                  "CREATE TABLE gulv.Materiale (autonr INTEGER PRIMARY KEY, jnr TEXT, Navn TEXT, Soeg TEXT, Vis TEXT);"
                  "INSERT INTO gulv.Materiale SELECT m.autonr, j.Journalaar || '.' || j.Journalnummer || '.' || "
                  "m.Loebenummer, m.Navn, m.Beskrivelse || m.Begivenheder, m.Beskrivelse FROM Materiale m "
                  "JOIN Journaler j ON j.autonr = m.Journal WHERE m.autonr IN (SELECT t.Post FROM Tilknytninger t "
                  "JOIN Samlinger s ON s.autonr = t.Samling WHERE t.tabel = 1 AND s.Internet <> 0);"
                  "DETACH DATABASE gulv;";
            if (sqlite3_exec(ren, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                state.SkipWithError(sqlite3_errmsg(ren));
            sqlite3_close(ren);
        });
        gulv.slut_iteration(state);
    }
    gulv.rapport(state);
    state.counters["upload_bytes"] = double(bytes);
    state.counters["materiale"] = materiale;
}

BENCHMARK(eksport)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
