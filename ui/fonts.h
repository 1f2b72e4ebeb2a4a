#pragma once
// The faces the windows were laid out in, and the narrow Cyrillic sans that
// stands in where a system lacks them: one rule for every caption.
#include <QFont>

namespace ui {

QFont designedFont(const char* family, int pixelHeight, bool bold = false, bool italic = false);

}  // namespace ui
