/*
 * Keeps the data of a drawing's text and derives its size, outline rectangle, displayed form and
 * stored form from it. TGdrTextUtils does the measuring on a plain TTextProperties record, which
 * TGdrText fills from its fields, so the same sums also serve callers without a text object.
 * Methods that alter a text report it through the layout and content notes and the changed flags,
 * which go to the detached model when one is set. Undoable changes run through hooks that must be
 * installed first; without them those calls throw.
 */
#include "model/GdrText.h"

#include "foundation/Angles.h"
#include "foundation/Counters.h"
#include "foundation/TextUtils.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/EntryClass.h"
#include "model/TextFont.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <typeinfo>

namespace {

// Empty until SetTextCommandHooks fills it. SetUndoable_TheText and Undoable_Rotate each test
// their own hook before use.
TTextCommandHooks GTextCommandHooks;
bool GTextChanged = false;
bool GTextVisibilityChanged = false;
// Per thread: what a thread drawing a tile mutes is its own changes.
thread_local int GTextLayoutMuted = 0;

// The marks that frame a tag text in a stored string.
const String TagTextMark = QStringLiteral("\u00A4\u00A4");

Integer RoundInt(double V)
{
    return SaturatedCoordinate(V);
}

// Keeps a value from wrapping when it is stored in 16 bits: 65535 passes, 65536 would become 0 and
// throws instead. The exception leaves before the caller's assignment, so the old field value
// stays.
Word CheckedWord(Integer V, const char* AWhat)
{
    if (V < 0 || V > 65535)
        throw ERangeError(
            QStringLiteral("Range check error: text %1 %2").arg(QLatin1String(AWhat)).arg(V));
    return Word(V);
}

// The sum is formed in double, since two large coordinates could overflow an Integer before the
// halving.
TLongPoint Middle(const TLongPoint& A, const TLongPoint& B)
{
    return TLongPoint{RoundInt((double(A.X) + B.X) / 2), RoundInt((double(A.Y) + B.Y) / 2)};
}

// The line with the most characters; the whole text when it holds no line break.
Integer LongestLineChars(const String& S)
{
    return CountTextChars(LongestTextLine(S));
}

} // namespace

std::uint64_t GTextContentRevision = 0;

// Replaces both hooks together; a hook left empty in AHooks is thereby switched off.
void SetTextCommandHooks(TTextCommandHooks AHooks)
{
    GTextCommandHooks = std::move(AHooks);
}

bool HasTextCommandHooks()
{
    return GTextCommandHooks.ChangeText && GTextCommandHooks.RotateText;
}

bool HasChangeTextCommandHook()
{
    return bool(GTextCommandHooks.ChangeText);
}

bool HasRotateTextCommandHook()
{
    return bool(GTextCommandHooks.RotateText);
}

// Getter and setter pick the same store, so a change made while GDetachedModel is set marks that
// model and leaves the global flag alone.
bool TextChangedFlag()
{
    return GDetachedModel ? GDetachedModel->TextChanged : GTextChanged;
}

void SetTextChangedFlag(bool Value)
{
    (GDetachedModel ? GDetachedModel->TextChanged : GTextChanged) = Value;
}

bool TextVisibilityChangedFlag()
{
    return GDetachedModel ? GDetachedModel->TextVisibilityChanged : GTextVisibilityChanged;
}

void SetTextVisibilityChangedFlag(bool Value)
{
    (GDetachedModel ? GDetachedModel->TextVisibilityChanged : GTextVisibilityChanged) = Value;
}

void NoteTextLayoutChanged()
{
    if (GTextLayoutMuted == 0)
        NoteNonLineGeometryChanged();
}

bool TextLayoutNotesMuted()
{
    return GTextLayoutMuted != 0;
}

// A count rather than a flag lets muted scopes nest: the notes return when the outermost one ends.
// As the count is per thread, an object must be destroyed on the thread that created it.
TTextLayoutNotesMuted::TTextLayoutNotesMuted()
{
    ++GTextLayoutMuted;
}

TTextLayoutNotesMuted::~TTextLayoutNotesMuted()
{
    --GTextLayoutMuted;
}

// ---------------------------------------------------------------------------------------------
// TGdrTextUtils

Integer TGdrTextUtils::GetWidth(const TTextProperties& AProps)
{
    // A stored width of 0 means 66 % of the height: height 50 gives 33.
    return AProps.Width != 0 ? AProps.Width : RoundInt(AProps.Height * 0.66);
}

Integer TGdrTextUtils::TextHeight(const TTextProperties& AProps, double AMult)
{
    return RoundInt(AProps.Height * AMult);
}

// The result is in hundredths of the width's unit. Height 50 with width 0 gives 3300 for font 0; a
// higher font number narrows that to 2079, or to 2211 when bold.
Integer TGdrTextUtils::GetChWidth(const TTextProperties& AProps)
{
    const Integer W = GetWidth(AProps) * 100;
    if (AProps.FontNo > 0)
        return RoundInt(W * (AProps.Bold ? 0.67 : 0.63));
    return W;
}

TLongRectPoints TGdrTextUtils::GetTextRectPoints(const TTextProperties& AProps,
                                                 const String& ATheText, TDrawControl* ADCt,
                                                 bool SubIsoOri, const T3DLongPoint& APosition)
{
    TTextFont& Font = LoadedTextFont();
    // Scaled also without a drawing context, so that a rectangle never depends on the text that
    // was laid out before.
    Font.ScaleFont(ADCt, AProps.FontNo, GetWidth(AProps), AProps.Height, AProps.Direction,
                   AProps.Italic, AProps.Proportional);
    const bool Blank = IsBlank(ATheText);
    // Measured widths are spread over the characters of the longest line, the line the renderer
    // takes the block's width from.
    auto Chars = [&] { return double(std::max<Integer>(1, LongestLineChars(ATheText))); };
    Integer ChWidth;
    double Advance = 1.5;
    // Font 0, a missing drawing context and a blank text take the character width from the loaded
    // font or from the nominal width. Otherwise the window font is measured on the canvas, and the
    // advance drops from 1.5 to 1.0 because a measured width already contains the gaps.
    if (AProps.FontNo == 0 || !ADCt || Blank) {
        if (!Font.IsPropSpacing() || Blank)
            ChWidth = GetChWidth(AProps);
        else
            ChWidth = RoundInt(Font.TextWidth(ADCt, ATheText, true) / Chars());
    } else {
        // The font has to be selected before CanvasTextWidth, or the width would be that of
        // whichever font was set last. A longest line of 10 characters that comes to 24000 units
        // gives a character width of 2400.
        ADCt->SetWinFont(AProps.FontNo, AProps.Height, AProps.Bold, AProps.Italic,
                         AProps.Underline);
        const Integer Pixels = ADCt->CanvasTextWidth(LongestTextLine(ATheText));
        ChWidth = RoundInt(ADCt->PosXSize(Pixels) / Chars());
        Advance = 1.0;
    }
    return Font.GetTextRectPoints(ADCt, SubIsoOri, AProps.InColumns, AProps.Origin, ChWidth,
                                  AProps.Height * 100, ATheText, APosition, AProps.Direction,
                                  Advance);
}

// Splits the text at ASep into lines and, with InColumns, into columns, noting the widest line of
// each. Widths are in characters, or in the font's measure when a window font and a context are
// given. Unmeasured, a column "ab" followed by a column with the lines "cde" and "f" gives widths
// 2 and 3, positions 1 and 4, total width 7 and 2 lines.
TColumnInfo TGdrTextUtils::GetColumnInfo(const TTextProperties& AProps, const String& ATheText,
                                         TDrawControl* ADCt, QChar ASep)
{
    TColumnInfo Info;
    const bool Measured = AProps.FontNo > 0 && ADCt;
    TTextFont* Font = nullptr;
    if (Measured) {
        Font = &LoadedTextFont();
        Font->ScaleFont(ADCt, AProps.FontNo, GetWidth(AProps), AProps.Height, AProps.Direction,
                        AProps.Italic, AProps.Proportional);
    }
    // Two characters between columns, or the measured width of two blanks. Without InColumns there
    // is one column and the gap goes unused.
    Integer Gap = 2;
    if (AProps.InColumns && Measured)
        Gap = Font->TextWidth(ADCt, QStringLiteral("  "), true);
    Integer Widest = 0, Lines = 0;
    // The position is taken from the total of the columns before, so it must be set before
    // TotWidth grows.
    auto EndColumn = [&] {
        const Integer K = Info.ColCount;
        Info.ColWidth[K] = Widest;
        Info.ColPos[K] = K == 1 ? 1 : Info.TotWidth + Gap;
        Info.TotWidth = K == 1 ? Widest : Info.TotWidth + Gap + Widest;
        Info.ColLines = std::max(Info.ColLines, Lines);
    };
    qsizetype Start = 0;
    for (;;) {
        const qsizetype Sep = ATheText.indexOf(ASep, Start);
        const String Part = ATheText.mid(Start, Sep < 0 ? -1 : Sep - Start);
        // A separator at the very end leaves an empty last part, which still counts as a line.
        const Integer W = Measured ? Font->TextWidth(ADCt, Part, true) : CountTextChars(Part);
        Widest = std::max(Widest, W);
        ++Lines;
        if (Sep < 0)
            break;
        // The size test comes first because the separator may be the last character.
        const bool ColumnBreak = AProps.InColumns && Sep + 1 < ATheText.size() &&
                                 ATheText[Sep + 1] == QChar(TextColumnBreak);
        if (ColumnBreak) {
            // Beyond the last column a column break only breaks the line.
            if (Info.ColCount < MaxTextColumns) {
                EndColumn();
                ++Info.ColCount;
                Widest = 0;
                Lines = 0;
            }
            // Both characters of a column break are skipped, also when no further column could be
            // opened.
            Start = Sep + 2;
        } else {
            Start = Sep + 1;
        }
    }
    // The last column has no break after it and is closed here; an empty text thus still yields
    // one column with one line.
    EndColumn();
    return Info;
}

TLongRectPoints TGdrTextUtils::ExpandTextRectPoints(const TTextProperties& AProps,
                                                    const TLongRectPoints& ARect, double AFactor)
{
    // Height 50 and factor 0.5 move each corner by 2500 along both text axes.
    const Integer D = RoundInt(AProps.Height * 100.0 * AFactor);
    TLongRectPoints R;
    for (int K = 0; K < 4; ++K) {
        TLongPoint V{-D, -D};
        // Angles are in tenths of a degree. Turning the same outward vector by a further 90
        // degrees per corner makes it point away from the block at each of them, whatever the
        // text's direction.
        RotateLongPoint(V, AProps.Direction + K * 900);
        R[K] = TLongPoint{SaturatedCoordinate(Int64(ARect[K].X) + V.X),
                          SaturatedCoordinate(Int64(ARect[K].Y) + V.Y)};
    }
    // The fifth point repeats the first and closes the outline.
    R[4] = R[0];
    return R;
}

// ---------------------------------------------------------------------------------------------
// TGdrText: data model

TGdrText::TGdrText(const String& AText, Integer AWidth, Integer AHeight, Integer ADirection,
                   TTextOrigin AOrigin, TColor APenIndex, const T3DLongPoint& APosition)
    : TStatusPoint(APosition, 0), FDirection(NormalizeAngle(ADirection)),
      FHeight(AHeight <= 0 ? 1 : CheckedWord(AHeight, "height")),
      FWidth(CheckedWord(AWidth, "width")), FOrigin(AOrigin), FTheText(AText), FPenIndex(APenIndex)
{}

void TGdrText::CopyFields(const TGdrText& AText)
{
    NoteTextLayoutChanged();
    // Must stand before the assignments, after which the fields would be equal and the content
    // note would never be sent.
    if (FTag != AText.FTag || FTheText != AText.FTheText || FTextType != AText.FTextType)
        NoteTextContentChanged();
    LStatus = AText.LStatus;
    FTag = AText.FTag;
    FTheText = AText.FTheText;
    FDirection = AText.FDirection;
    FDrawOrder = AText.FDrawOrder;
    FFieldWidth = AText.FFieldWidth;
    FFontNo = AText.FFontNo;
    FHeight = AText.FHeight;
    WriteLayer(FLay, AText.FLay);
    FLinkID = AText.FLinkID;
    FOrigin = AText.FOrigin;
    FPenIndex = AText.FPenIndex;
    FState = AText.FState;
    FObjGrpID = AText.FObjGrpID;
    FTagText = AText.FTagText;
    FTextOutLine = AText.FTextOutLine;
    FTextType = AText.FTextType;
    FWidth = AText.FWidth;
    X = AText.X;
    Y = AText.Y;
    Z = AText.Z;
}

// Gives a plain TGdrText even when called on a derived object, as only the base part is copied. It
// sends no notes, so that is left to the caller, who also gets the new object to own. Without an
// owner, CommandManager throws on it.
TGdrText* TGdrText::UnnotedPlainCopy() const
{
    // The fields in one member-wise copy (they are valid, so nothing is checked again), then
    // what CopyFields leaves out set back to a new text's: the owner, the text index and the
    // status object's own fields.
    auto* T = new TGdrText(*this);
    T->FOwner = nullptr;
    T->FTextIndex = 0;
    T->FInternalID = 0;
    T->FInternalOleID = 0;
    T->FPermanentSelectionActive = false;
    T->FWarningsAndErrors = TWarningsAndErrors();
    return T;
}

TGdrText* TGdrText::CopyAsPlainText() const
{
    // The notes are those of CopyFields on a new text.
    TGdrText* T = UnnotedPlainCopy();
    NoteTextLayoutChanged();
    if (T->FLay != 0)
        NoteLayerContentChanged();
    return T;
}

TGdrText* TGdrText::Copy() const
{
    return CopyAsPlainText();
}

TGdrText* TGdrText::CopyForList(const T3DLongPoint& APosition) const
{
    // Other classes copy their own parts.
    if (&typeid(*this) != &typeid(TGdrText)) {
        TGdrText* T = Copy();
        T->SetPosition(APosition);
        return T;
    }
    TGdrText* T = UnnotedPlainCopy();
    // Written straight to the fields: a plain text is copied here without a single note, unlike in
    // CopyAsPlainText.
    T->X = APosition.X;
    T->Y = APosition.Y;
    T->Z = APosition.Z;
    return T;
}

int TGdrText::SizeIs() const
{
    return int(sizeof(TGdrText)) + int(FTheText.size()) + 1;
}

void TGdrText::SetInvisible(bool Value)
{
    // Compared before the flag is set, so that setting the same state again does not raise the
    // change flag.
    if (Value != Invisible())
        SetTextVisibilityChangedFlag(true);
    SetFlag(tx_InVisible, Value);
}

TObject* TGdrText::OwnerDrawing() const
{
    return FOwner ? FOwner->OwnerDrawing() : nullptr;
}

// Throws for a text without an owner. The owner may still return null, which the undoable methods
// test for themselves.
TCommandManager* TGdrText::CommandManager() const
{
    if (!FOwner)
        throw EInvalidOperation(QStringLiteral("The text \"%1\" has no owner").arg(FTheText));
    return FOwner->CommandManager();
}

void TGdrText::SetTheText(const String& Value)
{
    // An equal text sends no notes and leaves the changed flag as it is, so callers may set it
    // freely.
    if (Value == FTheText)
        return;
    FTheText = Value;
    NoteTextContentChanged();
    SetTextChangedFlag(true);
    NoteTextLayoutChanged();
}

// The text itself is changed by the hook, not here. When no manager or hook is there the call
// throws, rather than making a change that could not be undone.
void TGdrText::SetUndoable_TheText(const String& Value)
{
    TCommandManager* Manager = CommandManager();
    if (!Manager || !GTextCommandHooks.ChangeText)
        throw EInvalidOperation(
            QStringLiteral("The text \"%1\" cannot be changed as an undoable step").arg(FTheText));
    GTextCommandHooks.ChangeText(*Manager, *this, Value);
}

// Appends the tag text between two marks, the form that SplitTagText takes apart again. Without a
// tag or with a blank tag text, the bare text is stored.
String TGdrText::SaveText() const
{
    if (FTag != 0 && !::IsBlank(FTagText))
        return FTheText + TagTextMark + FTagText + TagTextMark;
    return FTheText;
}

// Undoes SaveText after reading. "R1", mark, "abc", mark has 9 characters: the search from index 4
// finds the opening mark at 2, the tag text is the 3 characters from index 4, and "R1" remains. A
// text without a tag or without both marks is left alone.
void TGdrText::SplitTagText()
{
    if (FTag == 0)
        return;
    const String S = FTheText;
    const qsizetype N = S.size();
    if (N < 7 || !S.endsWith(TagTextMark))
        return;
    // The opening mark lies before the last character of the tag text (0-based N - 5 at most).
    const qsizetype I = S.lastIndexOf(TagTextMark, N - 5);
    if (I < 0)
        return;
    FTagText = S.mid(I + 2, N - 2 - (I + 2));
    // Goes through the setter, so a split also sends the notes and raises the changed flag.
    SetTheText(S.left(I));
}

// Returns false when the text is drawn as it stands; AText is then untouched and the caller must
// use the original. True means that AText holds the form to draw.
bool TGdrText::GetDrawText(const String& ATheText, TDrawControl* ADCt, String& AText)
{
    bool Result = false;
    // Runs before the wrapping, so that the breaks of the stored text vanish but those added by
    // the wrapping stay.
    if (SuppressLineBreak()) {
        AText = String(ATheText).replace(QChar(TextLineBreak), QChar(' '));
        Result = true;
    }
    // A field width of 0 means no limit. The test may use the original text, since replacing a
    // break by a blank keeps the length.
    if (FFieldWidth != 0 && ATheText.size() > FFieldWidth) {
        if (!Result)
            AText = ATheText;
        if (WrapText()) {
            String Wrapped;
            ::WrapText(AText, QChar(TextLineBreak), FFieldWidth, true, Wrapped);
            AText = Wrapped;
        }
        Result = true;
    }
    return Result;
}

bool TGdrText::GetDiaDrawText(TDrawControl* ADCt, String& AText)
{
    return GetDrawText(TheText(), ADCt, AText);
}

String TGdrText::GetPASDisplayText()
{
    String S;
    if (GetDrawText(TheText(), nullptr, S))
        return S;
    return TheText();
}

bool TGdrText::IsBlank()
{
    return ::IsBlank(TheText());
}

// A height of 0 is ignored and a negative one throws, whereas the constructor turns both into 1.
void TGdrText::SetHeight(Integer Value)
{
    if (Value == 0)
        return;
    const Integer Old = FHeight;
    FHeight = CheckedWord(Value, "height");
    if (FHeight != Old)
        NoteTextLayoutChanged();
}

// With a stored width of 0 the result follows the height; StoredWidth gives the raw value.
Integer TGdrText::Width() const
{
    return FWidth != 0 ? FWidth : RoundInt(FHeight * 0.66);
}

// 0 is a valid value here and returns the text to the width derived from its height.
void TGdrText::SetWidth(Integer Value)
{
    const Integer Old = FWidth;
    FWidth = CheckedWord(Value, "width");
    if (FWidth != Old)
        NoteTextLayoutChanged();
}

void TGdrText::SetDirection(Integer Value)
{
    const Integer Old = FDirection;
    FDirection = NormalizeAngle(Value);
    if (FDirection != Old)
        NoteTextLayoutChanged();
}

void TGdrText::SetFieldWidth(Integer Value)
{
    // The field is a Byte; the check comes before the note and the assignment, so a refused value
    // changes nothing.
    if (Value < 0 || Value > 255)
        throw ERangeError(QStringLiteral("Range check error: field width %1").arg(Value));
    if (FFieldWidth != Value)
        NoteTextLayoutChanged();
    FFieldWidth = Byte(Value);
}

void TGdrText::SetFontNo(Integer Value)
{
    const Integer Old = FFontNo;
    FFontNo = CheckedWord(Value, "font number");
    if (FFontNo != Old)
        NoteTextLayoutChanged();
}

// Number and group share one tag value: the number sits in the low 16 bits, the group in the 8
// bits above. Group 3 and number 5 make 3 * 65536 + 5 = 196613. Each setter keeps the other's
// bits.
void TGdrText::SetTagNo(Integer Value)
{
    SetTag((FTag & ~tg_TagNoMask) | Cardinal(CheckedWord(Value, "tag number")));
}

void TGdrText::SetGroupNo(Integer Value)
{
    if (Value < 0 || Value > 255)
        throw ERangeError(QStringLiteral("Range check error: tag group %1").arg(Value));
    SetTag((FTag & ~tg_GroupMask) | (Cardinal(Value) << 16));
}

TTextProperties TGdrText::TextProperties() const
{
    TTextProperties P;
    P.Height = FHeight;
    // The stored width, which may be 0; TGdrTextUtils::GetWidth works out the real one.
    P.Width = FWidth;
    P.FontNo = FFontNo;
    P.TextType = FTextType;
    P.Direction = FDirection;
    P.Bold = Bold();
    P.Italic = Italic();
    P.Underline = Underline();
    P.Proportional = Proportional();
    P.InColumns = InColumns();
    P.Origin = FOrigin;
    return P;
}

String TGdrText::GetDebugString() const
{
    return QStringLiteral("%1 \"%2\"").arg(ClassName(), FTheText);
}

// ---------------------------------------------------------------------------------------------
// TGdrText: geometry

Integer TGdrText::GetChWidth() const
{
    return TGdrTextUtils::GetChWidth(TextProperties());
}

Integer TGdrText::TextWidth(double AMult) const
{
    // The first character takes one width and each further one 1.5: width 40 and 4 characters give
    // 40 * 5.5 = 220. An empty text counts as one character.
    const Integer N = std::max<Integer>(1, CountTextChars(FTheText));
    return RoundInt(Width() * (1 + 1.5 * (N - 1)) * AMult);
}

Integer TGdrText::TextHeight(double AMult) const
{
    return TGdrTextUtils::TextHeight(TextProperties(), AMult);
}

TColumnInfo TGdrText::GetColumnInfo(TDrawControl* ADCt, QChar ASep) const
{
    return TGdrTextUtils::GetColumnInfo(TextProperties(), FTheText, ADCt, ASep);
}

TLongRectPoints TGdrText::GetTextRectPoints(const String& ATextStr, TDrawControl* ADCt,
                                            bool SubIsoOri, const T3DLongPoint& APosition)
{
    // The rectangle is taken from the text as drawn, with its breaks removed or added, so that it
    // matches what appears on the page.
    String S;
    if (!GetDrawText(ATextStr, ADCt, S))
        S = ATextStr;
    return TGdrTextUtils::GetTextRectPoints(TextProperties(), S, ADCt, SubIsoOri, APosition);
}

TLongRectPoints TGdrText::ExpandTextRectPoints(const TLongRectPoints& ARect, double AFactor) const
{
    return TGdrTextUtils::ExpandTextRectPoints(TextProperties(), ARect, AFactor);
}

// Only extends ARect, so the caller must start it off and can gather several texts in it. With
// BlankText the tests for blank, invisible and hidden texts are skipped; without AllRect only the
// anchor point is added. On false ARect is unchanged.
bool TGdrText::TextRect(TDrawControl* ADCt, bool BlankText, bool AllRect, TLongRect& ARect)
{
    if (!BlankText && (IsBlank() || Invisible() || !DisplayTheText()))
        return false;
    if (AllRect) {
        const TLongRectPoints R = GetTextRectPoints(TheText(), ADCt, false, Position());
        for (int K = 0; K < 4; ++K)
            ExtendLongRect(R[K], ARect);
    } else {
        ExtendLongRect(GetXYPoint(), ARect);
    }
    return true;
}

bool TGdrText::TextTRect(TDrawControl* ADCt, const T3DLongPoint& AOffs, TRect& ARect)
{
    if (!ADCt || IsBlank() || Invisible() || !DisplayTheText())
        return false;
    const TLongRectPoints R = GetTextRectPoints(TheText(), ADCt, false, Position());
    // Starts inside out, with left above right and, as Y grows upwards here, top below bottom, so
    // that the first corner sets all four sides.
    ARect = TRect{MaxCoordinate, -MaxCoordinate, -MaxCoordinate, MaxCoordinate};
    for (int K = 0; K < 4; ++K) {
        const T3DLongPoint P = Offset3DPointCopy(T3DLongPoint{R[K].X, R[K].Y, Z}, true, AOffs);
        ExtendRectYUp(ADCt->ScrXY(P), ARect);
    }
    return true;
}

TLongBox TGdrText::GetArea(TDrawControl* ADCt)
{
    // Invisible and blank texts are measured too; the box is flat, with both Z limits at the
    // text's own Z.
    const TLongRectPoints R = GetTextRectPoints(TheText(), ADCt, false, Position());
    TLongBox B{R[0].X, R[0].X, R[0].Y, R[0].Y, Z, Z};
    for (int K = 1; K < 4; ++K)
        ExtendLongBox(T3DLongPoint{R[K].X, R[K].Y, Z}, B);
    return B;
}

bool TGdrText::InArea(const TLongBox& AArea) const
{
    // Tests the anchor point alone: a text whose characters reach into the area from outside does
    // not count.
    return PointInLongBox(AArea, Position());
}

// Gives the point of the whole block that the origin names, for texts of several lines. Origins
// run in rows of three, bottom, centre, top; for the top row and for a single line the stored
// position already is that point.
T3DLongPoint TGdrText::PositionExt()
{
    const Integer Row = FOrigin / 3;
    if (Row == 2 || !TheText().contains(QChar(TextLineBreak)))
        return Position();
    // Measured without a drawing context, so the result does not hang on a particular view.
    const TLongRectPoints R = GetTextRectPoints(TheText(), nullptr, false, Position());
    TLongPoint P;
    switch (FOrigin) {
    case to_LB:
        P = R[0];
        break;
    case to_CB:
        P = Middle(R[0], R[1]);
        break;
    case to_RB:
        P = R[1];
        break;
    case to_LC:
        P = Middle(R[3], R[0]);
        break;
    case to_CC:
        // The corners run left-bottom, right-bottom, right-top, left-top, so each coordinate is
        // halved across one of the diagonals, which meet in the centre.
        P = TLongPoint{RoundInt((double(R[1].X) + R[3].X) / 2),
                       RoundInt((double(R[0].Y) + R[2].Y) / 2)};
        break;
    default: // to_RC
        P = Middle(R[1], R[2]);
        break;
    }
    return T3DLongPoint{P.X, P.Y, Z};
}

// Counterpart of PositionExt: finds the stored position for a wanted block point. Height 50 and 3
// lines with a bottom origin give 50 * 100 * 1.5 * 2 = 15000, with a centre origin half of that.
// Lines are counted in the stored text, before any wrapping.
void TGdrText::SetPositionExt(const T3DLongPoint& P)
{
    const Integer Row = FOrigin / 3;
    const String& S = TheText();
    if (Row == 2 || !S.contains(QChar(TextLineBreak))) {
        SetPosition(P);
        return;
    }
    const Integer Lines = CountTextLines(S);
    double D = FHeight * 100.0 * 1.5 * (Lines - 1);
    if (Row == 1)
        D /= 2;
    TLongPoint V{0, RoundInt(D)};
    // The shift is upwards as seen by the text, so it has to turn with the text's direction.
    RotateLongPoint(V, FDirection);
    SetPosition(T3DLongPoint{SaturatedCoordinate(Int64(P.X) + V.X),
                             SaturatedCoordinate(Int64(P.Y) + V.Y), P.Z});
}

// Turns a text by 180 degrees when its direction lies in the range that belongs to the corner.
// With corner 0, direction 900 and origin 0 become 2700 and 8. Expects a direction of 0 to 3599; a
// fixed text or a negative corner is left alone. A turned direction falls outside the range, so a
// second call changes nothing.
bool TurnForTextCorner(signed char ATextCorner, bool AFixed, Integer& ADirection,
                       TTextOrigin& AOrigin)
{
    if (AFixed || ATextCorner < 0)
        return false;
    const Integer D = ADirection;
    bool Turn = false;
    switch (ATextCorner) {
    case 0:
        Turn = D > 750 && D < 2550;
        break;
    case 1:
        Turn = D > 1050 && D < 2850;
        break;
    case 2:
        Turn = D > 2550 || D < 750;
        break;
    case 3:
        Turn = D > 2850 || D < 1050;
        break;
    default:
        break;
    }
    if (!Turn)
        return false;
    ADirection = D >= 1800 ? D - 1800 : D + 1800;
    // Swaps both row and column, so that the turned block keeps its place; the centre origin 4
    // stays.
    AOrigin = TTextOrigin(8 - AOrigin);
    return true;
}

bool TGdrText::HandleTextCorner(signed char TextCorner)
{
    if (!TurnForTextCorner(TextCorner, Fixed(), FDirection, FOrigin))
        return false;
    NoteTextLayoutChanged();
    return true;
}

void TGdrText::MirrorOrigin(bool Vertical)
{
    const Integer Col = FOrigin % 3, Row = FOrigin / 3;
    NoteTextLayoutChanged();
    // Vertical swaps left and right (0 becomes 2), otherwise bottom and top change places (0
    // becomes 6).
    if (Vertical)
        FOrigin = TTextOrigin(Row * 3 + (2 - Col));
    else
        FOrigin = TTextOrigin((2 - Row) * 3 + Col);
}

void TGdrText::Mirror(bool Vertical)
{
    MirrorOrigin(Vertical);
    // The remainder keeps direction 0 at 0 instead of 3600; 300 becomes 3300. The position is not
    // mirrored here and is left to the caller.
    FDirection = (3600 - FDirection) % 3600;
    NoteTextLayoutChanged();
}

// Turns about the zero point of the coordinates, so the text moves as well as changing direction;
// OffsetRotate turns about another point.
void TGdrText::Rotate(Integer ADeltaDir)
{
    T3DLongPoint P = Position();
    Rotate3DPoint(d_XY, P, ADeltaDir);
    SetPosition(P);
    AddAngle(FDirection, ADeltaDir);
}

void TGdrText::Undoable_Rotate(Integer ADeltaDir)
{
    TCommandManager* Manager = CommandManager();
    if (!Manager || !GTextCommandHooks.RotateText)
        throw EInvalidOperation(
            QStringLiteral("The text \"%1\" cannot be turned as an undoable step").arg(FTheText));
    GTextCommandHooks.RotateText(*Manager, *this, ADeltaDir);
}

void TGdrText::OffsetRotate(TXYDirection Orientation, Integer DeltaDir, const T3DLongPoint& AOffs)
{
    // The offset is taken off before the turn and put back after it, which makes AOffs the centre
    // of rotation.
    T3DLongPoint P = Offset3DPointCopy(Position(), false, AOffs);
    Rotate3DPoint(Orientation, P, DeltaDir);
    Offset3DPoint(P, true, AOffs);
    SetPosition(P);
    AddAngle(FDirection, DeltaDir);
}

void TGdrText::Move(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, bool UndrawIt)
{
    // Must come first: the text has to be erased at its old place and layer before either is
    // changed. A negative ALay keeps the layer.
    if (UndrawIt)
        UnDraw(ADCt);
    if (ALay >= 0)
        WriteLayer(FLay, Byte(ALay));
    SetPosition(APoint);
    Draw(ADCt);
}

// Unlike Move this erases nothing, so an image already drawn at the old position stays there until
// it is repainted.
void TGdrText::Place(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, bool DrawIt)
{
    if (ALay >= 0)
        WriteLayer(FLay, Byte(ALay));
    SetPosition(APoint);
    if (DrawIt)
        Draw(ADCt);
}

// ---------------------------------------------------------------------------------------------
// TGdrText: roles, copying and comparing

bool TGdrText::IsASymbolText() const
{
    // Relies on the order of the text types: a type inserted between these two counts as a symbol
    // text as well.
    return FTextType >= tt_SymbolName && FTextType <= tt_SingleRef;
}

bool TGdrText::IsLinkAble() const
{
    switch (FTextType) {
    case tt_FreeText:
    case tt_SymbolType:
    case tt_SymbolArticle:
    case tt_SymbolFunction:
    case tt_PinFunction:
    case tt_PinLabel:
    case tt_PinDescription:
        return true;
    default:
        return false;
    }
}

// ShowTexts outranks everything, even ForceVisible. Line texts are then shown whatever their type,
// while other texts follow the switch of their type unless they are forced.
bool TGdrText::DisplayTheText() const
{
    if (!ShowTexts)
        return false;
    if (IsLineText())
        return true;
    return ForceVisible() || TextTypeDisplayed(FTextType);
}

void TGdrText::Increment()
{
    String S = TheText();
    StepCounterTextAuto(S, true);
    SetTheText(S);
}

TGdrText* TGdrText::FindText(bool AllText, bool CaseCmp, const String& AText)
{
    return TextMatches(AllText, CaseCmp, TheText(), AText) ? this : nullptr;
}

// Copies style, type and tag, and the text itself only with WithText. The link, draw order and tag
// text are not assigned here.
void TGdrText::CopyTextParms(const TGdrText* AText, bool WithText)
{
    NoteTextLayoutChanged();
    // Only a real change tells: a style copied over an equal one keeps what the lists found.
    if (FTextType != AText->FTextType || FTag != AText->FTag)
        NoteTextContentChanged();
    TStatusPoint::CopyParms(AText);
    if (WithText)
        SetTheText(AText->TheText());
    FFontNo = AText->FFontNo;
    FPenIndex = AText->FPenIndex;
    WriteLayer(FLay, AText->FLay);
    FState = AText->FState;
    FObjGrpID = AText->FObjGrpID;
    FOrigin = AText->FOrigin;
    FHeight = AText->FHeight;
    FWidth = AText->FWidth;
    FDirection = AText->FDirection;
    FTextType = AText->FTextType;
    FTextOutLine = AText->FTextOutLine;
    FFieldWidth = AText->FFieldWidth;
    FTag = AText->FTag;
}

// Takes over the look alone: font, pen, size, outline and, if asked, origin. Layer, direction,
// type, tag and text stay the text's own.
void TGdrText::CopyTextShape(const TGdrText* AText, bool WithOrigin)
{
    NoteTextLayoutChanged();
    FFontNo = AText->FFontNo;
    FPenIndex = AText->FPenIndex;
    if (WithOrigin)
        FOrigin = AText->FOrigin;
    FHeight = AText->FHeight;
    FWidth = AText->FWidth;
    FTextOutLine = AText->FTextOutLine;
}

void TGdrText::CopyParms(const TMainObject* AObject)
{
    const auto* Source = EntryAs<const TGdrText>(AObject);
    if (!Source)
        RaiseInvalidCast();
    CopyTextParms(Source, true);
}

// Works through the setters, so values are checked and changes noted as if set one by one. An
// object that is not a text only passes on what the base class takes from it.
void TGdrText::PropertiesAssign(const TMainObject* AObject)
{
    if (const auto* S = dynamic_cast<const TGdrText*>(AObject)) {
        SetHeight(S->Height());
        // The stored width, not Width(): otherwise a 0 at height 50 would be fixed at 33 and no
        // longer follow the height.
        SetWidth(S->StoredWidth());
        SetDirection(S->Direction());
        SetFieldWidth(S->FieldWidth());
        SetFontNo(S->FontNo());
        SetLay(S->Lay());
        SetLinkID(S->LinkID());
        SetOrigin(S->Origin());
        SetPenIndex(S->PenIndex());
        SetState(S->State());
        SetObjGrpID(S->ObjGrpID());
        SetTagText(S->TagText());
        SetTextOutLine(S->TextOutLine());
        SetTextType(S->TextType());
        SetTag(S->Tag());
        SetTheText(S->TheText());
    }
    TStatusPoint::PropertiesAssign(AObject);
}

// CmpOpt selects what counts: a field whose bit is missing may differ. A null text is never equal.
bool TGdrText::Compare(const TGdrText* AText, Word CmpOpt) const
{
    if (!AText || !TStatusObject::Compare(AText, CmpOpt))
        return false;
    if (WordHasBits(CmpOpt, tc_Text) && AnsiCompareStr(FTheText, AText->FTheText) != 0)
        return false;
    if (WordHasBits(CmpOpt, tc_FontNo) && FFontNo != AText->FFontNo)
        return false;
    if (WordHasBits(CmpOpt, tc_PenIndex) && FPenIndex != AText->FPenIndex)
        return false;
    if (WordHasBits(CmpOpt, tc_Origin) && FOrigin != AText->FOrigin)
        return false;
    if (WordHasBits(CmpOpt, tc_Height) && FHeight != AText->FHeight)
        return false;
    // Stored widths are compared, so 0 and an explicit 33 differ even when both look alike at
    // height 50.
    if (WordHasBits(CmpOpt, tc_Width) && FWidth != AText->FWidth)
        return false;
    if (WordHasBits(CmpOpt, tc_Direction) && FDirection != AText->FDirection)
        return false;
    if (WordHasBits(CmpOpt, tc_TextType) && FTextType != AText->FTextType)
        return false;
    if (WordHasBits(CmpOpt, tc_OutLine) && FTextOutLine != AText->FTextOutLine)
        return false;
    return true;
}

// Full comparison without options; null or an object of another kind gives false through the cast.
// Of the status bits only those in tx_CompareMask count, and link, draw order and tag text are not
// compared here.
bool TGdrText::ObjCompare(const TMainObject* AObject) const
{
    const auto* T = dynamic_cast<const TGdrText*>(AObject);
    return T && (LStatus & tx_CompareMask) == (T->LStatus & tx_CompareMask) &&
           FTheText == T->FTheText && FFontNo == T->FFontNo && FPenIndex == T->FPenIndex &&
           FLay == T->FLay && FOrigin == T->FOrigin && FHeight == T->FHeight &&
           FWidth == T->FWidth && FDirection == T->FDirection && FTextType == T->FTextType &&
           FTextOutLine == T->FTextOutLine && FFieldWidth == T->FFieldWidth && FTag == T->FTag &&
           FState == T->FState && FObjGrpID == T->FObjGrpID && TStatusPoint::ObjCompare(T);
}
