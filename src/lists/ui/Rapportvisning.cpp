#include "lists/ui/Rapportvisning.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace korvo::lists {

Rapportvisning::Rapportvisning(const QString &sti, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rapporter - ") + QFileInfo(sti).fileName());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *visning = new QTextBrowser(this);
    visning->setObjectName(QStringLiteral("rapportvisning"));
    visning->setOpenLinks(false);
    visning->setOpenExternalLinks(false);
    // The report links the style sheet, which the text view does not fetch: its rules are set as
    // the default, after the red of the rows that match no entry.
    QString stil = QStringLiteral("span { color: #c00000; }\n");
    QFile css(QFileInfo(sti).absolutePath() + QStringLiteral("/korvo.css"));
    if (css.open(QIODevice::ReadOnly))
        stil += QString::fromUtf8(css.readAll());
    visning->document()->setDefaultStyleSheet(stil);
    QFile f(sti);
    if (f.open(QIODevice::ReadOnly))
        visning->setHtml(QString::fromUtf8(f.readAll()));
    auto *knapper = new QDialogButtonBox(QDialogButtonBox::Close, this);
    knapper->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Luk"));
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *l = new QVBoxLayout(this);
    l->addWidget(visning);
    l->addWidget(knapper);
    resize(900, 600);
}

} // namespace korvo::lists
