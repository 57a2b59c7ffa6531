#include "records/ui/Filslip.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace korvo::records;

namespace {

struct Optager : Filtilknytning
{
    void tilknyt(int tabel, const QStringList &stier) override { kald.append({tabel, stier}); }
    QList<std::pair<int, QStringList>> kald;
};

// A drag entering the widget under the pointer and dropped there, delivered as the application
// delivers them (the drop goes to whoever accepted the entering drag).
bool slip(QWidget *paa, const QMimeData &d)
{
    QDragEnterEvent ind(QPoint(5, 5), Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(paa, &ind);
    if (!ind.isAccepted())
        return false;
    QDropEvent e(QPointF(5, 5), Qt::CopyAction, &d, Qt::LeftButton, Qt::NoModifier);
    e.ignore();
    QCoreApplication::sendEvent(paa, &e);
    return e.isAccepted();
}

} // namespace

TEST(Filslip, LokaleFilerPaaEtFeltKnyttesTilPostenAndetGaarVidere)
{
    QWidget form;
    auto *felt = new QTextEdit(&form);
    Optager optager;
    Filtilknytning *maal = nullptr;
    new Filslip(1, &form, [&] { return maal; });
    // A field made after the watch began is watched too.
    auto *senere = new QTextEdit;
    (new QVBoxLayout(&form))->addWidget(senere);

    QMimeData filer;
    filer.setUrls({QUrl::fromLocalFile(QStringLiteral("/arkiv/a b.jpg")), QUrl(QStringLiteral("https://x.dk/b.jpg")),
                   QUrl::fromLocalFile(QStringLiteral("/arkiv/'c'.pdf"))});
    // Without anything to attach with, the drop is the field's own.
    slip(felt->viewport(), filer);
    EXPECT_TRUE(optager.kald.isEmpty());
    felt->clear();

    maal = &optager;
    EXPECT_TRUE(slip(felt->viewport(), filer));
    EXPECT_TRUE(slip(senere->viewport(), filer));
    ASSERT_EQ(optager.kald.size(), 2);
    EXPECT_EQ(optager.kald[0].first, 1);
    EXPECT_EQ(optager.kald[0].second,
              (QStringList {QStringLiteral("/arkiv/a b.jpg"), QStringLiteral("/arkiv/'c'.pdf")}));
    EXPECT_TRUE(felt->toPlainText().isEmpty()); // the paths did not land in the text

    // Text and links to the net are no files: the field takes them as before.
    QMimeData tekst;
    tekst.setText(QStringLiteral("hej"));
    slip(felt->viewport(), tekst);
    QMimeData net;
    net.setUrls({QUrl(QStringLiteral("https://x.dk/b.jpg"))});
    slip(felt->viewport(), net);
    EXPECT_EQ(optager.kald.size(), 2);
}
