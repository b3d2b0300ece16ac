#pragma once

// The designation frame as the signal and potential dialogs use it: it edits the dialog's
// designations against the signal data's own (the "as page" ones) and the project's last used.

#include "designations/ReferenceIDs.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QWidget;
class TDrawing;
class TFrameSelectAspect;

// The reference-designation dialog on the designations of the enabled aspects; false when it was
// cancelled, else ARefID holds its answer (empty for none). Registered by the designation
// dialogs; without it the dialogs' designation button is off.
using TSelectRefIDDialog =
    std::function<bool(TDrawing* ADrawing, TRefIDRec& ARefID, const TAspectKindSet& AEnabled)>;
void SetSelectRefIDDialog(TSelectRefIDDialog ADialog);
bool HasSelectRefIDDialog();
// Runs the registered dialog; false when it was cancelled or none is registered.
bool ShowSelectRefIDDialog(TDrawing* ADrawing, TRefIDRec& ARefID, const TAspectKindSet& AEnabled);

// The separator between a signal's or potential's name and its variant: the project's variant
// pretext, ":" without project definitions.
QChar VariantSeparator();

// The group of the frame, the designation button (off without the designation dialog) and the
// show-all check box.
QGroupBox* MakeSignalIDGroup(QWidget* AParent, TFrameSelectAspect*& AFrame, QPushButton*& AButton,
                             QCheckBox*& ADisplayAll);

class TSignalIDFrame {
public:
    // AOwn: the signal data's designations; AIDRef: the ones being edited. All must outlive it.
    TSignalIDFrame(TFrameSelectAspect* AFrame, TDrawing* ADrawing, const TRefIDRec* AOwn,
                   TRefIDRec* AIDRef);

    // With designations on signals the edited ones start as the signal data's; the frame shows
    // them and enables their aspects.
    void Fill(bool ARefOnSignals);
    // "As page" where the edited designation differs from the signal data's, delete where one
    // is set (function and location).
    void UpdateButtons();
    // The designation dialog on the enabled aspects.
    void RefIDBtnClick();

private:
    TReferenceIDList* LastUsed(TAspectKind AAspect) const;

    TFrameSelectAspect* FFrame;
    TDrawing* FDrawing;
    const TRefIDRec* FOwn;
    TRefIDRec* FIDRef;
};
