/*
 * Holds the library type, the shared definition of a symbol with its graphics, texts and pins, and
 * the list that keeps such types and finds them by name. A type can be copied, drawn, fitted into
 * a box, reduced to a plain rectangle or exploded into another figure. Its lifetime rests on two
 * things: a reference count for its holders and a pointer to the list it stands in. The list finds
 * types through an index built on demand, which must be dropped whenever an entry or a name
 * changes. Types of the same name but different content live side by side, the older entry renamed
 * with a "?" and a number.
 */
#include "symbols/LibType.h"

#include "foundation/Angles.h"
#include "foundation/FileNames.h"
#include "foundation/ListItems.h"
#include "foundation/PenColors.h"
#include "foundation/TextUtils.h"
#include "model/DefTexts.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connections.h"
#include "symbols/DataFieldServices.h"
#include "symbols/DataFields.h"
#include "symbols/NameText.h"

#include <cmath>
#include <memory>

namespace {

// The difference is taken in 64 bits so that it cannot wrap before CheckedCoordinate sees it.
Integer CheckedSub(Integer A, Integer B)
{
    return CheckedCoordinate(Int64(A) - Int64(B));
}

// Gives a new, empty text that the caller must take over. The name gets a class of its own, and
// the constructor of the library type sets the text type afterwards.
TGdrText* DefaultSymbolText(bool AName)
{
    const T3DLongPoint Origin{0, 0, 0};
    if (AName)
        return new TNameText(ot_Symbol, String(), 0, 50, 0, to_LB, PenColor(Co_Black), Origin);
    return new TGdrText(String(), 0, 50, 0, to_LB, PenColor(Co_Black), Origin);
}

// Everything but the screen markers: the library figure draws no markers of its own.
struct TMarkersOff {
    TSwitchSaver<bool> Saver{ShowMarkers, false};
};

// Upper-case keys of the lookup: the path without extension cut at its first "?", and the file
// name without folder and extension cut the same way.
QString CutGeneration(const QString& S)
{
    const int Q = S.indexOf(QLatin1Char('?'));
    return Q >= 0 ? S.left(Q) : S;
}
// The name as its upper-case key: names are ASCII and upper case as a rule, and then the name
// is its own key without the case mapping's scan and copy (a placed symbol looks its type up).
QString NameKey(const String& AName)
{
    for (const QChar C : AName)
        if (C.unicode() >= 0x80 || (C.unicode() >= u'a' && C.unicode() <= u'z'))
            return AName.toUpper();
    return AName;
}

// The extension goes first and the generation after it, so Rel.sym and Rel?2.sym in one folder
// share a key.
QString PathKey(const String& AName)
{
    return CutGeneration(GetFileNamePart(3, AName)).toUpper();
}
QString FileKey(const String& AName)
{
    return CutGeneration(GetFileNamePart(0, AName)).toUpper();
}

} // namespace

// Both new sizes are checked before either is set, so a text that is refused keeps its old size. A
// height of 40000 would become 80000, above 65535, and throws. A null text is ignored, and a
// stored width of 0 is left alone.
void DoubleTextSize(TGdrText* AText)
{
    if (!AText)
        return;
    const Int64 H = Int64(AText->Height()) * 2;
    const Int64 W = Int64(AText->StoredWidth()) * 2;
    if (H > 65535 || W > 65535)
        throw ERangeError(
            QStringLiteral("The text \"%1\" cannot be doubled in size").arg(AText->TheText()));
    AText->SetHeight(Integer(H));
    if (W != 0)
        AText->SetWidth(Integer(W));
}

// ---- TGdrLibType

TGdrLibType::TGdrLibType(const String& ALibName, TGdrText* AName, TGdrText* ATyp, TGdrText* AArt,
                         TGdrText* AFunc)
    : FLibName(ALibName)
{
    auto* Texts = new TSymbolTexts(4);
    const Integer Types[4] = {tt_SymbolName, tt_SymbolType, tt_SymbolArticle, tt_SymbolFunction};
    TGdrText* Given[4] = {AName, ATyp, AArt, AFunc};
    // The given texts go into the list themselves, not as copies, and their text type is
    // overwritten by the one of their place. Each null argument is replaced by an empty default,
    // so a new type starts with all four texts.
    for (int I = 0; I < 4; ++I) {
        TGdrText* T = Given[I] ? Given[I] : DefaultSymbolText(I == 0);
        T->SetTextType(TMainTextType(Types[I]));
        Texts->InsertText(T);
    }
    SetSymbolTexts(Texts);
    Texts->SetOwner(this);
}

// A type that is still listed takes itself out, or the list would keep a dangling pointer. List
// code that deletes types clears FOwner first, so that this call back into the list does not
// happen.
TGdrLibType::~TGdrLibType()
{
    if (FOwner)
        FOwner->DoRemove(this);
}

// The list must hear of a new name because its lookup keys are made from the names.
void TGdrLibType::SetLibName(const String& Value)
{
    FLibName = Value;
    if (FOwner)
        FOwner->NameChanged();
}

// Makes a deep copy: lists, pins, reference and application data are duplicated. List membership
// and the reference count are not carried over, so the copy starts outside the list of its source.
TGdrLibType* TGdrLibType::Copy() const
{
    auto* R = new TGdrLibType(FLibName);
    if (FTitles) {
        auto* T = new TStringList;
        T->Assign(FTitles);
        R->SetTitles(T);
    }
    if (FSymbolTexts) {
        // The constructor has already made four default texts; they must be freed before the
        // copied list takes their place.
        delete R->FSymbolTexts;
        R->FSymbolTexts = FSymbolTexts->Copy();
        R->FSymbolTexts->SetOwner(R);
    }
    if (FTexts)
        R->SetTexts(FTexts->Copy());
    if (FDataFields)
        R->SetDataFields(FDataFields->CopyFields());
    if (FLines)
        R->SetLines(FLines->Copy(false));
    if (FArcs)
        R->SetArcs(FArcs->Copy());
    R->SymbolBox = SymbolBox;
    R->PMSymbolBox = PMSymbolBox;
    R->LStatus = LStatus;
    // The used mark is kept outside LStatus, so copying the status word alone would lose it.
    R->SetUsed(IsUsed());
    if (TConnections* Pins = Connections()) {
        TConnections* C = Pins->Copy();
        C->SetSymbol(R);
        R->SetConnections(C);
    }
    if (TReference* Ref = Reference()) {
        TReference* C = Ref->Copy();
        R->SetReference(C);
    }
    R->FFileTime = FFileTime;
    R->FSymbolType1 = FSymbolType1;
    R->FSymbolType2 = FSymbolType2;
    if (FApplicationData) {
        auto* A = new TApplicationData;
        A->Assign(FApplicationData);
        R->SetApplicationData(A);
    }
    return R;
}

// Splits the incoming word: the used mark goes to SetUsed and the remaining masked bits to
// LStatus. The comparison has to come before both, while the old state can still be read, and an
// unchanged word notes nothing.
void TGdrLibType::SetStatus(Cardinal Value)
{
    // The whole word as it would stand with the mark in it, run-time marks included.
    if ((LStatus | (IsUsed() ? lt_Used : 0)) != (Value & StatusMask))
        NoteReferenceStateChanged();
    LStatus = Value & StatusMask & ~lt_Used;
    SetUsed(LongHasBits(Value, lt_Used));
}

void TGdrLibType::CopyParms(const TMainObject* AObject)
{
    TFigurObject::CopyParms(AObject);
    const auto* Type = dynamic_cast<const TGdrLibType*>(AObject);
    // The base class may have copied a status word with the used bit in it. For another library
    // type the mark comes from IsUsed, for other objects from that bit. The bit is then cleared,
    // so that LStatus never holds a second, stale mark.
    SetUsed(Type ? Type->IsUsed() : LongHasBits(LStatus, lt_Used));
    LStatus &= ~lt_Used;
}

// Adds up the type and its parts in 64 bits and throws when the sum exceeds 2147483647, the
// largest int. Parts that do not exist count nothing. The four symbol texts, data field texts and
// pins are included.
int TGdrLibType::SizeIs() const
{
    Int64 Size = sizeof(TGdrLibType) + FLibName.size() + 1;
    if (FTitles) {
        Size += sizeof(TStringList);
        for (int I = 0; I < FTitles->Count(); ++I)
            Size += FTitles->Strings(I).size() + 9;
    }
    for (const TObjectList* L :
         {static_cast<const TObjectList*>(FTexts), static_cast<const TObjectList*>(FLines),
          static_cast<const TObjectList*>(FArcs), static_cast<const TObjectList*>(FSymbolTexts),
          static_cast<const TObjectList*>(DataFieldTexts()),
          static_cast<const TObjectList*>(Connections())})
        if (L)
            Size += L->SizeIs();
    if (const TReference* Ref = Reference())
        Size += Ref->SizeIs();
    if (Size > 2147483647)
        throw EIntOverflow(
            QStringLiteral("The size of the library type %1 overflows").arg(FLibName));
    return int(Size);
}

// The boxes are compared before the contents, so both must be up to date; InsertLibType
// recalculates the box of the new type for this reason.
bool TGdrLibType::ObjCompare(const TMainObject* AObject) const
{
    const auto* L = dynamic_cast<const TGdrLibType*>(AObject);
    return L && L->SymbolBox == SymbolBox && TFigurObject::ObjCompare(AObject);
}

// ---- drawing

void TGdrLibType::DrawParts(TDrawControl* ADCt, Integer AState, Integer AltPenWidth,
                            TColor AltPenIndex, const T3DLongPoint& MoveOffset, bool WithTexts,
                            bool AltPenOnly, bool TextWithAltPen, bool AUndraw)
{
    static_cast<void>(AltPenOnly);
    TMarkersOff Off;
    if (FLines) {
        if (AUndraw)
            FLines->OffsUnDraw(ADCt, AState, AltPenWidth, MoveOffset);
        else
            FLines->OffsDraw(ADCt, AState, AltPenWidth, AltPenIndex, MoveOffset);
    }
    if (FArcs) {
        if (AUndraw)
            FArcs->OffsUnDraw(ADCt, AState, AltPenWidth, MoveOffset);
        else
            FArcs->OffsDraw(ADCt, AState, AltPenWidth, AltPenIndex, MoveOffset);
    }
    // Texts are drawn in the dim colour unless TextWithAltPen asks for the colour of the caller.
    if (WithTexts && FTexts) {
        if (AUndraw)
            FTexts->OffsUnDraw(ADCt, AState);
        else
            FTexts->OffsDraw(ADCt, AState, TextWithAltPen ? AltPenIndex : PenColor(Co_Dim));
    }
}

void TGdrLibType::OffsDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth,
                           TColor AltPenIndex, const T3DLongPoint& MoveOffset, bool TextWithAltPen)
{
    DrawParts(ADCt, AState, AltPenWidth, AltPenIndex, MoveOffset, true, false, TextWithAltPen,
              false);
}

// Differs from OffsDraw in that the free texts are left out; AltPenOffsUnDraw is its counterpart
// and leaves them out as well.
void TGdrLibType::AltPenOffsDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth,
                                 TColor AltPenIndex, const T3DLongPoint& MoveOffset)
{
    DrawParts(ADCt, AState, AltPenWidth, AltPenIndex, MoveOffset, false, true, false, false);
}

void TGdrLibType::OffsUnDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth,
                             const T3DLongPoint& MoveOffset)
{
    DrawParts(ADCt, AState, AltPenWidth, 0, MoveOffset, true, false, false, true);
}

void TGdrLibType::AltPenOffsUnDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth,
                                   const T3DLongPoint& MoveOffset)
{
    DrawParts(ADCt, AState, AltPenWidth, 0, MoveOffset, false, true, false, true);
}

// ---- fitted into a box

void TGdrLibType::GetSizeScale(double& AScale, Integer& ADir, Integer XSize, Integer YSize,
                               Integer ADirection) const
{
    Int64 W = Int64(SymbolBox.Right) - SymbolBox.Left;
    Int64 H = Int64(SymbolBox.Top) - SymbolBox.Bottom;
    if (ADirection >= 0) {
        ADir = ADirection;
        // A quarter turn makes the height of the box the width that is fitted.
        if (ADirection == 900 || ADirection == 2700)
            std::swap(W, H);
    } else {
        ADir = 0;
        if ((XSize > YSize && H > W) || (YSize > XSize && W > H)) {
            ADir = 900;
            std::swap(W, H);
        }
    }
    // The scale comes from the width alone; YSize only helps to choose the turn. A box without
    // width would divide by zero and gets scale 1.
    AScale = W == 0 ? 1.0 : double(XSize) / double(W);
}

// Draws the type scaled into a box by setting the symbol parameters of the draw control for a
// moment. Parameters already in force, as when this is drawn inside another symbol, are saved and
// put back.
void TGdrLibType::SizeDraw(TDrawControl* ADCt, Integer AState, const T3DLongPoint& Position,
                           Integer XSize, Integer YSize, Integer ADirection)
{
    double Scale = 1;
    Integer Dir = 0;
    GetSizeScale(Scale, Dir, XSize, YSize, ADirection);
    const bool Saved = ADCt->UseSymbParms();
    struct TSavedParms {
        T3DLongPoint Offs;
        Integer Dir;
        bool VMirror, HMirror;
        TXYDirection Orientation;
        double Scale, StrechX;
    } Old{ADCt->SymbolOffs,       ADCt->SymbolDir(),   ADCt->VSymbolMirror(), ADCt->HSymbolMirror(),
          ADCt->ObjOrientation(), ADCt->SymbolScale(), ADCt->SymbolStrechX()};
    T3DLongPoint Pos = Position;
    // Inside another symbol the position is relative to it, and the new parameters replace the
    // outer offset, so that offset must be added here.
    if (Saved)
        Offset3DPoint(Pos, true, Old.Offs);
    const bool OldMarkers = TextMarkersEnabled;
    if (!Saved)
        SetTextMarkersEnabled(false);
    // The restoring sits in a destructor so that it also happens when drawing throws. It refers to
    // Old, which is declared earlier and so outlives it.
    struct TRestore {
        TDrawControl* DC;
        bool Saved;
        const TSavedParms& Old;
        bool OldMarkers;
        ~TRestore()
        {
            if (Saved) {
                DC->SetSymbolParms(Old.Offs, Old.Dir, Old.VMirror, Old.HMirror, Old.Orientation,
                                   Old.Scale, Old.StrechX);
            } else {
                // No parameters were in force before, so they are switched off rather than set
                // back, and the text markers return to their earlier state.
                SetTextMarkersEnabled(OldMarkers);
                DC->SymbolParmsOff();
            }
        }
    } Restore{ADCt, Saved, Old, OldMarkers};
    ADCt->SetSymbolParms(Pos, Dir, false, false, d_XY, Scale, 1.0);
    OffsDraw(ADCt, AState, 1, PenColor(Co_Black), T3DLongPoint{}, false);
}

// Adds fitted copies of the lines, arcs and free texts of another type to this one, keeping what
// is already here. Pins, symbol texts and data fields are not taken over. A null source changes
// nothing.
void TGdrLibType::SizeGetLibType(const TGdrLibType* ALibType, const T3DLongPoint& Position,
                                 Integer XSize, Integer YSize, Integer ADirection)
{
    if (!ALibType)
        return;
    double Scale = 1;
    Integer Dir = 0;
    ALibType->GetSizeScale(Scale, Dir, XSize, YSize, ADirection);
    const T3DLongPoint Zero{0, 0, 0};
    for (int I = 0; ALibType->FLines && I < ALibType->FLines->Count(); ++I) {
        // The copy is held by a smart pointer until it is handed to the list, so that it is freed
        // if a step in between throws. Scaling and turning work about the origin and must come
        // before the move; otherwise the position would be scaled and turned too.
        std::unique_ptr<TGdrLine> L(ALibType->FLines->Line(I)->Copy());
        if (Scale != 1.0)
            L->ScaleLine(Scale, Zero, true);
        if (Dir != 0)
            L->Rotate(false, Dir);
        L->OffsetMove(Position);
        if (!FLines)
            SetLines(new TLines(4));
        FLines->InsertLine(L.release());
    }
    for (int I = 0; ALibType->FArcs && I < ALibType->FArcs->Count(); ++I) {
        std::unique_ptr<TArc> A(ALibType->FArcs->Arc(I)->Copy());
        if (Scale != 1.0)
            A->ScaleArc(Scale, Zero);
        if (Dir != 0)
            A->Rotate(Dir, true);
        A->SetPosition(Offset3DPointCopy(A->Position(), true, Position));
        InsertArc(A.release());
    }
    for (int I = 0; ALibType->FTexts && I < ALibType->FTexts->Count(); ++I) {
        std::unique_ptr<TGdrText> T(ALibType->FTexts->Items(I)->Copy());
        if (Scale != 1.0) {
            T->ScalePosition(Scale, Zero);
            // Scaling the position does not change the size of the text, so height and stored
            // width are scaled separately.
            T->SetHeight(CheckedCoordinate(T->Height() * Scale));
            T->SetWidth(CheckedCoordinate(T->StoredWidth() * Scale));
        }
        if (Dir != 0)
            T->Rotate(Dir);
        T->SetPosition(Offset3DPointCopy(T->Position(), true, Position));
        if (!FTexts)
            SetTexts(new TTexts(10));
        FTexts->InsertText(T.release());
    }
}

// The list of free texts is made on first use and takes the new text over. The returned pointer is
// for further settings and must not be deleted by the caller.
TGdrText* TGdrLibType::AddText(const String& AText, Integer AFont, TColor AColor,
                               const T3DLongPoint& APos, TTextOrigin AOrigin, Integer ADir,
                               Integer AWidth, Integer AHeight)
{
    auto* T = new TGdrText(AText, AWidth, AHeight, ADir, AOrigin, AColor, APos);
    T->SetFontNo(AFont);
    T->SetTextType(tt_FreeText);
    if (!FTexts)
        SetTexts(new TTexts(10));
    FTexts->InsertText(T);
    return T;
}

// ---- boxes

TLongRect TGdrLibType::EnlargeBox(TLongRect R, TLongRect& APMBox) const
{
    // Both edges at 0 mean no extent in this direction, which becomes 1000 about the origin.
    if (R.Left == 0 && R.Right == 0) {
        R.Left = -500;
        R.Right = 500;
    }
    if (R.Top == 0 && R.Bottom == 0) {
        R.Top = 500;
        R.Bottom = -500;
    }
    APMBox = R;
    // Each edge is moved only while the extent is still below 4000, measured again after the edge
    // before it. From -500 to 500, the left edge goes to -2000, the width is then 2500, and the
    // right edge goes to 2000. From 0 to 3000, only the left edge moves.
    if (R.Left > -2000 && CheckedSub(R.Right, R.Left) < 4000)
        R.Left = -2000;
    if (R.Right < 2000 && CheckedSub(R.Right, R.Left) < 4000)
        R.Right = 2000;
    if (R.Bottom > -2000 && CheckedSub(R.Top, R.Bottom) < 4000)
        R.Bottom = -2000;
    if (R.Top < 2000 && CheckedSub(R.Top, R.Bottom) < 4000)
        R.Top = 2000;
    // Widening towards the origin can make a small symbol that lies far from it huge. From 5000 to
    // 6000 the left edge would go to -2000 and the width reach 8000, so the box before widening is
    // used. One axis at the limit resets both.
    if (CheckedSub(R.Right, R.Left) >= 8000 || CheckedSub(R.Top, R.Bottom) >= 8000)
        R = APMBox;
    return R;
}

// Sets SymbolBox and PMSymbolBox together from the present contents. Call it after changing lines,
// arcs, pins or texts, since comparing, fitting and CopyAsBox read the stored box.
void TGdrLibType::CalculateSymbolRect()
{
    TLongRect R{0, 0, 0, 0};
    ObjectsLongRect(R, false, false);
    if (FTexts)
        FTexts->TextsLongRect(nullptr, false, true, true, R);
    SymbolBox = EnlargeBox(R, PMSymbolBox);
}

// Measures like CalculateSymbolRect but by visibility, and stores nothing in the type; the second
// box is dropped.
TLongRect TGdrLibType::CalculateVisibleSymbolRect(const TConnections* AConnections,
                                                  Integer AState) const
{
    TLongRect R{0, 0, 0, 0};
    if (FLines)
        FLines->LinesVisibleLongRect(R, AState);
    if (FArcs)
        FArcs->ArcsVisibleLongRect(R, AState);
    if (const TConnections* Pins = Connections()) {
        // The given pins are consulted only when there are as many as in the type, so that the two
        // lists can be matched one to one. Otherwise the pins of the type are measured alone.
        if (AConnections && AConnections->Count() == Pins->Count())
            Pins->ConnectionsVisibleLongRect(R, AConnections);
        else
            Pins->ConnectionsLongRect(R, false);
    }
    if (FTexts)
        FTexts->TextsVisibleLongRect(nullptr, true, true, AState, R);
    TLongRect PM;
    return EnlargeBox(R, PM);
}

// ---- copies

TGdrLibType* TGdrLibType::CopyAsBox(const TDefTexts* DefTexts, TSymbolType OldSymbolType) const
{
    // A null here, for want of default texts or of this one among them, lets the constructor make
    // its own default.
    const auto Def = [&](Integer AType) -> TGdrText* {
        const TGdrText* T = DefTexts ? DefTexts->GetText(AType) : nullptr;
        return T ? T->Copy() : nullptr;
    };
    auto* R = new TGdrLibType(FLibName, Def(tt_SymbolName), Def(tt_SymbolType),
                              Def(tt_SymbolArticle), Def(tt_SymbolFunction));
    // Doubling the name may throw; the guard then frees the half-built type.
    std::unique_ptr<TGdrLibType> Guard(R);
    if (FTitles) {
        auto* T = new TStringList;
        T->Assign(FTitles);
        R->SetTitles(T);
    }
    R->SymbolBox = SymbolBox;
    R->PMSymbolBox = PMSymbolBox;
    R->LStatus = LStatus;
    R->SetUsed(IsUsed());
    if (FSymbolTexts && FSymbolTexts->Count() > 0)
        if (TGdrText* Name = R->FSymbolTexts->NameText()) {
            Name->SetOrigin(to_CC);
            Name->SetVisible(true);
            // The centre is the lower edge plus half the extent, with the extent taken in 64 bits
            // because a difference of two coordinates may not fit an Integer. From -2000 to 3000
            // this gives -2000 + 2500 = 500.
            Name->SetPosition(
                {SymbolBox.Left + Integer((Int64(SymbolBox.Right) - SymbolBox.Left) / 2),
                 SymbolBox.Bottom + Integer((Int64(SymbolBox.Top) - SymbolBox.Bottom) / 2), 0});
            if (OldSymbolType != st_Terminal)
                DoubleTextSize(Name);
        }
    if (const TConnections* Pins = Connections(); Pins && Pins->Count() > 0) {
        TConnections* C = Pins->Copy();
        C->SetSymbol(R);
        for (int I = 0; I < C->Count(); ++I)
            for (Integer T = tt_PinName; T <= tt_PinDescription; ++T)
                C->GetItem(I)->SetPinTextVisible(T, false);
        R->SetConnections(C);
    }
    // The box counts as made now and does not inherit the file time of its source, while the name
    // stays the same.
    R->FFileTime = DateTimeToFileDate(Now());
    R->FSymbolType1 = FSymbolType1;
    R->FSymbolType2 = FSymbolType2;
    auto* Box = new TGdrLine(5, ls_Solid, 250, 0, PenColor(Co_Black));
    // The first corner is repeated as the fifth point to close the rectangle.
    for (const T3DLongPoint& P : {T3DLongPoint{SymbolBox.Left, SymbolBox.Bottom, 0},
                                  T3DLongPoint{SymbolBox.Right, SymbolBox.Bottom, 0},
                                  T3DLongPoint{SymbolBox.Right, SymbolBox.Top, 0},
                                  T3DLongPoint{SymbolBox.Left, SymbolBox.Top, 0},
                                  T3DLongPoint{SymbolBox.Left, SymbolBox.Bottom, 0}})
        Box->AddLinePoint(P);
    auto* Lines = new TLines(4);
    R->SetLines(Lines);
    Lines->InsertLine(Box);
    return Guard.release();
}

// Copies the pins into a list that the caller owns, or gives null when the type has none.
// References marked inactive are left out of the copies but stay with the pins of the type.
TConnections* TGdrLibType::CopyConnectionsToSymbol() const
{
    if (!HasConnections())
        return nullptr;
    const TConnections* Pins = Connections();
    auto Result = std::make_unique<TConnections>(Pins->Count());
    for (int I = 0; I < Pins->Count(); ++I) {
        TConnection* Pin = Pins->GetItem(I);
        if (Pin->InactiveRef() && Pin->Reference()) {
            // The reference is taken off the pin while it is copied, so the pin of the type itself
            // is changed for a moment. Reattach puts it back at the end of the block, also when
            // copying throws. It must be declared after Detached, so that it runs while the
            // reference is still held.
            std::unique_ptr<TReference> Detached(Pin->ExtractReference());
            struct TReattach {
                TConnection* Pin;
                std::unique_ptr<TReference>& Ref;
                ~TReattach() { Pin->SetReference(Ref.release()); }
            } Reattach{Pin, Detached};
            Result->Add(Pin->Copy());
        } else {
            Result->Add(Pin->Copy());
        }
    }
    return Result.release();
}

// True when at least one data field has a number from 300 to 309, both ends included.
bool TGdrLibType::HasSymbolDataFields() const
{
    TTexts* Fields = DataFieldTexts();
    if (!Fields)
        return false;
    for (int I = 0; I < Fields->Count(); ++I) {
        const Integer No = DataFieldServices().FieldNumber(Fields->Items(I));
        if (No >= 300 && No <= 309)
            return true;
    }
    return false;
}

// Compares the parts that AOptions does not exclude: 1 leaves out the free texts, 2 the lines, 4
// the arcs, 8 the data fields and 16 the number of pins. The value 18 thus skips lines and pins.
// Pins are compared by number alone, not by place or name.
bool TGdrLibType::GraphicsCompare(const TGdrLibType* ALibType, Integer AOptions) const
{
    if (!ALibType)
        return false;
    const auto Missing = [](const TObjectList* L) { return !L || L->Count() == 0; };
    if (!(AOptions & 1)) {
        if (FTexts ? !(ALibType->FTexts && FTexts->ObjCompare(ALibType->FTexts))
                   : ALibType->FTexts != nullptr)
            return false;
    }
    // Where this type has no list, the other may have none or an empty one. The free texts above
    // are held to a stricter rule: without a list here, the other must have none either.
    const auto Same = [&](const TObjectList* Mine, const TObjectList* Theirs) {
        return Mine ? Theirs && Mine->ObjCompare(Theirs) : Missing(Theirs);
    };
    if (!(AOptions & 2) && !Same(FLines, ALibType->FLines))
        return false;
    if (!(AOptions & 4) && !Same(FArcs, ALibType->FArcs))
        return false;
    if (!(AOptions & 8) && !Same(DataFieldTexts(), ALibType->DataFieldTexts()))
        return false;
    if (!(AOptions & 16)) {
        const auto PinCount = [](const TGdrLibType* L) {
            return L->Connections() ? L->Connections()->Count() : 0;
        };
        if (PinCount(this) != PinCount(ALibType))
            return false;
    }
    return true;
}

void TGdrLibType::LibTypeRect(TDrawControl* ADCt, TRect& ARect) const
{
    if (FLines)
        FLines->LinesRect(ADCt, ARect);
    if (FArcs)
        FArcs->ArcsRect(ADCt, ARect);
}

// ---- database strings

bool TGdrLibType::GetPinNameSection(Integer ASection, TNameStringList*& APinNameList) const
{
    APinNameList = new TNameStringList;
    bool Further = false;
    const TConnections* Pins = Connections();
    for (int I = 0; Pins && I < Pins->Count(); ++I) {
        const TConnection* Pin = Pins->GetItem(I);
        const String Names = Pin->PinTexts() ? Pin->PinName() : String();
        if (!Pin->PinTexts() || IsBlank(Names)) {
            // Pins without a name still get an entry, so that the position in the list stays the
            // number of the pin.
            APinNameList->Add(String());
            continue;
        }
        TListReader Rest(Names, QLatin1Char(','), true);
        String Item;
        bool Found = true;
        for (Integer N = 1; N <= ASection; ++N)
            if (!Rest.Next(Item)) {
                Found = false;
                break;
            }
        APinNameList->Add(Found ? Item : String());
        if (Found && !IsBlank(Rest.RestText()))
            Further = true;
    }
    return Further;
}

// Joins the pin names with commas within a section and semicolons between sections. Pins "1,5" and
// "2" of a type Rel give "1,2;5," and the symbol string "Rel#2". With one section the name stands
// without "#".
void TGdrLibType::GetSymbolAndPinStrings(String& SymbolStr, String& PinNameStr) const
{
    PinNameStr.clear();
    Integer Sections = 0;
    bool Further = true;
    // The first section is read unconditionally, so a type without pins gives an empty pin string
    // and its plain name.
    for (Integer S = 1; Further; ++S) {
        TNameStringList* List = nullptr;
        Further = GetPinNameSection(S, List);
        std::unique_ptr<TNameStringList> Owner(List);
        if (S > 1)
            PinNameStr += QLatin1Char(';');
        for (int I = 0; I < List->Count(); ++I) {
            if (I > 0)
                PinNameStr += QLatin1Char(',');
            PinNameStr += List->Strings(I);
        }
        Sections = S;
    }
    const String Name = GetFileNamePart(0, FLibName);
    SymbolStr = Sections == 1 ? Name : QStringLiteral("%1#%2").arg(Name).arg(Sections);
}

// ---- explode

void TGdrLibType::Explode(TFigurObject* ADst, const T3DLongPoint& APosition, Byte ALay,
                          Integer ADirection, bool AVMirrored, bool AHMirrored,
                          TXYDirection AOrientation, double AScale, double AStrechX,
                          const T3DLongPoint& AStrechOffset, Integer AAltPenWidth,
                          TColor AAltPenIndex)
{
    static_cast<void>(AOrientation);
    static_cast<void>(AStrechX);
    if (!ADst)
        return;
    const T3DLongPoint Zero{0, 0, 0};
    // The position is mirrored about the origin and the text about its own place; both are needed
    // for it to land correctly.
    const auto MirrorText = [](TGdrText& T, bool Vertical) {
        T3DLongPoint P = T.Position();
        Mirror3DPoint(Vertical, d_XY, P);
        T.SetPosition(P);
        T.Mirror(Vertical);
    };
    const auto TreatText = [&](TGdrText& T) {
        if (AVMirrored)
            MirrorText(T, true);
        if (AHMirrored)
            MirrorText(T, false);
        // A scale of 0 means no scaling here, not shrinking to nothing.
        if (AScale != 0) {
            T.SetHeight(CheckedCoordinate(T.Height() * AScale));
            T.SetWidth(CheckedCoordinate(T.StoredWidth() * AScale));
            T.ScalePosition(AScale, Zero);
        }
        if (ADirection != 0)
            T.Rotate(ADirection);
        T.SetPosition(Offset3DPointCopy(T.Position(), true, APosition));
        // The given layer is only for objects on layer 0; others keep their own.
        if (T.Lay() == 0 && ALay != 0)
            T.SetLay(ALay);
    };
    if (FLines) {
        std::unique_ptr<TLines> Copy(FLines->Copy(false));
        for (int I = 0; I < Copy->Count(); ++I) {
            TGdrLine* L = Copy->Line(I);
            // Single points of a line may be offsetable, so a stretch can move one end and leave
            // the other. The mark is cleared because the exploded line no longer belongs to a
            // stretchable symbol.
            for (int P = 0; P < L->Count(); ++P)
                if (TJoinPoint* Pt = L->Point(P); Pt->Offsetable()) {
                    Pt->SetPosition(Offset3DPointCopy(Pt->Position(), true, AStrechOffset));
                    Pt->SetOffsetable(false);
                }
            if (AVMirrored)
                L->Mirror(true, false);
            if (AHMirrored)
                L->Mirror(false, false);
            if (AScale != 0)
                L->ScaleLine(AScale, Zero, true);
            if (ADirection != 0)
                L->Rotate(false, ADirection);
            L->OffsetMove(APosition);
            // Lines marked for the alternative pen take its width and colour for good, provided a
            // width above 0 was given.
            if (L->UseAltPen() && AAltPenWidth > 0) {
                L->SetPenWidth(AAltPenWidth);
                L->SetPenIndex(AAltPenIndex);
            }
            if (L->Lay() == 0 && ALay != 0)
                L->SetLay(ALay);
        }
        if (!ADst->Lines())
            ADst->SetLines(new TLines(Copy->Count()));
        // Each line changes hands: Delete takes the entry out of the copied list without freeing
        // the line, and ADst takes it over. What is left in the copy is freed with it.
        while (Copy->Count() > 0) {
            TGdrLine* L = Copy->Line(0);
            Copy->Delete(0);
            ADst->Lines()->InsertLine(L);
        }
    }
    if (FArcs) {
        std::unique_ptr<TArcs> Copy(FArcs->Copy());
        for (int I = 0; I < Copy->Count(); ++I) {
            TArc* A = Copy->Arc(I);
            if (A->Offsetable()) {
                A->SetPosition(Offset3DPointCopy(A->Position(), true, AStrechOffset));
                A->SetOffsetable(false);
            }
            if (AVMirrored)
                A->Mirror(true);
            if (AHMirrored)
                A->Mirror(false);
            if (AScale != 0)
                A->ScaleArc(AScale, Zero);
            if (ADirection != 0)
                A->Rotate(ADirection, true);
            A->SetPosition(Offset3DPointCopy(A->Position(), true, APosition));
            if (A->IsUseAltPen() && AAltPenWidth > 0) {
                A->SetPenWidth(AAltPenWidth);
                A->SetPenIndex(AAltPenIndex);
            }
            if (A->Lay() == 0 && ALay != 0)
                A->SetLay(ALay);
        }
        if (!ADst->Arcs())
            ADst->SetArcs(new TArcs(Copy->Count()));
        while (Copy->Count() > 0) {
            TArc* A = Copy->Arc(0);
            Copy->Delete(0);
            ADst->Arcs()->InsertArc(A);
        }
    }
    // Free texts and data field texts are treated alike, and InsertText of the target takes both
    // kinds. The target needs a data field list before the first data field text arrives.
    for (TTexts* Source : {FTexts, DataFieldTexts()}) {
        if (!Source)
            continue;
        std::unique_ptr<TTexts> Copy(Source->Copy());
        for (int I = 0; I < Copy->Count(); ++I)
            TreatText(*Copy->Items(I));
        if (Source != FTexts && Copy->Count() > 0 && !ADst->DataFieldList())
            ADst->SetDataFields(new TDataFields(Copy->Count()));
        while (Copy->Count() > 0) {
            // Owned until the target list holds it: a refused text is freed, not lost.
            std::unique_ptr<TGdrText> T(Copy->Items(0));
            Copy->Delete(0);
            ADst->InsertText(T.get());
            T.release();
        }
    }
}

void TGdrLibType::ReleaseRefCount(bool FreeOnNoRef)
{
    // The count goes down by one but not below zero. A failed exchange loads the present value
    // into held and tries again, so releases from several threads are not lost. After the loop,
    // held is the count before this release: 2 means one holder remains, 1 or 0 that none does.
    std::atomic_ref<Integer> count(FRefCount);
    Integer held = count.load(std::memory_order_relaxed);
    while (held > 0 && !count.compare_exchange_weak(held, held - 1, std::memory_order_relaxed)) {
    }
    // A listed type outlives its last symbol: a symbol freed with the undo history must not
    // take the drawing's type along. The list frees it (RemoveNotUsed, or with the list).
    if (FreeOnNoRef && held <= 1 && !FOwner)
        delete this;
}

// ---- TLibTypes

TLibTypes::TLibTypes(int ALimit) : TObjectList(ALimit) {}

// The pointers are gathered and the list emptied before anything is deleted, so no destructor
// meets a list that still holds it. Types that are still referenced survive without an owner, and
// their last holder frees them through ReleaseRefCount. Objects of other classes are deleted
// outright.
TLibTypes::~TLibTypes()
{
    std::vector<TObject*> Items;
    for (int I = 0; I < Count(); ++I)
        Items.push_back(TKvnObjectList::Items(I));
    Clear();
    for (TObject* O : Items)
        if (auto* L = dynamic_cast<TGdrLibType*>(O)) {
            L->FOwner = nullptr;
            if (L->RefCount() == 0)
                delete L;
        } else {
            delete O;
        }
}

void TLibTypes::ObjectNotify(TObject* Item, TListNotification Action)
{
    // The index stores positions, which shift with each entry added or removed.
    FIndexValid = false;
    // Whatever way a type leaves (extracted by a load, deleted, cleared), it is no longer ours:
    // its last holder frees it, and it never reports to this list again.
    if (Action == lnAdded)
        return;
    // A type that another list has taken over in the meantime keeps its new owner.
    if (auto* L = dynamic_cast<TGdrLibType*>(Item); L && L->FOwner == this)
        L->FOwner = nullptr;
}

TGdrLibType* TLibTypes::LibType(int AIndex) const
{
    return dynamic_cast<TGdrLibType*>(GetItem(AIndex));
}

// Rebuilds the index only when something has changed since the last call. Positions are entered in
// list order, so among types with the same key the first in the list is found first. The returned
// reference holds good until the next change.
const TLibTypes::TIndex& TLibTypes::Index() const
{
    if (FIndexValid)
        return FIndex;
    FIndex = TIndex();
    for (int I = 0; I < Count(); ++I) {
        const auto* L = dynamic_cast<const TGdrLibType*>(TKvnObjectList::Items(I));
        if (!L) {
            // Objects that are not library types are left out but remembered, because FindType
            // refuses a full-path search in such a list.
            FIndex.HasForeign = true;
            continue;
        }
        FIndex.ByName[NameKey(L->LibName())].push_back(I);
        FIndex.ByPath[PathKey(L->LibName())].push_back(I);
        FIndex.ByFile[FileKey(L->LibName())].push_back(I);
    }
    // Marked valid only at the end, so that an exception midway leads to a new build and not to
    // half an index.
    FIndexValid = true;
    return FIndex;
}

TGdrLibType* TLibTypes::FindType(const String& AType, Integer ATime, bool FullPath,
                                 bool CheckGenerations) const
{
    const TIndex& Ix = Index();
    TGdrLibType* Match = nullptr;
    const auto First = [&](const QHash<QString, std::vector<int>>& AMap, const QString& AKey,
                           bool ByTime) {
        const auto It = AMap.constFind(AKey);
        if (It == AMap.constEnd())
            return;
        for (int I : *It) {
            TGdrLibType* L = LibType(I);
            if (!ByTime || L->FileTime() == ATime) {
                Match = L;
                return;
            }
        }
    };
    if (FullPath) {
        if (Ix.HasForeign)
            throw Exception(QStringLiteral("Error i libtype list"));
        if (!CheckGenerations || ATime == 0)
            First(Ix.ByName, NameKey(AType), false);
        else
            First(Ix.ByPath, PathKey(AType), true);
    } else {
        First(Ix.ByFile, FileKey(AType), false);
    }
    // A time above 0 must fit in every mode; 0 accepts whatever time the match has.
    if (Match && ATime > 0 && Match->FileTime() != ATime)
        return nullptr;
    return Match;
}

// Lists the entries from last to first as position, name and reference count, such as
// [2]Rel.sym(3). Errors are caught for each entry, so a bad one shows its message and the others
// still appear.
String TLibTypes::GetDebugString() const
{
    QStringList Parts;
    for (int I = Count() - 1; I >= 0; --I) {
        try {
            const TGdrLibType* L = LibType(I);
            if (!L)
                throw Exception(QStringLiteral("not a library type"));
            Parts << QStringLiteral("[%1]%2(%3)").arg(I).arg(L->LibName()).arg(L->RefCount());
        } catch (const std::exception& E) {
            Parts << QStringLiteral("[%1]%2").arg(I).arg(QString::fromUtf8(E.what()));
        }
    }
    return Parts.join(QStringLiteral(", "));
}

// Frees a name for a type about to be added: a listed type of that name with another file time is
// renamed. A time of 0 says nothing about the version and renames nothing.
void TLibTypes::CheckAndMakeGenerationName(const String& AType, Integer AFileTime)
{
    TGdrLibType* Listed = FindType(AType, 0, true, false);
    if (Listed && AFileTime != 0 && AFileTime != Listed->FileTime())
        MakeGenerationName(Listed);
}

// The owner is set here because ObjectNotify does nothing about it when an entry is added.
void TLibTypes::DoAdd(TGdrLibType* ALibType)
{
    ALibType->FOwner = this;
    Add(ALibType);
}

// Callers must go on with the returned type, not with ALibType, which may have been deleted in
// favour of a listed one. Without Optimize the type is added in any case. With it, a listed type
// of the same name and equal content is reused.
TGdrLibType* TLibTypes::InsertLibType(TGdrLibType* ALibType, bool Optimize)
{
    // Must come first: ObjCompare below reads the box.
    ALibType->CalculateSymbolRect();
    if (!Optimize) {
        CheckAndMakeGenerationName(ALibType->LibName(), ALibType->FileTime());
        DoAdd(ALibType);
        return ALibType;
    }
    TGdrLibType* Found = FindType(ALibType->LibName(), 0, true, false);
    if (!Found) {
        DoAdd(ALibType);
        return ALibType;
    }
    if (Found->FileTime() == ALibType->FileTime())
        return ALibType;
    if (ALibType->ObjCompare(Found)) {
        // The contents are equal, so the listed type simply takes the later file time.
        if (Found->FileTime() < ALibType->FileTime())
            Found->SetFileTime(ALibType->FileTime());
        // The duplicate is freed only if nobody holds it and no list owns it.
        if (ALibType->RefCount() == 0 && ALibType->Owner() == nullptr)
            delete ALibType;
        return Found;
    }
    // Same name but different content: the listed type moves to a generation name, and its holders
    // keep it, while the new one gets the plain name.
    MakeGenerationName(Found);
    DoAdd(ALibType);
    return ALibType;
}

// Takes the type out without freeing it; the destructor of the type calls this while it is being
// destroyed.
void TLibTypes::DoRemove(TGdrLibType* ALibType)
{
    ALibType->FOwner = nullptr;
    Remove(ALibType);
}

// A position outside the list is ignored. The type loses its owner but is not freed here, so
// whoever holds it has to do that.
void TLibTypes::DoDelete(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    if (TGdrLibType* L = LibType(AIndex))
        L->FOwner = nullptr;
    Delete(AIndex);
}

// Clears the marks before a new round of marking. Types to be kept must be marked again before
// RemoveNotUsed, unless something still references them.
void TLibTypes::ResetUsed()
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLibType* L = LibType(I))
            L->SetUsed(false);
}

// Frees the types that are neither marked as used nor referenced. The scan runs backwards so that
// a removal does not shift entries still to be visited. Deleting waits until the scan is over,
// with the owner already cleared, so the destructors leave the list alone.
void TLibTypes::RemoveNotUsed()
{
    std::vector<TGdrLibType*> Free;
    for (int I = Count() - 1; I >= 0; --I) {
        TGdrLibType* L = LibType(I);
        if (L && !L->IsUsed() && L->RefCount() == 0) {
            L->FOwner = nullptr;
            Delete(I);
            Free.push_back(L);
        }
    }
    for (TGdrLibType* L : Free)
        delete L;
}

// Renames the type to the first free name with "?" and a number between path and extension, trying
// 1, 2 and so on. The search is for the exact name, so each generation already listed moves the
// number up by one.
void TLibTypes::MakeGenerationName(TGdrLibType* TheLibType)
{
    const String Path = GetFileNamePart(3, TheLibType->LibName());
    const String Ext = GetFileNamePart(1, TheLibType->LibName());
    for (Integer N = 1;; ++N) {
        const String Candidate = QStringLiteral("%1?%2%3").arg(Path).arg(N).arg(Ext);
        if (!FindType(Candidate, 0, true, false)) {
            TheLibType->SetLibName(Candidate);
            // The entry stays where it is but its keys have changed, so the index must be built
            // anew.
            FIndexValid = false;
            return;
        }
    }
}

// Deletes the type unless it stands in this list, and tells whether it did; after true the pointer
// must not be used. The reference count is not looked at.
bool TLibTypes::CanDispose(TGdrLibType* ALibType)
{
    if (IndexOf(ALibType) >= 0)
        return false;
    delete ALibType;
    return true;
}

// Compares without regard to case; an object that is not a library type counts as equal to any
// other.
int TLibTypes::NameSort(TMainObject* O1, TMainObject* O2)
{
    const auto* A = dynamic_cast<TGdrLibType*>(O1);
    const auto* B = dynamic_cast<TGdrLibType*>(O2);
    if (!A || !B)
        return 0;
    return NaturalCompare(A->LibName().toUpper(), B->LibName().toUpper());
}

int TLibTypes::FileNameSort(TMainObject* O1, TMainObject* O2)
{
    const auto* A = dynamic_cast<TGdrLibType*>(O1);
    const auto* B = dynamic_cast<TGdrLibType*>(O2);
    if (!A || !B)
        return 0;
    return NaturalCompare(GetFileNamePart(0, A->LibName()).toUpper(),
                          GetFileNamePart(0, B->LibName()).toUpper());
}

// Sorts once with the given method and then puts the previous one back, also when sorting throws.
// The index is dropped as well, since its positions no longer fit the new order.
void TLibTypes::SortLibTypes(const TSortProcedure& AMethod)
{
    const TSortProcedure Old = OnSort();
    struct TRestore {
        TLibTypes* L;
        TSortProcedure Old;
        ~TRestore()
        {
            L->SetOnSort(Old);
            L->FIndexValid = false;
        }
    } Restore{this, Old};
    SetOnSort(AMethod);
    Sort();
}

// Replaces the type held in a slot and moves the counts along. The new type is counted before the
// old one is released, and the slot is changed before the release, which may delete the old type.
// Storing the same type again leaves its count as it is, and null empties the slot.
void ExchangeHeldLibType(TGdrLibType*& ASlot, TGdrLibType* AValue)
{
    if (AValue == ASlot)
        return;
    if (AValue)
        AValue->AddRefCount();
    if (TGdrLibType* Old = std::exchange(ASlot, AValue))
        Old->ReleaseRefCount(true);
}
