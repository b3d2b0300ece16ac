// The terminal configuration copied between the settings window and the current configuration.

#include "TermPlanForm.h"

#include "tools/plans/core/PlanTermSettings.h"
#include "tools/toolclient/FrameCriterias.h"
#include "tools/toolkit/EditValid.h"
#include "tools/toolkit/MemCombobox.h"
#include "tools/toolkit/SymbolTextFrame.h"
#include "tools/toolkit/UICBase.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolLanguage.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

namespace plan {

namespace {

// Clearing an editable box also clears its edit text, and filling it can select the first entry,
// so the text is saved before and put back at the end. The window's shown value thus survives a
// refill of the choices, even when it is not among them.
void SetList(QComboBox* ABox, const String& ACommaText)
{
    const String Text = ABox->currentText();
    ABox->clear();
    // Splitting an empty string gives one empty entry, not none; the check keeps such a blank
    // choice out. "A,B" gives the two entries A and B, with no trimming of blanks around the
    // comma.
    if (!ACommaText.isEmpty())
        ABox->addItems(ACommaText.split(u','));
    ABox->setEditText(Text);
}

// The combo box's text selected when it is an entry, else kept as the edit text.
void ShowText(QComboBox* ABox, const String& AText)
{
    // The whole text has to match, with case: "Din.sym" does not select an entry "din.sym" but is
    // kept as typed text.
    const int Index = ABox->findText(AText, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // An index of -1 deselects and empties the edit line, so the text may only be set after this
    // call.
    ABox->setCurrentIndex(Index);
    if (Index < 0)
        ABox->setEditText(AText);
}

// The configuration holds two flags where the window has one choice of three. With both flags on,
// the cable button wins; with neither on, the "none" button is checked.
void ShowWireInfo(QRadioButton* ANone, QRadioButton* ACable, QRadioButton* AWireNo, bool ACableOn,
                  bool AWireNoOn)
{
    (ACableOn ? ACable : AWireNoOn ? AWireNo : ANone)->setChecked(true);
}

} // namespace

// The counterpart of UpdateUIFromConfig: a field added to one belongs in the other as well, with
// the same control and the same coding of the item indexes. The values go through three stages:
// controls, copy, current configuration.
void TTermWindowUIC::ReadConfig(TFormMain& F)
{
    // Into a copy: a field that does not convert leaves the current configuration as it was.
    TConfigTerm& Current = TTermUIC::GetConfig();
    // Copy returns the base type. The cast holds because the object copied is a TConfigTerm, and
    // the unique_ptr frees the copy on an exception as well.
    std::unique_ptr<TCommonConfig> Copy = Current.Copy();
    auto& C = static_cast<TConfigTerm&>(*Copy);
    const auto Len = [](const TEditValid* AEdit) { return LengthValue(AEdit->text()); };

    C.DiagramType = F.CableNotation() ? dtTermDiagramCableNotation : dtTermDiagram;
    const bool Ext = F.ChkExternal->isChecked(), Int = F.ChkInternal->isChecked();
    // With neither side checked the result is eiExternal, so the configuration cannot hold an
    // empty choice.
    C.ExtInt = Ext && Int ? eiBoth : Int ? eiInternal : eiExternal;
    C.TopToBottom = F.RadioGroupOrientation->ItemIndex() == 1;
    // The meaning of the two places swaps with the orientation, so TopToBottom has to be read
    // first. Top to bottom, index 0 means external on the left; otherwise index 1 does.
    C.ExternalOnLeft = F.RadioGroupPlace->ItemIndex() == (C.TopToBottom ? 0 : 1);
    C.HeadlineExt = F.MemComboBoxExtHeadline->currentText();
    C.HeadlineInt = F.MemComboBoxIntHeadline->currentText();
    C.TerminalSymbolfile = F.MemComboBoxTermSymbol->currentText();
    C.PageHeader1 = F.CmbPageheader1->currentText();
    // There is no flag for the second header: an empty name stands for "without", and the check
    // box is derived from that when the window is filled. Unchecking it therefore drops the name
    // chosen in the combo box.
    C.PageHeader2 = F.ChkWithPageHeader->isChecked() ? F.CmbPageheader2->currentText() : String();
    // The configuration may have no list of ignored items; then the entries shown are not stored.
    // The temporary list of captions lives until Assign has returned.
    if (TStringList* Ignored = C.IgnoredKvnItems())
        Ignored->Assign(ListViewCaptions(F.ListViewIgnored).get());
    C.AllowRotation = F.ChkBoxRotation->isChecked();
    C.AllowScaling = F.ChkSymbolScaling->isChecked();
    C.AllowTextManipulation = F.ChkAllowTextManipulation->isChecked();
    C.MinTermSpace = Len(F.EditMinTermSpace);
    C.MinSymbolSpaceTP = Len(F.EditMinSymbolSpace);
    C.HeadlineHeight = Len(F.EditHeadlineHeight);
    C.NewPageOnNewTermRow = F.CheckboxNewPage->isChecked();

    C.SymbolTextsVisible = ReadSymbolTextFrame(*F.SymbolTextFrame, F.ChkAsInProject->isChecked());
    // The terminal's name once per page is always on, whatever the box says.
    C.SymbolTextsVisible.ShowTermNameOnceOnly = true;

    C.DottedExtLines = F.ChkBoxDottedLines->isChecked();
    C.ShowCableSymbolExt = F.RadioWireInfoExtCable->isChecked();
    C.ShowCableSymbolInt = F.RadioWireInfoIntCable->isChecked();
    C.ShowWireNoSymbolExt = F.RadioWireInfoExtWireNo->isChecked();
    C.ShowWireNoSymbolInt = F.RadioWireInfoIntWireNo->isChecked();
    C.OnlyOncePerSignal = F.ChkOnlyOncePerSignal->isChecked();
    C.OnlyOncePerSignalShowSignal = F.ChkOnlyOncePerSignalShowSignalOnly->isChecked();
    C.BottomMarginTP = Len(F.EditBottomMargin);
    C.TopMarginTP = Len(F.EditTopMargin);
    C.HorMarginTP = Len(F.EditHorMargin);
    C.SpaceBtwCablesTP = Len(F.EditSpaceBtwCablesTP);
    C.SpaceBtwTermRow = Len(F.EditSpaceBtwTermRows);
    // Any index other than 0, also -1 for no selection, gives pmMinumumLineBreaks.
    C.PlacementMethod =
        F.RadioPlacementMethod->ItemIndex() == 0 ? pmAdjecentTerminals : pmMinumumLineBreaks;
    C.TermCriterias = F.FrameCriterias->GetCriterias();
    // The window has one criteria frame, for terminals. The other two sets are reset, so criteria
    // that came in with the configuration do not live on unseen.
    C.CableCriterias = TCriteriasRec();
    C.ComponentCriterias = TCriteriasRec();
    C.NoReferences = F.ChkNoReferences->isChecked();
    C.Cbl_LineWidthHorCableLines = LengthValue(F.CmbLineWidthHorCableLines->currentText());
    C.Cbl_LineWidthVerCableLines = LengthValue(F.CmbLineWidthVerCableLines->currentText());
    C.Cbl_SpaceSymToVerCableLine = Len(F.EditSpaceSymToCableLine);
    C.Cbl_SpaceBtwCables = Len(F.EditSpaceBtwCablesCbl);
    C.BottomMargin = Len(F.EditMarginN);
    C.TopMargin = Len(F.EditMarginM);
    C.HorMargin = Len(F.EditMarginL);
    C.MinSymbolSpaceCbl = Len(F.EditMinSymbolSpaceCbl);
    C.HorCablelineDotted = F.ChkHorCablelineDotted->isChecked();
    C.SetPageRefDes = F.ChkSetPageRefDes->isChecked();
    // These two have no control here: each reading of the window turns them on, whatever the
    // configuration held before.
    C.AlwaysUseUserdefTermSymbol = true;
    C.StandardSorted = true;

    // The first write to the current configuration. Each length above has been converted by now,
    // so an exception from LengthValue can no longer leave it half changed.
    Current.Assign(C);
    Current.TerminalSymbolfile = C.TerminalSymbolfile;
    Current.Initialized = true;
}

void TTermWindowUIC::UpdateUIFromConfig(TFormMain& F)
{
    // The lists have to be filled before the values are shown: ShowText selects an entry only if
    // it is already in the box, and otherwise leaves mere edit text.
    UpdateUINonConfig(F);
    const TConfigTerm& C = TTermUIC::GetConfig();
    const auto Show = [](TEditValid* AEdit, int32_t AValue) { AEdit->setText(LengthText(AValue)); };

    F.SetCableNotation(C.DiagramType == dtTermDiagramCableNotation);
    F.ChkExternal->setChecked(C.ExtInt == eiExternal || C.ExtInt == eiBoth);
    F.ChkInternal->setChecked(C.ExtInt == eiInternal || C.ExtInt == eiBoth);
    F.RadioGroupOrientation->SetItemIndex(C.TopToBottom ? 1 : 0);
    // The inverse of the reading in ReadConfig. External on the left with top to bottom gives
    // index 0, and external on the left without it gives 1; the two cases with external on the
    // right are the other way round.
    F.RadioGroupPlace->SetItemIndex(C.ExternalOnLeft == C.TopToBottom ? 0 : 1);
    ShowText(F.MemComboBoxExtHeadline, C.HeadlineExt);
    ShowText(F.MemComboBoxIntHeadline, C.HeadlineInt);
    ShowText(F.MemComboBoxTermSymbol, C.TerminalSymbolfile);
    F.SetPageHeader(0, C.PageHeader1);
    F.SetPageHeader(1, C.PageHeader2);
    // Derived from the name, as ReadConfig stores an empty one for an unchecked box.
    F.ChkWithPageHeader->setChecked(!C.PageHeader2.isEmpty());
    FillListView(F.ListViewIgnored, C.IgnoredKvnItems());
    F.ChkBoxRotation->setChecked(C.AllowRotation);
    F.ChkSymbolScaling->setChecked(C.AllowScaling);
    F.ChkAllowTextManipulation->setChecked(C.AllowTextManipulation);
    Show(F.EditMinTermSpace, C.MinTermSpace);
    Show(F.EditMinSymbolSpace, C.MinSymbolSpaceTP);
    Show(F.EditHeadlineHeight, C.HeadlineHeight);
    F.CheckboxNewPage->setChecked(C.NewPageOnNewTermRow);

    ShowSymbolTextFrame(*F.SymbolTextFrame, C.SymbolTextsVisible);
    F.ChkAsInProject->setChecked(C.SymbolTextsVisible.VisibilityAsInProject);

    F.ChkBoxDottedLines->setChecked(C.DottedExtLines);
    ShowWireInfo(F.RadioWireInfoExtNone, F.RadioWireInfoExtCable, F.RadioWireInfoExtWireNo,
                 C.ShowCableSymbolExt, C.ShowWireNoSymbolExt);
    ShowWireInfo(F.RadioWireInfoIntNone, F.RadioWireInfoIntCable, F.RadioWireInfoIntWireNo,
                 C.ShowCableSymbolInt, C.ShowWireNoSymbolInt);
    F.ChkOnlyOncePerSignal->setChecked(C.OnlyOncePerSignal);
    F.ChkOnlyOncePerSignalShowSignalOnly->setChecked(C.OnlyOncePerSignalShowSignal);
    Show(F.EditBottomMargin, C.BottomMarginTP);
    Show(F.EditTopMargin, C.TopMarginTP);
    Show(F.EditHorMargin, C.HorMarginTP);
    Show(F.EditSpaceBtwCablesTP, C.SpaceBtwCablesTP);
    Show(F.EditSpaceBtwTermRows, C.SpaceBtwTermRow);
    F.RadioPlacementMethod->SetItemIndex(C.PlacementMethod == pmAdjecentTerminals ? 0 : 1);
    F.FrameCriterias->SetCriterias(C.TermCriterias);
    F.ChkNoReferences->setChecked(C.NoReferences);
    F.CmbLineWidthHorCableLines->setEditText(LengthText(C.Cbl_LineWidthHorCableLines));
    F.CmbLineWidthVerCableLines->setEditText(LengthText(C.Cbl_LineWidthVerCableLines));
    Show(F.EditSpaceSymToCableLine, C.Cbl_SpaceSymToVerCableLine);
    Show(F.EditSpaceBtwCablesCbl, C.Cbl_SpaceBtwCables);
    Show(F.EditMarginN, C.BottomMargin);
    Show(F.EditMarginM, C.TopMargin);
    Show(F.EditMarginL, C.HorMargin);
    Show(F.EditMinSymbolSpaceCbl, C.MinSymbolSpaceCbl);
    F.ChkHorCablelineDotted->setChecked(C.HorCablelineStyle == 1);
    F.ChkSetPageRefDes->setChecked(C.SetPageRefDes);
    // Last, when the controls hold their new values and what is enabled can be worked out from
    // them.
    F.UpdateEnable();
}

void TTermWindowUIC::UpdateUINonConfig(TFormMain& F)
{
    // A configuration that names its own settings file gets its choices from there; the general
    // file is used only when the name is empty.
    const String File = TTermUIC::GetConfig().Inifilename;
    TMemIniFile Ini(File.isEmpty() ? TTermUIC::GetInifileName() : File);
    const String Section = TTermUIC::GetInifileSectionName();
    String List;
    MergeIniCommaList(&Ini, Section, QStringLiteral("TermSymbolList"), List,
                      QLatin1String(ShippedTerminalSymbols));
    // SetList keeps the text shown in the box, so this method can also run by itself without
    // changing what the user has chosen.
    SetList(F.MemComboBoxTermSymbol, List);
    MergeIniCommaList(&Ini, Section, QStringLiteral("HeadlineExtList"), List, GetToolString(17001));
    SetList(F.MemComboBoxExtHeadline, List);
    MergeIniCommaList(&Ini, Section, QStringLiteral("HeadlineIntList"), List, GetToolString(17003));
    SetList(F.MemComboBoxIntHeadline, List);
}

void TTermWindowUIC::SaveNonConfig()
{
    TTermUIC::SaveNonConfig();
}

} // namespace plan
