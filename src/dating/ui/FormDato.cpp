/*
 * Wraps the Datodialog core in a Qt dialog. The constructor lays out two rows of six line edits,
 * and for each side a "Cirka" box, quick buttons and a search code label, then the named-period
 * combo and its buttons. Every handler hands its input to the core and then calls vis, which
 * copies the core's whole state back into the widgets. Keys, pastes and drops reach the core
 * through eventFilter, which first reports caret and selection, so the line edits never change
 * their own text. OK stores resultat() in m_resultat once the checks pass.
 */
#include "dating/ui/FormDato.h"

#include "platform/Meddelelser.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo::dating {

namespace {

// The column headings follow the order of Boksart, from year to seconds.
const char *overskrifter[] = {"År", "Måned", "Dag", "Timer", "Minutter", "Sekunder"};

} // namespace

FormDato::FormDato(db::Database &db, platform::Meddelelser &meddelelser, const Periode &start, QWidget *parent)
    : QDialog(parent)
    , m_kerne(db)
    , m_med(meddelelser)
{
    setWindowTitle(QStringLiteral("Datering"));
    setObjectName(QStringLiteral("FormDato"));
    auto *hoved = new QVBoxLayout(this);
    auto *gitter = new QGridLayout;
    hoved->addLayout(gitter);
    for (int k = 0; k < 6; ++k)
        gitter->addWidget(new QLabel(QString::fromUtf8(overskrifter[k]), this), 0, k + 1);
    for (int side = 0; side < 2; ++side) {
        const int r = 1 + side * 2;
        gitter->addWidget(new QLabel(side == 0 ? QStringLiteral("Start") : QStringLiteral("Slut"), this), r, 0);
        for (int k = 0; k < 6; ++k) {
            auto *e = new QLineEdit(this);
            // Boxes 0 to 5 belong to the start and 6 to 11 to the end, and their kind is i % 6.
            // The end's month box, for example, is 7.
            const int i = side * 6 + k;
            e->setObjectName(QStringLiteral("TextIndtast%1").arg(i));
            e->setContextMenuPolicy(Qt::NoContextMenu);
            e->setAcceptDrops(true);
            e->setMaximumWidth(k == 1 ? 120 : 70);
            // The filter routes every key and drop of the box through the core.
            e->installEventFilter(this);
            m_bokse[size_t(i)] = e;
            gitter->addWidget(e, r, k + 1);
        }
        m_cirka[size_t(side)] = new QCheckBox(QStringLiteral("Cirka"), this);
        m_cirka[size_t(side)]->setObjectName(side == 0 ? QStringLiteral("CirkaStart") : QStringLiteral("CirkaSlut"));
        gitter->addWidget(m_cirka[size_t(side)], r, 7);
        connect(m_cirka[size_t(side)], &QCheckBox::toggled, this, [this, side](bool c) {
            // setChecked in vis also emits toggled. m_viser is true during vis, so that echo is
            // ignored and not fed back into the core.
            if (!m_viser) {
                m_kerne.saet_cirka(side, c);
                vis();
            }
        });
        auto *knapper = new QHBoxLayout;
        auto *nu = new QPushButton(QStringLiteral("Lige nu"), this);
        auto *ukendt = new QPushButton(QStringLiteral("Ukendt"), this);
        knapper->addWidget(nu);
        knapper->addWidget(ukendt);
        connect(nu, &QPushButton::clicked, this, [this, side] {
            // The current time is read here and passed in, so the core takes "now" as a parameter.
            m_kerne.lige_nu(side, QDateTime::currentDateTime());
            vis();
        });
        connect(ukendt, &QPushButton::clicked, this, [this, side] {
            m_kerne.ukendt(side);
            vis();
        });
        // Only the end side gets the "Uafsluttet" button, because uafsluttet_slut takes no side.
        if (side == 1) {
            auto *aaben = new QPushButton(QStringLiteral("Uafsluttet"), this);
            aaben->setObjectName(QStringLiteral("KnapUafsluttet"));
            knapper->addWidget(aaben);
            connect(aaben, &QPushButton::clicked, this, [this] {
                m_kerne.uafsluttet_slut();
                vis();
            });
        }
        m_koder[size_t(side)] = new QLabel(this);
        knapper->addStretch();
        knapper->addWidget(m_koder[size_t(side)]);
        gitter->addLayout(knapper, r + 1, 1, 1, 7);
    }

    auto *vist = new QHBoxLayout;
    vist->addWidget(new QLabel(QStringLiteral("Vist datering:"), this));
    m_visning = new QLabel(this);
    m_visning->setObjectName(QStringLiteral("VistDatering"));
    vist->addWidget(m_visning, 1);
    hoved->addLayout(vist);

    auto *navne = new QHBoxLayout;
    navne->addWidget(new QLabel(QStringLiteral("Navngivne perioder"), this));
    m_navngivne = new QComboBox(this);
    m_navngivne->setObjectName(QStringLiteral("ComboPeriode"));
    navne->addWidget(m_navngivne, 1);
    hoved->addLayout(navne);
    connect(m_navngivne, &QComboBox::activated, this, [this](int i) {
        // Item data is the period's autonr. "<ikke navngivet>" carries 0, which matches no named
        // period, so choosing it loads nothing.
        const qint64 nr = m_navngivne->itemData(i).toLongLong();
        for (const Periode &p : m_kerne.navngivne())
            if (p.autonr == nr) {
                m_kerne.indlaes(p);
                vis();
            }
    });

    auto *perioder = new QHBoxLayout;
    m_ny = new QPushButton(QStringLiteral("Ny periode"), this);
    m_omdoeb = new QPushButton(QStringLiteral("Omdøb periode"), this);
    m_ret = new QPushButton(QStringLiteral("Ret periode"), this);
    m_slet = new QPushButton(QStringLiteral("Slet periode"), this);
    for (auto *k : {m_ny, m_omdoeb, m_ret, m_slet})
        perioder->addWidget(k);
    hoved->addLayout(perioder);
    connect(m_ny, &QPushButton::clicked, this, [this] {
        // Boxes 0 and 6 are the start and end years. Without both, no period can be named.
        if (m_kerne.boks(0).tekst.isEmpty() || m_kerne.boks(6).tekst.isEmpty()) {
            m_med.information(
                QStringLiteral("Du kan ikke oprette en ny periode uden at angive periodens begyndelse og slutning."));
            return;
        }
        spoerg_navn(QStringLiteral("Ny periode"), QStringLiteral("Hvad skal den nye periode hedde?"), QString(),
                    [this](const QString &n) { return m_kerne.ny_periode(n); });
    });
    connect(m_omdoeb, &QPushButton::clicked, this, [this] {
        // Renaming needs a named period that matches the values.
        if (!m_kerne.match())
            return;
        spoerg_navn(QStringLiteral("Omdøb periode"), QStringLiteral("Hvad skal perioden hedde?"), m_kerne.match()->navn,
                    [this](const QString &n) { return m_kerne.omdoeb_periode(n); });
    });
    connect(m_ret, &QPushButton::clicked, this, [this] {
        // The period to redefine is the combo's current item, not the match. ret_mulig enables the
        // button only when nothing matches and a real key above 0 is chosen.
        const qint64 valgt = m_navngivne->currentData().toLongLong();
        const QString navn = m_navngivne->currentText();
        if (!m_med.spoerg(QStringLiteral("Skal perioden med navnet ") + navn
                              + QStringLiteral(" ændres til at referere til dateringen ") + m_kerne.periodetekst_nu()
                              + QStringLiteral(" ?"),
                          QStringLiteral("Ret definition af periode")))
            return;
        if (const QString fejl = m_kerne.ret_periode(valgt); !fejl.isEmpty())
            m_med.information(fejl);
        vis();
    });
    connect(m_slet, &QPushButton::clicked, this, [this] {
        if (!m_kerne.match())
            return;
        // Its name and text go into the question, which says that every dating of it will then
        // show the plain text.
        const Periode p = *m_kerne.match();
        if (!m_med.spoerg(
                QStringLiteral("Skal perioden med navnet ") + p.navn
                    + QStringLiteral(" slettes, således at alle forekomster af denne datering blot vises som ")
                    + p.tekst + QStringLiteral(" ?"),
                QStringLiteral("Slet definition af periode")))
            return;
        if (const QString fejl = m_kerne.slet_periode(); !fejl.isEmpty())
            m_med.information(fejl);
        vis();
    });

    auto *bund = new QHBoxLayout;
    auto *tjek = new QPushButton(QStringLiteral("Ekstra tjek"), this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("CommandOK"));
    m_ok->setDefault(true);
    auto *annuller = new QPushButton(QStringLiteral("Annullér"), this);
    bund->addWidget(tjek);
    bund->addStretch();
    bund->addWidget(m_ok);
    bund->addWidget(annuller);
    hoved->addLayout(bund);
    connect(tjek, &QPushButton::clicked, this, [this] {
        // ekstra_tjek fills an empty side from the other and returns true only when the start lies
        // after the end. byt runs only when the user answers yes.
        if (m_kerne.ekstra_tjek()
            && m_med.spoerg(QStringLiteral("Den første dato er senere end den sidste - skal vi bytte om på dem?"),
                            QStringLiteral("Ugyldig datering")))
            m_kerne.byt();
        vis();
    });
    connect(m_ok, &QPushButton::clicked, this, &FormDato::ok);
    connect(annuller, &QPushButton::clicked, this, &QDialog::reject);

    m_kerne.indlaes(start);
    vis();
}

void FormDato::spoerg_navn(const QString &titel, const QString &spoergsmaal, const QString &forslag,
                           const std::function<QString(const QString &)> &gem)
{
    // On a retry the prompt repeats the question with the last error, and navn keeps the user's
    // entry as the next suggestion.
    QString tekst = spoergsmaal;
    QString navn = forslag;
    for (;;) {
        bool ok = false;
        navn = QInputDialog::getText(this, titel, tekst, QLineEdit::Normal, navn, &ok).trimmed();
        // Cancel or an empty name leaves without saving and without calling vis.
        if (!ok || navn.isEmpty())
            return;
        const QString fejl = gem(navn);
        // Only a "Der findes allerede" message, a name already taken, asks again. Any other
        // message is shown once and ends the loop, and so does success.
        if (fejl.isEmpty() || !fejl.startsWith(QStringLiteral("Der findes allerede"))) {
            if (!fejl.isEmpty())
                m_med.information(fejl);
            break;
        }
        tekst = spoergsmaal + QStringLiteral("\r\r") + fejl + QStringLiteral("\rPrøv igen!");
    }
    vis();
}

void FormDato::ok()
{
    // This check also guards a call of ok() while the button is disabled.
    if (m_kerne.har_fejl()) {
        m_med.information(QStringLiteral("Dateringen kan ikke gemmes, før du har rettet de ugyldige indtastninger (dem "
                                         "på rød baggrund)."));
        return;
    }
    // The same swap question as "Ekstra tjek". A "no" keeps the order and still accepts.
    if (m_kerne.ekstra_tjek()
        && m_med.spoerg(QStringLiteral("Den første dato er senere end den sidste - skal vi bytte om på dem?"),
                        QStringLiteral("Ugyldig datering")))
        m_kerne.byt();
    // m_resultat is set only here, after ekstra_tjek may have filled an empty side.
    m_resultat = m_kerne.resultat();
    accept();
}

void FormDato::fyld_navngivne()
{
    m_navngivne->clear();
    m_navngivne->addItem(QStringLiteral("<ikke navngivet>"), 0);
    for (const Periode &p : m_kerne.navngivne())
        m_navngivne->addItem(p.navn, p.autonr);
    m_navngivne->setEnabled(!m_kerne.navngivne().isEmpty());
}

void FormDato::vis()
{
    m_viser = true;
    // The chosen key is saved before fyld_navngivne clears the combo, so it can be chosen again
    // when no period matches.
    const qint64 valgt = m_navngivne->currentData().toLongLong();
    fyld_navngivne();
    for (int i = 0; i < 12; ++i) {
        const Boks &b = m_kerne.boks(i);
        QLineEdit *e = m_bokse[size_t(i)];
        // The text is set only when it differs, and the caret is then placed from the core.
        if (e->text() != b.tekst)
            e->setText(b.tekst);
        e->setCursorPosition(b.markoer);
        // Error boxes get the LysRoed colour as a style sheet, and all others go back to the
        // default.
        e->setStyleSheet(b.fejl ? QStringLiteral("background-color: rgb(255, 192, 192);") : QString());
    }
    for (int side = 0; side < 2; ++side) {
        m_cirka[size_t(side)]->setChecked(m_kerne.cirka(side));
        m_koder[size_t(side)]->setText(QStringLiteral("Søgekode:  ") + m_kerne.soegekode(side));
    }
    m_visning->setText(m_kerne.visning());
    // A matching named period wins the selection; otherwise the item chosen before stays chosen.
    const qint64 match = m_kerne.match() ? m_kerne.match()->autonr : valgt;
    // findData gives -1 when the key is no longer in the list, and max turns that into index 0,
    // "<ikke navngivet>".
    m_navngivne->setCurrentIndex(std::max(0, m_navngivne->findData(match)));
    m_ny->setEnabled(m_kerne.ny_mulig());
    m_omdoeb->setEnabled(m_kerne.omdoeb_mulig());
    m_slet->setEnabled(m_kerne.omdoeb_mulig());
    // Read after setCurrentIndex, so ret_mulig sees the selection that is now shown.
    m_ret->setEnabled(m_kerne.ret_mulig(m_navngivne->currentData().toLongLong()));
    m_ok->setEnabled(m_kerne.ok_mulig());
    m_viser = false;
}

bool FormDato::eventFilter(QObject *o, QEvent *e)
{
    // Only the twelve boxes are handled here; every other object goes to the base filter.
    const auto it = std::find(m_bokse.begin(), m_bokse.end(), o);
    if (it == m_bokse.end())
        return QDialog::eventFilter(o, e);
    const int i = int(it - m_bokse.begin());
    QLineEdit *le = *it;
    // The selection start and length are reported as 0 when nothing is selected.
    const auto markoer = [&] {
        m_kerne.saet_markoer(i, le->cursorPosition(), le->hasSelectedText() ? le->selectionStart() : 0,
                             le->hasSelectedText() ? int(le->selectedText().size()) : 0);
    };
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(e);
        // The core must know the caret and the selection before any key edits the box.
        markoer();
        // A paste goes through indsaet, so its text obeys the typing rules one character at a
        // time.
        if (k->matches(QKeySequence::Paste)) {
            m_kerne.indsaet(i, QApplication::clipboard()->text());
        } else if (k->key() == Qt::Key_Down && i < 6) {
            m_bokse[size_t(i + 6)]->setFocus();
        } else if (k->key() == Qt::Key_Up && i >= 6) {
            m_bokse[size_t(i - 6)]->setFocus();
        } else if (k->key() == Qt::Key_Left && le->cursorPosition() == 0 && i > 0) {
            m_bokse[size_t(i - 1)]->setFocus();
        } else if (k->key() == Qt::Key_Right && le->cursorPosition() == le->text().size() && i < 11) {
            m_bokse[size_t(i + 1)]->setFocus();
        } else if (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right || k->key() == Qt::Key_Home
                   || k->key() == Qt::Key_End || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab
                   || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
            // These keys go to QLineEdit or the dialog; every other key is consumed here.
            return false; // caret moves and dialog keys work as usual
        } else if (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Backspace) {
            m_kerne.slet(i, k->key() == Qt::Key_Delete);
        } else if (!k->text().isEmpty()) {
            // Only the first character of the key's text is typed.
            m_kerne.tast(i, k->text().at(0));
        }
        // Every consumed key ends with vis, which redraws the boxes from the core.
        vis();
        return true;
    }
    case QEvent::DragEnter:
    // Drags are accepted so that the drop event arrives.
    case QEvent::DragMove: static_cast<QDropEvent *>(e)->acceptProposedAction(); return true;
    case QEvent::Drop: {
        auto *d = static_cast<QDropEvent *>(e);
        // The text goes in at the box's caret as reported here, not at the point of the drop.
        markoer();
        m_kerne.indsaet(i, d->mimeData()->text());
        d->acceptProposedAction();
        vis();
        return true;
    }
    default: break;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace korvo::dating
