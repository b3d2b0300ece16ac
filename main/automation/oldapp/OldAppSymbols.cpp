// IApp: placing, finding, moving and changing symbols.

#include "automation/CallerInteraction.h"
#include "automation/oldapp/OldApp.h"
#include "automation/oldapp/OldAppProjects.h"
#include "automation/oldapp/OldAppState.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/DynamicSymbols.h"
#include "editing/MainUndoList.h"
#include "editing/MoveWithJoins.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/PenColors.h"
#include "model/Lines.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <cmath>
#include <memory>

namespace kvn {

using namespace oldapp;

namespace {

// Exact positions: a script's coordinates are never snapped, and only what touches joins.
const TSnap ExactSnap{d_XY, 1, false, {}};

// Layer (low 8 bits), the direction when one is given, the position; into the page's list;
// drawn when the page is shown.
std::int32_t PlaceOnPage(TDocWindow* AWindow, TDocPage* APage, TGdrSymbol* ASymbol,
                         std::int32_t ALayer, const T3DLongPoint& APos,
                         std::optional<Integer> ADirection = {})
{
    // Only the low byte reaches the symbol, so callers may pass a packed value whole: 900 * 65536
    // + 5 = 58982405 sets layer 5 here.
    ASymbol->SetLay(Byte(ALayer & 0xFF));
    // Without a direction the symbol keeps the one it was created with. Direction and position are
    // set before the insertion, so the page's list receives the symbol already in its place.
    if (ADirection)
        ASymbol->SetDirection(*ADirection, true);
    ASymbol->SetPosition(APos);
    APage->InsertSymbol(ASymbol);
    DrawPlaced(AWindow, APage, ASymbol);
    return SymbolHandle(ASymbol, APage);
}

// A new symbol of the file's library type: the project's type of that name when it has one. The
// reader shows no messages: a missing file is the member's 0.
TGdrSymbol* LoadSymbolOf(TDocWindow* AWindow, const String& AFileName)
{
    TLibTypes* Types = AWindow->Drawing()->LibTypes();
    // A drawing without a type list and a name the list lacks end the same way: the symbol is then
    // loaded from the file.
    if (TGdrLibType* Type = Types ? Types->FindType(AFileName, 0, false, false) : nullptr)
        return AWindow->GetSymbol(Type->LibName(), Type, false, false);
    return AWindow->LoadSymbolWith(AFileName, false, true, String());
}

// The order of the elements is kept, which S_PlaceDynamicCable depends on when it reads the values
// in groups of four.
std::vector<Integer> Numbers(const QVariant& AList)
{
    std::vector<Integer> Result;
    for (const QVariant& V : ArrayElements(AList))
        Result.push_back(ElementNumber(V));
    return Result;
}

// Tenths of a degree from APos towards ATo: exactly on the axes, else from the arc tangent.
Integer DirectionTowards(const T3DLongPoint& APos, std::int32_t AX, std::int32_t AY)
{
    // Converting to double before subtracting keeps coordinates at opposite ends of the 32-bit
    // range from overflowing, and a double still holds them exactly, so the comparisons with 0
    // below are reliable.
    const double DX = double(AX) - APos.X;
    const double DY = double(AY) - APos.Y;
    // Two equal points also end here and give 0; S_PlaceCableWire tests for that case itself and
    // does not call this method then.
    if (DY == 0)
        return DX >= 0 ? 0 : 1800;
    if (DX == 0)
        return DY > 0 ? 900 : 2700;
    // The arc tangent covers -1800 to 1800, so the lower half plane comes out negative and is
    // shifted by a full turn: DX = 100, DY = -100 gives -450 and then 3150.
    Integer Dir = Integer(std::lround(std::atan2(DY, DX) * 1800.0 / M_PI));
    if (Dir < 0)
        Dir += 3600;
    return Dir % 3600;
}

// A symbol whose pins hold lines keeps its direction: the result alone does not say why, so the
// call's error information does (over the bus, whose successful reply carries none, the log).
bool HeldByLines(const char* AMember, const TFoundSymbol& AFound)
{
    // True tells the caller to return without changing anything; a symbol without connected lines
    // produces no message.
    if (!AFound.Symbol->AnyConnectedLines())
        return false;
    ReportMessagesWithoutUser(
        QStringLiteral("IApp.%1").arg(QLatin1String(AMember)),
        {QStringLiteral("The symbol has connected lines: it is left as it is")});
    return true;
}

TDrawControl* DrawControlOf(TDocWindow* AWindow)
{
    return AWindow ? AWindow->DrawControl() : nullptr;
}

} // namespace

std::int32_t TApp::S_PlaceSymbol(const QString& ALoopSymbol, std::int32_t APageNo, std::int32_t AX,
                                 std::int32_t AY, std::int32_t AZ, std::int32_t ALayer)
{
    TDocWindow* Win = CurrentProject();
    // Only the page is tested before Win is used, so this and the other placing methods rely on
    // PageOf giving null when there is no project.
    TDocPage* Page = PageOf(Win, APageNo);
    if (!Page)
        return 0;
    // The pointer owns the symbol until release() hands it to the page, so every earlier exit
    // destroys it.
    std::unique_ptr<TGdrSymbol> Symbol(LoadSymbolOf(Win, ALoopSymbol));
    if (!Symbol)
        return 0;
    if (Symbol->SymbolType1() == st_Cable)
        Symbol->StripConnections();
    // ALayer may carry two values: the layer in the low 8 bits and the direction in the upper 16.
    // 900 * 65536 + 5 means layer 5 at 900. Anything below 65536 carries no direction, so an
    // explicit 0 cannot be asked for this way, and a negative value counts as having none: -1
    // gives layer 255.
    std::optional<Integer> Direction;
    if (ALayer >= 65536)
        Direction = Integer(std::uint32_t(ALayer) >> 16);
    return PlaceOnPage(Win, Page, Symbol.release(), ALayer, {AX, AY, AZ}, Direction);
}

std::int32_t TApp::S_PlaceDynamicSymbol(const QString& ASymbolFilename, std::int32_t APageNo,
                                        std::int32_t AX, std::int32_t AY, std::int32_t AZ,
                                        std::int32_t ALayer, const QVariant& AList)
{
    TDocWindow* Win = CurrentProject();
    TDocPage* Page = PageOf(Win, APageNo);
    if (!Page)
        return 0;
    // The conversion of AList happens inside the try as well, so an exception from it ends in the
    // log and a 0, just like one from the creation.
    try {
        // The callback lets the creator load library types by name through this project's window;
        // it captures Win and is used only during this call.
        const TLibTypeLoader Load = [Win](const String& AName) {
            return Win->LoadLibTypeWith(AName, true, String());
        };
        TGdrSymbol* Symbol =
            CreateDynamicSymbolFromLibType(ASymbolFilename, *Win->Drawing(), Load, Numbers(AList));
        if (!Symbol)
            return 0;
        return PlaceOnPage(Win, Page, Symbol, ALayer, {AX, AY, AZ});
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("IApp.PlaceDynamicSymbol: %1").arg(E.what()));
        return 0;
    }
}

std::int32_t TApp::S_PlaceDynamicCable(std::int32_t APageNo, std::int32_t ALayer,
                                       std::int32_t Direction, const QVariant& AList)
{
    TDocWindow* Win = CurrentProject();
    TDocPage* Page = PageOf(Win, APageNo);
    if (!Page)
        return 0;
    const std::vector<Integer> Values = Numbers(AList);
    // These pointers own the cores until the method returns. The creator is given plain pointers
    // to them, so it must neither delete nor keep them.
    std::vector<std::unique_ptr<TDynCableConn>> Conns;
    // Groups of four from the lower bound; an incomplete group at the end is ignored.
    for (std::size_t K = 0; K + 4 <= Values.size(); K += 4) {
        auto C = std::make_unique<TDynCableConn>();
        // The first number of a group packs two values: 131077 = 2 * 65536 + 5 gives wire type 5
        // and wire group 2. The cast to unsigned below keeps a set top bit from being carried into
        // the group as a sign.
        C->SetWireType(Word(Values[K] & 0xFFFF));
        C->SetWireGrp(Word(std::uint32_t(Values[K]) >> 16));
        C->SetPosition({Values[K + 1], Values[K + 2], Values[K + 3]});
        Conns.push_back(std::move(C));
    }
    std::vector<TDynCableConn*> List;
    for (auto& C : Conns)
        List.push_back(C.get());
    // The caller passes no position for the cable itself: the creator works with At, and the same
    // At then places the symbol. The direction also goes to the creator, not to PlaceOnPage.
    T3DLongPoint At{};
    TGdrSymbol* Symbol = CreateDynamicCableSymbol(*Win->Drawing(), Direction, List, At);
    if (!Symbol)
        return 0;
    return PlaceOnPage(Win, Page, Symbol, ALayer, At);
}

std::int32_t TApp::S_GetSymbolCount(std::int32_t APageNo)
{
    TDocPage* Page = CurrentPage(APageNo);
    // A missing page and an empty page both give 0.
    return Page ? Page->SymbolCount() : 0;
}

std::int32_t TApp::S_GetSymbolHandle(std::int32_t APageNo, std::int32_t SymbolIndex)
{
    TDocPage* Page = CurrentPage(APageNo);
    // The index starts at 0: with three symbols, 0 to 2 are accepted and 3 gives 0.
    if (!Page || !Page->Symbols() || SymbolIndex < 0 || SymbolIndex >= Page->SymbolCount())
        return 0;
    return SymbolHandle(Page->Symbols()->Symbol(SymbolIndex), Page);
}

void TApp::S_RemoveSymbol(std::int32_t APageNo, std::int32_t ASymbolHandle)
{
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    if (!F)
        return;
    // Null stands for a page that is not shown. The same pointer decides whether the removal gets
    // something to draw on and whether the window is repainted at the end.
    TDrawControl* DCt = IsShownPage(F.Window, F.Page) ? F.Window->DrawControl() : nullptr;
    F.Page->Symbols()->RemoveSymbol(DCt, F.Symbol, F.Page->Joins(), true);
    ForgetHistory(F.Window);
    if (DCt)
        F.Window->update();
}

void TApp::S_SetSymbolType(std::int32_t APageNo, std::int32_t SymbolHandle, std::int32_t AType)
{
    const TFoundSymbol F = FindSymbol(APageNo, SymbolHandle);
    if (!F)
        return;
    // A scope object: it is constructed while the symbol is still unchanged and destroyed after
    // the change, so it must be declared before the line that alters the symbol. The other methods
    // using it depend on the same order.
    TSymbolRedraw Redraw(F);
    F.Symbol->SetSymbolType(TSymbolType(AType), st_None);
}

bool TApp::S_GetSymbolType(std::int32_t APageNo, std::int32_t SymbolHandle, std::int32_t& AType)
{
    const TFoundSymbol F = FindSymbol(APageNo, SymbolHandle);
    // On false AType keeps the caller's value.
    if (!F)
        return false;
    AType = F.Symbol->SymbolType1();
    return true;
}

void TApp::S_GetSymbolBox(std::int32_t APageNo, std::int32_t ASymbolHandle, std::int32_t ABoxType,
                          std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2, std::int32_t& Y2)
{
    // When the symbol is not found, or a drawn extent is wanted without a draw control, the four
    // results stay as the caller passed them.
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    if (!F)
        return;
    // Grown from empty: a start of 0,0 would pull the page origin into every box.
    TLongRect R = EmptyLongRect();
    if (ABoxType == 2) {
        // The symbol's own box, like the drawn extent relative to its insertion point.
        R = F.Symbol->SymbolBox();
    } else {
        // Measuring the drawn extent needs the window's draw control; type 2 above does without
        // it.
        TDrawControl* DCt = DrawControlOf(F.Window);
        if (!DCt)
            return;
        // Only type 1 counts hidden and blank texts: a plan measures a symbol by what it shows.
        F.Symbol->SymbolMaxRect(DCt, ABoxType == 1, R);
    }
    // The corners are put in order whichever way the rectangle runs: Top = 50 and Bottom = 10 give
    // Y1 = 10 and Y2 = 50.
    X1 = std::min(R.Left, R.Right);
    X2 = std::max(R.Left, R.Right);
    Y1 = std::min(R.Top, R.Bottom);
    Y2 = std::max(R.Top, R.Bottom);
}

void TApp::S_MoveSymbol(std::int32_t APageNo, std::int32_t ASymbolHandle, std::int32_t NewPage,
                        std::int32_t AX, std::int32_t AY, std::int32_t AZ, std::int32_t ALayer)
{
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    if (!F)
        return;
    // The target page is looked up in the window the symbol was found in, so a move can change the
    // page but not the project.
    TDocPage* Target = PageOf(F.Window, NewPage);
    if (!Target)
        return;
    TGdrSymbol* S = F.Symbol;
    const bool WithLines = S->AnyConnectedLines();
    // A symbol holding lines may move only within its page and layer. ALayer must then equal the
    // current layer exactly; a negative value, which further down means keeping the layer, is
    // refused here. The test comes before any drawing or list change, so a refused move leaves
    // everything as it was.
    if (WithLines && (Target != F.Page || ALayer != S->Lay()))
        return;
    TDrawControl* DCt = DrawControlOf(F.Window);
    // The old page and place have to be judged now, because after the move the symbol no longer
    // tells where it was.
    const bool WasShown = IsShownPage(F.Window, F.Page);
    // Lines move with the symbol: their reach is not the symbol's.
    const bool Reached = WasShown && (WithLines || ReachesView(F.Window, S));
    // Undrawing uses the symbol's present coordinates, so it has to happen before they change.
    if (WasShown)
        S->UnDraw(DCt);
    if (APageNo != NewPage && Target != F.Page) {
        // The symbol must survive leaving the old list: the same object goes into the target page
        // and is used to the end of the method.
        F.Page->Symbols()->DeleteSymbol(S);
        Target->InsertSymbol(S);
    }
    const bool Shown = IsShownPage(F.Window, Target);
    if (WithLines) {
        // The landed move drags the line ends through the pins' join groups and joins again.
        TSymbolHitData* HitData = nullptr;
        // Both pointers start as null and are passed on as variables; the hit data is deleted here
        // after the move, which does nothing if it is still null.
        TUndoList* UndoList = nullptr;
        // A target page that is not shown gets no draw control. The layer passed is the symbol's
        // own, which equals ALayer after the test above.
        MoveSymbolWithLines(Shown ? DCt : nullptr, S, {AX, AY, AZ}, S->Lay(), Target, nullptr,
                            nullptr, ExactSnap, true, false, false, false, HitData, false, UndoList,
                            true);
        delete HitData;
    } else {
        S->SetPosition({AX, AY, AZ});
        // A negative ALayer keeps the layer. Otherwise the cast keeps the low byte, so 258 becomes
        // layer 2.
        if (ALayer >= 0)
            S->SetLay(Byte(ALayer));
        if (Shown)
            S->Draw(DCt);
    }
    // The returned handle is dropped: the call is made to pair the symbol with Target, which may
    // not be the page it was found on.
    SymbolHandle(S, Target);
    // Either end of the move can call for a repaint: a symbol leaving the visible part must vanish
    // there, and one entering it must appear.
    if (Reached || (Shown && (WithLines || ReachesView(F.Window, S))))
        F.Window->update();
}

void TApp::S_GetSymbolPos(std::int32_t APageNo, std::int32_t ASymbolHandle, std::int32_t& AX,
                          std::int32_t& AY, std::int32_t& AZ, std::int32_t& ALayer)
{
    const TFoundSymbol F = FindSymbol(APageNo, ASymbolHandle);
    if (!F)
        return;
    AX = F.Symbol->X;
    AY = F.Symbol->Y;
    AZ = F.Symbol->Z;
    // This is the plain layer; the direction that S_PlaceSymbol accepts in the upper bits is not
    // packed into it.
    ALayer = F.Symbol->Lay();
}

void TApp::S_GetSymbolFileName(std::int32_t APageNo, std::int32_t SymbolHandle, QString& AFilename)
{
    // Cleared first, so an unknown handle or a symbol without a library type gives an empty name
    // and not the caller's old text.
    AFilename.clear();
    const TFoundSymbol F = FindSymbol(APageNo, SymbolHandle);
    if (F && F.Symbol->LibType())
        AFilename = F.Symbol->LibType()->LibName();
}

void TApp::S_GetSymbolTitle(std::int32_t APageNo, std::int32_t SymbolHandle, QString& ATitle)
{
    ATitle.clear();
    try {
        const TFoundSymbol F = FindSymbol(APageNo, SymbolHandle);
        if (F && F.Symbol->LibType())
            ATitle = F.Symbol->LibType()->Title();
    } catch (const std::exception&) {
        ATitle.clear();
    }
}

void TApp::S_GetSymbolFileNames(QVariant& FileNames)
{
    // Without a project or a type list the result stays an empty variant; a list in which no type
    // qualifies gives an array without elements instead.
    FileNames = QVariant();
    TDocWindow* Win = CurrentProject();
    if (!Win || !Win->Drawing()->LibTypes())
        return;
    QStringList Names;
    TLibTypes* Types = Win->Drawing()->LibTypes();
    for (int I = 0; I < Types->Count(); ++I) {
        const TGdrLibType* T = Types->LibType(I);
        // Head, measure and branch types are left out, and so are empty entries, so the array can
        // be shorter than the type list.
        if (!T || T->SymbolType1() == st_Head || T->SymbolType1() == st_Measure ||
            T->SymbolType1() == st_Branch)
            continue;
        Names << T->LibName();
    }
    FileNames = TextArray(Names);
}

void TApp::S_RotateSymbol(std::int32_t APageNo, std::int32_t SymbolHandle, std::int32_t Angle)
{
    // Clearing comes first, so a message from an earlier call cannot be taken for this one's;
    // HeldByLines may then set a new one.
    ClearErrorInfo();
    try {
        const TFoundSymbol F = FindSymbol(APageNo, SymbolHandle);
        if (!F || HeldByLines("RotateSymbol", F))
            return;
        TSymbolRedraw Redraw(F);
        // The remainder keeps the sign of its left side in C++, so a full turn is added before the
        // second one: direction 0 turned by -900 gives -900, then 2700. 3000 turned by 900 gives
        // 300.
        F.Symbol->SetDirection(((F.Symbol->Direction() + Angle) % 3600 + 3600) % 3600, true);
    } catch (const std::exception&) {
    }
}

bool TApp::S_MirrorSymbol(std::int32_t APageNo, std::int32_t SymbolHandle, bool Vertical,
                          bool FromCurDir)
{
    ClearErrorInfo();
    try {
        const TFoundSymbol F = FindSymbol(APageNo, SymbolHandle);
        if (!F || HeldByLines("MirrorSymbol", F))
            return false;
        const Integer Dir = F.Symbol->Direction();
        // At 900 and 2700 the symbol lies across the page, so an axis meant relative to the symbol
        // is the other one on the page: Vertical = true at 900 mirrors with false. Other
        // directions leave the choice as given.
        if (FromCurDir && (Dir == 900 || Dir == 2700))
            Vertical = !Vertical;
        TSymbolRedraw Redraw(F);
        F.Symbol->Mirror(nullptr, Vertical, nullptr, true);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TApp::S_NameGetSymbolHandles(std::int32_t APageType, std::int32_t AObjectType,
                                  const QString& AName, QVariant& Handles)
{
    // Set before any check, so the caller gets an array even when there is no project or the
    // object type is out of range.
    Handles = NumberArray({});
    TDocWindow* Win = CurrentProject();
    // The range is tested before the number is cast to the enumeration and put into the set.
    if (!Win || AObjectType < 0 || AObjectType >= ObjectTypeCount)
        return;
    try {
        TObjectTypeSet Types;
        Types.Include(TObjectType(AObjectType));
        TSymbols* Found = nullptr;
        // Any page type other than 0 narrows the search to normal schematic pages; 0 searches all
        // pages. Found comes back through the last argument and may stay null.
        Win->Drawing()->TextFindSymbolsObject(Types, tt_SymbolName, AName,
                                              APageType != 0 ? fs_NormalSchematic : fs_AllPages,
                                              true, false, false, false, Found);
        std::vector<std::int32_t> Ids;
        for (int I = 0; Found && I < Found->Count(); ++I)
            if (TGdrSymbol* S = Found->Symbol(I))
                Ids.push_back(std::int32_t(S->AutomationHandle()));
        // Found is only a list made for this search, while its symbols still belong to the
        // drawing: the list goes, the objects must stay.
        if (Found)
            Found->FreeKeepObjects();
        Handles = NumberArray(Ids);
    } catch (const std::exception&) {
        Handles = NumberArray({});
    }
}

void TApp::S_SetSymbolScale(std::int32_t PageNo, std::int32_t SymbolHandle, double AScale)
{
    const TFoundSymbol F = FindSymbol(PageNo, SymbolHandle);
    if (!F)
        return;
    TSymbolRedraw Redraw(F);
    F.Symbol->SetScale(AScale);
}

void TApp::S_ConnectSymbol(std::int32_t PageNo, std::int32_t ASymbolHandle)
{
    if (const TFoundSymbol F = FindSymbol(PageNo, ASymbolHandle))
        F.Page->JoinSymbolConnections(F.Symbol);
}

std::int32_t TApp::S_PlaceCableWire(std::int32_t PageNo, std::int32_t CableHandle, bool DownRight,
                                    std::int32_t AX, std::int32_t AY, std::int32_t AZ)
{
    // Failure is -1 for the cable methods, not the 0 that the placing methods return.
    const TFoundSymbol F = FindSymbol(PageNo, CableHandle);
    if (!F)
        return -1;
    // A core at the cable's own place points nowhere: it keeps the cable's direction (else the
    // cable was turned back to 0 and refused its next core along its direction).
    const T3DLongPoint At = F.Symbol->Position();
    const Integer Dir =
        At.X == AX && At.Y == AY ? F.Symbol->Direction() : DirectionTowards(At, AX, AY);
    // A cable without connections accepts any direction; after that each core must match it to the
    // tenth of a degree. With the cable at 900, a core straight to its right gives 0 and is
    // refused.
    if (F.Symbol->HasConnections() && F.Symbol->Direction() != Dir)
        return -1;
    TSymbolRedraw Redraw(F);
    TConnection* Wire = F.Symbol->CreateNewWire(Dir, true, DownRight, DownRight, {AX, AY, AZ});
    // A wire under the core is split and joined to it, as under a core placed by hand: else the
    // cable's rows in the lists had no ends. The step is the project's to undo.
    if (TMainUndoList* History = F.Window ? F.Window->MainUndoList() : nullptr)
        return History->InsertCableCore(F.Symbol, Wire, F.Page, {AX, AY, AZ}, ExactSnap);
    // Reached only when the window has no undo list: the core is then inserted directly, without
    // the steps InsertCableCore takes.
    return F.Symbol->InsertNewWire(Wire);
}

std::int32_t TApp::S_PlaceCableScreen(std::int32_t PageNo, std::int32_t CableHandle)
{
    const TFoundSymbol F = FindSymbol(PageNo, CableHandle);
    if (!F)
        return -1;
    // Without a settings object both layout choices count as true.
    TDefsObject* D = Defs();
    TSymbolRedraw Redraw(F);
    TConnection* Screen = F.Symbol->CreateCableScreen(D ? D->HorizontalCablesDown() : true,
                                                      D ? D->VerticaltalCablesRight() : true);
    // The creator may return no screen, which gives the same -1 as an unknown cable.
    return Screen ? F.Symbol->InsertNewWire(Screen) : -1;
}

bool TApp::S_HighLightSymbol(std::int32_t PageNo, std::int32_t SymbolHandle, std::int32_t AColor)
{
    try {
        const TFoundSymbol F = FindSymbol(PageNo, SymbolHandle);
        // An unknown symbol or a page that is not shown also returns true, so the result does not
        // tell whether anything was highlighted.
        if (!F || !IsShownPage(F.Window, F.Page))
            return true;
        // The highlight pen colour is shared, so it is replaced for this one drawing only. The
        // inner try swallows a failure of the drawing so that the old colour is put back in that
        // case too.
        const TColor Old = PenColor(co_HighLight);
        SetPenColor(co_HighLight, HighlightPenColor(AColor));
        try {
            F.Symbol->HighLight(F.Window->DrawControl());
        } catch (const std::exception&) {
        }
        SetPenColor(co_HighLight, Old);
        F.Window->update();
    } catch (const std::exception&) {
    }
    return true;
}

bool TApp::S_SetSymbolQuantity(std::int32_t PageNo, std::int32_t SymbolHandle, double Quantity)
{
    try {
        if (const TFoundSymbol F = FindSymbol(PageNo, SymbolHandle))
            F.Symbol->SetQuantity(Quantity);
    } catch (const std::exception&) {
    }
    // Always false: shipped clients take true for an error.
    return false;
}

std::int32_t TApp::S_CopySymbol(std::int32_t SrcProjectNo, std::int32_t DstProjectNo,
                                std::int32_t SrcPageNo, std::int32_t DstPageNo,
                                std::int32_t SrcSymbolHandle, std::int32_t AX, std::int32_t AY,
                                std::int32_t AZ, std::int32_t ALayer)
{
    // The chosen project is remembered and put back by the destructor of Restore, which runs at
    // every return below and also when the exception for a missing page leaves the method.
    TDocWindow* Remembered = ChosenProject();
    struct TRestore {
        TDocWindow* W;
        ~TRestore() { SetCurrentProject(W); }
    } Restore{Remembered};
    TDocWindow* Src = WindowOfHandle(SrcProjectNo);
    TDocWindow* Dst = WindowOfHandle(DstProjectNo);
    // The source project is named explicitly here; the shorter form of FindSymbol used elsewhere
    // takes no window.
    const TFoundSymbol F = FindSymbol(Src, SrcPageNo, SrcSymbolHandle);
    if (!F || !Dst)
        return 0;
    // The page first: a copy made for a page that does not exist was left behind.
    TDocPage* Target = PageOf(Dst, DstPageNo);
    // A missing page raises an exception, unlike an unknown symbol or project, which gives 0.
    if (!Target)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(DstPageNo));
    std::unique_ptr<TGdrSymbol> Copy(static_cast<TGdrSymbol*>(F.Symbol->Copy()));
    // A temporary component is detached before it is deleted, so the copy does not point to a
    // freed object. One that is not temporary stays attached.
    if (TElComponent* C = Copy->Component(); C && C->IsTemporary()) {
        Copy->SetComponent(nullptr);
        delete C;
    }
    // Within one project the copy keeps its library type. In another project it has to use that
    // project's own type, so the type is transferred first and then looked up there by name; if
    // either step fails, the copy is destroyed and the result is 0.
    if (Src != Dst && F.Symbol->LibType()) {
        const String Name = F.Symbol->LibType()->LibName();
        if (!oldapp::TransferLibType(Src, Dst, Name))
            return 0;
        TGdrLibType* Type = Dst->Drawing()->LibTypes()->FindType(Name, 0, false, false);
        if (!Type)
            return 0;
        Copy->SetLibType(Type);
        // This follows SetLibType so that the data fields are connected with the new type in
        // place.
        Copy->ReconnectDataFields();
    }
    // No direction is passed, so only the low 8 bits of ALayer count here, even when the caller
    // packs a direction above them.
    return PlaceOnPage(Dst, Target, Copy.release(), ALayer, {AX, AY, AZ});
}

bool TApp::S_GetSymbolCompGroup(std::int32_t PageNo, std::int32_t SymbolHandle,
                                std::int32_t& AGroupNo, std::int32_t& APosNo)
{
    // Both numbers are 0 when the symbol is not found, whatever the caller passed in.
    AGroupNo = 0;
    APosNo = 0;
    try {
        const TFoundSymbol F = FindSymbol(PageNo, SymbolHandle);
        if (!F)
            return false;
        AGroupNo = F.Symbol->MainGroupIndex();
        APosNo = F.Symbol->SubGroupIndex();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TApp::S_GetSymbolStates(std::int32_t PageNo, std::int32_t SymbolHandle, QVariant& States)
{
    States = QVariant();
    try {
        const TFoundSymbol F = FindSymbol(PageNo, SymbolHandle);
        // A symbol without states gives the same answer as an unknown one: false and an empty
        // variant.
        if (!F || !F.Symbol->HasStates())
            return false;
        std::vector<Integer> List;
        F.Symbol->GetStates(List);
        States = NumberArray(std::vector<std::int32_t>(List.begin(), List.end()));
        return true;
    } catch (const std::exception&) {
        States = QVariant();
        return false;
    }
}

bool TApp::S_SetSymbolState(std::int32_t PageNo, std::int32_t SymbolHandle, std::int32_t AState)
{
    try {
        const TFoundSymbol F = FindSymbol(PageNo, SymbolHandle);
        if (!F)
            return false;
        // On the shown page the change goes through the draw control and the window is repainted;
        // on another page only the state is set.
        if (IsShownPage(F.Window, F.Page)) {
            F.Symbol->ChangeState(F.Window->DrawControl(), AState);
            F.Window->update();
        } else {
            F.Symbol->SetState(AState);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TApp::S_GetSymbolState(std::int32_t PageNo, std::int32_t SymbolHandle, std::int32_t& AState)
{
    try {
        const TFoundSymbol F = FindSymbol(PageNo, SymbolHandle);
        // On false AState keeps the caller's value.
        if (!F)
            return false;
        AState = F.Symbol->State();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TApp::S_SetObjectVisible(std::int32_t PageNo, std::int32_t ObjectType,
                              std::int32_t ObjectHandle, bool Visible)
{
    // Type 0 is a symbol and type 1 a line; any other number gives false.
    if (ObjectType == 0) {
        const TFoundSymbol F = FindSymbol(PageNo, ObjectHandle);
        if (!F)
            return false;
        TSymbolRedraw Redraw(F);
        F.Symbol->SetVisible(Visible);
        return true;
    }
    if (ObjectType != 1)
        return false;
    TDocWindow* Win = CurrentProject();
    // The handle may belong to another kind of main object, so the dynamic cast turns everything
    // that is not a line, a null included, into null.
    auto* Line = dynamic_cast<TGdrLine*>(static_cast<TMainObject*>(
        Handles().Lookup(std::uint32_t(ObjectHandle), THandleKind::MainObject)));
    if (!Win || !Line)
        return false;
    TDocPages* Pages = Win->Drawing()->Pages();
    // One loop serves both cases: PageNo = 3 visits only page 3, while a negative number visits
    // all pages. The line must be in the page's own list, so a valid handle combined with the
    // wrong page changes nothing and ends in false.
    for (int I = PageNo >= 0 ? PageNo : 0; I < (PageNo >= 0 ? PageNo + 1 : Pages->Count()); ++I) {
        TDocPage* Page = PageOf(Win, I);
        if (!Page || !Page->Lines() || Page->Lines()->IndexOf(Line) < 0)
            continue;
        const bool Shown = IsShownPage(Win, Page);
        // Undrawing comes before the flag changes, while the line is still in the state it was
        // drawn in.
        if (Shown)
            Line->UnDraw(Win->DrawControl());
        Line->SetVisible(Visible);
        if (Shown) {
            Line->Draw(Win->DrawControl());
            Win->update();
        }
        // The search ends at the first page that holds the line.
        return true;
    }
    return false;
}

} // namespace kvn
