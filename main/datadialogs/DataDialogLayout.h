#pragma once

// The absolute placement helpers of the data dialog's sheets (the form keeps its designed
// geometry).

#include "platform/rtl/Types.h"

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

namespace datadlg {

// The user's settings file (KvnCad.INI); empty without settings.
String UserIniFile();
// The key letter of the name lists (used and available names), from text 210.
QChar UsedKey();

template <class T> T* Make(QWidget* AParent, int AX, int AY, int AW, int AH)
{
    auto* W = new T(AParent);
    W->setGeometry(AX, AY, AW, AH);
    return W;
}

inline QLabel* MakeLabel(QWidget* AParent, int AX, int AY, int AW = 110)
{
    return Make<QLabel>(AParent, AX, AY, AW, 17);
}

inline QCheckBox* MakeCheck(QWidget* AParent, int AX, int AY, int AW = 200)
{
    return Make<QCheckBox>(AParent, AX, AY, AW, 19);
}

inline int Bottom(const QWidget* W)
{
    return W->y() + W->height();
}

} // namespace datadlg
