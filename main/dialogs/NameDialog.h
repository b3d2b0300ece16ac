#pragma once

// The component name dialog: name, sub name and the reference designations per aspect, names
// derived by the project (count up or down, next free, used, related), and the global name mode
// with which later names are made.

#include "designations/RefIDKinds.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Classes.h"
#include "uikit/DialogBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TDataDialog;
class TDrawing;
class TSymbolLink;

class TNameDialog : public TMrlDialog {
    Q_OBJECT
public:
    TNameDialog(QWidget* AOwner, TDrawing* ADrawing, TSymbolLink* ASymbolLink, TNoSys ANoSys,
                Integer ACountInc, TGetNameMode AGlobalNameMode);
    // Count up, count down and next free of the name: with Ctrl the global mode toggles between
    // the mode and gs_Same and the name stays; without it the name is derived.
    void NameStep(TGetNameMode AMode, bool ACtrl);
    // Used and related: the global mode becomes gs_Same.
    void NameUsed(bool ARelated);
    void SubNameStep(TGetNameMode AMode);
    void ShowGlobalNameMode();
    // The designation text of the aspects whose labels are black.
    String RefIDText() const;
    QComboBox* AspectBox(TAspectKind AAspect) const;
    QLabel* AspectLbl(TAspectKind AAspect) const;
    QWidget* AspectPanel(TAspectKind AAspect) const;

    TDrawing* ADrawing = nullptr;
    TSymbolLink* ASymbolLink = nullptr;
    TNoSys NoSys = ns10;
    Integer CountInc = 1;
    TGetNameMode GlobalNameMode = gs_Same;
    // The field was changed in the dialog.
    bool NameValid = false, SubNameValid = false;
    TAspectArray<bool> AspectChanged{};

    QLineEdit *NameBox = nullptr, *SubNameBox = nullptr;
    QLabel *NameLbl = nullptr, *SubnameLbl = nullptr, *GlobalGetNameModeLbl = nullptr;
    QToolButton *NameBtnCountUp = nullptr, *NameBtnCountDown = nullptr, *NameBtnNextFree = nullptr,
                *NameBtnUsed = nullptr, *NameBtnUsedRelated = nullptr;
    QToolButton *SubNameBtnCountUp = nullptr, *SubNameBtnCountDown = nullptr,
                *SubNameBtnNextFree = nullptr, *SubNameBtnUsedRelated = nullptr;

private:
    void GenerateName(TGetNameMode AMode);
    TAspectArray<QComboBox*> FBoxes{};
    TAspectArray<QLabel*> FLabels{};
    TAspectArray<QWidget*> FPanels{};
};

// True on OK. In: the values with their valid flags; out on OK: the global mode, and only the
// fields the user changed (ANameValid and ASubNameValid then say which; an aspect changed gets
// its valid flag set and its designation, empty for none).
bool ShowNameDialog(TDrawing* ADrawing, TSymbolLink* ASymbolLink, TNoSys ANoSys, Integer ACountInc,
                    TGetNameMode& AGlobalNameMode, TAspectArray<bool>& AValidAspects,
                    bool& ANameValid, bool& ASubNameValid, TAspectArray<String>& AAspectStrings,
                    String& AName, String& ASubName);
// The data dialog's name button.
bool ShowNameDialogFor(TDataDialog& AForm);
