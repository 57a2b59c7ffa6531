#include "files/ui/Filvinduer.h"
#include "files/Billeder.h"
#include "files/Filoversigt.h"
#include "files/ui/Billedvisning.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <vips/vips8>

using namespace korvo;
using namespace korvo::files;
using namespace korvo::files::ui;

namespace {

class Filvindue : public testing::Test
{
protected:
    Filvindue()
    {
        m.db = &t.db();
        m.tilfoejelse.arkivmappe = arkiv.path();
        m.tilfoejelse.rettigheder = 1;
        m.tilfoejelse.bruger = 1;
        m.tilfoejelse.billedmax = 200;
        m.aktuel_post = [this] { return std::pair<int, qint64> {1, post}; };
    }
    QString billede(const QString &navn)
    {
        EXPECT_TRUE(start_billedmotor());
        const QString sti = kilder.path() + QLatin1Char('/') + navn;
        (vips::VImage::black(500, 250, vips::VImage::option()->set("bands", 3)) + 120)
            .cast(VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
            .write_to_file(QFile::encodeName(sti).constData());
        return sti;
    }
    void slip(QWidget &w, const QStringList &stier)
    {
        QMimeData d;
        QList<QUrl> urls;
        for (const QString &s : stier)
            urls << QUrl::fromLocalFile(s);
        d.setUrls(urls);
        QDropEvent e(QPointF(10, 10), Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
        // Straight to the widget: the application would route a drop to the target of a real drag.
        static_cast<QObject &>(w).event(&e);
    }

    test::TestDatabase t;
    QTemporaryDir arkiv, kilder;
    Filmiljoe m;
    qint64 post = 5;
};

} // namespace

TEST_F(Filvindue, SlipPaaHenvisningerKnytterTilDenAktuellePostOgViserBilledet)
{
    Filpanel p(Filpanel::Art::Henvisninger, m);
    p.resize(900, 600);
    const QString pdf = kilder.path() + QStringLiteral("/brev.pdf");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4");
    f.close();
    slip(p, {billede(QStringLiteral("a.png")), pdf});

    const QList<Filraekke> h = filhenvisninger(t.db(), 1, 5);
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(p.findChild<QListWidget *>()->count(), 2);
    // The last new file is current; a document without a work copy says so.
    EXPECT_EQ(p.aktuel_fil(), h[1].autonr);
    EXPECT_EQ(p.billedvisning()->beskrivelse(), QStringLiteral("Der er ingen arbejdskopi"));
    p.vaelg_fil(h[0].autonr);
    EXPECT_EQ(p.billedvisning()->beskrivelse(), QStringLiteral("Billede  -  200 x 100 punkter"));

    // Another record shows only its own references.
    post = 6;
    p.genlaes();
    EXPECT_EQ(p.findChild<QListWidget *>()->count(), 0);
}

TEST_F(Filvindue, AdgangslistenSkifterFilensAdgang)
{
    Filpanel p(Filpanel::Art::AlleFiler, m);
    // A dropped folder brings its files.
    billede(QStringLiteral("b.png"));
    slip(p, {kilder.path()});
    auto *adgang = p.findChild<QComboBox *>(QStringLiteral("ComboAdgang"));
    ASSERT_NE(adgang, nullptr);
    ASSERT_EQ(adgang->count(), 5);
    adgang->setCurrentIndex(3);
    Q_EMIT adgang->activated(3);
    ASSERT_EQ(alle_filer(t.db()).size(), 1);
    EXPECT_EQ(alle_filer(t.db()).at(0).adgang, 3);
    EXPECT_EQ(filhenvisninger(t.db(), 1, 5).size(), 0); // dropped on all files: registered only
}
