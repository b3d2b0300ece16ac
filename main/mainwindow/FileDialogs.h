#pragma once
// The open and save dialogs of the main window as a set-up the file commands fill per kind of
// file, run by the platform's file dialog, or by a runner that tests and automation register.

#include "platform/rtl/Types.h"
#include "uikit/FileDialogFilters.h"

#include <QStringList>

#include <functional>

class QWidget;

struct TFileDialogSetup {
    String Title;
    String InitialDir;
    // Filter pairs "description|mask|description|mask..." as the language texts give them.
    String Filter;
    int FilterIndex = 1; // from 1
    String DefaultExt;   // without the dot
    String FileName;     // shown at first: a mask or a proposed name
    bool MultiSelect = false;
    bool Save = false;
    // The picture dialog's "link to file" option, in and out.
    bool ShowLinkOption = false;
    bool Link = false;
    // Out: the chosen files (one without MultiSelect).
    QStringList Files;
    // Out: the filter the user ended on.
    int ChosenFilterIndex = 1;
};

// The two captions of the picture dialog's choice (the main window sets them at start-up).
void SetPictureDialogCaptions(const String& ALink, const String& AEmbed);

// Answers instead of the platform's dialog (tests, automation): fills Files, true for OK.
using TFileDialogRunner = std::function<bool(TFileDialogSetup& ASetup)>;
void SetFileDialogRunner(TFileDialogRunner ARunner);
// Runs the dialog modally; the chosen name gets the default extension when it has none. For a
// caller without user interface (TDialogsWithoutUser) nothing runs: false, as if cancelled.
bool RunFileDialog(TFileDialogSetup& ASetup, QWidget* AParent);
