/*
 * Implements the drawn symbol, which is built on a shared, reference-counted library type and
 * holds its own copies of the type's texts, data fields, pins and reference. Changes to names and
 * groups are passed to the page through PageLink, while the notes on reference state and geometry
 * are given next to the changes that call for them. Changing the symbol type reworks the pins,
 * texts and reference together. Binding to a list of library types may exchange the type, after
 * which the data fields are reconnected to it by position. The group index packs two 16-bit
 * numbers, which also serve as default pens of a branch.
 */
#include "symbols/Symbol.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/PenColors.h"
#include "foundation/Quantities.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/TextUtils.h"
#include "model/FigurObject.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/ListReceivers.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/DataField.h"
#include "symbols/DataFieldServices.h"
#include "symbols/DataFields.h"

#include <QLoggingCategory>

#include <atomic>
#include <memory>
#include <mutex>

Q_LOGGING_CATEGORY(lcSymbols, "mrl.symbols.symbol")

namespace {

TCurrentContactRefHook GContactRefHook;
bool GPinTextsInUse = true;
// Held while a new symbol marks its library type used or copies the type's fields.
std::mutex LibTypeCopyLock;

// Both ends are included, and the result follows the order of the enum's values, so a type
// inserted between two others joins the sets built here.
TSymbolTypeSet TypeRange(TSymbolType AFrom, TSymbolType ATo)
{
    TSymbolTypeSet S;
    for (int T = AFrom; T <= ATo; ++T)
        S.Include(TSymbolType(T));
    return S;
}

} // namespace

const TSymbolTypeSet& OnePointSymbolTypes()
{
    static const TSymbolTypeSet S{st_Signal, st_WireNumber, st_TestPoint, st_MultiSignal};
    return S;
}

const TSymbolTypeSet& RefTypeLockedSymbolTypes()
{
    static const TSymbolTypeSet S = TypeRange(st_Relay, st_Reference) +
                                    TSymbolTypeSet{st_Signal,      st_WireNumber, st_TestPoint,
                                                   st_MultiSignal, st_Insertion,  st_LineConnect};
    return S;
}

TSymbolTypeSet GetRelatedSymbolTypes(TSymbolType AType)
{
    switch (AType) {
    case st_Relay:
        return {st_Relay, st_Open, st_Close, st_Switch};
    case st_Open:
    case st_Close:
    case st_Switch:
        return TypeRange(st_Relay, st_WithRef);
    case st_MasterRef:
    case st_WithRef:
        return TypeRange(st_Open, st_WithRef);
    case st_Plc:
    case st_PlcRef:
        return {st_Plc, st_PlcRef};
    case st_Signal:
    case st_Terminal:
    case st_Cable:
    case st_WireNumber:
    case st_TestPoint:
    case st_MultiSignal:
    case st_Insertion:
    case st_LineConnect:
    case st_Branch:
    case st_BusBar:
        return {AType};
    default:
        // A type without a case of its own is related to the whole range from st_Normal to
        // st_None, so a type newly added to the enum falls in here until it gets a case.
        return TypeRange(st_Normal, st_None);
    }
}

bool PinTextsInUse()
{
    return GPinTextsInUse;
}

void SetPinTextsInUse(bool Value)
{
    GPinTextsInUse = Value;
}

void SetCurrentContactRefHook(TCurrentContactRefHook AHook)
{
    // An empty hook removes the present one; CurrentContactRefState then answers with a
    // default-built state.
    GContactRefHook = std::move(AHook);
}

bool HasCurrentContactRefHook()
{
    return bool(GContactRefHook);
}

TContactRefState CurrentContactRefState()
{
    return GContactRefHook ? GContactRefHook() : TContactRefState{};
}

// ---- TSymbolHitData

TSymbolHitData::TSymbolHitData()
    : FNewLines(new TLines(8)), FOldJoins(new TJoins(8)), FOldLines(new TLines(8))
{}

// The lists belong to the hit data, but the lines and joins in them do not, so only the lists
// themselves are freed. FAddJoinCons may be null.
TSymbolHitData::~TSymbolHitData()
{
    FOldLines->FreeKeepObjects();
    FNewLines->FreeKeepObjects();
    FOldJoins->FreeKeepObjects();
    if (FAddJoinCons)
        FAddJoinCons->FreeKeepObjects();
}

// Drops the noted new lines that ALines no longer contains; a null ALines drops them all. The walk
// goes downwards so that a removal does not disturb the entries still to be tested, and the list
// is packed once at the end, only if something was removed.
void TSymbolHitData::CheckNewLines(const TLines* ALines)
{
    bool Removed = false;
    for (int I = FNewLines->Count() - 1; I >= 0; --I)
        if (!ALines || ALines->IndexOf(FNewLines->TKvnObjectList::Items(I)) < 0) {
            FNewLines->Delete(I);
            Removed = true;
        }
    if (Removed)
        FNewLines->Pack();
}

// ---- TGdrSymbol: creation, copy, freeing

std::uint64_t TGdrSymbol::NextSerial()
{
    static std::atomic<std::uint64_t> Last{0};
    // Numbering starts at 1, so 0 is not handed out at the start. Relaxed order is enough because
    // only the uniqueness of the number matters, not its order relative to other memory writes.
    return Last.fetch_add(1, std::memory_order_relaxed) + 1;
}

TGdrSymbol::TGdrSymbol(TGdrLibType* ALibType, bool WithConnections, bool WithReference)
    : TGdrSymbol(ALibType, WithConnections, WithReference, true, true)
{}

// The unnamed tag only selects this overload and is not read. Data fields and the other parts are
// still taken from the type, but not its texts.
TGdrSymbol::TGdrSymbol(TGdrLibType* ALibType, bool WithConnections, bool WithReference, TTypeTexts)
    : TGdrSymbol(ALibType, WithConnections, WithReference, true, false)
{}

TGdrSymbol::TGdrSymbol(TGdrLibType* ALibType, bool WithConnections, bool WithReference,
                       bool WithParts, bool WithTexts)
    : TStatusPoint({0, 0, 0}, 0)
{
    // A symbol made where a freed one stood must not be taken for it.
    NoteReferenceStateChanged();
    SetLibType(ALibType);
    FAltPenIndex = PenColor(Co_Black);
    if (ALibType) {
        // The type is shared by the symbols that the pages of a load make side by side: its
        // used mark is written only when it changes, and its fields flagged for the copy by one
        // symbol at a time (a second symbol's copy took the type's texts once the first had
        // flagged them back).
        if (!ALibType->IsUsed())
            ALibType->SetUsed(true);
        if (WithParts && WithTexts)
            AddLibTypeTexts();
        if (WithParts && ALibType->HasDataFields()) {
            const std::lock_guard shared(LibTypeCopyLock);
            const TFigureDataFieldServices& S = DataFieldServices();
            TDataFields* Fields = ALibType->DataFields();
            S.SetSymbolField(Fields, true);
            // Takes the flag back from the type's fields even when the copying throws. It is
            // declared after the lock and therefore destroyed before it, so the flag is already
            // cleared when the next symbol gets the lock.
            struct TBack {
                const TFigureDataFieldServices& S;
                TDataFields* F;
                ~TBack() { S.SetSymbolField(F, false); }
            } Back{S, Fields};
            FDataFields = ALibType->DataFieldList()->CopyFields();
            S.SetShowData(FDataFields->DataFieldList(), true);
        }
        FSymbolType1 = ALibType->SymbolType1();
        FSymbolType2 = ALibType->SymbolType2();
        SetNotMechanic(ALibType->NotMechanic());
        SetNotElectric(ALibType->NotElectric());
        if (WithParts && WithReference)
            if (TReference* Ref = ALibType->Reference(); Ref && Ref->Active())
                SetReference(Ref->Copy());
        // Without WithConnections the symbol gets an empty pin list with room for as many pins as
        // the type has.
        if (WithParts && ALibType->HasConnections()) {
            FConnections = WithConnections ? ALibType->CopyConnectionsToSymbol()
                                           : new TConnections(ALibType->Connections()->Count());
            FConnections->SetSymbol(this);
        }
        // A copy takes the box of the symbol it copies; the reader's form (no texts) gets its
        // box when the block ends (UpdateSymbolBox), from the pins the file gave it.
        if (WithParts && WithTexts)
            FSymbolBox = ALibType->CalculateVisibleSymbolRect(nullptr, FState);
        NoteNonLineGeometryChanged();
    }
    // Cables and branches start with quantity 0, everything else with 1. This stands outside the
    // block so that a symbol made without a library type gets its quantity too.
    EncodeQuantity(FQuantity, FSymbolType1 == st_Cable || FSymbolType1 == st_Branch ? 0 : 1);
}

TGdrSymbol::~TGdrSymbol()
{
    NoteReferenceStateChanged();
    // A temporary component is the symbol's own; a registered one only loses its member.
    if (FComponent) {
        if (FComponent->IsTemporary())
            delete FComponent;
        else
            FComponent->RemoveSymbol(this);
    }
    delete FSymbolTexts;
    delete FDataFields;
    delete FConnections;
    delete FReference;
    delete FObjectRef;
    // The type is shared with other symbols, so the symbol only gives up its count and does not
    // delete it.
    if (FLibType)
        FLibType->ReleaseRefCount(true);
    delete FApplicationData;
}

TGdrSymbol* TGdrSymbol::Copy() const
{
    // The library's texts, pins and reference would only be replaced by this symbol's copies.
    auto* R = new TGdrSymbol(FLibType, true, true, false, false);
    // Frees the half-built copy if one of the following copies throws; release at the end hands it
    // to the caller.
    std::unique_ptr<TGdrSymbol> Guard(R);
    R->FDrawOrder = FDrawOrder;
    if (FApplicationData) {
        R->FApplicationData = new TApplicationData;
        R->FApplicationData->Assign(FApplicationData);
    }
    if (FScale)
        R->FScale = std::make_unique<double>(*FScale);
    R->FQuantity = FQuantity;
    R->FDirection = FDirection;
    if (FSymbolTexts) {
        R->FSymbolTexts = FSymbolTexts->Copy();
        R->FSymbolTexts->SetOwner(R);
    }
    if (FReference)
        R->SetReference(FReference->Copy());
    if (FDataFields)
        R->FDataFields = FDataFields->CopyFields();
    if (FConnections) {
        R->FConnections = FConnections->Copy();
        R->FConnections->SetSymbol(R);
    }
    R->FLay = FLay;
    R->LStatus = LStatus;
    R->X = X;
    R->Y = Y;
    R->Z = Z;
    // The box and, further down, the state are written as fields. Going through SetState would
    // compute the box again instead of taking over the one already known.
    R->FSymbolBox = FSymbolBox;
    R->FAltPenWidth = FAltPenWidth;
    R->FAltPenIndex = FAltPenIndex;
    R->FSymbolType1 = FSymbolType1;
    R->FSymbolType2 = FSymbolType2;
    R->FOrientation = FOrientation;
    R->FGroupIndex = FGroupIndex;
    R->FState = FState;
    R->FObjGrpID = FObjGrpID;
    // The copy does not join a registered component. It gets a temporary one of its own, and the
    // destructor frees temporary components along with their symbol.
    if (FComponent)
        R->FComponent = FComponent->CopyTemporary();
    return Guard.release();
}

// Takes over another symbol's values in place. Texts, pins and data fields are matched pair by
// pair and receive values, so pointers to these objects stay good as long as the symbol type does
// not change. A source that is not a symbol gives only what the base class copies.
void TGdrSymbol::CopyParms(const TMainObject* ASymbol)
{
    const TGeometryOwnerScope Own(this);
    TStatusPoint::CopyParms(ASymbol);
    const auto* S = dynamic_cast<const TGdrSymbol*>(ASymbol);
    if (!S)
        return;
    // The entries are copied only when both symbols have application data; otherwise this symbol's
    // state is left as it is.
    if (FApplicationData && S->FApplicationData) {
        FApplicationData->Clear();
        FApplicationData->Assign(S->FApplicationData);
    }
    SetScale(S->Scale());
    SetStrechX(S->StrechX());
    FQuantity = S->FQuantity;
    SetLibType(S->FLibType);
    if (FSymbolTexts && S->FSymbolTexts)
        for (Integer T = tt_SymbolName; T <= tt_SymbolFunction; ++T) {
            TGdrText* Mine = FSymbolTexts->GetSymbText(T);
            const TGdrText* Theirs = S->FSymbolTexts->GetSymbText(T);
            if (Mine && Theirs)
                Mine->CopyParms(Theirs);
        }
    // Pins are matched by index, which has a meaning only for equal counts; with different counts
    // they are left alone. The data fields below follow the same rule.
    if (FConnections && S->FConnections && FConnections->Count() == S->FConnections->Count())
        for (int I = 0; I < FConnections->Count(); ++I)
            FConnections->GetItem(I)->CopyParms(S->FConnections->GetItem(I));
    TTexts* Mine = FieldTexts();
    TTexts* Theirs = S->FieldTexts();
    if (Mine && Theirs && Mine->Count() == Theirs->Count())
        for (int I = 0; I < Mine->Count(); ++I)
            DataFieldServices().TakeValueOver(Mine->Items(I), Theirs->Items(I));
    FDirection = S->FDirection;
    FLay = S->FLay;
    FSymbolBox = S->FSymbolBox;
    NoteNonLineGeometryChanged();
    FAltPenWidth = S->FAltPenWidth;
    FAltPenIndex = S->FAltPenIndex;
    // Goes through the method because a different type needs other pins, texts and reference. If
    // both types are already equal it returns at once, and this symbol's own reference stays.
    SetSymbolType(S->FSymbolType1, S->FSymbolType2);
    FOrientation = S->FOrientation;
    FState = S->FState;
    FObjGrpID = S->FObjGrpID;
    FGroupIndex = S->FGroupIndex;
}

// An estimate in bytes. It is summed in 64 bits and cut off at 2147483647, so a very large total
// cannot turn negative in the int result.
int TGdrSymbol::SizeIs() const
{
    Int64 Size = sizeof(TGdrSymbol);
    if (FApplicationData) {
        Size += sizeof(TApplicationData);
        for (int I = 0; I < FApplicationData->Count(); ++I)
            Size += FApplicationData->Strings(I).size() + 9;
    }
    if (FScale)
        Size += 8;
    if (FStrechX)
        Size += 8;
    if (FSymbolTexts)
        Size += FSymbolTexts->SizeIs();
    if (FReference)
        Size += FReference->SizeIs();
    if (TTexts* Fields = FieldTexts())
        Size += Fields->SizeIs();
    if (FConnections)
        Size += FConnections->SizeIs();
    if (FObjectRef)
        Size += FObjectRef->SizeIs();
    return int(std::min<Int64>(Size, 2147483647));
}

String TGdrSymbol::GetDebugString() const
{
    try {
        String S = QStringLiteral("<%1>").arg(GetSymbolTypeName(FSymbolType1));
        if (FSymbolTexts)
            S += FSymbolTexts->StringFullNameSubNameBasicFormat();
        S += QStringLiteral(" (Grp%1) ").arg(MainGroupIndex());
        if (HasConnections()) {
            QStringList Pins;
            for (int I = 0; I < FConnections->Count(); ++I)
                Pins << FConnections->GetItem(I)->PinName();
            S += QLatin1Char(':') + Pins.join(QLatin1Char(','));
        }
        if (FReference)
            S += QStringLiteral("|ref=") + FReference->RefText();
        return S;
    } catch (...) {
        return QStringLiteral("(error)");
    }
}

// ---- the page

ISymbolPage* TGdrSymbol::PageLink() const
{
    // Every drawn symbol asks; the cross-cast to the interface is a walk of the class tree.
    return CachedCast<ISymbolPage>(FPage);
}

void TGdrSymbol::Changed()
{
    if (ISymbolPage* P = PageLink())
        P->Changed();
}

void TGdrSymbol::NameChanged()
{
    // The cached extent is marked invalid before the page is told, so a page that asks for it
    // while handling the change does not find the old one still marked valid.
    FExtentValid = false;
    if (ISymbolPage* P = PageLink())
        P->SymbolNameChanged(this);
}

void TGdrSymbol::NameFormsChanged()
{
    if (ISymbolPage* P = PageLink())
        P->SymbolNameFormsChanged(this);
}

// Takes ownership of Value and frees the texts held before, unless it is the same object. The page
// is told in both cases.
void TGdrSymbol::SetSymbolTexts(TSymbolTexts* Value)
{
    if (Value != FSymbolTexts)
        delete FSymbolTexts;
    FSymbolTexts = Value;
    NameFormsChanged();
}

TSymbolTexts* TGdrSymbol::TextsToFill()
{
    if (FSymbolTexts)
        return FSymbolTexts;
    const TSymbolTexts* Texts = FLibType ? FLibType->SymbolTexts() : nullptr;
    // Without texts in the library there is no slot layout to follow, so an empty list is enough.
    if (!Texts || Texts->Count() == 0) {
        SetSymbolTexts(new TSymbolTexts(4));
        return FSymbolTexts;
    }
    // A list of the type's copies: its capacity, its slots (a signal keeps only its name). The
    // owner is set while there is no slot to visit.
    const bool Signal = FLibType->SymbolType1() == st_Signal;
    FSymbolTexts = new TSymbolTexts(Signal ? 4 : Texts->Capacity());
    FSymbolTexts->SetOwner(this);
    // The empty slots let each text go to the index it has in the type. RelayTexts later pairs the
    // symbol's texts with the type's by exactly that index.
    for (int I = 0; !Signal && I < Texts->Count(); ++I)
        FSymbolTexts->TKvnObjectList::Add(nullptr);
    NameFormsChanged();
    return FSymbolTexts;
}

TCommandManager* TGdrSymbol::CommandManager() const
{
    ISymbolPage* P = PageLink();
    return P ? P->PageCommandManager() : nullptr;
}

TObject* TGdrSymbol::OwnerDrawing() const
{
    ISymbolPage* P = PageLink();
    return P ? P->PageOwnerDrawing() : nullptr;
}

// ---- IConnectionSymbol

String TGdrSymbol::SymbolNameSubName() const
{
    return FSymbolTexts ? FSymbolTexts->StringNameSubName() : String();
}

TConnections* TGdrSymbol::LibTypeConnections() const
{
    return FLibType ? FLibType->Connections() : nullptr;
}

bool TGdrSymbol::TermSamePotentialOnBothSides() const
{
    // The second type decides here: a terminal that stands for another kind of component, such as
    // st_Relay, does not count.
    return FSymbolType1 == st_Terminal && (FSymbolType2 == st_Normal || FSymbolType2 == st_None);
}

bool TGdrSymbol::IsSameComponent(const IConnectionSymbol* ASymbol, Integer AOptions) const
{
    const auto* Other = dynamic_cast<const TGdrSymbol*>(ASymbol);
    return Other && IsSameComponent(Other, AOptions);
}

bool TGdrSymbol::MarkArticleBlank() const
{
    return !FSymbolTexts || IsBlank(FSymbolTexts->Article());
}

// ---- properties

TColor TGdrSymbol::AltPenIndex2()
{
    if (FSymbolType1 != st_Branch)
        return PenColor(Co_Black);
    // The value -1 means not read yet. The first request loads colour and width together, and
    // later ones use the fields.
    if (FBranchAltColorIndex == TColor(-1))
        LoadBranchPens();
    return FBranchAltColorIndex;
}

Integer TGdrSymbol::AltPenWidth2()
{
    if (FSymbolType1 != st_Branch)
        return 0;
    if (FBranchAltPenWidth == -1)
        LoadBranchPens();
    return FBranchAltPenWidth;
}

void TGdrSymbol::SetAltPenIndex2(TColor Value)
{
    // The comparison also loads both pens if that has not happened yet, so the write below stores
    // the new colour together with the width in force.
    if (FSymbolType1 != st_Branch || Value == AltPenIndex2())
        return;
    FBranchAltColorIndex = Value;
    WriteBranchPens();
}

void TGdrSymbol::SetAltPenWidth2(Integer Value)
{
    if (FSymbolType1 != st_Branch || Value == AltPenWidth2())
        return;
    FBranchAltPenWidth = Value;
    WriteBranchPens();
}

// With application data the stored entries count, and the group index only supplies their
// defaults. Without it the group index is read directly, the sub group as colour and the main
// group as width: a group index of 0x00040003 gives colour 4 and width 3.
void TGdrSymbol::LoadBranchPens()
{
    if (FApplicationData) {
        FBranchAltColorIndex = TColor(
            FApplicationData->ReadInteger(String(), QStringLiteral("AltCol"), SubGroupIndex()));
        FBranchAltPenWidth =
            FApplicationData->ReadInteger(String(), QStringLiteral("AltPenWd"), MainGroupIndex());
    } else {
        FBranchAltColorIndex = TColor(SubGroupIndex());
        FBranchAltPenWidth = MainGroupIndex();
    }
}

void TGdrSymbol::WriteBranchPens()
{
    if (!FApplicationData)
        FApplicationData = new TApplicationData;
    FApplicationData->WriteInteger(String(), QStringLiteral("AltCol"), Integer(AltPenIndex2()));
    FApplicationData->WriteInteger(String(), QStringLiteral("AltPenWd"), AltPenWidth2());
}

// The new type is counted before the old one is released. ConnsWithRef is only switched on here;
// changing to a type without it leaves the symbol's flag as it was.
void TGdrSymbol::SetLibType(TGdrLibType* Value)
{
    if (Value == FLibType)
        return;
    TGdrLibType* Old = FLibType;
    FLibType = Value;
    if (Value) {
        Value->AddRefCount();
        if (Value->ConnsWithRef())
            SetConnsWithRef(true);
    }
    if (Old)
        Old->ReleaseRefCount(true);
}

void TGdrSymbol::SetState(Integer Value)
{
    if (Value == FState)
        return;
    FState = Value;
    // The visible box depends on the state, which the constructor also passes to the type when it
    // first computes the box.
    UpdateSymbolBox();
}

double TGdrSymbol::Quantity() const
{
    return DecodeQuantity(FQuantity);
}

void TGdrSymbol::SetQuantity(double Value)
{
    EncodeQuantity(FQuantity, Value);
}

// A terminal may stand for another kind of component, and its references then follow that kind:
// st_Terminal with st_Relay gives st_Relay, while st_Terminal with st_None gives st_Terminal. For
// other symbols the second type is ignored.
TSymbolType TGdrSymbol::ReferenceSymbolType() const
{
    return FSymbolType1 == st_Terminal && FSymbolType2 != st_None ? FSymbolType2 : FSymbolType1;
}

String TGdrSymbol::StringSymbolType() const
{
    return SymbolTypesText(FSymbolType1, FSymbolType2);
}

void TGdrSymbol::SetStringSymbolType(const String& Value)
{
    // Both types are written directly as fields, so the pins, texts and reference are not adapted
    // as they are in SetSymbolType.
    SymbolTypesFromText(Value, FSymbolType1, FSymbolType2);
}

// The symbol becomes the owner of Value, and null is allowed. Freeing a reference already held is
// the work of DropReference, not of this method.
void TGdrSymbol::SetReference(TReference* Value)
{
    const TGeometryOwnerScope Own(this);
    if (FReference != Value)
        NoteReferenceStateChanged();
    FReference = Value;
    // The search grids file the reference's text.
    NoteNonLineGeometryChanged();
    if (Value)
        Value->SetOwner(this);
}

void TGdrSymbol::DropReference()
{
    // Noted only when there is a reference to lose, so dropping nothing leaves the reference state
    // unmarked.
    if (FReference)
        NoteReferenceStateChanged();
    delete FReference;
    FReference = nullptr;
}

bool TGdrSymbol::CarriesReferences() const
{
    // A reference object of type rt_None counts as no reference. Pins that carry references of
    // their own are enough without one.
    return (FReference && FReference->RefType() != rt_None) || ConnsWithRef();
}

void TGdrSymbol::SetMainGroupIndex(Integer Value)
{
    // The value must fit in 16 bits with its sign: 40000 is stored as 32767. Only the low half is
    // replaced, so setting 7 in 0x00020005 gives 0x00020007 and the sub group stays 2.
    const Integer V = std::clamp<Integer>(Value, -32768, 32767);
    FGroupIndex = Integer((Cardinal(FGroupIndex) & 0xFFFF0000u) | (Cardinal(V) & 0xFFFFu));
    if (ISymbolPage* P = PageLink())
        P->SymbolMainGroupIndexChanged(this);
}

void TGdrSymbol::SetSubGroupIndex(Integer Value)
{
    const Integer V = std::clamp<Integer>(Value, -32768, 32767);
    // The sub group is the high half: setting 3 beside main group 5 gives 0x00030005. The mask
    // before the shift keeps the sign bits of a negative value from being lost in the wrong place,
    // and the page is not told, unlike for the main group.
    FGroupIndex = Integer((Cardinal(FGroupIndex) & 0xFFFFu) | ((Cardinal(V) & 0xFFFFu) << 16));
}

bool TGdrSymbol::MultiSymbolName() const
{
    if (!HasSymbolTexts())
        return false;
    const String Name = FSymbolTexts->Name();
    // A comma in the name means that it lists several names, as in K1,K2.
    return !IsBlank(Name) && Name.contains(QLatin1Char(','));
}

IElComponentCharacteristicsPtr TGdrSymbol::ComponentCharacteristics() const
{
    return IElComponentCharacteristicsPtr(new TSymbolComponentCharacteristica(this));
}

// ---- type and library binding

void TGdrSymbol::SetSymbolType(TSymbolType ASymbolType1, TSymbolType ASymbolType2)
{
    // st_Ignore as second type means that the present one is kept, so it counts as no change.
    if (ASymbolType1 == FSymbolType1 && (ASymbolType2 == FSymbolType2 || ASymbolType2 == st_Ignore))
        return;
    if (OnePointSymbolTypes().Contains(ASymbolType1)) {
        if (!FConnections)
            FConnections = new TConnections(1);
        FConnections->MakeSinglePin(Position(), this);
        // A multi-signal keeps all its texts, the other one-point types only the name. The name is
        // copied before the old texts are freed, because it is freed with them.
        if (ASymbolType1 != st_MultiSignal && FSymbolTexts) {
            const TGdrText* Name = FSymbolTexts->NameText();
            auto* Kept = new TSymbolTexts(4);
            if (Name)
                Kept->SetNameText(Name->Copy());
            delete FSymbolTexts;
            FSymbolTexts = Kept;
            FSymbolTexts->SetOwner(this);
        }
    } else {
        // Pins of a non-electric symbol are marked as such, and the mark is taken back when the
        // symbol becomes electric again.
        if (FConnections)
            FConnections->SetElectrical(ASymbolType1 != st_NoneElectric);
        if (ASymbolType1 == st_Branch) {
            delete FSymbolTexts;
            FSymbolTexts = nullptr;
        }
    }
    FSymbolType1 = ASymbolType1;
    // The reference was made for the former type. It is dropped here and created again below, once
    // both type fields have their final values.
    DropReference();
    if (ASymbolType2 != st_Ignore)
        FSymbolType2 = ASymbolType2;
    // Only a terminal keeps a second type. Turning a terminal with st_Relay into a signal
    // therefore leaves st_None behind, even when the caller passed st_Ignore.
    if (FSymbolType1 != st_Terminal)
        FSymbolType2 = st_None;
    AutoCreateReference(true);
    // The texts may have been replaced or dropped, and a signal's name reads differently.
    NameFormsChanged();
}

bool TGdrSymbol::CurrentPathSymbol() const
{
    const TDefsObject* D = Defs();
    // The settings object decides which types count; without one a fixed set is used. The cast is
    // needed because the getter is not const.
    const TSymbolTypeSet Set =
        D ? const_cast<TDefsObject*>(D)->CurrentPathSymbols() : TSymbolTypeSet::FromMask(0x20089);
    return Set.Contains(FSymbolType1);
}

void TGdrSymbol::ChangeLibType(bool TextsPos, TGdrLibType* ALibType)
{
    if (!ALibType)
        return;
    // The type is exchanged first because the box is computed from it. The texts stay where they
    // are unless TextsPos asks for the layout of the new type.
    SetLibType(ALibType);
    UpdateSymbolBox();
    if (TextsPos)
        RelayTexts(ALibType);
}

void TGdrSymbol::RelayTexts(const TGdrLibType* ALibType)
{
    const TSymbolTexts* Model = ALibType->SymbolTexts();
    const T3DLongPoint Pos = Position();
    // Gives a text the model's look and its place relative to the symbol, then turns and mirrors
    // it as the symbol is. The order matters: the model describes the unturned, unmirrored symbol,
    // so the text must stand there before the rotation, and the mirrors come last.
    const auto Lay = [&](TGdrText* T, const TGdrText* M) {
        T->CopyTextParms(M, false);
        T->SetPosition(Offset3DPointCopy(Pos, true, M->Position()));
        if (FDirection != 0)
            T->OffsetRotate(FOrientation, FDirection, Pos);
        if (VMirrored())
            MirrorText(true, T);
        if (HMirrored())
            MirrorText(false, T);
    };
    if (FSymbolTexts && Model)
        for (int I = 0; I < std::min(FSymbolTexts->Count(), Model->Count()); ++I) {
            TGdrText* T = FSymbolTexts->Items(I);
            const TGdrText* M = Model->Items(I);
            // Either list may have empty slots, and such a pair is skipped.
            if (T && M)
                Lay(T, M);
        }
    // A signal's reference text takes its layout from the type text of the library type, since it
    // is not among the symbol's own texts.
    if (FSymbolType1 == st_Signal && FReference && Model)
        if (auto* RefText = dynamic_cast<TGdrText*>(FReference->RefObject()))
            if (const TGdrText* TypeText = Model->TypeText())
                Lay(RefText, TypeText);
}

namespace {

// Two library types of one content, whether or not their data fields were linked to a
// project's data: the link gives a field the computed flag of its number, so a type linked in
// one project and its copy not yet linked in another differ only there.
bool SameLibTypeContent(const TGdrLibType& A, const TGdrLibType& B)
{
    if (A.ObjCompare(&B))
        return true;
    const TDataFields* FA = A.DataFields();
    const TDataFields* FB = B.DataFields();
    if (!FA || !FB || FA->Count() != FB->Count())
        return false;
    // The flags are aligned on a copy, so neither of the two compared types is changed.
    const std::unique_ptr<TGdrLibType> Like(B.Copy());
    TDataFields* FL = Like->DataFields();
    if (!FL || FL->Count() != FA->Count())
        return false;
    bool Differs = false;
    for (int I = 0; I < FA->Count(); ++I) {
        const TDataField* DA = FA->GetItem(I);
        TDataField* DL = FL->GetItem(I);
        if (!DA || !DL || DA->DataNo() != DL->DataNo())
            return false;
        // Gives the copied field the computed flag of its partner and leaves its other bits alone.
        // Fields with different numbers cannot be partners, so the types then count as different.
        const Word Linked = Word(DA->DataStatus() & ds_Computed);
        if ((DL->DataStatus() & ds_Computed) != Linked) {
            DL->SetDataStatus(Word((DL->DataStatus() & ~ds_Computed) | Linked));
            Differs = true;
        }
    }
    // If no flag had to be changed, the copy would compare just as B did above, and that
    // comparison has already failed.
    return Differs && A.ObjCompare(Like.get());
}

} // namespace

// Returns the type from LibTypes that stands for L, adding a copy of L when none fits. L itself
// keeps its name, fields and place; the caller must bind the symbol to the result.
TGdrLibType* TGdrSymbol::BindLibType(TGdrLibType* L, TLibTypes* LibTypes, IDataLink* DataLink)
{
    // Dynamic cables and terminals skip the search and get a copy of their own. For the others an
    // equal file time is enough, but 0 means that no time is known, and then the content decides.
    if (FSymbolType1 != st_DynCable && FSymbolType1 != st_DynTerm)
        if (TGdrLibType* T = LibTypes->FindType(L->LibName(), 0, true, true))
            if ((T->FileTime() == L->FileTime() && L->FileTime() != 0) ||
                SameLibTypeContent(*T, *L))
                return T;
    TGdrLibType* C = L->Copy();
    if (TGdrLibType* T2 = LibTypes->FindType(C->LibName(), 0, false, true)) {
        // Two different types may not share a name, so the older one gets a generation name: with
        // times 200 in the list and 100 in the copy, the copy is renamed; with 100 and 200, the
        // listed one is. A copy without a time always gives way. This happens before the copy is
        // added.
        if (C->FileTime() == 0 || T2->FileTime() > C->FileTime())
            LibTypes->MakeGenerationName(C);
        else
            LibTypes->MakeGenerationName(T2);
    }
    if (DataLink && C->HasDataFields())
        DataLink->LinkDataFields(C->DataFields());
    LibTypes->DoAdd(C);
    return C;
}

void TGdrSymbol::CheckAndInsertLibType(TLibTypes* LibTypes, IDataLink* DataLink)
{
    if (!LibTypes || !FLibType)
        return;
    SetLibType(BindLibType(FLibType, LibTypes, DataLink));
    // The symbol's fields must now refer to the fields of the type just bound, which may be a
    // different object.
    ReconnectDataFields();
}

// Calls AStep for each data field of the symbol with the library field at the same index. Surplus
// fields on either side are passed over, and nothing happens when one side has no fields.
void TGdrSymbol::PairDataFields(const std::function<void(TGdrText*, const TGdrText*)>& AStep)
{
    TTexts* Mine = FieldTexts();
    TTexts* Lib =
        FLibType && FLibType->HasDataFields() ? &FLibType->DataFieldList()->FieldTexts() : nullptr;
    if (!Mine || !Lib)
        return;
    for (int I = 0; I < std::min(Mine->Count(), Lib->Count()); ++I)
        AStep(Mine->Items(I), Lib->Items(I));
}

void TGdrSymbol::ReconnectDataFields()
{
    PairDataFields([](TGdrText* F, const TGdrText* L) { DataFieldServices().Reconnect(F, L); });
}

void TGdrSymbol::RelinkDataFields()
{
    PairDataFields([](TGdrText* F, const TGdrText* L) { DataFieldServices().Relink(F, L); });
}

void TGdrSymbol::SetLibTypeUsed()
{
    if (FLibType)
        FLibType->SetUsed(true);
    if (TDataFields* F = DataFields())
        DataFieldServices().SetLibTypesUsed(F);
    // The reference's contact figure is a library type too: a save writes only marked ones.
    if (FReference)
        FReference->SetLibTypeUsed();
}

void TGdrSymbol::FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList)
{
    // The first test keeps a null ALibType from matching symbols that have no type. The list is
    // created at the first find, so a null FoundList stays null when nothing in the symbol uses
    // the type.
    if (FLibType && FLibType == ALibType) {
        if (!FoundList)
            FoundList = new TObjectList(0);
        FoundList->Add(this);
    }
    if (TDataFields* F = DataFields())
        DataFieldServices().FindLibTypeUsed(F, ALibType, FoundList);
}

TTexts* TGdrSymbol::FieldTexts() const
{
    // Null when there is no field list at all, which the callers test before use.
    return FDataFields && FDataFields->DataFieldList() ? &FDataFields->FieldTexts() : nullptr;
}

// ---- connections

bool TGdrSymbol::AnyConnectedLines() const
{
    for (int I = 0; FConnections && I < FConnections->Count(); ++I)
        if (FConnections->GetItem(I)->JointTo())
            return true;
    return false;
}

void TGdrSymbol::InsertConnection(TConnection* AConnection)
{
    if (!FConnections)
        FConnections = new TConnections(2);
    // The pin takes on the symbol's electrical kind and direction before it is inserted, so it
    // enters the list already matching its symbol.
    AConnection->SetElectrical(FSymbolType1 != st_NoneElectric);
    AConnection->SetDirection(FDirection);
    FConnections->InsertConnection(this, AConnection);
}

void TGdrSymbol::StripConnections()
{
    if (!FConnections)
        return;
    if (FSymbolType1 == st_BusBar) {
        if (FConnections->Count() < 3)
            return;
        // A bus bar keeps its two end pins. Removing index 1 until two are left turns A, B, C, D
        // into A, C, D and then into A, D.
        while (FConnections->Count() > 2) {
            TConnection* C = FConnections->GetItem(1);
            FConnections->Delete(1);
            delete C;
        }
        return;
    }
    while (FConnections->Count() > 0) {
        TConnection* C = FConnections->GetItem(0);
        // The pin leaves the list before it is deleted, so the list does not hold a pointer to a
        // freed pin.
        FConnections->Delete(0);
        delete C;
    }
}

void TGdrSymbol::ResetConnections()
{
    const TConnections* Lib = LibTypeConnections();
    if (!FConnections || !Lib)
        return;
    for (int I = 0; I < std::min(FConnections->Count(), Lib->Count()); ++I) {
        TConnection* C = FConnections->GetItem(I);
        const TConnection* L = Lib->GetItem(I);
        // X and Y come from the library pin as they are, without the symbol's position or
        // direction, while Z stays the pin's own. The qualified call runs the base class version
        // even if TConnection overrides it.
        C->TStatusPoint::SetPosition({L->X, L->Y, C->Z});
    }
}

void TGdrSymbol::ClearConnectionsProcessed()
{
    if (FConnections)
        FConnections->ClearProcessed();
}

void TGdrSymbol::ClearMoveLegalFlag()
{
    for (int I = 0; FConnections && I < FConnections->Count(); ++I)
        FConnections->GetItem(I)->SetMoveLegal(false);
}

// The symbol, its texts, its data fields and its pins are tested separately, so parts on other
// layers stay there even when the symbol itself moves.
void TGdrSymbol::MoveLay(Byte ALay, Byte NewLay)
{
    if (FLay == ALay)
        FLay = NewLay;
    if (FSymbolTexts)
        FSymbolTexts->MoveLay(ALay, NewLay);
    if (TTexts* F = FieldTexts())
        F->MoveLay(ALay, NewLay);
    if (FConnections)
        FConnections->MoveLay(ALay, NewLay);
}
