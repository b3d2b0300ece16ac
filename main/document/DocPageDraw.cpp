// The page's own drawing: headers, rulers, connection dots and objects, and the whole page as a
// picture.

#include "document/DocPage.h"
#include "document/DotIterator.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "model/ApplicationData.h"
#include "model/DrawControl.h"
#include "model/DrawServices.h"
#include "model/DrawSwitches.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Symbol.h"

namespace {

void CheckPage(const TDocPage* APage)
{
    if (!APage)
        throw EInvalidOpException(QStringLiteral("Self(TDocPage) = nil"));
}

// True only when the drawing has application data and the stored integer is exactly 1. With no
// drawing, no data or any other value the answer is false, and PrepareDraw, which negates it,
// leaves the dots switched on.
bool ProjectSettingIsOne(const TDrawing* ADrawing, const char* AIdent)
{
    const TApplicationData* A = ADrawing ? ADrawing->ApplicationData() : nullptr;
    return A && A->ReadInteger(QStringLiteral("[SpecialSection]"), QLatin1String(AIdent), 0) == 1;
}

// Thread local, so pages drawn on different threads do not overwrite each other's value. It is
// null while no scope is open on the thread.
thread_local TDocPage* FieldPage = nullptr;

} // namespace

// Scopes nest like a stack: each keeps the page it replaces and its destructor puts that page
// back, also when an exception unwinds. They must therefore end in reverse order of creation,
// which local variables guarantee.
TFieldPageScope::TFieldPageScope(TDocPage* APage) : FOuter(FieldPage)
{
    FieldPage = APage;
}

TFieldPageScope::~TFieldPageScope()
{
    FieldPage = FOuter;
}

TDocPage* TFieldPageScope::Page()
{
    return FieldPage;
}

void TDocPage::Draw(TDrawControl* ADCt)
{
    CheckPage(this);
    if (!ADCt)
        return;
    DrawPrepared(ADCt, PrepareDraw(ADCt));
}

// Sets the three display flags even when there is no drawing or control to collect dots for.
// DrawPrepared does not refresh them, so a caller that splits the two steps draws with the flags
// as last set.
TDocPage::TDrawPrep TDocPage::PrepareDraw(TDrawControl* ADCt)
{
    CheckPage(this);
    TDrawPrep Prep;
    PageHasDataTags = ApplicationData() && ApplicationData()->SectionExists("[PageTags]");
    ShowPinDots = !ProjectSettingIsOne(FDrawing, "GlobalDotConnectionSetting");
    ShowLineDots = !ProjectSettingIsOne(FDrawing, "GlobalDotLineSetting");
    if (FDrawing && ADCt)
        CollectDots(ADCt, false, TLongRect{}, Prep);
    return Prep;
}

void TDocPage::DrawPrepared(TDrawControl* ADCt, const TDrawPrep& APrep)
{
    DrawUnderObjects(ADCt);
    DrawObjects(ADCt, APrep);
}

// Both drawing halves call this, so either can run without relying on the other having set up the
// control.
void TDocPage::SetUpContext(TDrawControl& ADCt)
{
    ADCt.SetDataList(FDataList.get());
    if (TPageRefFrameHandler* H = ADCt.CurPageRefFrameHandler())
        H->SetCurPageRefID(ReferenceID());
}

void TDocPage::DrawUnderObjects(TDrawControl* ADCt)
{
    CheckPage(this);
    if (!ADCt)
        return;
    const TFieldPageScope Values(this);
    SetUpContext(*ADCt);
    TDrawing::DrawWatermark(ADCt, this);
    DrawHeaderAndReference(ADCt);
}

void TDocPage::DrawObjects(TDrawControl* ADCt, const TDrawPrep& APrep)
{
    CheckPage(this);
    if (!ADCt)
        return;
    const TFieldPageScope Values(this);
    SetUpContext(*ADCt);
    // Dots go out before the objects, so an object painted at the same place lands on top.
    for (const TDrawPrep::TDot& D : APrep.Dots)
        ADCt->DrawDot(D.At, APrep.DotSize, D.Color);
    TDrawingObjects::Draw(ADCt);
}

void TDocPage::DrawHeaderAndReference(TDrawControl* ADCt)
{
    CheckPage(this);
    const TFieldPageScope Values(this);
    if (FPageHeader1)
        FPageHeader1->Draw(ADCt);
    if (FPageHeader2)
        FPageHeader2->Draw(ADCt);
    if (FPageReference)
        FPageReference->Draw(ADCt);
}

void TDocPage::DrawDots(TDrawControl* ADCt)
{
    DrawDots(ADCt, false, TLongRect{});
}

void TDocPage::DrawDots(TDrawControl* ADCt, bool AreaOnly, const TLongRect& ARect)
{
    if (!ADCt)
        return;
    TDrawPrep Prep;
    CollectDots(ADCt, AreaOnly, ARect, Prep);
    for (const TDrawPrep::TDot& D : Prep.Dots)
        ADCt->DrawDot(D.At, Prep.DotSize, D.Color);
}

void TDocPage::CollectDots(TDrawControl* ADCt, bool AreaOnly, const TLongRect& ARect,
                           TDrawPrep& APrep)
{
    // With active layer 3 the iterator gets 3 on screen and in dimmed printing, but -1 in printing
    // that is not dimmed.
    const Integer Active =
        ADCt->Printing() && !ADCt->Printdimmed() ? -1 : Integer(ADCt->LayControl.ActiveLay);
    TDotIterator It(this, Active, true);
    APrep.DotSize = Defs() ? Integer(Defs()->DotSize()) : 0;
    T3DLongPoint P{};
    Integer Color = 0;
    bool Suppressed = false, Inner = false;
    while (It.GetNextDot(P, Color, Suppressed, Inner)) {
        if (Suppressed || Inner)
            continue;
        // The borders count as inside and Top is the larger Y. For Left 0, Right 100, Bottom 0,
        // Top 50, the point (100, 50) is kept and (100, 51) is skipped.
        if (AreaOnly &&
            !(P.X >= ARect.Left && P.X <= ARect.Right && P.Y >= ARect.Bottom && P.Y <= ARect.Top))
            continue;
        APrep.Dots.push_back({P, TColor(Color)});
    }
}

void TDocPage::ImageDraw(TDrawControl* ADCt, Integer AWidth, Integer AHeight, bool ADrawText,
                         bool ADrawMarkers, bool ADrawFrame)
{
    if (!ADCt)
        return;
    const TColor OldBack = ADCt->BackColor();
    const TSwitchSaver<bool> Texts(ShowTexts, ADrawText);
    const TSwitchSaver<bool> Marks(ShowMarkers, ADrawMarkers);
    const TMinDotPixelsOverride NoMinDot(0);
    // Puts the back colour back on every way out, including an exception thrown while drawing.
    struct TRestore {
        TDrawControl* DC;
        TColor Back;
        ~TRestore() { DC->SetBackColor(Back); }
    } Restore{ADCt, OldBack};
    ADCt->SetBackColor(TColor(0xFFFFFF));
    SetDrawControl(ADCt, d_XY);
    ADCt->SetParms(TRect{0, 0, AWidth, AHeight}, TLongPoint{DisplayWidth(), DisplayHeight()}, true,
                   false);
    // Sheet first, then the optional frame, then the contents, since each paints over what came
    // before. Draw collects the dots only here, after the control has its picture size and the
    // switches are set.
    DrawSheet(ADCt);
    if (ADrawFrame)
        DrawFrame(ADCt, GetMarginRect(), psDot, Co_HelpColor, false);
    Draw(ADCt);
}
