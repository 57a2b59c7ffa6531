/*
 * Shows a given HTML report and handles its links itself, because the browser's own link following
 * is turned off. A link's text is split on ';'. "stedret;key" opens the place window modally on
 * that place. "stedvis;table;name" calls vis_forekomster with the table number and the
 * percent-decoded name, or only tells the user to search when no callback is set.
 */
#include "registers/ui/FormStedrapport.h"

#include "platform/Meddelelser.h"
#include "registers/ui/FormSteder.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace korvo::registers {

FormStedrapport::FormStedrapport(db::Database &db, Registerbruger &bruger, const QString &html, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_visning(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("FormStedrapport"));
    setWindowTitle(QStringLiteral("Stedsangivelser, der bør rettes"));
    m_visning->setObjectName(QStringLiteral("rapportVisning"));
    // Without this, a click would make the browser try to load the link instead of only emitting
    // anchorClicked.
    m_visning->setOpenLinks(false);
    m_visning->setHtml(html);
    auto *knapper = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_visning, 1);
    l->addWidget(knapper);
    connect(m_visning, &QTextBrowser::anchorClicked, this, &FormStedrapport::link);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(760, 560);
}

void FormStedrapport::link(const QUrl &url)
{
    // The report's own links only; anything else is not followed.
    const QStringList dele = url.toString(QUrl::None).split(QLatin1Char(';'));
    if (dele.value(0) == QStringLiteral("stedret")) {
        FormSteder f(m_db, m_bruger, this);
        f.aabn(dele.value(1).toLongLong(), QString());
        f.exec();
    } else if (dele.value(0) == QStringLiteral("stedvis") && dele.size() >= 3) {
        // Everything after the second ';' is joined again, so a name that contains ';' survives
        // before it is decoded.
        const QString navn = QUrl::fromPercentEncoding(dele.mid(2).join(QLatin1Char(';')).toUtf8());
        if (vis_forekomster)
            vis_forekomster(dele.value(1).toInt(), navn);
        else if (m_bruger.meddelelser)
            m_bruger.meddelelser->information(
                QStringLiteral("Søg efter stedet \"%1\" i søgevinduet for at se de poster, der bruger det.").arg(navn));
    }
}

} // namespace korvo::registers
