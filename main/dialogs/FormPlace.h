#pragma once

// Forms that keep their size start centred on the main window until a place is stored: the
// stored bounds default to where the form stands.

#include "foundation/gui/FormPositions.h"

#include <QWidget>

inline void CentreOnMainForm(QWidget* AForm)
{
    if (const QWidget* Main = MainForm())
        AForm->move(Main->geometry().center() - AForm->rect().center());
}
