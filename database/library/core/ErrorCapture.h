#pragma once

#include "platform/rtl/Exceptions.h"

#include <functional>

// Reports of the lookup, value and edit paths. With capture on they are only counted (so that a
// host driving the library without a user is never blocked by a message box); otherwise they go
// to the registered presenter, and without one to the log.

// The icon kinds of the library's message box.
enum TDBMsgIcon {
    mtDBWarning,
    mtDBError,
    mtDBInformation,
    mtDBConfirmation,
    mtDBCustom
};

// Shows a message with one button (the window side registers it).
using TDBMessagePresenter =
    std::function<void(const String& Caption, const String& Text, TDBMsgIcon Icon)>;
void SetDBMessagePresenter(TDBMessagePresenter Presenter);
bool HasDBMessagePresenter();

// Shown whatever the capture says (dialogs a user opens, set-up errors).
void ShowDBMessage(const String& Text);

void ReportError(const Exception& E);
void ReportError(const String& Message);
void ReportMessage(const String& Caption, const String& Text, TDBMsgIcon Icon);

// The capture exports' logic (in a namespace: the exports of the same names are C functions).
// Messages equal without regard to case count as one, spelt as first reported, in the order of
// their first report.
namespace dblib {
void BeginCatchErrors();
void EndCatchErrors();
bool CatchingErrors();
int CatchErrorCount();
// Empty / 0 for an index outside the list.
String GetCatchError(int Index, bool WithCount);
int GetCatchErrorCount(int Index);
} // namespace dblib
// Capture off, list gone (unloading).
void ResetErrorCapture();
