/*
 * Exposes the NavPanel's painted buttons to Qt accessibility as separate buttons. The factory at
 * the end answers only for NavPanel objects and returns a toolbar interface for the panel. On
 * first request, that interface creates one button interface per index, registers it with
 * QAccessible and keeps its id so it can delete it later. Each button interface reads its name,
 * area, visibility, enabled, pressed and checked state from the panel through a guarded pointer.
 * Its one press action calls the panel's klik with the button's index.
 */
#include "records/ui/NavPanelTilgaengelighed.h"
#include "records/ui/NavPanel.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <array>

namespace korvo::records {

namespace {

// One painted button, known only by its panel and its index nr; it has no QObject of its own.
class KnapTilgaengelighed : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    KnapTilgaengelighed(NavPanel *panel, int nr)
        : m_panel(panel)
        , m_nr(nr)
    {
    }

    // The QPointer turns null when the panel is destroyed, so every accessor that reads the panel
    // checks this first and returns an empty value.
    bool isValid() const override { return !m_panel.isNull(); }
    // No object, because the button is painted by the panel rather than being a widget.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_panel); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    // The text buttons are named by their captions and described by their tooltips; the lock
    // button says who holds the lock when the window has told it, else only the lock state.
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        // The tooltip is the default name; only the two text buttons, and the lock button without
        // a tooltip, get another one.
        const QString tip = m_panel->knapTooltip(m_nr);
        QString navn = tip;
        if (m_nr == NavPanel::TekstOK)
            navn = m_panel->knapTekstOK();
        else if (m_nr == NavPanel::TekstAnnuller)
            navn = m_panel->knapTekstAnnuller();
        else if (m_nr == NavPanel::Laas && tip.isEmpty())
            navn = m_panel->laast() ? QStringLiteral("Post låst") : QStringLiteral("Post ikke låst");
        switch (t) {
        case QAccessible::Name: return navn;
        // A description is given only when it differs from the name, so a tooltip used as the name
        // is not read out twice.
        case QAccessible::Description: return tip != navn ? tip : QString();
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect felt = m_panel->knapFelt(m_nr);
        // knapFelt is in panel coordinates; accessibility wants screen coordinates, so only the
        // corner is mapped and the size kept.
        return {m_panel->mapToGlobal(felt.topLeft()), felt.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.invisible = !m_panel->isVisible() || !m_panel->knapVist(m_nr);
        s.disabled = !m_panel->knapEnabled(m_nr);
        s.pressed = m_panel->knaptrykket() == m_nr;
        // Only the lock and table buttons toggle, so only they report checkable and a checked
        // state.
        if (m_nr == NavPanel::Laas || m_nr == NavPanel::Tabel) {
            s.checkable = true;
            s.checked = m_nr == NavPanel::Laas ? m_panel->laast() : m_panel->tabelPaa();
        }
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &navn) override
    {
        if (isValid() && navn == pressAction())
            m_panel->klik(m_nr);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<NavPanel> m_panel;
    int m_nr;
};

class PanelTilgaengelighed : public QAccessibleWidget
{
public:
    explicit PanelTilgaengelighed(NavPanel *panel)
        : QAccessibleWidget(panel, QAccessible::ToolBar)
    {
        // Zero marks a button whose interface has not been made yet.
        m_id.fill(0);
    }
    ~PanelTilgaengelighed() override
    {
        // Registered button interfaces are owned by QAccessible, so they are deleted through their
        // ids along with the panel's interface.
        for (QAccessible::Id id : m_id)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return NavPanel::antal_knapper; }
    QAccessibleInterface *child(int i) const override
    {
        if (i < 0 || i >= NavPanel::antal_knapper)
            return nullptr;
        // Made lazily on first request; m_id is mutable so this const accessor can record the new
        // id.
        if (!m_id[i])
            m_id[i] = QAccessible::registerAccessibleInterface(new KnapTilgaengelighed(panel(), i));
        return QAccessible::accessibleInterface(m_id[i]);
    }
    int indexOfChild(const QAccessibleInterface *barn) const override
    {
        for (int i = 0; i < NavPanel::antal_knapper; ++i)
            if (m_id[i] && QAccessible::accessibleInterface(m_id[i]) == barn)
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Searched from the last index down, so where button areas overlap the higher index wins;
        // child() creates any interface not yet made.
        for (int i = NavPanel::antal_knapper - 1; i >= 0; --i) {
            QAccessibleInterface *b = child(i);
            if (!b->state().invisible && b->rect().contains(x, y))
                return b;
        }
        return nullptr;
    }

private:
    NavPanel *panel() const { return static_cast<NavPanel *>(widget()); }

    mutable std::array<QAccessible::Id, NavPanel::antal_knapper> m_id;
};

} // namespace

// Factory for QAccessible: it needs both a matching class name and a successful qobject_cast, and
// it returns null for any other class.
QAccessibleInterface *navPanelTilgaengelighed(const QString &klasse, QObject *objekt)
{
    if (klasse == QLatin1String(NavPanel::staticMetaObject.className()))
        if (auto *panel = qobject_cast<NavPanel *>(objekt))
            return new PanelTilgaengelighed(panel);
    return nullptr;
}

} // namespace korvo::records
