/*
 * Builds, copies, measures and classifies a drawing page, and forwards what its symbol, line and
 * text lists report to the project drawing in FDrawing. A page can exist without a project, so the
 * forwarding methods test FDrawing and then do nothing. The constructor sets the paper size before
 * anything derived from it and ends with empty object lists whose setters switch reporting on; the
 * destructor switches it off before the lists go. Copying runs in stages: base page, page data,
 * object lists, joins, then signal joins found again by position. Orientation, list kind and
 * master state share the flag word LStatus, so copying that word carries them all over.
 */
#include "document/DocPage.h"

#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "document/PackedTimeClock.h"
#include "document/PageMetrics.h"
#include "document/PageReference.h"
#include "model/CompTexts.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolParts.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/ExtObj.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QHash>

#include <atomic>

namespace {

// Null means the system clock. The pointer is atomic because it is process-wide and may be read on
// one thread while another sets it.
std::atomic<TPackedTimeClock> PackedTimeClock{nullptr};

} // namespace

void SetPackedTimeClock(TPackedTimeClock AClock)
{
    PackedTimeClock = AClock;
}

Integer CurrentPackedTime()
{
    // Loaded once into a local, so the test and the call use the same pointer even when
    // SetPackedTimeClock changes it in between.
    if (const TPackedTimeClock clock = PackedTimeClock)
        return clock();
    return DateTimeToFileDate(Now());
}

bool FileTimeLater(Integer ATime, Integer AReference)
{
    // The year is stored as an offset from 1980 in the top seven bits. 2044 gives 64, which
    // shifted by 25 is 0x80000000: negative as a signed number, and so earlier than any date of
    // 2043 without the casts.
    return Cardinal(ATime) > Cardinal(AReference);
}

qint64 StringListSizeIs(const TStrings* AList)
{
    if (!AList)
        return 0;
    qint64 N = qint64(sizeof(TStringList));
    // Lines of 3 and 5 characters add 12 and 14, so 26 on top of the instance size. The length
    // counts characters, not bytes.
    for (int I = 0; I < AList->Count(); ++I)
        N += AList->Strings(I).length() + 9;
    return N;
}

namespace {

// Each newly constructed page starts with this value, a copied one too, since CopyPageDataTo does
// not carry the source's value over.
const String InitVersion = QStringLiteral("17.0");

TLongRect NoZoom()
{
    TLongRect R;
    R.Left = -1;
    return R;
}

} // namespace

TDocPage::TDocPage(const String& APageNumber, const String& ASizeName, TDocPageType APageType,
                   double AScale, signed char ATextCorner, Integer AGrid, int16_t AISOangle,
                   int LocalAskCount, const TPageReference* APageRef)
    : LastZoom(NoZoom()), Prev1Zoom(NoZoom()), Prev2Zoom(NoZoom()),
      FInitProgramVersion(InitVersion), FInitTime(CurrentPackedTime()),
      FPageReference(APageRef ? APageRef->Copy() : new TPageReference())
{
    // Fills width, height, margins and orientation, so it has to come before the ISO origin is
    // worked out at the end.
    SetSize(ASizeName);
    FGrid = AGrid;
    FPageType = APageType;
    FISOangle = AISOangle;
    FScale = AScale;
    FTextCorner = ATextCorner;
    FPageNumber = APageNumber;
    // Creation and change time come from one clock reading, so a new page starts with the two
    // equal.
    FPageTime = FInitTime;
    FLocalUserData = std::make_unique<TLocalUserData>();
    FPageComments = std::make_unique<TStringList>();
    SetApplicationData(new TApplicationData());
    // One empty value per page data field. A base copy asks for 0, because CopyPageDataTo assigns
    // the source's values afterwards.
    for (int I = 0; I < LocalAskCount; ++I)
        FLocalUserData->Add(String());
    // The virtual list setters called from here resolve to this class's own overrides while its
    // constructor runs, so the new lists are set to notify the page.
    InitDrawingObjs();
    // The middle of the sheet as displayed: 4200 by 2970 gives (2100, 1485). Integer division
    // drops a half unit on odd sizes.
    SetISOorigo({DisplayWidth() / 2, DisplayHeight() / 2});
}

TDocPage::~TDocPage()
{
    // The objects go with the container below; the project hears nothing of a page being freed
    // but its sorters, which must not keep its objects.
    if (FDrawing)
        FDrawing->ReleasePageFromSorters(this);
    // The base class frees the lists after this destructor body, when the page part of the object
    // is already gone. A list still reporting then would call into a destroyed page.
    MuteLists();
    // The headers are owned through plain pointers and are not in the symbol list, so they are
    // deleted here by hand.
    delete FPageHeader1;
    delete FPageHeader2;
}

void TDocPage::MuteLists()
{
    if (Symbols())
        Symbols()->SetNotifyPage(false);
    if (Lines())
        Lines()->SetNotifyPage(false);
    if (Texts())
        Texts()->SetNotifyPage(false);
}

// Installs new lists without looking at the old ones, so Clear disposes of the objects first.
// Pictures, data field texts and connections get no list here, which is why other methods accept a
// null list.
void TDocPage::InitDrawingObjs()
{
    SetSymbols(new TSymbols(25));
    SetLines(new TLines(100));
    SetTexts(new TTexts(100));
    SetArcs(new TArcs(25));
    SetJoins(new TJoins(50));
}

void TDocPage::Clear()
{
    // The sorters let go while the objects still exist; after DisposeObjs they would be left with
    // pointers to freed objects.
    if (FDrawing)
        FDrawing->ReleasePageFromSorters(this);
    DisposeObjs();
    InitDrawingObjs();
    // As a new page has: the page's settings are read from it (a cleared page was shown and
    // crashed on the missing object).
    SetApplicationData(new TApplicationData());
}

// ---- copies

TDocPage* TDocPage::CreateBasePageCopy() const
{
    // The constructor looks the size up in the tables again and copies the page reference itself.
    // The copy has its own creation time and no project.
    auto* R = new TDocPage(FPageNumber, FSizeName, FPageType, FScale, FTextCorner, FGrid, FISOangle,
                           0, FPageReference.get());
    return R;
}

// Expects a page fresh from CreateBasePageCopy: the header pointers are overwritten without
// deleting what they held, and the user data, comments and application data must already exist to
// be assigned to.
void TDocPage::CopyPageDataTo(TDocPage& C) const
{
    C.FPageFunction = FPageFunction;
    C.FSizeName = FSizeName;
    // Width, height and margins are copied as they stand, because a file may have set values that
    // differ from the tables' values for the size name.
    C.FPageWidth = FPageWidth;
    C.FPageHeight = FPageHeight;
    C.FMargins = FMargins;
    if (FMasterData)
        C.FMasterData.reset(FMasterData->Copy());
    if (FCompTexts)
        C.FCompTexts.reset(FCompTexts->Copy());
    if (FPageHeader1)
        C.FPageHeader1 = FPageHeader1->Copy();
    if (FPageHeader2)
        C.FPageHeader2 = FPageHeader2->Copy();
    // Replaces the constructor's time stamp, so the copy keeps the source's change time while its
    // creation time is new.
    C.FPageTime = FPageTime;
    C.FLocalUserData->Assign(FLocalUserData.get());
    C.ApplicationData()->Assign(ApplicationData());
    C.FPageComments->Assign(FPageComments.get());
    C.SetOrigo(Origo());
    C.SetISOorigo(ISOorigo());
    if (Titles()) {
        if (!C.Titles())
            C.SetTitles(new TStringList());
        C.Titles()->Assign(Titles());
    }
    C.SetSymbolType1(SymbolType1());
    C.SetSymbolType2(SymbolType2());
    // Takes all flags at once, orientation and list kind included. The last-used mark comes along
    // too; Copy clears it, CreateCompatibleCopy leaves it.
    C.LStatus = LStatus;
    if (FReferenceID) {
        C.FReferenceID.reset(FReferenceID->Copy());
        // The copied designation must name the copy as its owner instead of this page.
        C.FReferenceID->SetOwner(&C);
    }
}

TDocPage* TDocPage::CreateCompatibleCopy() const
{
    // Held in a unique_ptr so that a half-filled page is freed when copying its data throws.
    std::unique_ptr<TDocPage> C(CreateBasePageCopy());
    CopyPageDataTo(*C);
    return C.release();
}

TDocPage* TDocPage::Copy() const
{
    std::unique_ptr<TDocPage> C(CreateCompatibleCopy());
    // The constructor's lists are dropped before CopyObjectListsTo supplies the copied ones. From
    // here on a list may be absent, hence the null tests and the joins list made below.
    C->DisposeObjectLists();
    CopyObjectListsTo(*C);
    if (TSymbols* S = C->Symbols())
        for (int I = 0; I < S->Count(); ++I)
            if (TGdrSymbol* Sym = S->Symbol(I))
                Sym->SetPage(C.get());
    if (ObjGrps() && C->ObjGrps())
        C->ObjGrps()->Assign(*ObjGrps());
    if (!C->Joins())
        C->SetJoins(new TJoins(50));
    C->CreateJoins();
    if (TLines* L = C->Lines())
        for (int I = 0; I < L->Count(); ++I)
            if (TGdrLine* Line = L->Line(I)) {
                // Cleared before RejoinSignalSymbols makes the copy's own signal joins.
                Line->SetSignalsJoint(false);
                // The list was filled before it had an owner, so its lines did not learn their
                // page.
                Line->SetOwnerLines(L);
            }
    // Comes after the lines are in place, since it searches the copy's segments by position.
    RejoinSignalSymbols(*C);
    // The flag word was copied whole, so without this both pages would carry the mark.
    C->SetMarkedAsLastUsedPage(false);
    return C.release();
}

namespace {

// A segment by the positions of its two ends.
struct TSegmentKey {
    // Direction counts: a segment from A to B and one from B to A are different keys.
    T3DLongPoint Start;
    T3DLongPoint End;
    bool operator==(const TSegmentKey&) const = default;
};

// Hashes the same coordinates that equality compares, as QHash needs equal keys to have equal
// hashes.
size_t qHash(const TSegmentKey& K, size_t Seed = 0)
{
    return qHashMulti(Seed, K.Start.X, K.Start.Y, K.Start.Z, K.End.X, K.End.Y, K.End.Z);
}

// Borrowed pointers into the copy: the line and the point at which the segment starts.
struct TSegmentStart {
    TGdrLine* Line;
    TJoinPoint* Point;
};

} // namespace

// Pairs symbols of both pages by list index and finds each joined segment by its end positions,
// since the source's pointers mean nothing in the copy. If symbol 3 is joined at point 1 of a line
// through (0,0), (100,0) and (100,50), the key is (100,0) to (100,50), and symbol 3 of the copy
// joins the first segment with those ends.
void TDocPage::RejoinSignalSymbols(TDocPage& ACopy) const
{
    TSymbols* Src = Symbols();
    TSymbols* Dst = ACopy.Symbols();
    if (!Src || !Dst)
        return;
    // The copy's segments are indexed once, so each joined symbol finds its line directly; the
    // first segment in list order wins, as a scan would find it.
    QHash<TSegmentKey, TSegmentStart> Segments;
    // The index is built when the first joined symbol turns up, so a page without signal joins
    // does not pay for it.
    bool Indexed = false;
    const auto IndexSegments = [&] {
        Indexed = true;
        if (TLines* L = ACopy.Lines())
            for (int I = 0; I < L->Count(); ++I)
                if (TGdrLine* Line = L->Line(I))
                    for (int P = 0; P + 1 < Line->Count(); ++P) {
                        const TSegmentKey K{Line->Point(P)->Position(),
                                            Line->Point(P + 1)->Position()};
                        if (!Segments.contains(K))
                            Segments.insert(K, {Line, Line->Point(P)});
                    }
    };
    // Relies on the copied list keeping the source's order; the smaller count guards the index
    // when the lengths differ.
    const int N = std::min(Src->Count(), Dst->Count());
    for (int I = 0; I < N; ++I) {
        TGdrSymbol* S = Src->Symbol(I);
        TGdrSymbol* D = Dst->Symbol(I);
        // A symbol can refer to other kinds of object or to none; the cast then gives null and the
        // symbol is skipped.
        auto* J = S && D ? dynamic_cast<TJoinSignalRef*>(S->ObjectRef()) : nullptr;
        if (!J || !J->Line() || !J->Point())
            continue;
        TLinePoints* Points = J->Line()->Points();
        const int At = Points->IndexOf(J->Point());
        // The join point has to start a segment. On a line of three points, indexes 0 and 1
        // qualify; the last point, or one not found on the line, does not.
        if (At < 0 || At + 1 >= J->Line()->Count())
            continue;
        if (!Indexed)
            IndexSegments();
        const auto Found =
            Segments.constFind({J->Point()->Position(), J->Line()->Point(At + 1)->Position()});
        // With no matching segment the copied symbol stays as the list copy left it.
        if (Found == Segments.constEnd())
            continue;
        // Drops a join the symbol may have brought along before the new one is made.
        D->UnJoinSignal();
        D->JoinSignal(Found->Line, Found->Point);
    }
}

int TDocPage::SizeIs() const
{
    const auto Objects = [](const auto* L) -> qint64 { return L ? L->SizeIs() : 0; };
    // Summed in 64 bits so that a total beyond the 32-bit result is still exact when it is tested
    // below.
    qint64 N = qint64(sizeof(TDocPage));
    N += StringListSizeIs(Titles());
    N += FPageNumber.length() + 1;
    if (FCompTexts)
        N += FCompTexts->SizeIs();
    if (FMasterData)
        N += FMasterData->SizeIs();
    // Used without a null test, because the constructor and SetPageReference both guarantee a page
    // reference.
    N += FPageReference->SizeIs();
    N += StringListSizeIs(FLocalUserData.get());
    N += StringListSizeIs(ApplicationData());
    N += Objects(Symbols()) + Objects(Lines()) + Objects(Texts()) + Objects(DataFieldTexts()) +
         Objects(Arcs()) + Objects(Joins()) + Objects(Connections()) + Objects(SymbolTexts());
    if (FReferenceID)
        N += FReferenceID->SizeIs();
    // The largest total that can be returned is 2147483647; one more throws instead of wrapping to
    // a negative size.
    if (N > std::numeric_limits<Integer>::max())
        throw EIntOverflow(QStringLiteral("The size of page %1 overflows").arg(FPageNumber));
    return int(N);
}

bool TDocPage::NoDrawing(bool WithConnections, bool AcceptInsertionPoints) const
{
    bool NoSymbols = !Symbols() || Symbols()->Count() == 0;
    // With AcceptInsertionPoints, a page holding two st_Insertion symbols and nothing else still
    // counts as having no drawing. The first symbol of another type, or a null entry, ends the
    // loop with false.
    if (!NoSymbols && AcceptInsertionPoints) {
        NoSymbols = true;
        for (int I = 0; I < Symbols()->Count() && NoSymbols; ++I) {
            const TGdrSymbol* S = Symbols()->Symbol(I);
            NoSymbols = S && S->SymbolType1() == st_Insertion;
        }
    }
    const auto None = [](const auto* L) { return !L || L->Count() == 0; };
    return NoSymbols && None(Lines()) && None(Texts()) && None(DataFieldTexts()) && None(Arcs()) &&
           None(Pictures()) && (!WithConnections || None(Connections()));
}

bool TDocPage::Empty() const
{
    return !FPageHeader1 && !FPageHeader2 && NoDrawing(true, false);
}

// ---- identity and owner

TObject* TDocPage::OwnerDrawing() const
{
    return FDrawing;
}

TCommandManager* TDocPage::CommandManager() const
{
    if (!FDrawing)
        throw EInvalidOpException(
            QStringLiteral("Page %1 belongs to no project and has no command manager")
                .arg(FPageNumber));
    return FDrawing->CommandManager();
}

// The tolerant counterpart of CommandManager: a page without a project gives null here instead of
// an exception.
TCommandManager* TDocPage::PageCommandManager() const
{
    return FDrawing ? FDrawing->CommandManager() : nullptr;
}

void TDocPage::Changed()
{
    // Stamped before the project is told, so a listener that asks for ChangeStatus already sees
    // the new time. The session flag is not touched here; it has its own setter.
    FPageTime = CurrentPackedTime();
    if (FDrawing)
        FDrawing->Changed();
}

TPageChangeStatus TDocPage::ChangeStatus() const
{
    const bool F = FChangedInSeccion;
    // Strictly later: a page time equal to the project's file time counts as saved. Without a
    // project this part is false, so only the session flag can report a change.
    const bool S = FDrawing && FileTimeLater(FPageTime, FDrawing->FileTime());
    if (F && S)
        return pc_SeccionAndSave;
    if (F)
        return pc_Seccion;
    return S ? pc_Save : pc_NotChanged;
}

void TDocPage::InitReferenceID()
{
    // An existing designation is kept, so repeated calls do no harm.
    if (!FReferenceID)
        FReferenceID = std::make_unique<TObjectRefID>(this, false);
}

// ---- kind

namespace {

bool FunctionIn(TPageFunction F, std::initializer_list<TPageFunction> AList)
{
    return std::find(AList.begin(), AList.end(), F) != AList.end();
}

} // namespace

// The kind tests pair the page type with a set of functions. A pf_Power schematic passes the four
// NormalOrPower tests but neither NormalSchematic nor PlanSchematic.
bool TDocPage::NormalSchematic() const
{
    return FPageType == pt_Schematic && FPageFunction == pf_Normal;
}

bool TDocPage::NormalOrPowerSchematic() const
{
    return FPageType == pt_Schematic && FunctionIn(FPageFunction, {pf_Normal, pf_Power});
}

bool TDocPage::NormalOrPowerOrUnitSchematic() const
{
    return FPageType == pt_Schematic && FunctionIn(FPageFunction, {pf_Normal, pf_Unit, pf_Power});
}

bool TDocPage::NormalOrPowerSchematicOrMecSchematic() const
{
    return (FPageType == pt_Schematic || FPageType == pt_GroundPlane) &&
           FunctionIn(FPageFunction, {pf_Normal, pf_Power});
}

bool TDocPage::NormalOrPowerOrPlanSchematic() const
{
    return (FPageType == pt_Schematic || FPageType == pt_GroundPlane) &&
           FunctionIn(FPageFunction, {pf_Normal, pf_Power, pf_Ostrell, pf_CablePlan, pf_ConnPlan});
}

bool TDocPage::PlanSchematic() const
{
    return FPageType == pt_Schematic &&
           FunctionIn(FPageFunction, {pf_Ostrell, pf_CablePlan, pf_ConnPlan});
}

bool TDocPage::NormalGroundPlane() const
{
    return FPageType == pt_GroundPlane && FPageFunction == pf_Normal;
}

bool TDocPage::HasNetList() const
{
    return NormalOrPowerSchematic() && Symbols() && Symbols()->HasNetList();
}

bool TDocPage::HasReference() const
{
    return FPageReference && FPageReference->MainRef() != mr_None;
}

TPageFunction TDocPage::ListPageType() const
{
    // The list flags win over the page function, and the component flag wins should both be set.
    if (LongHasBits(LStatus, dp_CompList))
        return pf_Comp;
    if (LongHasBits(LStatus, dp_PartList))
        return pf_Part;
    return FPageFunction;
}

void TDocPage::SetListPageType(TPageFunction Value)
{
    // Each call sets at most one of the two flags and clears the other. Any value but pf_Comp and
    // pf_Part clears both, and ListPageType then falls back to the page function, which is not
    // changed here.
    SetLongBits(LStatus, dp_CompList, Value == pf_Comp);
    SetLongBits(LStatus, dp_PartList, Value == pf_Part);
}

void TDocPage::SetExcludeIndexList(bool Value)
{
    SetLongBits(LStatus, dp_ExcludeIndexList, Value);
    if (!Value)
        SetExcludeUsedCount(false);
}

bool TDocPage::MasterPage() const
{
    // The combined mask is 0x300080, so SetMasterPage(false) alone does not make this false while
    // a list flag is set.
    return (LStatus & (dp_MasterPage | dp_CompList | dp_PartList)) != 0;
}

// ---- sheet

void TDocPage::SheetRect(TLongRect& ARect) const
{
    // Y grows upwards: Bottom is 0 and Top is the height, both in the displayed orientation.
    ARect.Left = 0;
    ARect.Bottom = 0;
    ARect.Right = DisplayWidth();
    ARect.Top = DisplayHeight();
}

TLongRect TDocPage::GetMarginRect() const
{
    // The sign of Top tells the two forms apart: zero or more means a finished rectangle, negative
    // means distances from the edges.
    if (FMargins.Top >= 0)
        return FMargins;
    // Widened to 64 bits first, so that the absolute value of -2147483648 and sums beyond 32 bits
    // are exact when CheckedCoordinate looks at them.
    const auto Abs = [](Integer V) { return CheckedCoordinate(std::abs(Int64(V))); };
    const auto Sum = [](Integer A, Integer B) { return CheckedCoordinate(Int64(A) + B); };
    TLongRect R;
    if (Vertical()) {
        // The distances turn with the paper. Left -100, Bottom -50, Right -40 and Top -30 on a
        // sheet shown as 2970 by 4200 give a frame of Left 30, Bottom 100, Right 2920 and Top
        // 4160.
        R.Left = Abs(FMargins.Top);
        R.Bottom = Abs(FMargins.Left);
        R.Right = Sum(DisplayWidth(), FMargins.Bottom);
        R.Top = Sum(DisplayHeight(), FMargins.Right);
    } else {
        // The same distances on a sheet shown as 4200 by 2970 give Left 100, Bottom 50, Right 4160
        // and Top 2940.
        R.Left = Abs(FMargins.Left);
        R.Bottom = Abs(FMargins.Bottom);
        R.Right = Sum(DisplayWidth(), FMargins.Right);
        R.Top = Sum(DisplayHeight(), FMargins.Top);
    }
    return R;
}

void TDocPage::SetSize(const String& ASizeName)
{
    // Passed in with the present orientation and stored back after the lookup. Width, height and
    // margins are overwritten, so values that should differ from the tables have to be set after
    // this call.
    bool V = Vertical();
    PageDimensionsTables().GetMetricsFromName(ASizeName, V, FPageWidth, FPageHeight, FMargins);
    SetVertical(V);
    FSizeName = ASizeName;
}

// ---- owned parts

std::unique_ptr<TCompTexts> TDocPage::SetCompTexts(std::unique_ptr<TCompTexts> Value)
{
    // After the swap Value holds the old object, which goes back to the caller. Null is allowed to
    // stay here, unlike in the setters for user data, comments and page reference.
    std::swap(FCompTexts, Value);
    return Value;
}

std::unique_ptr<TLocalUserData> TDocPage::SetLocalUserData(std::unique_ptr<TLocalUserData> Value)
{
    std::swap(FLocalUserData, Value);
    // Null is replaced by an empty list because the insert, remove and move methods use the
    // pointer untested.
    if (!FLocalUserData)
        FLocalUserData = std::make_unique<TLocalUserData>();
    return Value;
}

std::unique_ptr<TStringList> TDocPage::SetPageComments(std::unique_ptr<TStringList> Value)
{
    std::swap(FPageComments, Value);
    if (!FPageComments)
        FPageComments = std::make_unique<TStringList>();
    return Value;
}

std::unique_ptr<TPageReference> TDocPage::SetPageReference(std::unique_ptr<TPageReference> Value)
{
    std::swap(FPageReference, Value);
    if (!FPageReference)
        FPageReference = std::make_unique<TPageReference>();
    return Value;
}

std::unique_ptr<TListMaster> TDocPage::SetMasterData(std::unique_ptr<TListMaster> Value)
{
    std::swap(FMasterData, Value);
    return Value;
}

void TDocPage::CreateMasterData()
{
    std::unique_ptr<TListMaster> M;
    // Chosen by ListPageType, so a pf_Normal page with the part list flag gets a part master made
    // for pf_Part.
    switch (const TPageFunction F = ListPageType()) {
    case pf_Unit:
    case pf_Part:
    case pf_Comp: {
        auto P = std::make_unique<TPartMaster>(F);
        P->SetIncludeUnit(false);
        P->SetIncludeLines(false);
        P->SetSimpleList(false);
        M = std::move(P);
        break;
    }
    case pf_Index:
        M = std::make_unique<TIndexMaster>();
        break;
    case pf_Term:
    case pf_Cable:
    case pf_PLC:
        M = std::make_unique<TConnMaster>(F);
        break;
    default:
        // Leaves before anything is changed: a present master and the flag stay as they were.
        return;
    }
    // A master already present is freed with the assignment.
    FMasterData = std::move(M);
    SetMasterPage(true);
}

void TDocPage::FreeMasterData()
{
    FMasterData.reset();
    // Clears only the page's own master flag; MasterPage stays true while a component or part list
    // flag is set.
    SetMasterPage(false);
}

// ---- headers

std::unique_ptr<TGdrSymbol> TDocPage::SetPageHeaders(int AIndex, TGdrSymbol* AHeader)
{
    // Any index other than 1 means the second header.
    TGdrSymbol*& Slot = AIndex == 1 ? FPageHeader1 : FPageHeader2;
    // The page takes ownership of AHeader. It must not be the header already in the slot, which
    // would then be both kept and handed back to be deleted.
    return std::unique_ptr<TGdrSymbol>(std::exchange(Slot, AHeader));
}

std::unique_ptr<TGdrSymbol> TDocPage::SetPageHeader(int AIndex, TGdrSymbol* AHeader)
{
    if (AHeader)
        AHeader->SetSymbolType(st_Head, st_None);
    // The slot is filled before SetPageHeaderTexts runs, because that method writes to whatever
    // header 1 is at the time.
    auto Old = SetPageHeaders(AIndex, AHeader);
    if (!AHeader)
        return Old;
    AHeader->SetPosition(GetHeaderPosition(AHeader));
    AHeader->SetLay(0);
    SetPageHeaderTexts();
    return Old;
}

T3DLongPoint TDocPage::GetHeaderPosition(const TGdrSymbol* AHeader) const
{
    const TLongRect M = GetMarginRect();
    const TLongRect& Box = AHeader->SymbolBox();
    T3DLongPoint P{};
    // A box from Left -1800 to Right 0 reaches out to the left, so the header goes to the frame's
    // right edge; with Bottom 0 and Top 300 it goes to the lower edge. Ties choose left and
    // bottom.
    P.X = std::abs(Int64(Box.Right)) < std::abs(Int64(Box.Left)) ? M.Right : M.Left;
    P.Y = std::abs(Int64(Box.Top)) < std::abs(Int64(Box.Bottom)) ? M.Top : M.Bottom;
    return P;
}

String TDocPage::GetPageCompText(TMainTextType ATextType) const
{
    return FCompTexts ? FCompTexts->GetCompText(ATextType) : String();
}

void TDocPage::InitPageCompTexts()
{
    if (!FCompTexts)
        FCompTexts = std::make_unique<TCompTexts>();
}

void TDocPage::SetPageCompTexts(const String& AName, const String& AArticle,
                                const String& AFunction, const String& AType)
{
    InitPageCompTexts();
    FCompTexts->SetTexts(AName, AArticle, AFunction, AType);
    SetPageHeaderTexts();
}

void TDocPage::SetPageHeaderTexts()
{
    // Header 2 is never written here. Without component texts the four texts of header 1 are
    // emptied, so old values do not linger.
    if (!FPageHeader1 || !FPageHeader1->SymbolTexts())
        return;
    TSymbolTexts* T = FPageHeader1->SymbolTexts();
    T->SetName(FCompTexts ? FCompTexts->Name() : String());
    T->SetArticle(FCompTexts ? FCompTexts->Article() : String());
    T->SetSymbType(FCompTexts ? FCompTexts->SymbType() : String());
    T->SetSymbFunction(FCompTexts ? FCompTexts->SymbFunction() : String());
}

// ---- local user data

void TDocPage::InsertLocalUserData(int AIndex)
{
    // The count itself is a valid place and appends: with 3 values, index 10 inserts at 3 and
    // index -2 at 0.
    FLocalUserData->Insert(std::clamp(AIndex, 0, FLocalUserData->Count()), String());
}

void TDocPage::RemoveLocalUserData(int AIndex)
{
    if (AIndex >= 0 && AIndex < FLocalUserData->Count())
        FLocalUserData->Delete(AIndex);
}

void TDocPage::MoveLocalUserData(int FromIndex, int ToIndex)
{
    const int N = FLocalUserData->Count();
    // Both indexes must name existing values, so unlike in the insert the count itself is refused.
    if (FromIndex >= 0 && FromIndex < N && ToIndex >= 0 && ToIndex < N)
        FLocalUserData->Move(FromIndex, ToIndex);
}

// ---- objects

void TDocPage::InsertSymbol(TGdrSymbol* ASymbol)
{
    // Outside normal and power schematics a symbol gives up its reference list on entering, unless
    // the reference is an rt_SingleRef.
    if (!NormalOrPowerSchematic())
        if (TReference* R = ASymbol->Reference(); R && R->RefType() != rt_SingleRef)
            R->FreeRefList();
    // Set before the insertion, because the project's SymbolAdded receives only the symbol and no
    // page argument, unlike the line and text reports.
    ASymbol->SetPage(this);
    TDrawingObjects::InsertSymbol(ASymbol);
}

void TDocPage::InsertText(TGdrText* AText)
{
    AText->SetOwner(this);
    TFigurObject::InsertText(AText);
}

void TDocPage::InsertLine(TGdrLine* ALine)
{
    TFigurObject::InsertLine(ALine);
}

// A list starts notifying the page as soon as it is installed, as with lines and texts below;
// MuteLists is the counterpart. Null leaves the page without a list.
void TDocPage::SetSymbols(TSymbols* Value)
{
    TDrawingObjects::SetSymbols(Value);
    if (Value)
        Value->SetNotifyPage(true);
}

void TDocPage::SetLines(TLines* Value)
{
    TDrawingObjects::SetLines(Value);
    if (Value)
        Value->SetNotifyPage(true);
}

void TDocPage::SetTexts(TTexts* Value)
{
    TDrawingObjects::SetTexts(Value);
    if (Value)
        Value->SetNotifyPage(true);
}

void TDocPage::GetVirtualsAsSymbols(TObjectList* ASymbols)
{
    // The headers live outside the symbol list, so walks over all symbols have to visit them
    // separately, here and in the two methods below.
    if (FPageHeader1)
        FPageHeader1->GetVirtualsAsSymbols(ASymbols);
    if (FPageHeader2)
        FPageHeader2->GetVirtualsAsSymbols(ASymbols);
    TDrawingObjects::GetVirtualsAsSymbols(ASymbols);
}

void TDocPage::SetLibTypesUsed()
{
    if (FPageHeader1)
        FPageHeader1->SetLibTypeUsed();
    if (FPageHeader2)
        FPageHeader2->SetLibTypeUsed();
    TDrawingObjects::SetLibTypesUsed();
}

void TDocPage::FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList) const
{
    for (TGdrSymbol* H : {FPageHeader1, FPageHeader2})
        if (H && H->LibType() == ALibType) {
            // The list is made at the first hit, so it can still be null after a search without
            // hits; a list passed in is added to.
            if (!FoundList)
                FoundList = new TObjectList();
            FoundList->Add(H);
        }
    TDrawingObjects::FindLibTypeUsed(ALibType, FoundList);
}

// ---- what the lists and symbols report

void TDocPage::LineAdded(TGdrLine* ALine)
{
    if (FDrawing)
        FDrawing->LineAdded(ALine, this);
}

void TDocPage::LineRemoved(TGdrLine* ALine)
{
    if (FDrawing)
        FDrawing->LineRemoved(ALine, this);
}

void TDocPage::TextAdded(TGdrText* AText)
{
    if (FDrawing)
        FDrawing->TextAdded(AText, this);
}

void TDocPage::TextRemoved(TGdrText* AText)
{
    if (FDrawing)
        FDrawing->TextRemoved(AText, this);
}

void TDocPage::SymbolAdded(TGdrSymbol* ASymbol)
{
    if (!FDrawing)
        return;
    // A project may have no component manager; the project itself is still told.
    if (TElComponentManager* M = FDrawing->ComponentManager())
        M->Observer()->SymbolAdded(ASymbol);
    FDrawing->SymbolAdded(ASymbol);
}

void TDocPage::SymbolRemoved(TGdrSymbol* ASymbol)
{
    if (!FDrawing)
        return;
    if (TElComponentManager* M = FDrawing->ComponentManager())
        M->Observer()->SymbolRemoved(ASymbol);
    FDrawing->SymbolRemoved(ASymbol);
}

void TDocPage::SymbolNameChanged(TGdrSymbol* ASymbol)
{
    if (!FDrawing)
        return;
    // A new name also changes the name's forms, so the project gets the same report as from
    // SymbolNameFormsChanged. It comes before the observer's, the reverse of the order used for
    // adding and removing.
    FDrawing->SymbolNameFormsChanged(ASymbol);
    if (TElComponentManager* M = FDrawing->ComponentManager())
        M->Observer()->SymbolRenamed(ASymbol);
}

void TDocPage::SymbolNameFormsChanged(TGdrSymbol* ASymbol)
{
    if (FDrawing)
        FDrawing->SymbolNameFormsChanged(ASymbol);
}

void TDocPage::SymbolMainGroupIndexChanged(TGdrSymbol* ASymbol)
{
    // Covers both a page without a project and a project without a component manager. Only the
    // observer is told, not the project.
    if (TElComponentManager* M = FDrawing ? FDrawing->ComponentManager() : nullptr)
        M->Observer()->SymbolGroupNoChanged(ASymbol);
}

int TDocPage::ThinLinesOnMechanicalSymbols() const
{
    // Without a project the answer is 1, the same default the project setting falls back to.
    if (!FDrawing)
        return 1;
    return FDrawing->ApplicationData()->ReadInteger(
        QStringLiteral("[SpecialSection]"), QStringLiteral("ProjectThinLinesOnMechanicalSymbols"),
        1);
}

TKvnObjectList* TDocPage::ComponentSymbolList() const
{
    return Symbols();
}

void TDocPage::ClearSymbolsProcessed()
{
    if (Symbols())
        Symbols()->ClearProcessed();
}

void TDocPage::ClearProcessed()
{
    // Clears the marks on pins and line ends; the symbols' own marks are left to
    // ClearSymbolsProcessed, so a walk that uses both kinds has to call both.
    if (Symbols())
        Symbols()->ClearConnectionsProcessed();
    if (Lines())
        Lines()->ClearEndPointsProcessed();
}
