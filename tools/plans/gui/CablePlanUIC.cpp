// The cable configuration copied between the settings window and the current configuration.

#include "CablePlanForm.h"

#include "tools/plans/core/PlanCableSettings.h"
#include "tools/toolclient/FrameCriterias.h"
#include "tools/toolkit/EditValid.h"
#include "tools/toolkit/UICBase.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QCheckBox>
#include <QListWidget>

namespace plan {

namespace {

// The sort list's entries, by the orders they stand for.
constexpr int SortOrders[] = {2, 0, 5};

} // namespace

// An order other than the three falls back to entry 2, so a stored 7 shows as the entry for 5 and
// becomes 5 when the window is next read. Order 0 gives entry 1.
int TCableWindowUIC::SortEntryOfOrder(int AOrder)
{
    for (int i = 0; i < 3; ++i) {
        if (SortOrders[i] == AOrder)
            return i;
    }
    return 2;
}

// An index of -1, which a combo box without a selection reports, gives 5, the same order
// SortEntryOfOrder falls back to.
int TCableWindowUIC::SortOrderOfEntry(int AEntry)
{
    return AEntry >= 0 && AEntry < 3 ? SortOrders[AEntry] : 5;
}

void TCableWindowUIC::ReadConfig(TFormMainCable& F)
{
    // Into a copy: a field that does not convert leaves the current configuration as it was.
    TConfigCable& Current = TCableUIC::GetConfig();
    // Starting from a copy also keeps the values of fields that have no control here. The cast
    // below relies on Copy giving back a TConfigCable.
    std::unique_ptr<TCommonConfig> Copy = Current.Copy();
    auto& C = static_cast<TConfigCable&>(*Copy);
    const auto Len = [](const TEditValid* AEdit) { return LengthValue(AEdit->text()); };

    C.DiagramType = dtCableDiagram;
    C.PageHeader1 = F.CmbPageheader1->currentText();
    // An empty second header is how the unticked box is stored; UpdateUIFromConfig derives the
    // tick from the text alone.
    C.PageHeader2 = F.ChkWithPageHeader->isChecked() ? F.CmbPageheader2->currentText() : String();
    C.TerminalSymbolfile = F.CmbTermSymbol->currentText();
    C.AlwaysUseUserdefTermSymbol = F.ChkUseAltTermSymbol->isChecked();
    C.AllowRotation = F.ChkBoxRotation->isChecked();
    C.AllowScaling = F.ChkScaling->isChecked();
    C.AllowTextManipulation = F.ChkAllowTextManipulation->isChecked();
    C.NoReferences = F.ChkNoReferences->isChecked();
    C.SymbolTextsVisible = ReadSymbolTextFrame(*F.SymbolTextFrame, F.ChkAsInProject->isChecked());
    C.MinSymbolSpaceCbl = Len(F.EditMinSymbolSpace);
    C.HorMargin = Len(F.EditHorMargin);
    C.TopMargin = Len(F.EditTopMargin);
    C.BottomMargin = Len(F.EditBottomMargin);
    C.Cbl_SpaceSymToVerCableLine = Len(F.EditSpaceSymToCableLine);
    C.Cbl_SpaceBtwCables = Len(F.EditSpaceBtwCables);
    C.Cbl_LineWidthHorCableLines = LengthValue(F.CmbLineWidthHorCableLines->currentText());
    C.Cbl_LineWidthVerCableLines = LengthValue(F.CmbLineWidthVerCableLines->currentText());
    C.HorCablelineDotted = F.ChkHorCablelineDotted->isChecked();
    C.Cbl_ShowWireNo = F.ChkShowWireNo->isChecked();
    C.TopToBottom = F.RadioGroupOrientation->ItemIndex() == 1;
    // The meaning of the place entries swaps with the orientation, so TopToBottom has to be set
    // first. With TopToBottom, entry 0 puts the from side on top; without it, entry 1 puts it
    // left. UpdateUIFromConfig inverts this: true and true give 0, true and false give 1.
    C.FromSideOnTopOrLeft = F.RadioGroupPlace->ItemIndex() == (C.TopToBottom ? 0 : 1);
    const bool From = F.ChkFromSide->isChecked(), To = F.ChkToSide->isChecked();
    // With neither side ticked the result is tfTo, so the stored value always names at least one
    // side.
    C.ToFromSides = From && To ? tfBoth : From ? tfFrom : tfTo;
    C.NewPageOnNewCable = F.ChkNewPage->isChecked();
    C.SetPageRefDes = F.ChkSetPageRefDes->isChecked();
    C.PrimSortOrder = static_cast<uint8_t>(SortOrderOfEntry(F.CmbSortOrder->currentIndex()));
    C.SecSortOrder = 255;
    C.SortWithinSymbol = F.ChkSortWithinSymbol->isChecked();
    if (TStringList* Ignored = C.IgnoredKvnItems())
        Ignored->Assign(ListViewCaptions(F.ListViewIgnored).get());
    C.StandardSorted = true;
    C.CableCriterias = F.FrameCriterias->GetCriterias();
    // The window offers criteria for cables only; the terminal and component criteria go back to
    // their defaults at each read.
    C.TermCriterias = TCriteriasRec();
    C.ComponentCriterias = TCriteriasRec();

    Current.Assign(C);
    // Set once more after Assign, so the symbol file from the window holds whatever Assign does
    // with that field.
    Current.TerminalSymbolfile = C.TerminalSymbolfile;
    // Reached only when all the conversions above have returned, so a failed read does not mark
    // the configuration as initialised.
    Current.Initialized = true;
}

void TCableWindowUIC::UpdateUIFromConfig(TFormMainCable& F)
{
    // The symbol list has to be filled before the stored symbol is looked up in it below.
    UpdateUINonConfig(F);
    const TConfigCable& C = TCableUIC::GetConfig();
    const auto Show = [](TEditValid* AEdit, int32_t AValue) { AEdit->setText(LengthText(AValue)); };

    F.SetPageHeader(0, C.PageHeader1);
    F.SetPageHeader(1, C.PageHeader2);
    F.ChkWithPageHeader->setChecked(!C.PageHeader2.isEmpty());
    const int Symbol = F.CmbTermSymbol->findText(C.TerminalSymbolfile,
                                                 Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // Index -1 clears the selection and with it the edit text, so a symbol missing from the list
    // is written as free text afterwards, not before.
    F.CmbTermSymbol->setCurrentIndex(Symbol);
    if (Symbol < 0)
        F.CmbTermSymbol->setEditText(C.TerminalSymbolfile);
    F.ChkUseAltTermSymbol->setChecked(C.AlwaysUseUserdefTermSymbol);
    F.ChkBoxRotation->setChecked(C.AllowRotation);
    F.ChkScaling->setChecked(C.AllowScaling);
    F.ChkAllowTextManipulation->setChecked(C.AllowTextManipulation);
    F.ChkNoReferences->setChecked(C.NoReferences);
    ShowSymbolTextFrame(*F.SymbolTextFrame, C.SymbolTextsVisible);
    F.ChkAsInProject->setChecked(C.SymbolTextsVisible.VisibilityAsInProject);
    Show(F.EditMinSymbolSpace, C.MinSymbolSpaceCbl);
    Show(F.EditHorMargin, C.HorMargin);
    Show(F.EditTopMargin, C.TopMargin);
    Show(F.EditBottomMargin, C.BottomMargin);
    Show(F.EditSpaceSymToCableLine, C.Cbl_SpaceSymToVerCableLine);
    Show(F.EditSpaceBtwCables, C.Cbl_SpaceBtwCables);
    F.CmbLineWidthHorCableLines->setEditText(LengthText(C.Cbl_LineWidthHorCableLines));
    F.CmbLineWidthVerCableLines->setEditText(LengthText(C.Cbl_LineWidthVerCableLines));
    F.ChkHorCablelineDotted->setChecked(C.HorCablelineDotted);
    F.ChkShowWireNo->setChecked(C.Cbl_ShowWireNo);
    F.RadioGroupOrientation->SetItemIndex(C.TopToBottom ? 1 : 0);
    F.RadioGroupPlace->SetItemIndex(C.FromSideOnTopOrLeft == C.TopToBottom ? 0 : 1);
    // tfBoth differs from both tfTo and tfFrom and so ticks both boxes.
    F.ChkFromSide->setChecked(C.ToFromSides != tfTo);
    F.ChkToSide->setChecked(C.ToFromSides != tfFrom);
    F.ChkNewPage->setChecked(C.NewPageOnNewCable);
    F.ChkSetPageRefDes->setChecked(C.SetPageRefDes);
    F.CmbSortOrder->setCurrentIndex(SortEntryOfOrder(C.PrimSortOrder));
    F.ChkSortWithinSymbol->setChecked(C.SortWithinSymbol);
    F.FrameCriterias->SetCriterias(C.CableCriterias);
    FillListView(F.ListViewIgnored, C.IgnoredKvnItems());
    // Last, when all the controls it may look at hold their new values.
    F.UpdateEnable();
}

void TCableWindowUIC::UpdateUINonConfig(TFormMainCable& F)
{
    const String File = TCableUIC::GetConfig().Inifilename;
    TMemIniFile Ini(File.isEmpty() ? TCableUIC::GetInifileName() : File);
    String List;
    MergeIniCommaList(&Ini, TCableUIC::GetInifileSectionName(), QStringLiteral("TermSymbolList"),
                      List, QLatin1String(ShippedTerminalSymbols));
    // Clearing the box also empties its edit line, so the text is kept here and put back after the
    // refill.
    const String Text = F.CmbTermSymbol->currentText();
    F.CmbTermSymbol->clear();
    // Splitting an empty string would give one empty entry, not an empty list.
    if (!List.isEmpty())
        F.CmbTermSymbol->addItems(List.split(u','));
    F.CmbTermSymbol->setEditText(Text);
}

void TCableWindowUIC::SaveNonConfig()
{
    TCableUIC::SaveNonConfig();
}

} // namespace plan
