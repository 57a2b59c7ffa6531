/*
 * Lends the all-files panel to a modal dialog over the event editor so a file can be chosen, then
 * returns it. vaelg_fil saves the frame's visibility and geometry and the panel's current file. It
 * moves the panel into the dialog and hides the visible "Knyt" buttons, and afterwards restores
 * each of these.
 */
#include "app/ui/Filvalg.h"

#include "db/DanskSortering.h"
#include "db/Database.h"
#include "db/SqlTekst.h"
#include "files/ui/Filvinduer.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvo::app {

qint64 foerste_fil_med(db::Database &db, const QString &tekst, int rettigheder)
{
    QString x = tekst;
    // NUL characters are removed and the text is trimmed; if nothing is left, 0 is returned
    // without a query.
    x.remove(QChar(0));
    x = x.trimmed();
    if (x.isEmpty())
        return 0;
    // Files the user may not see are not offered here either.
    const int adgang = rettigheder <= 0 ? 2 : rettigheder == 1 ? 4 : 5;
    return db
        .vaerdi(QStringLiteral("SELECT autonr FROM Filer WHERE (beskrivelse LIKE ?1 ESCAPE '\\' OR Original LIKE ?1 "
                               "ESCAPE '\\' OR Arbejdskopi LIKE ?1 ESCAPE '\\') AND coalesce(Adgang, 0) < ?2 "
                               "ORDER BY autonr LIMIT 1"),
                {QLatin1Char('%') + db::like_bogstaveligt(x) + QLatin1Char('%'), adgang})
        .toLongLong();
}

std::optional<records::Valgmulighed> vaelg_fil(db::Database &db, files::ui::Filpanel &panel, QMdiSubWindow *ramme,
                                               QWidget *editor, qint64 nr, const QString &tekst, int rettigheder)
{
    const bool synlig = ramme && !ramme->isHidden();
    const QRect sted = ramme ? ramme->geometry() : QRect();
    const qint64 var = panel.aktuel_fil();
    panel.genlaes();
    if (const qint64 fil = nr > 0 ? nr : foerste_fil_med(db, tekst, rettigheder); fil > 0)
        panel.vaelg_fil(fil);

    QDialog dialog(editor);
    dialog.setObjectName(QStringLiteral("FormFilerValg"));
    dialog.setWindowTitle(QStringLiteral("Alle filer - vælg en fil"));
    auto *lag = new QVBoxLayout(&dialog);
    if (ramme) {
        // The panel is taken out of its frame before the dialog's layout takes it, and the frame
        // stays hidden meanwhile.
        ramme->setWidget(nullptr);
        ramme->hide();
    }
    // Linking the file to a record is not what the editor asked for: "Knyt" rests meanwhile.
    QList<QPushButton *> knyt;
    for (QPushButton *k : panel.findChildren<QPushButton *>())
        if (k->text() == QLatin1String("Knyt") && k->isVisible())
            knyt << k;
    for (QPushButton *k : std::as_const(knyt))
        k->hide();
    lag->addWidget(&panel, 1);
    panel.show();
    auto *knapper = new QDialogButtonBox(&dialog);
    QPushButton *ok = knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("CommandOK"));
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("CommandAnnuller"));
    lag->addWidget(knapper);
    QObject::connect(knapper, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(knapper, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The dialog takes the frame's size but at least 640 by 480; without a frame the empty
    // rectangle gives just the minimum.
    dialog.resize(sted.size().expandedTo(QSize(640, 480)));

    std::optional<records::Valgmulighed> svar;
    // A choice is returned only on OK with a file selected; its text is the description, or the
    // original when the description is empty.
    if (dialog.exec() == QDialog::Accepted && panel.aktuel_fil() > 0) {
        const qint64 fil = panel.aktuel_fil();
        svar = records::Valgmulighed {
            db::felt_tekst(db.vaerdi(QStringLiteral("SELECT CASE WHEN coalesce(beskrivelse, '') <> '' THEN "
                                                    "beskrivelse ELSE Original END FROM Filer WHERE autonr = ?1"),
                                     {fil})),
            fil};
    }
    lag->removeWidget(&panel);
    for (QPushButton *k : std::as_const(knyt))
        k->show();
    if (ramme) {
        ramme->setWidget(&panel);
        panel.show();
        ramme->setGeometry(sted);
        ramme->setVisible(synlig);
    }
    // The file the panel stood on before the dialog is selected again.
    if (var > 0)
        panel.vaelg_fil(var);
    return svar;
}

} // namespace korvo::app
