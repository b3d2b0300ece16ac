/*
 * Decides whether symbols brought into a document get new names, and carries the decision out.
 * Both insertion checks ask through AskOrRemember, which either takes the answer kept in the
 * window's status word or shows the rename dialog and stores its answer for the calls that follow.
 * CheckSymbolsRename works on a symbol list, CopyCheckCurrentPathRename also on pages and whole
 * projects whose names follow the current path. The remaining functions change names across a
 * project and clear the undo history where they rename by path.
 */
#include "docwindow/commands/RenamingChecks.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/DocRenaming.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/CommandSupport.h"
#include "docwindow/commands/InsertPages.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QHash>

#include <algorithm>
#include <set>

namespace {

// The remembered answer (bit 128, unless tag values ask again with bit 256), else the rename
// dialog. False when cancelled; ARename the decision, AForcePins the dialog's terminal flag.
bool AskOrRemember(TDocWindow& AWindow, const TRenameCheck& ACheck, bool ATerminals,
                   bool ACurrentPath, bool& ARename, bool& AForcePins)
{
    TRenameMemory& M = RenameMemory(AWindow);
    const bool TagValues = ACheck.TagValues && ACheck.TagValues->Count() > 0;
    AForcePins = false;
    Word Status = Word(AWindow.SymbRenameStatus());
    // Status 129 (128 + 1) answers "rename" without asking, and 128 alone answers "keep". With 385
    // (256 + 128 + 1) the dialog still comes up if tag values are given, and is skipped if there
    // are none.
    if ((Status & 128) && (!(Status & 256) || !TagValues)) {
        ARename = Status & 1;
        return true;
    }
    // Bit 8 is set by CopyCheckCurrentPathRename for its own renaming. It is cleared before the
    // dialog so that an earlier path renaming does not limit this one to terminals.
    Status &= ~Word(8);
    AWindow.SetSymbRenameStatus(Status);
    const TEditorDialogs2Services& S = EditorDialogs2Services();
    // Without the dialog the remembered answer stands, as when it is not to be shown.
    if (!S.ShowRenameSymbolsDialog) {
        ARename = Status & 1;
        return true;
    }
    TRenameDialogRequest R;
    R.ShowChk = ACheck.ShowChk;
    R.StartNo = M.StartNo;
    R.Status = Status;
    R.WithPages = ACheck.WithPages;
    R.AnyLineNumbers = ACheck.AnyLineNumbers;
    R.AnyWireNumbers = ACheck.AnyWireNumbers;
    R.TerminalsPresent = ATerminals;
    R.CurrentPathNaming = ACurrentPath;
    R.HasTagValues = TagValues || ACheck.HasTagLists;
    R.Area = ACheck.Selected;
    // Shown, the dialog answered the page-number question of the insertion too.
    SetRenameDialogShown();
    // On cancel neither the start number nor the status is written back, so the next question
    // starts from the same values as this one.
    if (!S.ShowRenameSymbolsDialog(AWindow, R))
        return false;
    M.StartNo = R.StartNo;
    AWindow.SetSymbRenameStatus(R.Status);
    AForcePins = R.ForceTerminalPins;
    ARename = R.Status & 1;
    return true;
}

bool HoldsTerminal(const TSymbols* ASymbols)
{
    for (int I = 0; ASymbols && I < ASymbols->Count(); ++I)
        if (ASymbols->Symbol(I)->SymbolType1() == st_Terminal)
            return true;
    return false;
}

// Only plain symbols and cables count. A list that holds nothing but other object types gives no
// reason to ask the user.
bool HoldsRenamable(const TSymbols* ASymbols)
{
    for (int I = 0; ASymbols && I < ASymbols->Count(); ++I) {
        const TObjectType T = ASymbols->Symbol(I)->SymbolObjectType();
        if (T == ot_Symbol || T == ot_Cable)
            return true;
    }
    return false;
}

} // namespace

TRenameMemory& RenameMemory(TDocWindow& AWindow)
{
    // The answers are kept per window for as long as it lives. They are removed when the window is
    // destroyed, since a later window could be created at the same address and would otherwise
    // inherit them.
    static QHash<const TDocWindow*, TRenameMemory> Memories;
    // The test comes before the entry is created below, so the destroyed signal is connected once
    // per window and not at every call.
    if (!Memories.contains(&AWindow))
        QObject::connect(&AWindow, &QObject::destroyed, [Key = &AWindow] { Memories.remove(Key); });
    return Memories[&AWindow];
}

bool CheckSymbolsRename(TDocWindow& AWindow, TSymbols* ASymbols, const TRenameCheck& ACheck,
                        bool ACurrentPathNaming, bool& ARenWireNos)
{
    TDrawing* D = AWindow.Drawing();
    // Reference designations in the selected area are reason enough to ask, even if no symbol in
    // the list can be renamed.
    const bool Designations = ACheck.Selected && ACheck.Selected->ReferenceIDs() &&
                              !ACheck.Selected->ReferenceIDs()->Empty();
    // True here means "go on with the insertion": nothing was asked, and ARenWireNos keeps the
    // value the caller gave it.
    if (AWindow.InDesignSymbol() || !D || (!HoldsRenamable(ASymbols) && !Designations))
        return true;
    bool Rename = false, ForcePins = false;
    if (!AskOrRemember(AWindow, ACheck, HoldsTerminal(ASymbols), ACurrentPathNaming, Rename,
                       ForcePins))
        return false;
    const TRenameMemory& M = RenameMemory(AWindow);
    const Word Status = Word(AWindow.SymbRenameStatus());
    if (ACheck.Selected)
        ACheck.Selected->SetNewReferenceIDs();
    if (Rename) {
        D->RenameSymbols(ASymbols, Status, M.StartNo, M.NoSys, ForcePins, false);
        ARenWireNos = Status & 16;
        return true;
    }
    // Also when the names are kept the relay names are checked first, and RenameSymbols still runs
    // with the unchanged status, in which bit 1 is off. The pin flag of the dialog is not passed
    // on in this case.
    D->CheckRelayNames(ASymbols, M.NoSys, true);
    D->RenameSymbols(ASymbols, Status, M.StartNo, M.NoSys, false, false);
    // The report gathered by the two calls is shown if it has entries. It is then reset, so that
    // the next check does not show these lines again.
    if (TStringList* Report = D->SymbolRenamingString(); Report && Report->Count() > 0) {
        const TDesignCheckServices& Check = DesignCheckServices();
        if (Check.ShowResult)
            Check.ShowResult(AWindow, 2913, 3, Report);
    }
    (void)D->SetSymbolRenamingString(nullptr);
    return true;
}

int CopyCheckCurrentPathRename(TDocWindow& AWindow, TObject* AObject, TDocPage* APage,
                               TCPRenameData& ARenameData, bool& ARenWireNos,
                               const TRenameCheck& ACheck, bool AGetNotRenamed, TNoSys ANoSys,
                               int AFirstPage)
{
    TDrawing* D = AWindow.Drawing();
    if (!AObject || !D)
        return 1;
    // The symbols the object stands for; a collected list borrows them.
    struct TBorrowed {
        // Collected.List holds symbols that belong to their pages. The destructor frees the list
        // alone, on each way out of the function.
        TSymbols* List = new TSymbols(0);
        ~TBorrowed() { List->FreeKeepObjects(); }
    } Collected;
    TSymbols* Symbols = dynamic_cast<TSymbols*>(AObject);
    auto AddPage = [&](const TDocPage* P) {
        // From page lists and projects only plain symbols are collected, while a single page or a
        // given symbol list is used as it is, with cables and other types included.
        for (int I = 0; P && P->Symbols() && I < P->Symbols()->Count(); ++I)
            if (P->Symbols()->Symbol(I)->SymbolObjectType() == ot_Symbol)
                Collected.List->Add(P->Symbols()->Symbol(I));
    };
    if (!Symbols) {
        if (auto* Page = dynamic_cast<TDocPage*>(AObject)) {
            Symbols = Page->Symbols();
        } else if (auto* Pages = dynamic_cast<TDocPages*>(AObject)) {
            for (int I = 0; I < Pages->Count(); ++I)
                AddPage(Pages->Page(I));
            Symbols = Collected.List;
        } else if (auto* Drawing = dynamic_cast<TDrawing*>(AObject)) {
            for (int I = 0; I < Drawing->Pages()->Count(); ++I)
                AddPage(Drawing->Pages()->Page(I));
            Symbols = Collected.List;
        }
    }
    if (!Symbols || Symbols->Count() == 0)
        return 1;
    // The path names are worked out before the user is asked. ARenameData is therefore filled
    // already when the dialog opens, and each answer other than renaming has to empty it again.
    D->UpdateCurrentPathNames(AWindow.DrawControl(), false, false, true, true, AFirstPage, APage,
                              AObject, AGetNotRenamed, ARenameData, nullptr, false);
    bool Rename = false, ForcePins = false;
    if (!AskOrRemember(AWindow, ACheck, HoldsTerminal(Symbols), D->CurrentPathNaming, Rename,
                       ForcePins)) {
        ARenameData.Clear();
        ARenameData.NotRenamed.clear();
        return 3;
    }
    if (ACheck.Selected)
        ACheck.Selected->SetNewReferenceIDs();
    if (Rename) {
        Word Status = Word(AWindow.SymbRenameStatus());
        ARenWireNos = Status & 16;
        // Status 7 (1 + 2 + 4) becomes 15 and the terminals are renamed, counting from 0. Status 1
        // alone skips this call: the path names in ARenameData are then the whole result, and 0 is
        // returned all the same.
        if (Status & (2 | 4)) {
            Status |= 8;
            AWindow.SetSymbRenameStatus(Status);
            D->RenameSymbols(Symbols, Status, 0, RenameMemory(AWindow).NoSys, ForcePins, false);
        }
        return 0;
    }
    ARenameData.Clear();
    // Here the caller's ANoSys counts; the renaming branch above takes the number system
    // remembered for the window.
    D->CheckRelayNames(Symbols, ANoSys, false);
    return 2;
}

bool CheckNameFormatChange(TDocWindow& AWindow, const String& ANewFormat)
{
    TDrawing* D = AWindow.Drawing();
    if (!D)
        return false;
    const String Old = D->NameFormat();
    if (ANewFormat == Old)
        return true;
    auto KeepOld = [&] {
        D->TextFormats[tt_SymbolName] = Old;
        return false;
    };
    // A format ending in a one or two character path field limits how long a page's path reference
    // may be. With "%s%s%2s" a page whose last main reference has three characters is refused,
    // with its page number in the message. Other formats set no limit and skip the loop.
    const int Limit = ANewFormat.contains(QLatin1String("%s%s%1s"))   ? 1
                      : ANewFormat.contains(QLatin1String("%s%s%2s")) ? 2
                                                                      : 0;
    for (int I = 0; Limit > 0 && I < D->Pages()->Count(); ++I) {
        const TDocPage* P = D->Pages()->Page(I);
        const TPageReference* Ref = P->PageReference();
        if (P->NormalSchematic() && Ref && Ref->MainLastRef().size() > Limit) {
            ErrorMessageBox(Format(GetLanguageText(1985), {P->PageNumber(), Limit}));
            return KeepOld();
        }
    }
    D->TextFormats[tt_SymbolName] = ANewFormat;
    // With an empty format on either side there are no names to convert, so the new format is
    // taken over without a question and the undo history is left alone.
    if (Old.isEmpty() || ANewFormat.isEmpty()) {
        D->AssignNameFormat();
        return true;
    }
    if (AskYesNo(ProgramTitle(), GetLanguageText(1151), mtConfirmation, true) != 1)
        return KeepOld();
    {
        // Not recorded: the history would undo names without their format.
        const TWaitCursor Wait;
        if (TMainUndoList* Undo = AWindow.MainUndoList(); Undo && UndoServices().Clear)
            UndoServices().Clear(*Undo);
        TSelectStatus* Sel = AWindow.SelectStatus();
        for (int I = 0; Sel && I < D->Pages()->Count(); ++I) {
            TDocPage* P = D->Pages()->Page(I);
            if (!P->NormalSchematic() || !P->Symbols())
                continue;
            for (int J = 0; J < P->Symbols()->Count(); ++J) {
                TGdrSymbol* S = P->Symbols()->Symbol(J);
                // Only symbols named by their path are renamed, each at its own position and on
                // its own page, so that the name alone changes.
                if (!S->CurrentPathSymbol())
                    continue;
                TUndoList* None = nullptr;
                Sel->CurrentPathRename(AWindow.DrawControl(), S, P, P, S->Position(), nullptr,
                                       false, false, None);
            }
        }
    }
    D->AssignNameFormat();
    AWindow.FileHasChanged();
    return true;
}

void FunctionsCheckNamePreCharClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsCheckNamePreChar, ASender) || !AWindow.Drawing())
        return;
    // Without loaded settings a hyphen is used as the prefix character.
    const QChar Pre = Defs() ? Defs()->GetChar(kk_CompPreText) : QChar(u'-');
    if (AskYesNo(ProgramTitle(), Format(GetLanguageText(1753), {String(Pre)}), mtConfirmation,
                 true) != 1)
        return;
    AWindow.Drawing()->SetSaved(false);
    AWindow.Drawing()->CheckNamePreChar(Pre);
}

void FunctionsForceCurrentPathNamesClick(TDocWindow& AWindow, QObject* ASender)
{
    TDrawing* D = AWindow.Drawing();
    // The command has no effect in a project that is not named by current path.
    if (!StandardClick(ci_FunctionsForceCurrentPathNames, ASender) || !D || !D->CurrentPathNaming)
        return;
    if (AskYesNo(ProgramTitle(), GetLanguageText(1169), mtConfirmation, true) != 1)
        return;
    {
        const TWaitCursor Wait;
        // Names forced by path are not recorded for undo.
        if (TMainUndoList* Undo = AWindow.MainUndoList(); Undo && UndoServices().Clear)
            UndoServices().Clear(*Undo);
        D->ForceUpdateCurrentPathNames(AWindow.DrawControl(), AWindow.CurPage());
    }
    AWindow.Redraw();
    D->SetSaved(false);
}
