#pragma once

// Positions (and, for sizeable windows, sizes and states) of the library's dialogs in its forms
// settings file, one section per form named after the form's object name. A dialog frame is a
// form of fixed size; its position alone is kept. Positions are the frame's, sizes the client
// area's. Writing fails quietly: a lost position never stops a dialog.

#include "platform/rtl/Types.h"

class QWidget;

// One record per dialog kind, kept for the run; Left 0 means "not read yet". State: 0 normal,
// 1 minimised, 2 maximised.
struct TDlgPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int State = 0;
};

bool IsDialogFrame(const QWidget* AForm);
// Places the form from the record (read from the file first when Left is 0); an axis that would
// leave the desktop (all screens) keeps the form's own position.
void LoadDlgFormPos(QWidget* AForm, TDlgPlacement& ARecord, const String& AIniFileName);
// The same, with size and window state for forms that are not dialog frames.
void LoadDlgFormBounds(QWidget* AForm, TDlgPlacement& ARecord, const String& AIniFileName);
// Writes what changed since the record (nothing when nothing did) and keeps it in the record.
void SaveDlgFormPos(QWidget* AForm, TDlgPlacement& ARecord, const String& AIniFileName);
void SaveDlgFormBounds(QWidget* AForm, TDlgPlacement& ARecord, const String& AIniFileName);
