/*
 * Exposes placed symbols, a figure's symbol list and a component's symbols to automation, with an
 * enumerator and the factories that make these wrappers by class name. Calls resolve the model
 * symbol, check their arguments and then act on it. Parent figures are remembered by handle and
 * looked up when needed, so the parent can go while the wrapper lives. The parent decides what is
 * possible: deleting needs the list of a page, and adding works on a page's own list. Late-bound
 * calls mostly lead to the typed methods, and unknown names go to the status point base.
 */
#include "automation/model/OleSymbol.h"

#include "automation/AutomationServices.h"
#include "automation/model/OleFigure.h"
#include "automation/model/OleLayer.h"
#include "automation/model/OleLibType.h"
#include "automation/model/OleSymbolTexts.h"
#include "automation/model/OleText.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MoveWithJoins.h"
#include "editing/UndoItem.h"
#include "foundation/HandleTable.h"
#include "library/DBUpdate.h"
#include "library/gui/AvailSearch.h"
#include "library/gui/DBPickWindow.h"
#include "links/SymbolLink.h"
#include "model/ApplicationData.h"
#include "model/Joins.h"
#include "model/SymbolTexts.h"
#include "platform/automation/LateBinding.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "selection/SelectStatus.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kvn {

namespace {

bool Is(const String& AName, const char* AKnown)
{
    return AName.compare(QLatin1String(AKnown), Qt::CaseInsensitive) == 0;
}

// The names of the symbol types without their "st_".
constexpr std::array<const char*, 38> SymbolTypeNames{
    "Normal",      "Head",        "Ignore",       "Relay",     "Open",      "Close",
    "Switch",      "MasterRef",   "WithRef",      "Reference", "Signal",    "Terminal",
    "Plc",         "Data",        "NoneElectric", "Support",   "Power",     "Cable",
    "WireNumber",  "TestPoint",   "MultiSignal",  "DynCable",  "DynTerm",   "PowerSource",
    "PowerDistrb", "PowerLoad",   "PowerCable",   "CableDuct", "Insertion", "PlcRef",
    "Measure",     "LineConnect", "Branch",       "BusBar",    "PowerFuse", "Flow",
    "Reduction",   "None"};

// The enum value is the index into the name table: 0 gives "Normal" and 37 gives "None". The type
// setters below let through 0 to 255, so a value of 38 or more is possible and yields an empty
// string.
QString SymbolTypeText(TSymbolType AType)
{
    // As an unsigned index a negative value becomes huge, so one comparison covers both ends of
    // the table.
    const auto Index = std::size_t(AType);
    return Index < SymbolTypeNames.size() ? QString::fromLatin1(SymbolTypeNames[Index]) : QString();
}

// The option bits of the object model (2: same name assumed, 4: articles ignored) as the
// model's; a negative value is the range error.
Integer ComponentOptions(std::int32_t AOptions)
{
    if (AOptions < 0)
        throw ERangeError(QStringLiteral("Range check error"));
    Integer Result = 0;
    if (AOptions & 2)
        Result |= scAssumeSameSymbolName;
    if (AOptions & 4)
        Result |= scIgnoreArticle;
    return Result;
}

TGdrSymbol* SymbolOfIntf(const KvnPtr<kvn::IKvnSymbol>& ASymbol)
{
    return As<TGdrSymbol>(TKvnAutoObject::GetModelObjectFromIntf(ASymbol.Get()));
}

// A symbol without a connection list counts as having 0 connections, so the index check stands
// between a null list and the access after it.
TConnection* ConnectionAt(const TGdrSymbol& ASymbol, std::int32_t AIndex)
{
    TConnections* Conns = ASymbol.Connections();
    const std::int32_t Count = Conns ? std::int32_t(Conns->Count()) : 0;
    CheckListIndex(AIndex, Count);
    return Conns->GetItem(AIndex);
}

// A component's symbols without the holes its list keeps.
std::vector<TGdrSymbol*> ComponentSymbolsOf(TMainObject* AAnchor)
{
    std::vector<TGdrSymbol*> Result;
    auto* Symbol = dynamic_cast<TGdrSymbol*>(AAnchor);
    if (!Symbol || !Symbol->Component())
        return Result;
    for (TGdrSymbol* S : Symbol->Component()->Symbols())
        if (S)
            Result.push_back(S);
    return Result;
}

} // namespace

// --- a placed symbol

TKvnSymbol::TKvnSymbol(TGdrSymbol* ASymbol, TDocWindow* ADocument, TDrawing* ADrawing,
                       KvnPtr<IKvnApplication> AApplication, TFigurObject* AParent)
    : TKvnStatusPointT(ASymbol, ADocument, ADrawing, std::move(AApplication)),
      FParentRef(AParent ? AParent->AutomationHandle() : 0)
{}

// Defined where TSymbolLink is a complete type, which the unique_ptr in FLink needs to destroy it.
TKvnSymbol::~TKvnSymbol() = default;

KvnPtr<kvn::IKvnSymbol> TKvnSymbol::GetOleWrapper(TGdrSymbol* ASymbol, TFigurObject* AParent,
                                                  TDrawing* ADrawing, TDocWindow* ADocument)
{
    // Null in, empty pointer out, so callers can pass on a failed lookup.
    if (!ASymbol)
        return {};
    return MakeAutomationObject<kvn::IKvnSymbol, TKvnSymbol>(ASymbol, ADocument, ADrawing,
                                                             AutomationApplication(), AParent);
}

// The constructor stored the parent's handle, or 0 for none. Null therefore means that there was
// no parent, that it can no longer be found, or that the handle names no figure.
TFigurObject* TKvnSymbol::ParentFigure() const
{
    return FParentRef ? dynamic_cast<TFigurObject*>(
                            static_cast<TMainObject*>(Handles().Lookup(FParentRef)))
                      : nullptr;
}

// Null also for a figure that is no TDrawingObjects. S_Delete depends on this list and refuses
// without it.
TSymbols* TKvnSymbol::ParentList() const
{
    auto* Figure = dynamic_cast<TDrawingObjects*>(ParentFigure());
    return Figure ? Figure->Symbols() : nullptr;
}

TObject* TKvnSymbol::GetOwnerList()
{
    return ParentList();
}

// Asks the symbol itself and not the remembered parent, which may be a different figure or
// missing. Null when the symbol is not on a document page.
TDocPage* TKvnSymbol::SymbolPage() const
{
    return dynamic_cast<TDocPage*>(SymbolRef()->Page());
}

// Made on first use: walking many symbols' names needs no link.
TSymbolLink& TKvnSymbol::Link()
{
    if (!FLink) {
        // The link needs a project, so whatever goes through Link(), the reference members among
        // them, raises an error when the wrapper has no drawing at first use.
        TDrawing* Drawing = OwnerDrawingRef();
        if (!Drawing)
            RaiseOleError(QStringLiteral("No drawing set"), this, E_FAIL);
        FLink = std::make_unique<TSymbolLink>(Drawing);
        FLink->SetCompareData(false);
    }
    return *FLink;
}

void TKvnSymbol::S_Set_Position(const TKvnPoint3D& Value)
{
    SymbolRef()->SetPosition(FromKvnPoint3D(Value));
}

// A symbol stays in its drawing, and one with joined lines on its page; the parent list follows
// only a move that happened.
void TKvnSymbol::S_MoveTo(const TKvnPoint3D& Position, const KvnPtr<kvn::IKvnPage>& Page,
                          bool& Success)
{
    // Set before anything else, so each early return below reports failure without a line of its
    // own.
    Success = false;
    TGdrSymbol* Symbol = SymbolRef();
    TDocPage* Source = SymbolPage();
    TDocPage* Target = Source;
    // Without a page argument the symbol stays on its present page and just changes its position.
    if (Page) {
        Target = As<TDocPage>(GetModelObjectFromIntf(Page.Get()));
        // Compared before the symbol leaves its list, so a refused move changes nothing.
        if (Target && Target->OwnerDrawing() != Symbol->OwnerDrawing())
            RaiseOleError(QStringLiteral("The object do not have the same owner drawing"), this,
                          E_FAIL);
    }
    // No page was given and the symbol is on none either, so there is nowhere to put it.
    if (!Target)
        return;
    // Joined lines cannot follow to another page. Such a call ends with Success false and no
    // error, and the symbol stays where it was.
    const bool WithLines = Symbol->AnyConnectedLines();
    if (WithLines && Target != Source)
        return;
    if (Target != Source) {
        // Taken out of the old page before it enters the new one, so the symbol is not in two page
        // lists at once.
        if (Source && Source->Symbols())
            Source->Symbols()->DeleteSymbol(Symbol);
        Target->InsertSymbol(Symbol);
    }
    const T3DLongPoint To = FromKvnPoint3D(Position);
    if (WithLines) {
        // Direct contacts with other pins are broken first: the lines follow, the pins do not.
        if (TConnections* Conns = Symbol->Connections())
            for (int K = 0; K < Conns->Count(); ++K) {
                TConnection* C = Conns->GetItem(K);
                TJoin* Join = C ? C->JointTo() : nullptr;
                if (!Join || !Join->AnyConnection(C))
                    continue;
                // A joint of three or more points still joins the others after this pin leaves, so
                // the pin alone is removed and its back reference cleared. With two points just
                // one would remain, so the whole joint is unlinked and disposed of.
                if (Join->Count() > 2) {
                    Join->Remove(C);
                    C->SetJointTo(nullptr);
                } else {
                    Join->LinkPoints(false);
                    if (Target->Joins())
                        Target->Joins()->Dispose(Join);
                }
            }
        TDocWindow* Window = OwnerDocumentRef();
        TSymbolHitData* Hit = nullptr;
        TUndoList* Undo = nullptr;
        // Without a window the move still runs, with default snapping and no draw control.
        const TSnap Snap = Window ? Window->MouseSnap() : TSnap{};
        MoveSymbolWithLines(Window ? Window->DrawControl() : nullptr, Symbol, To, Symbol->Lay(),
                            Target, nullptr, nullptr, Snap, true, false, false, false, Hit, false,
                            Undo, false);
        // Whatever hit data the move produced is freed here; if there was none, deleting null does
        // nothing.
        delete Hit;
    } else {
        Symbol->SetPosition(To);
    }
    // Keeps later calls in step with the move: an S_Delete after it searches the target page's
    // list and not the old one.
    FParentRef = Target->AutomationHandle(THandleKind::DocPage);
    Success = true;
}

void TKvnSymbol::S_Rotate(std::int32_t Angle, const TKvnPoint3D&)
{
    // Angles are limited to the signed 16-bit range: 32767 passes and 32768 throws, before the
    // symbol is turned. The point argument is not used.
    if (Angle < -32768 || Angle > 32767)
        throw ERangeError(QStringLiteral("Range check error"));
    SymbolRef()->Rotate(Angle);
}

void TKvnSymbol::S_Scale(float Factor, const TKvnPoint3D&)
{
    // Scaling takes the origin as its reference point; the point the caller passes is ignored.
    SymbolRef()->ScaleSymbol(Factor, T3DLongPoint{0, 0, 0});
}

std::int32_t TKvnSymbol::S_Get_State()
{
    return SymbolRef()->State();
}

// A state the symbol does not have is ignored.
void TKvnSymbol::S_Set_State(std::int32_t Value)
{
    TGdrSymbol* Symbol = SymbolRef();
    // ValidState is asked first because the set of states depends on the symbol.
    if (Symbol->ValidState(Value))
        Symbol->SetState(Value);
}

KvnPtr<kvn::IKvnLibType> TKvnSymbol::S_Get_LibType()
{
    return TKvnLibType::GetOleWrapper(SymbolRef()->LibType(), OwnerDocumentRef(),
                                      OwnerDrawingRef());
}

bool TKvnSymbol::S_Get_VMirrored()
{
    return SymbolRef()->VMirrored();
}

void TKvnSymbol::S_Set_VMirrored(bool Value)
{
    SymbolRef()->SetVMirrored(Value);
}

bool TKvnSymbol::S_Get_HMirrored()
{
    return SymbolRef()->HMirrored();
}

void TKvnSymbol::S_Set_HMirrored(bool Value)
{
    SymbolRef()->SetHMirrored(Value);
}

KvnPtr<kvn::IKvnSymbolTexts> TKvnSymbol::S_Get_SymbolTexts()
{
    return SymbolTextsWrapper(SymbolRef(), OwnerDrawingRef(), OwnerDocumentRef());
}

KvnPtr<kvn::IKvnPage> TKvnSymbol::S_Get_Page()
{
    TDocPage* Page = SymbolPage();
    if (!Page)
        return {};
    // The page wrapper is made by its registered class name, so this code needs no page wrapper
    // class, and is then queried for the interface the caller expects.
    return MakeWrapper(QStringLiteral("TKvnPage"), Page, OwnerDocumentRef(), Application())
        .Query<kvn::IKvnPage>();
}

KvnPtr<kvn::IKvnLayer> TKvnSymbol::S_Get_Layer()
{
    return TKvnLayer::GetOleWrapper(SymbolRef()->Lay(), OwnerDocumentRef(), Application(),
                                    OwnerDrawingRef());
}

void TKvnSymbol::S_Set_Layer(const KvnPtr<kvn::IKvnLayer>& Value)
{
    // The checks run from the argument to the index, and the symbol is changed only after the last
    // one. A layer of another project is refused because its number would mean a different layer
    // here.
    CheckArgumentNotNil(Value.Get());
    TGdrSymbol* Symbol = SymbolRef();
    if (!SameOwnerDrawing(*this, Value.Query<IKvnObject>()))
        RaiseOleError(QStringLiteral("The object do not have the same owner drawing"), this,
                      E_FAIL);
    const std::int32_t Index = TKvnLayer::IndexOf(Value);
    if (Index == 0)
        RaiseOleError(QStringLiteral("Symbol is not allowed on layer 0"), this, E_FAIL);
    // SetLay takes a byte. Without this check an index of 256 would wrap to 0, the very layer
    // refused above.
    if (Index < 0 || Index > 255)
        throw ERangeError(QStringLiteral("Range check error"));
    Symbol->SetLay(Byte(Index));
}

QString TKvnSymbol::S_Get_Name()
{
    TSymbolTexts* Texts = SymbolRef()->SymbolTexts();
    auto* Name = Texts ? dynamic_cast<TNameText*>(Texts->NameText()) : nullptr;
    // A symbol without a name text reads as an empty name, whereas setting the name of such a
    // symbol raises an error.
    if (!Name)
        return {};
    String Text;
    Name->GetFullNameSubName(Text, false);
    return Text;
}

void TKvnSymbol::S_Set_Name(const QString& Value)
{
    // Opens the change bracket. TEnd closes it in its destructor, so EndChange also runs when one
    // of the errors below is raised.
    BeginChange(bc_AllowInUndo);
    struct TEnd {
        TKvnSymbol* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    TGdrSymbol* Symbol = SymbolRef();
    TSymbolTexts* Texts = Symbol->SymbolTexts();
    auto* Name = As<TNameText>(Texts ? Texts->NameText() : nullptr);
    if (!Name)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    TDocPage* Page = SymbolPage();
    // Inside a transaction the old text is saved as a copy before the new name is written; a copy
    // taken afterwards would restore the new name. The undo item is tied to a page, so a symbol
    // without one is refused here.
    if (InUndoTransaction()) {
        if (!Page)
            RaiseOleError(QStringLiteral("Undo not allowed on object which is not on a page"), this,
                          E_FAIL);
        AddUndoItem(uf_TxtChange, Page, Name->Copy(), Name);
    }
    TDrawing* Drawing = OwnerDrawingRef();
    // The project's reference designations go along with the new name; without a drawing the text
    // is set without them.
    Name->SetStringFullName(Value, Drawing ? Drawing->ReferenceIDs() : nullptr);
    if (!Page)
        RaiseOleError(QStringLiteral("The symbol is not on a page"), this, E_FAIL);
    // Stamps the page with the current time, in file date form, as the renaming changed its
    // content.
    Page->SetPageTime(DateTimeToFileDate(Now()));
}

void TKvnSymbol::S_GetRect(std::int32_t Flags, TKvnRect& Rect)
{
    TGdrSymbol* Symbol = SymbolRef();
    // Refreshes the stored box first, as it is the result for calls that ask for no measuring.
    Symbol->UpdateSymbolBox();
    TLongRect R;
    // Bit 32, bit 64 or a value of exactly 4 measures the symbol through SymbolMaxRect; other
    // values take the stored box. Flags of 36 measure with the flag argument true and 32 with
    // false, while 5 takes the stored box.
    if ((Flags & 32) || (Flags & 64) || Flags == 4) {
        // Starts as an inside-out rectangle, so that the first extent measured replaces all four
        // sides. Top starts at the minimum and Bottom at the maximum because top is the larger Y
        // here.
        R.Left = std::numeric_limits<Integer>::max();
        R.Right = std::numeric_limits<Integer>::min();
        R.Top = std::numeric_limits<Integer>::min();
        R.Bottom = std::numeric_limits<Integer>::max();
        TDocWindow* Window = OwnerDocumentRef();
        Symbol->SymbolMaxRect(Window ? Window->DrawControl() : nullptr, (Flags & 4) != 0, R);
    } else {
        R = Symbol->SymbolBox();
    }
    // The rectangle is relative to the symbol's position, and without bit 128 it is moved to page
    // coordinates. With the symbol at X 100, a box from -5 to 5 becomes 95 to 105.
    if (!(Flags & 128)) {
        const T3DLongPoint P = Symbol->Position();
        R.Left += P.X;
        R.Right += P.X;
        R.Top += P.Y;
        R.Bottom += P.Y;
    }
    Rect = ToKvnRect(R);
}

KvnPtr<kvn::IKvnConnections> TKvnSymbol::S_Get_Connections()
{
    return MakeWrapper(QStringLiteral("TKvnConnections"), SymbolRef(), OwnerDocumentRef(),
                       Application())
        .Query<kvn::IKvnConnections>();
}

std::int32_t TKvnSymbol::S_Get_Direction()
{
    return SymbolRef()->Direction();
}

void TKvnSymbol::S_Set_Direction(std::int32_t Value)
{
    SymbolRef()->SetDirection(Value, true);
}

double TKvnSymbol::S_Get_ScaleFactor()
{
    return SymbolRef()->Scale();
}

void TKvnSymbol::S_Set_ScaleFactor(double Value)
{
    TGdrSymbol* Symbol = SymbolRef();
    // The change bracket is closed by TEnd's destructor, also if SetScale throws.
    BeginChange(0);
    struct TEnd {
        TKvnSymbol* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    // The smallest scale is 0.001: 0, negative values and NaN all become that. NaN is tested on
    // its own because a comparison with it is false and would let it through.
    Symbol->SetScale(std::isnan(Value) || Value < 0.001 ? 0.001 : Value);
}

void TKvnSymbol::S_Explode(const KvnPtr<IDispatchK>& Figure)
{
    TGdrSymbol* Symbol = SymbolRef();
    // The receiving figure is resolved before the symbol is exploded, so a wrong argument leaves
    // the symbol whole.
    auto* Target = As<TFigurObject>(GetModelObjectFromIntf(Figure.Get()));
    if (!Target)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), nullptr, E_FAIL);
    Symbol->Explode(Target);
}

std::int32_t TKvnSymbol::S_Get_SymbolType1()
{
    return std::int32_t(SymbolRef()->SymbolType1());
}

void TKvnSymbol::S_Set_SymbolType1(std::int32_t Value)
{
    TGdrSymbol* Symbol = SymbolRef();
    // The model sets both types in one call, so the other one is read and passed back unchanged.
    // Only the low byte of Value counts: 256 is taken as 0.
    Symbol->SetSymbolType(TSymbolType(Value & 0xFF), Symbol->SymbolType2());
}

std::int32_t TKvnSymbol::S_Get_SymbolType2()
{
    return std::int32_t(SymbolRef()->SymbolType2());
}

void TKvnSymbol::S_Set_SymbolType2(std::int32_t Value)
{
    TGdrSymbol* Symbol = SymbolRef();
    Symbol->SetSymbolType(Symbol->SymbolType1(), TSymbolType(Value & 0xFF));
}

void TKvnSymbol::S_SetApplicationData(const QString& Section, const QString& Key,
                                      const QString& Value)
{
    TGdrSymbol* Symbol = SymbolRef();
    // The data object is made on the first write, so symbols without application data carry none.
    if (!Symbol->ApplicationData())
        Symbol->SetApplicationData(new TApplicationData);
    // Sections are stored with brackets around the name, "Main" as "[Main]". S_GetApplicationData
    // adds the same brackets, and the two must stay alike for a value to be found again.
    Symbol->ApplicationData()->WriteString(u'[' + Section + u']', Key, Value);
}

QString TKvnSymbol::S_GetApplicationData(const QString& Section, const QString& Key,
                                         const QString& Default)
{
    TApplicationData* Data = SymbolRef()->ApplicationData();
    // A symbol on which nothing was ever written has no data object, and the caller's default
    // comes back.
    return Data ? Data->ReadString(u'[' + Section + u']', Key, Default) : Default;
}

// The symbol's own fields, with its library type as the collection's figure.
KvnPtr<kvn::IKvnDatafields> TKvnSymbol::S_Get_Datafields()
{
    TGdrSymbol* Symbol = SymbolRef();
    auto* Fields =
        new TKvnDatafields(Symbol->LibType(), OwnerDocumentRef(), OwnerDrawingRef(), Application());
    // The reference is taken before the fields are loaded, so the new collection has an owner if
    // UseSymbolFields throws. The raw pointer stays valid while Hold lives.
    KvnPtr<IUnknownK> Hold(Fields->DefaultInterface());
    Fields->UseSymbolFields(Symbol);
    return Hold.Query<kvn::IKvnDatafields>();
}

// Without undo: a symbol deleted through automation cannot be undone. The wrapper lets go of
// the freed symbol.
void TKvnSymbol::S_Delete()
{
    TGdrSymbol* Symbol = SymbolRef();
    // A wrapper made without a parent figure, such as one from a component's list, ends here with
    // an error.
    TSymbols* List = ParentList();
    if (!List)
        RaiseOleError(QStringLiteral("ParentRef not set"), this, E_FAIL);
    TDrawing* Drawing = OwnerDrawingRef();
    TDocPage* Page = nullptr;
    // Looks for the project page whose list is the parent's list. This rules out symbols held by
    // other kinds of figures and finds the page whose joints the removal needs.
    if (Drawing && Drawing->Pages())
        for (int K = 0; K < Drawing->Pages()->Count() && !Page; ++K)
            if (TDocPage* P = Drawing->Pages()->Page(K); P && P->Symbols() == List)
                Page = P;
    if (!Page)
        RaiseOleError(QStringLiteral("Cannot delete a symbol that is not on a page"), nullptr,
                      E_FAIL);
    // RemoveSymbol works with the window's draw control, so a project without a window cannot
    // delete symbols this way. This is the last check; from here on things are changed.
    TDocWindow* Window = OwnerDocumentRef();
    if (!Window || !Window->DrawControl())
        RaiseOleError(QStringLiteral("Owner document not set"), this, E_FAIL);
    // The selection lets go of the symbol before it is freed.
    TSelectStatus* Sel = Window->SelectStatus();
    if (Sel && Sel->CurArea && Sel->CurArea->Symbols())
        Sel->CurArea->Symbols()->Extract(Symbol);
    // The current symbol is a separate pointer beside the selection area and has to be cleared on
    // its own.
    if (Sel && Sel->CurSymbol == Symbol)
        Sel->CurSymbol = nullptr;
    List->RemoveSymbol(Window->DrawControl(), Symbol, Page->Joins(), true);
    SetKvnObject(nullptr);
    // The rest of the selection is cleared after the removal, when it no longer refers to the
    // freed symbol.
    if (Sel)
        Sel->Clear(false);
}

std::int32_t TKvnSymbol::S_Get_ObjectType()
{
    return std::int32_t(SymbolRef()->SymbolObjectType());
}

std::int32_t TKvnSymbol::S_Get_MainGroupIndex()
{
    return SymbolRef()->MainGroupIndex();
}

void TKvnSymbol::S_Set_MainGroupIndex(std::int32_t Value)
{
    SymbolRef()->SetMainGroupIndex(Value);
}

std::int32_t TKvnSymbol::S_Get_SubGroupIndex()
{
    return SymbolRef()->SubGroupIndex();
}

void TKvnSymbol::S_SetTerminalPositionNumber(std::int32_t Value)
{
    TGdrSymbol* Symbol = SymbolRef();
    // A terminal's position number is kept as its main group index, which has another use on other
    // symbols, so the first symbol type must be terminal.
    if (Symbol->SymbolType1() != st_Terminal)
        RaiseOleError(QStringLiteral("Cannot set position number. Symbol is not a terminal"), this,
                      E_FAIL);
    Symbol->SetMainGroupIndex(Value);
}

KvnPtr<kvn::IKvnReference> TKvnSymbol::S_Get_Reference()
{
    TGdrSymbol* Symbol = SymbolRef();
    // The symbol is loaded into the link before its reference is read. Through Link() this needs
    // an owner drawing.
    Link().GetSymbol(Symbol);
    if (!Symbol->Reference())
        return {};
    return MakeWrapper(QStringLiteral("TKvnReference"), Symbol, OwnerDocumentRef(), Application())
        .Query<kvn::IKvnReference>();
}

bool TKvnSymbol::S_Get_WithReference()
{
    // Read from the link after loading the symbol, not from the symbol directly.
    // S_Set_WithReference relies on this fresh load to check its own work.
    TSymbolLink& L = Link();
    L.GetSymbol(SymbolRef());
    return L.WithRef();
}

void TKvnSymbol::S_Set_WithReference(bool Value)
{
    TGdrSymbol* Symbol = SymbolRef();
    // The change is a round trip: load the symbol into the link, alter the flag there, write the
    // link back to the symbol. Writing without loading first would put the link's earlier contents
    // onto this symbol.
    TSymbolLink& L = Link();
    L.SetCompareData(false);
    L.GetSymbol(Symbol);
    // Set again after the load, so comparing is off when SetSymbol runs, whatever GetSymbol did to
    // the setting.
    L.SetCompareData(false);
    L.SetWithRef(Value);
    L.SetShowAllValid(true);
    L.SetSymbol(Symbol);
    // The symbol may not accept the flag. Reading it back turns a silent refusal into an error for
    // the client.
    if (S_Get_WithReference() != Value)
        RaiseOleError(QStringLiteral("Cannot set WithReference on symbol"), this, E_FAIL);
    if (TDrawing* Drawing = OwnerDrawingRef()) {
        TDocWindow* Window = OwnerDocumentRef();
        // References are brought up to date on the symbol's own page, with or without a window to
        // draw in.
        Drawing->UpdateReference(Window ? Window->DrawControl() : nullptr, true, SymbolPage(), 0,
                                 SymbolPage());
    }
}

bool TKvnSymbol::S_UpdateFromDatabase()
{
    TGdrSymbol* Symbol = SymbolRef();
    TDocWindow* Window = OwnerDocumentRef();
    // The window supplies both the draw control and the current page for the update, so there is
    // no way to run it without one.
    if (!Window)
        RaiseOleError(QStringLiteral("Owner document not set"), nullptr, E_FAIL);
    UpdateSymbolsFromDatabase(Window->DrawControl(), 514, OwnerDrawingRef(), Symbol,
                              Window->CurPage(), nullptr, nullptr);
    // True says that the update was run; it tells nothing about whether the symbol changed.
    return true;
}

QString TKvnSymbol::S_Get_DatafieldText(std::int32_t Index)
{
    TDataFields* Fields = SymbolRef()->DataFields();
    // No field list counts as 0 fields, so the index check comes before the list is used.
    const std::int32_t Count = Fields ? std::int32_t(Fields->Count()) : 0;
    CheckListIndex(Index, Count);
    return Fields->GetItem(Index)->DataStr();
}

std::int32_t TKvnSymbol::S_Get_DatafieldCount()
{
    TDataFields* Fields = SymbolRef()->DataFields();
    return Fields ? std::int32_t(Fields->Count()) : 0;
}

bool TKvnSymbol::S_Get_TermSamePotentialOnBothSides()
{
    return SymbolRef()->TermSamePotentialOnBothSides();
}

bool TKvnSymbol::S_Get_IsTerminal()
{
    return SymbolRef()->SymbolType1() == st_Terminal;
}

void TKvnSymbol::S_Set_IsTerminal(bool Value)
{
    TGdrSymbol* Symbol = SymbolRef();
    // Returns early when nothing changes, which keeps the second type. Setting false on a relay
    // does nothing, while setting false on a terminal makes it a normal symbol.
    if (Value == (Symbol->SymbolType1() == st_Terminal))
        return;
    // A real change also resets the second symbol type to normal, in both directions.
    Symbol->SetSymbolType(Value ? st_Terminal : st_Normal, st_Normal);
}

bool TKvnSymbol::S_IsSameComponent(const KvnPtr<kvn::IKvnSymbol>& Other, std::int32_t Options)
{
    TGdrSymbol* Symbol = SymbolRef();
    // The options are converted first, so a negative value is reported before the other symbol is
    // looked at.
    const Integer Set = ComponentOptions(Options);
    return Symbol->IsSameComponent(SymbolOfIntf(Other), Set);
}

std::int32_t TKvnSymbol::S_Get_LayerNumber()
{
    return SymbolRef()->Lay();
}

// Layer 0 is taken here, unlike through a layer object.
void TKvnSymbol::S_Set_LayerNumber(std::int32_t Value)
{
    TGdrSymbol* Symbol = SymbolRef();
    // The layer is stored as a byte; without the check 256 would end up as layer 0 and -1 as layer
    // 255.
    if (Value < 0 || Value > 255)
        throw ERangeError(QStringLiteral("Range check error"));
    Symbol->SetLay(Byte(Value));
}

bool TKvnSymbol::S_Get_IsElectrical()
{
    // The model keeps the negative form of this flag, so getter and setter both invert it. The
    // mechanical and the mechanical load properties work the same way.
    return !SymbolRef()->NotElectric();
}

void TKvnSymbol::S_Set_IsElectrical(bool Value)
{
    SymbolRef()->SetNotElectric(!Value);
}

bool TKvnSymbol::S_Get_IsMechanical()
{
    return !SymbolRef()->NotMechanic();
}

void TKvnSymbol::S_Set_IsMechanical(bool Value)
{
    SymbolRef()->SetNotMechanic(!Value);
}

bool TKvnSymbol::S_Get_IncludeInMechanicalLoad()
{
    return !SymbolRef()->ExclMechLoad();
}

void TKvnSymbol::S_Set_IncludeInMechanicalLoad(bool Value)
{
    SymbolRef()->SetExclMechLoad(!Value);
}

bool TKvnSymbol::S_Get_IsProtected()
{
    return SymbolRef()->Protect();
}

void TKvnSymbol::S_Set_IsProtected(bool Value)
{
    SymbolRef()->SetProtect(Value);
}

bool TKvnSymbol::S_IsSamePin(std::int32_t Index, const KvnPtr<kvn::IKvnSymbol>& Other,
                             std::int32_t OtherIndex, std::int32_t Options)
{
    TGdrSymbol* Symbol = SymbolRef();
    // Caught here so that the client gets an invalid argument error; ComponentOptions would throw
    // a range error for the same value.
    if (Options < 0)
        RaiseOleError(QStringLiteral("Range check error"), nullptr, E_INVALIDARG);
    TConnection* Mine = ConnectionAt(*Symbol, Index);
    TGdrSymbol* OtherSymbol = SymbolOfIntf(Other);
    // The other symbol is dereferenced for its connection below, so it has to be there before its
    // index can be checked.
    if (!OtherSymbol)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), nullptr, E_FAIL);
    return Mine->IsSamePin(ConnectionAt(*OtherSymbol, OtherIndex), ComponentOptions(Options));
}

bool TKvnSymbol::S_IsConnectionPair(std::int32_t Index1, std::int32_t Index2)
{
    return SymbolRef()->IsConnectionPair(Index1, Index2);
}

bool TKvnSymbol::S_HasSameNameAs(const KvnPtr<kvn::IKvnSymbol>& Other)
{
    TGdrSymbol* Symbol = SymbolRef();
    return Symbol->HasSameNameAs(SymbolOfIntf(Other));
}

// The last argument, the options, has no effect on the answer.
bool TKvnSymbol::S_IsMetaconnected(std::int32_t Index, const KvnPtr<kvn::IKvnSymbol>& Other,
                                   std::int32_t OtherIndex, std::int32_t)
{
    TGdrSymbol* Symbol = SymbolRef();
    return Symbol->IsMetaconnected(Index, SymbolOfIntf(Other), OtherIndex);
}

void TKvnSymbol::S_Set_Quantity(double Value)
{
    SymbolRef()->SetQuantity(Value);
}

KvnPtr<kvn::IKvnComponent> TKvnSymbol::S_Get_Component()
{
    TGdrSymbol* Symbol = SymbolRef();
    if (!Symbol->Component())
        return {};
    // The wrapper is made on the symbol and not on the component object, in the way
    // TKvnComponentSymbols also reaches a component through one of its symbols.
    return MakeWrapper(QStringLiteral("TKvnComponent"), Symbol, OwnerDocumentRef(), Application())
        .Query<kvn::IKvnComponent>();
}

KvnPtr<kvn::IKvnComponentName> TKvnSymbol::S_Get_ComponentName()
{
    return MakeWrapper(QStringLiteral("TKvnComponentName"), SymbolRef(), OwnerDocumentRef(),
                       Application())
        .Query<kvn::IKvnComponentName>();
}

void TKvnSymbol::S_CreateObjectRefID()
{
    SymbolRef()->CreateObjectRefID();
}

bool TKvnSymbol::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    // Cleared first, so a setter called by name returns an empty result. Most branches go through
    // the typed methods, which keeps their inverted flags and checks in one place.
    AResult = QVariant();
    if (Is(AName, "SetIsElectrical"))
        S_Set_IsElectrical(KvnVariantToBool(AParams));
    else if (Is(AName, "SetIsMechanical"))
        S_Set_IsMechanical(KvnVariantToBool(AParams));
    else if (Is(AName, "GetIsElectrical"))
        AResult = S_Get_IsElectrical();
    else if (Is(AName, "GetIsMechanical"))
        AResult = S_Get_IsMechanical();
    else if (Is(AName, "SetIncludeInMechanicalLoad"))
        S_Set_IncludeInMechanicalLoad(KvnVariantToBool(AParams));
    else if (Is(AName, "GetIncludeInMechanicalLoad"))
        AResult = S_Get_IncludeInMechanicalLoad();
    else if (Is(AName, "GetIsProtected"))
        AResult = S_Get_IsProtected();
    else if (Is(AName, "SetIsProtected"))
        S_Set_IsProtected(KvnVariantToBool(AParams));
    else if (Is(AName, "GetTermSamePotentialOnBothSides"))
        AResult = S_Get_TermSamePotentialOnBothSides();
    else if (Is(AName, "GetShowAvailableString"))
        AResult = ShowAvailableString();
    else if (Is(AName, "SymbolType1AsString"))
        AResult = SymbolTypeText(SymbolRef()->SymbolType1());
    else if (Is(AName, "SymbolType2AsString"))
        AResult = SymbolTypeText(SymbolRef()->SymbolType2());
    else if (Is(AName, "SetVisibleByTagData")) {
        const bool Visible = KvnVariantToBool(AParams);
        TGdrSymbol* Symbol = SymbolRef();
        // The objects it changed (the symbol and its wires) become undo items of an open
        // transaction.
        const TBorrowedList<TObjectList> Changed(InUndoTransaction() ? new TObjectList : nullptr);
        Symbol->SetVisibleByTagData(Visible, QChar(Visible ? 32 : 33), Changed.get());
        // Outside a transaction there is no list, and the loop ends before its first step.
        for (int I = 0; Changed && I < Changed->Count(); ++I)
            AddVisibleUndo(dynamic_cast<TStatusObject*>(Changed->Items(I)));
        SetVisibleInUndo(Symbol, Visible);
    } else if (Is(AName, "GetQuantity"))
        AResult = SymbolRef()->Quantity();
    else
        return TKvnStatusPointT::ExecuteByName(AName, AParams, AResult);
    return true;
}

// The symbols still available for this one's component, as the pick window's XML; "(none)" when
// the window cannot be filled.
QString TKvnSymbol::ShowAvailableString()
{
    TGdrSymbol* Symbol = SymbolRef();
    TDrawing* Drawing = OwnerDrawingRef();
    TSymbolTexts* Texts = Symbol->SymbolTexts();
    // A symbol without a name text is still searched for, with an empty name.
    auto* Name = Texts ? dynamic_cast<TNameText*>(Texts->NameText()) : nullptr;
    if (!Drawing)
        return QStringLiteral("(none)");
    // The pick window is a local object used for its content alone: it is filled, turned into a
    // string and destroyed on return.
    TDBFloatingDBPickWindow Window(nullptr);
    if (!FillDBPickWindow(false, &Window, TPoint{}, Symbol,
                          Name ? Name->GetStringFullName() : String(), String(), *Drawing, Symbol,
                          TAvailOptions()))
        return QStringLiteral("(none)");
    return Window.ToString();
}

// --- the symbol list of a figure

TKvnSymbols::TKvnSymbols(TFigurObject* AParent, TDocWindow* ADocument, TDrawing* ADrawing,
                         KvnPtr<IKvnApplication> AApplication)
    : TKvnCollection(nullptr, ADocument, ADrawing, std::move(AApplication)),
      FParentRef(AParent ? AParent->AutomationHandle() : 0)
{}

TKvnSymbols::~TKvnSymbols() = default;

// Makes a collection of a figure's placed symbols followed by its virtual ones. The placed ones
// are noted by handle at this moment, so symbols added to the figure later do not appear. The
// wrapper has no parent, and FVirtuals being set is what tells the other methods that they deal
// with this kind.
KvnPtr<kvn::IKvnSymbols> TKvnSymbols::WithVirtuals(TFigurObject* AFigure, TDocWindow* ADocument,
                                                   TDrawing* ADrawing)
{
    KvnPtr<kvn::IKvnSymbols> Wrapper = MakeAutomationObject<kvn::IKvnSymbols, TKvnSymbols>(
        nullptr, ADocument, ADrawing, AutomationApplication());
    // The factory returns an interface; the object behind it is needed to fill the private
    // members.
    auto* Made = dynamic_cast<TKvnSymbols*>(TKvnAutoObject::FromInterface(Wrapper.Get()));
    Made->FVirtuals = std::make_unique<TSymbols>();
    // A null figure fails the cast and gives an empty collection instead of an error.
    if (auto* Objects = dynamic_cast<TDrawingObjects*>(AFigure); Objects && Objects->Symbols())
        for (int K = 0; K < Objects->Symbols()->Count(); ++K)
            Made->FBorrowed.push_back(Objects->Symbols()->Items(K)->AutomationHandle());
    if (AFigure)
        AFigure->GetVirtualsAsSymbols(Made->FVirtuals.get());
    return Wrapper;
}

KvnPtr<kvn::IKvnSymbols> TKvnSymbols::GetOleWrapper(TFigurObject* AParent, TDocWindow* ADocument,
                                                    TDrawing* ADrawing)
{
    return MakeAutomationObject<kvn::IKvnSymbols, TKvnSymbols>(AParent, ADocument, ADrawing,
                                                               AutomationApplication());
}

// Looked up by handle on each call; null when there was no parent or it is gone.
TFigurObject* TKvnSymbols::Parent() const
{
    return FParentRef ? dynamic_cast<TFigurObject*>(
                            static_cast<TMainObject*>(Handles().Lookup(FParentRef)))
                      : nullptr;
}

// Two cases are kept apart: a parent that cannot be found raises an error, while one that can hold
// no symbols returns null, which S_Get_Count takes as 0.
TSymbols* TKvnSymbols::List() const
{
    TFigurObject* Figure = Parent();
    if (!Figure)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    auto* Objects = dynamic_cast<TDrawingObjects*>(Figure);
    return Objects ? Objects->Symbols() : nullptr;
}

// The handle is the parent's. It is 0 for a collection with virtual symbols and also once the
// parent no longer exists, so a stale handle is not given out.
std::uint32_t TKvnSymbols::Handle() const
{
    return FVirtuals ? 0 : (Parent() ? FParentRef : 0);
}

std::int32_t TKvnSymbols::S_Get_Count()
{
    // Placed and virtual symbols are counted together, 3 and 2 making 5. A placed symbol deleted
    // since then still counts, which keeps the other indices in place.
    if (FVirtuals)
        return std::int32_t(FBorrowed.size()) + std::int32_t(FVirtuals->Count());
    TSymbols* L = List();
    return L ? std::int32_t(L->Count()) : 0;
}

KvnPtr<kvn::IKvnSymbol> TKvnSymbols::S_Get_Item(std::int32_t Index)
{
    // With 3 placed and 2 virtual symbols, 0 to 2 are looked up by handle and 3 and 4 are virtual
    // symbols 0 and 1. The check also covers the case where List() is null, because the count is 0
    // then.
    CheckListIndex(Index, S_Get_Count());
    TMainObject* Symbol = nullptr;
    if (!FVirtuals)
        Symbol = List()->Symbol(Index);
    else if (std::size_t(Index) >= FBorrowed.size())
        Symbol = FVirtuals->Symbol(Index - std::int32_t(FBorrowed.size()));
    else if (!(Symbol = static_cast<TMainObject*>(Handles().Lookup(FBorrowed[std::size_t(Index)]))))
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    // An item of a collection with virtuals gets no parent figure, so S_Delete on it is refused.
    return MakeAutomationObject<kvn::IKvnSymbol, TKvnSymbol>(
        As<TGdrSymbol>(Symbol), OwnerDocumentRef(), OwnerDrawingRef(), Application(),
        FVirtuals ? nullptr : Parent());
}

// Everything is checked before a symbol is made; a type of another project is copied, and a
// type equal to one the project has gives way to it.
KvnPtr<kvn::IKvnSymbol> TKvnSymbols::S_Add(const KvnPtr<kvn::IKvnLibType>& LibType)
{
    CheckArgumentNotNil(LibType.Get());
    TKvnLibType& Given = TKvnLibType::FromIntf(LibType.Get());
    TGdrLibType& Type = Given.CheckInit();
    // The project's types are looked up by name below, so a type without one cannot be matched.
    if (Type.LibName().isEmpty())
        RaiseOleError(QStringLiteral("LibType must have a name"), this, E_FAIL);
    // Adding works on a page's list alone; other figures and collections with virtual symbols have
    // no page to insert into.
    auto* Page = dynamic_cast<TDocPage*>(FVirtuals ? nullptr : Parent());
    if (!Page)
        NotImplemented();
    TDrawing* Drawing = dynamic_cast<TDrawing*>(Page->OwnerDrawing());
    if (!Drawing || !Drawing->LibTypes())
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    TLibTypes& Types = *Drawing->LibTypes();
    // Done on the given type before the copy below, so that the rectangle is already calculated
    // when Copy runs.
    Type.CalculateSymbolRect();
    // A type stays in one project's list: another project's is copied.
    const bool Foreign = Type.Owner() && Type.Owner() != &Types;
    // The match is made on name and file time, so a type with the same name but another time does
    // not pass for equal by name alone.
    TGdrLibType* Used = Types.FindType(Type.LibName(), Type.FileTime(), true, false);
    if (!Used)
        Used = Types.InsertLibType(Foreign ? Type.Copy() : &Type, true);
    auto* Symbol = new TGdrSymbol(Used, true, true);
    // A new symbol of type cable has its connections stripped before it reaches the page.
    if (Symbol->SymbolType1() == st_Cable)
        Symbol->StripConnections();
    // Starts on layer 1, since layer 0 is refused for symbols when set through a layer object. The
    // client moves the symbol from the origin afterwards.
    Symbol->SetLay(1);
    Symbol->SetPosition({0, 0, 0});
    Page->InsertSymbol(Symbol);
    Symbol->UpdateSymbolBox();
    // The project already had an equal type, so the one given was not inserted and its wrapper
    // gives it up. A foreign type is left out of this, as it still belongs to its own project.
    if (!Foreign && Used != &Type)
        Given.GiveUp();
    return MakeAutomationObject<kvn::IKvnSymbol, TKvnSymbol>(Symbol, OwnerDocumentRef(), Drawing,
                                                             Application(), Page);
}

// --- the symbols of a component

TKvnComponentSymbols::TKvnComponentSymbols(TMainObject* AComponent, TDocWindow* ADocument,
                                           TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication)
    : TKvnWrapper(AComponent, ADocument, ADrawing, std::move(AApplication))
{}

// Collected anew on each call, so count and items follow changes in the component. An index is
// good only as long as the component stays the same.
std::vector<TGdrSymbol*> TKvnComponentSymbols::Symbols() const
{
    return ComponentSymbolsOf(KvnObject());
}

std::int32_t TKvnComponentSymbols::S_Get_Count()
{
    return std::int32_t(Symbols().size());
}

KvnPtr<kvn::IKvnSymbol> TKvnComponentSymbols::S_Get_Item(std::int32_t Index)
{
    const std::vector<TGdrSymbol*> List = Symbols();
    // Reported as an invalid argument through an OLE error; the list is taken once, so check and
    // access see the same symbols.
    if (Index < 0 || Index >= std::int32_t(List.size()))
        RaiseOleError(QStringLiteral("Out of range"), this, E_INVALIDARG);
    return MakeAutomationObject<kvn::IKvnSymbol, TKvnSymbol>(
        List[std::size_t(Index)], OwnerDocumentRef(), OwnerDrawingRef(), Application(), nullptr);
}

KvnPtr<kvn::IKvnSymbolsEnumerator> TKvnComponentSymbols::S_GetEnumerator()
{
    // The enumerator gets the same anchor object and keeps its own position, so several can run
    // side by side.
    return MakeAutomationObject<kvn::IKvnSymbolsEnumerator, TKvnSymbolsEnumerator>(
        KvnObject(), OwnerDocumentRef(), OwnerDrawingRef(), Application());
}

// --- the enumerator

TKvnSymbolsEnumerator::TKvnSymbolsEnumerator(TMainObject* AComponent, TDocWindow* ADocument,
                                             TDrawing* ADrawing,
                                             KvnPtr<IKvnApplication> AApplication)
    : TKvnWrapper(AComponent, ADocument, ADrawing, std::move(AApplication))
{}

// Null past the end is how the enumerator notices that it is done. The list is rebuilt per step,
// so symbols added or removed during a walk shift the positions.
TGdrSymbol* TKvnSymbolsEnumerator::At(std::size_t AIndex) const
{
    const std::vector<TGdrSymbol*> List = ComponentSymbolsOf(KvnObject());
    return AIndex < List.size() ? List[AIndex] : nullptr;
}

// FNext is the index of the symbol to come, one ahead of the current one. With two symbols the
// first two calls return true and leave FNext at 2; the third returns false and does not advance,
// so the last symbol stays current.
bool TKvnSymbolsEnumerator::S_MoveNext()
{
    if (!At(FNext))
        return false;
    ++FNext;
    return true;
}

KvnPtr<kvn::IKvnSymbol> TKvnSymbolsEnumerator::S_Get_Current()
{
    // Before the first S_MoveNext there is no current symbol.
    if (FNext == 0)
        return {};
    return MakeAutomationObject<kvn::IKvnSymbol, TKvnSymbol>(
        At(FNext - 1), OwnerDocumentRef(), OwnerDrawingRef(), Application(), nullptr);
}

void TKvnSymbolsEnumerator::S_Next(std::uint32_t Celt, QVariant& Elt, std::uint32_t& Fetched)
{
    // Zero first, so reaching the end is reported by Fetched staying 0 with Elt unchanged. Clients
    // have to ask for one element at a time.
    Fetched = 0;
    if (Celt != 1)
        NotImplemented();
    if (!S_MoveNext())
        return;
    Elt = KvnPtrToVariant(KvnPtr<IDispatchK>(S_Get_Current().Get()));
    Fetched = 1;
}

void TKvnSymbolsEnumerator::S_Skip(std::uint32_t Celt)
{
    // Stops at the end of the list without an error when fewer than Celt symbols are left.
    for (std::uint32_t K = 0; K < Celt && S_MoveNext(); ++K) {
    }
}

// Ties class names to factories, so that code such as MakeWrapper can make these wrappers by name.
// The object arrives as an untyped pointer and is cast without a check: the caller must pass
// exactly the type the factory casts to, a TGdrSymbol for the two symbol names, a TFigurObject for
// the lists and a TMainObject for component symbols.
void RegisterSymbolWrappers()
{
    // Gives no parent figure, so a symbol wrapped under this name cannot be deleted through it.
    // "TKvnPageSymbol" below passes the page as parent for that.
    RegisterWrapperFactory(QStringLiteral("TKvnSymbol"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               return KvnPtr<IUnknownK>(TKvnSymbol::GetOleWrapper(
                                   static_cast<TGdrSymbol*>(AObject), nullptr, nullptr, AWindow));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnPageSymbol"), [](void* AObject, TDocWindow* AWindow,
                                                                KvnPtr<IKvnApplication>) {
        auto* Symbol = static_cast<TGdrSymbol*>(AObject);
        auto* Page = Symbol ? dynamic_cast<TDocPage*>(Symbol->Page()) : nullptr;
        // The page's project is the owner drawing also where no window shows it.
        return KvnPtr<IUnknownK>(
            TKvnSymbol::GetOleWrapper(Symbol, Page, Page ? Page->Drawing() : nullptr, AWindow));
    });
    // A live view of the figure's list: it holds the parent's handle, whereas the variant with
    // virtuals below takes its symbols once.
    RegisterWrapperFactory(QStringLiteral("TKvnSymbols"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               return KvnPtr<IUnknownK>(TKvnSymbols::GetOleWrapper(
                                   static_cast<TFigurObject*>(AObject), AWindow, nullptr));
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnSymbolsWithVirtuals"), [](void* AObject,
                                                                         TDocWindow* AWindow,
                                                                         KvnPtr<IKvnApplication>) {
        auto* Figure = static_cast<TFigurObject*>(AObject);
        // The project is taken from the figure, and a null figure leads to an empty collection.
        return KvnPtr<IUnknownK>(TKvnSymbols::WithVirtuals(
            Figure, AWindow, Figure ? dynamic_cast<TDrawing*>(Figure->OwnerDrawing()) : nullptr));
    });
    // Uses the application it is given and falls back to the process-wide one; the other factories
    // here leave that argument unused.
    RegisterWrapperFactory(QStringLiteral("TKvnComponentSymbols"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApp) {
                               return MakeAutomationObject<IUnknownK, TKvnComponentSymbols>(
                                   static_cast<TMainObject*>(AObject), AWindow, nullptr,
                                   AApp ? std::move(AApp) : AutomationApplication());
                           });
}

} // namespace kvn
