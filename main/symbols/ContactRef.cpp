/*
 * Keeps the entries of a coil's contact row, ties placed symbols to them and lays the row out.
 * Entries normally come from library types first; UpdateRef then gives each placed symbol to a
 * free entry with the same type name and pins. CreateGraphics places the entries in use one after
 * another and records a rectangle for each, so PosFind depends on an earlier layout. Sizes and
 * text positions come from one shared TContactRefData pointer, and while it is null nothing is
 * laid out. Or sections must stand in ascending order in the list, because several loops stop at
 * the first higher section number.
 */
#include "symbols/ContactRef.h"

#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/ListItems.h"
#include "foundation/TextUtils.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/ObjectLists.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"

#include <QLoggingCategory>

#include <cmath>
#include <memory>

Q_LOGGING_CATEGORY(lcContactRef, "mrl.symbols.contactref")

namespace {

// Borrowed: nothing here frees it, so whoever installs an object must put another pointer or null
// in force before deleting that object.
TContactRefData* GCurrentContactRef = nullptr;

Word ScaledSize(Integer AValue, double AScale, const char* AName)
{
    // Rounds before the range test, so 65535.4 still passes as 65535. In the default rounding mode
    // halves go to the even neighbour: 25 at scale 0.5 is 12.5 and gives 12.
    const double V = std::nearbyint(double(AValue) * AScale);
    // Written as a negated test so that NaN, for which both comparisons are false, throws as well.
    if (!(V >= 0 && V <= 65535))
        throw ERangeError(QStringLiteral("Range check error: contact reference %1 %2")
                              .arg(QLatin1String(AName))
                              .arg(V));
    return Word(V);
}

// A number outside the enumeration falls back to to_LB. The layout derives row and column from the
// value by dividing by 3, so a stray number must not get through.
TTextOrigin OriginSetting(Integer AValue)
{
    return AValue >= to_LB && AValue <= to_RT ? TTextOrigin(AValue) : to_LB;
}

// Works on its own copy of the point, so the caller's stays unturned. Angles are in tenths of a
// degree: 900 is a quarter turn.
TLongPoint Turned(TLongPoint P, Integer ADirection)
{
    RotateLongPoint(P, ADirection);
    return P;
}

// ADistance is 64 bits wide, so product and sum are formed in full before CheckedCoordinate sees
// them. AAxis is expected to have length 1.
T3DLongPoint Moved(const T3DLongPoint& P, const TLongPoint& AAxis, Int64 ADistance)
{
    return {CheckedCoordinate(P.X + AAxis.X * ADistance),
            CheckedCoordinate(P.Y + AAxis.Y * ADistance), P.Z};
}

// The item without its first part in square brackets ("13[/I:Q]" gives "13").
String WithoutBracketPart(String AItem)
{
    const qsizetype Open = AItem.indexOf(u'[');
    if (Open >= 0) {
        // The search starts at the opening bracket, so an earlier "]" is ignored. Without a
        // closing bracket the rest of the item goes: "13[/I" gives "13".
        const qsizetype Close = AItem.indexOf(u']', Open);
        AItem.remove(Open, Close < 0 ? AItem.size() - Open : Close - Open + 1);
    }
    return AItem;
}

// Appends to AList without clearing it, so a caller that reuses a list has to empty it first.
// APins is a copy because the loop uses it up.
void FillPinList(TNameStringList& AList, String APins)
{
    String Item;
    while (TakeFirstListItem(true, u',', APins, Item))
        AList.Add(WithoutBracketPart(Item));
}

// The library name compared when contacts are matched: no folder, no extension, nothing from
// the first "?" on (a generation name matches its original).
String MatchName(const TGdrLibType* ALibType)
{
    // A null type yields an empty name rather than failing. As an example, "K1?2" is compared as
    // "K1".
    String Name = GetFileNamePart(0, ALibType ? ALibType->LibName() : String());
    const qsizetype Q = Name.indexOf(u'?');
    return Q >= 0 ? Name.left(Q) : Name;
}

bool SamePins(const TNameStringList* A, const TNameStringList* B)
{
    // A missing list equals only another missing list; it differs from an empty one.
    if (!A || !B)
        return A == B;
    if (A->Count() != B->Count())
        return false;
    for (int I = 0; I < A->Count(); ++I)
        if (A->Strings(I) != B->Strings(I))
            return false;
    return true;
}

// Draws or adds one text of the layout; a drawn text is turned to read upright first.
void PutText(TDrawControl* ADCt, TGdrLibType* ToLibType, const String& AText, TTextOrigin AOrigin,
             Integer ADirection, const T3DLongPoint& APos, Integer AWidth, Integer AHeight,
             TColor AColor)
{
    // Text for a library type is stored with origin and direction as given. Turning it upright
    // needs the corner setting of a drawing context, and ADCt may be null here.
    if (ToLibType) {
        ToLibType->AddText(AText, 0, AColor, APos, AOrigin, ADirection, AWidth, AHeight);
        return;
    }
    TGdrText T(AText, AWidth, AHeight, ADirection, AOrigin, AColor, APos);
    T.HandleTextCorner(ADCt->TextCorner());
    T.Draw(ADCt);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TContactRefData

TContactRefData* TContactRefData::Copy() const
{
    return new TContactRefData(*this);
}

void TContactRefData::Calculate()
{
    // All three results are computed before the first is stored, so a throw on the last cannot
    // leave the sizes half scaled. The scale itself stays set, so a second call scales again: 12
    // at 1.5 becomes 18, then 27.
    const Word H = ScaledSize(FPinNameHeight, FRefScale, "pin name height");
    const Word W = ScaledSize(FRefSymbolWidth, FRefScale, "symbol width");
    const Word D = ScaledSize(FRefSymbolDist, FRefScale, "symbol distance");
    FPinNameHeight = H;
    FRefSymbolWidth = W;
    FRefSymbolDist = D;
}

TContactRefData* CurrentContactRef()
{
    return GCurrentContactRef;
}

void SetCurrentContactRef(TContactRefData* AData)
{
    GCurrentContactRef = AData;
}

TSettingsHook ContactRefSettingsHook()
{
    return {[](TDefsObject& ADefs) {
                auto* D = new TContactRefData;
                D->SetContactRefOn(ADefs.ContactRefOn());
                D->SetPinTextPos(OriginSetting(ADefs.PinTextPos()));
                D->SetPinNameHeight(Word(ADefs.PinNameHeight()));
                D->SetRefTextPos(OriginSetting(ADefs.RefTextPos()));
                D->SetRefSymbolWidth(ADefs.RefSymbolWidth());
                D->SetRefSymbolDist(ADefs.RefSymbolDist());
                D->SetRefScale(ADefs.RefScale());
                try {
                    // Must follow the setters, since it multiplies the stored sizes by the stored
                    // scale.
                    D->Calculate();
                } catch (const ERangeError& E) {
                    // A scale that does not fit leaves the sizes as written.
                    qCWarning(lcContactRef) << "[ContactRef] RefScale" << D->RefScale() << E.what();
                }
                // Ownership passes to the settings object together with the deleter that frees the
                // data.
                ADefs.SetContactRef({D, [](TContactRefData* P) { delete P; }});
            },
            {}};
}

// ---------------------------------------------------------------------------------------------
// TRefContactObj

TRefContactObj::TRefContactObj(TObject* APage, TObject* ASymbol, TNameStringList* APins,
                               const String& ARefText, Integer AOrIndex, Integer AGroupIndex)
    : FGroupIndex(AGroupIndex), FPage(APage), FRefText(ARefText), FPins(APins), FOrIndex(AOrIndex)
{
    // A placed symbol sets only FSymbol and leaves the library type null. UpdateRef relies on
    // that: it considers only entries that have a library type.
    if (auto* S = dynamic_cast<TGdrSymbol*>(ASymbol)) {
        FSymbol = S;
    } else if (auto* L = dynamic_cast<TGdrLibType*>(ASymbol)) {
        // Goes through SetLibType, as the destructor does, so that the type held here is released
        // there.
        SetLibType(L);
        if (!FPins)
            L->GetPinNameSection(1, FPins);
    }
}

TRefContactObj::~TRefContactObj()
{
    delete std::exchange(FPins, nullptr);
    SetLibType(nullptr);
}

void TRefContactObj::SetLibType(TGdrLibType* Value)
{
    ExchangeHeldLibType(FLibType, Value);
}

TRefContactObj* TRefContactObj::Copy() const
{
    TNameStringList* Pins = nullptr;
    if (FPins) {
        // Each entry deletes its own pin list, so the copy needs a separate one; a shared pointer
        // would be freed twice.
        Pins = new TNameStringList;
        Pins->Assign(FPins);
    }
    auto* C = new TRefContactObj(FPage, FSymbol, Pins, FRefText, FOrIndex, FGroupIndex);
    // The copy keeps its contact: without it a copied coil's figure would lose the entry.
    C->SetLibType(FLibType);
    return C;
}

int TRefContactObj::SizeIs() const
{
    return int(sizeof(TRefContactObj)) + (FPins ? int(sizeof(TNameStringList)) : 0) +
           int(FRefText.size()) + 1;
}

bool TRefContactObj::ObjCompare(const TMainObject* AObject) const
{
    // Page, symbol and rectangle are left out: entries that differ only in which placed object
    // they point to, or in where they were laid out, compare equal.
    const auto* C = dynamic_cast<const TRefContactObj*>(AObject);
    return C && C->FLibType == FLibType && C->FGroupIndex == FGroupIndex &&
           C->FOrIndex == FOrIndex && C->FRefText == FRefText && SamePins(C->FPins, FPins);
}

void TRefContactObj::FreeRefs()
{
    // Library type, pins and or index stay, so UpdateRef can fill the entry again. A swap of
    // alternatives made by UpdateRef is not undone here.
    FSymbol = nullptr;
    FPage = nullptr;
    FRefText.clear();
}

void TRefContactObj::SetPinList(const String& APins)
{
    if (IsBlank(APins)) {
        delete std::exchange(FPins, nullptr);
        return;
    }
    // An existing list is refilled in place, so a pointer obtained from Pins() stays valid; only a
    // blank text deletes the list.
    if (FPins)
        FPins->Clear();
    else
        FPins = new TNameStringList;
    FillPinList(*FPins, APins);
}

void TRefContactObj::SetOrSubIndex(Integer Value)
{
    if (Value < 0 || Value > 65535)
        throw ERangeError(QStringLiteral("Range check error: or sub index %1").arg(Value));
    // Replaces the high half and keeps the section in the low half. Section 3 with alternative 2
    // is 0x00020003; setting 1 gives 0x00010003. The unsigned shift also lets values from 32768 up
    // read back unchanged through OrSubIndex.
    FOrIndex = Integer((Cardinal(Value) << 16) | (Cardinal(FOrIndex) & 0xFFFF));
}

// ---------------------------------------------------------------------------------------------
// TRefContactList

TRefContactList::TRefContactList() : TStatusPoint({0, 0, 0}, 0) {}

TRefContactList::~TRefContactList()
{
    SetBlank();
}

TRefContactList* TRefContactList::Copy() const
{
    // Entries are copied deeply and in order, but without their rectangles, so the copy has to be
    // laid out before PosFind can be used on it.
    auto* L = new TRefContactList;
    L->SetPosition(Position());
    L->FRefList.reserve(FRefList.size());
    for (const TRefContactObj* E : FRefList)
        L->FRefList.push_back(E->Copy());
    return L;
}

int TRefContactList::SizeIs() const
{
    int Size = int(sizeof(TRefContactList));
    for (const TRefContactObj* E : FRefList)
        Size += E->SizeIs();
    return Size;
}

bool TRefContactList::ObjCompare(const TMainObject* AObject) const
{
    const auto* L = dynamic_cast<const TRefContactList*>(AObject);
    if (!L || L->Position() != Position() || L->FRefList.size() != FRefList.size())
        return false;
    // Compares entries pairwise, so the same entries in another order count as different. The size
    // test above keeps the index valid in both lists.
    for (size_t I = 0; I < FRefList.size(); ++I)
        if (!FRefList[I]->ObjCompare(L->FRefList[I]))
            return false;
    return true;
}

void TRefContactList::SetBlank()
{
    // Pointers to entries handed out by RefList, PosFind or AddRefToList are invalid after this;
    // the position of the figure stays.
    for (TRefContactObj* E : FRefList)
        delete E;
    FRefList.clear();
}

void TRefContactList::FreeRefList()
{
    // The predicate also deletes. That works because it runs exactly once per element, and each
    // entry it deletes is then erased from the list. The remaining entries keep their order, which
    // the or section loops need.
    std::erase_if(FRefList, [](TRefContactObj* E) {
        if (E->LibType()) {
            E->FreeRefs();
            return false;
        }
        delete E;
        return true;
    });
}

TNameStringList* TRefContactList::GetPinList(const String& APins)
{
    // Null, not an empty list, is what makes the TRefContactObj constructor take the pin names of
    // the library type.
    if (IsBlank(APins))
        return nullptr;
    auto* L = new TNameStringList;
    FillPinList(*L, APins);
    return L;
}

void TRefContactList::AddRefList(TObject* APage, TObject* ASymbol, const String& APins,
                                 const String& ARefText, Integer AOrIndex, Integer AGroupIndex)
{
    // When an entry takes the symbol, APins, AOrIndex and AGroupIndex go unused, because that
    // entry already carries its own.
    if (!dynamic_cast<TGdrLibType*>(ASymbol) && UpdateRef(APage, ASymbol, ARefText))
        return;
    std::unique_ptr<TNameStringList> Pins(GetPinList(APins));
    // Appends at the end, so callers have to add entries in ascending or section order.
    FRefList.push_back(
        new TRefContactObj(APage, ASymbol, Pins.release(), ARefText, AOrIndex, AGroupIndex));
}

TRefContactObj* TRefContactList::AddRefToList(TObject* APage, TGdrSymbol* ASymbol,
                                              TGdrLibType* ALibType, const String& APins,
                                              const String& ARefText, Integer AOrIndex,
                                              Integer AGroupIndex)
{
    TRefContactObj* E;
    // Makes a new entry without trying UpdateRef, so a stored pairing of type and symbol is
    // restored as it was. The constructor accepts only one of the two, hence the separate
    // SetSymbol.
    if (ALibType) {
        std::unique_ptr<TNameStringList> Pins(GetPinList(APins));
        E = new TRefContactObj(APage, ALibType, Pins.release(), ARefText, AOrIndex, AGroupIndex);
        if (ASymbol)
            E->SetSymbol(ASymbol);
    } else {
        // APins is not used without a library type. The list owns the entry; the returned pointer
        // is borrowed.
        E = new TRefContactObj(APage, ASymbol, nullptr, ARefText, AOrIndex, AGroupIndex);
    }
    FRefList.push_back(E);
    return E;
}

bool TRefContactList::UpdateRef(TObject* APage, TObject* ASymbol, const String& ARefText)
{
    auto* S = dynamic_cast<TGdrSymbol*>(ASymbol);
    // A symbol without connections has no pins to compare and so matches nothing.
    if (FRefList.empty() || !S || !S->HasConnections())
        return false;
    const String Name = MatchName(S->LibType());
    const int PinCount = S->Connections()->Count();
    TRefContactObj* Hit = nullptr;
    for (TRefContactObj* E : FRefList) {
        // Cheap tests come first. An entry is a candidate only while it has no symbol, so two
        // equal contacts fill two equal entries in list order. Alternatives not in use are
        // candidates too.
        if (!E->LibType() || E->Symbol() || !E->Pins() || E->Pins()->Count() != PinCount ||
            MatchName(E->LibType()).compare(Name, Qt::CaseInsensitive) != 0)
            continue;
        // The comparison marks the items it matched: a scratch copy keeps the entry's list clean.
        TNameStringList Pins;
        Pins.Assign(E->Pins());
        // Every item starts unmarked, whatever objects the assignment brought along.
        for (int I = 0; I < Pins.Count(); ++I)
            Pins.SetObjects(I, nullptr);
        if (S->ComparePinNames(nullptr, &Pins, false)) {
            Hit = E;
            break;
        }
    }
    if (!Hit)
        return false;
    Hit->SetSymbol(S);
    Hit->SetPage(APage);
    Hit->SetRefText(ARefText);
    // Read before the loop below, which also changes the sub index of the hit entry itself.
    const Integer Sub = Hit->OrSubIndex();
    if (Sub > 1) {
        // The placed alternative is now the one in use; the one that was swaps with it.
        const Integer Section = Hit->OrSection();
        // An alternative may span several entries, and all of them change together. With
        // alternatives 1, 2 and 3 and a hit in 3, entries of 3 become 1, those of 1 become 3, and
        // 2 stays. Each entry is visited once, so none is swapped back.
        for (TRefContactObj* E : FRefList) {
            if (E->OrSection() > Section)
                break;
            if (E->OrSection() != Section)
                continue;
            if (E->OrSubIndex() == 1)
                E->SetOrSubIndex(Sub);
            else if (E->OrSubIndex() == Sub)
                E->SetOrSubIndex(1);
        }
    }
    return true;
}

bool TRefContactList::PosFind(const T3DLongPoint& APoint, TRefContactObj*& ARefContactObj,
                              TObject*& APage, TObject*& AObject, bool& OrInUsed) const
{
    // The results are cleared first, so a miss leaves null pointers and false.
    OrInUsed = false;
    ARefContactObj = nullptr;
    APage = nullptr;
    AObject = nullptr;
    for (TRefContactObj* E : FRefList) {
        const TLongRect& R = E->Rect;
        // Edges count as inside. Neighbouring areas can share an edge, and a point on it goes to
        // the earlier entry. The test for use matters because the layout skips unused entries and
        // leaves their old rectangles in place.
        if (!E->InUse() || APoint.X < R.Left || APoint.X > R.Right || APoint.Y < R.Bottom ||
            APoint.Y > R.Top)
            continue;
        APage = E->Page();
        ARefContactObj = E;
        if (E->Symbol()) {
            AObject = E->Symbol();
            return true;
        }
        // An entry without a placed symbol reports itself as the object. OrInUsed then tells
        // whether another entry of the same or section already has a placed symbol.
        AObject = E;
        if (const Integer Section = E->OrSection(); Section != 0)
            for (const TRefContactObj* O : FRefList) {
                if (O->OrSection() > Section)
                    break;
                if (O != E && O->OrSection() == Section && O->Symbol())
                    OrInUsed = true;
            }
        return true;
    }
    return false;
}

void TRefContactList::GetOrContactList(Integer MainGroupIndex, Integer OrSection, String& SymbolStr,
                                       String& PinNameStr, TGdrSymbol*& DataRefSymbol) const
{
    SymbolStr.clear();
    PinNameStr.clear();
    DataRefSymbol = nullptr;
    bool First = true;
    for (const TRefContactObj* E : FRefList) {
        // MainGroupIndex() is sign extended from 16 bits: a low half of 0xFFFF is found with -1,
        // not with 65535.
        if (E->MainGroupIndex() != MainGroupIndex)
            continue;
        // Stands before the section test, so the symbol may come from any or section of the main
        // group.
        if (!DataRefSymbol && E->Symbol())
            DataRefSymbol = E->Symbol();
        if (E->OrSection() != OrSection || !E->LibType())
            continue;
        // A flag decides on the separator because the strings may still be empty after the first
        // entry. Both strings keep the same number of fields: types A and B, where only B has pins
        // 3 and 4, give "A;B" and ";3,4".
        if (!First) {
            SymbolStr += u';';
            PinNameStr += u';';
        }
        First = false;
        SymbolStr += E->LibType()->LibName();
        for (int I = 0; E->Pins() && I < E->Pins()->Count(); ++I) {
            if (I > 0)
                PinNameStr += u',';
            PinNameStr += E->Pins()->Strings(I);
        }
    }
}

void TRefContactList::GetDataRefSymbol(Integer MainGroupIndex, TGdrSymbol*& DataRefSymbol) const
{
    // Picks the first placed symbol of the main group, by the same rule as GetOrContactList.
    DataRefSymbol = nullptr;
    for (const TRefContactObj* E : FRefList)
        if (E->MainGroupIndex() == MainGroupIndex && E->Symbol()) {
            DataRefSymbol = E->Symbol();
            return;
        }
}

void TRefContactList::SetLibTypesUsed()
{
    for (TRefContactObj* E : FRefList)
        if (E->LibType())
            E->LibType()->SetUsed(true);
}

void TRefContactList::FindLibTypeUsed(const TGdrLibType* ALibType,
                                      std::vector<TMainObject*>& FoundList)
{
    // Appends borrowed entry pointers to FoundList. A null type finds nothing, although entries
    // without a type hold null as well.
    for (TRefContactObj* E : FRefList)
        if (ALibType && E->LibType() == ALibType)
            FoundList.push_back(E);
}

void TRefContactList::Draw(TDrawControl* ADCt, Integer Direction)
{
    CreateGraphics(ADCt, nullptr, Position(), Direction);
}

void TRefContactList::UnDraw(TDrawControl* ADCt, Integer Direction)
{
    // The destructor restores the colours even when drawing throws. Undrawing repeats the layout,
    // so it covers the earlier picture only with the same entries, settings and direction.
    struct TColorsBack {
        TDrawControl* D;
        ~TColorsBack() { D->RestoreColors(); }
    } Back{ADCt};
    ADCt->SetColorsUndraw();
    Draw(ADCt, Direction);
}

void TRefContactList::CreateGraphics(TDrawControl* ADCt, TGdrLibType* ToLibType,
                                     const T3DLongPoint& APosition, Integer Direction)
{
    const TContactRefData* D = CurrentContactRef();
    if (FRefList.empty() || !D || (!ADCt && !ToLibType))
        return;
    // Tenths of a millimetre times 100 give page units. With the default sizes H is 1200, Q is
    // 300, Step is 1000 + 300 + 1200 = 2500 and Half is 1250.
    const Integer H = Integer(D->PinNameHeight()) * 100;
    const Integer Q = H / 4;
    const Int64 Step = Int64(D->RefSymbolDist()) + Q + H;
    const Int64 Half = Step / 2;
    const Integer PinHeight = D->PinNameHeight();
    const Integer PinWidth = Integer(std::lround(PinHeight * 0.66));
    const TColor PinColor = ReferenceDefaultText(tt_PinName)->PenIndex();
    const TGdrText* RefDef = ReferenceDefaultText(tt_MultiRef);
    const Int64 W = Int64(RefDef->Width()) * 100;
    // The layout is turned a quarter further than the figure: for Direction 0, L is 900 and the
    // row runs down the page, while texts keep Direction.
    const Integer L = NormalizeAngle(Int64(Direction) + 900);
    // The row grows along the layout axis: -X for L = 0, -Y for 900, +X for 1800, +Y for 2700.
    const TLongPoint Axis = Turned({-1, 0}, L);
    const bool AlongX = Axis.Y == 0;
    // Rounds L to the nearest quarter turn; the modulo brings the top of the range back to 0: 3200
    // gives 3650 / 900 = 4, then 0.
    const Integer Quarter = ((L + 450) / 900) % 4;
    const Integer PinRow = D->PinTextPos() / 3; // bottom, centre, top
    T3DLongPoint P = APosition;

    for (TRefContactObj* E : FRefList) {
        if (!E->InUse())
            continue;
        // A symbol without a page is treated as not placed, and the entry's own library type is
        // drawn in state 0.
        TGdrSymbol* Sym = E->Page() ? E->Symbol() : nullptr;
        TGdrLibType* Lib = Sym ? Sym->LibType() : E->LibType();
        const Integer State = Sym ? Sym->State() : 0;
        if (!Lib)
            continue;
        const TLongRect V =
            Lib->CalculateVisibleSymbolRect(Sym ? Sym->Connections() : nullptr, State);
        // Scales the height of the visible rectangle to RefSymbolWidth: a height of 20000 and a
        // setting of 10000 give 0.5. A flat drawing keeps scale 1, which avoids a division by
        // zero.
        const double S =
            V.Top == V.Bottom ? 1.0 : double(D->RefSymbolWidth()) / (Int64(V.Top) - V.Bottom);
        const TLongRect R{CheckedCoordinate(V.Top * S), CheckedCoordinate(V.Left * S),
                          CheckedCoordinate(V.Bottom * S), CheckedCoordinate(V.Right * S)};

        // The drawing's own right edge comes onto the running position.
        P = Moved(P, Axis, R.Right);
        Integer XSize = CheckedCoordinate(Int64(R.Right) - R.Left);
        Integer YSize = D->RefSymbolWidth();
        // In a vertical row the turned drawing's extent in page X is its own height, so the two
        // sizes change places.
        if (!AlongX)
            std::swap(XSize, YSize);
        if (ToLibType)
            ToLibType->SizeGetLibType(Lib, P, XSize, YSize, L);
        else
            Lib->SizeDraw(ADCt, State, P, XSize, YSize, L);

        // The area of the entry: the turned rectangle, half a step longer at both ends.
        const TLongPoint C1 = Turned({R.Left, R.Bottom}, L);
        const TLongPoint C2 = Turned({R.Right, R.Top}, L);
        // Turning can exchange the corners, hence min and max: (-1000, -500) and (1000, 500)
        // turned by 900 become (500, -1000) and (-500, 1000).
        TLongRect Area{CheckedCoordinate(Int64(P.Y) + std::max(C1.Y, C2.Y)),
                       CheckedCoordinate(Int64(P.X) + std::min(C1.X, C2.X)),
                       CheckedCoordinate(Int64(P.Y) + std::min(C1.Y, C2.Y)),
                       CheckedCoordinate(Int64(P.X) + std::max(C1.X, C2.X))};
        // Half a step at both ends closes the gap between neighbours, so a click between two
        // drawings still finds an entry.
        if (AlongX) {
            Area.Left = CheckedCoordinate(Area.Left - Half);
            Area.Right = CheckedCoordinate(Area.Right + Half);
        } else {
            Area.Bottom = CheckedCoordinate(Area.Bottom - Half);
            Area.Top = CheckedCoordinate(Area.Top + Half);
        }
        // Kept for hit tests; tiles of a page leave the writing to the window's thread.
        if (ADCt)
            ADCt->ChangeModel([E, Area] { E->Rect = Area; });
        else
            E->Rect = Area;

        // Pin names at the pin ends.
        const TConnections* LibPins = Lib->Connections();
        const TConnections* SymPins = Sym ? Sym->Connections() : nullptr;
        // A placed symbol decides the number and names of the pins; otherwise the entry's own list
        // supplies the names.
        const int PinCount = SymPins ? SymPins->Count() : LibPins ? LibPins->Count() : 0;
        for (int I = 0; I < PinCount; ++I) {
            String Name;
            if (SymPins)
                Name = SymPins->GetItem(I)->PinName();
            else if (E->Pins() && I < E->Pins()->Count())
                Name = E->Pins()->Strings(I);
            // Positions are read from the library type, so a pin index it does not have is
            // skipped.
            if (IsBlank(Name) || !LibPins || I >= LibPins->Count())
                continue;
            const T3DLongPoint LP = LibPins->GetItem(I)->Position();
            const bool Upper = LP.Y > 0;
            TLongPoint At = Turned({CheckedCoordinate(LP.X * S), CheckedCoordinate(LP.Y * S)}, L);
            TTextOrigin Origin;
            TLongPoint Offs;
            // Origins and offsets are chosen in the unturned drawing, where the row grows towards
            // -X. For Direction 0, upper pins end up on the left of the page. The bottom and top
            // rows then put names above or below the pin, running inwards; the centre row puts
            // them outside the drawing.
            switch (PinRow) {
            case 0:
                Origin = Upper ? to_LB : to_RB;
                Offs = {1, 0};
                break;
            case 1:
                Origin = Upper ? to_RC : to_LC;
                Offs = {0, Upper ? 1 : -1};
                break;
            default:
                Origin = Upper ? to_LT : to_RT;
                Offs = {-1, 0};
                break;
            }
            // The offset turns with the pin. For Direction 0, scale 0.5 and Q 300, an upper pin at
            // (0, 5000) lands at (-2500, 0), and its name in the top row at (-2500, -300).
            Offs = Turned(Offs, L);
            const T3DLongPoint Pos{CheckedCoordinate(Int64(P.X) + At.X + Int64(Offs.X) * Q),
                                   CheckedCoordinate(Int64(P.Y) + At.Y + Int64(Offs.Y) * Q), P.Z};
            PutText(ADCt, ToLibType, Name, Origin, Direction, Pos, PinWidth, PinHeight, PinColor);
        }

        // The address of the placed contact beside the drawing.
        if (!E->RefText().isEmpty()) {
            const Integer Column = D->RefTextPos() % 3; // left, centre, right
            TTextOrigin Origin = D->RefTextPos();
            Int64 TX = P.X, TY = P.Y;
            if (Column == 1) {
                Origin = to_LC;
                // R.Bottom is normally negative, so this moves right: -5000 with W 200 gives P.X +
                // 5200.
                TX = TX - R.Bottom + W;
            } else {
                const Int64 Side = Column == 0 ? Int64(R.Bottom) - W : Int64(R.Top) + W;
                // Side is a distance along the drawing's own Y axis; the cases turn it onto the
                // page. In quarter 1 a left origin with R.Bottom -5000 and W 200 has Side -5200,
                // so the text starts at P.X + 5200.
                switch (Quarter) {
                case 0:
                    TY += Side;
                    break;
                case 1:
                    TX -= Side;
                    break;
                case 2:
                    TY -= Side;
                    break;
                default:
                    TX += Side;
                    break;
                }
            }
            PutText(ADCt, ToLibType, E->RefText(), Origin, Direction,
                    {CheckedCoordinate(TX), CheckedCoordinate(TY), P.Z}, RefDef->StoredWidth(),
                    RefDef->Height(), RefDef->PenIndex());
        }

        // Goes from the drawing's origin past its left edge and one step on. With L = 0, a start
        // at 0, edges at -1000 and 1000 and Step 2500, the drawing covers -2000 to 0 and the next
        // one starts at -4500.
        P = Moved(P, Axis, Step - R.Left);
    }
}
