/*
 * Keeps a figure as a set of optional lists and carries out each operation on it by walking those
 * that exist. Lines, free texts, arcs and pins get their list at the first insert; pins, data
 * fields and the reference are reached through interfaces. Setting the first symbol type reshapes
 * the pins and the symbol texts, so it has to come before later changes to these and before the
 * second type is set. Tag values, model tags and state titles are named sections of one shared
 * text store, created at the first write. The figure owns what its lists hold and frees it in
 * DisposeObjs.
 */
#include "model/FigurObject.h"

#include "foundation/Angles.h"
#include "foundation/SymbolTypeNames.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <functional>

namespace {

// The leading blank is part of the name. Testing, reading and writing state titles share this
// constant, so that all three meet the same section.
const String StateTitlesSection = QStringLiteral(" [StateTitles]");
const String ModelTagSection = QStringLiteral("[ModelTag]");

// A key followed by the number when it is above 0.
String NumberedKey(const char* AKey, Integer ANo)
{
    // "Tag" with 3 gives "Tag3"; with 0 or a negative number it stays "Tag".
    String Key = QLatin1String(AKey);
    if (ANo > 0)
        Key += String::number(ANo);
    return Key;
}

String TagValuesSection(Integer ASecNo)
{
    return u'[' + NumberedKey("TagValues", ASecNo) + u']';
}

// The types whose figure SetSymbolType1 keeps to a single pin at the origin.
bool OneConnectionType(TSymbolType AType)
{
    return AType == st_Signal || AType == st_WireNumber || AType == st_TestPoint ||
           AType == st_MultiSignal;
}

// Two optional lists compare equal: both missing (or empty), or equal entry by entry.
template <class TList> bool SameList(const TList* A, const TList* B)
{
    // A list that was created and emptied again equals one that never existed. ObjCompare is
    // reached only when both lists have entries.
    const bool EmptyA = !A || A->Count() == 0, EmptyB = !B || B->Count() == 0;
    if (EmptyA || EmptyB)
        return EmptyA && EmptyB;
    return A->ObjCompare(B);
}

T3DLongPoint Negated(const T3DLongPoint& P)
{
    // Subtracts P from the zero point, as the false asks for: (3, -2, 0) gives (-3, 2, 0).
    return Offset3DPointCopy(T3DLongPoint{}, false, P);
}

void ForEachText(TTexts* AList, const std::function<void(TGdrText&)>& AVisit)
{
    // A nil list and nil entries are passed over here, so callers hand in optional lists untested.
    for (int I = 0; AList && I < AList->Count(); ++I)
        if (TGdrText* T = AList->Items(I))
            AVisit(*T);
}

} // namespace

String SymbolTypesText(TSymbolType AType1, TSymbolType AType2)
{
    // The types are written as their enumeration numbers, so renumbering the enumeration would
    // change the meaning of stored texts.
    String S = QString::number(int(AType1));
    if (AType2 != st_None)
        S += QLatin1Char(',') + QString::number(int(AType2));
    return S;
}

void SymbolTypesFromText(const String& AText, TSymbolType& AType1, TSymbolType& AType2)
{
    // The defaults are set first, so each path below that rejects its input can simply leave them.
    AType1 = st_Normal;
    AType2 = st_None;
    // Only the numbers of the enumeration are taken: "-1" or "38" keep the defaults.
    const auto TypeOf = [](const String& S, TSymbolType& T) {
        bool Ok = false;
        const int N = S.trimmed().toInt(&Ok);
        // T is written only after the number has passed, so a failed read keeps what T held.
        if (!Ok || N < 0 || N >= SymbolTypeCount)
            return false;
        T = TSymbolType(N);
        return true;
    };
    // One type of one or two digits (what the writer writes) without the parser's copies: every
    // placed symbol of a load reads one.
    if (AText.size() == 1 || AText.size() == 2) {
        // "12" is built as 1, then 1 * 10 + 2 = 12. With another character N is meaningless, but
        // Digits is then false and the text goes on to the full parser, which handles " 7" by
        // trimming it.
        int N = 0;
        bool Digits = true;
        for (const QChar C : AText) {
            Digits = Digits && C >= u'0' && C <= u'9';
            N = N * 10 + (C.unicode() - u'0');
        }
        if (Digits) {
            // A number past the enumeration still ends here: the full parser would reject it as
            // well.
            if (N < SymbolTypeCount)
                AType1 = TSymbolType(N);
            return;
        }
    }
    // The search starts at the second character, so ",5" has no separator, is read whole, fails
    // and leaves both defaults. The second type is read only after a valid first one: "38,7"
    // leaves st_None as the second type too.
    const qsizetype Comma = AText.indexOf(QLatin1Char(','), 1);
    if (Comma > 0) {
        if (TypeOf(AText.left(Comma), AType1))
            TypeOf(AText.mid(Comma + 1), AType2);
    } else {
        TypeOf(AText, AType1);
    }
}

TObjectType SymbolTypeToObjectType(TSymbolType AType)
{
    switch (AType) {
    case st_Signal:
        return ot_Signal;
    case st_Cable:
        return ot_Cable;
    case st_WireNumber:
        return ot_WireNumber;
    case st_TestPoint:
        return ot_TestPoint;
    case st_MultiSignal:
        return ot_MultiSignal;
    case st_Insertion:
        return ot_Insertion;
    case st_Measure:
        return ot_Measure;
    case st_LineConnect:
        return ot_LineConnect;
    case st_Branch:
        return ot_Branch;
    case st_BusBar:
        return ot_BusBar;
    default:
        return ot_Symbol;
    }
}

// ---------------------------------------------------------------------------------------------
// TDrawOrderList

TDrawOrderList::~TDrawOrderList()
{
    // Emptied before the base class destructor runs, so that it finds no entries for objects that
    // belong to others.
    Clear();
}

void TDrawOrderList::AddObject(TStatusObject* O)
{
    if (!O || O->DrawOrder() < 1 || IndexOf(O) >= 0)
        return;
    int At = 0;
    // Only a strictly greater draw order stops the search, so objects of equal order stay in the
    // order they were added. In a list with orders 1, 3, 3 a new 2 goes to index 1 and a new 3 to
    // index 3. Entries that are no TStatusObject are stepped over.
    while (At < Count()) {
        const auto* Listed = dynamic_cast<const TStatusObject*>(GetItem(At));
        if (Listed && Listed->DrawOrder() > O->DrawOrder())
            break;
        ++At;
    }
    InsertAt(At, O);
}

void TDrawOrderList::Draw(TDrawControl* ADCt)
{
    // Runs from the lowest draw order to the highest, so a later object is painted over an earlier
    // one.
    for (int I = 0; I < Count(); ++I)
        if (TMainObject* O = GetItem(I))
            O->Draw(ADCt);
}

// ---------------------------------------------------------------------------------------------
// TFigurObject: life, lists and insertion

TFigurObject::TFigurObject() = default;

TFigurObject::~TFigurObject()
{
    DisposeObjs();
}

void TFigurObject::DisposeObjs()
{
    // Each member is nil before its list is deleted, so a destructor that looks back at the figure
    // finds no half-freed list. It also lets the destructor call this again after an explicit
    // call.
    delete std::exchange(FLines, nullptr);
    delete std::exchange(FTexts, nullptr);
    delete std::exchange(FArcs, nullptr);
    delete std::exchange(FSymbolTexts, nullptr);
    delete std::exchange(FTitles, nullptr);
    delete std::exchange(FApplicationData, nullptr);
    delete std::exchange(FConnections, nullptr);
    delete std::exchange(FDataFields, nullptr);
    delete std::exchange(FReference, nullptr);
}

TTexts* TFigurObject::DataFieldTexts() const
{
    // Gives the data fields as an ordinary text list, so that the loops below can treat them
    // together with the free texts.
    return FDataFields ? &FDataFields->FieldTexts() : nullptr;
}

void TFigurObject::SetLines(TLines* Value)
{
    // Nil is accepted and leaves the figure without lines; only a real list is told its owner.
    FLines = Value;
    if (FLines)
        FLines->SetOwner(this);
}

void TFigurObject::SetTexts(TTexts* Value)
{
    FTexts = Value;
    if (FTexts)
        FTexts->SetOwner(this);
}

void TFigurObject::SetReference(IFigureReference* Value)
{
    FReference = Value;
    if (FReference)
        FReference->SetOwner(this);
}

T3DLongPoint TFigurObject::GetOrigo() const
{
    return T3DLongPoint{};
}

bool TFigurObject::HasConnections() const
{
    // A pin list that exists but holds no pins counts as none.
    return FConnections && FConnections->PinCount() > 0;
}

bool TFigurObject::HasDataFields() const
{
    const TTexts* T = DataFieldTexts();
    return T && T->Count() > 0;
}

void TFigurObject::InsertLine(TGdrLine* ALine)
{
    // Goes through the virtual SetLines instead of the field, so the new list gets its owner and
    // an override takes part.
    if (!FLines)
        SetLines(new TLines(10));
    FLines->InsertLine(ALine);
}

void TFigurObject::InsertText(TGdrText* AText)
{
    if (!AText)
        return;
    if (AText->TextType() == tt_FreeText) {
        if (!FTexts)
            SetTexts(new TTexts(10));
        FTexts->InsertText(AText);
    } else if (AText->TextType() == tt_DataField) {
        // This list is not created on demand as the free texts are: SetDataFields must have put
        // one in place first, else the insert raises and the text stays with the caller.
        if (!FDataFields)
            throw EInvalidOpException(QStringLiteral("Data-field lists are not available"));
        FDataFields->FieldTexts().InsertText(AText);
    } else {
        // The caller still owns the text; dropping it here would lose it without a word.
        throw EInvalidOpException(
            QStringLiteral("A text of type %1 has no place among the texts of a figure")
                .arg(int(AText->TextType())));
    }
}

void TFigurObject::DeleteText(TGdrText* AText)
{
    // The free texts are asked first; only a text not found there is handed to the data fields.
    // Without either list nothing happens.
    if (FTexts && FTexts->IndexOf(AText) >= 0)
        FTexts->DeleteText(AText);
    else if (TTexts* Fields = DataFieldTexts())
        Fields->DeleteText(AText);
}

void TFigurObject::InsertArc(TArc* AArc)
{
    if (!FArcs)
        FArcs = new TArcs(10);
    FArcs->InsertArc(AArc);
}

void TFigurObject::InsertConnection(TConnection* AConnection)
{
    if (!AConnection)
        return;
    if (!FConnections)
        FConnections = NewFigureConnections(2);
    // The electrical mark is taken from the type at this moment, so with st_NoneElectric the type
    // must be set before the pin goes in, or SetSymbolType1 has to bring the existing pins into
    // line later.
    FConnections->AddPin(AConnection, FSymbolType1 != st_NoneElectric, this);
}

TGdrLine* TFigurObject::ArcToLine(TArc* AArc)
{
    // Only an arc of this figure can be replaced, because it is taken out of FArcs below. For any
    // other arc the result is nil and nothing changes.
    if (!AArc || !FArcs || FArcs->IndexOf(AArc) < 0)
        return nullptr;
    const TDocPath Path = AArc->Outline();
    // A line holds at most MaxLinePoints points; outline points beyond that number are not taken
    // over.
    const int N = std::min<int>(int(Path.size()), MaxLinePoints);
    auto* Line = new TGdrLine(N, ls_Solid, AArc->PenWidth(), 0, AArc->PenIndex());
    for (int I = 0; I < N; ++I)
        Line->AddLinePoint(T3DLongPoint{SaturatedCoordinate(Path[size_t(I)].X),
                                        SaturatedCoordinate(Path[size_t(I)].Y),
                                        SaturatedCoordinate(Path[size_t(I)].Z)});
    // Layer, state and group go over to the line, so that it is shown, hidden and grouped as the
    // arc was.
    Line->SetLay(AArc->Lay());
    Line->SetState(AArc->State());
    Line->SetObjGrpID(AArc->ObjGrpID());
    FArcs->DeleteArc(AArc);
    InsertLine(Line);
    return Line;
}

// ---- comparing and sizes

bool TFigurObject::ObjCompare(const TMainObject* AObject) const
{
    // A nil object or one of another class makes the cast nil and counts as different. The types
    // and status bits come before the lists because they are cheap to compare.
    const auto* F = dynamic_cast<const TFigurObject*>(AObject);
    if (!F || F->FSymbolType1 != FSymbolType1 || F->FSymbolType2 != FSymbolType2 ||
        F->Status() != Status())
        return false;
    if (!SameList(FLines, F->FLines) || !SameList(FTexts, F->FTexts) ||
        !SameList(FArcs, F->FArcs) || !SameList(FSymbolTexts, F->FSymbolTexts) ||
        !SameList<TObjectList>(DataFieldTexts(), F->DataFieldTexts()))
        return false;
    // The first test makes both answers agree, so when this figure has pins, F->FConnections
    // exists too and may be dereferenced.
    if (HasConnections() != F->HasConnections() ||
        (HasConnections() && !FConnections->SamePins(*F->FConnections)))
        return false;
    // A missing list reads as empty text and so equals an empty one. Only the strings are
    // compared; the language codes in the object slots take no part.
    const auto Text = [](const TStringList* L) { return L ? L->Text() : String(); };
    // The reference is compared by presence alone: two figures with different references still
    // match here.
    return Text(FTitles) == Text(F->FTitles) &&
           Text(FApplicationData) == Text(F->FApplicationData) &&
           bool(FReference) == bool(F->FReference);
}

void TFigurObject::GetVirtualsAsSymbols(TObjectList* ASymbols)
{
    if (FLines)
        FLines->GetVirtualsAsSymbols(ASymbols);
}

int TFigurObject::SizeIs() const
{
    // Counts the figure itself, its lines, arcs and texts. Pins, titles, section data and the
    // reference are not in the sum.
    int Size = int(sizeof(TFigurObject));
    for (const TObjectList* L :
         {static_cast<const TObjectList*>(FLines), static_cast<const TObjectList*>(FTexts),
          static_cast<const TObjectList*>(FArcs), static_cast<const TObjectList*>(FSymbolTexts),
          static_cast<const TObjectList*>(DataFieldTexts())})
        if (L)
            Size += L->SizeIs();
    return Size;
}

// ---- symbol types

void TFigurObject::SetSymbolType1(TSymbolType Value)
{
    // Setting the same type again changes nothing, so pins and texts edited since then are kept.
    if (Value == FSymbolType1)
        return;
    const bool NewOne = OneConnectionType(Value);
    // The single pin belongs to the old type and goes with it. A change between two one-pin types,
    // such as st_Signal to st_TestPoint, keeps the pin list and only has it adjusted below.
    if (OneConnectionType(FSymbolType1) && !NewOne)
        delete std::exchange(FConnections, nullptr);
    if (NewOne) {
        if (!FConnections)
            FConnections = NewFigureConnections(2);
        FConnections->MakeSinglePin(GetOrigo(), this);
        // Wire numbers and multi-signals keep all their symbol texts; the other one-pin types keep
        // just the name.
        if (Value != st_WireNumber && Value != st_MultiSignal && FSymbolTexts) {
            auto* Reduced = new TSymbolTexts(4);
            // The name is copied before the old list is deleted, as that list frees its texts.
            if (const TGdrText* Name = FSymbolTexts->NameText())
                Reduced->SetNameText(Name->Copy());
            delete std::exchange(FSymbolTexts, Reduced);
        }
    } else {
        // Pins that are already there follow the new type; InsertConnection does the same for pins
        // added later.
        if (FConnections)
            FConnections->SetElectrical(Value != st_NoneElectric);
        if (Value == st_Reference && FSymbolTexts) {
            // A reference figure reuses three symbol texts as captions. The text found as
            // tt_SymbolType gets the name of st_Open, for example, and then becomes a tt_MultiRef
            // text.
            const std::pair<TMainTextType, TSymbolType> Slots[] = {{tt_SymbolType, st_Open},
                                                                   {tt_SymbolArticle, st_Switch},
                                                                   {tt_SymbolFunction, st_Close}};
            for (const auto& [Type, Shown] : Slots)
                if (TGdrText* T = FSymbolTexts->GetSymbText(Type)) {
                    T->SetTheText(GetSymbolTypeName(Shown));
                    T->SetTextType(tt_MultiRef);
                }
        }
        if (Value == st_Branch)
            delete std::exchange(FSymbolTexts, nullptr);
    }
    // Stored only now, because the steps above compare with the old type.
    FSymbolType1 = Value;
    // Only a terminal keeps its second type. A caller that wants another pair must set the first
    // type before the second, or the second is lost here.
    if (Value != st_Terminal)
        FSymbolType2 = st_None;
}

// ---- titles

String TFigurObject::Title() const
{
    return FTitles && FTitles->Count() > 0 ? FTitles->Strings(0) : String();
}

void TFigurObject::SetTitle(const String& Value)
{
    if (FTitles && FTitles->Count() > 0)
        FTitles->SetStrings(0, Value);
    else
        AddTitle(Value, 0);
}

void TFigurObject::AddTitle(const String& ATitle, Integer ALangCode)
{
    if (!FTitles)
        FTitles = new TStringList;
    // The language code rides in the object slot, as the stored title lists keep it.
    FTitles->AddObject(ATitle, reinterpret_cast<TObject*>(std::intptr_t(ALangCode)));
}

Integer TFigurObject::TitleLanguage(const TStringList* ATitles, int AIndex)
{
    // Reverses the cast made in AddTitle. The slot holds a number, so it must not be dereferenced
    // or freed as an object.
    return Integer(reinterpret_cast<std::intptr_t>(ATitles->Objects(AIndex)));
}

String TFigurObject::FindLanguageTitle(Integer ALangCode) const
{
    // The first title with the code wins if several share it. An empty result means either no such
    // title or an empty one.
    for (int I = 0; FTitles && I < FTitles->Count(); ++I)
        if (TitleLanguage(FTitles, I) == ALangCode)
            return FTitles->Strings(I);
    return String();
}

// ---- geometry

void TFigurObject::ObjectsLongRect(TLongRect& ARect, bool AllTextRect, bool WithTexts) const
{
    // The same rectangle is handed from list to list and grows on the way, so the caller has to
    // give it a suitable start value.
    if (FLines)
        FLines->LinesLongRect(ARect);
    if (FArcs)
        FArcs->ArcsLongRect(ARect);
    if (FConnections)
        FConnections->ConnectionsLongRect(ARect, WithTexts);
    if (!WithTexts)
        return;
    for (TTexts* L : {FTexts, DataFieldTexts(), static_cast<TTexts*>(FSymbolTexts)})
        if (L)
            L->TextsLongRect(nullptr, false, false, AllTextRect, ARect);
    // The reference counts as one point, its position, whatever it draws around it.
    if (FReference) {
        const T3DLongPoint P = FReference->Position();
        ExtendLongRect(TLongPoint{P.X, P.Y}, ARect);
    }
}

void TFigurObject::OffsetMove(const T3DLongPoint& AOffset, bool DoPinNameTextPos)
{
    for (int I = 0; FLines && I < FLines->Count(); ++I)
        if (TGdrLine* L = FLines->Line(I))
            L->OffsetMove(AOffset);
    if (FSymbolTexts)
        FSymbolTexts->OffsetTexts(AOffset);
    // DoPinNameTextPos matters only to the pins; the other lists move in full either way.
    if (FConnections)
        FConnections->OffsetPins(AOffset, DoPinNameTextPos);
    if (FTexts)
        FTexts->OffsetTexts(AOffset);
    if (TTexts* Fields = DataFieldTexts())
        Fields->OffsetTexts(AOffset);
    // An arc is moved by its centre alone: its angles do not depend on the place.
    for (int I = 0; FArcs && I < FArcs->Count(); ++I)
        if (TArc* A = FArcs->Arc(I))
            A->SetPosition(Offset3DPointCopy(A->Position(), true, AOffset));
}

void TFigurObject::Rotate(Integer ADirection, const T3DLongPoint& AReference, bool SelectedOnly)
{
    // Lines turn about the zero point, so each is shifted by minus the reference, turned and
    // shifted back. For a point (120, 50) and the reference (100, 50) the shift gives (20, 0), a
    // quarter turn (0, 20) or (0, -20) by its direction, and the shift back (100, 70) or (100,
    // 30). SelectedOnly reaches only the lines; arcs, texts and pins turn in any case.
    const Integer Angle = NormalizeAngle(ADirection);
    const T3DLongPoint Back = Negated(AReference);
    for (int I = 0; FLines && I < FLines->Count(); ++I)
        if (TGdrLine* L = FLines->Line(I)) {
            L->OffsetMove(Back);
            L->Rotate(SelectedOnly, Angle);
            L->OffsetMove(AReference);
        }
    for (int I = 0; FArcs && I < FArcs->Count(); ++I)
        if (TArc* A = FArcs->Arc(I)) {
            // The same three steps for an arc: false subtracts the reference from the centre, true
            // adds it again after the turn.
            A->SetPosition(Offset3DPointCopy(A->Position(), false, AReference));
            A->Rotate(Angle, true);
            A->SetPosition(Offset3DPointCopy(A->Position(), true, AReference));
        }
    for (TTexts* L : {FTexts, DataFieldTexts(), static_cast<TTexts*>(FSymbolTexts)})
        if (L)
            L->OffsetRotate(d_XY, Angle, AReference);
    if (FConnections)
        FConnections->RotatePins(Angle, AReference);
}

void TFigurObject::DoMirror(bool Vertical, const T3DLongPoint& AReference, bool SelectedOnly)
{
    const T3DLongPoint Back = Negated(AReference);
    for (int I = 0; FLines && I < FLines->Count(); ++I)
        if (TGdrLine* L = FLines->Line(I)) {
            L->OffsetMove(Back);
            L->Mirror(Vertical, SelectedOnly);
            L->OffsetMove(AReference);
        }
    // Mirrors a position relative to the reference: where X is the mirrored axis, 130 about a
    // reference at 100 becomes 30, then -30 and finally 70.
    auto MirrorPosition = [&](TStatusPoint& O) {
        T3DLongPoint P = Offset3DPointCopy(O.Position(), false, AReference);
        Mirror3DPoint(Vertical, d_XY, P);
        O.SetPosition(Offset3DPointCopy(P, true, AReference));
    };
    for (int I = 0; FArcs && I < FArcs->Count(); ++I)
        if (TArc* A = FArcs->Arc(I)) {
            MirrorPosition(*A);
            // The centre is placed already: mirror the angles about the centre itself.
            const T3DLongPoint Centre = A->Position();
            A->SetPosition(T3DLongPoint{});
            A->Mirror(Vertical);
            A->SetPosition(Centre);
        }
    // The position and the text's own direction are mirrored separately, as one does not follow
    // from the other. ForEachText copes with a missing list, so no test is needed here.
    for (TTexts* L : {FTexts, DataFieldTexts(), static_cast<TTexts*>(FSymbolTexts)})
        ForEachText(L, [&](TGdrText& T) {
            MirrorPosition(T);
            T.Mirror(Vertical);
        });
    if (FConnections)
        FConnections->MirrorPins(Vertical, AReference);
}

void TFigurObject::SetMoveablePoint(const T3DLongPoint& APos)
{
    // Works in two passes: the first finds an X threshold, the second marks the points at or right
    // of it as movable.
    bool Found = false;
    Integer Threshold = 0;
    auto Consider = [&](const TStatusPoint& P) {
        // Takes the rightmost point on the height of APos and right of it. With APos (0, 0) and
        // points (20, 0), (50, 0) and (80, 10) the threshold is 50, so (50, 0) and (80, 10) will
        // move and (20, 0) stays.
        if (P.Y == APos.Y && P.X > APos.X && (!Found || P.X > Threshold)) {
            Threshold = P.X;
            Found = true;
        }
    };
    // Visits each line point and each arc, whose centre serves as its point. Both passes use it,
    // so they see the same points.
    auto ForEachMoveable = [&](const std::function<void(TStatusPoint&)>& AVisit) {
        for (int I = 0; FLines && I < FLines->Count(); ++I)
            if (TGdrLine* L = FLines->Line(I))
                for (int K = 0; K < L->Points()->Count(); ++K)
                    if (TStatusPoint* P = L->Points()->Point(K))
                        AVisit(*P);
        for (int I = 0; FArcs && I < FArcs->Count(); ++I)
            if (TArc* A = FArcs->Arc(I))
                AVisit(*A);
    };
    // A signal finds the threshold in its own drawing, while cables and bus bars take it from
    // their pins. Other types find none.
    if (FSymbolType1 == st_Signal)
        ForEachMoveable(Consider);
    else if ((FSymbolType1 == st_Cable || FSymbolType1 == st_BusBar) && FConnections)
        Found = FConnections->StretchThreshold(FSymbolType1, Threshold);
    // Every point is written, also with false, so marks from an earlier stretch do not linger.
    // Without the Found test the start value 0 would mark all points from X 0 on.
    ForEachMoveable([&](TStatusPoint& P) { P.SetOffsetable(Found && P.X >= Threshold); });
}

void TFigurObject::MoveLay(Integer ALay, Integer NewLay)
{
    if (FLines)
        FLines->MoveLay(ALay, NewLay);
    if (FArcs)
        FArcs->MoveLay(ALay, NewLay);
    for (TTexts* L : {FTexts, DataFieldTexts(), static_cast<TTexts*>(FSymbolTexts)})
        if (L)
            L->MoveLay(ALay, NewLay);
    if (FConnections)
        FConnections->MoveLay(ALay, NewLay);
}

void TFigurObject::RemoveLay(Integer ALay)
{
    if (FLines)
        FLines->RemoveLay(ALay);
    if (FArcs)
        FArcs->RemoveLay(ALay);
    // The symbol texts are left out, unlike in MoveLay: removing a layer does not take away the
    // symbol texts that lie on it.
    for (TTexts* L : {FTexts, DataFieldTexts()})
        if (L)
            L->RemoveLay(ALay);
    if (FConnections)
        FConnections->RemoveLay(ALay);
}

// ---- section data

TStringList* TFigurObject::GetDataTagValues(Integer ASecNo) const
{
    if (!FApplicationData)
        return nullptr;
    // Held by a unique_ptr so that the early return below frees the list; release then hands it to
    // the caller.
    auto Lines = std::make_unique<TStringList>();
    if (!FApplicationData->SectionLines(TagValuesSection(ASecNo), Lines.get()) ||
        Lines->Count() < 2)
        return nullptr;
    return Lines.release();
}

void TFigurObject::SetDataTagValues(Integer ASecNo, const TStrings* AValues)
{
    if (!FApplicationData)
        FApplicationData = new TApplicationData;
    const String Section = TagValuesSection(ASecNo);
    // The old section goes first, or the added lines would form a second section of the same name.
    // It also means that nil or empty values remove the section altogether.
    FApplicationData->EraseSection(Section);
    if (!AValues || AValues->Count() == 0)
        return;
    // The header line must come directly before its values, since a line belongs to the header
    // above it.
    FApplicationData->Add(Section);
    for (int I = 0; I < AValues->Count(); ++I)
        FApplicationData->Add(AValues->Strings(I));
}

bool TFigurObject::HasSubModelTag() const
{
    return FApplicationData && FApplicationData->SectionExists(ModelTagSection);
}

String TFigurObject::GetSubModelTag(Integer ASecNo) const
{
    return FApplicationData
               ? FApplicationData->ReadString(ModelTagSection, NumberedKey("Tag", ASecNo), String())
               : String();
}

void TFigurObject::SetSubModelTag(Integer ASecNo, const String& Value)
{
    if (!FApplicationData)
        FApplicationData = new TApplicationData;
    FApplicationData->WriteString(ModelTagSection, NumberedKey("Tag", ASecNo), Value);
}

String TFigurObject::GetSubModelTagVal(Integer AGroupNo) const
{
    // Tags and values share one section and are paired by number: number 2 means "Tag2" there and
    // "Val2" here.
    return FApplicationData ? FApplicationData->ReadString(ModelTagSection,
                                                           NumberedKey("Val", AGroupNo), String())
                            : String();
}

// ---- states

void TFigurObject::GetStates(std::vector<Integer>& AList) const
{
    if (FLines)
        FLines->GetStates(AList);
    if (FArcs)
        FArcs->GetStates(AList);
    for (const TTexts* L : {FTexts, DataFieldTexts()})
        if (L)
            L->GetStates(AList);
}

bool TFigurObject::ValidState(Integer AState) const
{
    return (FLines && FLines->ValidState(AState)) || (FArcs && FArcs->ValidState(AState)) ||
           (FTexts && FTexts->ValidState(AState)) ||
           (DataFieldTexts() && DataFieldTexts()->ValidState(AState));
}

bool TFigurObject::HasStates() const
{
    return (FLines && FLines->HasStates()) || (FArcs && FArcs->HasStates()) ||
           (FTexts && FTexts->HasStates()) || (DataFieldTexts() && DataFieldTexts()->HasStates());
}

Integer TFigurObject::FirstVisibleState() const
{
    std::vector<Integer> States;
    GetStates(States);
    // Relies on GetStates delivering the states in ascending order, so that the front one is the
    // lowest.
    return States.empty() ? 0 : States.front();
}

bool TFigurObject::HasStateTitles() const
{
    return FApplicationData && FApplicationData->SectionExists(StateTitlesSection);
}

String TFigurObject::GetStateTitle(Integer AState) const
{
    // The result is empty both for a state without a title and for a figure without section data.
    return FApplicationData
               ? FApplicationData->ReadString(StateTitlesSection,
                                              QStringLiteral("State%1").arg(AState), String())
               : String();
}

void TFigurObject::SetStateTitle(Integer AState, const String& ATitle)
{
    if (!FApplicationData)
        FApplicationData = new TApplicationData;
    FApplicationData->WriteString(StateTitlesSection, QStringLiteral("State%1").arg(AState),
                                  ATitle);
}

void TFigurObject::GetStateTitles(TStrings* AList) const
{
    if (!AList)
        return;
    std::vector<Integer> States;
    GetStates(States);
    // State 0 never comes from GetStates, so it is added by hand, and only when there are titles.
    // With states 1 and 2 a titled figure lists 0, 1 and 2, an untitled one just "1 : " and "2 :
    // ". The lines are appended; AList is not cleared.
    const bool Titles = HasStateTitles();
    auto Add = [&](Integer AState) {
        const String Line =
            QStringLiteral("%1 : ").arg(AState) + (Titles ? GetStateTitle(AState) : String());
        // The slot carries the state number, not an object, so the list must not own or free its
        // objects.
        AList->AddObject(Line, reinterpret_cast<TObject*>(std::intptr_t(AState)));
    };
    if (Titles)
        Add(0);
    for (Integer State : States)
        Add(State);
}

void TFigurObject::StatesToLays()
{
    // The cap comes before the cast to Byte, which would turn 300 into 44 instead of 255. The sign
    // is lost: state -3 goes to layer 3 and comes back from LaysToStates as 3.
    const auto Lay = [](Integer AState) { return Byte(std::min(std::abs(AState), 255)); };
    // Objects of state 0 are skipped and stay on the layer they have.
    for (int I = 0; FLines && I < FLines->Count(); ++I)
        if (TGdrLine* L = FLines->Line(I); L && L->State() != 0)
            L->SetLay(Lay(L->State()));
    for (int I = 0; FArcs && I < FArcs->Count(); ++I)
        if (TArc* A = FArcs->Arc(I); A && A->State() != 0)
            A->SetLay(Lay(A->State()));
    for (TTexts* L : {FTexts, DataFieldTexts()})
        if (L)
            L->StatesToLays();
}

void TFigurObject::LaysToStates()
{
    for (int I = 0; FLines && I < FLines->Count(); ++I)
        if (TGdrLine* L = FLines->Line(I)) {
            // The layer is read before it is set to 0, else the state would be lost. Unlike
            // StatesToLays this takes every line: one of state 0 lying on layer 4 ends with state
            // 4.
            L->SetState(L->Lay());
            L->SetLay(0);
        }
    for (int I = 0; FArcs && I < FArcs->Count(); ++I)
        if (TArc* A = FArcs->Arc(I)) {
            A->SetState(A->Lay());
            A->SetLay(0);
        }
    // The free texts and data fields do the same on their own lists; symbol texts and pins have no
    // part in the exchange.
    for (TTexts* L : {FTexts, DataFieldTexts()})
        if (L)
            L->LaysToStates();
}
