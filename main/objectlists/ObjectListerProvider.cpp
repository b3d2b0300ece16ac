/*
 * Fills and maintains the rows and columns behind the object lister for one view of a project, and
 * passes cell reads, edits, sorting and navigation on to them. SetView rebuilds the columns and
 * then the rows, while Update walks the pages and refills the rows alone. After that, project
 * events append rows and a row watch reports removed ones. Listeners hear of a refill or sort at
 * once, but of project events through one queued call. Sort keys are cached by row address, so a
 * removed row or a changed text makes both key maps stale.
 */
#include "objectlists/ObjectListerProvider.h"

#include "objectlists/ObjectListerNameLink.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/DrawingEvents.h"
#include "document/RefFrame.h"
#include "docwindow/DocWindow.h"
#include "editing/Commands.h"
#include "foundation/Language.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/IOStatus.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QMetaObject>

#include <algorithm>
#include <iterator>

using namespace objlister;

namespace {

// The order of the columns of a view by column type; 92 is not in it and so comes last.
constexpr TColumnType ColumnTypeOrder[] = {
    255, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
    19,  20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 40, 41, 42, 43, 44, 45, 46, 47,
    49,  50, 52, 56, 57, 58, 59, 60, 61, 62, 63, 65, 65, 69, 70, 91, 71, 72, 73, 74,
    75,  76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 93};

// The place in the list, or -1 for a type it lacks. The type number says little about the place:
// 91 stands between 70 and 71.
int OrderIndex(TColumnType AType)
{
    const auto* At = std::find(std::begin(ColumnTypeOrder), std::end(ColumnTypeOrder), AType);
    return At == std::end(ColumnTypeOrder) ? -1 : int(At - std::begin(ColumnTypeOrder));
}

// Text is the number of a language text, and NoHotkey selects the lookup GetLanguageTextNoHotkey
// for it.
struct THeaderText {
    TColumnType Type;
    Word Text;
    bool NoHotkey;
};

// Several types may share one text number. A type without an entry, such as 58, gets the fallback
// header of GetColumnTypeHeader.
constexpr THeaderText HeaderTexts[] = {
    {0, 63, false},    {1, 1206, false}, {2, 65, false},    {3, 64, false},    {4, 66, false},
    {5, 137, false},   {6, 67, false},   {7, 139, false},   {8, 141, false},   {9, 211, false},
    {10, 121, false},  {11, 138, false}, {12, 140, false},  {13, 142, false},  {14, 892, false},
    {15, 143, false},  {16, 724, false}, {17, 158, false},  {18, 166, false},  {19, 2513, false},
    {20, 840, false},  {21, 841, false}, {22, 166, false},  {23, 168, false},  {24, 1660, false},
    {25, 176, false},  {26, 560, false}, {27, 1468, true},  {28, 63, false},   {29, 65, false},
    {30, 64, false},   {40, 66, false},  {41, 165, false},  {42, 143, false},  {43, 170, false},
    {44, 2215, false}, {45, 935, false}, {46, 4445, false}, {47, 1830, false}, {49, 2752, false},
    {50, 1468, true},  {52, 139, false}, {56, 211, false},  {57, 63, false},   {59, 65, false},
    {60, 64, false},   {61, 66, false},  {62, 139, false},  {69, 1378, true},  {70, 1379, true},
    {71, 63, false},   {72, 571, false}, {73, 4444, false}, {74, 3042, false}, {75, 790, false},
    {76, 137, false},  {78, 239, false}, {79, 240, false},  {80, 66, false},   {81, 724, false},
    {82, 141, false},  {83, 158, false}, {84, 3037, false}, {86, 2511, false}, {87, 152, false},
    {88, 1206, false}, {89, 842, false}, {91, 4523, true},  {92, 4686, false}, {93, 4445, false}};

// The P&ID edition names four column types otherwise.
constexpr THeaderText PidHeaderTexts[] = {
    {4, 2965, false}, {20, 2989, false}, {21, 2990, false}, {72, 2992, false}};

// Taking the array by reference lets the compiler supply its length, so both tables can grow
// without a count to maintain. Null means the type has no entry.
template <std::size_t N>
const THeaderText* FindHeader(const THeaderText (&ATable)[N], TColumnType T)
{
    for (const THeaderText& H : ATable)
        if (H.Type == T)
            return &H;
    return nullptr;
}

// These numbers must agree with the keys of ColumnFactories, because InitColumns stamps those keys
// on the columns and GetColumnIndexByType searches for them.
constexpr TColumnType ct_SymbolConnections = 1;
constexpr TColumnType ct_RefFrameReference = 50;
constexpr TColumnType ct_TerminalPinName = 88;
constexpr TColumnType ct_SymbolFunctionText = 4;

// One data field or one non-empty text is enough. A line with neither data fields nor a text
// object carries nothing.
bool CarriesTexts(const TGdrLine& ALine)
{
    if (const TDataFields* Fields = ALine.DataFields(); Fields && Fields->Count() > 0)
        return true;
    const TLineTexts* T = ALine.LineTexts();
    return T && (!T->Name().isEmpty() || !T->Article().isEmpty() || !T->SymbType().isEmpty() ||
                 !T->SymbFunction().isEmpty());
}

} // namespace

// In the P&ID edition its own table wins: type 4 gets text 2965 instead of 66, while type 5 is
// absent there and falls through to 137 in the common table.
String GetColumnTypeHeader(TColumnType AType)
{
    const THeaderText* H = OemType() == oem_Dravo ? FindHeader(PidHeaderTexts, AType) : nullptr;
    if (!H)
        H = FindHeader(HeaderTexts, AType);
    if (H)
        return H->NoHotkey ? GetLanguageTextNoHotkey(H->Text) : GetLanguageText(H->Text);
    return AType == 77 ? QStringLiteral("I/O") : QStringLiteral("(unknown)");
}

// Types in the order list come before types outside it, and two outside it compare by number. So
// 93 against 92 gives -1 although 92 is the smaller number. Only equal types give 0, which the
// stable sort in InitColumns relies on.
int CompareColumnTypes(TColumnType A, TColumnType B)
{
    if (A == B)
        return 0;
    const int IA = OrderIndex(A);
    const int IB = OrderIndex(B);
    if (IA >= 0 || IB >= 0) {
        if (IA < 0)
            return 1;
        if (IB < 0)
            return -1;
        return IA < IB ? -1 : 1;
    }
    return A < B ? -1 : 1;
}

// The two PLC views are named separately because they list pins rather than symbols, yet their
// rows still come from a page's symbols. AddSymbol tells the two kinds apart.
bool IsSymbolBasedView(TObjectListerView AView)
{
    return SymbolViews().Contains(AView) || AView == lc_PLCIO || AView == lc_PLCIOref;
}

// Some views select by primary type, others by object type. Terminals stay out of lc_Symbols even
// when their object type is ot_Symbol, as they have a view of their own. A view not named here
// accepts no symbol.
bool SymbolInView(const TGdrSymbol& ASymbol, TObjectListerView AView)
{
    const TSymbolType Type = ASymbol.SymbolType1();
    const TObjectType Object = ASymbol.SymbolObjectType();
    switch (AView) {
    case lc_Symbols:
        return Object == ot_Symbol && Type != st_Terminal;
    case lc_Signals:
        return Object == ot_Signal;
    case lc_WireNumbers:
        return Type == st_WireNumber;
    case lc_Cables:
        return Object == ot_Cable;
    case lc_Terminals:
        return Type == st_Terminal;
    case lc_PLCIO:
        return Type == st_Plc;
    case lc_PLCIOref:
        return Type == st_PlcRef;
    default:
        return false;
    }
}

// A reference frame is itself a TGdrLine, so lc_Lines has to exclude it explicitly. Plain lines
// without any text are not listed.
bool LineInView(const TGdrLine& ALine, TObjectListerView AView)
{
    const bool Frame = dynamic_cast<const TRefFrame*>(&ALine) != nullptr;
    if (AView == lc_RefFrames)
        return Frame;
    return AView == lc_Lines && !Frame && CarriesTexts(ALine);
}

// ---- life

TObjectListerProvider::TObjectListerProvider(TDocWindow* ADocument)
    : FDocument(ADocument), FDrawing(ADocument ? ADocument->Drawing() : nullptr)
{
    // Without a project nothing is subscribed and Update finds no pages; the destructor tests the
    // same pointer before it unsubscribes.
    if (!FDrawing)
        return;
    FDrawing->OnSymbolAddedMC().Include({this, &TObjectListerProvider::SymbolAdded});
    FDrawing->OnSymbolChangedMC().Include({this, &TObjectListerProvider::SymbolChanged});
    FDrawing->OnLineAddedMC().Include({this, &TObjectListerProvider::LineAdded});
    FDrawing->OnTextAddedMC().Include({this, &TObjectListerProvider::TextAdded});
    FDrawing->OnPageAddedMC().Include({this, &TObjectListerProvider::PageAdded});
    FWatch = std::make_unique<TObjectListerRowWatch>(*FDrawing, FRows);
    // A new row may be allocated at the address of a deleted one and would then sort by the old
    // row's text, so both maps are emptied when rows go.
    FWatch->OnRowsRemoved = [this](int) {
        FPrimaryKeys.clear();
        FSecondaryKeys.clear();
        ChangedLater();
    };
}

TObjectListerProvider::~TObjectListerProvider()
{
    if (!FDrawing)
        return;
    // The watch refers to FRows and calls back into this object, so it goes before anything else
    // is taken down. Every Include of the constructor needs its Exclude here, or the project would
    // call a destroyed provider.
    FWatch.reset();
    FDrawing->OnSymbolAddedMC().Exclude({this, &TObjectListerProvider::SymbolAdded});
    FDrawing->OnSymbolChangedMC().Exclude({this, &TObjectListerProvider::SymbolChanged});
    FDrawing->OnLineAddedMC().Exclude({this, &TObjectListerProvider::LineAdded});
    FDrawing->OnTextAddedMC().Exclude({this, &TObjectListerProvider::TextAdded});
    FDrawing->OnPageAddedMC().Exclude({this, &TObjectListerProvider::PageAdded});
}

// Null for an index out of range. The cell methods build on this and answer with an empty or false
// value instead of failing.
TObjectListerRow* TObjectListerProvider::Row(int ARow) const
{
    return ARow >= 0 && ARow < FRows.Count() ? FRows.Items(ARow) : nullptr;
}

// ---- view and rows

void TObjectListerProvider::SetView(TObjectListerView AValue, const TStaticFilter* AStaticFilter)
{
    // Same view and equal filter mean no work at all, not even a refill; Update does that on its
    // own.
    if (AValue == FView && FStaticFilter.Equals(AStaticFilter))
        return;
    FStaticFilter.Assign(AStaticFilter);
    FView = AValue;
    // The old rows go before the columns are replaced, so whoever handles OnColumnsChanged does
    // not meet rows of the former view.
    FRows.Clear();
    FPLCInCount = FPLCOutCount = 0;
    InitColumns();
    Update();
}

// Rows are built in page order and, within a page, in the order of its object list. A previously
// chosen sort is not applied here.
void TObjectListerProvider::Update()
{
    FRows.Clear();
    FPrimaryKeys.clear();
    FSecondaryKeys.clear();
    FPLCInCount = FPLCOutCount = 0;
    const TDocPages* Pages = FDrawing ? FDrawing->Pages() : nullptr;
    for (int I = 0; Pages && I < Pages->Count(); ++I) {
        if (TDocPage* P = Pages->Page(I)) {
            if (FView == lc_Pages)
                AddPage(P);
            else
                AddPageObjects(P);
        }
    }
    // The refill is what the window shows now: nothing is left to announce.
    FChangePending = false;
    if (OnDataChanged)
        OnDataChanged(this);
}

// A view that is not based on symbols, texts, frames or lines adds nothing, so lc_None yields an
// empty list.
void TObjectListerProvider::AddPageObjects(TDocPage* APage)
{
    if (IsSymbolBasedView(FView)) {
        const TSymbols* Symbols = APage->Symbols();
        FRows.Reserve(FRows.Count() + (Symbols ? Symbols->Count() : 0));
        for (int J = 0; Symbols && J < Symbols->Count(); ++J)
            if (TGdrSymbol* S = Symbols->Symbol(J); S && SymbolInView(*S, FView))
                AddSymbol(S);
    } else if (FView == lc_Texts) {
        const TTexts* Texts = APage->Texts();
        for (int J = 0; Texts && J < Texts->Count(); ++J)
            AddText(Texts->Items(J), APage);
    } else if (FView == lc_RefFrames || FView == lc_Lines) {
        const TLines* Lines = APage->Lines();
        for (int J = 0; Lines && J < Lines->Count(); ++J)
            if (TGdrLine* L = Lines->Line(J); L && LineInView(*L, FView))
                AddLine(L, APage);
    }
}

void TObjectListerProvider::AddSymbol(TGdrSymbol* ASymbol)
{
    // Both limits must let the symbol pass: the static filter first, then the designation lock if
    // it is active. Events come through here too, so a symbol added later meets the same test.
    if (!FStaticFilter.AcceptSymbol(ASymbol))
        return;
    const TLockToRefID& Lock = FFilter.LockToRefID();
    if (Lock.Active && !Lock.BelongsToRefID(ASymbol, FDrawing))
        return;
    if (SymbolViews().Contains(FView)) {
        auto Row = std::make_unique<TObjectListerSymbolRow>(FDocument);
        Row->SetSymbol(ASymbol);
        FRows.Add(std::move(Row));
        return;
    }
    // In the PLC views each PLC input or output pin gets its own row. A symbol with 8 inputs, 4
    // outputs and 2 other pins gives 12 rows and raises the counters by 8 and 4.
    const TConnections* Pins = ASymbol->Connections();
    for (int I = 0; Pins && I < Pins->Count(); ++I) {
        TConnection* C = Pins->GetItem(I);
        if (!C || !IOStatusInFilter(iof_PLCOutput | iof_PLCInput, C->IOStatusIndex()))
            continue;
        auto Row = std::make_unique<TObjectListerConnectionRow>(FDocument);
        Row->SetConnection(C);
        FRows.Add(std::move(Row));
        if (IOStatusInFilter(iof_PLCInput, C->IOStatusIndex()))
            ++FPLCInCount;
        else
            ++FPLCOutCount;
    }
}

void TObjectListerProvider::AddLine(TGdrLine* ALine, TDocPage* APage)
{
    // The frame test comes first because a frame would also pass as a plain line and get the wrong
    // kind of row.
    if (auto* Frame = dynamic_cast<TRefFrame*>(ALine)) {
        auto Row = std::make_unique<TObjectListerRefFrameRow>(FDocument, APage);
        Row->SetRefFrame(Frame);
        FRows.Add(std::move(Row));
    } else {
        auto Row = std::make_unique<TObjectListerLineRow>(FDocument, APage);
        Row->SetLine(ALine);
        FRows.Add(std::move(Row));
    }
}

void TObjectListerProvider::AddText(TGdrText* AText, TDocPage* APage)
{
    if (!AText)
        return;
    auto Row = std::make_unique<TObjectListerTextRow>(FDocument, APage);
    Row->SetText(AText);
    FRows.Add(std::move(Row));
}

void TObjectListerProvider::AddPage(TDocPage* APage)
{
    auto Row = std::make_unique<TObjectListerPageRow>(FDocument);
    Row->SetPage(APage);
    FRows.Add(std::move(Row));
}

// Compares addresses only and never looks into APage. A null page is not in the project, so a
// symbol without a page is turned away by SymbolAdded.
bool TObjectListerProvider::PageInProject(const TObject* APage) const
{
    const TDocPages* Pages = FDrawing ? FDrawing->Pages() : nullptr;
    for (int I = 0; APage && Pages && I < Pages->Count(); ++I)
        if (static_cast<const TObject*>(Pages->Page(I)) == APage)
            return true;
    return false;
}

// ---- columns

void TObjectListerProvider::InitColumns()
{
    FColumns.clear();
    TCommandManager* Manager = FDocument ? FDocument->CommandManager() : nullptr;
    for (const auto& [Type, Factory] : ColumnFactories()) {
        if (!Factory->GetViews().Contains(FView))
            continue;
        const TColumnType Key = Type;
        // Such a factory may deliver several columns. They all get the same type, and no header is
        // set for them here.
        if (const auto* Multiple = dynamic_cast<const TOLMultipleColumnsFactory*>(Factory.get())) {
            Multiple->CreateInstances(Manager, FDrawing,
                                      [this, Key](std::unique_ptr<TObjectListerColumn> C) {
                                          C->SetColType(Key);
                                          FColumns.push_back(std::move(C));
                                      });
            continue;
        }
        auto C = Factory->CreateInstance(Manager);
        C->Header = GetColumnTypeHeader(Key);
        C->SetColType(Key);
        FColumns.push_back(std::move(C));
    }
    // Columns from one multiple factory compare equal, and the stable sort keeps them in the order
    // they were created.
    std::stable_sort(FColumns.begin(), FColumns.end(), [](const auto& A, const auto& B) {
        return CompareColumnTypes(A->ColType(), B->ColType()) < 0;
    });
    if (OnColumnsChanged)
        OnColumnsChanged(this);
}

// Unlike the cell methods, this one throws on a bad index; callers that are unsure ask HasColumn
// first.
TObjectListerColumn* TObjectListerProvider::GetColumn(int AIndex) const
{
    if (!HasColumn(AIndex))
        throw Exception(QStringLiteral("Column not found"));
    return FColumns[std::size_t(AIndex)].get();
}

bool TObjectListerProvider::HasColumn(int ACol) const
{
    return ACol >= 0 && ACol < ColumnCount();
}

// The first match wins when several columns share a type; -1 means the view has no such column.
int TObjectListerProvider::GetColumnIndexByType(TColumnType AType) const
{
    for (int I = 0; I < ColumnCount(); ++I)
        if (FColumns[std::size_t(I)]->ColType() == AType)
            return I;
    return -1;
}

// ---- cells

String TObjectListerProvider::GetData(int ACol, int ARow, TColumnValueKind AKind) const
{
    const TObjectListerRow* R = Row(ARow);
    return R && HasColumn(ACol) ? FColumns[std::size_t(ACol)]->GetValueAsString(*R, AKind)
                                : String();
}

// The hint is the column header, a line break and the value in its hint form.
String TObjectListerProvider::GetHint(int ACol, int ARow) const
{
    if (!Row(ARow) || !HasColumn(ACol))
        return String();
    return FColumns[std::size_t(ACol)]->Header + QStringLiteral("\r\n") +
           GetData(ACol, ARow, ckHint);
}

TColumnDataType TObjectListerProvider::GetDataType(int ACol, int ARow) const
{
    return Row(ARow) && HasColumn(ACol) ? FColumns[std::size_t(ACol)]->DataType() : dtString;
}

bool TObjectListerProvider::GetIsFixed(int ACol, int ARow) const
{
    const TObjectListerRow* R = Row(ARow);
    return R && HasColumn(ACol) && FColumns[std::size_t(ACol)]->IsRowValueFixed(*R);
}

// Both have to agree: the column in general and then the column for this particular row.
bool TObjectListerProvider::CanEdit(int ACol, int ARow) const
{
    const TObjectListerRow* R = Row(ARow);
    if (!R || !HasColumn(ACol))
        return false;
    const TObjectListerColumn& C = *FColumns[std::size_t(ACol)];
    return C.CanEdit() && C.CanEditRow(*R);
}

bool TObjectListerProvider::AutoCompletion(int ACol) const
{
    return HasColumn(ACol) && FColumns[std::size_t(ACol)]->AutoCompletion();
}

bool TObjectListerProvider::ValidateCellValue(int ACol, int ARow, const String& AValue) const
{
    const TObjectListerRow* R = Row(ARow);
    return R && HasColumn(ACol) && FColumns[std::size_t(ACol)]->IsValidValue(*R, AValue);
}

// True only if the row exists and its object is still in the project. A row whose object is gone
// is deleted on the spot, so pointers to it must not be kept across this call.
bool TObjectListerProvider::CheckRow(int ARow)
{
    TObjectListerRow* R = Row(ARow);
    if (!R || RowObjectInProject(*R))
        return R != nullptr;
    FRows.Delete(ARow);
    FPrimaryKeys.clear();
    FSecondaryKeys.clear();
    ChangedLater();
    return false;
}

void TObjectListerProvider::SetData(int ACol, int ARow, const String& AValue)
{
    if (!Row(ARow) || !HasColumn(ACol))
        return;
    // The check comes before the column touches the object, since writing through a row whose
    // object has left the project must not happen. The message counts from one: index 4 reads "Row
    // 5".
    if (!CheckRow(ARow))
        throw EListError(
            QStringLiteral("Row %1: its object is no longer in the project").arg(ARow + 1));
    FColumns[std::size_t(ACol)]->SetValueAsString(*Row(ARow), AValue);
    // The new value can change the sort text of this row, and other rows may show the same object,
    // so all cached keys are dropped.
    FPrimaryKeys.clear();
    FSecondaryKeys.clear();
    if (FDrawing)
        FDrawing->SetSaved(false);
}

void TObjectListerProvider::SetDataObject(int ACol, int ARow, TObject* AObject)
{
    if (!Row(ARow) || !HasColumn(ACol))
        return;
    if (!CheckRow(ARow))
        throw EListError(
            QStringLiteral("Row %1: its object is no longer in the project").arg(ARow + 1));
    FColumns[std::size_t(ACol)]->SetDataObject(*Row(ARow), AObject);
}

// Splits a search text for the full name column into the name and a part sought in a second
// column. In lc_Symbols "K1:A2" leaves "K1" in AFindText and puts "A2" in ASubText1. In
// lc_WireNumbers "12/3" gives "12" and "3", with "/3" in ASubText2.
bool TObjectListerProvider::GetFindSubText(String& AFindText, String& ASubText1, int& ASubCol,
                                           int AFindCol, String& ASubText2) const
{
    ASubText1.clear();
    ASubText2.clear();
    ASubCol = -1;
    if (!HasColumn(AFindCol) ||
        !dynamic_cast<const TOLColumnSymbolFullName*>(FColumns[std::size_t(AFindCol)].get()))
        return false;
    QChar Separator;
    TColumnType SubType = ColumnTypeNone;
    switch (FView) {
    case lc_Symbols:
    case lc_Cables:
        Separator = u':';
        SubType = ct_SymbolConnections;
        break;
    case lc_WireNumbers:
        Separator = u'/';
        SubType = ct_SymbolFunctionText;
        break;
    case lc_Terminals:
        Separator = u':';
        SubType = ct_TerminalPinName;
        break;
    default:
        return false;
    }
    ASubCol = GetColumnIndexByType(SubType);
    // The first separator decides: "A:B:C" becomes "A" and "B:C". Without one the result is false
    // and AFindText stays as it was, though ASubCol is already set.
    const int At = int(AFindText.indexOf(Separator));
    if (At < 0)
        return false;
    ASubText1 = AFindText.mid(At + 1);
    AFindText.truncate(At);
    if (FView == lc_WireNumbers)
        ASubText2 = Separator + ASubText1;
    return true;
}

std::unique_ptr<TOLObjLink>
TObjectListerProvider::CreateObjLink(int ACol, const std::vector<int>& ARows) const
{
    if (!HasColumn(ACol))
        return nullptr;
    std::vector<TObjectListerRow*> Rows;
    // Row numbers out of range are dropped silently, so the column may get fewer rows than were
    // asked for, or none.
    for (int I : ARows)
        if (TObjectListerRow* R = Row(I))
            Rows.push_back(R);
    return FColumns[std::size_t(ACol)]->CreateObjLink(Rows);
}

TObject* TObjectListerProvider::GetKvnObject(int ARow) const
{
    const TObjectListerRow* R = Row(ARow);
    return R ? R->GetKvnObject() : nullptr;
}

// CheckRow may delete the row, hence the test before it is used. The window is repainted in either
// case.
void TObjectListerProvider::GotoObject(int ARow)
{
    if (CheckRow(ARow))
        Row(ARow)->GotoObject();
    if (FDocument)
        FDocument->RepaintFormAndCursor();
}

// ---- sessions

void TObjectListerProvider::BeginSession(int ALsId1, int ALsId2, const String& ATitle)
{
    // The flag is raised before the command manager is called and lowered after it in EndSession,
    // so it reads true during both calls. It is kept even without a manager.
    FSessionStarted = true;
    if (TCommandManager* M = FDocument ? FDocument->CommandManager() : nullptr)
        M->BeginSession(ALsId1, ALsId2, ATitle);
}

void TObjectListerProvider::EndSession()
{
    if (TCommandManager* M = FDocument ? FDocument->CommandManager() : nullptr)
        M->EndSession();
    FSessionStarted = false;
}

// ---- sorting

int TObjectListerProvider::GetSecondarySortColumn(const TObjectListerColumn& APrimary) const
{
    // Only the full name column has a second key: the pin name for terminals, the connections in
    // the other views. The result is also -1 when the view lacks that column.
    if (APrimary.ColType() != ct_SymbolFullName)
        return -1;
    return GetColumnIndexByType(FView == lc_Terminals ? ct_TerminalPinName : ct_SymbolConnections);
}

void TObjectListerProvider::Sort(int AColumn, bool ADescending)
{
    FPrimaryKeys.clear();
    FSecondaryKeys.clear();
    if (!HasColumn(AColumn)) {
        FRows.Sort(nullptr);
        if (OnDataChanged)
            OnDataChanged(this);
        return;
    }
    const TObjectListerColumn* Primary = FColumns[std::size_t(AColumn)].get();
    const int Second = GetSecondarySortColumn(*Primary);
    const TObjectListerColumn* Secondary =
        Second >= 0 ? FColumns[std::size_t(Second)].get() : nullptr;
    const int Sign = ADescending ? -1 : 1;
    // The keys stand in for the columns' Compare, which orders the same upper-cased texts.
    auto Key = [](std::unordered_map<const TObjectListerRow*, String>& AKeys,
                  const TObjectListerColumn& C, const TObjectListerRow& R) -> const String& {
        // Each key is computed at its first use and then reused, as a sort compares the same row
        // many times. The returned reference outlives later insertions, because unordered_map does
        // not move its elements when it grows; two keys can therefore be fetched for one
        // comparison.
        auto At = AKeys.find(&R);
        if (At == AKeys.end())
            At = AKeys.emplace(&R, C.SortKey(R)).first;
        return At->second;
    };
    // The function captures plain column pointers, so it may be used only until InitColumns
    // replaces the columns.
    FRows.Sort([this, Primary, Secondary, Sign, Key](const TObjectListerRow& A,
                                                     const TObjectListerRow& B) {
        // Without this, the address comparison below would place a row after itself and break the
        // ordering.
        if (&A == &B)
            return 0;
        int R = NaturalCompare(Key(FPrimaryKeys, *Primary, A), Key(FPrimaryKeys, *Primary, B));
        if (R == 0 && Secondary)
            R = NaturalCompare(Key(FSecondaryKeys, *Secondary, A),
                               Key(FSecondaryKeys, *Secondary, B));
        // Rows with equal keys are ordered by address, so different rows never compare equal.
        // std::less is used because "<" on unrelated pointers has no guaranteed order.
        if (R == 0)
            R = std::less<const TObjectListerRow*>()(&A, &B) ? -1 : 1;
        // The result is reduced to -1, 0 or 1 before the sign is applied. With a descending sort,
        // R = -3 becomes -1 and then 1, which puts A after B.
        return Sign * (R < 0 ? -1 : R > 0 ? 1 : 0);
    });
    if (OnDataChanged)
        OnDataChanged(this);
}

// ---- notifications

void TObjectListerProvider::ChangedLater()
{
    // Only the first change of a burst queues a call: 200 symbols added in a row lead to one
    // OnDataChanged. Since the call is bound to FNotifier, Qt drops it if that object is destroyed
    // first.
    if (FChangePending)
        return;
    FChangePending = true;
    QMetaObject::invokeMethod(
        &FNotifier, [this] { FlushDataChanged(); }, Qt::QueuedConnection);
}

void TObjectListerProvider::FlushDataChanged()
{
    // An Update in between has already announced the rows and cleared the flag, so the queued call
    // then does nothing.
    if (!FChangePending)
        return;
    // Cleared before the handler runs, so a change made by the handler queues a new call instead
    // of being swallowed.
    FChangePending = false;
    if (OnDataChanged)
        OnDataChanged(this);
}

// ---- project events

void TObjectListerProvider::SymbolAdded(TObject*, TEventInfo* AInfo)
{
    auto* I = dynamic_cast<TEventInfoSymbol*>(AInfo);
    // A symbol of a page not yet in the project comes with the page's own event.
    if (!I || !I->Symbol || !IsSymbolBasedView(FView) || !SymbolInView(*I->Symbol, FView) ||
        !PageInProject(I->Symbol->Page()))
        return;
    AddSymbol(I->Symbol);
    ChangedLater();
}

// Adds and removes no rows. The event does not say which texts changed, so all keys are dropped
// and the window is told to read the cells again.
void TObjectListerProvider::SymbolChanged(TObject*, TEventInfo*)
{
    if (!IsSymbolBasedView(FView))
        return;
    FPrimaryKeys.clear();
    FSecondaryKeys.clear();
    ChangedLater();
}

void TObjectListerProvider::LineAdded(TObject*, TEventInfo* AInfo)
{
    auto* I = dynamic_cast<TEventInfoLine*>(AInfo);
    // The page arrives as a general object, and anything that is not a TDocPage is ignored. The
    // page must also be in the project, otherwise PageAdded would list the same line a second
    // time.
    auto* Page = I ? dynamic_cast<TDocPage*>(I->Page) : nullptr;
    if (!Page || !I->Line || !LineInView(*I->Line, FView) || !PageInProject(Page))
        return;
    AddLine(I->Line, Page);
    ChangedLater();
}

void TObjectListerProvider::TextAdded(TObject*, TEventInfo* AInfo)
{
    auto* I = dynamic_cast<TEventInfoText*>(AInfo);
    auto* Page = I ? dynamic_cast<TDocPage*>(I->Page) : nullptr;
    // Texts have no further filter: in lc_Texts each one on a project page gets a row, and AddText
    // skips a null text.
    if (FView != lc_Texts || !Page || !PageInProject(Page))
        return;
    AddText(I->Text, Page);
    ChangedLater();
}

void TObjectListerProvider::PageAdded(TObject*, TEventInfo* AInfo)
{
    auto* I = dynamic_cast<TEventInfoPage*>(AInfo);
    if (!I || !I->Page || FView == lc_None)
        return;
    // Brings in everything already on the page at once. This is why the other handlers may ignore
    // objects whose page is not yet in the project.
    if (FView == lc_Pages)
        AddPage(I->Page);
    else
        AddPageObjects(I->Page);
    ChangedLater();
}
