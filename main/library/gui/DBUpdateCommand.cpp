/*
 * Brings the symbols of a drawing up to date from the database and lists the outcome in the design
 * check window. The interactive command works out a status word and a target (selection, current
 * page or whole drawing), runs the update with an undo collector, stores the status as the next
 * default and then shows the results. The sub-drawing variant shares the update and the result
 * display but takes its symbols and undo list from the caller. Both are reached through service
 * tables that the register function fills, so that must run first.
 */
#include "library/gui/DBUpdateCommand.h"

#include "connectivity/NetText.h"
#include "connectivity/gui/DesignCheckWindow.h"
#include "database/library/client/KvnDBDlg.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "library/gui/ArticleExchange.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <optional>

namespace {

constexpr Word txDBUpdate = 2046;
constexpr Word txPage = 1660;
constexpr Word txNothingChanged = 2260;

// A function-local static is built on first use, so the dialog can be set from any start-up code
// regardless of initialization order.
TDBUpdateDialog& Dialog()
{
    static TDBUpdateDialog dialog;
    return dialog;
}

// The run's changes as one undo step, or as items of a step the caller holds.
class TUndoCollector : public IDBUpdateUndo {
public:
    TUndoCollector() = default;
    // With a list given, the items go there, FList stays empty and AddTo adds nothing.
    explicit TUndoCollector(TUndoList* AInto) : FInto(AInto) {}
    // release() hands the copy of the old state to the undo list, while AAfter is passed as a
    // plain pointer and stays with its owner.
    void SymbolChanged(TDocPage* APage, std::unique_ptr<TGdrSymbol> ABefore,
                       TGdrSymbol* AAfter) override
    {
        (FInto ? FInto : FList.get())->AddUndoItem(uf_Change, APage, AAfter, ABefore.release());
    }
    // Call it at most once: after the hand-over FList is null. With no changes or no history the
    // list is freed together with the collector.
    void AddTo(TMainUndoList* AHistory)
    {
        if (AHistory && FList->Count() > 0)
            AHistory->AddUndoItem(uf_List, nullptr, FList.release(), nullptr);
    }

private:
    TUndoList* FInto = nullptr;
    std::unique_ptr<TUndoList> FList = std::make_unique<TUndoList>();
};

// Empty for a symbol that is on no page.
String PageText(const TGdrSymbol* S)
{
    const TDocPage* page = SymbolPage(S);
    return page ? GetLanguageTextNoHotkey(txPage) + u' ' + page->PageNumber() : String();
}

String FullName(TGdrSymbol* S)
{
    return S->SymbolTexts() ? S->SymbolTexts()->StringFullName() : String();
}

String LibName(const TGdrSymbol* S)
{
    return S->LibType() ? GetFileNamePart(0, S->LibType()->LibName()) : String();
}

String Article(const TGdrSymbol* S)
{
    return S->SymbolTexts() ? S->SymbolTexts()->Article() : String();
}

} // namespace

// An empty value takes the dialog away again; the command then runs with the stored mode.
void SetDBUpdateDialog(TDBUpdateDialog ADialog)
{
    Dialog() = std::move(ADialog);
}

bool HasDBUpdateDialog()
{
    return bool(Dialog());
}

// The symbol in each pair is the one the line refers to, null for the count lines. A list of two
// symbols A and B gives three lines: the header with A, then A, then B.
QList<QPair<String, TGdrSymbol*>> DBUpdateResultLines(const TDBUpDateResults& AResults)
{
    QList<QPair<String, TGdrSymbol*>> lines;
    const auto count = [&](int ACount, Word AText) {
        if (ACount > 0)
            lines.append(
                {NetFormat(QStringLiteral("%s: %d %s"),
                           {GetLanguageTextNoHotkey(AText), ACount, GetLanguageTextNoHotkey(2255)}),
                 nullptr});
    };
    count(AResults.TypeUpdCount, 2252);
    count(AResults.FuncUpdCount, 2253);
    count(AResults.PinsUpdCount, 2254);
    const auto list = [&](const std::unique_ptr<TDBSymbolList>& AList, Word AHeader,
                          const std::function<String(TGdrSymbol*)>& ALine) {
        if (!AList || AList->empty())
            return;
        lines.append({GetLanguageTextNoHotkey(AHeader), AList->front()});
        for (TGdrSymbol* S : *AList)
            lines.append({ALine(S), S});
    };
    list(AResults.UnknownSymb, 2256, [](TGdrSymbol* S) {
        return NetFormat(QStringLiteral("** %s %s (%s - %s)"),
                         {FullName(S), PageText(S), Article(S), LibName(S)});
    });
    list(AResults.WrongSymb, 2257, [](TGdrSymbol* S) {
        return NetFormat(QStringLiteral("** %s %s (%s)"), {FullName(S), PageText(S), LibName(S)});
    });
    list(AResults.UnknownArt, 2258, [](TGdrSymbol* S) {
        return NetFormat(QStringLiteral("** %s %s (%s)"), {FullName(S), PageText(S), Article(S)});
    });
    list(AResults.MissingArt, 2259, [](TGdrSymbol* S) {
        return NetFormat(QStringLiteral("** %s %s"), {FullName(S), PageText(S)});
    });
    return lines;
}

// With nothing to report, an error list already shown for this window is overwritten by one
// "nothing changed" line and 0 errors, so no old results remain. If none is shown, at most a
// message box appears.
void ShowDBUpdateResults(const TDBUpDateResults& AResults, TDocWindow& AWindow)
{
    TStringList lines;
    int errors = 0;
    if (AResults.AnyResults() || AResults.AnyUpdates()) {
        for (const auto& [line, symbol] : DBUpdateResultLines(AResults))
            lines.AddObject(line, symbol);
        errors = AResults.ErrorCount();
    } else if (IsDesignCheckWindowShownFor(&AWindow, dc_ErrorList)) {
        lines.Add(GetLanguageTextNoHotkey(txNothingChanged));
    } else {
        if (AResults.ShowNoChange)
            MessageDlgOk(GetLanguageTextNoHotkey(txDBUpdate),
                         GetLanguageTextNoHotkey(txNothingChanged), mtInformation);
        return;
    }
    ShowDesignCheckWindow(&AWindow, AWindow.Drawing(), TDesignCheckOptions(), &lines, errors,
                          dc_ErrorList, false, txDBUpdate, {});
}

// The selection the update works on: the area's symbols when several are selected, else the
// selected symbol; none outside the plain symbol command.
TObject* SelectedForUpdate(TDocWindow& AWindow)
{
    const TSelectStatus* sel = AWindow.SelectStatus();
    if (!sel || AWindow.CurCommand() != c_Symbol || AWindow.SymbolMode() != sm_Normal)
        return nullptr;
    // CurArea counts as a group only with two or more symbols. With exactly one, CurSymbol wins
    // when set and the area's symbol is the fallback.
    TSymbols* area = sel->CurArea ? sel->CurArea->Symbols() : nullptr;
    if (sel->MultiSelect && area && area->Count() > 1)
        return area;
    if (sel->CurSymbol)
        return sel->CurSymbol;
    return sel->MultiSelect && area && area->Count() == 1 ? area->Symbol(0) : nullptr;
}

void RunDBUpdateCommand(TDocWindow& AWindow, bool ASilent)
{
    TDrawing* drawing = AWindow.Drawing();
    if (!drawing || !Defs())
        return;
    // The objects bit depends on the selection of this run, so a stored one is dropped here and
    // set again below when something is selected.
    Word status = Word(Defs()->DBUpdateStatus()) & ~Word(dbu_Objects);
    if (TMainUndoList* history = AWindow.MainUndoList())
        history->SetNextTitle(txDBUpdate, 0, AWindow.LastPointed(), String());
    TObject* selected = SelectedForUpdate(AWindow);
    if (selected)
        status &= ~Word(dbu_ThisPage);
    // Without the dialog the update runs with the stored mode.
    const bool multiPage = !selected && drawing->Pages() && drawing->Pages()->Count() > 1;
    // A refusal ends the run before any symbol or the stored mode is touched.
    if (!ASilent && Dialog() && !Dialog()(AWindow, status, multiPage))
        return;
    TObject* target = drawing;
    // Tested after the dialog; a selection takes precedence over the page bit.
    if (selected) {
        status |= dbu_Objects;
        target = selected;
    } else if (status & dbu_ThisPage) {
        target = AWindow.CurPage();
    }
    // Only the results object gets the extra bit; the update itself runs with the plain status.
    TDBUpDateResults results(status | dbu_UnknownSymbols);
    TUndoCollector undo;
    UpdateSymbolsFromDatabase(AWindow.DrawControl(), status, drawing, target, AWindow.CurPage(),
                              &results, &undo);
    // Must follow the update, which fills the collector.
    undo.AddTo(AWindow.MainUndoList());
    Defs()->SetDBUpdateStatus(status & ~Word(dbu_UnknownSymbols));
    // A run that only found problems, without updating a symbol, does not mark the file as
    // changed.
    if (results.AnyUpdates())
        AWindow.FileHasChanged();
    if (!ASilent)
        ShowDBUpdateResults(results, AWindow);
}

// Unlike the command, this neither stores the status nor marks the file as changed.
void UpdateSubDrawingFromDatabase(TDocWindow& AWindow, TSymbols* ASymbols, bool ANoVarsOnly,
                                  TUndoList* AUndo)
{
    TDrawing* drawing = AWindow.Drawing();
    if (!drawing || !ASymbols || !Defs())
        return;
    Word status = Word(Defs()->DBUpdateStatus()) & ~Word(dbu_ThisPage | dbu_Objects);
    if (status & dbu_SymbolMatch)
        status |= dbu_UnknownSymbols;
    TDBUpDateResults results(status);
    // Suppresses the message box when nothing changed.
    results.ShowNoChange = false;
    results.NoVarsOnly = ANoVarsOnly;
    // Without a step of the caller's the changes stay: the symbols are not placed yet.
    std::optional<TUndoCollector> undo;
    // A collector built from null would gather into its own list, which is never added to a
    // history here, so null is passed on instead.
    if (AUndo)
        undo.emplace(AUndo);
    UpdateSymbolsFromDatabase(AWindow.DrawControl(), status | dbu_Objects, drawing, ASymbols,
                              AWindow.CurPage(), &results, undo ? &*undo : nullptr);
    ShowDBUpdateResults(results, AWindow);
}

// Each table is copied, changed and set back, so entries filled by others survive.
void RegisterDBUpdateCommand()
{
    TDatabaseCommandServices services = DatabaseCommandServices();
    services.UpdateFromDatabase = &RunDBUpdateCommand;
    services.ExchangeArtFields = &ExchangeArtFields;
    services.InsertIntoDatabase = &InsertSelectionIntoDatabase;
    services.UpdateSubDrawing = &UpdateSubDrawingFromDatabase;
    services.ApproveArticles = [](TDocWindow& AWindow) {
        if (AWindow.Drawing())
            ApproveProjectArticles(*AWindow.Drawing());
    };
    SetDatabaseCommandServices(services);
    TDocFileDialogs dialogs = DocFileDialogs();
    // Runs silently: no dialog before and no result list after, and nothing at all while the
    // database is off.
    dialogs.UpdateFromDatabase = [](TDocWindow& AWindow) {
        if (IsDatabaseOn())
            RunDBUpdateCommand(AWindow, true);
    };
    SetDocFileDialogs(dialogs);
}
