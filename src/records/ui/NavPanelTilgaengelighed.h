// Lets screen readers and other assistive tools see the panel's painted buttons as buttons with
// names and a press action.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace korvo::records {

QAccessibleInterface *navPanelTilgaengelighed(const QString &klasse, QObject *objekt);

} // namespace korvo::records
