/*
 * Edits one user's two date warnings: a flag for dates in the future and a year below which past
 * dates are warned about, where a stored year of 0 means that warning is off. The constructor
 * builds the widgets, loads the stored values with laes_datoadvarsler and wires the signals.
 * opdater then keeps the year field's visibility, background colour and the OK button in step with
 * what is typed. ok parses the input again, saves it with gem_datoadvarsler, and closes the dialog
 * only when saving succeeded.
 */
#include "dating/ui/FormDatoadvarsler.h"

#include "dating/DatoAdvarsler.h"
#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvo::dating {

FormDatoadvarsler::FormDatoadvarsler(db::Database &db, qint64 bruger, platform::Meddelelser &meddelelser,
                                     QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_bruger(bruger)
    , m_meddelelser(meddelelser)
    , m_fremtid(new QCheckBox(QStringLiteral("Advar om datoer i fremtiden"), this))
    , m_fortid(new QCheckBox(QStringLiteral("Advar om datoer i fortiden "), this))
    , m_aar_etiket(new QLabel(QStringLiteral("Advar om datoer før år"), this))
    , m_aar(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("FormDatoadvarsler"));
    setWindowTitle(QStringLiteral("Bekræftelse af dateringer"));
    m_fremtid->setObjectName(QStringLiteral("fremtidBox"));
    m_fortid->setObjectName(QStringLiteral("fortidBox"));
    m_aar->setObjectName(QStringLiteral("aarEdit"));
    // Eight characters leave room for a signed year such as -00000000 minus one digit, matching
    // the width reserved below.
    m_aar->setMaxLength(8);
    // Wide enough for a year with its sign however the layout is squeezed; it starts hidden, so
    // the dialog's size would not otherwise make room for it.
    m_aar->setFixedWidth(m_aar->fontMetrics().horizontalAdvance(QStringLiteral("-00000000")) + 16);
    m_aar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Lets the Base colour that opdater puts in the palette paint the whole field.
    m_aar->setAutoFillBackground(true);
    m_ok->setObjectName(QStringLiteral("okKnap"));
    m_ok->setDefault(true);
    auto *annuller = new QPushButton(QStringLiteral("Annullér"), this);
    annuller->setObjectName(QStringLiteral("annullerKnap"));

    auto *aar_linje = new QHBoxLayout;
    aar_linje->setContentsMargins(20, 0, 0, 0);
    aar_linje->addWidget(m_aar_etiket);
    aar_linje->addWidget(m_aar);
    auto *knapper = new QHBoxLayout;
    knapper->addStretch();
    knapper->addWidget(m_ok);
    knapper->addWidget(annuller);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fremtid);
    layout->addWidget(m_fortid);
    layout->addLayout(aar_linje);
    layout->addStretch();
    layout->addLayout(knapper);

    try {
        // If loading fails, the error is shown and the dialog still opens with both boxes
        // unchecked and the year empty.
        const DatoAdvarsler a = laes_datoadvarsler(m_db, m_bruger);
        // Kept so that aarsfelt_farve can compare the typed year with the stored one.
        m_gemt_fortid = a.fortid;
        m_fremtid->setChecked(a.fremtid);
        // A stored year of 0 means no past warning, so the box is unchecked and the field stays
        // empty. The 'f', 0 format prints a whole number without exponent, so 1800.0 becomes
        // "1800".
        m_fortid->setChecked(a.fortid != 0);
        if (a.fortid != 0)
            m_aar->setText(QString::number(a.fortid, 'f', 0));
    } catch (const KorvoFejl &f) {
        m_meddelelser.fejl(f.tekst(), QStringLiteral("Fejl i FormDatoadvarsler.Form_Load"));
    }

    connect(m_fortid, &QCheckBox::toggled, this, &FormDatoadvarsler::opdater);
    connect(m_aar, &QLineEdit::textChanged, this, &FormDatoadvarsler::opdater);
    connect(m_ok, &QPushButton::clicked, this, &FormDatoadvarsler::ok);
    connect(annuller, &QPushButton::clicked, this, &QDialog::reject);
    // Runs once before the dialog is shown, so the hidden or visible state, the colour and the OK
    // state match the loaded values.
    opdater();
}

void FormDatoadvarsler::opdater()
{
    const bool fortid = m_fortid->isChecked();
    m_aar_etiket->setVisible(fortid);
    m_aar->setVisible(fortid);

    const Rgb c = rgb(aarsfelt_farve(m_aar->text(), m_gemt_fortid));
    QPalette p = m_aar->palette();
    p.setColor(QPalette::Base, QColor(c.roed, c.groen, c.blaa));
    m_aar->setPalette(p);
    // OK can only be pressed while the three inputs parse into a valid setting.
    m_ok->setEnabled(advarsler_fra_indtastning(m_fremtid->isChecked(), fortid, m_aar->text()).has_value());
}

void FormDatoadvarsler::ok()
{
    // The input is parsed again rather than trusting the button state. Invalid input just returns
    // and leaves the dialog open.
    const auto a = advarsler_fra_indtastning(m_fremtid->isChecked(), m_fortid->isChecked(), m_aar->text());
    if (!a)
        return;
    try {
        gem_datoadvarsler(m_db, m_bruger, *a);
    } catch (const KorvoFejl &f) {
        // On a failed save the dialog stays open with the user's input intact.
        m_meddelelser.fejl(f.tekst(), QStringLiteral("Fejl i FormDatoadvarsler.CommandOK_Click"));
        return;
    }
    accept();
}

} // namespace korvo::dating
