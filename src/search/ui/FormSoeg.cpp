/*
 * Builds the search window for one table and field from its layout. A normal search has one page
 * of boxes; an event search has a page per layout page, with a row of toggle buttons. Each box is
 * an editable combo filled with the user's earlier criteria. Index i means the same box in
 * m_layout.bokse and in m_bokse, which is how the handlers map widgets back to their definitions.
 * Lookup and yes/no boxes get a button that opens a checkable value list under the box, and
 * checking entries rewrites the box's text. Searching checks every box, passes the texts to
 * saml_soegning and, once the dialog has closed, runs the caller's udfoer callback.
 */
#include "search/ui/FormSoeg.h"

#include "platform/KorvoFejl.h"
#include "platform/Meddelelser.h"
#include "search/Kriterietolkning.h"
#include "search/Listevalg.h"
#include "search/Soegning.h"
#include "search/Vaerdiliste.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo::search {

namespace {

// 660 twips between boxes.
constexpr int Afstand = 44;

} // namespace

FormSoeg::FormSoeg(Soegning &soegning, const Sted &sted, Kriterielister lister, platform::Meddelelser &meddelelser,
                   std::function<void()> udfoer, const QColor &baggrund, QWidget *parent)
    : QDialog(parent)
    , m_soegning(soegning)
    , m_sted(sted)
    , m_lister(std::move(lister))
    , m_meddelelser(meddelelser)
    , m_udfoer(std::move(udfoer))
    , m_layout(soegelayout(sted.tabel, sted.felt))
{
    setObjectName(QStringLiteral("FormSoeg"));
    setWindowTitle(soegevinduets_titel(sted.tabel, sted.felt));
    if (baggrund.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, baggrund);
        setPalette(p);
        setAutoFillBackground(true);
    }
    auto *hoved = new QVBoxLayout(this);
    // A normal search has a single page, whatever pages the layout lists.
    const int antal_sider = m_layout.begivenheder ? int(m_layout.sider.size()) : 1;
    if (m_layout.begivenheder) {
        auto *knapper = new QGridLayout;
        for (const Side &s : m_layout.sider) {
            auto *k = new QPushButton(s.overskrift, this);
            k->setObjectName(QStringLiteral("side%1").arg(s.nr));
            k->setCheckable(true);
            k->setAutoDefault(false);
            connect(k, &QPushButton::clicked, this, [this, nr = s.nr] { vis_side(nr); });
            // Five page buttons per row: page 7 goes to row 1, column 2.
            knapper->addWidget(k, s.nr / 5, s.nr % 5);
            m_sideknapper.push_back(k);
        }
        hoved->addLayout(knapper);
    }
    m_sider = new QStackedWidget(this);
    std::vector<QGridLayout *> gitre;
    for (int i = 0; i < antal_sider; ++i) {
        auto *side = new QWidget(m_sider);
        auto *gitter = new QGridLayout(side);
        gitter->setVerticalSpacing(Afstand / 4);
        gitter->setAlignment(Qt::AlignTop);
        m_sider->addWidget(side);
        gitre.push_back(gitter);
    }
    // Two boxes per row.
    const int pr_raekke = 2;
    // Counts the boxes already placed on each page, so each new box takes the next grid cell.
    std::vector<int> placeret(std::size_t(antal_sider), 0);
    bool fokus_sat = false;
    int foerste_side = -1;
    for (const Boksdef &d : m_layout.bokse) {
        const int side = m_layout.begivenheder ? d.side : 0;
        QGridLayout *gitter = gitre[std::size_t(side)];
        const int n = placeret[std::size_t(side)]++;
        auto *ramme = new QWidget;
        auto *rl = new QVBoxLayout(ramme);
        rl->setContentsMargins(0, 0, 0, 0);
        auto *titel = new QLabel(d.overskrift, ramme);
        auto *kombo = new QComboBox(ramme);
        kombo->setObjectName(QStringLiteral("boks%1").arg(d.nr));
        kombo->setEditable(true);
        kombo->setInsertPolicy(QComboBox::NoInsert);
        kombo->setMinimumWidth(220);
        auto *type = new QLabel(bokstype_etiket(d.boks.type), ramme);
        QFont lille = type->font();
        lille.setPointSizeF(lille.pointSizeF() * 0.8);
        type->setFont(lille);
        rl->addWidget(titel);
        if (d.boks.type == Bokstype::Opslag || d.boks.type == Bokstype::JaNej) {
            // The list button opens the box's value list under it.
            auto *linje = new QHBoxLayout;
            linje->setSpacing(0);
            linje->addWidget(kombo, 1);
            auto *listeknap = new QToolButton(ramme);
            listeknap->setObjectName(QStringLiteral("liste%1").arg(d.nr));
            listeknap->setText(QStringLiteral("…"));
            listeknap->setToolTip(QStringLiteral("Vælg blandt værdierne"));
            connect(listeknap, &QToolButton::clicked, this, [this, nr = d.nr] { vis_vaerdiliste(nr); });
            linje->addWidget(listeknap);
            rl->addLayout(linje);
        } else {
            rl->addWidget(kombo);
        }
        rl->addWidget(type);
        // The filter lets eventFilter turn keys into tokens written into the box.
        kombo->lineEdit()->installEventFilter(this);
        // With two per row, the fourth box on a page (n = 3) lands at row 1, column 1.
        gitter->addWidget(ramme, n / pr_raekke, n % pr_raekke);
        // The user's earlier criteria, the last one in the box.
        const Tidligere t = laes_tidligere(m_soegning.db(), m_sted, d.nr);
        // A yes/no box gets only its last text, with no list of earlier ones.
        if (d.boks.type != Bokstype::JaNej)
            kombo->addItems(t.tekster);
        kombo->setCurrentText(t.sidst);
        // Focus goes to the first box in layout order that has a last criterion, and that box's
        // page is the one shown.
        if (!t.sidst.isEmpty() && !fokus_sat) {
            fokus_sat = true;
            foerste_side = side;
            kombo->setFocus();
        }
        // A page button gets a dot when any of its boxes has a last criterion; for a normal search
        // m_sideknapper is empty, and the size check skips this.
        if (!t.sidst.isEmpty() && side < int(m_sideknapper.size()))
            m_sideknapper[std::size_t(side)]->setText(m_sideknapper[std::size_t(side)]->text() + QStringLiteral(" •"));
        m_bokse.push_back(kombo);
    }
    hoved->addWidget(m_sider);

    auto *knapper = new QHBoxLayout;
    auto *soegknap = new QPushButton(QStringLiteral("Søg"), this);
    soegknap->setObjectName(QStringLiteral("soeg"));
    auto *kombineret = new QPushButton(QStringLiteral("Søg kombineret"), this);
    kombineret->setObjectName(QStringLiteral("soegKombineret"));
    auto *annuller = new QPushButton(QStringLiteral("Annullér"), this);
    annuller->setObjectName(QStringLiteral("annuller"));
    m_slet = new QPushButton(QStringLiteral("Slet tidligere søgninger"), this);
    m_slet->setObjectName(QStringLiteral("sletTidligere"));
    for (QPushButton *k : {soegknap, kombineret, annuller, m_slet}) {
        k->setAutoDefault(false);
        knapper->addWidget(k);
    }
    hoved->addLayout(knapper);
    connect(soegknap, &QPushButton::clicked, this, [this] { soeg(false); });
    connect(kombineret, &QPushButton::clicked, this, [this] { soeg(true); });
    connect(annuller, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_slet, &QPushButton::clicked, this, [this] { slet_tidligere(); });
    // Enabled only while the user has remembered criteria for this table and field.
    m_slet->setEnabled(antal_tidligere(m_soegning.db(), m_sted) > 0);

    int side = 0;
    if (m_layout.begivenheder) {
        const Tidligere s = laes_tidligere(m_soegning.db(), m_sted, Sideraekke);
        // A page with a filled box wins over the page stored in the Sideraekke row; an empty
        // stored value gives page 0, and vis_side turns an out-of-range one into page 0.
        side = foerste_side >= 0 ? foerste_side : s.sidst.toInt();
    }
    vis_side(side);
    if (!fokus_sat && !m_bokse.empty())
        m_bokse.front()->setFocus();

    m_vaerdiliste = new QListWidget(this);
    m_vaerdiliste->setObjectName(QStringLiteral("vaerdiliste"));
    m_vaerdiliste->hide();
    // itemChanged fires on check changes; the list is filled with signals blocked, so filling it
    // does not rewrite the box.
    connect(m_vaerdiliste, &QListWidget::itemChanged, this, &FormSoeg::punkt_skiftet);
    // A member, so it can be replaced; the value list's question is asked through it.
    spoerg_tekst = [this](const QString &tekst, const QString &titel) -> std::optional<QString> {
        bool ok = false;
        const QString svar = QInputDialog::getText(this, titel, tekst, QLineEdit::Normal, {}, &ok);
        return ok ? std::optional<QString>(svar) : std::nullopt;
    };
}

bool FormSoeg::vis_vaerdiliste(int nr)
{
    QComboBox *kombo = boks(nr);
    size_t i = 0;
    // The position in the layout, which is also the index into m_bokse that punkt_skiftet uses.
    while (i < m_layout.bokse.size() && m_layout.bokse[i].nr != nr)
        ++i;
    if (!kombo || i == m_layout.bokse.size())
        return false;
    const Kriterieboks &b = m_layout.bokse[i].boks;
    QString svar;
    if (const auto spm = vaerdiliste_spoergsmaal(b)) {
        const std::optional<QString> s = spoerg_tekst ? spoerg_tekst(spm->tekst, windowTitle()) : std::nullopt;
        // Cancelling or giving a blank answer leaves the list closed.
        if (!s || s->trimmed().isEmpty())
            return false;
        svar = *s;
    }
    QStringList punkter;
    try {
        punkter = search::vaerdiliste(m_soegning.db(), b, m_lister, svar);
    } catch (const KorvoFejl &f) {
        m_meddelelser.fejl(f.tekst(), QStringLiteral("Fejl i FormSøg.Command1_MouseDown"));
        return false;
    }
    m_listeboks = int(i);
    const QSignalBlocker blok(m_vaerdiliste);
    m_vaerdiliste->clear();
    const QString tekst = kombo->currentText();
    for (const QString &p : std::as_const(punkter)) {
        auto *punkt = new QListWidgetItem(p, m_vaerdiliste);
        punkt->setFlags(punkt->flags() | Qt::ItemIsUserCheckable);
        // Entries the box's text already names start checked.
        punkt->setCheckState(er_valgt(tekst, p) ? Qt::Checked : Qt::Unchecked);
    }
    // Under the box, as wide as it, never past the window's bottom edge.
    const QPoint under = kombo->mapTo(this, QPoint(0, kombo->height()));
    const int linje = m_vaerdiliste->fontMetrics().height() + 4;
    // Fewer than 9 entries fit exactly (4 entries at a 20-pixel line give 86); 9 or more get 133
    // pixels and scroll. The height never exceeds the space down to the window's bottom and is at
    // least one line.
    const int hoejde = std::min({punkter.size() < 9 ? int(punkter.size()) * linje + 6 : 133, height() - under.y()});
    m_vaerdiliste->setGeometry(under.x(), under.y(), kombo->width(), std::max(hoejde, linje + 6));
    m_vaerdiliste->show();
    m_vaerdiliste->raise();
    return true;
}

void FormSoeg::punkt_skiftet(QListWidgetItem *punkt)
{
    // m_listeboks is still negative when no list has been opened yet.
    if (m_listeboks < 0 || std::size_t(m_listeboks) >= m_bokse.size())
        return;
    QComboBox *kombo = m_bokse[std::size_t(m_listeboks)];
    const QString tekst = kombo->currentText();
    kombo->setCurrentText(punkt->checkState() == Qt::Checked ? vaelg_punkt(tekst, punkt->text())
                                                             : fravaelg_punkt(tekst, punkt->text()));
}

bool FormSoeg::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        auto *le = qobject_cast<QLineEdit *>(o);
        // Return and Enter map to 13, Tab to 9 and other keys to 0; the keypad modifier is
        // dropped, so keypad Enter behaves like Return.
        const int kode = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ? 13 : k->key() == Qt::Key_Tab ? 9 : 0;
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        const QString token = token_for_tast(kode, m.testFlag(Qt::ControlModifier), m.testFlag(Qt::ShiftModifier),
                                             m.testFlag(Qt::AltModifier));
        // Only keys that yield a token are swallowed; all others reach the line edit as usual.
        if (le && !token.isEmpty()) {
            const bool markeret = le->hasSelectedText();
            // A selection is replaced by the token; without one, the token goes in at the cursor.
            const Boksredigering r = indsaet_token(le->text(), markeret ? le->selectionStart() : le->cursorPosition(),
                                                   markeret ? int(le->selectedText().size()) : 0, token);
            le->setText(r.tekst);
            le->setCursorPosition(r.markoer);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

QComboBox *FormSoeg::boks(int nr) const
{
    for (size_t i = 0; i < m_layout.bokse.size(); ++i) {
        if (m_layout.bokse[i].nr == nr)
            return m_bokse[i];
    }
    return nullptr;
}

void FormSoeg::vis_side(int side)
{
    // An out-of-range page shows page 0 instead.
    if (side < 0 || side >= m_sider->count())
        side = 0;
    m_side = side;
    m_sider->setCurrentIndex(side);
    for (size_t i = 0; i < m_sideknapper.size(); ++i)
        m_sideknapper[i]->setChecked(int(i) == side);
}

bool FormSoeg::soeg(bool kombineret)
{
    std::vector<UdfyldtBoks> udfyldte;
    std::vector<QString> tekster;
    bool noget = false;
    for (size_t i = 0; i < m_layout.bokse.size(); ++i) {
        const QString t = m_bokse[i]->currentText();
        udfyldte.push_back({m_layout.bokse[i].boks, t});
        tekster.push_back(t);
        // Boxes holding only whitespace do not count as filled.
        noget = noget || !t.trimmed().isEmpty();
    }
    // With every box empty, the dialog closes as cancelled and reports success.
    if (!noget) {
        reject();
        return true;
    }
    // The first faulty box is shown: its page is opened, the message is given and the faulty part
    // of its text is selected.
    if (const std::optional<Boksfejl> f = tjek_bokse(udfyldte, m_lister)) {
        const size_t i = f->boks;
        if (m_layout.begivenheder)
            vis_side(m_layout.bokse[i].side);
        vis_kriteriefejl(m_meddelelser, f->fejl);
        m_bokse[i]->setFocus();
        if (QLineEdit *le = m_bokse[i]->lineEdit())
            le->setSelection(f->fejl.start, f->fejl.laengde);
        return false;
    }
    try {
        saml_soegning(m_soegning, m_sted, m_layout, tekster, kombineret, m_side, m_lister);
    } catch (const KorvoFejl &f) {
        m_meddelelser.fejl(f.tekst(), QStringLiteral("Fejl i FormSøg.Command1_MouseDown"));
        return false;
    }
    // The dialog closes before the search runs, so errors from m_udfoer are not caught here.
    accept();
    if (m_udfoer)
        m_udfoer();
    return true;
}

void FormSoeg::keyPressEvent(QKeyEvent *e)
{
    // Escape closes the value list first, the window second.
    if (e->key() == Qt::Key_Escape && m_vaerdiliste && m_vaerdiliste->isVisible()) {
        m_vaerdiliste->hide();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter searches, and with Shift it runs the combined search.
        soeg(e->modifiers().testFlag(Qt::ShiftModifier));
        return;
    }
    QDialog::keyPressEvent(e);
}

void FormSoeg::slet_tidligere()
{
    QDialog valg(this);
    valg.setWindowTitle(QStringLiteral("Slet tidligere søgninger"));
    auto *l = new QVBoxLayout(&valg);
    l->addWidget(new QLabel(QStringLiteral("Sæt kryds ved de felter, du ønsker at slette tidligere søgninger fra")));
    auto *liste = new QListWidget(&valg);
    for (size_t i = 0; i < m_layout.bokse.size(); ++i) {
        const Boksdef &d = m_layout.bokse[i];
        // Yes/no boxes and boxes with no earlier texts are not offered.
        if (d.boks.type == Bokstype::JaNej)
            continue;
        const int antal = int(laes_tidligere(m_soegning.db(), m_sted, d.nr).tekster.size());
        if (antal == 0)
            continue;
        const QString side
            = m_layout.begivenheder ? m_layout.sider[std::size_t(d.side)].overskrift + QLatin1Char('.') : QString();
        auto *punkt = new QListWidgetItem(side + d.overskrift + QStringLiteral("  (%1)").arg(antal), liste);
        punkt->setFlags(punkt->flags() | Qt::ItemIsUserCheckable);
        punkt->setCheckState(Qt::Unchecked);
        // The row stores the box's layout index, since skipped boxes make row and box numbers
        // differ.
        punkt->setData(Qt::UserRole, int(i));
    }
    if (liste->count() == 0) {
        m_meddelelser.information(QStringLiteral("Der er ingen tidligere søgekriterier at slette til dette felt."));
        return;
    }
    l->addWidget(liste);
    auto *knapper = new QDialogButtonBox(&valg);
    knapper->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    knapper->addButton(QStringLiteral("Annullér"), QDialogButtonBox::RejectRole);
    connect(knapper, &QDialogButtonBox::accepted, &valg, &QDialog::accept);
    connect(knapper, &QDialogButtonBox::rejected, &valg, &QDialog::reject);
    l->addWidget(knapper);
    if (valg.exec() != QDialog::Accepted)
        return;
    for (int r = 0; r < liste->count(); ++r) {
        QListWidgetItem *p = liste->item(r);
        if (p->checkState() != Qt::Checked)
            continue;
        const size_t i = std::size_t(p->data(Qt::UserRole).toInt());
        // Each checked box is deleted on its own, and an error stops the remaining ones.
        try {
            search::slet_tidligere(m_soegning.db(), m_sted, m_layout.bokse[i].nr);
        } catch (const KorvoFejl &f) {
            m_meddelelser.fejl(f.tekst(), QStringLiteral("Fejl i FormSøg.Command1_MouseDown"));
            return;
        }
        // Only the box's list of earlier texts is emptied; the text being typed is put back.
        const QString tekst = m_bokse[i]->currentText();
        m_bokse[i]->clear();
        m_bokse[i]->setCurrentText(tekst);
    }
    // Rechecked, since the deletions may have removed the last remembered criteria.
    m_slet->setEnabled(antal_tidligere(m_soegning.db(), m_sted) > 0);
}

} // namespace korvo::search
