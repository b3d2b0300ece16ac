/*
 * Builds and runs a modal form in which a symbol's name, sub name and designations are typed,
 * picked or derived by the drawing. ShowNameDialog fills the controls from the caller's values,
 * clears the change flags, runs the form and copies back just the fields whose flag was set
 * meanwhile. ShowNameDialogFor wraps that for a data dialog: it reads the values from its controls
 * and puts the changes back. An enabled label stands for a valid value, and RefIDText reads that
 * state when a new name is derived.
 */
#include "dialogs/NameDialog.h"

#include "datadialogs/DataDialog.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "foundation/Counters.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/Gui.h"
#include "foundation/gui/UiHelpers.h"
#include "links/SymbolLink.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uikit/MrlEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr TAspectKind Aspects[] = {asFunction, asLocation, asProduct};

// Gives null without a drawing, so callers test the result before asking whether the store is in
// use.
TReferenceIDs* StoreOf(const TDrawing* ADrawing)
{
    return ADrawing ? ADrawing->ReferenceIDs() : nullptr;
}

} // namespace

TNameDialog::TNameDialog(QWidget* AOwner, TDrawing* ADrawing_, TSymbolLink* ASymbolLink_,
                         TNoSys ANoSys, Integer ACountInc, TGetNameMode AGlobalNameMode)
    : TMrlDialog(AOwner), ADrawing(ADrawing_), ASymbolLink(ASymbolLink_), NoSys(ANoSys),
      CountInc(ACountInc), GlobalNameMode(AGlobalNameMode)
{
    setObjectName(QStringLiteral("NameDialog"));
    setWindowTitle(GetLanguageTextNoHotkey(63));
    auto* Column = new QVBoxLayout(this);
    auto* Grid = new QGridLayout;
    Column->addLayout(Grid);
    // The icon is set only when Gui() exists, so the form can also be built without it; the hint
    // is set in either case.
    const auto Tool = [this](int AImage, Word AHint, const String& AExtra = String()) {
        auto* B = new QToolButton(this);
        if (Gui())
            B->setIcon(Gui()->Icon(AImage, false));
        B->setToolTip(GetLanguageText(AHint) + AExtra);
        return B;
    };
    NameLbl = new QLabel(GetLanguageText(241), this);
    NameBox = new QLineEdit(this);
    GlobalGetNameModeLbl = new QLabel(this);
    GlobalGetNameModeLbl->setMinimumWidth(10);
    NameBtnCountUp = Tool(56, 858);
    NameBtnCountDown = Tool(57, 859);
    NameBtnNextFree = Tool(83, 860);
    NameBtnUsed = Tool(84, 861);
    NameBtnUsedRelated = Tool(85, 1950);
    auto* NameRow = new QHBoxLayout;
    NameRow->addWidget(GlobalGetNameModeLbl);
    NameRow->addWidget(NameBox, 1);
    for (QToolButton* B :
         {NameBtnCountUp, NameBtnCountDown, NameBtnNextFree, NameBtnUsed, NameBtnUsedRelated})
        NameRow->addWidget(B);
    // The caption's "&" marks the key that goes to the name box.
    NameLbl->setBuddy(NameBox);
    Grid->addWidget(NameLbl, 0, 0);
    Grid->addLayout(NameRow, 0, 1);
    SubnameLbl = new QLabel(GetLanguageText(2133), this);
    SubNameBox = new QLineEdit(this);
    SubNameBtnCountUp = Tool(56, 858);
    SubNameBtnCountDown = Tool(57, 859);
    SubNameBtnNextFree = Tool(83, 860);
    SubNameBtnUsedRelated = Tool(85, 1950);
    auto* SubRow = new QHBoxLayout;
    SubRow->addWidget(SubNameBox, 1);
    for (QToolButton* B :
         {SubNameBtnCountUp, SubNameBtnCountDown, SubNameBtnNextFree, SubNameBtnUsedRelated})
        SubRow->addWidget(B);
    Grid->addWidget(SubnameLbl, 1, 0);
    Grid->addLayout(SubRow, 1, 1);
    // Indexed by the aspect's own value and not by its place in Aspects, so the captions must
    // stand in the order of the enum values.
    const Word AspectTexts[] = {1378, 1379, 4523};
    for (const TAspectKind A : Aspects) {
        FPanels[A] = new QWidget(this);
        auto* Row = new QHBoxLayout(FPanels[A]);
        Row->setContentsMargins(0, 0, 0, 0);
        FLabels[A] = new QLabel(GetLanguageText(AspectTexts[A]), FPanels[A]);
        FLabels[A]->setMinimumWidth(80);
        FBoxes[A] = new QComboBox(FPanels[A]);
        Row->addWidget(FLabels[A]);
        Row->addWidget(FBoxes[A], 1);
        Column->addWidget(FPanels[A]);
        // The activated signal comes from a choice by the user and not from setCurrentIndex, so
        // filling the boxes in code does not mark an aspect as changed. Choosing also enables the
        // label, which makes RefIDText include the aspect from then on.
        connect(FBoxes[A], &QComboBox::activated, this, [this, A] {
            AspectChanged[A] = true;
            EnableBox(FLabels[A], true);
        });
    }
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    auto* Ok = new QPushButton(GetLanguageText(119), this);
    auto* Cancel = new QPushButton(GetLanguageText(56), this);
    Ok->setDefault(true);
    Buttons->addWidget(Ok);
    Buttons->addWidget(Cancel);
    Column->addLayout(Buttons);
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires for typing but not for setText. Code that puts a derived name into the box
    // therefore has to set the flag and enable the label itself, as GenerateName and SubNameStep
    // do.
    connect(NameBox, &QLineEdit::textEdited, this, [this] {
        NameValid = true;
        EnableBox(NameLbl, true);
    });
    connect(SubNameBox, &QLineEdit::textEdited, this, [this] {
        SubNameValid = true;
        EnableBox(SubnameLbl, true);
    });
    // The step buttons act on the press, so that the shift state of that moment counts.
    const auto Step = [this](QToolButton* B, TGetNameMode M) {
        // The Ctrl state is read inside the handler, at the press, and decides whether NameStep
        // switches the global mode or derives a name.
        connect(B, &QToolButton::pressed, this, [this, M] { NameStep(M, IsCtrlDown()); });
    };
    Step(NameBtnCountUp, gs_CountUp);
    Step(NameBtnCountDown, gs_CountDown);
    Step(NameBtnNextFree, gs_NextFree);
    connect(NameBtnUsed, &QToolButton::clicked, this, [this] { NameUsed(false); });
    connect(NameBtnUsedRelated, &QToolButton::clicked, this, [this] { NameUsed(true); });
    connect(SubNameBtnCountUp, &QToolButton::clicked, this, [this] { SubNameStep(gs_CountUp); });
    connect(SubNameBtnCountDown, &QToolButton::clicked, this,
            [this] { SubNameStep(gs_CountDown); });
    connect(SubNameBtnNextFree, &QToolButton::clicked, this,
            [this] { SubNameStep(gs_NextFreeSub); });
    connect(SubNameBtnUsedRelated, &QToolButton::clicked, this,
            [this] { SubNameStep(gs_UsedSub); });
    ShowGlobalNameMode();
    // Static, so one position record serves every instance of the dialog while the program runs.
    static TFormPos Pos;
    RememberFormPos(this, Pos);
}

QComboBox* TNameDialog::AspectBox(TAspectKind AAspect) const
{
    return FBoxes[AAspect];
}

QLabel* TNameDialog::AspectLbl(TAspectKind AAspect) const
{
    return FLabels[AAspect];
}

QWidget* TNameDialog::AspectPanel(TAspectKind AAspect) const
{
    return FPanels[AAspect];
}

void TNameDialog::ShowGlobalNameMode()
{
    // The mode's number picks its sign; a mode numbered above 3 shows an empty label.
    const char* Signs[] = {"", "+", "-", "?"};
    const int M = int(GlobalNameMode);
    GlobalGetNameModeLbl->setText(M >= 0 && M <= 3 ? QString::fromLatin1(Signs[M]) : String());
}

String TNameDialog::RefIDText() const
{
    TReferenceIDs* Store = StoreOf(ADrawing);
    if (!Store || !Store->InUse())
        return String();
    TAspectArray<String> Parts;
    // Row 0 is the entry for no designation and -1 means nothing is selected, so only rows from 1
    // on count. An aspect left out stays an empty part of the packed text.
    for (const TAspectKind A : Aspects)
        if (IsBoxEnabled(FLabels[A]) && FBoxes[A]->currentIndex() > 0)
            Parts[A] = FBoxes[A]->currentText();
    return TRefIDUtils::PackString(ot_Symbol, Parts, Store->Syntax(), String(), String(),
                                   QStringLiteral("FLN"));
}

// Derives a name from the text in the box and puts it there as if the user had typed it. The
// aspects currently chosen in the form go into the request, so changing a designation first can
// change the result.
void TNameDialog::GenerateName(TGetNameMode AMode)
{
    if (!ADrawing)
        return;
    String Base = NameBox->text();
    // For the next free name the text is first taken apart by InitNameStrRec, and only the Name
    // part of the result serves as the base. The other modes pass the text on as it stands.
    if (AMode == gs_NextFree) {
        TNameStrRec R;
        R.Make(String(), Base);
        Base = InitNameStrRec(R, NoSys, true).Name;
    }
    TSymbolTypeSet Related;
    String LibSub;
    // Narrows the search to related symbols: by the base library name in program type 3, otherwise
    // by the types related to the link's first symbol type. Without a link, or with that value not
    // valid, both filters stay empty.
    if (AMode == gs_Related && ASymbolLink) {
        if (ProgramType() == 3) {
            if (ASymbolLink->LibNameValid())
                LibSub = ASymbolLink->BaseLibName();
        } else if (ASymbolLink->SymbolType1Valid()) {
            Related = GetRelatedSymbolTypes(ASymbolLink->SymbolType1());
        }
    }
    TReferenceIDs* Store = StoreOf(ADrawing);
    const String New = ADrawing->GetNewName(TObjectTypeSet{ot_Symbol}, Related, AMode, false, false,
                                            Store && Store->InUse(), RefIDText(), Base, LibSub,
                                            NoSys, CountInc, st_Normal);
    // An empty result means no name was found; the box and its changed flag stay as they were.
    if (New.isEmpty())
        return;
    NameBox->setText(New);
    NameValid = true;
    EnableBox(NameLbl, true);
}

void TNameDialog::NameStep(TGetNameMode AMode, bool ACtrl)
{
    // With Ctrl only the mode changes. For example, Ctrl with count up turns gs_CountDown into
    // gs_CountUp, and the same press again gives gs_Same.
    if (ACtrl)
        GlobalNameMode = GlobalNameMode == AMode ? gs_Same : AMode;
    else
        GenerateName(AMode);
    ShowGlobalNameMode();
}

void TNameDialog::NameUsed(bool ARelated)
{
    // The mode is reset before the name is derived, so it stays gs_Same even when no name is
    // found.
    GlobalNameMode = gs_Same;
    ShowGlobalNameMode();
    GenerateName(ARelated ? gs_Related : gs_Used);
}

void TNameDialog::SubNameStep(TGetNameMode AMode)
{
    if (!ADrawing)
        return;
    TReferenceIDs* Store = StoreOf(ADrawing);
    const bool Counting = AMode == gs_CountUp || AMode == gs_CountDown;
    // Counting works on the sub name alone: it is passed as the base, without designations. The
    // other modes look within the component, so the name is the base, the sub name goes in as the
    // additional text and the designations count if the store is in use.
    const String New =
        Counting ? ADrawing->GetNewName(TObjectTypeSet{ot_Symbol}, {}, AMode, false, true, false,
                                        String(), SubNameBox->text(), String(), NoSys, CountInc,
                                        st_Normal)
                 : ADrawing->GetNewName(TObjectTypeSet{ot_Symbol}, {}, AMode, false, true,
                                        Store && Store->InUse(), RefIDText(), NameBox->text(),
                                        SubNameBox->text(), NoSys, CountInc, st_Normal);
    // A result equal to the present text is no change, so the flag is left alone and OK will not
    // report the sub name.
    if (New.isEmpty() || New == SubNameBox->text())
        return;
    SubNameBox->setText(New);
    SubNameValid = true;
    EnableBox(SubnameLbl, true);
}

// The two name flags change their meaning on the way: they come in as "the value is valid" and go
// out as "the user changed it". A caller that still needs the incoming state must keep its own
// copy.
bool ShowNameDialog(TDrawing* ADrawing, TSymbolLink* ASymbolLink, TNoSys ANoSys, Integer ACountInc,
                    TGetNameMode& AGlobalNameMode, TAspectArray<bool>& AValidAspects,
                    bool& ANameValid, bool& ASubNameValid, TAspectArray<String>& AAspectStrings,
                    String& AName, String& ASubName)
{
    TNameDialog Form(nullptr, ADrawing, ASymbolLink, ANoSys, ACountInc, AGlobalNameMode);
    TReferenceIDs* Store = StoreOf(ADrawing);
    const bool InUse = Store && Store->InUse();
    for (const TAspectKind A : Aspects) {
        QComboBox* Box = Form.AspectBox(A);
        Box->addItem(GetLanguageText(1381));
        const TReferenceIDList* List = InUse ? Store->List(A) : nullptr;
        for (int I = 0; List && I < List->Count(); ++I) {
            Box->addItem(Store->GetStringIDs(A, I));
            Box->setItemData(I + 1, Store->GetStringDescr(A, I), Qt::ToolTipRole);
        }
        // A valid aspect selects row 0 when its text is blank, else the row with that text, or
        // none if the list lacks it. An aspect that is not valid shows an empty box, which keeps
        // it apart from a deliberate "none".
        if (AValidAspects[A])
            Box->setCurrentIndex(IsBlank(AAspectStrings[A]) ? 0 : Box->findText(AAspectStrings[A]));
        else
            Box->setCurrentIndex(-1);
        EnableBox(Form.AspectLbl(A), AValidAspects[A]);
        // An aspect without designations to offer has its panel hidden, which also covers a store
        // that is missing or not in use.
        const bool Shown = List && List->Count() > 0;
        Form.AspectPanel(A)->setVisible(Shown);
    }
    // Done after the panels are shown or hidden, so that the height fits the rows that remain; the
    // width is kept.
    Form.resize(Form.width(), Form.sizeHint().height());
    const bool Upper = ADrawing && ADrawing->UpperCaseTexts[tt_SymbolName];
    const auto Cased = [Upper](const String& AText) { return Upper ? AText.toUpper() : AText; };
    Form.NameBox->setText(ANameValid ? Cased(AName) : String());
    Form.SubNameBox->setText(ASubNameValid ? Cased(ASubName) : String());
    EnableBox(Form.NameLbl, ANameValid);
    EnableBox(Form.SubnameLbl, ASubNameValid);
    // From here on the flags record only what happens while the form runs. The incoming validity
    // lives on in the enabled state of the labels.
    Form.NameValid = Form.SubNameValid = false;
    Form.AspectChanged = {};
    const bool Ok = RunForm(&Form, QStringLiteral("TNameDialog"));
    if (Ok) {
        AGlobalNameMode = Form.GlobalNameMode;
        // Aspects that were not touched keep the caller's flag and text, even when their box shows
        // no selection.
        for (const TAspectKind A : Aspects)
            if (Form.AspectChanged[A]) {
                AValidAspects[A] = true;
                // Row 0 holds a caption and not a designation, so it is returned as an empty
                // string.
                const int I = Form.AspectBox(A)->currentIndex();
                AAspectStrings[A] = I > 0 ? Form.AspectBox(A)->currentText() : String();
            }
        if (Form.NameValid)
            AName = Form.NameBox->text().trimmed();
        if (Form.SubNameValid)
            ASubName = Form.SubNameBox->text().trimmed();
    }
    // After Cancel both flags are false whatever was typed, while the names, the aspects and the
    // global mode keep the values passed in.
    ANameValid = Ok && Form.NameValid;
    ASubNameValid = Ok && Form.SubNameValid;
    ProcessMessagesGuarded();
    return Ok;
}

bool ShowNameDialogFor(TDataDialog& AForm)
{
    TAspectArray<bool> Valid{};
    TAspectArray<String> Strings;
    for (const TAspectKind A : Aspects) {
        Valid[A] = IsBoxEnabled(AForm.GetAspectLbl(A));
        Strings[A] = AForm.GetIDLbl(A)->text();
    }
    // Passed in as the validity of the name and read after the call as "changed"; SubChanged is
    // used the same way.
    bool NameChanged = IsBoxEnabled(AForm.NameLabel);
    bool SubChanged = AForm.SubNameValid;
    String Name = AForm.NameBox->Text();
    String Sub = AForm.SubName;
    if (!ShowNameDialog(AForm.Drawing, AForm.SymbolLink, AForm.NoSys, AForm.CountInc,
                        AForm.GlobalNameMode, Valid, NameChanged, SubChanged, Strings, Name, Sub))
        return false;
    // The form's mode was passed by reference and already holds the new value, so only its display
    // needs refreshing.
    AForm.ShowGlobalNameMode();
    if (NameChanged) {
        AForm.NameBox->SetText(Name);
        EnableBox(AForm.NameLabel, true);
        AForm.AnyChanges = true;
    }
    if (SubChanged) {
        AForm.SubName = Sub;
        AForm.SubNameValid = true;
        AForm.AnyChanges = true;
    }
    TReferenceIDs* Store = StoreOf(AForm.Drawing);
    // Starts from the form's present designations, so the aspects skipped below keep theirs when
    // the record is applied.
    TRefIDRec Ref = AForm.IDRef;
    bool Any = false;
    for (const TAspectKind A : Aspects) {
        // The flag alone does not show a change, since it is also true for aspects that came in
        // valid. Comparing with the label's text leaves out those that still read the same.
        if (!Valid[A] || Strings[A] == AForm.GetIDLbl(A)->text())
            continue;
        const TReferenceIDList* List = Store ? Store->List(A) : nullptr;
        // An empty text, the choice of no designation, sets the aspect to null; otherwise the text
        // is looked up in the aspect's list.
        Ref.SetAspect(A, List && !Strings[A].isEmpty() ? List->TextFindReferenceID(Strings[A])
                                                       : nullptr);
        EnableBox(AForm.GetAspectLbl(A), true);
        Any = true;
    }
    // The record is applied once, after the loop, so changes in several aspects take effect
    // together.
    if (Any) {
        TAspectKindSet Changed;
        AForm.ApplyRefID(Ref, Changed);
        AForm.AnyChanges = true;
    }
    return true;
}
