// Text drawing, hit testing and data tags.

#include "model/GdrText.h"

#include "foundation/Angles.h"
#include "foundation/DataTags.h"
#include "foundation/PenColors.h"
#include "foundation/Snap.h"
#include "foundation/TextUtils.h"
#include "model/CanvasRoutines.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/Markers.h"
#include "model/TextFont.h"
#include "model/Texts.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <type_traits>
#include <typeinfo>

namespace {

Integer RoundInt(double V)
{
    return SaturatedCoordinate(V);
}

bool IsReferenceText(TMainTextType AType)
{
    return AType == tt_SignalRef || AType == tt_SingleRef || AType == tt_MultiRef;
}

// Puts back what a drawing changes on the text for its own purpose, also when it raises.
class TTextKeeper {
public:
    explicit TTextKeeper(TGdrText& AText)
        : FText(AText), FColor(AText.PenIndex()), FDirection(AText.Direction()),
          FHeight(AText.Height()), FWidth(AText.StoredWidth()), FOrigin(AText.Origin()),
          FFontNo(AText.FontNo()), FPosition(AText.Position())
    {}
    ~TTextKeeper()
    {
        FText.SetPenIndex(FColor);
        FText.SetDirection(FDirection);
        FText.SetHeight(FHeight);
        FText.SetWidth(FWidth);
        FText.SetOrigin(FOrigin);
        FText.SetFontNo(FFontNo);
        // Setting the position tells the search grids that something moved.
        if (FText.Position() != FPosition)
            FText.SetPosition(FPosition);
    }
    TTextKeeper(const TTextKeeper&) = delete;
    TTextKeeper& operator=(const TTextKeeper&) = delete;

private:
    // What drawing changes here is put back, so the search grids are not told and no revision
    // of the project moves (a paint would drop what caches found, and tiles of a page would
    // write the project's counters from several threads).
    TTextLayoutNotesMuted FMuted;
    TApartModel FApart;
    TGdrText& FText;
    TColor FColor;
    Integer FDirection, FHeight, FWidth;
    TTextOrigin FOrigin;
    Integer FFontNo;
    T3DLongPoint FPosition;
};

// The part of S from AFrom up to the next "^" (or the end); ANext is where the part after it
// begins, -1 at the end.
String NextPart(const String& S, qsizetype AFrom, qsizetype& ASep)
{
    ASep = S.indexOf(QChar(TextLineBreak), AFrom);
    return S.mid(AFrom, ASep < 0 ? -1 : ASep - AFrom);
}

// Room for a text's layout in lines and columns, made only where it is needed: most texts are
// one plain line, and clearing the layout's tables for each (as an empty std::optional of it
// does here too) cost more than the rest of laying the line out.
union TColumnRoom {
    TColumnInfo Info;
    TColumnRoom() {}
};
static_assert(std::is_trivially_destructible_v<TColumnInfo>);

[[gnu::noinline]] const TColumnInfo* LayOutColumns(const TTextProperties& AProps, const String& S,
                                                   TDrawControl* ADCt, TColumnRoom& ARoom)
{
    return new (&ARoom.Info)
        TColumnInfo(TGdrTextUtils::GetColumnInfo(AProps, S, ADCt, QChar(TextLineBreak)));
}

// Texts are short: a look at each character costs less than the library's search.
bool HasLineBreak(const String& S)
{
    return std::any_of(S.cbegin(), S.cend(), [](QChar C) { return C == QChar(TextLineBreak); });
}

bool ColumnBreakAt(const String& S, qsizetype ASep)
{
    return ASep >= 0 && ASep + 1 < S.size() && S[ASep + 1] == QChar(TextColumnBreak);
}

// The widths of the parts of S between ASep, each with the separator that follows it.
std::vector<Integer> PartWidths(const String& S, QChar ASep, Integer ACharWidth)
{
    const QStringList Parts = S.split(ASep);
    std::vector<Integer> W;
    for (qsizetype I = 0; I < Parts.size(); ++I) {
        const Integer Count = CountTextChars(Parts[I]) + (I + 1 < Parts.size() ? 1 : 0);
        W.push_back(RoundInt(ACharWidth * ((Count - 1) * 1.5 + 1)));
    }
    return W;
}

// Whether no pixel of the lines of S, laid out by DrawLines in the stroke font at its current
// size along the direction (AC, AS) from a start whose pixel P AImage does not show, can reach
// AImage; only for the plain conversion. Every line starts from the start, a column's offset
// along and the line steps down, so a box in the text's own frame holds what they all draw; the
// roundings of the steps come on in document units, the start's pixel, the pen and the circles
// in pixels.
[[gnu::noinline]] bool LinesOutsideImage(TDrawControl& ADCt, const QImage& AImage, TTextFont& AFont,
                                         const String& S, const TPoint& P, double AC, double AS,
                                         bool AColumns, Integer AChWidth)
{
    if (!AFont.CullsOutside() || ADCt.Mode3D() || ADCt.ISOmetric() || ADCt.UseSymbParms() ||
        ADCt.UseArcParms())
        return false;
    const qsizetype Chars = S.size();
    const double Lines = double(S.count(QChar(TextLineBreak)) + 1);
    // A column starts at most all characters and a two-character gap after the first one.
    const double Column =
        AColumns ? (1.5 * (double(Chars) + 1) + 1) * std::abs(double(AChWidth)) + 1 : 0;
    const TTextFont::TLineBox Line = AFont.LineBox(Chars);
    const double U0 = -Line.Back - Lines, U1 = Column + Line.Forward + Lines;
    const double V0 = -(Lines - 1) * std::abs(double(AFont.LineHeight())) - Line.Down - Lines;
    const double V1 = Line.Up + Lines;
    double X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;
    for (const double U : {U0, U1})
        for (const double V : {V0, V1}) {
            const double X = U * AC - V * AS, Y = U * AS + V * AC;
            X0 = std::min(X0, X);
            X1 = std::max(X1, X);
            Y0 = std::min(Y0, Y);
            Y1 = std::max(Y1, Y);
        }
    const bool NoScale = ADCt.NoScale();
    const double DivX = std::abs(NoScale ? ADCt.DivXNoScale() : ADCt.DivX());
    const double DivY = std::abs(NoScale ? ADCt.DivYNoScale() : ADCt.DivY());
    const double Margin =
        AFont.CircleReach() / DivX + 1 + std::abs(double(ADCt.Canvas()->Pen().Width())) + 6;
    const double Left = P.X + X0 / DivX - Margin, Right = P.X + X1 / DivX + Margin;
    const double Top = P.Y - Y1 / DivY - Margin, Bottom = P.Y - Y0 / DivY + Margin;
    // Far outside the integer range the drawing reports the text; it is left to do so.
    constexpr double Far = 1073741824.0;
    if (!(std::abs(Left) < Far && std::abs(Right) < Far && std::abs(Top) < Far &&
          std::abs(Bottom) < Far))
        return false;
    return Right < 0 || Left > AImage.width() || Bottom < 0 || Top > AImage.height();
}

// Turns a text for reading for the time of a computation.
class TReadingTurn {
public:
    TReadingTurn(TGdrText& AText, signed char ATextCorner)
        : FText(AText), FDirection(AText.Direction()), FOrigin(AText.Origin())
    {
        AText.HandleTextCorner(ATextCorner);
    }
    ~TReadingTurn()
    {
        FText.SetDirection(FDirection);
        FText.SetOrigin(FOrigin);
    }

private:
    TGdrText& FText;
    Integer FDirection;
    TTextOrigin FOrigin;
};

} // namespace

// The reading frame of an axis-parallel text rectangle: S is the corner where the base line
// starts on the top side, A points along the base line, D down across it. U and V measure a
// point from S along A and D.
struct TGdrText::TLineAxes {
    Int64 SX = 0, SY = 0;
    int AX = 1, AY = 0, DX = 0, DY = -1;
    Int64 L = 0, H = 0;

    TLineAxes(Int64 XLo, Int64 XHi, Int64 YLo, Int64 YHi, Integer ADir, bool YDown)
    {
        static const int Along[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        const int Q = (ADir / 900) % 4;
        AX = Along[Q][0];
        AY = Along[Q][1];
        DX = AY;
        DY = -AX;
        if (YDown) {
            AY = -AY;
            DY = -DY;
        }
        SX = AX + DX > 0 ? XLo : XHi;
        SY = AY + DY > 0 ? YLo : YHi;
        L = std::abs(AX) * (XHi - XLo) + std::abs(AY) * (YHi - YLo);
        H = std::abs(DX) * (XHi - XLo) + std::abs(DY) * (YHi - YLo);
    }
    Int64 U(Int64 X, Int64 Y) const { return (X - SX) * AX + (Y - SY) * AY; }
    Int64 V(Int64 X, Int64 Y) const { return (X - SX) * DX + (Y - SY) * DY; }
    // The screen rectangle (larger Y in Top) spanned by U0..U1 along and V0..V1 across.
    TRect ScreenRect(Int64 U0, Int64 U1, Int64 V0, Int64 V1) const
    {
        const Int64 X0 = SX + U0 * AX + V0 * DX, X1 = SX + U1 * AX + V1 * DX;
        const Int64 Y0 = SY + U0 * AY + V0 * DY, Y1 = SY + U1 * AY + V1 * DY;
        return TRect{Integer(std::min(X0, X1)), Integer(std::max(Y0, Y1)),
                     Integer(std::max(X0, X1)), Integer(std::min(Y0, Y1))};
    }
};

// ---------------------------------------------------------------------------------------------
// Drawing

void TGdrText::ExtendReachBox(const String& AShown, TLongRect& AR) const
{
    const double H = double(Height()) * 100;
    const double W = (FontNo() == 0 ? double(Width()) : std::max<double>(Width(), Height())) * 100;
    const double Lines = double(AShown.count(QLatin1Char('^')) + 1);
    const double Along = (double(AShown.size()) + 1) * 1.5 * W;
    const double Across = Lines * 1.5 * H + H;
    // Along the text from its origin: left origins reach forward, right ones back.
    const int Col = int(Origin()) % 3;
    const double X0 = Col == 0 ? -H : Col == 1 ? -Along / 2 - H : -Along;
    const double X1 = Col == 0 ? Along : Col == 1 ? Along / 2 + H : H;
    const double A = Direction() * M_PI / 1800.0;
    const double C = std::cos(A), Sn = std::sin(A);
    const T3DLongPoint P = Position();
    for (double U : {X0, X1})
        for (double V : {-Across, Across})
            ExtendLongRect({SaturatedCoordinate(P.X + U * C - V * Sn),
                            SaturatedCoordinate(P.Y + U * Sn + V * C)},
                           AR);
}

bool TGdrText::PixelsReached(const TDrawControl& ADCt, TRect& APixels) const
{
    // The pixels a text may reach beyond its box: its pen and its insertion-point marker.
    constexpr Integer Reach = 24;
    if (typeid(*this) != typeid(TGdrText) || TagNo() != 0 || FFieldWidth != 0)
        return false;
    TLongRect R = EmptyLongRect();
    ExtendReachBox(TheText(), R);
    return ADCt.PageBox(R, Reach, APixels);
}

bool TGdrText::MarksLayer() const
{
    return !(Invisible() && !DrawInvisibleTexts) && DisplayTheText();
}

void TGdrText::Draw(TDrawControl* ADCt)
{
    Draw(ADCt, dkDrawTheText);
}

void TGdrText::Draw(TDrawControl* ADCt, TDrawKind ADrawKind)
{
    TextDraw(false, ADCt, ADrawKind);
    if (TagNo() != 0)
        PageHasDataTags = true;
}

void TGdrText::TextDraw(bool ForceDraw, TDrawControl* ADCt, TDrawKind ADrawKind)
{
    if (!ADCt || !ADCt->Canvas())
        return;
    if (ADCt->Printing()) {
        if (Invisible() || FPenIndex == PenColor(Co_NoPrint) || !ADCt->Visible())
            return;
    } else if (Invisible() && !DrawInvisibleTexts) {
        return;
    }
    if (!ForceDraw && !DisplayTheText())
        return;
    TColor Color = Invisible() || !ADCt->Visible() ? PenColor(Co_NoPrint) : FPenIndex;
    if (ADCt->UseMarkColors())
        ADCt->GetMarkColor(this, Color);
    if (!ForceDraw && !ADCt->CheckLayControl(FLay, Color))
        return;
    // Composed only for the layer pass that draws the text: the other pass skips it. Most texts
    // are drawn from their own string; Own holds a string composed or changed for the drawing.
    String Own;
    const String* S = &Own;
    if (ADrawKind != dkUseGetDiaDrawText || !GetDiaDrawText(ADCt, Own))
        S = &TheText();
    auto Changed = [&]() -> String& {
        if (S != &Own) {
            Own = *S;
            S = &Own;
        }
        return Own;
    };
    // Most texts met are empty: told without the call.
    bool Blank = S->isEmpty() || ::IsBlank(*S);
    const bool Caption = Blank && (ShowTextTypes || ADrawKind == dkDrawTextType);
    if (Caption) {
        TextTypeCaption(FTextType, Changed());
        Blank = ::IsBlank(*S);
    }
    // The caption's frame is drawn only for a text that is drawn at all.
    if (Caption)
        DrawDotFrameTextType(ADCt);

    if (TMarkers* M = Markers(); M && TextMarkersEnabled) {
        if (EmptyTextMarkers || !Blank || FTextType == tt_FreeText || FTextType == tt_DataField) {
            const TColor MarkColor = Color == PenColor(Co_Dim) ? Color : M->PenIndex();
            if (FLinkID != 0 && !IsReferenceText(FTextType))
                M->DrawCrossArrow(*ADCt, Position(), MarkColor);
            else
                M->DrawCross(*ADCt, Position(), MarkColor);
            KeepSelectable(*ADCt, true);
        } else {
            KeepSelectable(*ADCt, false);
        }
    }
    if (!((!Blank && !Invisible()) || FTextType == tt_FreeText))
        return;

    if (SuppressLineBreak() && S->contains(QChar(TextLineBreak)))
        Changed().replace(QChar(TextLineBreak), QChar(' '));
    if (FFieldWidth != 0 && S->size() > FFieldWidth) {
        if (WrapText()) {
            String Wrapped;
            ::WrapText(*S, QChar(TextLineBreak), FFieldWidth, true, Wrapped);
            Own = std::move(Wrapped);
            S = &Own;
        } else {
            Changed().truncate(FFieldWidth);
        }
    }
    DrawLines(ADCt, *S, Color);
}

void TGdrText::DrawLines(TDrawControl* ADCt, const String& S, TColor AColor)
{
    // Drawing picks the font and may turn the text for reading: on a copy of its properties, so
    // the text itself is only read (tiles of a page draw it on several threads at once).
    TTextProperties Props = TextProperties();
    if (ADCt->Printing() && ADCt->AltKvnFontNo() > 0 && Props.FontNo == 0)
        Props.FontNo = Word(ADCt->AltKvnFontNo());
    if (Props.FontNo != 0)
        Props.FontNo = Word(TDrawControl::GetValidTextFontNo(S, Props.FontNo));
    const bool Turned =
        TurnForTextCorner(ADCt->TextCorner(), Fixed(), Props.Direction, Props.Origin);
    const Word FontNo = Word(Props.FontNo);
    const Integer Direction = Props.Direction;
    const TTextOrigin Origin = Props.Origin;
    const bool WinFont = FontNo > 0;

    TTextFont& Font = LoadedTextFont();
    Font.ScaleFont(ADCt, FontNo, Width(), FHeight, Direction, Italic(), Proportional());
    const TColor Color = ADCt->GetColor(AColor);
    Font.SetPen(*ADCt, Color, Bold());
    TCanvas& Canvas = *ADCt->Canvas();
    if (WinFont) {
        ADCt->SetWinFont(FontNo, FHeight, Bold(), Italic(), Underline());
        Canvas.Font().SetColor(Color);
        SetFontEscapement(Canvas.Font(), Direction);
        Canvas.SetTextAlign(TA_BASELINE | TA_LEFT);
        Canvas.SetBkMode(bkTransparent);
    }

    // Steps between lines and along the base line; inside a symbol the context scales and turns
    // them again.
    Integer StepDir = Direction;
    double Div = 1;
    if (ADCt->UseSymbParms()) {
        if (ADCt->SymbolScale() != 1 && ADCt->SymbolScale() != 0)
            Div = ADCt->SymbolScale();
        StepDir = Direction - ADCt->SymbolDir();
    }
    // The font was scaled for the text's direction and has its cosine and sine.
    double C = Font.DirCos(), Sn = Font.DirSin();
    if (StepDir != Direction)
        CosSinOfAngle(StepDir, C, Sn);
    const double LH = Font.LineHeight() / Div;
    auto Shifted = [&](const T3DLongPoint& P, double Along, double Down) {
        return T3DLongPoint{SaturatedCoordinate(P.X + Along * C + Down * Sn),
                            SaturatedCoordinate(P.Y + Along * Sn - Down * C), P.Z};
    };

    // Laid out only where lines break or a frame needs it.
    TColumnRoom Room;
    const TColumnInfo* Laid = nullptr;
    bool IsColOffs = false;
    T3DLongPoint Start = Position();
    const bool HasBreak = HasLineBreak(S);
    bool InCols = InColumns();
    const bool Stacked = (Turned || InCols) && HasBreak;
    if (Stacked || FTextOutLine != tb_None)
        Laid = LayOutColumns(Props, S, ADCt, Room);
    if (Stacked) {
        if (InCols) {
            if (Laid->ColCount < 2) {
                // A text that no longer breaks into columns forgets it.
                InCols = false;
                ADCt->ChangeModel([this] { SetInColumns(false); });
            } else {
                IsColOffs =
                    Font.OffsetToColumns(Start, Origin, Direction, Laid->TotWidth, !WinFont);
            }
        }
        if (Turned && Laid->ColLines > 1)
            Start = Shifted(Start, 0, -LH * (Laid->ColLines - 1));
    }
    const bool Columns = InCols && Laid && Laid->ColCount > 1;
    // The first line starts from this pixel; each line turns by the text's direction.
    const TPoint StartPixel = ADCt->ScrXY(Start);
    double DirC = C, DirS = Sn;
    if (StepDir != Direction)
        CosSinOfAngle(Direction, DirC, DirS);
    // The box of LinesOutsideImage holds the start: one whose pixel the image shows is drawn.
    const QImage* Image = Canvas.Image();
    if (Image && !WinFont && FTextOutLine == tb_None &&
        !(StartPixel.X >= 0 && StartPixel.X <= Image->width() && StartPixel.Y >= 0 &&
          StartPixel.Y <= Image->height()) &&
        LinesOutsideImage(*ADCt, *Image, Font, S, StartPixel, C, Sn, Columns,
                          TGdrTextUtils::GetChWidth(Props))) {
        // Each line left as drawing it leaves the font and the canvas.
        if (!HasBreak) {
            Font.PassOver(Canvas, S);
            return;
        }
        for (qsizetype From = 0;;) {
            qsizetype Sep;
            Font.PassOver(Canvas, NextPart(S, From, Sep));
            if (Sep < 0)
                break;
            From = ColumnBreakAt(S, Sep) ? Sep + 2 : Sep + 1;
        }
        return;
    }

    // The widest line of the first column anchors the outline.
    TLongPoint Anchor;
    Integer AnchorWidth = -1, LinesAfterAnchor = 0, Column = 1;
    T3DLongPoint LinePos = Start;
    qsizetype From = 0;
    String Line;
    for (;;) {
        // A text of one line is drawn from its string itself.
        qsizetype Sep = -1;
        if (HasBreak)
            Line = NextPart(S, From, Sep);
        const String& Part = HasBreak ? Line : S;
        const TLongPoint P =
            Font.StartPointAt(*ADCt, Origin, Part, IsColOffs,
                              From == 0 ? StartPixel : ADCt->ScrXY(LinePos), DirC, DirS);
        // The start point has been through the symbol transform already, its offset included.
        if (WinFont) {
            const TPoint Scr{ADCt->ScrX(P.X), ADCt->ScrY(P.Y)};
            const String Plain = RemoveLeftGuillemets(RemoveRightGuillemets(Part));
            if (ADCt->UndrawColors())
                for (int DX = -1; DX <= 1; ++DX)
                    for (int DY = -1; DY <= 1; ++DY)
                        if (DX != 0 || DY != 0)
                            Canvas.TextOut(Scr.X + DX, Scr.Y + DY, Plain);
            Canvas.TextOut(Scr.X, Scr.Y, Plain);
        } else {
            Font.DrawText(*ADCt, Part, P);
        }
        if (FTextOutLine != tb_None && Column == 1) {
            const Integer W = Font.TextWidth(ADCt, Part, true);
            if (W > AnchorWidth) {
                AnchorWidth = W;
                Anchor = P;
                LinesAfterAnchor = 0;
            } else {
                ++LinesAfterAnchor;
            }
        }
        if (Sep < 0)
            break;
        if (ColumnBreakAt(S, Sep)) {
            From = Sep + 2;
            if (Columns && Column < Laid->ColCount) {
                ++Column;
                const Integer Pos = Laid->ColPos[Column];
                const double Offset =
                    WinFont ? Pos
                            : RoundInt(TGdrTextUtils::GetChWidth(Props) * ((Pos - 1) * 1.5 + 1));
                LinePos = Shifted(Start, Offset / Div, 0);
                continue;
            }
        } else {
            From = Sep + 1;
        }
        LinePos = Shifted(LinePos, 0, LH);
    }
    if (WinFont)
        Canvas.SetBkMode(bkOpaque);

    if (FTextOutLine != tb_None) {
        const Integer Width = WinFont ? Laid->TotWidth : Font.TextWidth(ADCt, S, true);
        const double Down = Font.LineHeight() * double(LinesAfterAnchor);
        double AC, AS;
        CosSinOfAngle(Direction, AC, AS);
        const TLongPoint A{SaturatedCoordinate(Anchor.X + Down * AS),
                           SaturatedCoordinate(Anchor.Y - Down * AC)};
        Font.DrawOutLine(*ADCt, FTextOutLine, Width, Laid->ColLines, A, Direction);
    }
}

bool TGdrText::StateMatches(Integer AState) const
{
    if (FState == 0 || AState < 0)
        return true;
    return FState > 0 ? AState == FState : AState >= -FState;
}

void TGdrText::ApplySymbolParms(const TDrawControl& ADCt)
{
    if (!ADCt.UseSymbParms())
        return;
    if (const double Scale = ADCt.SymbolScale(); Scale != 1) {
        FHeight = Word(std::clamp<Int64>(std::llround(FHeight * Scale), 1, 65535));
        FWidth = Word(std::clamp<Int64>(std::llround(FWidth * Scale), 0, 65535));
    }
    if (ADCt.VSymbolMirror())
        Mirror(true);
    if (ADCt.HSymbolMirror())
        Mirror(false);
    if (ADCt.SymbolDir() > 0)
        AddAngle(FDirection, ADCt.SymbolDir());
}

// A text drawn for a symbol or a field takes the symbol's scale and turn onto itself and puts
// its own back afterwards, and a library type's texts serve every symbol of the type: tiles of
// a page drawn on several threads take turns at it.
namespace {
std::unique_lock<std::recursive_mutex> TurnForTextsDrawnInPlace(const TDrawControl& ADCt)
{
    static std::recursive_mutex Turns;
    return ADCt.InBand() ? std::unique_lock(Turns) : std::unique_lock<std::recursive_mutex>();
}
} // namespace

void TGdrText::KeepSelectable(TDrawControl& ADCt, bool ASelectable)
{
    if (NotSelectable() != ASelectable)
        return;
    if (!ADCt.InBand())
        SetNotSelectable(!ASelectable);
    else if (Owner())
        ADCt.ChangeModel([this, ASelectable] { SetNotSelectable(!ASelectable); });
}

void TGdrText::OffsDraw(TDrawControl* ADCt, Integer AState, TColor AltPenIndex)
{
    if (!ADCt)
        return;
    const auto Turn = TurnForTextsDrawnInPlace(*ADCt);
    if (!DisplayTheText() || !StateMatches(AState))
        return;
    TTextKeeper Keeper(*this);
    if (AltPenIndex != PenColor(Co_Dim))
        FPenIndex = AltPenIndex;
    ApplySymbolParms(*ADCt);
    Draw(ADCt);
}

void TGdrText::OffsDraw(TDrawControl* ADCt, Integer AState, TPenColorHardcodedColors AltPenIndex)
{
    OffsDraw(ADCt, AState, PenColor(AltPenIndex));
}

void TGdrText::OffsUnDraw(TDrawControl* ADCt, Integer AState)
{
    if (!ADCt)
        return;
    const auto Turn = TurnForTextsDrawnInPlace(*ADCt);
    if (!DisplayTheText() || !StateMatches(AState))
        return;
    TTextKeeper Keeper(*this);
    ApplySymbolParms(*ADCt);
    UnDraw(ADCt);
}

void TGdrText::UnDraw(TDrawControl* ADCt)
{
    if (!ADCt || !DisplayTheText())
        return;
    // Erased in the background colour on its own layer, whatever pass is running.
    struct TRestore {
        TDrawControl& DC;
        Byte Lay, LayMode, CurrentMode;
        ~TRestore()
        {
            if (DC.Canvas())
                DC.Canvas()->Font().SetStyle(TFontStyles{});
            DC.RestoreColors();
            DC.LayControl.LaysModes[Lay] = LayMode;
            DC.LayControl.CurrentMode = CurrentMode;
        }
    } Restore{*ADCt, FLay, ADCt->LayControl.LaysModes[FLay], ADCt->LayControl.CurrentMode};
    ADCt->LayControl.LaysModes[FLay] = 1;
    ADCt->LayControl.CurrentMode = 1;
    ADCt->SetColorsUndraw();
    Draw(ADCt);
}

void TGdrText::TextTypeDraw(TDrawControl* ADCt)
{
    DrawDotFrameTextType(ADCt);
    Draw(ADCt, dkDrawTextType);
}

void TGdrText::DrawDotFrame(TDrawControl* ADCt)
{
    if (!ADCt)
        return;
    ADCt->DCDrawPointRect(GetTextRectPoints(TheText(), ADCt, false, Position()), FPenIndex, psDot);
}

void TGdrText::DrawDotFrameTextType(TDrawControl* ADCt)
{
    if (!ADCt)
        return;
    String Caption;
    TextTypeCaption(FTextType, Caption);
    ADCt->DCDrawPointRect(GetTextRectPoints(Caption, ADCt, false, Position()), FPenIndex, psDot);
}

void TGdrText::HighLight(TDrawControl* ADCt, const T3DLongPoint& ARefPoint)
{
    if (!ADCt || !DisplayTheText())
        return;
    String S = TheText();
    if (::IsBlank(S) && ShowTextTypes)
        TextTypeCaption(FTextType, S);
    const TLongRectPoints R =
        ExpandTextRectPoints(GetTextRectPoints(S, ADCt, false, Position()), 0.1);
    ADCt->InvertPointRect(R, co_HighLight);
    TCanvas* Canvas = ADCt->Canvas();
    if (ARefPoint.X == 0 || ARefPoint.Y == 0 || !Canvas)
        return;
    TPen& Pen = Canvas->Pen();
    const TPenMode OldMode = Pen.Mode();
    Pen.SetMode(pmXor);
    SetPenIfChanged(Pen, psSolid, 1, PenColor(Co_White));
    DrawCanvasLine(*Canvas, ADCt->ScrXY(Position()), ADCt->ScrXY(ARefPoint));
    Pen.SetMode(OldMode);
}

void TGdrText::SetWinFont(TDrawControl* ADCt) const
{
    if (ADCt)
        ADCt->SetWinFont(FFontNo, FHeight, Bold(), Italic(), Underline());
}

unsigned TGdrText::GetWinTextAlign() const
{
    switch (FOrigin) {
    case to_CB:
    case to_CC:
        return TA_CENTER | TA_BASELINE;
    case to_RB:
    case to_RC:
        return TA_RIGHT | TA_BASELINE;
    case to_LT:
        return TA_LEFT | TA_TOP;
    case to_CT:
        return TA_CENTER | TA_TOP;
    case to_RT:
        return TA_RIGHT | TA_TOP;
    default:
        return TA_LEFT | TA_BASELINE;
    }
}

// ---------------------------------------------------------------------------------------------
// Hit testing

bool TGdrText::PointInTextBox(TDrawControl* ADCt, const T3DLongPoint& APoint)
{
    // An invisible free text is found like a visible one.
    struct TVisibility {
        TGdrText& Text;
        bool Restore;
        ~TVisibility()
        {
            if (Restore)
                Text.SetFlag(tx_InVisible, true);
        }
    } Visibility{*this, Invisible() && FTextType == tt_FreeText};
    if (Visibility.Restore)
        SetFlag(tx_InVisible, false);

    TLongRect R = EmptyLongRect();
    if (!TextRect(ADCt, false, true, R) || !PointInLongRect(R, TLongPoint{APoint.X, APoint.Y}))
        return false;
    if (FDirection % 900 == 0)
        return true;
    // A slanted text: near the middle line of its rectangle.
    const TLongRectPoints C = GetTextRectPoints(TheText(), ADCt, false, Position());
    auto Mid = [&](const TLongPoint& A, const TLongPoint& B) {
        return T3DLongPoint{RoundInt((double(A.X) + B.X) / 2), RoundInt((double(A.Y) + B.Y) / 2),
                            APoint.Z};
    };
    TSnap Snap;
    Snap.Snap = TextHeight(50);
    T3DLongPoint P = APoint;
    return SnapPointOntoSegment3D(Mid(C[0], C[3]), Mid(C[1], C[2]), Snap, P);
}

bool TGdrText::PointInTextBoxAndLay(TDrawControl* ADCt, const T3DLongPoint& APoint, Byte ALay,
                                    Byte SearchLay, Integer& FindLay)
{
    if (!PointInTextBox(ADCt, APoint))
        return false;
    if (FindLay == -1)
        FindLay = ALay;
    return ALay == SearchLay;
}

bool TGdrText::HitAtPoint(TDrawControl* ADCt, const T3DLongPoint& APoint, bool UseZ,
                          Byte ACountedLay, Byte ASearchLay, const TSnap& ASnap, Integer& FindLay)
{
    if (!UseZ) {
        TLongRect Square;
        LongRectAroundPoint(Square, TLongPoint{APoint.X, APoint.Y}, ASnap.Snap);
        return PointInLongRect(Square, GetXYPoint());
    }
    TLongBox Cube;
    LongBoxAroundPoint(Cube, APoint, ASnap.Snap);
    if (HitTestBoxForIndex(Cube, Position(), ACountedLay, ASearchLay, FindLay))
        return true;
    return !IsBlank() && PointInTextBoxAndLay(ADCt, APoint, ACountedLay, ASearchLay, FindLay);
}

TGdrText* TGdrText::PosFindText(const T3DLongPoint& APoint, bool InvisibleTo, bool UseZ, Byte ALay,
                                const TSnap& ASnap, Integer& FindLay)
{
    if (NotSelectable())
        return nullptr;
    if (Invisible() && !InvisibleTo && FindLay != -1)
        return nullptr;
    if (!DisplayTheText())
        return nullptr;
    return HitAtPoint(nullptr, APoint, UseZ, ALay, ALay, ASnap, FindLay) ? this : nullptr;
}

void TGdrText::AreaFindTextInsert(const TLongBox& AArea, Integer ALay, Integer AltLay,
                                  bool InvisibleTo, TTexts*& FoundTexts)
{
    if (NotSelectable())
        return;
    if (!InvisibleTo && (Invisible() || !DisplayTheText()))
        return;
    const Integer Lay = FLay == 0 && AltLay != 0 ? AltLay : FLay;
    if (ALay >= 0 && Lay != ALay)
        return;
    if (!PointInLongBox(AArea, Position()))
        return;
    if (!FoundTexts)
        FoundTexts = new TTexts(10);
    FoundTexts->Add(this);
}

void TGdrText::GetLineAtPoint(TDrawControl* ADCt, const T3DLongPoint& APoint,
                              signed char TextCorner, QChar ASep, Integer& LineNo)
{
    LineNo = 1;
    if (FDirection % 900 != 0)
        return;
    TColumnInfo Info = GetColumnInfo(nullptr, ASep);
    if (Info.ColLines == 1 && Info.ColCount == 1)
        return;
    if (Info.ColLines == 1)
        for (Integer K = 2; K <= Info.ColCount; ++K)
            ++Info.ColPos[K];
    TLongRect R = EmptyLongRect();
    if (!TextRect(ADCt, false, true, R) || !PointInLongRect(R, TLongPoint{APoint.X, APoint.Y}))
        return;
    TReadingTurn Turn(*this, TextCorner);
    const TLineAxes Axes(R.Left, R.Right, R.Bottom, R.Top, FDirection, false);
    const Int64 U = Axes.U(APoint.X, APoint.Y), V = Axes.V(APoint.X, APoint.Y);
    if (ASep == QChar(TextLineBreak)) {
        Integer Col = Info.ColCount;
        if (Info.ColCount > 1 && Info.TotWidth > 0) {
            for (Integer K = 1; K <= Info.ColCount; ++K)
                if (Int64(Info.ColPos[K] + Info.ColWidth[K]) * Axes.L / Info.TotWidth > U) {
                    Col = K;
                    break;
                }
        }
        Integer Band = Info.ColLines;
        for (Integer K = 1; K <= Info.ColLines; ++K)
            if (Int64(K) * Axes.H / Info.ColLines > V) {
                Band = K;
                break;
            }
        LineNo = (Col - 1) * Info.ColLines + Band;
        return;
    }
    const std::vector<Integer> Widths = PartWidths(TheText(), ASep, GetChWidth());
    Int64 End = 0;
    for (size_t I = 0; I < Widths.size(); ++I) {
        End = I + 1 < Widths.size() ? End + Widths[I] : Axes.L;
        if (End >= U) {
            LineNo = Integer(I + 1);
            return;
        }
    }
}

TRect TGdrText::GetTextRectForLine(TDrawControl* ADCt, QChar ASep, const T3DLongPoint& AOffs,
                                   Integer LineNo)
{
    TRect R{};
    if (!TextTRect(ADCt, AOffs, R) || FDirection % 900 != 0)
        return R;
    const TColumnInfo Info = GetColumnInfo(nullptr, ASep);
    if (Info.ColLines <= 1)
        return R;
    TReadingTurn Turn(*this, ADCt->TextCorner());
    const TLineAxes Axes(R.Left, R.Right, R.Bottom, R.Top, FDirection, true);
    if (ASep == QChar(TextLineBreak)) {
        const Integer Col = std::min(LineNo / Info.ColLines + 1, Info.ColCount);
        const Integer Band = Info.ColCount == 1 ? LineNo + 1 : LineNo % Info.ColLines + 1;
        const Int64 BandHeight = std::llround(double(Axes.H) / Info.ColLines);
        Int64 U0 = 0, U1 = Axes.L;
        if (Info.ColCount > 1 && Info.TotWidth > 0) {
            U0 = Col == 1 ? 0 : Int64(Info.ColPos[Col]) * Axes.L / Info.TotWidth;
            U1 = Int64(Info.ColPos[Col] + Info.ColWidth[Col]) * Axes.L / Info.TotWidth;
        }
        return Axes.ScreenRect(U0, U1, (Band - 1) * BandHeight, Band * BandHeight);
    }
    const std::vector<Integer> Widths = PartWidths(TheText(), ASep, GetChWidth());
    Int64 Skipped = 0;
    for (Integer I = 0; I < LineNo && I < Integer(Widths.size()); ++I)
        Skipped += Widths[size_t(I)];
    const Int64 U0 = ADCt->ScrXSize(SaturatedCoordinate(Skipped));
    const Integer Own = std::clamp<Integer>(LineNo, 0, Integer(Widths.size()) - 1);
    const bool Last = Own + 1 == Integer(Widths.size());
    const Int64 U1 = Last ? Axes.L : U0 + ADCt->ScrXSize(Widths[size_t(Own)]);
    return Axes.ScreenRect(U0, U1, 0, Axes.H);
}

// ---------------------------------------------------------------------------------------------
// Data tags

bool TGdrText::SetDataTagNo()
{
    int N = 0;
    const bool Found = GetDataTagNo(TheText(), N);
    SetTag(Found ? Cardinal(N) : 0);
    FTagText = Found ? MakeDataTagText(TheText()) : String();
    return Found;
}

bool TGdrText::SetDataTagGroup(Integer AGroupNo, bool CleanText)
{
    if (FTag == 0 || AGroupNo < 0 || AGroupNo > MaxDataTagGroup)
        return false;
    SetGroupNo(AGroupNo);
    if (CleanText && TheText().contains(QStringLiteral("/@")))
        SetTheText(RemoveDataTag(TheText()));
    return true;
}

Integer TGdrText::DataListValuePos(Integer AGroupNo, const TStrings* AList) const
{
    if (!AList || TagNo() == 0 || GroupNo() != AGroupNo)
        return 0;
    return FindDataListKey(AList, QString::number(TagNo()));
}

bool TGdrText::SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs)
{
    const Integer Pos = DataListValuePos(AGroupNo, AList);
    if (Pos == 0)
        return false;
    const String NewText = ApplyDataTagValue(AList->Strings(Pos), FTagText);
    if (NewText != TheText())
        SetTheText(NewText);
    BecomeDataListCarrier(AList, Pos);
    return true;
}

void TGdrText::BecomeDataListCarrier(TStrings* AList, Integer APos)
{
    // A tag list keeps a list of carriers per entry; any other data list one object.
    if (auto* Tags = dynamic_cast<TTagStrings*>(AList))
        Tags->AddTagObject(APos, this);
    else
        AList->SetObjects(APos, this);
}

void TGdrText::GetDataList(TObject* AOwner, Integer AGroupNo, Integer& NextGrpNo, bool WithRefIDs,
                           TStrings* ANames, TTagStrings* AList)
{
    if (AGroupNo == NextGrpNo)
        NextGrpNo = 0;
    if (TagNo() == 0)
        return;
    const Integer Group = GroupNo();
    if (Group == AGroupNo) {
        const String Key = QString::number(TagNo());
        if (AList) {
            const String Value =
                FTextType == tt_SymbolName && !WithRefIDs ? String(TheText()) : GetPASDataText();
            const Integer Pos = AddDataListValue(Key, Value, FTagText, AList);
            AList->AddTagObject(Pos, this);
            if (AOwner)
                AList->AddTagObject(Pos, AOwner);
        }
        if (ANames) {
            String Caption;
            TextTypeCaption(FTextType, Caption);
            AddDataListValue(Key, Caption, String(), ANames);
        }
    } else if (Group > AGroupNo) {
        if (!(NextGrpNo != 0 && NextGrpNo <= Group))
            NextGrpNo = Group;
    }
}

Integer FindDataListKey(const TStrings* AList, const String& AKey)
{
    if (!AList)
        return 0;
    for (int I = 0; I + 1 < AList->Count(); I += 2)
        if (NaturalCompare(AList->Strings(I), AKey) == 0)
            return I + 1;
    return 0;
}

Integer FindDataListInsertPos(const TStrings* AList, const String& AKey)
{
    const int Count = AList ? AList->Count() : 0;
    for (int I = 0; I < Count; I += 2) {
        const int Cmp = NaturalCompare(AList->Strings(I), AKey);
        if (Cmp == 0 && I + 1 < Count)
            return I + 1;
        if (Cmp > 0)
            return -I;
    }
    return -Count;
}

Integer AddDataListValue(const String& AKey, const String& AText, const String& ATagText,
                         TStrings* AList)
{
    const Integer Pos = FindDataListInsertPos(AList, AKey);
    if (Pos > 0)
        return Pos;
    const String Marker = QStringLiteral("#=#");
    const qsizetype M = ATagText.indexOf(Marker);
    const String Value = !IsBlank(ATagText) && M >= 0 ? ATagText.mid(M + Marker.size()) : AText;
    const String Entry = GetDataTagInner(Value, Value);
    const int At = -Pos;
    AList->Insert(At, AKey);
    AList->Insert(At + 1, Entry);
    return At + 1;
}
