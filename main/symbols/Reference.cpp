/*
 * Holds and draws the cross-references of a symbol or connection. A TReference owns one object,
 * whose class decides how calls are forwarded: a single TRefText, a TRefTextList of three table
 * columns or a TRefContactList. SetRefType builds that object from default texts and the project's
 * table figure, whereas SetIORefType and SetIORefObject take finished parts and leave the check to
 * Validate. AddRefList files page and object pairs beside the visible text, and PosFind and
 * GetAtomList lead from a place in the text back to its pair, so the order of text entries and of
 * pairs must agree. Fixed kinds are also aligned to the page's reference line by FixAlign.
 */
#include "symbols/Reference.h"

#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "model/DefTexts.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/EntryClass.h"
#include "model/ListReceivers.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/ContactRef.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <cmath>

namespace {

// Program-wide hooks set from outside; either may be unset, and the functions below then fall back
// or return null.
TActiveDefTextsProvider GActiveDefTexts;
TActiveSymbolProjectProvider GActiveProject;

// A new reference text in the look of a default text (direction 0).
TRefText* NewRefTextLike(const TGdrText* Def, const T3DLongPoint& APos, TTextOrigin AOrigin)
{
    // The caller owns the result. The font number is not taken over here.
    auto* T = new TRefText(String(), Def->StoredWidth(), Def->Height(), 0, AOrigin, Def->PenIndex(),
                           APos);
    T->SetTextType(Def->TextType());
    T->SetBold(Def->Bold());
    T->SetItalic(Def->Italic());
    T->SetTextOutLine(Def->TextOutLine());
    T->SetFixed(Def->Fixed());
    T->SetInvisible(Def->Invisible());
    return T;
}

// Puts the text markers back also when drawing raises.
struct TTextMarkersOff {
    // Initialised before the constructor body runs, so it holds the state from before the
    // switch-off.
    bool Old = TextMarkersEnabled;
    TTextMarkersOff() { SetTextMarkersEnabled(false); }
    ~TTextMarkersOff() { SetTextMarkersEnabled(Old); }
    TTextMarkersOff(const TTextMarkersOff&) = delete;
    TTextMarkersOff& operator=(const TTextMarkersOff&) = delete;
};

Word ScaledTextSize(Integer ASize, double AScale)
{
    // In the default rounding mode halves go to the even number: 25 at 0.5 gives 12, and 35 at 0.5
    // gives 18.
    const double V = std::nearbyint(ASize * AScale);
    // Written as a negated range test so that a NaN fails it too; the cast to Word is only defined
    // for values that fit.
    if (!(V >= 0 && V <= 65535))
        throw ERangeError(QStringLiteral("Range check error: reference text size %1").arg(V));
    return Word(V);
}

} // namespace

void SetActiveDefTextsProvider(TActiveDefTextsProvider AProvider)
{
    GActiveDefTexts = std::move(AProvider);
}

bool HasActiveDefTextsProvider()
{
    return bool(GActiveDefTexts);
}

void SetActiveSymbolProjectProvider(TActiveSymbolProjectProvider AProvider)
{
    GActiveProject = std::move(AProvider);
}

bool HasActiveSymbolProjectProvider()
{
    return bool(GActiveProject);
}

IActiveSymbolProject* ActiveSymbolProject()
{
    return GActiveProject ? GActiveProject() : nullptr;
}

// Looks in the provider's texts first, then in those of Defs(), then in a built-in table created
// on first need. The text stays the property of its table, so callers copy its look and do not
// free it.
const TGdrText* ReferenceDefaultText(TMainTextType ATextType)
{
    const TDefTexts* Texts = GActiveDefTexts ? GActiveDefTexts() : nullptr;
    if (!Texts && Defs())
        Texts = Defs()->Texts();
    if (!Texts) {
        static const TDefTexts BuiltIn;
        Texts = &BuiltIn;
    }
    return Texts->GetText(ATextType);
}

// ---------------------------------------------------------------------------------------------
// TRefText

TRefText::TRefText(const String& AText, Integer AWidth, Integer AHeight, Integer ADirection,
                   TTextOrigin AOrigin, TColor APenIndex, const T3DLongPoint& APosition)
    : TGdrText(AText, AWidth, AHeight, ADirection, AOrigin, APenIndex, APosition)
{}

// The destination pairs and the link ID are not carried over here. TReference::Copy adds the link
// ID through SetColumnLines; the pairs have to be filed again with AddRefList.
TRefText* TRefText::Copy() const
{
    auto* T = new TRefText(TheText(), StoredWidth(), Height(), Direction(), Origin(), PenIndex(),
                           Position());
    T->SetLay(Lay());
    T->LStatus = LStatus;
    T->SetTextType(TextType());
    T->SetTextOutLine(TextOutLine());
    T->SetFieldWidth(FieldWidth());
    T->FPreText = FPreText;
    T->SetFontNo(FontNo());
    return T;
}

int TRefText::SizeIs() const
{
    // Exchanges the base class's share for this class's own size, then adds one per character of
    // the pre-text and one for its end.
    return TGdrText::SizeIs() - int(sizeof(TGdrText)) + int(sizeof(TRefText)) +
           int(FPreText.size()) + 1;
}

bool TRefText::ObjCompare(const TMainObject* AObject) const
{
    const auto* T = dynamic_cast<const TRefText*>(AObject);
    return T && T->FPreText == FPreText && TGdrText::ObjCompare(AObject);
}

void TRefText::Draw(TDrawControl* ADCt)
{
    if (FPreText.isEmpty()) {
        TGdrText::Draw(ADCt);
        return;
    }
    // A pre-text is not shown on its own: while the reference text is blank, nothing is drawn.
    if (!::IsBlank(TheText()))
        TGdrText::Draw(ADCt, dkUseGetDiaDrawText);
}

bool TRefText::GetDiaDrawText(TDrawControl* ADCt, String& AText)
{
    if (FPreText.isEmpty())
        return TGdrText::GetDiaDrawText(ADCt, AText);
    AText = FPreText + TheText();
    return true;
}

String TRefText::GetPASDisplayText()
{
    return FPreText + TGdrText::GetPASDisplayText();
}

TLongRectPoints TRefText::GetTextRectPoints(const String& ATextStr, TDrawControl* ADCt,
                                            bool SubIsoOri, const T3DLongPoint& APosition)
{
    // With a pre-text the passed string is ignored and the box is measured around pre-text and
    // current text together.
    return TGdrText::GetTextRectPoints(FPreText.isEmpty() ? ATextStr : FPreText + TheText(), ADCt,
                                       SubIsoOri, APosition);
}

void TRefText::CopyParms(const TMainObject* AText)
{
    TGdrText::CopyParms(AText);
    if (const auto* T = dynamic_cast<const TRefText*>(AText))
        FPreText = T->FPreText;
}

TGdrText* TRefText::FindPreText(bool AllText, bool CaseCmp, const String& AText)
{
    return TextMatches(AllText, CaseCmp, FPreText, AText) ? this : nullptr;
}

// Entries are stored flat in pairs: entry n has its page at 2n and its object at 2n + 1.
// DestinationAt and TextAtoms count on this, so nothing may be added singly.
void TRefText::AddRefList(TObject* APage, TObject* ASymbol)
{
    FRefList.push_back(APage);
    FRefList.push_back(ASymbol);
}

// Finds which entry of the text lies under the point when a pre-text stands in front. The base
// class counts separators over the joined string, and the share that belongs to the pre-text is
// taken off afterwards. A result of 0 means no entry was hit.
void TRefText::GetLineAtPoint(TDrawControl* ADCt, const T3DLongPoint& APoint,
                              signed char TextCorner, QChar ASep, Integer& LineNo)
{
    if (FPreText.isEmpty()) {
        TGdrText::GetLineAtPoint(ADCt, APoint, TextCorner, ASep, LineNo);
        return;
    }
    String Pre = FPreText;
    Integer PreCount = 0;
    if (ASep == QChar(TextLineBreak)) {
        PreCount = Integer(Pre.count(ASep));
    } else {
        // A separator inside the pre-text would be counted as an entry, so it becomes the next
        // character code, for instance "," turns into "-".
        Pre.replace(ASep, QChar(char16_t(ASep.unicode() + 1)));
        if (TheText().contains(ASep)) {
            // Makes the pre-text an entry of its own without changing its length: "Ref: " before
            // "1.2,3.4" is searched as "Ref:,1.2,3.4". Raw entry 2 then becomes 1, and a hit on
            // the pre-text becomes 0. With a single entry this is skipped, and the pre-text counts
            // as part of it. Pre cannot be empty here because of the early return.
            Pre[Pre.size() - 1] = ASep;
            PreCount = 1;
        }
    }
    // Measured as one plain text; both parts come back also when the search raises.
    struct TRestore {
        TRefText* T;
        String Text, PreText;
        ~TRestore()
        {
            T->SetTheText(Text);
            T->FPreText = PreText;
        }
    } Restore{this, TheText(), FPreText};
    // Must be empty during the search, as this class's overrides would otherwise put the pre-text
    // in front a second time. Restore has saved both parts before this point.
    FPreText.clear();
    SetTheText(Pre + Restore.Text);
    TGdrText::GetLineAtPoint(ADCt, APoint, TextCorner, ASep, LineNo);
    // The clamp keeps a miss at 0 instead of letting it go negative.
    LineNo = std::max<Integer>(0, LineNo - PreCount);
}

// ---------------------------------------------------------------------------------------------
// TRefTextList

TRefTextList::TRefTextList(const TGdrText* AText)
{
    // Without a model text the three slots stay null; Copy and SetIORefType use this to fill them
    // themselves.
    if (!AText)
        return;
    // The columns lean towards the middle one: the left is right-aligned, the centre centred, the
    // right left-aligned. All start at the zero point until PlaceColumns moves them.
    static constexpr TTextOrigin Origins[3] = {to_RB, to_CB, to_LB};
    for (int I = 0; I < 3; ++I) {
        TRefText* T = NewRefTextLike(AText, T3DLongPoint{}, Origins[I]);
        T->SetFontNo(AText->FontNo());
        FRefTexts[I] = T;
    }
}

TRefTextList::~TRefTextList()
{
    for (TRefText*& T : FRefTexts)
        delete std::exchange(T, nullptr);
}

TRefTextList* TRefTextList::Copy() const
{
    auto* L = new TRefTextList(nullptr);
    for (int I = 0; I < 3; ++I)
        L->FRefTexts[I] = FRefTexts[I] ? FRefTexts[I]->Copy() : nullptr;
    return L;
}

int TRefTextList::SizeIs() const
{
    int Size = int(sizeof(TRefTextList));
    for (const TRefText* T : FRefTexts)
        Size += T ? T->SizeIs() : 0;
    return Size;
}

bool TRefTextList::ObjCompare(const TMainObject* AObject) const
{
    const auto* L = dynamic_cast<const TRefTextList*>(AObject);
    if (!L)
        return false;
    for (int I = 0; I < 3; ++I) {
        const TRefText* A = FRefTexts[I];
        const TRefText* B = L->FRefTexts[I];
        // Two filled slots are compared by content; otherwise they are equal only if both are
        // null.
        if (A && B ? !A->ObjCompare(B) : A != B)
            return false;
    }
    return true;
}

void TRefTextList::Draw(TDrawControl* ADCt)
{
    for (TRefText* T : FRefTexts)
        if (T)
            T->Draw(ADCt);
}

void TRefTextList::UnDraw(TDrawControl* ADCt)
{
    for (TRefText* T : FRefTexts)
        if (T)
            T->UnDraw(ADCt);
}

// Columns are numbered from 1: openers go to column 1, closers to column 3. A changeover is filed
// in all three, so that a hit in any column leads to it. Other symbol types leave no entry.
void TRefTextList::AddRefList(TObject* APage, TObject* ASymbol, TSymbolType AType)
{
    const auto Add = [&](int AIndex) {
        if (FRefTexts[AIndex - 1])
            FRefTexts[AIndex - 1]->AddRefList(APage, ASymbol);
    };
    switch (AType) {
    case st_Open:
        Add(1);
        break;
    case st_Close:
        Add(3);
        break;
    case st_Switch:
        Add(1);
        Add(2);
        Add(3);
        break;
    default:
        break;
    }
}

// A table counts as complete only with all three columns; TReference::Validate discards it
// otherwise.
bool TRefTextList::CheckValid() const
{
    return FRefTexts[0] && FRefTexts[1] && FRefTexts[2];
}

void TRefTextList::SetBlank()
{
    for (TRefText* T : FRefTexts)
        if (T)
            T->SetTheText(String());
}

void TRefTextList::FreeRefList()
{
    for (TRefText* T : FRefTexts)
        if (T)
            T->FreeRefList();
}

void TRefTextList::OffsetTexts(const T3DLongPoint& AOffs)
{
    for (TRefText* T : FRefTexts)
        if (T)
            T->SetPosition(Offset3DPointCopy(T->Position(), true, AOffs));
}

void TRefTextList::OffsetRotate(TXYDirection Orientation, Integer DeltaDir,
                                const T3DLongPoint& AOffs)
{
    for (TRefText* T : FRefTexts)
        if (T)
            T->OffsetRotate(Orientation, DeltaDir, AOffs);
}

void TRefTextList::SetDirection(Integer Value)
{
    for (TRefText* T : FRefTexts)
        if (T)
            T->SetDirection(Value);
}

String TRefTextList::GetARefText(Integer AIndex) const
{
    const TRefText* T = GetAIORefText(AIndex);
    return T ? T->TheText() : String();
}

void TRefTextList::SetARefText(Integer AIndex, const String& AStr)
{
    if (TRefText* T = GetAIORefText(AIndex))
        T->SetTheText(AStr);
}

T3DLongPoint TRefTextList::GetAPosition(Integer AIndex) const
{
    const TRefText* T = GetAIORefText(AIndex);
    return T ? T->Position() : T3DLongPoint{};
}

void TRefTextList::SetAPosition(Integer AIndex, const T3DLongPoint& APosition)
{
    if (TRefText* T = GetAIORefText(AIndex))
        T->SetPosition(APosition);
}

// The index runs from 1 to 3; outside that range the result is null, which the getters and setters
// above turn into an empty value or no action.
TRefText* TRefTextList::GetAIORefText(Integer AIndex) const
{
    return ValidIndex(AIndex) ? FRefTexts[AIndex - 1] : nullptr;
}

// On true the list owns the text; on false, for a bad index, a null or another class of text, it
// stays with the caller.
bool TRefTextList::SetAIORefText(Integer AIndex, TGdrText* AText)
{
    auto* T = dynamic_cast<TRefText*>(AText);
    if (!ValidIndex(AIndex) || !T)
        return false;
    // Storing the text that is already there must not delete it.
    if (FRefTexts[AIndex - 1] != T)
        delete std::exchange(FRefTexts[AIndex - 1], T);
    return true;
}

// Where boxes overlap, the lowest column wins.
TRefText* TRefTextList::PosFindText(TDrawControl* ADCt, const T3DLongPoint& APoint) const
{
    for (TRefText* T : FRefTexts)
        if (T && T->PointInTextBox(ADCt, APoint))
            return T;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TReference

TReference::TReference(TStatusObject* AOwner) : FOwner(AOwner) {}

TReference::~TReference()
{
    // Announced before anything is released, while the reference is still whole.
    NoteReferenceStateChanged();
    FreeRefObject();
    SetLibType(nullptr);
}

void TReference::FreeRefObject()
{
    // The member is cleared before the object is deleted, so nothing called meanwhile finds a
    // dangling pointer.
    delete std::exchange(FRefObject, nullptr);
    // Whatever is shown next, the search grids file it anew.
    NoteNonLineGeometryChanged();
}

void TReference::SetLibType(TGdrLibType* Value)
{
    ExchangeHeldLibType(FLibType, Value);
}

// Sets the kind directly, since SetRefType would build default texts in place of the copied ones.
// The copy keeps the same owner.
TReference* TReference::Copy() const
{
    auto* R = new TReference(FOwner);
    R->FRefType = FRefType;
    // Goes through the setter so that the copy has its own hold on the shared library type.
    R->SetLibType(FLibType);
    R->LStatus = LStatus;
    R->FRefObject = FRefObject ? FRefObject->Copy() : nullptr;
    // Must follow the copying of FRefObject, because the value is kept in the link ID of its text.
    R->SetColumnLines(ColumnLines());
    return R;
}

int TReference::SizeIs() const
{
    return int(sizeof(TReference)) + (FRefObject ? FRefObject->SizeIs() : 0);
}

// Compares kind, active state and content; the table figure and the owner play no part. Two
// references without an object are equal.
bool TReference::ObjCompare(const TMainObject* AObject) const
{
    const auto* R = dynamic_cast<const TReference*>(AObject);
    if (!R || R->FRefType != FRefType || R->Active() != Active())
        return false;
    if (!FRefObject || !R->FRefObject)
        return !FRefObject && !R->FRefObject;
    return FRefObject->ObjCompare(R->FRefObject);
}

TRefText* TReference::RefTextObject() const
{
    // Null means that the reference holds something else or nothing. The forwarding methods below
    // rely on this and do nothing when no class matches.
    return EntryAs<TRefText>(FRefObject);
}

// Asked for every reference a symbol gets: the class test is remembered per class.
TRefTextList* TReference::RefTextListObject() const
{
    return EntryAs<TRefTextList>(FRefObject);
}

TRefContactList* TReference::RefContactListObject() const
{
    return EntryAs<TRefContactList>(FRefObject);
}

// Changes the kind and rebuilds the content from defaults; the old texts and destinations are
// lost. The kind in force afterwards can differ from Value, so read it back: a table falls back to
// a master reference or to none.
void TReference::SetRefType(TRefType Value)
{
    if (Value == FRefType)
        return;
    NoteReferenceStateChanged();
    if (RefTextListObject())
        SetLibType(nullptr);
    FreeRefObject();
    switch (Value) {
    case rt_SignalRef:
    case rt_SingleRef:
    case rt_MasterRef: {
        const TGdrText* Def =
            ReferenceDefaultText(Value == rt_SignalRef ? tt_SignalRef : tt_SingleRef);
        // Takes place and alignment from the default text as well as its look.
        FRefObject = NewRefTextLike(Def, Def->Position(), Def->Origin());
        break;
    }
    case rt_Multiref:
    case rt_FixedMultiRef: {
        IActiveSymbolProject* Project = ActiveSymbolProject();
        // Stays empty when there is no project or no settings; the cases below then decide by
        // kind.
        const String FileName = !Project || !Defs()    ? String()
                                : Value == rt_Multiref ? Defs()->MultiRefSymbols()
                                                       : Defs()->FixedRefSymbols();
        // Only the movable table has this fallback; a fixed one without a figure file becomes none
        // below.
        if (Project && FileName.isEmpty() && Value == rt_Multiref) {
            // Without a table figure a multi-reference is a master reference.
            const TGdrText* Def = ReferenceDefaultText(tt_SingleRef);
            FRefObject = NewRefTextLike(Def, Def->Position(), Def->Origin());
            Value = rt_MasterRef;
            break;
        }
        TGdrLibType* Table =
            Project && !FileName.isEmpty() ? Project->LoadSymbolFileAsLibType(FileName) : nullptr;
        if (!Table) {
            Value = rt_None;
            break;
        }
        FRefObject = new TRefTextList(ReferenceDefaultText(tt_MultiRef));
        // Kind and figure must be in place before the positioning: SetPosition chooses its path by
        // FRefType, and PlaceColumns takes the column offsets from the figure.
        FRefType = Value;
        SetLibType(Table);
        if (Value == rt_FixedMultiRef) {
            T3DLongPoint P{};
            // Only the coordinate across the reference line comes from the page; the one along it
            // stays 0 until the reference is moved.
            FixAlign(true, P);
            SetPosition(P);
        } else {
            SetPosition(ReferenceDefaultText(tt_MultiRef)->Position());
        }
        break;
    }
    case rt_FixedContactRef:
        // Without a window the kind is kept without object; Validate turns it into none.
        if (ActiveSymbolProject()) {
            FRefObject = new TRefContactList;
            FRefType = Value;
            T3DLongPoint P{};
            FixAlign(true, P);
            RefContactListObject()->SetPosition(P);
        }
        break;
    default:
        break;
    }
    FRefType = Value;
}

// Sets the kind without building default texts. A table gets an empty three-column list to be
// filled by SetAIORefText; for the other kinds the object comes through SetIORefObject. Call
// Validate once all parts are in.
void TReference::SetIORefType(TRefType Value)
{
    if (Value != FRefType)
        NoteReferenceStateChanged();
    FRefType = Value;
    if ((Value == rt_Multiref || Value == rt_FixedMultiRef) && !FRefObject) {
        FRefObject = new TRefTextList(nullptr);
        NoteNonLineGeometryChanged();
    }
}

// Takes ownership. The test for the same object matters because FreeRefObject would otherwise
// delete the one about to be stored.
void TReference::SetIORefObject(TMainObject* AObject)
{
    if (AObject == FRefObject)
        return;
    FreeRefObject();
    FRefObject = AObject;
}

// False means that something had to be dropped. A kind without an object becomes none; an
// incomplete table is freed while its kind stays set.
bool TReference::Validate()
{
    if (FRefType == rt_None)
        return true;
    if (!FRefObject) {
        FRefType = rt_None;
        NoteReferenceStateChanged();
        return false;
    }
    if (const TRefTextList* L = RefTextListObject(); L && !L->CheckValid()) {
        FreeRefObject();
        return false;
    }
    return true;
}

void TReference::SetBlank()
{
    if (TRefText* T = RefTextObject())
        T->SetTheText(String());
    else if (TRefTextList* L = RefTextListObject())
        L->SetBlank();
    else if (TRefContactList* C = RefContactListObject())
        C->SetBlank();
}

void TReference::FreeRefList()
{
    if (TRefText* T = RefTextObject())
        T->FreeRefList();
    else if (TRefTextList* L = RefTextListObject())
        L->FreeRefList();
    else if (TRefContactList* C = RefContactListObject())
        C->FreeRefList();
}

// AType matters only to a table, where it chooses the column, and ARefText only to a contact list.
void TReference::AddRefList(TObject* APage, TObject* ASymbol, TSymbolType AType,
                            const String& ARefText)
{
    if (TRefText* T = RefTextObject())
        T->AddRefList(APage, ASymbol);
    else if (TRefTextList* L = RefTextListObject())
        L->AddRefList(APage, ASymbol, AType);
    else if (TRefContactList* C = RefContactListObject())
        C->AddRefList(APage, ASymbol, String(), ARefText, 0, 0);
}

void TReference::AddContactRef(TGdrLibType* ASymbol, const String& APins, Integer AOrIndex,
                               Integer AGroupIndex)
{
    // Files a library type in place of a placed symbol, therefore without a page.
    if (TRefContactList* C = RefContactListObject())
        C->AddRefList(nullptr, ASymbol, APins, String(), AOrIndex, AGroupIndex);
}

void TReference::GetOrContactList(Integer MainGroupIndex, Integer OrSection, String& SymbolStr,
                                  String& PinNameStr, TGdrSymbol*& DataRefSymbol) const
{
    // The results are cleared first, so a caller gets empty values from a reference that is no
    // contact list.
    SymbolStr.clear();
    PinNameStr.clear();
    DataRefSymbol = nullptr;
    if (const TRefContactList* C = RefContactListObject())
        C->GetOrContactList(MainGroupIndex, OrSection, SymbolStr, PinNameStr, DataRefSymbol);
}

void TReference::GetDataRefSymbol(Integer MainGroupIndex, TGdrSymbol*& DataRefSymbol) const
{
    DataRefSymbol = nullptr;
    if (const TRefContactList* C = RefContactListObject())
        C->GetDataRefSymbol(MainGroupIndex, DataRefSymbol);
}

String TReference::GetARefText(Integer AIndex) const
{
    const TRefTextList* L = RefTextListObject();
    return L ? L->GetARefText(AIndex) : String();
}

void TReference::SetARefText(Integer AIndex, const String& AStr)
{
    if (TRefTextList* L = RefTextListObject())
        L->SetARefText(AIndex, AStr);
}

T3DLongPoint TReference::GetAPosition(Integer AIndex) const
{
    const TRefTextList* L = RefTextListObject();
    return L ? L->GetAPosition(AIndex) : T3DLongPoint{};
}

void TReference::SetAPosition(Integer AIndex, const T3DLongPoint& APosition)
{
    if (TRefTextList* L = RefTextListObject())
        L->SetAPosition(AIndex, APosition);
}

String TReference::PreText() const
{
    const TRefText* T = RefTextObject();
    return T ? T->PreText() : String();
}

void TReference::SetPreText(const String& Value)
{
    if (TRefText* T = RefTextObject())
        T->SetPreText(Value);
}

String TReference::RefText() const
{
    const TRefText* T = RefTextObject();
    return T ? T->TheText() : String();
}

void TReference::SetRefText(const String& Value)
{
    if (TRefText* T = RefTextObject())
        T->SetTheText(Value);
}

// The number has no field of its own: it lives in the link ID of the single text or of column 1,
// and is 0 when there is neither.
Integer TReference::ColumnLines() const
{
    if (const TRefText* T = RefTextObject())
        return T->LinkID();
    const TRefTextList* L = RefTextListObject();
    const TRefText* T1 = L ? L->GetAIORefText(1) : nullptr;
    return T1 ? T1->LinkID() : 0;
}

void TReference::SetColumnLines(Integer Value)
{
    TRefText* T = RefTextObject();
    if (!T)
        if (TRefTextList* L = RefTextListObject())
            T = L->GetAIORefText(1);
    if (T)
        T->SetLinkID(Value);
}

// Gives a column's offset from the table's anchor, taken from the figure's type, article and
// function texts and turned with the table. AIndex must be 1 to 3, as it is not checked. False
// means there is no figure; a missing text still gives true with a zero offset.
bool TReference::TableOffset(Integer AIndex, T3DLongPoint& AOffs) const
{
    const TSymbolTexts* Texts = FLibType ? FLibType->SymbolTexts() : nullptr;
    if (!Texts)
        return false;
    static constexpr TMainTextType Slots[3] = {tt_SymbolType, tt_SymbolArticle, tt_SymbolFunction};
    const TGdrText* T = Texts->GetSymbText(Slots[AIndex - 1]);
    AOffs = T ? T->Position() : T3DLongPoint{};
    if (Vertical() || Rotate())
        Rotate3DPoint(d_XY, AOffs, Direction());
    return true;
}

void TReference::PlaceColumns(const T3DLongPoint& APos)
{
    TRefTextList* L = RefTextListObject();
    T3DLongPoint Offs;
    // Asked once in advance so that without a figure no column moves; the result depends on the
    // figure alone, not on the column.
    if (!L || !TableOffset(1, Offs))
        return;
    for (Integer I = 1; I <= 3; ++I) {
        TableOffset(I, Offs);
        L->SetAPosition(I, Offset3DPointCopy(APos, true, Offs));
    }
}

// Undoes PlaceColumns for a movable table: unturned, with the anchor at (100, 50) and a column 2
// offset of (10, 0), the column stands at (110, 50) and (100, 50) comes back. A fixed table gives
// the zero point here; MovedPosition serves that kind.
T3DLongPoint TReference::Position() const
{
    if (const TRefText* T = RefTextObject())
        return T->Position();
    T3DLongPoint Offs;
    if (FRefType == rt_Multiref && RefTextListObject() && TableOffset(2, Offs))
        return Offset3DPointCopy(GetAPosition(2), false, Offs);
    if (const TRefContactList* C = RefContactListObject(); C && FRefType == rt_FixedContactRef)
        return C->Position();
    return T3DLongPoint{};
}

void TReference::SetPosition(const T3DLongPoint& APos)
{
    if (TRefText* T = RefTextObject()) {
        T->SetPosition(APos);
        return;
    }
    T3DLongPoint P = APos;
    if (TRefContactList* C = RefContactListObject()) {
        if (FRefType == rt_FixedContactRef)
            FixAlign(true, P);
        C->SetPosition(P);
        return;
    }
    // Aligning comes before placing because it also sets the turn flags, and the column offsets
    // depend on Direction().
    if (FRefType == rt_FixedMultiRef && RefTextListObject() && FLibType && FLibType->SymbolTexts())
        FixAlign(true, P);
    PlaceColumns(P);
}

// Takes the stored place as it is, without aligning it to the page again.
void TReference::SetIOPosition(const T3DLongPoint& APos)
{
    if (TRefContactList* C = RefContactListObject(); C && FRefType == rt_FixedContactRef)
        C->SetPosition(APos);
}

// For a fixed table the anchor is worked back from column 2 and the figure's article text; other
// kinds answer as Position() does.
T3DLongPoint TReference::MovedPosition() const
{
    if (FRefType != rt_FixedMultiRef)
        return Position();
    const TSymbolTexts* Texts = FLibType ? FLibType->SymbolTexts() : nullptr;
    const TGdrText* Article = Texts ? Texts->ArticleText() : nullptr;
    T3DLongPoint P = GetAPosition(2);
    if (Article) {
        P.X -= Article->Position().X;
        P.Y -= Article->Position().Y;
    }
    return P;
}

// Unlike SetPosition, this does not align fixed kinds to the reference line.
void TReference::SetMovedPosition(const T3DLongPoint& APos)
{
    if (TRefText* T = RefTextObject())
        T->SetPosition(APos);
    else if (TRefContactList* C = RefContactListObject())
        C->SetPosition(APos);
    else
        PlaceColumns(APos);
}

void TReference::OffsetText(const T3DLongPoint& AOffs)
{
    T3DLongPoint Offs = AOffs;
    // Drops the part of the move that would leave the reference line: on a horizontal line a move
    // by (5, 3) becomes (5, 0).
    if (IsFixedRefType(FRefType))
        FixAlign(false, Offs);
    if (TRefText* T = RefTextObject())
        T->SetPosition(Offset3DPointCopy(T->Position(), true, Offs));
    else if (TRefTextList* L = RefTextListObject())
        L->OffsetTexts(Offs);
    else if (TRefContactList* C = RefContactListObject())
        C->SetPosition(Offset3DPointCopy(C->Position(), true, Offs));
}

// A contact list is left where it is.
void TReference::OffsetRotate(TXYDirection Orientation, Integer DeltaDir, const T3DLongPoint& AOffs)
{
    if (TRefText* T = RefTextObject())
        T->OffsetRotate(Orientation, DeltaDir, AOffs);
    else if (TRefTextList* L = RefTextListObject())
        L->OffsetRotate(Orientation, DeltaDir, AOffs);
}

void TReference::TakeTextPlacesOf(const TReference& AFrom)
{
    const auto Take = [](TRefText* AMine, const TRefText* ATheirs) {
        // Places pass only between like and like: text to text, column to the same column.
        // Anything without a counterpart keeps its place.
        if (!AMine || !ATheirs)
            return;
        AMine->SetPosition(ATheirs->Position());
        AMine->SetDirection(ATheirs->Direction());
        AMine->SetOrigin(ATheirs->Origin());
    };
    if (TRefText* T = RefTextObject())
        Take(T, AFrom.RefTextObject());
    else if (TRefTextList* L = RefTextListObject(); L && AFrom.RefTextListObject())
        for (Integer I = 1; I <= 3; ++I)
            Take(L->GetAIORefText(I), AFrom.RefTextListObject()->GetAIORefText(I));
}

void TReference::Scale(double AScale, const T3DLongPoint& ARef, bool ScaleSize)
{
    TRefText* T = RefTextObject();
    if (!T)
        return;
    if (ScaleSize) {
        // Both sizes are worked out before either is set, so a range error leaves the text
        // unchanged.
        const Word H = ScaledTextSize(T->Height(), AScale);
        const Word W = ScaledTextSize(T->StoredWidth(), AScale);
        T->SetHeight(H);
        T->SetWidth(W);
    }
    // Affects single texts only, like the whole method; tables and contact lists return above. The
    // position is scaled even when the size is not.
    T->ScalePosition(AScale, ARef);
}

// Prefers the page of the owning symbol, then the project's current page. Null if there is neither
// or the page offers no frame interface.
IReferenceFramePage* TReference::FramePage() const
{
    TObject* Page = nullptr;
    if (const auto* S = dynamic_cast<const TGdrSymbol*>(FOwner); S && S->Page())
        Page = S->Page();
    else if (IActiveSymbolProject* Project = ActiveSymbolProject())
        Page = Project->CurrentPage();
    return dynamic_cast<IReferenceFramePage*>(Page);
}

// Puts a fixed reference on the page's reference line. With AbsAlign, APos is a place and gets the
// line's coordinate; without it, APos is a move and loses its part across the line. It also
// changes flags: the direction in both modes, the half turn only with AbsAlign.
void TReference::FixAlign(bool AbsAlign, T3DLongPoint& APos)
{
    IReferenceFramePage* Page = FramePage();
    // Past this point a direction other than none implies a page, so the cases below use Page
    // without a test.
    const TMainRefDirection Main = Page ? Page->MainRefDirection() : mr_None;
    const bool AutoRot = Defs() && Defs()->RefAutoRot();
    switch (Main) {
    case mr_Horizontal:
        if (AbsAlign) {
            APos.Y = Page->XRefPosition();
            // A line in the far half is turned when the setting allows: at a height of 200, a line
            // at 150 turns and one at 80 does not.
            SetRotate(AutoRot && APos.Y > Page->DisplaySize().Y / 2);
        } else {
            APos.Y = 0;
        }
        SetVertical(false);
        break;
    case mr_Vertical:
        if (AbsAlign) {
            APos.X = Page->YRefPosition();
            SetRotate(AutoRot && APos.X > Page->DisplaySize().X / 2);
        } else {
            APos.X = 0;
        }
        SetVertical(true);
        break;
    default:
        // Without a reference line the reference is switched off, which makes Draw and PosFind
        // pass over it until a later call finds one.
        SetRefOff(true);
        return;
    }
    SetRefOff(false);
}

void TReference::SetTurnFlag(Cardinal ABit, bool V)
{
    SetFixedFlag(ABit, V);
    // The columns of a fixed table carry their own direction and must follow each change of the
    // flags.
    if (TRefTextList* L = RefTextListObject(); L && IsFixedRefType(FRefType))
        L->SetDirection(Direction());
}

void TReference::Draw(TDrawControl* ADCt)
{
    if (!FRefObject || RefOff())
        return;
    if (TRefContactList* C = RefContactListObject()) {
        C->Draw(ADCt, Direction());
        return;
    }
    TRefTextList* L = RefTextListObject();
    if (!L) {
        FRefObject->Draw(ADCt);
        return;
    }
    // Holds to the end of the method, so the figure is drawn without text markers too.
    TTextMarkersOff Off;
    L->Draw(ADCt);
    const TSymbolTexts* Texts = FLibType ? FLibType->SymbolTexts() : nullptr;
    const TGdrText* TypeText = Texts ? Texts->TypeText() : nullptr;
    if (!TypeText)
        return;
    // Column 1 stands at the anchor plus this offset, so subtracting it, turned the same way,
    // gives the place of the figure.
    T3DLongPoint Offs = TypeText->Position();
    if (Vertical() || Rotate())
        Rotate3DPoint(d_XY, Offs, Direction());
    ADCt->SetSymbolParms(Offset3DPointCopy(GetAPosition(1), false, Offs), Direction(), false, false,
                         d_XY, 1, 1);
    // Declared after the parameters are set; they are taken back even if drawing raises, so later
    // drawing is not shifted.
    struct TParmsOff {
        TDrawControl* D;
        ~TParmsOff() { D->SymbolParmsOff(); }
    } ParmsOff{ADCt};
    FLibType->OffsDraw(ADCt, 0, 250, PenColor(Co_Black), T3DLongPoint{}, false);
}

void TReference::UnDraw(TDrawControl* ADCt)
{
    if (TRefText* T = RefTextObject())
        T->UnDraw(ADCt);
    else if (TRefTextList* L = RefTextListObject())
        L->UnDraw(ADCt);
    else if (TRefContactList* C = RefContactListObject())
        C->UnDraw(ADCt, Direction());
}

bool TReference::DestinationAt(TDrawControl* ADCt, TRefText* AText, const T3DLongPoint& APoint,
                               signed char TextCorner, TObject*& APage, TObject*& AObject)
{
    const std::vector<TObject*>& List = AText->RefList();
    // The text was hit but has no destinations: still a find, with page and object left null by
    // PosFind.
    if (List.empty())
        return true;
    Integer LineNo = 0;
    AText->GetLineAtPoint(ADCt, APoint, TextCorner, Separator(), LineNo);
    // Entries count from 1 and take two places each: entry 3 has its page at 4 and its object at
    // 5. The test below refuses entry 0 and entries without a stored pair.
    const size_t Entry = size_t(2) * size_t(std::max<Integer>(LineNo - 1, 0));
    if (LineNo < 1 || Entry + 1 >= List.size())
        return false;
    APage = List[Entry];
    AObject = List[Entry + 1];
    return true;
}

bool TReference::PosFind(TDrawControl* ADCt, const T3DLongPoint& APoint, signed char TextCorner,
                         TObject*& ARefContactObj, TObject*& APage, TObject*& AObject,
                         bool& OrInUsed)
{
    // Results are cleared first, so after a miss none of them keeps an earlier value.
    ARefContactObj = nullptr;
    APage = nullptr;
    AObject = nullptr;
    OrInUsed = false;
    if (!FRefObject || RefOff())
        return false;
    if (const TRefContactList* C = RefContactListObject()) {
        TRefContactObj* Entry = nullptr;
        const bool Found = C->PosFind(APoint, Entry, APage, AObject, OrInUsed);
        ARefContactObj = Entry;
        return Found;
    }
    TRefText* Hit = nullptr;
    if (TRefText* T = RefTextObject())
        Hit = T->PointInTextBox(ADCt, APoint) ? T : nullptr;
    else if (TRefTextList* L = RefTextListObject())
        Hit = L->PosFindText(ADCt, APoint);
    return Hit && DestinationAt(ADCt, Hit, APoint, TextCorner, APage, AObject);
}

void TReference::TextAtoms(TDrawControl* ADCt, TRefText* AText, TReferenceAtoms& AAtoms) const
{
    const std::vector<TObject*>& List = AText->RefList();
    for (size_t I = 0; I + 1 < List.size(); I += 2) {
        if (!List[I] || !List[I + 1])
            continue;
        TObject* Dest = List[I + 1];
        // Only symbols and connections can be jumped to; other objects get no atom.
        if (!dynamic_cast<TGdrSymbol*>(Dest) && !dynamic_cast<TConnection*>(Dest))
            continue;
        TReferenceAtom Atom;
        Atom.destPage = dynamic_cast<ISymbolPage*>(List[I]) ? List[I] : nullptr;
        Atom.destRefObj = Dest;
        // Lines count from 0 here, unlike in GetLineAtPoint. The number comes from the place in
        // the list, so skipped pairs do not shift the lines after them.
        Atom.Rect = AText->GetTextRectForLine(ADCt, Separator(), T3DLongPoint{}, Integer(I / 2));
        AAtoms.push_back(Atom);
    }
}

// Appends to AAtoms without clearing it, so one list can collect the atoms of several references.
void TReference::GetAtomList(TDrawControl* ADCt, TReferenceAtoms& AAtoms)
{
    if (TRefText* T = RefTextObject()) {
        TextAtoms(ADCt, T, AAtoms);
    } else if (TRefTextList* L = RefTextListObject()) {
        for (Integer I = 1; I <= 3; ++I)
            if (TRefText* C = L->GetAIORefText(I); C && !C->TheText().isEmpty())
                TextAtoms(ADCt, C, AAtoms);
    } else if (const TRefContactList* C = RefContactListObject()) {
        // One atom for each contact laid out; screen Y grows downwards.
        for (const TRefContactObj* E : C->RefList()) {
            const TLongRect& R = E->Rect;
            // An all-zero rectangle marks a contact that has not been laid out.
            if (R == TLongRect{})
                continue;
            const TPoint TopLeft = ADCt->ScrXY(T3DLongPoint{R.Left, R.Top, 0});
            const TPoint BottomRight = ADCt->ScrXY(T3DLongPoint{R.Right, R.Bottom, 0});
            TReferenceAtom Atom;
            Atom.Rect = TRect{TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y};
            Atom.destPage = E->Page();
            Atom.destRefObj = E->Symbol();
            AAtoms.push_back(Atom);
        }
    }
}

TReferenceAtoms TReference::GetAtomList(TDrawControl* ADCt)
{
    TReferenceAtoms Atoms;
    GetAtomList(ADCt, Atoms);
    return Atoms;
}

void TReference::SetLibTypeUsed()
{
    if (FLibType)
        FLibType->SetUsed(true);
    if (TRefContactList* C = RefContactListObject())
        C->SetLibTypesUsed();
}

void TReference::FindLibTypeUsed(const TGdrLibType* ALibType, std::vector<TMainObject*>& AFoundList)
{
    // The null test keeps a reference without a figure from matching a search for nothing.
    if (ALibType && FLibType == ALibType)
        AFoundList.push_back(this);
    if (TRefContactList* C = RefContactListObject())
        C->FindLibTypeUsed(ALibType, AFoundList);
}

// Turns a contact list into a free-standing symbol that the caller owns; other kinds give null.
TMainObject* TReference::VirtualAsSymbol() const
{
    TRefContactList* C = RefContactListObject();
    if (!C)
        return nullptr;
    // Time and the list's address together keep the names of several such library types apart.
    const String Name = QStringLiteral("CONTACTREF") +
                        FormatFloat(QStringLiteral("#0.0##"), Now()) +
                        QString::number(reinterpret_cast<quintptr>(C));
    std::unique_ptr<TGdrLibType> Lib(new TGdrLibType(Name));
    // Drawn around the zero point, because the symbol itself is moved to the list's position
    // afterwards.
    C->CreateGraphics(nullptr, Lib.get(), T3DLongPoint{}, Direction());
    Lib->CalculateSymbolRect();
    // The symbol holds its library type from here on and frees it when it goes.
    auto* S = new TGdrSymbol(Lib.release(), false, true);
    S->SetPosition(C->Position());
    return S;
}

// Rotate adds a half turn of 1800 to the base direction: 0 becomes 1800, and 2700 becomes 900
// after passing 3600.
Integer TReference::Direction() const
{
    if (Rotate())
        return Vertical() ? 900 : 1800;
    return Vertical() ? 2700 : 0;
}

// Must match the way the text was put together, since entries are counted by this character. A
// signal reference uses line breaks only if all references are shown in a column; a single
// reference uses commas, the remaining kinds line breaks.
QChar TReference::Separator() const
{
    if (FRefType == rt_SignalRef)
        return ShowAllRef() && InColumn() ? QChar(TextLineBreak) : QChar(u',');
    return FRefType == rt_SingleRef ? QChar(u',') : QChar(TextLineBreak);
}
