// Drawing and erasing of a data field: the composed text, the multi-value numbers, pictures and
// logos, library symbols and the EAN-13 barcode.

#include "foundation/Geometry.h"
#include "foundation/TextUtils.h"
#include "model/CanvasRoutines.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/Markers.h"
#include "platform/graphics/Canvas.h"
#include "symbols/DataField.h"
#include "symbols/DataFieldNumbers.h"
#include "symbols/DynBitPicture.h"
#include "symbols/LibType.h"

#include <limits>
#include <optional>

namespace {

// Used both for the shift in TabbedPosition and for the columns DrawShown takes off the width; the
// two have to agree.
constexpr Integer TabOffset = 15000;

// Reads a range "%[R:n,m]" from the pretext and turns its 1-based numbers into 0-based indexes:
// "%[R:3,5]" gives 2 and 4. On false the two results are left untouched, so the caller's defaults
// stand.
bool RangeOf14(const String& APreText, Integer& AFrom, Integer& ATo)
{
    const qsizetype At = APreText.indexOf(QStringLiteral("%[R:"));
    if (At < 0)
        return false;
    const qsizetype Close = APreText.indexOf(u']', At + 4);
    // A missing bracket leaves an empty pair, which then fails the comma and number tests below.
    const String Pair = Close < 0 ? String() : APreText.mid(At + 4, Close - At - 4);
    const qsizetype Comma = Pair.indexOf(u',');
    bool OkN = false, OkM = false;
    const qlonglong N = Pair.left(Comma).trimmed().toLongLong(&OkN);
    const qlonglong M = Pair.mid(Comma + 1).trimmed().toLongLong(&OkM);
    if (Comma < 0 || !OkN || !OkM)
        return false;
    constexpr qlonglong Max = std::numeric_limits<Integer>::max();
    // An n below 1 starts at 0. The upper limit is one under the largest Integer, so the caller
    // can add 1 to it.
    AFrom = Integer(std::clamp<qlonglong>(N - 1, 0, Max - 1));
    // An end before the start means open-ended: "%[R:3,0]" runs from index 2 to the largest
    // Integer.
    ATo = M - 1 < AFrom ? Integer(Max) : Integer(std::min(M - 1, Max));
    return true;
}

// Lends the own text to a composed string and puts it back, without leaving the editing layer's
// changed mark behind.
class TOwnTextLoan {
public:
    // The old text and the changed flag are read in the initializer list, before the lent text is
    // set.
    TOwnTextLoan(TGdrText& AText, const String& ALent)
        : FText(AText), FOld(AText.TheText()), FChanged(TextChangedFlag())
    {
        FText.SetTheText(ALent);
    }
    ~TOwnTextLoan()
    {
        FText.SetTheText(FOld);
        // The flag comes after the text, because setting the text back could mark it as changed
        // again.
        SetTextChangedFlag(FChanged);
    }
    TOwnTextLoan(const TOwnTextLoan&) = delete;
    TOwnTextLoan& operator=(const TOwnTextLoan&) = delete;

private:
    TGdrText& FText;
    String FOld;
    bool FChanged;
};

// Restores the field width, wrapping flag, fill character and position a drawing changed for
// itself.
class TFieldShapeKeeper {
public:
    explicit TFieldShapeKeeper(TDataField& AField)
        : FField(AField), FWidth(AField.FieldWidth()), FWrap(AField.WrapText()),
          FFill(AField.FillCh()), FPos(AField.Position())
    {}
    ~TFieldShapeKeeper()
    {
        // This body runs before the members are destroyed, so the muting and the apart model still
        // cover everything that is put back here.
        FField.SetFieldWidth(FWidth);
        FField.SetWrapText(FWrap);
        FField.SetFillChar(FFill);
        // Setting the position tells the search grids that something moved.
        if (FField.Position() != FPos)
            FField.SetPosition(FPos);
    }
    TFieldShapeKeeper(const TFieldShapeKeeper&) = delete;
    TFieldShapeKeeper& operator=(const TFieldShapeKeeper&) = delete;

private:
    // What drawing changes here is put back, so the search grids are not told and no revision
    // of the project moves.
    TTextLayoutNotesMuted FMuted;
    TApartModel FApart;
    TDataField& FField;
    Integer FWidth;
    bool FWrap;
    QChar FFill;
    T3DLongPoint FPos;
};

// Takes 64-bit sums and limits them to the coordinate range, so an edge beyond it is moved to the
// limit and does not wrap round.
TPoint Scr(TDrawControl* ADCt, Int64 AX, Int64 AY, Integer AZ)
{
    return ADCt->ScrXY(SaturatedCoordinate(AX), SaturatedCoordinate(AY), AZ);
}

} // namespace

T3DLongPoint TDataField::TabbedPosition(const T3DLongPoint& APos) const
{
    // The shift follows the text direction: at direction 0, X grows by 15000 and Y stays. Z is
    // never changed.
    double C, S;
    CosSinOfAngle(Direction(), C, S);
    return {CheckedCoordinate(double(APos.X) + TabOffset * C),
            CheckedCoordinate(double(APos.Y) + TabOffset * S), APos.Z};
}

T3DLongPoint TDataField::PositionExt()
{
    String S;
    // The base class works out the position from the own text, so the composed string has to stand
    // there meanwhile. It is built before the loan, since GetDrawText reads the own text in the
    // design view.
    GetDrawText(TheText(), nullptr, S);
    TOwnTextLoan Loan(*this, S);
    // The result is worked out before Loan goes out of scope and puts the old text back.
    return TGdrText::PositionExt();
}

void TDataField::SetPositionExt(const T3DLongPoint& P)
{
    String S;
    GetDrawText(TheText(), nullptr, S);
    TOwnTextLoan Loan(*this, S);
    TGdrText::SetPositionExt(P);
}

void TDataField::DrawOwnText(TDrawControl* ADCt, const String& AShown, bool AMarker)
{
    // Lent for the drawing only: no revision of the project moves (a paint would drop what
    // caches found, and tiles of a page would write its counters from several threads).
    const TApartModel Apart;
    // Declared after Apart and so destroyed before it: the text is put back while the model is
    // still apart.
    TOwnTextLoan Loan(*this, AShown);
    // AMarker can only switch the markers off; it never turns them on when they are disabled for
    // the whole drawing.
    TSwitchSaver<bool> Markers(TextMarkersEnabled, TextMarkersEnabled && AMarker);
    TGdrText::Draw(ADCt, dkDrawTheText);
}

void TDataField::Draw(TDrawControl* ADCt)
{
    if (!ADCt)
        return;
    const bool M = TextMarkersEnabled;
    // The logo numbers draw their picture even in the design view, where DrawPicture adds the
    // dotted frame.
    const bool Logo = FDataNo == 15 || FDataNo == 19;
    if (!ShowData() && !Logo) {
        DrawDesign(ADCt);
        return;
    }
    // A computed value lives for this drawing only; the string the field held before (what the
    // file stored) comes back, so saving a shown page writes it again.
    std::optional<TSwitchSaver<String>> Stored;
    // The optional lets the saver outlive this if statement, so the string is restored on every
    // way out of the method.
    if (Computed())
        Stored.emplace(FDataStr, FDataStr);
    if (ObjectData()) {
        if (PictureField()) {
            DrawPicture(ADCt, false);
        } else if (auto* L = dynamic_cast<TGdrLibType*>(FDataPtr)) {
            // A field width of 0 sets no limit, so the symbol is given room for 255 characters.
            const Integer N = FieldWidth() == 0 ? 255 : FieldWidth();
            L->SizeDraw(ADCt, Integer(Tag()), Position(),
                        CheckedCoordinate(Int64(Width()) * N * 100),
                        CheckedCoordinate(Int64(Height()) * 100), -1);
        }
    } else {
        // Jumper links are drawn by their list.
        if (FDataNo == 132)
            return;
        if (Computed())
            FDataStr = Fetch(DrawDataName(), 0, true);
        if (FDataNo == 84) {
            TColor Pen = PenIndex();
            // The layer check can refuse the drawing or change Pen. The marker follows a changed
            // pen, else it uses its own colour.
            if (ADCt->CheckLayControl(Lay(), Pen)) {
                if (!FDataStr.isEmpty())
                    DrawBarcode(ADCt, Pen);
                if (TMarkers* Mk = Markers(); Mk && M)
                    Mk->DrawCross(*ADCt, Position(), Pen != PenIndex() ? Pen : Mk->PenIndex());
            }
            return;
        }
        DrawShown(ADCt);
    }
    if (TMarkers* Mk = Markers(); Mk && M)
        Mk->DrawCross(*ADCt, Position(), Mk->PenIndex());
}

// Composes the string from the value Draw has put into FDataStr, then changes width, wrapping,
// fill and position for this one drawing. Draw adds the marker cross itself.
void TDataField::DrawShown(TDrawControl* ADCt)
{
    String V = FDataStr;
    bool Tabbed = false;
    // A leading placeholder or tab is a control character and not shown. Number 14 keeps its own,
    // because its first value is looked at further down.
    if (FDataNo != 14 && !V.isEmpty() && (V[0] == QChar(DataFieldPlaceholder) || V[0] == u'\t')) {
        Tabbed = V[0] == u'\t';
        V.remove(0, 1);
    }
    Integer A = 0, B = std::numeric_limits<Integer>::max();
    String S;
    if (FDataNo == 14 && RangeOf14(FPreStr, A, B)) {
        // With a range that starts later, the value already fetched is the wrong one, so the first
        // value of the range replaces it.
        if (A > 0) {
            FDataStr = Fetch(TheText(), A, true);
            V = FDataStr;
        }
        if (!(ShowTextOnData() && ::IsBlank(V)))
            S = FPreStr.left(FPreStr.indexOf(u'%')) +
                (A > 0 && IsDataFieldPlaceholder(V) ? String() : V);
    } else {
        S = ComposeDataFieldText(FPreStr, V, ShowTextOnData(), true);
    }
    if (FPreStr.isEmpty() && V.isEmpty())
        return;
    // Has to be created before the first change below, since it restores what it reads here.
    TFieldShapeKeeper Keeper(*this);
    if (FDataNo == 14 || FDataNo == 17 || FDataNo == 311) {
        // The values stand one a line, neither cut nor filled, for this drawing only.
        SetFieldWidth(0);
        SetWrapText(false);
        FFillCh = u' ';
        // An empty first value means there is no list, so no further values are asked for.
        if (!FDataStr.isEmpty()) {
            const Integer From = A == std::numeric_limits<Integer>::max() ? A : A + 1;
            // S already holds value A, so collecting goes on with the next one. For "%[R:3,5]", A
            // is 2 and B is 4: value 2 is in S, and the call adds values 3 and 4.
            GetRefIDOrRefRemarksDatafieldValue(From, B, S, From);
            if (S.size() >= 2 && S[0] == QChar(DataFieldPlaceholder) &&
                S[1] == QChar(TextLineBreak))
                S.remove(0, 2);
        }
    } else if (FDataNo == 52) {
        // Without a link page, or with one that has no comment lines to offer, the text is empty.
        const auto* Page = dynamic_cast<const IDataFieldLinkPage*>(LinkPage());
        S = Page ? Page->CommentLines().join(QChar(TextLineBreak)) : String();
    }
    if (!KeepLineBreak() && Computed())
        S.replace(QChar(TextLineBreak), QChar(u' '));

    // True means the string was padded by measured length. The width is switched off so that the
    // base drawing does not cut it again by character count.
    if (GetFilledStr(ADCt, S, Integer(S.size())))
        SetFieldWidth(0);
    if (Tabbed) {
        const Integer W = FieldWidth();
        if (W != 0 && FFillCh != QChar(u' ')) {
            // The shift uses up part of the field, so the width loses as many columns: with
            // GetChWidth 1000 that is 10, and a width of 30 becomes 20. A result of 0 or less is
            // not set, because 0 would mean no limit.
            const Integer Less = SaturatedCoordinate(TabOffset / (GetChWidth() * 1.5));
            if (W - Less > 0)
                SetFieldWidth(W - Less);
        }
        // Temporary as well; Keeper moves the field back after the text is drawn.
        SetPosition(TabbedPosition(Position()));
    }
    DrawOwnText(ADCt, S, false);
}

void TDataField::DrawDesign(TDrawControl* ADCt)
{
    if (FDataNo == 84) {
        // The sign is drawn only when there is a data name; the frame appears in both cases.
        if (!TheText().isEmpty())
            DrawOwnText(ADCt, QStringLiteral("#"), true);
        DrawDotFrame(ADCt);
        return;
    }
    // Number 36 uses its pretext as the data name, so a blank stands in its place.
    String Shown = FDataNo == 36 ? QStringLiteral(" ") : FPreStr;
    if (DataFieldLibraryPreview()) {
        DrawOwnText(ADCt, Shown, true);
        return;
    }
    Shown += TheText();
    DrawOwnText(ADCt, Shown, true);
    DrawDotFrame(ADCt);
}

void TDataField::DrawPicture(TDrawControl* ADCt, bool Erase)
{
    const bool Logo = FDataNo != 36;
    // Option bit 0 keeps a picture numbered 36 off the screen while still printing it. Logos do
    // not look at this bit.
    if (!Logo && (Options() & 1) != 0 && !ADCt->Printing())
        return;
    if (Logo) {
        // For a logo the index argument carries the direction. The field is passed along so that
        // the function can set its data pointer.
        if (DataFunction)
            FDataStr = DataFunction(String(), Direction(), 0, nullptr, this);
    } else if (DataFunction) {
        FDataStr = DataFunction(FPreStr, 0, Options(), Erase ? nullptr : OptionsEx(), this);
    }
    // Read after the call above, which may just have set the pointer; anything that is not a
    // picture object is not drawn.
    if (auto* Pic = dynamic_cast<TExtObj*>(FDataPtr)) {
        const Integer H = CheckedCoordinate(Int64(Height()) * 100);
        if (!Logo) {
            Pic->SetWidth(CheckedCoordinate(Int64(Width()) * 100));
            Pic->SetHeight(H);
        } else if (Direction() == 900 || Direction() == 2700) {
            // A logo keeps its proportions and takes the field height. Upright, a 400 by 200
            // picture at height 30 becomes 6000 by 3000 and the field width 60; turned by 900 or
            // 2700 it becomes 3000 by 1500 and the width 15.
            const Integer OldW = Pic->Width(), OldH = Pic->Height();
            Pic->SetWidth(H);
            Pic->SetHeight(OldW == 0 ? H : SaturatedCoordinate(double(OldH) * H / OldW));
            SetWidth(SaturatedCoordinate(Pic->Height() / 100.0));
        } else {
            const Integer OldW = Pic->Width(), OldH = Pic->Height();
            Pic->SetHeight(H);
            // A picture without a size yet becomes a square, which also avoids dividing by zero.
            Pic->SetWidth(OldH == 0 ? H : SaturatedCoordinate(double(OldW) * H / OldH));
            SetWidth(SaturatedCoordinate(Pic->Width() / 100.0));
        }
        // Placed only after sizing, because the corner depends on the final width and height.
        Pic->SetPosition(
            GetPicturePos(Origin(), Position(), Direction(), Pic->Width(), Pic->Height()));
        TSwitchSaver<bool> NoMarkers(TextMarkersEnabled, false);
        if (Erase) {
            Pic->UnDraw(ADCt);
        } else if (Logo && ADCt->OnOwnerDrawLogos()) {
            const auto* Bits = dynamic_cast<TDynBitPicture*>(Pic);
            const QImage Image = Bits ? Bits->Graphic().Image() : QImage();
            // The handler reports whether it drew the logo itself; on false the normal drawing
            // takes over. The image it gets is empty when the picture is not a TDynBitPicture.
            if (!ADCt->OnOwnerDrawLogos()(Image, FDataNo, Direction(), Pic->ScreenRect(ADCt)))
                Pic->Draw(ADCt);
        } else {
            Pic->Draw(ADCt);
        }
    }
    if (Logo && !ShowData()) {
        if (Erase)
            ADCt->SetColorsUndraw();
        DrawDotFrame(ADCt);
        if (Erase)
            ADCt->RestoreColors();
    }
}

void TDataField::DrawBarcode(TDrawControl* ADCt, TColor APen)
{
    const Integer B = CheckedCoordinate(Int64(Width()) * 100);
    const Integer C = CheckedCoordinate(Int64(Height()) * 100);
    // PX and PY become the lower-left corner of the barcode, whatever the origin; 64 bits leave
    // room for the subtractions.
    Int64 PX = X, PY = Y;
    const TTextOrigin O = Origin();
    if (O == to_CB || O == to_CC || O == to_CT)
        PX -= B / 2;
    if (O == to_RB || O == to_RC || O == to_RT)
        PX -= B;
    if (O == to_LC || O == to_CC || O == to_RC)
        PY -= C / 2;
    if (O == to_LT || O == to_CT || O == to_RT)
        PY -= C;
    // A twelfth of the width is kept for the first digit, the rest is divided into 95 modules.
    // Width 240 gives B 24000, R 22000 and Module 231; rounding down keeps the bars inside R.
    const Integer R = B - B / 12;
    const Integer Module = R / 95;
    const Integer DigitW = R / 1800, DigitH = R / 1250;
    const auto Write = [&](const String& AText, Int64 AX) {
        TGdrText T(AText, std::clamp<Integer>(DigitW, 0, 65535),
                   std::clamp<Integer>(DigitH, 1, 65535), 0, to_LB, APen,
                   {SaturatedCoordinate(AX), SaturatedCoordinate(PY), Z});
        TSwitchSaver<bool> NoMarkers(TextMarkersEnabled, false);
        T.Draw(ADCt);
    };
    std::array<bool, Ean13ModuleCount> Bars{};
    // A value that cannot be encoded is written as plain text at the left edge, so it stays
    // readable.
    if (!Ean13Modules(FDataStr, Bars)) {
        Write(FDataStr, PX);
        return;
    }
    TCanvas& Canvas = *ADCt->Canvas();
    // The digits' text drawing sets its own pen.
    const auto BarPen = [&] {
        Canvas.Pen().SetStyle(psSolid);
        Canvas.Pen().SetColor(ADCt->GetColor(APen));
        // At least one pixel wide, so bars do not vanish at small scales.
        Canvas.Pen().SetWidth(std::max<Integer>(1, ADCt->ScrXSize(Module)));
    };
    Write(FDataStr.left(1), PX);
    Int64 At = PX + B / 12;
    const Int64 Top = PY + C;
    // Guard modules reach lower than digit modules; digit k starts at module 3 + 7 (k - 2)
    // on the left and 50 + 7 (k - 8) on the right.
    const auto IsGuard = [](int K) { return K < 3 || (K >= 45 && K < 50) || K >= 92; };
    // Gives the string index of the digit whose first module is K, else -1: K 3 gives 1, K 10
    // gives 2, K 50 gives 7 and K 57 gives 8. Index 0 is the digit written before the bars.
    const auto DigitAt = [](int K) {
        if (K >= 3 && K < 45 && (K - 3) % 7 == 0)
            return 1 + (K - 3) / 7;
        if (K >= 50 && K < 92 && (K - 50) % 7 == 0)
            return 7 + (K - 50) / 7;
        return -1;
    };
    for (int K = 0; K < Ean13ModuleCount; ++K, At += Module) {
        // Comes before the bar test, because a digit may start with an empty module and still has
        // to be written.
        if (const int D = DigitAt(K); D >= 0)
            Write(FDataStr.mid(D, 1), At);
        if (!Bars[size_t(K)])
            continue;
        // Set again for each bar, since a digit may have been written since the last one.
        BarPen();
        const Int64 Bottom = PY + (IsGuard(K) ? R / 20 : R / 10);
        DrawCanvasLine(Canvas, Scr(ADCt, At, Top, Z), Scr(ADCt, At, Bottom, Z));
        // Adjacent bars of one digit are joined at both ends.
        if (!IsGuard(K) && K + 1 < Ean13ModuleCount && Bars[size_t(K + 1)] && !IsGuard(K + 1) &&
            DigitAt(K + 1) < 0) {
            DrawCanvasLine(Canvas, Scr(ADCt, At, Top, Z), Scr(ADCt, At + Module, Top, Z));
            DrawCanvasLine(Canvas, Scr(ADCt, At, Bottom, Z), Scr(ADCt, At + Module, Bottom, Z));
        }
    }
}

void TDataField::UnDraw(TDrawControl* ADCt)
{
    if (!ADCt)
        return;
    if (FDataNo == 84) {
        if (ShowData()) {
            if (!FDataStr.isEmpty()) {
                // Erasing draws the same barcode once more in the erase colours, so FDataStr must
                // still be the string that was shown.
                ADCt->SetColorsUndraw();
                DrawBarcode(ADCt, PenIndex());
                ADCt->RestoreColors();
            }
        } else {
            if (!TheText().isEmpty())
                TGdrText::UnDraw(ADCt);
            ADCt->SetColorsUndraw();
            DrawDotFrame(ADCt);
            ADCt->RestoreColors();
        }
        if (TMarkers* Mk = Markers())
            Mk->DrawCross(*ADCt, Position(), Mk->PenIndex());
        return;
    }
    if (!PictureField()) {
        TGdrText::UnDraw(ADCt);
        return;
    }
    // Same test as in DrawPicture, repeated because returning here also keeps the pointer and
    // string, which are dropped below after a real erase.
    if (FDataNo == 36 && (Options() & 1) != 0 && !ADCt->Printing())
        return;
    DrawPicture(ADCt, true);
    if (TMarkers* Mk = Markers())
        Mk->DrawCross(*ADCt, Position(), Mk->PenIndex());
    // Runs after the erase, which needs the picture. The next drawing has to get picture and
    // string from the data function again.
    SetDataPtr(nullptr);
    FDataStr.clear();
}
