/*
 * Drives the report windows through their widgets. FormVisRapport lists the stored HTML reports
 * the reader's rights allow, follows links in them, saves a PDF and deletes reports. FormFortryd
 * lists logged changes and puts one back, and tegn_statistikdiagram draws chart data as an image.
 * Each window takes a Miljoe with its folder or database, user, rights and callbacks, and asks the
 * user only through a Meddelelsesoptager whose svar list supplies the answers. Widgets are found
 * by object name, so renaming one in a form breaks these lookups.
 */
#include "reports/Rapportarkiv.h"
#include "reports/Rapportskriver.h"
#include "reports/Statistik.h"
#include "reports/ui/FormFortryd.h"
#include "reports/ui/FormVisRapport.h"
#include "reports/ui/Rapporthandlinger.h"
#include "support/Meddelelsesoptager.h"
#include "tracking/Logbog.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::reports;
using korvo::test::Rapportarkiv;

namespace {

// Writes a minimal report file that carries the access level adgang in its header and one link
// whose href holds a table and a record number separated by a semicolon.
void skriv(const QString &sti, int adgang)
{
    QFile f(sti);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((html_start(QStringLiteral("x"), adgang, 1) + QStringLiteral("<h2><a href='1;17'>Materiale 17</a></h2>")
             + html_slut())
                .toUtf8());
}

} // namespace

TEST(FormVisRapport, ViserTilladteRapporterFoelgerHenvisningerOgSletter)
{
    Rapportarkiv a;
    skriv(a.mappe() + QStringLiteral("/Materiale 01-01-2024 10.00.00.html"), 0);
    skriv(a.mappe() + QStringLiteral("/Journaler 02-01-2024 10.00.00.html"), 3); // confidential
    test::Meddelelsesoptager med;
    med.svar = {true};
    QList<Rapporthenvisning> fulgt;
    ui::FormVisRapport::Miljoe m;
    m.mappe = a.mappe();
    m.rettigheder = 0;
    m.bruger = 5;
    m.meddelelser = &med;
    m.henvisning = [&](const Rapporthenvisning &h) { fulgt << h; };
    ui::FormVisRapport v(m);
    // With rights 0 only the level-0 report is listed, and the first listed report is shown at
    // once.
    v.indlaes();

    auto *liste = v.findChild<QComboBox *>(QStringLiteral("Combo1"));
    ASSERT_EQ(liste->count(), 1); // the guest does not see the confidential report
    EXPECT_TRUE(v.vist().endsWith(QStringLiteral("Materiale 01-01-2024 10.00.00.html")));

    // Only the table;record link reaches the henvisning callback and the javascript URL is
    // dropped, so exactly one entry arrives, for record 17.
    Q_EMIT v.browser()->anchorClicked(QUrl(QStringLiteral("1;17")));
    Q_EMIT v.browser()->anchorClicked(QUrl(QStringLiteral("javascript:alert(1)")));
    ASSERT_EQ(fulgt.size(), 1);
    EXPECT_EQ(fulgt[0].nummer, 17);

    const QString pdf = a.mappe() + QStringLiteral("/rapport.pdf");
    ASSERT_TRUE(v.gem_pdf(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file starts with the %PDF marker.
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));

    // The single queued answer confirms the deletion question. With the last report gone, the
    // window falls back to blank.htm with a notice and disables the delete button.
    v.findChild<QPushButton *>(QStringLiteral("MinusKnap"))->click();
    EXPECT_EQ(med.beskeder.last().tekst, QStringLiteral("Er du sikker på at du vil slette denne rapport?"));
    EXPECT_EQ(liste->count(), 0);
    EXPECT_TRUE(v.vist().endsWith(QStringLiteral("blank.htm")));
    EXPECT_TRUE(v.browser()->toPlainText().contains(QStringLiteral("Der er ingen rapporter at vise")));
    EXPECT_FALSE(v.findChild<QPushButton *>(QStringLiteral("MinusKnap"))->isEnabled());
}

TEST(FormFortryd, SaetterEnRettelseTilbageFraListen)
{
    Rapportarkiv a;
    auto &db = a.db();
    // The name is changed directly, then the log gets a Rettet row for table 1, record 1, field 3
    // whose text is the value to put back.
    db.udfoer(QStringLiteral("UPDATE Materiale SET Navn = 'Forkert' WHERE autonr = 1"));
    tracking::Logpost p {1, 1, 3, tracking::Rettet, QStringLiteral("Kirken set fra syd"), 0};
    tracking::skriv_log(db, 0, p, Rapportarkiv::Admin, nullptr, Rapportarkiv::tid(4));

    test::Meddelelsesoptager med;
    med.svar = {true};
    QList<qint64> vist;
    ui::FormFortryd::Miljoe m;
    m.db = &db;
    m.meddelelser = &med;
    m.bruger = Rapportarkiv::Admin;
    m.rettigheder = 2;
    m.post_aendret = [&](int, qint64 post) { vist << post; };
    ui::FormFortryd f(m);
    auto *liste = f.findChild<QTreeWidget *>(QStringLiteral("ListeFortryd"));
    ASSERT_GT(liste->topLevelItemCount(), 0);
    EXPECT_EQ(liste->currentItem()->text(1), QStringLiteral("Navn")); // the newest first
    EXPECT_EQ(liste->currentItem()->text(6), QStringLiteral("Forkert"));
    // Undo writes the logged text back into the field and reports record 1 to post_aendret.
    f.findChild<QPushButton *>(QStringLiteral("CommandFortryd"))->click();

    EXPECT_EQ(db.vaerdi(QStringLiteral("SELECT Navn FROM Materiale WHERE autonr = 1")).toString(),
              QStringLiteral("Kirken set fra syd"));
    EXPECT_EQ(vist, QList<qint64>({1}));
    // The selected row's third column must begin with a capital letter.
    EXPECT_EQ(liste->currentItem()->text(2).left(1), liste->currentItem()->text(2).left(1).toUpper());

    // A guest's view offers nothing to put back.
    m.rettigheder = 1;
    // The same environment with rights 1 leaves the undo button disabled.
    ui::FormFortryd gaest(m);
    EXPECT_FALSE(gaest.findChild<QPushButton *>(QStringLiteral("CommandFortryd"))->isEnabled());
}

TEST(Statistikdiagram, TegnesSomBillede)
{
    Diagramdata d;
    d.kategorier = {QStringLiteral("marts 2024"), QStringLiteral("april 2024")};
    d.serier = {{QStringLiteral("Materiale"), {3, 5}}, {QStringLiteral("Journaler"), {1, 0}}};
    QTemporaryDir mappe;
    const QString sti = mappe.filePath(QStringLiteral("d.png"));
    ASSERT_TRUE(ui::tegn_statistikdiagram(d, sti));
    EXPECT_GT(QFileInfo(sti).size(), 1000);
    // Empty chart data draws nothing and returns false.
    EXPECT_FALSE(ui::tegn_statistikdiagram({}, mappe.filePath(QStringLiteral("tom.png"))));
}
