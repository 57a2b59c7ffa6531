// Korvo's own icon for every window: drawn here at the sizes window managers ask for, so the
// program needs no image file or image plugin.
#pragma once

#include <QIcon>

namespace korvo::app {

QIcon korvoikon();

} // namespace korvo::app
