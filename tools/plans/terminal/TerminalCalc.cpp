/*
 * Takes a terminal plan from its prepared columns to drawn pages. ArrangeColumns derives the
 * settings, has the columns sorted, checks that symbols and boxes match, and hands over to
 * GeneratePages, which fetches one page at a time, picks that page's symbols, places copies of
 * repeated ones and calls the drawer. Progress, logging, aborting and page creation go through the
 * callbacks of TPageLoopHost, which DiagramPageLoopHost binds to a diagram. Line directions,
 * rotation angles and cable indexes come from separate helpers that the page loop does not call.
 */
#include "tools/plans/terminal/TerminalCalc.h"
#include "tools/plans/terminal/RowArith.h"

#include "tools/plans/core/PlanDriver.h"
#include "tools/plans/core/PlanSymbolTexts.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

namespace termplan {

using plan::TDirection;
using plan::TKvnSymbol;
using plan::TKvnSymbolList;

namespace {

constexpr int TextCalculatingPage = 15072;
constexpr int TextLinesNotDrawn = 15108;
constexpr int TextPlanOverPageBorders = 20065;

// Callbacks are optional; calling an empty std::function would throw.
void Report(const std::function<void(const String&)>& AProc, const String& AText)
{
    if (AProc)
        AProc(AText);
}

} // namespace

// Calculates the line directions of the first terminal and gives the others the same, so the whole
// row agrees. If the first entry has no symbol or no pins there is nothing to copy, and the others
// stay as they are.
void CopyFirstTerminalLineDirs(plan::TKvnTerminalList& ATerms, const TCalcLineDirsProc& ACalc)
{
    if (ATerms.Count() == 0 || !ATerms[0].Terminal)
        return;
    TKvnSymbol& First = *ATerms[0].Terminal;
    if (First.ConnectionsPoints().Count() == 0)
        return;
    ACalc(First);
    const plan::TKvnSymbolConnPointList& Pins = First.ConnectionsPoints();
    for (int T = 1; T < ATerms.Count(); ++T) {
        TKvnSymbol* Term = ATerms[T].Terminal.get();
        if (!Term)
            continue;
        plan::TKvnSymbolConnPointList& Own = Term->ConnectionsPoints();
        // Directions go pin by pin: a terminal with fewer pins has none to take them.
        if (Own.Count() < Pins.Count())
            throw ETools(QStringLiteral("Terminal %1 has fewer pins than the first terminal %2")
                             .arg(ATerms[T].FullName(), ATerms[0].FullName()));
        // Runs over the first terminal's pins; further pins of a terminal that has more keep their
        // own directions.
        for (int P = 0; P < Pins.Count(); ++P) {
            Own[P].LineDir = Pins[P].LineDir;
            // A position is copied just when it has been calculated, so an unset one does not
            // overwrite the terminal's own.
            if (Pins[P].PosCalced())
                Own[P].SetPos(Pins[P].Pos());
        }
    }
}

// Borrowed pointers, valid as long as Lists keeps the same lists. PlaceRepeatedSymbols exchanges
// lists, so this must be called after it.
TCSymbolColumns TPageSymbolColumns::Columns() const
{
    TCSymbolColumns Result;
    for (const auto& L : Lists)
        Result.push_back(L.get());
    return Result;
}

// Leaves the calculation by an exception, so whatever the callers hold is released on the way out.
// Without a Terminated callback the run cannot be aborted here.
void CheckTerminated(const TPageLoopHost& AHost)
{
    if (AHost.Terminated && AHost.Terminated())
        throw EAbort(QStringLiteral("TCalcTerminalPlan EAbort"));
}

// Top to bottom keeps the default axes. Otherwise they are exchanged, so the row's Y direction,
// along which its boxes follow each other, becomes (1, 0).
plan::TCoordSystem RowCoordSystem(bool ATopToBottom)
{
    plan::TCoordSystem CS;
    if (!ATopToBottom) {
        CS.XDir = {0, 1};
        CS.YDir = {1, 0};
    }
    return CS;
}

// The turn, with 3600 to the full circle, that makes a terminal drawn facing left or right point
// in ADir, corrected for the axes of the row. Facing left with dirUp gives 900; the exchanged axes
// of RowCoordSystem(false) add 900, so the result is 1800.
int TerminalRotationAngle(bool AFaceLeft, TDirection ADir, const plan::TCoordSystem& ACS)
{
    int A = 0;
    switch (ADir) {
    case plan::dirLeft:
        A = AFaceLeft ? 0 : 1800;
        break;
    case plan::dirRight:
        A = AFaceLeft ? 1800 : 0;
        break;
    case plan::dirUp:
        A = AFaceLeft ? 900 : 2700;
        break;
    case plan::dirDown:
        A = AFaceLeft ? 2700 : 900;
        break;
    // A direction that is none of the four gives 0 at once, without the correction for the axes.
    default:
        return 0;
    }
    // The remainder of a negative number is negative in C++, so 3600 is added before the second
    // one: 0 turned by -900 becomes 2700.
    const auto Turn = [&A](int ADelta) { A = ((A + ADelta) % 3600 + 3600) % 3600; };
    // For axes parallel to the sheet at most one of these four tests holds, and unturned axes pass
    // none of them. Turns of -900 and 2700 come to the same angle.
    if (ACS.YDir.X == 1 && ACS.XDir.Y == -1)
        Turn(-900);
    if (ACS.XDir.X == -1 && ACS.YDir.Y == 1)
        Turn(2700);
    if (ACS.XDir.Y == 1 && ACS.YDir.X == 1)
        Turn(900);
    if (ACS.XDir.Y == 1 && ACS.YDir.X == -1)
        Turn(2700);
    return A;
}

// Settles the line directions of all three symbol groups. Without ACalc each symbol's own
// CalcLineDirs is used.
void PrepareLineDirections(plan::TKvnTerminalPlanData& AData, const TCalcLineDirsProc& ACalc)
{
    const TCalcLineDirsProc Calc = ACalc ? ACalc : [](TKvnSymbol& S) { S.CalcLineDirs(); };
    if (AData.TerminalList)
        CopyFirstTerminalLineDirs(*AData.TerminalList, Calc);
    for (TKvnSymbolList* List : {AData.ExternalSymbols.get(), AData.InternalSymbols.get()}) {
        if (!List)
            continue;
        for (TKvnSymbol* S : List->Symbols()) {
            plan::TKvnSymbolConnPointList& Pins = S->ConnectionsPoints();
            // The first pin stands for the whole symbol: once it has a direction the symbol is
            // left alone, so directions set earlier survive.
            if (Pins.Count() > 0 && Pins[0].LineDir == plan::dirUninitialized)
                Calc(*S);
        }
    }
}

// Gives for each symbol of one side the index of the cable on its connection, or -1 where no
// connection leads to it. If several connections reach the same symbol, the last one read decides.
std::vector<int> CableIndexPerSymbol(const plan::TKvnTerminalList& ATerminals, int ASymbolCount,
                                     bool AExternal)
{
    std::vector<int> Result(std::size_t(std::max(ASymbolCount, 0)), -1);
    for (const auto& Item : ATerminals.Items) {
        const auto& Conns = AExternal ? Item->ExternalConnections : Item->InternalConnections;
        for (const auto& C : Conns) {
            // Connections without a symbol, or with an index beyond the column, are passed over.
            if (C->ConnectedSymbolIndex >= 0 && C->ConnectedSymbolIndex < ASymbolCount)
                Result[std::size_t(C->ConnectedSymbolIndex)] = C->CableSymbolIndex;
        }
    }
    return Result;
}

// Picks from each plan column the symbols whose indexes the page lists, which keeps them parallel
// to the page's boxes. Both arguments need one entry per column; a different count or a null
// column raises.
TPageSymbolColumns CreatePageSymbolColumns(const TCSymbolColumns& AColumns,
                                           const std::vector<TIntList>& AGlobalIndexes)
{
    if (AColumns.size() != AGlobalIndexes.size())
        throw Exception(QStringLiteral("Invalid parameters"));
    TPageSymbolColumns Result;
    for (std::size_t I = 0; I < AColumns.size(); ++I) {
        if (!AColumns[I])
            throw Exception(QStringLiteral("Invalid parameters"));
        Result.Lists.push_back(AColumns[I]->CreateSubSetList(AGlobalIndexes[I]));
    }
    return Result;
}

// Exchanges the symbols of boxes marked Duplet for newly placed copies, as one symbol cannot stand
// on two pages. Box and symbol are matched by position. The copies go to AOwned, which therefore
// has to outlive the page columns.
void PlaceRepeatedSymbols(TPageSymbolColumns& APageColumns, const TCSymBoxListArray& APageBoxes,
                          const TPageLoopHost& AHost, TKvnSymbolList& AOwned)
{
    for (std::size_t C = 0; C < APageColumns.Lists.size() && C < APageBoxes.size(); ++C) {
        const TCSymBoxList& Boxes = *APageBoxes[C];
        TKvnSymbolList& Symbols = *APageColumns.Lists[C];
        bool Changed = false;
        // Works on a copy of the pointers; the column's list is replaced at the end, and just when
        // something changed.
        std::vector<TKvnSymbol*> Items = Symbols.Symbols();
        for (int B = 0; B < Boxes.Count() && B < int(Items.size()); ++B) {
            if (!Boxes[B]->Duplet)
                continue;
            TKvnSymbol& Source = *Items[std::size_t(B)];
            std::unique_ptr<TKvnSymbol> New;
            if (AHost.PlaceRepeatedSymbol)
                New = AHost.PlaceRepeatedSymbol(Source, (Boxes.Options & sbIsTerminalRow) != 0);
            // A missing symbol and one with handle 0 both mean that placing failed, which includes
            // a host without the callback.
            if (!New || New->Handle() == 0) {
                // Logged always: the page then lacks the repeated symbol.
                Report(AHost.ErrorLog, QStringLiteral("Unexpected error: Cannot place symbol ") +
                                           Source.Filename + QStringLiteral(" (Repeated symbol)"));
                // An unplaced copy fills the slot, so the column stays as long as its boxes;
                // handle and page are cleared so that it does not pass for the original.
                New = Source.Copy();
                New->Temporary = false;
                New->SetHandle(0);
                New->SetPage(0);
            }
            // The pointer is read before New is moved into AOwned; afterwards New is null.
            Items[std::size_t(B)] = New.get();
            AOwned.Add(std::move(New));
            Changed = true;
        }
        if (!Changed)
            continue;
        auto Replaced = std::make_unique<TKvnSymbolList>(false);
        for (TKvnSymbol* S : Items)
            Replaced->Add(S);
        // The previous list ends here, so pointers taken from Columns() before this are no longer
        // valid.
        APageColumns.Lists[C] = std::move(Replaced);
    }
}

// Draws the pages one after another and returns how many there were, not the last number: starting
// at FirstPage 5, three pages are numbered 5, 6 and 7 and the result is 3.
int GeneratePages(const TGeneratePagesArgs& AArgs, const TSymbolRowConfig& AConfig,
                  IRowPageDrawer& ADrawer, const TPageLoopHost& AHost)
{
    TSymbolRowPages Pages(AArgs.SymBoxLists, AArgs.ConnLineLists, AArgs.LineOptions,
                          AArgs.AdjacentColumn, AConfig);
    Pages.SetTimeOutProc(AHost.TestBox);
    CheckTerminated(AHost);
    // The headline band is added here; the page drawing takes it off again.
    TRect Area = AArgs.PlaceRectUCS;
    // The sums are made in 64 bits and then narrowed. With Top 10000, Bottom 60000 and a headline
    // height of 4000, the area runs from 10000 - 5000 + 8000 = 13000 to 65000. The drawer gets
    // PlaceRectWCS, which is not adjusted.
    Area.Top = Narrow(int64_t(Area.Top) - 5000 + 2 * int64_t(AConfig.HeadlineHeight));
    Area.Bottom = Narrow(int64_t(Area.Bottom) + 5000);

    const String Calculating = GetToolString(TextCalculatingPage);
    // The first page is calculated before the loop can report anything, so its progress text is
    // shown ahead of that.
    Report(AHost.Progress, Calculating + QStringLiteral("1"));
    // Declared outside the loop so that the copies of every page live until the drawer has
    // finished.
    TKvnSymbolList Repeated(true);
    int Number = AHost.FirstPage;
    int Count = 0;
    std::unique_ptr<TCSymbolRowPage> Page = Pages.NextPage(Area);
    while (Page) {
        CheckTerminated(AHost);
        Report(AHost.Progress, Calculating + QString::number(Number));
        // A group taller than the page is drawn over its edge: say so whatever the switches.
        if (Pages.LastPageOverflows())
            Report(AHost.ErrorLog, GetToolString(TextPlanOverPageBorders) + QStringLiteral(": ") +
                                       QString::number(Number));
        if (AHost.AddPage)
            AHost.AddPage(Number);
        TPageSymbolColumns Columns =
            CreatePageSymbolColumns(AArgs.Symbols.Symbols, Page->GlobalIndexes());
        PlaceRepeatedSymbols(Columns, Page->SymBoxListArray(), AHost, Repeated);
        CheckTerminated(AHost);
        // Holds bare pointers into Columns, which ends with this pass of the loop, so they serve
        // for this one drawing call. Cable and wire number symbols are passed for the whole plan,
        // not cut down to the page.
        const TCSymbolColumnsRec PageSymbols{Columns.Columns(), AArgs.Symbols.CableSymbols,
                                             AArgs.Symbols.WireNoSymbols};
        ADrawer.DrawSymbolRowPage(Number, *Page, PageSymbols, AArgs.LineOptions, AConfig,
                                  AArgs.PlaceRectWCS);
        CheckTerminated(AHost);
        ++Count;
        // Frees the drawn page before the next is calculated; a plain assignment would keep both
        // alive for that time.
        Page.reset();
        Page = Pages.NextPage(Area);
        ++Number;
    }
    // Runs even when there was no page at all, but not after an abort, since the exception skips
    // it.
    ADrawer.Finish();
    // Can be judged only after the last page, as a line may be drawn on any of them. Each line
    // left over gives its own message.
    for (const TCConnLineList* Lines : AArgs.ConnLineLists) {
        for (int I = 0; I < Lines->Count(); ++I) {
            if (!(*Lines)[I]->HasBeenDrawn)
                Report(AHost.ErrorLog, GetToolString(TextLinesNotDrawn));
        }
    }
    return Count;
}

// Completes AArgs with the line options and the adjacent column, and PrepareSymbolRows may reorder
// boxes, symbols and lines, so the caller's data is changed when this returns.
int ArrangeColumns(TGeneratePagesArgs& AArgs, int ATermColumn, const plan::TConfigTerm& AConfig,
                   IRowPageDrawer& ADrawer, const TPageLoopHost& AHost)
{
    AArgs.LineOptions = CreateLineOptions(AArgs.SymBoxLists, AConfig);
    const TSymbolRowConfig RowConfig = CreateSymbolRowConfig(AConfig);
    PrepareSymbolRows(AArgs.SymBoxLists, AArgs.Symbols.Symbols, AArgs.ConnLineLists, ATermColumn);
    // Pages pick symbols by the index of the box, so each column needs exactly one symbol per box;
    // a shorter or longer list would pair boxes with the wrong symbols.
    if (AArgs.Symbols.Symbols.size() != AArgs.SymBoxLists.size())
        throw Exception(
            QStringLiteral("Uoverensstemmelse mellem antallet af SymBox´e og SymbolColumns"));
    for (std::size_t C = 0; C < AArgs.SymBoxLists.size(); ++C) {
        if (!AArgs.Symbols.Symbols[C] ||
            AArgs.Symbols.Symbols[C]->Count() != AArgs.SymBoxLists[C]->Count())
            throw Exception(
                QStringLiteral("Uoverensstemmelse mellem antallet af SymBox´e og SymbolColumns"));
    }
    // -1 tells the paging that no column is to be kept adjacent.
    AArgs.AdjacentColumn = AConfig.PlacementMethod == plan::pmAdjecentTerminals ? ATermColumn : -1;
    for (const TCSymbolColumns* Gaps :
         {&AArgs.Symbols.CableSymbols, &AArgs.Symbols.WireNoSymbols}) {
        for (TKvnSymbolList* List : *Gaps) {
            // A gap may have no list of its own, unlike the symbol columns checked above, where
            // null raises.
            if (!List)
                continue;
            for (TKvnSymbol* S : List->Symbols())
                S->Temporary = true;
        }
    }
    return GeneratePages(AArgs, RowConfig, ADrawer, AHost);
}

// The switch is looked up at every message, not when the callback is made. The diagram is held by
// pointer and must outlive the callback.
std::function<void(const String&)> TestBoxOf(plan::TCommonDiagram& ADiagram)
{
    plan::TCommonDiagram* D = &ADiagram;
    return [D](const String& AText) {
        if (IsCmdSwitch(QStringLiteral("TEST")))
            D->ShowMessage(AText);
    };
}

// Settings are copied into the callbacks, so AConfig may go away afterwards. The diagram is
// captured by pointer and has to live as long as the host.
TPageLoopHost DiagramPageLoopHost(plan::TCommonDiagram& ADiagram, const plan::TConfigTerm& AConfig)
{
    TPageLoopHost Host;
    plan::TCommonDiagram* D = &ADiagram;
    Host.Progress = [D](const String& AText) { D->Progress(AText); };
    Host.ErrorLog = [D](const String& AText) { D->ErrorLog(AText); };
    Host.Terminated = [D] { return D->Terminated(); };
    Host.TestBox = TestBoxOf(ADiagram);
    const String Header1 = AConfig.PageHeader1;
    const String Header2 = AConfig.PageHeader2;
    Host.AddPage = [D, Header1, Header2](int APage) { D->AddPage(APage, Header1, Header2); };
    const bool Manipulate = AConfig.AllowTextManipulation;
    const bool TopToBottom = AConfig.TopToBottom;
    const plan::TSymbolTextsVisible Visible = AConfig.SymbolTextsVisible;
    Host.PlaceRepeatedSymbol = [D, Manipulate, TopToBottom,
                                Visible](TKvnSymbol& ASymbol,
                                         bool AIsTermRow) -> std::unique_ptr<TKvnSymbol> {
        const int Project = D->DiagramsProjectHandle();
        const int32_t Handle = D->Kvn().CopySymbol(Project, Project, -1, ASymbol.Handle());
        // Null makes PlaceRepeatedSymbols log the failure and put an unplaced copy in the slot.
        if (Handle == 0)
            return nullptr;
        auto New = plan::CreateKvnSymbol(D->Host(), 0, Handle);
        if (Manipulate)
            plan::ManipulateSymbolTexts(*New, AIsTermRow, TopToBottom, Visible);
        // The new symbol has not been through PrepareLineDirections, so its directions are
        // calculated here.
        New->CalcLineDirs();
        return New;
    };
    Host.FirstPage = ADiagram.FirstPage();
    return Host;
}

} // namespace termplan
