#include "files/Nyearbejdskopier.h"

#include "db/Database.h"
#include "db/SqlTekst.h"
#include "files/Arkivsti.h"
#include "files/Billeder.h"
#include "files/Midlertidig.h"
#include "files/Multimedie.h"
#include "platform/KorvoFejl.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace korvo::files {

QList<Stoerrelsesantal> arbejdskopistoerrelser(db::Database &db)
{
    QList<Stoerrelsesantal> ud;
    db::Saetning s(db,
                   QStringLiteral("SELECT coalesce(arbkopi_str, 0) AS str, count(autonr) FROM Filer WHERE filtype "
                                  "IN (1, 2) GROUP BY str ORDER BY str"));
    while (s.trin())
        ud.append({int(s.heltal(0)), int(s.heltal(1))});
    return ud;
}

QString tjek_ny_stoerrelse(const QString &tekst)
{
    return tal_i_interval(tekst, 100, 3000) < 0
        ? QStringLiteral("Arbejdskopiernes billedstørrelse er ugyldig, den skal angives med et tal mellem 100 og "
                         "3000. Ret det inden du trykker på denne knap igen.")
        : QString();
}

namespace {

struct Kopi
{
    qint64 autonr = 0;
    QString original; // full path
    QString arbejdskopi; // archive-relative, as stored
    int str = 0;
};

struct Ny
{
    std::atomic<bool> klar {false};
    Midlertidig fil; // empty: nothing to do for this file
    QString ext;
    int str = 0;
};

// Runs on a worker: the new copy beside the archive, or nothing when the copy has the right
// size already (never larger than the original) or the original cannot be read.
void lav_ny(const QString &rod, const Kopi &k, const Nyekopiermiljoe &m, Ny &ud)
{
    const Billede b = billedstoerrelse(k.original);
    if (!b.lavet || std::min(m.side, b.laengste_side()) == k.str)
        return;
    // A GIF copy stays GIF; every other picture gets a JPEG copy.
    ud.ext = endelse(k.arbejdskopi) == QLatin1String("gif") ? QStringLiteral("gif") : QStringLiteral("jpg");
    Midlertidig f = midlertidig(rod, ud.ext);
    if (!f)
        return;
    const Billede lavet = lav_kopi(k.original, f.sti, m.side, m.kvalitet);
    if (!lavet.lavet || lavet.laengste_side() == k.str)
        return;
    ud.str = lavet.laengste_side();
    ud.fil = std::move(f);
}

bool omdoeb(const QString &fra, const QString &til)
{
    return std::rename(QFile::encodeName(fra).constData(), QFile::encodeName(til).constData()) == 0;
}

// The new copy into place and the row updated together: the old copy is moved aside first and
// comes back when anything fails, the commit included.
void placer(db::Database &db, const QString &rod, const Kopi &k, Ny &n)
{
    const QString nyt_navn = arbejdskopinavn(k.autonr, n.ext);
    const QString maal = arkivsti(rod, nyt_navn);
    const QString gammel = k.arbejdskopi.isEmpty() ? QString() : arkivsti(rod, k.arbejdskopi);
    if (maal.isEmpty())
        throw KorvoFejl(KorvoFejl::FilFindesIkke, QStringLiteral("%1 ligger ikke i arbejdskopimappen").arg(nyt_navn));
    Midlertidig gemt; // the old copy while the new one is placed
    bool lagt = false;
    try {
        db.transaktion([&] {
            // Another workstation may have changed the file since the list was read.
            const QVariant nu = db.vaerdi(QStringLiteral("SELECT 1 FROM Filer WHERE autonr = ?1 AND Arbejdskopi = ?2 "
                                                         "AND coalesce(arbkopi_str, 0) = ?3"),
                                          {k.autonr, k.arbejdskopi, k.str});
            if (!nu.isValid())
                throw KorvoFejl(KorvoFejl::UgyldigHandling,
                                QStringLiteral("Filen %1 er ændret af en anden bruger imens").arg(k.autonr));
            if (!gammel.isEmpty() && QFileInfo::exists(gammel)) {
                gemt = midlertidig(rod, QStringLiteral("gammel"));
                if (!gemt || !omdoeb(gammel, gemt.sti))
                    throw KorvoFejl(KorvoFejl::FilFindesIkke, QStringLiteral("%1 kan ikke flyttes").arg(gammel));
            }
            if (QFileInfo::exists(maal) || !omdoeb(n.fil.sti, maal))
                throw KorvoFejl(KorvoFejl::FilFindesAllerede, QStringLiteral("%1 kan ikke lægges på plads").arg(maal));
            lagt = true;
            db.udfoer(QStringLiteral("UPDATE Filer SET Arbejdskopi = ?1, arbkopi_str = ?2 WHERE autonr = ?3"),
                      {nyt_navn, n.str, k.autonr});
        });
    } catch (...) {
        if (lagt)
            omdoeb(maal, n.fil.sti); // removed with the temporary name
        // The old copy is never removed on a failure: back in place, or left under its temporary name.
        if (gemt)
            omdoeb(gemt.sti, gammel);
        gemt.sti.clear();
        throw;
    }
    n.fil.sti.clear(); // it is in place now
}

} // namespace

Nyekopierresultat ret_arbejdskopier(db::Database &db, const Nyekopiermiljoe &m, const QList<int> &stoerrelser)
{
    if (m.rettigheder < 1)
        throw KorvoFejl(KorvoFejl::UgyldigHandling,
                        QStringLiteral("Du har ikke rettigheder til at foretage ændringer"));
    Nyekopierresultat r;
    const QString rod = QFileInfo(m.arkivmappe).canonicalFilePath();
    if (rod.isEmpty() || stoerrelser.isEmpty() || !start_billedmotor())
        return r;

    std::vector<Kopi> kopier;
    for (const int str : stoerrelser) {
        db::Saetning s(db,
                       QStringLiteral("SELECT filstier.sti, Filer.autonr, Filer.Original, Filer.Arbejdskopi, "
                                      "coalesce(Filer.arbkopi_str, 0) FROM Filer JOIN filstier ON Filer.Sti = "
                                      "filstier.autonr WHERE Filer.filtype IN (1, 2) AND coalesce(Filer.arbkopi_str, "
                                      "0) = ?1 ORDER BY filstier.sti, Filer.Original"));
        s.bind(1, str);
        while (s.trin()) {
            QString mappe = db::felt_tekst(s.vaerdi(0));
            if (!mappe.isEmpty() && !mappe.endsWith(QLatin1Char('/')))
                mappe += QLatin1Char('/');
            kopier.push_back(
                {s.heltal(1), mappe + db::felt_tekst(s.vaerdi(2)), db::felt_tekst(s.vaerdi(3)), int(s.heltal(4))});
        }
    }
    const int ialt = int(kopier.size());
    std::vector<std::unique_ptr<Ny>> nye;
    for (int i = 0; i < ialt; ++i)
        nye.push_back(std::make_unique<Ny>());

    std::atomic<int> naeste {0};
    std::atomic<bool> stop {false};
    const auto arbejd = [&] {
        for (int i = naeste++; i < ialt && !stop; i = naeste++) {
            lav_ny(rod, kopier[size_t(i)], m, *nye[size_t(i)]);
            nye[size_t(i)]->klar = true;
        }
    };
    const int antal = std::max(1, std::min(m.traade > 0 ? m.traade : QThread::idealThreadCount(), ialt));
    const Motortraade motor(antal);
    std::vector<std::thread> arbejdere;
    for (int t = 0; t < antal; ++t)
        arbejdere.emplace_back(arbejd);

    // The files are placed in list order as their copies come in; the window stays alive meanwhile.
    for (int i = 0; i < ialt && !stop; ++i) {
        Ny &n = *nye[size_t(i)];
        while (!stop) {
            if (m.fremdrift && !m.fremdrift(r.udfoert, ialt))
                stop = true;
            else if (n.klar)
                break;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        if (stop)
            break;
        ++r.udfoert;
        if (!n.fil) {
            ++r.ikke_rettet;
            continue;
        }
        try {
            placer(db, rod, kopier[size_t(i)], n);
            ++r.rettet;
        } catch (const KorvoFejl &f) {
            ++r.ikke_rettet;
            r.fejl << kopier[size_t(i)].original + QStringLiteral(": ") + f.tekst();
        }
        n.fil = {}; // done with this one: its memory and temporary file go now
    }
    r.annulleret = stop;
    stop = true;
    for (std::thread &t : arbejdere)
        t.join();
    if (m.fremdrift && !r.annulleret)
        m.fremdrift(r.udfoert, ialt);
    return r;
}

QString resultattekst(const Nyekopierresultat &r)
{
    return QStringLiteral("Oprettelsen af nye arbejdskopier er %1. Det samlede resultat er som følger:\n\nUdført: "
                          "%2\nRettet: %3\nIkke rettet: %4")
        .arg(r.annulleret ? QStringLiteral("annulleret") : QStringLiteral("fuldført"))
        .arg(r.udfoert)
        .arg(r.rettet)
        .arg(r.ikke_rettet);
}

} // namespace korvo::files
