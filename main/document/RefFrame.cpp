// Reference frames and the description texts of their aspects.

#include "document/RefFrame.h"

#include "document/PageRefFrameHandler.h"
#include "foundation/Angles.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>

namespace {

// The nearest integer (halves to even) of a text size; ERangeError naming the value when it
// leaves the 16 bits a text stores.
Integer TextSize(double AValue, const char* AWhat)
{
    const double R = std::nearbyint(AValue);
    // The negated test also catches NaN, for which both comparisons are false. 65535.4 rounds to
    // 65535 and passes, while 65535.5 rounds to 65536 and raises.
    if (!(R >= 0 && R <= 65535))
        throw ERangeError(QStringLiteral("Range check error: text %1 %2 of a reference frame")
                              .arg(QLatin1String(AWhat))
                              .arg(AValue));
    return Integer(R);
}

// A new size waiting beside its text. The scaling methods collect these first, so that a size out
// of range raises before anything has been changed. The text pointer is borrowed from the frame.
struct TTextSize {
    TGdrText* Text;
    Integer Height;
    Integer Width;
};

} // namespace

// ---- TAspectDescrText

TAspectDescrText::TAspectDescrText(TAspectKind AAspect, TObjectType AOwnerType, const String& AText,
                                   Integer AWidth, Integer AHeight, Integer ADirection,
                                   TTextOrigin AOrigin, TColor APenIndex,
                                   const T3DLongPoint& APosition)
    : TNameText(AOwnerType, AText, AWidth, AHeight, ADirection, AOrigin, APenIndex, APosition),
      FAspect(AAspect)
{}

TAspectDescrText* TAspectDescrText::Copy() const
{
    // The constructor takes the basic fields and Assign the rest; the unique_ptr frees the copy if
    // Assign throws.
    auto Result =
        std::make_unique<TAspectDescrText>(FAspect, OwnerType(), TheText(), StoredWidth(), Height(),
                                           Direction(), Origin(), PenIndex(), Position());
    Result->Assign(this);
    return Result.release();
}

void TAspectDescrText::Assign(const TMainObject* AObj)
{
    TStatusObject::Assign(AObj);
    // A source of another class leaves the aspect as it is.
    if (const auto* Other = dynamic_cast<const TAspectDescrText*>(AObj))
        FAspect = Other->FAspect;
}

bool TAspectDescrText::DescribedAspect(TAspectKind& AAspect) const
{
    AAspect = FAspect;
    return true;
}

TReferenceID* TAspectDescrText::ID() const
{
    // Of the IDs attached to this text, the one for its own aspect counts; without attached IDs
    // the answer is nil.
    return ReferenceID() ? ReferenceID()->Items(FAspect) : nullptr;
}

void TAspectDescrTexts::Assign(const TAspectDescrTexts& AObject)
{
    // Assigning to itself would replace entries of the list that is being enumerated.
    if (&AObject == this)
        return;
    // The texts are copied, so the two frames do not share them. An aspect without a text in the
    // source is passed over, and a text the target has for it stays.
    AObject.ForEach(TAspectEnumProc<TAspectDescrText*>([&](TAspectKind A, TAspectDescrText* T) {
        if (T)
            AddOrSetValue(A, T->Copy());
    }));
}

// ---- TRefFrame

TRefFrame::TRefFrame(int PointNo, TLineStyle AStyle, Integer AWidth, Integer ADist,
                     TColor APenIndex)
    : TGdrLine(PointNo, AStyle, AWidth, ADist, APenIndex)
{}

TRefFrame::~TRefFrame()
{
    // Draw hands this pointer to a page's handler, so the handler class has to hear that the frame
    // is going away.
    TRefFrameHandler::RefFrameFreed(this);
}

// Visits the name first and then the description texts, skipping empty entries. The method is
// const but passes the texts as modifiable, since the frame merely points to them; SetLay, Rotate
// and the scaling methods rely on that.
template <class TVisit> void TRefFrame::ForEachText(TVisit AVisit) const
{
    if (FName)
        AVisit(*FName);
    FAspectDescrTexts.ForEach(TAspectItemEnumProc<TAspectDescrText*>([&](TAspectDescrText* T) {
        if (T)
            AVisit(*T);
    }));
}

TGdrLine* TRefFrame::NewEmptyLine(int ACapacity) const
{
    // The style and sizes are placeholders. What matters is the class: Copy casts the line it gets
    // from the base class to TRefFrame without a check.
    return new TRefFrame(ACapacity, ls_Solid, 0, 0, 0);
}

void TRefFrame::SetLay(Byte Value)
{
    TGdrLine::SetLay(Value);
    ForEachText([Value](TGdrText& T) { T.SetLay(Value); });
}

void TRefFrame::SetName(TNameText* AValue)
{
    // The frame takes ownership and frees the former name; nil removes it. Resetting to the
    // pointer already held would delete the name still in use, hence the test.
    if (AValue != FName.get())
        FName.reset(AValue);
}

void TRefFrame::CopyParms(const TMainObject* ALine)
{
    // The cast comes before the first change, so a source that is not a frame raises with this
    // frame untouched.
    const auto* Source = dynamic_cast<const TRefFrame*>(ALine);
    if (!Source)
        RaiseInvalidCast();
    TGdrLine::CopyParms(ALine);
    // An existing name object is kept and takes over the parameters, so pointers to it stay valid;
    // a missing one is created as a copy. A source without a name leaves the name here alone.
    if (Source->FName) {
        if (FName)
            FName->CopyParms(Source->FName.get());
        else
            FName.reset(Source->FName->Copy());
    }
    FAspectDescrTexts.Assign(Source->FAspectDescrTexts);
}

TGdrLine* TRefFrame::CreateCopy(int PointNo) const
{
    TGdrLine* L = TGdrLine::CreateCopy(PointNo);
    // A line made this way starts with draw order 0, whereas Copy below passes on the order of the
    // original.
    L->SetDrawOrder(0);
    return L;
}

TRefFrame* TRefFrame::Copy() const
{
    auto* L = static_cast<TRefFrame*>(TGdrLine::Copy());
    L->SetDrawOrder(DrawOrder());
    return L;
}

int TRefFrame::SizeIs() const
{
    // The base size counts a plain line object, so that share is exchanged for the size of a
    // frame. The texts are separate objects and are added one by one.
    int Size = TGdrLine::SizeIs() - int(sizeof(TGdrLine)) + int(sizeof(TRefFrame));
    ForEachText([&Size](TGdrText& T) { Size += T.SizeIs(); });
    return Size;
}

void TRefFrame::Draw(TDrawControl* ADCt)
{
    TGdrLine::Draw(ADCt);
    if (!ADCt)
        return;
    TColor Pen = PenIndex();
    // A frame refused by the layer control is not reported to the handler below, and its texts are
    // not drawn.
    if (!ADCt->CheckLayControl(Lay(), Pen))
        return;
    // Drawing keeps the page's handler up to date: undrawing takes the frame out, drawing puts it
    // in.
    if (auto* H = dynamic_cast<TRefFrameHandler*>(ADCt->CurPageRefFrameHandler())) {
        if (ADCt->UndrawColors())
            H->RemoveRefFrame(this);
        else
            H->AddRefFrame(this);
    }
    // A frame without a name draws no description texts either.
    if (!FName || !ShowTexts)
        return;
    // Sets the draw control back to visible on leaving, also when drawing a text throws.
    struct TVisibleBack {
        TDrawControl* DC;
        ~TVisibleBack() { DC->SetVisible(true); }
    } Back{ADCt};
    ADCt->SetVisible(Visible());
    ForEachText([ADCt](TGdrText& T) {
        if (ShowTexts)
            T.Draw(ADCt);
    });
}

bool TRefFrame::InArea(const TLongBox& AArea)
{
    // The first point alone decides, and the selection then covers the whole frame or nothing. An
    // area around the other corners does not pick the frame.
    const TJoinPoint* First = FirstPoint();
    if (First && PointInLongBox(AArea, First->Position())) {
        SelectAllPoints();
        return true;
    }
    UnSelectAllPoints();
    return false;
}

bool TRefFrame::SetDataTagNos()
{
    return FName && FName->SetDataTagNo();
}

void TRefFrame::OffsetTexts(const T3DLongPoint& AOffset, TDrawControl* AUndrawIn)
{
    // A text has to be undrawn while it still has its old position.
    ForEachText([&](TGdrText& T) {
        if (AUndrawIn)
            T.UnDraw(AUndrawIn);
        T.SetPosition(Offset3DPointCopy(T.Position(), true, AOffset));
    });
}

void TRefFrame::OffsetMove(const T3DLongPoint& AOffset)
{
    TGdrLine::OffsetMove(AOffset);
    OffsetTexts(AOffset, nullptr);
}

void TRefFrame::Move(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, bool UndrawIt)
{
    // This has to come before the line's Move, because OffsetMove shifts the texts without
    // undrawing them.
    if (UndrawIt && ADCt)
        ForEachText([ADCt](TGdrText& T) { T.UnDraw(ADCt); });
    // The line's Move offsets through OffsetMove, which takes the texts along.
    TGdrLine::Move(ADCt, APoint, ALay, UndrawIt);
}

void TRefFrame::MoveText(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay,
                         bool UndrawIt)
{
    (void)ALay;
    // Moves the texts and leaves the line where it is. The offset leads from APoint to the first
    // point: with the first point at X 5000 and APoint at X 3000, the texts shift by 2000. A frame
    // without points moves nothing.
    if (const TJoinPoint* First = FirstPoint())
        OffsetTexts(Offset3DPointCopy(First->Position(), false, APoint), UndrawIt ? ADCt : nullptr);
}

void TRefFrame::Rotate(bool OnlySelected, Integer ADeltaDir)
{
    TGdrLine::Rotate(OnlySelected, ADeltaDir);
    // The texts turn whatever OnlySelected says. One lying exactly at the origin keeps both its
    // position and its direction.
    ForEachText([ADeltaDir](TGdrText& T) {
        T3DLongPoint P = T.Position();
        if (P == T3DLongPoint{})
            return;
        Rotate3DPoint(d_XY, P, ADeltaDir);
        T.SetPosition(P);
        T.SetDirection(T.Direction() + ADeltaDir);
    });
}

void TRefFrame::ScaleLine(double AScale, const T3DLongPoint& ARef, bool Allways)
{
    (void)Allways;
    // The new sizes are worked out before the line is scaled, so a range error leaves line and
    // texts as they were.
    std::vector<TTextSize> Sizes;
    ForEachText([&](TGdrText& T) {
        Sizes.push_back({&T, TextSize(AScale * T.Height(), "height"),
                         TextSize(AScale * T.StoredWidth(), "width")});
    });
    TGdrLine::ScaleLine(AScale, ARef, true);
    for (const TTextSize& S : Sizes) {
        // Scales the distance from ARef: with ARef at X 1000 and a scale of 2, a text at X 3000
        // ends at X 5000.
        T3DLongPoint P = Offset3DPointCopy(S.Text->Position(), false, ARef);
        Scale3DPoint(P, AScale);
        S.Text->SetPosition(Offset3DPointCopy(P, true, ARef));
        S.Text->SetHeight(S.Height);
        S.Text->SetWidth(S.Width);
    }
}

void TRefFrame::ScaleTextHeightWidth(double AScale)
{
    // The scale is a divisor here, unlike in ScaleLine: a scale of 2 turns a height of 250 into
    // 125. Zero changes nothing.
    if (AScale == 0)
        return;
    std::vector<TTextSize> Sizes;
    ForEachText([&](TGdrText& T) {
        Sizes.push_back({&T, TextSize(T.Height() / AScale, "height"),
                         TextSize(T.StoredWidth() / AScale, "width")});
    });
    for (const TTextSize& S : Sizes) {
        S.Text->SetHeight(S.Height);
        S.Text->SetWidth(S.Width);
    }
}

void TRefFrame::SetInitTextPos(TGdrText* AText) const
{
    if (!AText)
        return;
    AText->SetLay(Lay());
    // The text's own X and Y stay in force when the frame has no points to measure.
    T3DLongPoint P{AText->X, AText->Y, 0};
    if (Count() > 0) {
        TLongRect R = EmptyLongRect();
        LineLongRect(R);
        // Adds in 64 bits and then saturates, so a frame near the coordinate limit cannot make the
        // sum wrap around.
        const auto Shift = [](Integer V, Integer D) { return SaturatedCoordinate(Int64(V) + D); };
        if (const auto* D = dynamic_cast<const TAspectDescrText*>(AText)) {
            P.X = Shift(R.Left, 1000);
            // For a frame with Left 0, Bottom 0 and Top 50000, the function text goes to (1000,
            // 49000), the location text to (1000, 1000) and other aspects to (1000, 10000). A text
            // that is no description goes to (0, 51000).
            switch (D->Aspect()) {
            case asFunction:
                P.Y = Shift(R.Top, -1000);
                AText->SetOrigin(to_LT);
                break;
            case asLocation:
                P.Y = Shift(R.Bottom, 1000);
                break;
            default:
                P.Y = Shift(R.Bottom, 10000);
                break;
            }
        } else {
            P.X = R.Left;
            P.Y = Shift(R.Top, 1000);
        }
    }
    AText->SetPosition(P);
}

void TRefFrame::ClearRefFrameProcessed()
{
    // Has to run before a new round of MoveLineSegmentTexts, which skips texts still marked from
    // the last one.
    ForEachText([](TGdrText& T) { T.SetProcessed(false); });
}

void TRefFrame::MoveLineSegmentTexts(TMainTextType, const T3DLongPoint& NewP1,
                                     const T3DLongPoint& NewP2, const T3DLongPoint& OldP1,
                                     const T3DLongPoint& OldP2)
{
    ForEachText([&](TGdrText& T) {
        T3DLongPoint To;
        // The mark keeps a text from moving twice in one round, for example when its new position
        // lies on the next segment to be handled. A text for which no new position is found stays
        // unmarked and can still follow another segment.
        if (!T.Processed() && IsTextPosAtSegment(T.Position(), OldP1, OldP2) &&
            TextPosAlongSegment(T.Position(), NewP1, NewP2, OldP1, OldP2, -1, To)) {
            T.SetPosition(To);
            T.SetProcessed(true);
        }
    });
}

TNameText* TRefFrame::IsRefFrameNameTextAtSegment(const T3DLongPoint& P1,
                                                  const T3DLongPoint& P2) const
{
    return FName && IsTextPosAtSegment(FName->Position(), P1, P2) ? FName.get() : nullptr;
}

TAspectDescrText* TRefFrame::IsRefFrameAspectDescrTextAtSegment(TAspectKind Aspect,
                                                                const T3DLongPoint& P1,
                                                                const T3DLongPoint& P2) const
{
    TAspectDescrText* T = nullptr;
    if (!FAspectDescrTexts.TryGetValue(Aspect, T) || !T)
        return nullptr;
    return IsTextPosAtSegment(T->Position(), P1, P2) ? T : nullptr;
}

std::vector<TGdrText*> TRefFrame::RefFrameTexts() const
{
    // The pointers are borrowed and hold as long as the frame keeps those texts; the name, if
    // there is one, comes first.
    std::vector<TGdrText*> R;
    ForEachText([&R](TGdrText& T) { R.push_back(&T); });
    return R;
}

std::vector<TNameText*> TRefFrame::AspectDescrTexts() const
{
    std::vector<TNameText*> R;
    FAspectDescrTexts.ForEach(TAspectItemEnumProc<TAspectDescrText*>([&](TAspectDescrText* T) {
        if (T)
            R.push_back(T);
    }));
    return R;
}

void TRefFrame::CheckAndInsertReferenceID(TReferenceIDs* AReferenceIDs)
{
    TObjectRefID* Mine = FName ? FName->ReferenceID() : nullptr;
    if (!Mine || !AReferenceIDs)
        return;
    // The name's IDs are merged before they are handed on, so that the description texts end up
    // with the same ID objects as the name.
    AReferenceIDs->MergeReferenceID(Mine);
    FAspectDescrTexts.ForEach(
        TAspectEnumProc<TAspectDescrText*>([&](TAspectKind A, TAspectDescrText* T) {
            if (T && T->ReferenceID())
                T->ReferenceID()->SetItems(A, Mine->Items(A));
        }));
}

void TRefFrame::GetUsedReferenceIDs(TReferenceIDs* AReferenceIDs) const
{
    const TObjectRefID* Mine = FName ? FName->ReferenceID() : nullptr;
    if (Mine && AReferenceIDs && !Mine->Empty())
        AReferenceIDs->GetUsedReferenceIDs(Mine);
}

bool TRefFrame::ReferenceIDInUse(const TReferenceID* ARefID) const
{
    const TObjectRefID* Mine = FName ? FName->ReferenceID() : nullptr;
    if (!Mine || !ARefID)
        return false;
    // Compares pointers: an ID with equal content in another object does not count as in use.
    for (TAspectKind A : TAspect::AllAspectKinds())
        if (Mine->Items(A) == ARefID)
            return true;
    return false;
}

bool TRefFrame::ReferenceIDsInUse(const TRefIDRec& ARefID, std::optional<TAspectKind> AAspect) const
{
    if (!FName)
        return false;
    TAspectKindSet Aspects;
    if (AAspect)
        Aspects.Include(*AAspect);
    return TObjectRefID::Equals(FName->ReferenceID(), ARefID, Aspects);
}

TRefFrame* NewRefFrameRectangle(const TLongRect& ARect, TColor APenIndex)
{
    // Five points for four corners, because the first is repeated to close the outline. It starts
    // at the left bottom corner, which is therefore the point InArea tests. The caller owns the
    // frame.
    auto* F = new TRefFrame(5, ls_Solid, 1, 0, APenIndex);
    for (const TLongPoint P :
         {TLongPoint{ARect.Left, ARect.Bottom}, TLongPoint{ARect.Right, ARect.Bottom},
          TLongPoint{ARect.Right, ARect.Top}, TLongPoint{ARect.Left, ARect.Top},
          TLongPoint{ARect.Left, ARect.Bottom}})
        F->AddLinePoint({P.X, P.Y, 0});
    return F;
}
