#pragma once

#include <QString>

// The folder of the widget tests' reference pictures, from the source root.
inline const QString Golden = QStringLiteral("main/uikit/tests/golden");
