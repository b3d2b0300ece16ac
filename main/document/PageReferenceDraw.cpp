#include "document/PageReference.h"
#include "foundation/Counters.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/PenColors.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/GdrText.h"
#include "model/MainObject.h"

#include <algorithm>
#include <memory>

namespace {

// The largest height a text holds.
constexpr Integer MaxTextHeight = 65535;

struct TPageRefStyles {
    std::unique_ptr<TGdrText> X;
    std::unique_ptr<TGdrText> Y;
};

TPageRefStyles& Styles()
{
    static TPageRefStyles S;
    return S;
}

std::unique_ptr<TGdrText> CopyStyle(const TGdrText* AStyle)
{
    return AStyle ? std::unique_ptr<TGdrText>(AStyle->Copy()) : nullptr;
}

// The label steps (0 at FPosition) whose anchors lie between ALo and AHi along the axis.
struct TStepRange {
    qint64 First = 0;
    qint64 Last = -1;
};

TStepRange StepsWithin(qint64 AStart, qint64 ASpacing, qint64 ANumber, qint64 ALo, qint64 AHi)
{
    TStepRange R;
    if (ANumber <= 0)
        return R;
    if (ASpacing <= 0) {
        // Every label stands at the start.
        if (AStart >= ALo && AStart <= AHi)
            R = {0, ANumber - 1};
        return R;
    }
    const auto CeilDiv = [](qint64 A, qint64 B) { return A >= 0 ? (A + B - 1) / B : -(-A / B); };
    const auto FloorDiv = [](qint64 A, qint64 B) { return A >= 0 ? A / B : -((-A + B - 1) / B); };
    R.First = std::max<qint64>(0, CeilDiv(ALo - AStart, ASpacing));
    R.Last = std::min<qint64>(ANumber - 1, FloorDiv(AHi - AStart, ASpacing));
    return R;
}

// The visible stretch of the window along the ruler's axis, one spacing wider on each side so
// that labels anchored just outside still show their part inside.
void WindowSpan(TDrawControl* ADCt, bool AHorizontal, qint64 ASpacing, qint64& ALo, qint64& AHi)
{
    const TRect& W = ADCt->WinRect();
    const qint64 A = AHorizontal ? ADCt->PosX(W.Left) : ADCt->PosY(W.Top);
    const qint64 B = AHorizontal ? ADCt->PosX(W.Right) : ADCt->PosY(W.Bottom);
    const qint64 Extra = std::max<qint64>(ASpacing, 0);
    ALo = std::min(A, B) - Extra;
    AHi = std::max(A, B) + Extra;
}

// A ruler's label is no part of the project: placing it and giving it its string move none of
// the project's revisions (every paint would make the text lists' records stale), and a label
// drawn in a tile on another thread writes nothing shared.
template <class TChange> void InLabel(TChange AChange)
{
    const TApartModel Apart;
    AChange();
}

} // namespace

void SetPageRefTextStyles(const TGdrText* AXStyle, const TGdrText* AYStyle)
{
    Styles().X = CopyStyle(AXStyle);
    Styles().Y = CopyStyle(AYStyle);
}

const TGdrText* PageRefTextStyle(bool AHorizontal)
{
    return AHorizontal ? Styles().X.get() : Styles().Y.get();
}

bool TRulerLabelThinning::Shows(qint64 ATextWidth, qint64 ACharWidth)
{
    if (ATextWidth + ACharWidth < FAvailable) {
        FAvailable = FSpacing;
        return true;
    }
    FAvailable += FSpacing;
    return false;
}

void TBasePageRef::Draw(TDrawControl* ADCt)
{
    const TGdrText* Style = PageRefTextStyle(Horizontal());
    if (!ADCt || !ADCt->Canvas() || !Active() || !Style || Style->Invisible())
        return;
    if (ADCt->Printing() && Style->PenIndex() == PenColor(Co_NoPrint))
        return;
    qint64 Lo = 0, Hi = 0;
    WindowSpan(ADCt, Horizontal(), FSpacing, Lo, Hi);
    const qint64 Start = Horizontal() ? FPosition.X : FPosition.Y;
    const TStepRange Steps = StepsWithin(Start, FSpacing, FNumber, Lo, Hi);
    if (Steps.Last < Steps.First)
        return;
    std::unique_ptr<TGdrText> Label;
    InLabel([&] {
        Label.reset(Style->Copy());
        Label->SetLay(0);
    });
    const TSwitchSaver<bool> NoMarkers(TextMarkersEnabled, false);
    const TNoSys NoSys = GuessCounterType(FFirstRef);
    for (qint64 Step = Steps.First; Step <= Steps.Last; ++Step) {
        const qint64 Index = UpCount() ? Step : FNumber - 1 - Step;
        const qint64 Along = Start + Step * FSpacing;
        T3DLongPoint P{FPosition.X, FPosition.Y, 0};
        (Horizontal() ? P.X : P.Y) = Integer(Along);
        InLabel([&] {
            Label->SetPosition(P);
            Label->SetTheText(IncrementCounterText(FFirstRef, true, NoSys, Integer(Index), false));
        });
        Label->Draw(ADCt);
    }
}

void TBasePageRef::RulerDraw(TDrawControl* ADCt, Integer AYPos)
{
    if (!ADCt || !ADCt->Canvas() || !Active() || FNumber <= 0)
        return;
    const TRect& W = ADCt->WinRect();
    // The settings' height is in hundredths of a pixel; the label is sized in 0.1 mm. A window
    // a few pixels high shows a page in a pixel: the label is then as high as a text can be.
    const Integer Height =
        std::clamp<Integer>(ADCt->PosYSize(Defs()->RefTextHeight()) / 100 / 100, 1, MaxTextHeight);
    const Integer Width = Integer(Height * 0.66 + 0.5);
    T3DLongPoint Anchor{};
    if (Horizontal())
        Anchor.Y = ADCt->PosY(W.Bottom) + ADCt->PosYSize(AYPos + 2);
    else
        Anchor.X = ADCt->PosX(W.Left + 2);
    TGdrText Label(String(), Width, Height, 0, Horizontal() ? to_CB : to_LC, PenColor(Co_HelpColor),
                   Anchor);
    Label.SetLay(0);
    const TSwitchSaver<bool> NoMarkers(TextMarkersEnabled, false);

    qint64 Lo = 0, Hi = 0;
    WindowSpan(ADCt, Horizontal(), FSpacing, Lo, Hi);
    const qint64 Start = Horizontal() ? FPosition.X : FPosition.Y;
    const TStepRange Steps = StepsWithin(Start, FSpacing, FNumber, Lo, Hi);
    const TNoSys NoSys = GuessCounterType(FFirstRef);
    // Widths in document units along the ruler: a stroke character advances 1.5 widths.
    const qint64 CharWidth = qint64(Width) * 100;
    TRulerLabelThinning Thinning(FSpacing);
    for (qint64 Step = Steps.First; Step <= Steps.Last; ++Step) {
        const qint64 Index = UpCount() ? Step : FNumber - 1 - Step;
        const String Text = IncrementCounterText(FFirstRef, true, NoSys, Integer(Index), false);
        const qint64 TextWidth =
            Text.isEmpty() ? 0 : CharWidth + (Text.size() - 1) * CharWidth * 3 / 2;
        if (!Thinning.Shows(TextWidth, CharWidth))
            continue;
        T3DLongPoint P = Anchor;
        (Horizontal() ? P.X : P.Y) = Integer(Start + Step * FSpacing);
        InLabel([&] {
            Label.SetPosition(P);
            Label.SetTheText(Text);
        });
        Label.Draw(ADCt);
    }
}

void TPageReference::Draw(TDrawControl* ADCt)
{
    if (!ADCt)
        return;
    // The rulers belong to no layer: no layer pass may hide them.
    const TSwitchSaver<Byte> NoLayerPass(ADCt->LayControl.CurrentMode, 0);
    ADCt->ScaleAndISOoff();
    try {
        FXRef->Draw(ADCt);
        FYRef->Draw(ADCt);
    } catch (...) {
        ADCt->ScaleAndISOon();
        throw;
    }
    ADCt->ScaleAndISOon();
}

void TPageReference::RulerDraw(TDrawControl* ADCt, Integer AYPos)
{
    if (!ADCt)
        return;
    const TSwitchSaver<Byte> NoLayerPass(ADCt->LayControl.CurrentMode, 0);
    ADCt->ScaleAndISOoff();
    try {
        FXRef->RulerDraw(ADCt, AYPos);
        FYRef->RulerDraw(ADCt, 0);
    } catch (...) {
        ADCt->ScaleAndISOon();
        throw;
    }
    ADCt->ScaleAndISOon();
}
