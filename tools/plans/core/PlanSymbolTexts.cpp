/*
 * Sets which texts of plan symbols are visible, where they stand and how they wrap, by building
 * lists of host calls and sending them in rounds. The functions ending in Steps return routines
 * that a caller can run together with others in one TCallRounds; the plain versions create their
 * own rounds and run them to the end before returning. Answers can be read only in a round after
 * the one that sent the call, so positions and boxes are fetched first and the placing calls are
 * computed from them. Boxes are cached in the symbols, which spares asking for them twice. Signal
 * symbols and null pointers are filtered out before texts are moved or stacked.
 */
#include "PlanSymbolTexts.h"

#include "PlanRoundTask.h"

#include "PlanDebug.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"
#include "plugins/base/ToolUtil.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <map>

namespace plan {

namespace {

// Narrows a coordinate computed in 64 bits and throws instead of wrapping: 2147483647 + 2500
// raises EIntOverflow. Callers must widen an operand before adding, otherwise the sum overflows
// before it gets here.
int32_t Checked(int64_t V)
{
    if (V < INT32_MIN || V > INT32_MAX)
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return int32_t(V);
}

// A text data call: width, height, origin, outline, colour, bold, visible, angle.
TPlanCallSpec TextData(const char* AMember, int APage, int32_t AHandle, int32_t AWidth,
                       int32_t AHeight, int32_t AOrigin, int32_t AVisible, int32_t AAngle)
{
    return {AMember, {APage, AHandle, AWidth, AHeight, AOrigin, -1, -1, -1, AVisible, AAngle}};
}

// Gives a value to the visible field only; all the other text data fields are passed as -1.
TPlanCallSpec Visibility(const char* AMember, int APage, int32_t AHandle, bool AVisible)
{
    return TextData(AMember, APage, AHandle, -1, -1, -1, AVisible ? 1 : 0, -1);
}

// The symbol type matters only when the two options differ. When they agree, the GetSymbolType
// query is left out.
bool NeedsTypeForConnFunction(const TSymbolTextsVisible& V)
{
    return V.SymConnFunction != V.SymConnFunctionOnPLCs;
}

// Throws when the symbol has no host, so callers can use the result without a check. The symbol
// itself must exist.
TKvn& KvnOf(const TKvnSymbol& ASymbol)
{
    if (!ASymbol.Host())
        throw Exception(
            QStringLiteral("The plan symbol %1 is not bound to the program").arg(ASymbol.ID));
    return ASymbol.Host()->Kvn();
}

bool IsSignal(const TKvnSymbol* S)
{
    return dynamic_cast<const TKvnSignalSymbol*>(S) != nullptr;
}

// A length of 0 or less means no wrapping. That happens when the other parts of a designation
// already fill the column.
String Wrapped(const String& AText, int ALength)
{
    return ALength <= 0 ? AText : SplitTextIntoLines(AText, ALength);
}

// A value missing from the answer reads as 0, because QList::value returns an empty QVariant for
// an index out of range. A short or empty answer therefore gives the origin.
TPoint3D PosOf(const QVariantList& AOut)
{
    return {AOut.value(0).toInt(), AOut.value(1).toInt(), AOut.value(2).toInt()};
}

TRect BoxOf(const QVariantList& AOut)
{
    return {AOut.value(0).toInt(), AOut.value(1).toInt(), AOut.value(2).toInt(),
            AOut.value(3).toInt()};
}

// The positions of the symbols, then the raw boxes of those not known yet (ABoxWanted).
std::vector<TPlanCallSpec> PositionAndRawBoxCalls(const std::vector<TKvnSymbol*>& ASymbols,
                                                  bool AWithRawBoxes,
                                                  std::vector<TKvnSymbol*>& ABoxWanted)
{
    // All positions come first and the boxes after them, an order that ReadPositionsAndRawBoxes
    // relies on. With three symbols of which the second has its raw box cached, calls 0 to 2 are
    // positions and calls 3 and 4 the boxes of the first and third. ABoxWanted must come in empty,
    // as it is only appended to.
    std::vector<TPlanCallSpec> Calls;
    for (TKvnSymbol* S : ASymbols)
        Calls.push_back({"GetSymbolPos", {-1, S->Handle()}});
    if (AWithRawBoxes)
        for (TKvnSymbol* S : ASymbols)
            if (!S->HasRawSymbolBox()) {
                ABoxWanted.push_back(S);
                Calls.push_back({"GetSymbolBox", {-1, S->Handle(), 2}});
            }
    return Calls;
}

// Their answers (AOut(k) the out-values of call k): the positions, the raw boxes into the
// symbols' caches.
std::vector<TPoint3D>
ReadPositionsAndRawBoxes(const std::vector<TKvnSymbol*>& ASymbols,
                         const std::vector<TKvnSymbol*>& ABoxWanted,
                         const std::function<const QVariantList&(size_t)>& AOut)
{
    std::vector<TPoint3D> Positions;
    for (size_t K = 0; K < ASymbols.size(); ++K)
        Positions.push_back(PosOf(AOut(K)));
    // The box answers start behind one position per symbol, hence the offset. Storing them under
    // kind 2, the kind that was asked for, lets a later GetRawSymbolBox use them.
    for (size_t K = 0; K < ABoxWanted.size(); ++K)
        ABoxWanted[K]->SetCachedBox(2, BoxOf(AOut(ASymbols.size() + K)));
    return Positions;
}

} // namespace

// Returns five calls in every case: four that switch a text on or off and one for the connection
// texts. ATextsApart keeps the function, article and type texts off, and for symbols other than
// terminals the name as well; it does not affect the connection text flags.
std::vector<TPlanCallSpec> RefDesOptionCalls(const TRefDesOptionsItem& AItem,
                                             const TSymbolTextsVisible& V, bool ATextsApart,
                                             int ASymbolType)
{
    const int32_t H = AItem.Handle;
    bool Name = false, Function = false, Article = false, Type = false;
    int32_t Flags = 0, Texts = 15;
    if (AItem.IsTerminal) {
        Name = V.TermName;
        if (!ATextsApart) {
            Function = V.TermFunction;
            Article = V.TermArticle;
            Type = V.TermType;
        }
        // Narrows what the options have allowed and never turns a text on. Only the special
        // terminal keeps its name and type; the function text also stays where the item asks for
        // it, and the article text is not restricted.
        if (V.ShowTermNameOnceOnly) {
            Name = Name && AItem.Special;
            Function = Function && (AItem.Special || AItem.ShowFunction);
            Type = Type && AItem.Special;
        }
        // Terminals use the bits 16 to 128 and other symbols the bits 1 to 8 of the same argument.
        // A terminal showing connection names and labels gets 16 + 64 = 80, and its Texts value
        // drops from 15 to 14 because the names are shown.
        Flags = (V.TermConnName ? 16 : 0) | (V.TermConnFunction ? 32 : 0) |
                (V.TermConnDescription ? 128 : 0) | (V.TermConnLabel ? 64 : 0);
        Texts = V.TermConnName ? 14 : 15;
    } else {
        if (!ATextsApart) {
            Name = V.SymName;
            Function = V.SymFunction;
            Article = V.SymArticle;
            Type = V.SymType;
        }
        // With SymConnFunction off and SymConnFunctionOnPLCs on, a PLC symbol gets bit 2 and any
        // other type does not. With both options equal the type is not looked at, so the caller
        // may pass 0.
        const bool ConnFunction = NeedsTypeForConnFunction(V)
                                      ? ASymbolType == SymbolTypePLC && V.SymConnFunctionOnPLCs
                                      : V.SymConnFunction;
        Flags = (V.SymConnName ? 1 : 0) | (ConnFunction ? 2 : 0) | (V.SymConnDescription ? 8 : 0) |
                (V.SymConnLabel ? 4 : 0);
    }
    return {Visibility("SetSymbolNameData", -1, H, Name),
            Visibility("SetSymbolFunctionData", -1, H, Function),
            Visibility("SetSymbolArticleData", -1, H, Article),
            Visibility("SetSymbolTypeTextData", -1, H, Type),
            {"SetSymbolConnTextsVisible", {-1, H, Texts, Flags}}};
}

// Sends ABefore and the type queries first, then the options, and last the visibility calls built
// from the types. The routine holds ARounds by reference, so the rounds must outlive it.
TRoundRoutine ApplySymbolRefDesOptionsSteps(TCallRounds& ARounds,
                                            std::vector<TRefDesOptionsItem> AItems,
                                            const TSymbolTextsVisible& AVisible, bool ATextsApart,
                                            std::vector<TPlanCallSpec> ABefore,
                                            TBusNameTexts* ANames)
{
    // ABefore has to go out even if there is nothing to change, since the caller has handed those
    // calls over. Returning false ends the routine after this one step.
    if (AVisible.VisibilityAsInProject || AItems.empty())
        return [&ARounds, ABefore = std::move(ABefore)] {
            ARounds.Send(ABefore);
            return false;
        };
    std::vector<int32_t> Handles;
    // Taken before ABefore is moved from. It is the number of answers to skip before the first
    // symbol type.
    const size_t Before = ABefore.size();
    std::vector<TPlanCallSpec> TypeCalls = std::move(ABefore);
    for (const TRefDesOptionsItem& I : AItems) {
        Handles.push_back(I.Handle);
        if (!I.IsTerminal && NeedsTypeForConnFunction(AVisible))
            TypeCalls.push_back({"GetSymbolType", {-1, I.Handle}});
    }
    // The types ahead of the options, the visibility calls behind them.
    return SetRefDesOptionsSteps(
        ARounds, -1, std::move(Handles), 0, std::move(TypeCalls),
        [Items = std::move(AItems), AVisible, ATextsApart,
         Before](const std::vector<QVariantList>& ATypes) {
            std::vector<TPlanCallSpec> Calls;
            // With two calls in ABefore and the items symbol, terminal, symbol, the types stand in
            // ATypes[2] and ATypes[3].
            size_t NextType = Before;
            for (const TRefDesOptionsItem& I : Items) {
                // Must be the same condition as in the loop that queued the queries. If the two
                // differed, NextType would shift and symbols would get each other's types.
                const int Type = !I.IsTerminal && NeedsTypeForConnFunction(AVisible)
                                     ? ATypes[NextType++].value(0).toInt()
                                     : 0;
                for (TPlanCallSpec& C : RefDesOptionCalls(I, AVisible, ATextsApart, Type))
                    Calls.push_back(std::move(C));
            }
            return Calls;
        },
        ANames);
}

// Runs the steps to their end in rounds of its own, so the calls have been made when it returns.
// Use the Steps version to share rounds with other work.
void ApplySymbolRefDesOptions(TKvn& AKvn, const std::vector<TRefDesOptionsItem>& AItems,
                              const TSymbolTextsVisible& AVisible, bool ATextsApart,
                              const std::vector<TPlanCallSpec>& ABefore, TBusNameTexts* ANames)
{
    TCallRounds Rounds(AKvn);
    Rounds.Add(
        ApplySymbolRefDesOptionsSteps(Rounds, AItems, AVisible, ATextsApart, ABefore, ANames));
    Rounds.Finish();
}

void ApplySymbolRefDesOptions(TKvn& AKvn, int32_t AHandle, bool AIsTerminal, bool ASpecial,
                              const TSymbolTextsVisible& AVisible, bool ATextsApart,
                              bool AShowFunction)
{
    ApplySymbolRefDesOptions(AKvn, {{AHandle, AIsTerminal, ASpecial, AShowFunction}}, AVisible,
                             ATextsApart);
}

// Takes handle and terminal kind from the symbol, which must be bound to the program; KvnOf throws
// otherwise.
void ApplyRefDesOptionsToSymbol(TKvnSymbol& ASymbol, const TSymbolTextsVisible& AVisible,
                                bool ASpecial, bool ATextsApart, bool AShowFunction)
{
    ApplySymbolRefDesOptions(KvnOf(ASymbol), ASymbol.Handle(), ASymbol.IsTerminalSymbol(), ASpecial,
                             AVisible, ATextsApart, AShowFunction);
}

namespace {

// A coroutine that reads positions and raw boxes in its first round and sends options and text
// moves after that. Items and options are taken by value because the frame outlives the call that
// starts it. ARounds, ANames and the symbols are only referred to and must exist until the task
// has finished.
TRoundTask ManipulateSymbolTextsTask(TCallRounds& ARounds, std::vector<TManipulateTextsItem> AItems,
                                     bool ATopToBottom, TSymbolTextsVisible AVisible,
                                     TBusNameTexts* ANames)
{
    // Items and Symbols are filled side by side, so one index serves both of them and Positions as
    // well.
    std::vector<TManipulateTextsItem> Items;
    std::vector<TKvnSymbol*> Symbols;
    for (const TManipulateTextsItem& I : AItems)
        if (I.Symbol && !IsSignal(I.Symbol)) {
            Items.push_back(I);
            Symbols.push_back(I.Symbol);
        }
    if (Items.empty())
        co_return;
    std::vector<TKvnSymbol*> Wanted;
    const std::vector<TCallRounds::TAnswerPtr> Read =
        ARounds.Send(PositionAndRawBoxCalls(Symbols, true, Wanted));
    // The answers in Read are filled by the round that ends here. Their out-values must not be
    // read before this point.
    co_await NextRound();
    const std::vector<TPoint3D> Positions = ReadPositionsAndRawBoxes(
        Symbols, Wanted, [&Read](size_t K) -> const QVariantList& { return Read[K]->Out; });
    // Stays empty when visibility is left as in the project, which later sends the text moves
    // without any option calls. The map also puts the pages in ascending order.
    std::map<int, std::vector<int32_t>> ByPage;
    if (!AVisible.VisibilityAsInProject)
        for (TKvnSymbol* S : Symbols)
            ByPage[S->Page()].push_back(S->Handle());
    std::vector<TPlanCallSpec> Calls;
    const auto Add = [&Calls](std::vector<TPlanCallSpec> AMore) {
        for (TPlanCallSpec& C : AMore)
            Calls.push_back(std::move(C));
    };
    for (size_t N = 0; N < Items.size(); ++N) {
        TKvnSymbol& S = *Items[N].Symbol;
        const int Page = S.Page();
        const int32_t H = S.Handle();
        // Hides all four texts first. The calls that follow for the same symbol come later in the
        // list, so a special terminal's name is switched on again after this.
        if (!AVisible.VisibilityAsInProject)
            for (const char* M : {"SetSymbolNameData", "SetSymbolTypeTextData",
                                  "SetSymbolArticleData", "SetSymbolFunctionData"})
                Calls.push_back(Visibility(M, Page, H, false));
        bool ShowFunction = false;
        if (S.IsTerminalSymbol()) {
            Calls.push_back(Visibility("SetSymbolNameData", Page, H, Items[N].Special));
            Add(S.MoveTextCalls(ttNameText, ATopToBottom ? tpCenterTop : tpLeftCenter90, 1000, 0, 0,
                                S.GetRawSymbolBox(), Positions[N]));
            ShowFunction = AVisible.TermFunction;
        } else {
            Calls.push_back(Visibility("SetSymbolNameData", Page, H, false));
            ShowFunction = AVisible.SymFunction;
        }
        // The function text is moved only where the options show it, by the terminal or symbol
        // option chosen above. Its place is worked out from the raw box and the position read in
        // the first round.
        if (ShowFunction)
            Add(S.MoveTextCalls(ttFunctionText, tpCenter, 5000, 0, 0, S.GetRawSymbolBox(),
                                Positions[N]));
    }
    // Captures a copy of the finished list, so it must be created after the loop, and clearing
    // Calls further down does not empty it.
    const auto Then = [Calls](const std::vector<QVariantList>&) { return Calls; };
    // The options page by page, the texts' calls in the last page's runs; with the run's name
    // texts all pages at once.
    if (ANames && !ByPage.empty()) {
        std::vector<int32_t> All;
        for (const auto& [Page, Handles] : ByPage)
            All.insert(All.end(), Handles.begin(), Handles.end());
        TRoundRoutine Options = SetRefDesOptionsSteps(ARounds, -1, All, 0, {}, Then, ANames);
        co_await AwaitRoutine(std::move(Options));
        // Both lists have been dealt with by the joint run. Clearing them keeps the page loop and
        // the final send from doing the work a second time.
        Calls.clear();
        ByPage.clear();
    }
    for (auto Page = ByPage.begin(); Page != ByPage.end(); ++Page) {
        TCallsOfAnswers After;
        // Only the last page carries the text calls, because they cover the symbols of all pages.
        // Attached to every page, they would be sent once per page, and ahead of the options of
        // later pages.
        if (std::next(Page) == ByPage.end())
            After = Then;
        TRoundRoutine Options =
            SetRefDesOptionsSteps(ARounds, Page->first, Page->second, 0, {}, std::move(After));
        co_await AwaitRoutine(std::move(Options));
    }
    // Reached with calls left only when no options were to be set. Otherwise the calls have
    // already gone out with the last page or the joint run.
    if (ByPage.empty() && !Calls.empty())
        ARounds.Send(Calls);
    // The texts have been moved, so a box measured earlier may no longer fit and has to be asked
    // for again.
    for (TKvnSymbol* S : Symbols)
        S->InvalidateSymbolBox();
}

} // namespace

// AVisible is copied into the task, so the caller's options may go away after this call. ARounds
// and ANames may not.
TRoundRoutine ManipulateSymbolTextsSteps(TCallRounds& ARounds,
                                         std::vector<TManipulateTextsItem> AItems,
                                         bool ATopToBottom, const TSymbolTextsVisible& AVisible,
                                         TBusNameTexts* ANames)
{
    return RoundRoutine(
        ManipulateSymbolTextsTask(ARounds, std::move(AItems), ATopToBottom, AVisible, ANames));
}

void ManipulateSymbolTexts(const std::vector<TManipulateTextsItem>& AItems, bool ATopToBottom,
                           const TSymbolTextsVisible& AVisible, TBusNameTexts* ANames)
{
    // The first usable symbol supplies the program for the whole list, so all symbols must belong
    // to the same one. Looking for it first also avoids asking a null pointer for its host; a list
    // without usable symbols is left without any call.
    const auto First =
        std::find_if(AItems.begin(), AItems.end(),
                     [](const TManipulateTextsItem& I) { return I.Symbol && !IsSignal(I.Symbol); });
    if (First == AItems.end())
        return;
    TCallRounds Rounds(KvnOf(*First->Symbol));
    Rounds.Add(ManipulateSymbolTextsSteps(Rounds, AItems, ATopToBottom, AVisible, ANames));
    Rounds.Finish();
}

void ManipulateSymbolTexts(TKvnSymbol& ASymbol, bool ASpecial, bool ATopToBottom,
                           const TSymbolTextsVisible& AVisible)
{
    ManipulateSymbolTexts({{&ASymbol, ASpecial}}, ATopToBottom, AVisible);
}

// Works in one direction only: with ANoReferences false nothing is called, and references are not
// switched on again. Unlike the text functions it does not filter the list, so no pointer may be
// null, and the first symbol must be bound.
void SetSymbolNoReferences(kvn::IKvnDocument* ADoc, const std::vector<TKvnSymbol*>& ASymbols,
                           bool ANoReferences)
{
    if (!ANoReferences || ASymbols.empty())
        return;
    std::vector<int32_t> Handles;
    for (const TKvnSymbol* S : ASymbols)
        Handles.push_back(S->Handle());
    SwitchOffReferences(KvnOf(*ASymbols.front()), ADoc, Handles);
}

void SetSymbolNoReferences(kvn::IKvnDocument* ADoc, TKvnSymbol& ASymbol, bool ANoReferences)
{
    SetSymbolNoReferences(ADoc, std::vector<TKvnSymbol*>{&ASymbol}, ANoReferences);
}

// Counts one and a half character widths per character and rounds halves to the even number. For a
// character width of 2000, a column of 30000 holds 10 characters, one of 7500 gives 2.5 and so 2,
// and one of 10500 gives 3.5 and so 4. The character width must be above 0.
int TextColumnWrapLength(int32_t AWidth, int32_t ACharWidth)
{
    return int(RoundHalfEven(double(AWidth) / (double(ACharWidth) * 1.5)));
}

// Works on copies, so the symbol keeps its unwrapped texts. A text that is not shown is still
// copied, because the column routine writes all of them back to the program.
TColumnTexts WrapColumnTexts(const TKvnSymbol& ASymbol, int32_t AWidth,
                             const TSymbolTextsVisible& V)
{
    TColumnTexts T;
    const bool Terminal = ASymbol.IsTerminalSymbol();
    T.ShowName = Terminal ? V.TermName : V.SymName;
    T.ShowFunction = Terminal ? V.TermFunction : V.SymFunction;
    T.ShowArticle = Terminal ? V.TermArticle : V.SymArticle;
    T.ShowType = Terminal ? V.TermType : V.SymType;
    T.RefDes = ASymbol.ReferenceDesignation;
    T.FunctionText = ASymbol.FunctionText;
    T.TypeText = ASymbol.TypeText;
    T.Article = ASymbol.Article;
    if (T.ShowName) {
        if (Terminal) {
            // A terminal's name is kept on one line: its carets, which mark line breaks, are taken
            // out instead of new ones being put in.
            T.RefDes.CName = RemoveCarets(T.RefDes.CName);
        } else {
            // The other parts of the designation use up room in the column. If 12 characters fit
            // and these parts have 5, the name wraps at 7; if they have 12 or more, Wrapped leaves
            // the name as it is.
            const int Other =
                int(T.RefDes.Func.size() + T.RefDes.Loc.size() + T.RefDes.Prod.size());
            T.RefDes.CName =
                Wrapped(T.RefDes.CName, TextColumnWrapLength(AWidth, NameTextSize.Width) - Other);
        }
    }
    const int Length = TextColumnWrapLength(AWidth, FunctionTextSize.Width);
    if (T.ShowFunction)
        T.FunctionText = Wrapped(T.FunctionText, Length);
    if (T.ShowType)
        T.TypeText = Wrapped(T.TypeText, TextColumnWrapLength(AWidth, TypeTextSize.Width));
    if (T.ShowArticle)
        T.Article = Wrapped(T.Article, TextColumnWrapLength(AWidth, ArticleTextSize.Width));
    return T;
}

// On the left the column's end is snapped down first and 2500 is then taken off; on the right 2500
// is added to the start before snapping up. Both directions move the texts into the column. With a
// left column from 100000, 50000 wide, and 150000 on the snap grid, the edge is 147500.
int32_t TextColumnEdge(bool AIsLeftSide, const TTextColumns& C)
{
    if (AIsLeftSide)
        return Checked(int64_t(FloorToSnap(Checked(int64_t(C.LeftStart) + C.LeftWidth))) - 2500);
    return CeilToSnap(Checked(int64_t(C.RightStart) + 2500));
}

// Stacks name, type, article and function text in that order from a common start, downwards with
// ATopToBottom and to the right otherwise. Texts that are hidden or empty get no calls and take up
// no room. The result can be empty, for instance for a terminal that shows only its name.
std::vector<TPlanCallSpec> StackColumnTextCalls(int32_t AHandle, bool AIsTerminal,
                                                const TColumnTexts& T, const TPoint3D& P,
                                                const TRect& B, const TPoint3DReal& C,
                                                int32_t AEdge, bool ATopToBottom, bool AIsLeftSide)
{
    // Judged by the options, not by whether the texts are empty. A lone name is centred on the
    // symbol; as soon as another text is switched on, the stack starts near the symbol's edge
    // instead.
    const bool OnlyName = T.ShowName && !T.ShowFunction && !T.ShowArticle && !T.ShowType;
    const int Origin = AIsLeftSide ? 5 : 3;
    int32_t X = 0, Y = 0, Angle = 0;
    if (ATopToBottom) {
        X = AEdge;
        Y = OnlyName ? FloorToSnapF(C.Y) : FloorToSnap(Checked(int64_t(P.Y) + B.Bottom - 1250));
    } else {
        X = OnlyName ? CeilToSnapF(C.X) : CeilToSnap(Checked(int64_t(P.X) + B.Left + 1250));
        Y = AEdge;
        Angle = 900;
    }
    // Text refers into T and is not copied, so the table must not be used beyond this call.
    struct TStacked {
        bool Placed;
        const String& Text;
        const char* PosMember;
        const char* DataMember;
        TSymbolTextSize Size;
    };
    // The name counts as present when the whole designation displays something, even if CName
    // itself is empty; it then still takes up one line. Terminal names are left out here.
    const TStacked Stack[] = {{T.ShowName && !AIsTerminal && !T.RefDes.GetDisplayText().isEmpty(),
                               T.RefDes.CName, "SetSymbolNamePos", "SetSymbolNameData",
                               NameTextSize},
                              {T.ShowType && !T.TypeText.isEmpty(), T.TypeText,
                               "SetSymbolTypeTextPos", "SetSymbolTypeTextData", TypeTextSize},
                              {T.ShowArticle && !T.Article.isEmpty(), T.Article,
                               "SetSymbolArticlePos", "SetSymbolArticleData", ArticleTextSize},
                              {T.ShowFunction && !T.FunctionText.isEmpty(), T.FunctionText,
                               "SetSymbolFunctionPos", "SetSymbolFunctionData", FunctionTextSize}};
    std::vector<TPlanCallSpec> Calls;
    for (const TStacked& S : Stack) {
        if (!S.Placed)
            continue;
        Calls.push_back({S.PosMember, {-1, AHandle, X, Y, 0}});
        Calls.push_back(
            TextData(S.DataMember, -1, AHandle, S.Size.Width, S.Size.Height, Origin, -1, Angle));
        // Room for each line of the text, one more than its carets, at one and a half times the
        // text height. At a height of 2500, AB^C takes 2 * 3750 = 7500, so a Y of 40000 becomes
        // 32500 for the next text.
        const int64_t Advance =
            int64_t(S.Text.count(u'^') + 1) * int64_t(RoundHalfEven(double(S.Size.Height) * 1.5));
        if (ATopToBottom)
            Y = Checked(int64_t(Y) - Advance);
        else
            X = Checked(int64_t(X) + Advance);
    }
    return Calls;
}

// Returns a routine that works in stages: read the positions, write the texts and measure the
// boxes, then stack the texts. It returns true while it needs another round. ARounds, ADrawing,
// ANames and the symbols are not copied and must last until it returns false.
TRoundRoutine PlaceSymbolTextsInColumnSteps(TCallRounds& ARounds, kvn::IKvnDrawing* ADrawing,
                                            std::vector<TKvnSymbol*> ASymbols, bool ATopToBottom,
                                            bool AIsLeftSide, const TTextColumns& AColumns,
                                            const TSymbolTextsVisible& AVisible,
                                            TBusNameTexts* ANames)
{
    struct TState {
        int Stage = 0;
        std::vector<TKvnSymbol*> Symbols;
        std::vector<TColumnTexts> Texts;
        bool AnyFunction = false;
        std::vector<TCallRounds::TAnswerPtr> Read;
        std::vector<TKvnSymbol*> BoxWanted;
        std::vector<std::pair<int32_t, TRefDes>> Designations;
        std::unique_ptr<TNameTextLookup> Lookup;
        std::vector<TPoint3D> Positions;
        std::vector<TKvnSymbol*> Unmeasured;
        std::vector<TCallRounds::TAnswerPtr> Boxes;
    };
    // Shared because both lambdas below work on the same state, which has to survive from one
    // round to the next. The unique_ptr in it also rules out copying the state into them.
    auto State = std::make_shared<TState>();
    for (TKvnSymbol* S : ASymbols)
        if (S && !IsSignal(S))
            State->Symbols.push_back(S);
    // May run only when the box answers are in. Unmeasured and Boxes were filled in step, so entry
    // K of one belongs to entry K of the other, and caching them first lets GetSymbolBox below
    // find every box just measured.
    const auto Stack = [State, ATopToBottom, AIsLeftSide, AColumns] {
        TState& S = *State;
        for (size_t K = 0; K < S.Unmeasured.size(); ++K)
            S.Unmeasured[K]->SetCachedBox(0, BoxOf(S.Boxes[K]->Out));
        const int32_t Edge = TextColumnEdge(AIsLeftSide, AColumns);
        std::vector<TPlanCallSpec> Calls;
        for (size_t N = 0; N < S.Symbols.size(); ++N) {
            TKvnSymbol& Sym = *S.Symbols[N];
            const TRect& Box = Sym.GetSymbolBox();
            for (TPlanCallSpec& C : StackColumnTextCalls(
                     Sym.Handle(), Sym.IsTerminalSymbol(), S.Texts[N], S.Positions[N], Box,
                     CenterPosOf(S.Positions[N], Box), Edge, ATopToBottom, AIsLeftSide))
                Calls.push_back(std::move(C));
        }
        return Calls;
    };
    return [&ARounds, ADrawing, AIsLeftSide, AColumns, AVisible, ANames, State, Stack]() -> bool {
        TState& S = *State;
        switch (S.Stage) {
        case 0: {
            if (S.Symbols.empty())
                return false;
            const int32_t Width = AIsLeftSide ? AColumns.LeftWidth : AColumns.RightWidth;
            for (TKvnSymbol* Sym : S.Symbols) {
                S.Texts.push_back(WrapColumnTexts(*Sym, Width, AVisible));
                // Raw boxes are needed only for moving function texts, so a run without any does
                // not ask for them.
                S.AnyFunction = S.AnyFunction || S.Texts.back().ShowFunction;
                // Holds the designation with its name already wrapped or stripped of carets, so
                // that this form is what gets written to the program.
                S.Designations.emplace_back(Sym->Handle(), S.Texts.back().RefDes);
            }
            S.Read = ARounds.Send(PositionAndRawBoxCalls(S.Symbols, S.AnyFunction, S.BoxWanted));
            // The name texts looked up beside the positions.
            if (!ARounds.InProcess())
                S.Lookup = std::make_unique<TNameTextLookup>(ARounds, HandlesOf(S.Designations),
                                                             ANames, -1, true);
            // Set before the lookup's first step, so that the next call goes on in stage 1
            // whatever that step returns.
            S.Stage = 1;
            if (S.Lookup)
                S.Lookup->Step();
            return true;
        }
        case 1: {
            // The lookup may take several rounds. Until it is done the routine stays in this
            // stage, and the positions already read simply wait.
            if (S.Lookup && S.Lookup->Step())
                return true;
            S.Positions = ReadPositionsAndRawBoxes(
                S.Symbols, S.BoxWanted,
                [&S](size_t K) -> const QVariantList& { return S.Read[K]->Out; });
            std::vector<TPlanCallSpec> Calls;
            for (size_t N = 0; N < S.Symbols.size(); ++N) {
                const TColumnTexts& T = S.Texts[N];
                Calls.push_back({"SetSymbolText",
                                 {-1, S.Symbols[N]->Handle(), String(), T.TypeText, T.Article,
                                  T.FunctionText}});
            }
            // The wrapped texts are written before anything is moved or measured, so the boxes
            // asked for below belong to the new texts.
            ARounds.Send(Calls);
            // A lookup exists only when the rounds do not run in process. In process the
            // designations are written directly through the drawing.
            if (S.Lookup)
                SendRefDesWrites(ARounds, S.Lookup->Names(), S.Designations);
            else
                WriteSymbolRefDes(ARounds.Kvn(), ADrawing, S.Designations);
            Calls.clear();
            std::vector<TPlanCallSpec> BoxCalls;
            for (size_t N = 0; N < S.Symbols.size(); ++N) {
                TKvnSymbol& Sym = *S.Symbols[N];
                if (S.Texts[N].ShowFunction)
                    for (TPlanCallSpec& C :
                         Sym.MoveTextCalls(ttFunctionText, tpCenter, 2500, 0, 0,
                                           Sym.GetRawSymbolBox(), S.Positions[N]))
                        Calls.push_back(std::move(C));
                // Only symbols without a cached box are measured, and a handle of 0 is left out
                // because there is no placed symbol to ask about.
                if (!Sym.HasSymbolBox() && Sym.Handle() != 0) {
                    S.Unmeasured.push_back(&Sym);
                    BoxCalls.push_back({"GetSymbolBox", {-1, Sym.Handle(), 0}});
                }
            }
            ARounds.Send(Calls);
            S.Boxes = ARounds.Send(BoxCalls);
            S.Stage = 2;
            // Waits a round only if a box was asked for. Otherwise the stacking follows at once in
            // the same step.
            if (!BoxCalls.empty())
                return true;
            [[fallthrough]];
        }
        default:
            ARounds.Send(Stack());
            return false;
        }
    };
}

// Runs the routine in rounds of its own, in the program of the first usable symbol; all others
// must belong to the same program. No shared name texts are passed on.
void PlaceSymbolTextsInColumn(kvn::IKvnDrawing* ADrawing, const std::vector<TKvnSymbol*>& ASymbols,
                              bool ATopToBottom, bool AIsLeftSide, const TTextColumns& AColumns,
                              const TSymbolTextsVisible& AVisible)
{
    TKvnSymbol* First = nullptr;
    for (TKvnSymbol* S : ASymbols)
        if (S && !IsSignal(S)) {
            First = S;
            break;
        }
    if (!First)
        return;
    TCallRounds Rounds(KvnOf(*First));
    Rounds.Add(PlaceSymbolTextsInColumnSteps(Rounds, ADrawing, ASymbols, ATopToBottom, AIsLeftSide,
                                             AColumns, AVisible));
    Rounds.Finish();
}

void PlaceSymbolTextsInColumn(kvn::IKvnDrawing* ADrawing, TKvnSymbol& ASymbol, bool ATopToBottom,
                              bool AIsLeftSide, int32_t ALeftStart, int32_t ALeftWidth,
                              int32_t ARightStart, int32_t ARightWidth,
                              const TSymbolTextsVisible& AVisible)
{
    PlaceSymbolTextsInColumn(ADrawing, std::vector<TKvnSymbol*>{&ASymbol}, ATopToBottom,
                             AIsLeftSide, {ALeftStart, ALeftWidth, ARightStart, ARightWidth},
                             AVisible);
}

// Draws the symbol's box as four lines on the given page. The page must be named, because the
// lines are placed on APage itself, whereas the symbol is looked up with -1.
void DrawSymbolOutline(TKvn& AKvn, int APage, int32_t AHandle,
                       const std::function<void(const String&)>& AErrorLog)
{
    if (APage == -1)
        throw Exception(QStringLiteral("Side må ikke være -1"));
    const std::vector<QVariantList> Out =
        RunHostCalls(AKvn, {{"GetSymbolBox", {-1, AHandle, 0}}, {"GetSymbolPos", {-1, AHandle}}});
    const TRect Box = BoxOf(Out[0]);
    // The check only logs, and only with the debug switch on and a log given. Drawing goes on, and
    // an empty box gives four lines of no length at the symbol's position.
    if (DebugSwitches().TestChecks && AHandle != 0 && Box == TRect() && AErrorLog)
        AErrorLog(QStringLiteral("TEST: DrawSymbolRect SymBox=(0,0,0,0)"));
    const TPoint3D P = PosOf(Out[1]);
    // The box is relative to the symbol's position: a Left of -5000 at X 20000 gives 15000. The
    // sums are made in 64 bits so that Checked can catch an overflow.
    const int32_t X1 = Checked(int64_t(Box.Left) + P.X), Y1 = Checked(int64_t(Box.Top) + P.Y);
    const int32_t X2 = Checked(int64_t(Box.Right) + P.X), Y2 = Checked(int64_t(Box.Bottom) + P.Y);
    const auto Line = [APage](int32_t AX1, int32_t AY1, int32_t AX2, int32_t AY2) {
        return TPlanCallSpec{"PlaceLine", {APage, 2, AX1, AY1, 0, AX2, AY2, 0}};
    };
    // The line options apply to lines placed after them, so they must come before the four lines.
    // The last call sets them again, so that later lines are not drawn with the outline's options.
    RunHostCalls(AKvn, {{"SetLineOptions", {14, -1, -1}},
                        Line(X1, Y2, X2, Y2),
                        Line(X2, Y2, X2, Y1),
                        Line(X1, Y1, X1, Y2),
                        Line(X2, Y1, X1, Y1),
                        {"SetLineOptions", {0, -1, -1}}});
}

} // namespace plan
