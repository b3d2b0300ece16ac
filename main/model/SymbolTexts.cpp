/*
 * Maps a text type to a list index by subtracting the first type of its group, then reads or
 * replaces the text at that index. Three free helpers do the reading, storing and copying for the
 * symbol, line and pin lists alike, so growth, retyping and freeing follow one rule. Strings and
 * visibility flags are reached through the slot lookup, while the composed name forms go through a
 * cross cast of the name text and fall back to its plain string or to empty. Line texts can also
 * follow a moved segment: each segment is handed to the list in turn, and the processed flag
 * shared by those calls keeps a text from moving twice until it is cleared.
 */
#include "model/SymbolTexts.h"

#include "foundation/TextUtils.h"
#include "model/DefTexts.h"
#include "model/EntryClass.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>

namespace {

// Divides and rounds to a whole number; in the default rounding mode a tie goes to the even
// neighbour, so 25 at scale 2 gives 12.5 and then 12.
Word ScaledSize(Integer ASize, double AScale)
{
    const double V = std::nearbyint(double(ASize) / AScale);
    // The negated test also catches NaN, for which both comparisons are false; the conversion to
    // Word below needs a value in its range.
    if (!(V >= 0 && V <= 65535))
        throw ERangeError(QStringLiteral("Range check error: scaled text size %1").arg(V));
    return Word(V);
}

} // namespace

TGdrText* TextInSlot(const TTexts& AList, Integer ASlot)
{
    return ASlot >= 0 && ASlot < AList.Count() ? AList.Items(ASlot) : nullptr;
}

void AppendTextCopies(const TTexts& ASource, TTexts& ATarget)
{
    for (int I = 0; I < ASource.Count(); ++I) {
        const TGdrText* T = ASource.Items(I);
        // An empty slot must be appended as nil, not skipped, because the index of an entry
        // decides which text it is.
        ATarget.TKvnObjectList::Add(T ? T->Copy() : nullptr);
    }
}

// A negative slot throws before anything is touched, so AText then still belongs to the caller.
// Otherwise the list takes AText over, and nil empties the slot.
void StoreTextInSlot(TTexts& AList, Integer ASlot, Integer ATextType, TGdrText* AText)
{
    if (ASlot < 0)
        throw ERangeError(
            QStringLiteral("Range check error: text type %1 has no slot here").arg(ATextType));
    // Done before the identity test below, so storing the same text again still updates its type.
    if (AText)
        AText->SetTextType(TMainTextType(ATextType));
    // Fills the gap with empty entries: storing in slot 5 of a list of 4 appends two, and slot 5
    // then exists.
    while (AList.Count() <= ASlot)
        AList.TKvnObjectList::Add(nullptr);
    TGdrText* Old = AList.Items(ASlot);
    // Without this return, storing the text a slot already holds would delete it and leave a
    // dangling entry.
    if (Old == AText)
        return;
    if (!Old) {
        AList.FillEmptyEntry(ASlot, AText);
        return;
    }
    // The slot gets its new entry before the old text is destroyed, so the list never points to a
    // freed text.
    AList.SetItem(ASlot, AText);
    delete Old;
}

// ---------------------------------------------------------------------------------------------
// TSymbolTexts

TSymbolTexts::TSymbolTexts(int ALimit)
{
    // The inline array is attached before any capacity is requested, so that a request is made
    // against these slots.
    UseInlineSlots(FSlots);
    if (ALimit != 0)
        SetCapacity(ALimit);
}

// FSlots is a member of this class and is gone by the time the base destructor runs, so the
// entries have to be released here.
TSymbolTexts::~TSymbolTexts()
{
    // Before the slots go.
    ReleaseEntries();
}

TSymbolTexts* TSymbolTexts::Copy() const
{
    auto* Result = new TSymbolTexts(Capacity());
    AppendTextCopies(*this, *Result);
    return Result;
}

// There is no upper limit on the type: one past tt_SymbolFunction reaches the further entries
// behind the four slots, if the list has them.
TGdrText* TSymbolTexts::GetSymbText(Integer TextType) const
{
    return TextInSlot(*this, SlotOf(TextType));
}

void TSymbolTexts::SetSymbText(Integer TextType, TGdrText* AText)
{
    StoreTextInSlot(*this, SlotOf(TextType), TextType, AText);
}

String TSymbolTexts::GetSymbStringText(Integer TextType) const
{
    const TGdrText* T = GetSymbText(TextType);
    return T ? T->TheText() : String();
}

void TSymbolTexts::SetSlotString(Integer TextType, const String& Value)
{
    if (TGdrText* T = GetSymbText(TextType))
        T->SetTheText(Value);
}

bool TSymbolTexts::SlotVisible(Integer TextType) const
{
    const TGdrText* T = GetSymbText(TextType);
    return T && !T->Invisible();
}

void TSymbolTexts::SetSlotVisible(Integer TextType, bool Value)
{
    if (TGdrText* T = GetSymbText(TextType))
        T->SetInvisible(!Value);
}

bool TSymbolTexts::SlotForceVisible(Integer TextType) const
{
    const TGdrText* T = GetSymbText(TextType);
    return T && T->ForceVisible();
}

void TSymbolTexts::SetSlotForceVisible(Integer TextType, bool Value)
{
    if (TGdrText* T = GetSymbText(TextType))
        T->SetForceVisible(Value);
}

INameTextForms* TSymbolTexts::NameForms() const
{
    // Asked for every symbol made: the cross cast is remembered per class.
    TGdrText* Name = NameText();
    return Name ? CrossCastEntry<INameTextForms>(Name) : nullptr;
}

// Calls the form through a member pointer, so the override of the actual name text runs. PlainName
// decides what a plain text yields: its string for the name forms, empty for the designation
// forms, since a plain string is no designation.
String TSymbolTexts::NameForm(String (INameTextForms::*AForm)(), bool PlainName) const
{
    if (INameTextForms* N = NameForms())
        return (N->*AForm)();
    return PlainName ? Name() : String();
}

String TSymbolTexts::StringSubName() const
{
    const INameTextForms* N = NameForms();
    return N ? N->SubName() : String();
}

String TSymbolTexts::StringNameSubName() const
{
    if (const INameTextForms* N = NameForms())
        return N->GetStringNameSubName();
    return Name();
}

void TSymbolTexts::SetStringNameSubName(const String& Value)
{
    if (INameTextForms* N = NameForms())
        N->SetSubName(Value);
}

String TSymbolTexts::StringFullName() const
{
    return NameForm(&INameTextForms::GetStringFullName, true);
}

String TSymbolTexts::StringFullNameBasicFormat() const
{
    return NameForm(&INameTextForms::GetStringFullNameBasicFormat, true);
}

String TSymbolTexts::StringFullNameSubName() const
{
    return NameForm(&INameTextForms::GetStringFullNameSubName, true);
}

String TSymbolTexts::StringFullNameSubNameBasicFormat() const
{
    return NameForm(&INameTextForms::GetStringFullNameSubNameBasicFormat, true);
}

String TSymbolTexts::StringRefID() const
{
    return NameForm(&INameTextForms::GetStringRefID, false);
}

String TSymbolTexts::StringRefIDBasicFormat() const
{
    return NameForm(&INameTextForms::GetStringRefIDBasicFormat, false);
}

void TSymbolTexts::GetFullName(String& AName) const
{
    // GetFullName is overloaded in the interface; the parameter type of NameForm picks the variant
    // without arguments.
    AName = NameForm(&INameTextForms::GetFullName, true);
}

void TSymbolTexts::GetFullName(String& AName, const TRefIDSyntax& ASyntax) const
{
    // Called directly because the member pointer NameForm takes has no room for the extra
    // arguments.
    if (INameTextForms* N = NameForms())
        N->GetFullName(AName, ASyntax);
    else
        AName = Name();
}

void TSymbolTexts::GetFullNameSubName(String& AName, bool StripComments) const
{
    if (INameTextForms* N = NameForms())
        N->GetFullNameSubName(AName, StripComments);
    else
        AName = Name();
}

String TSymbolTexts::GetStringIDAspect(TAspectKind Aspect) const
{
    const INameTextForms* N = NameForms();
    return N ? N->GetStringIDAspect(Aspect) : String();
}

void TSymbolTexts::CheckAndInsertReferenceID(TReferenceIDs* AReferenceIDs)
{
    if (INameTextForms* N = NameForms(); N && AReferenceIDs)
        N->CheckAndInsertReferenceID(AReferenceIDs);
}

void TSymbolTexts::GetUsedReferenceIDs(TReferenceIDs* AReferenceIDs) const
{
    if (INameTextForms* N = NameForms(); N && AReferenceIDs)
        N->GetUsedReferenceIDs(AReferenceIDs);
}

bool TSymbolTexts::ReferenceIDInUse(const TReferenceID* ARefID) const
{
    const INameTextForms* N = NameForms();
    return N && ARefID && N->ReferenceIDInUse(ARefID);
}

TObjectRefID* TSymbolTexts::NameRefID() const
{
    const INameTextForms* N = NameForms();
    return N ? N->ReferenceID() : nullptr;
}

bool TSymbolTexts::SetReferenceID(TObjectRefID* ARefID)
{
    INameTextForms* N = NameForms();
    if (!N)
        return false;
    N->SetReferenceID(ARefID);
    return true;
}

// With '-' as APreChar, "A1" becomes "-A1", "^A1" becomes "^-A1", and "-A1" stays as it is.
void TSymbolTexts::CheckNamePreChar(QChar APreChar)
{
    TGdrText* T = NameText();
    if (!T)
        return;
    const String Name = T->TheText().trimmed();
    if (Name.isEmpty())
        return;
    String NewName = Name;
    if (Name.startsWith(TextLineBreak)) {
        // The size test keeps at(1) in range for a name that is only a line break, which becomes
        // the break followed by APreChar.
        if (Name.size() < 2 || Name.at(1) != APreChar)
            NewName.insert(1, APreChar);
    } else if (Name.at(0) != APreChar) {
        NewName.prepend(APreChar);
    }
    // Compared with the untrimmed string, so a name that merely loses surrounding blanks is
    // written back too.
    if (NewName != T->TheText())
        T->SetTheText(NewName);
}

// ---------------------------------------------------------------------------------------------
// TLineTexts

TLineTexts::TLineTexts(const TDefTexts* ADefTexts, double AScale) : TSymbolTexts(4)
{
    if (!ADefTexts)
        return;
    for (Integer Type = tt_LineName; Type <= tt_LineFunction; ++Type) {
        const TGdrText* Def = ADefTexts->GetText(Type);
        TGdrText* T = Def->Copy();
        // Until SetSymbText stores it, the copy has no owner; ScaledSize may throw, and the copy
        // must then be freed here.
        try {
            T->SetInvisible(true);
            T->SetOrigin(to_CB);
            T->SetPosition(T3DLongPoint{});
            T->SetIsLineText(true);
            // A zero, negative or NaN scale leaves the sizes as copied.
            if (AScale != 1 && AScale > 0) {
                T->SetHeight(ScaledSize(T->Height(), AScale));
                T->SetWidth(ScaledSize(T->StoredWidth(), AScale));
            }
            if (auto* N = dynamic_cast<INameTextForms*>(T))
                N->SetOwnerType(ot_Line);
        } catch (...) {
            delete T;
            throw;
        }
        // Keeps the offset within the group while switching groups: tt_LineName lands in slot 0 as
        // tt_SymbolName. The store also overwrites the line type the copy still carries.
        SetSymbText(Type - tt_LineName + tt_SymbolName, T);
    }
}

TLineTexts* TLineTexts::Copy() const
{
    // Starts from an empty list, so the appended copies keep their indices; copies appended after
    // filled slots would all be shifted.
    auto* Result = new TLineTexts(nullptr);
    AppendTextCopies(*this, *Result);
    Result->FQuantity = FQuantity;
    return Result;
}

// The four overridden setters end here, so the line mark is set however the text arrives; nil
// clears the slot.
void TLineTexts::SetLineSlot(Integer TextType, TGdrText* Value)
{
    if (Value)
        Value->SetIsLineText(true);
    SetSymbText(TextType, Value);
}

void TLineTexts::SetNameText(TGdrText* Value)
{
    SetLineSlot(tt_SymbolName, Value);
}

void TLineTexts::SetTypeText(TGdrText* Value)
{
    SetLineSlot(tt_SymbolType, Value);
}

void TLineTexts::SetArticleText(TGdrText* Value)
{
    SetLineSlot(tt_SymbolArticle, Value);
}

void TLineTexts::SetFunctionText(TGdrText* Value)
{
    SetLineSlot(tt_SymbolFunction, Value);
}

TGdrText* TLineTexts::GetLineText(TMainTextType TextType) const
{
    // Subtracts tt_LineName itself because SlotOf counts from tt_SymbolName. Both numberings reach
    // the same entries.
    return TextInSlot(*this, Integer(TextType) - tt_LineName);
}

String TLineTexts::LineString(TMainTextType TextType) const
{
    return TextType == tt_SymbolName ? StringNameSubName() : GetSymbStringText(TextType);
}

void TLineTexts::SetLineString(TMainTextType TextType, const String& Value)
{
    if (TGdrText* T = GetSymbText(TextType)) {
        T->SetTheText(Value);
        return;
    }
    // Only a missing slot gets this far. An existing text accepts a blank value above, but a blank
    // never creates a text, nor does a type outside the four slots.
    if (IsBlank(Value) || TextType < tt_SymbolName || TextType > tt_SymbolFunction)
        return;
    auto* T = new TGdrText(Value, 0, 25, 0, to_CB, 0, T3DLongPoint{});
    T->SetInvisible(true);
    SetLineSlot(TextType, T);
}

bool TLineTexts::SameTexts(const TLineTexts* AOther) const
{
    // The quantities are compared exactly, without a tolerance.
    return AOther && AOther->FQuantity == FQuantity && ObjCompare(AOther);
}

// Call this before a new round of MoveSegmentTexts; texts still marked from the last round would
// stay behind.
void TLineTexts::ClearProcessed()
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrText* T = Items(I))
            T->SetProcessed(false);
}

bool TextPosAlongSegment(const T3DLongPoint& APos, const T3DLongPoint& NewP1,
                         const T3DLongPoint& NewP2, const T3DLongPoint& OldP1,
                         const T3DLongPoint& OldP2, double ABand, T3DLongPoint& ANewPos)
{
    // Converting to double before subtracting keeps far-apart coordinates from overflowing.
    const double Dx = double(OldP2.X) - OldP1.X, Dy = double(OldP2.Y) - OldP1.Y;
    const double OldLength = std::hypot(Dx, Dy);
    const double Nx = double(NewP2.X) - NewP1.X, Ny = double(NewP2.Y) - NewP1.Y;
    const double NewLength = std::hypot(Nx, Ny);
    const double Px = double(APos.X) - OldP1.X, Py = double(APos.Y) - OldP1.Y;
    // Along the segment (0 at OldP1, 1 at OldP2) and beside it (left positive).
    double Along = 0, Beside = std::hypot(Px, Py);
    // An old segment of zero length has no direction, so Along stays 0 and Beside is the plain
    // distance, which makes the band a circle around OldP1.
    if (OldLength > 0) {
        Along = (Px * Dx + Py * Dy) / (OldLength * OldLength);
        Beside = (Dx * Py - Dy * Px) / OldLength;
    }
    if (ABand >= 0 && (Along < 0 || Along > 1 || std::abs(Beside) > ABand))
        return false;
    double X, Y;
    // Along scales with the new length while Beside stays an absolute distance. For old
    // (0,0)-(100,0) and a text at (25,10), Along is 0.25 and Beside 10; with new (0,0)-(0,200) the
    // text goes to (-10,50), still on the left.
    if (OldLength > 0 && NewLength > 0) {
        X = NewP1.X + Along * Nx - Beside * Ny / NewLength;
        Y = NewP1.Y + Along * Ny + Beside * Nx / NewLength;
    } else {
        // If either segment is a point there is no rotation to apply, so the text keeps its offset
        // from the first end.
        X = NewP1.X + Px;
        Y = NewP1.Y + Py;
    }
    // Height is interpolated at the same place on both segments and the text moves by the
    // difference, which keeps its own offset above or below the line.
    const double OldZ = OldP1.Z + Along * (double(OldP2.Z) - OldP1.Z);
    const double NewZ = NewP1.Z + Along * (double(NewP2.Z) - NewP1.Z);
    ANewPos = T3DLongPoint{SaturatedCoordinate(X), SaturatedCoordinate(Y),
                           SaturatedCoordinate(APos.Z + NewZ - OldZ)};
    return true;
}

void TLineTexts::MoveSegmentTexts(TMainTextType ATextType, const T3DLongPoint& NewP1,
                                  const T3DLongPoint& NewP2, const T3DLongPoint& OldP1,
                                  const T3DLongPoint& OldP2)
{
    for (int I = 0; I < Count(); ++I) {
        TGdrText* T = Items(I);
        // SetSymbText stamps symbol types on the texts, so a filter has to be tt_SymbolName or its
        // siblings; tt_LineName would not match them.
        if (!T || T->Processed() || (ATextType != tt_None && T->TextType() != ATextType))
            continue;
        const T3DLongPoint P = T->Position();
        // The constructor puts its copies at this position, so they stay there until they are
        // given another one.
        if (P == T3DLongPoint{})
            continue;
        // A height of 25 gives a band of 5000, a height of 4 only 800, which is raised to 1000.
        const double Band = std::max(2.0 * T->Height() * 100, 1000.0);
        T3DLongPoint To;
        if (!TextPosAlongSegment(P, NewP1, NewP2, OldP1, OldP2, Band, To))
            continue;
        T->SetPosition(To);
        // The new position may lie beside the old course of the next segment; the mark stops that
        // call from moving the text again.
        T->SetProcessed(true);
    }
}

// ---------------------------------------------------------------------------------------------
// TPinTexts

TPinTexts::TPinTexts()
{
    UseInlineSlots(FSlots);
    // Follows UseInlineSlots so that the four entries are set up in the inline array.
    TList::SetCount(4);
}

TPinTexts::~TPinTexts()
{
    // Before the slots go.
    ReleaseEntries();
}

TPinTexts* TPinTexts::Copy() const
{
    // Copies go straight into the fixed slots: clearing them first would free the slot array
    // and grow it again, a handful of allocations for every pin of every copied symbol.
    auto* Result = new TPinTexts;
    // A shorter source shortens the copy as well, so both end with the same count. With six source
    // entries, 0 to 3 fill the slots and 4 and 5 are appended.
    if (Count() < Result->Count())
        Result->TList::SetCount(Count());
    for (int I = 0; I < Count(); ++I) {
        const TGdrText* T = Items(I);
        TGdrText* Copied = T ? T->Copy() : nullptr;
        if (I < Result->Count())
            Result->FillEmptyEntry(I, Copied);
        else
            Result->TKvnObjectList::Add(Copied);
    }
    return Result;
}

// Unlike the symbol lookup, this checks both ends of the range, so entries behind the four slots
// cannot be reached by type.
TGdrText* TPinTexts::GetPinText(Integer TextType) const
{
    return IsPinTextType(TextType) ? TextInSlot(*this, TextType - tt_PinName) : nullptr;
}

void TPinTexts::SetPinText(Integer TextType, TGdrText* AText)
{
    // Slot -1 makes StoreTextInSlot throw for a foreign type before the list or AText changes.
    StoreTextInSlot(*this, IsPinTextType(TextType) ? TextType - tt_PinName : -1, TextType, AText);
}

String TPinTexts::GetPinStringText(Integer TextType) const
{
    const TGdrText* T = GetPinText(TextType);
    return T ? T->TheText() : String();
}

void TPinTexts::SetPinString(Integer TextType, const String& Value)
{
    if (TGdrText* T = GetPinText(TextType))
        T->SetTheText(Value);
}

void TPinTexts::SetPinTextVisible(Integer TextType, bool SetIt)
{
    if (TGdrText* T = GetPinText(TextType))
        T->SetInvisible(!SetIt);
}

bool TPinTexts::PinTextVisible(Integer TextType) const
{
    const TGdrText* T = GetPinText(TextType);
    return T && !T->Invisible();
}
