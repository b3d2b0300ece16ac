#pragma once

// The text object behind every text of a diagram (free texts, the texts of symbols, pins and
// lines, reference texts; data fields and name texts derive from it), the layout routines it
// shares with the text lists, and the data tags that fill texts from data lists.
//
// Sizes are in 0.1 mm (Height, Width, FieldWidth in characters); positions in 1/1000 mm. A
// character of width W (0: round(0.66 x height)) advances by 1.5 x W, a line by 1.5 x the height.
// "^" breaks a line; in a text laid out in columns "^" followed by "¤" starts the next column.

#include "foundation/SharedTypes.h"
#include "model/MainObject.h"
#include "model/TextDecl.h"

#include <array>
#include <functional>
#include <vector>

class TGdrText;
class TTexts;
class TTagStrings;
class TReferenceIDs; // the project's designation store (main/designations)
class TStrings;

// Status bits of texts (the roots' selected and processed bits keep their meaning).
constexpr Cardinal tx_Bold = 0x1;
constexpr Cardinal tx_Italic = 0x2;
constexpr Cardinal tx_WrapText = 0x8;
constexpr Cardinal tx_NotSelectable = 0x10;
constexpr Cardinal tx_TransLateLock = 0x20;
constexpr Cardinal tx_Fixed = 0x40;
constexpr Cardinal tx_InVisible = 0x80;
constexpr Cardinal tx_InColumns = 0x100;
constexpr Cardinal tx_IsLineText = 0x800;
constexpr Cardinal tx_ForceVisible = 0x4000;
constexpr Cardinal tx_SuppressLineBreak = 0x8000;
constexpr Cardinal tx_Proportional = 0x10000;
constexpr Cardinal tx_Underline = 0x80000;
// The bits ObjCompare compares: bold, italic, wrap, translation lock, fixed, invisible,
// suppressed line break, underline.
constexpr Cardinal tx_CompareMask = 0x880EB;

// Parts of the tag word.
constexpr Cardinal tg_TagNoMask = 0xFFFF;
constexpr Cardinal tg_GroupMask = 0xFF0000;
constexpr Cardinal tg_IncludeInOLEAutoName = 0x1000000;
constexpr Integer MaxDataTagGroup = 254;

// Options of TGdrText::Compare.
constexpr Word tc_Text = 0x2;
constexpr Word tc_PenIndex = 0x4;
constexpr Word tc_Origin = 0x8;
constexpr Word tc_Height = 0x10;
constexpr Word tc_Width = 0x20;
constexpr Word tc_Direction = 0x40;
constexpr Word tc_TextType = 0x80;
constexpr Word tc_OutLine = 0x100;
constexpr Word tc_FontNo = 0x200;

constexpr int MaxTextColumns = 50;

// What TextDraw draws: the stored string, the caption of the text type when the string is blank,
// or the diagram form of the string (name texts).
enum TDrawKind {
    dkDrawTheText,
    dkDrawTextType,
    dkUseGetDiaDrawText
};

// What layout needs of a text.
struct TTextProperties {
    Integer Height = 0; // 0.1 mm
    Integer Width = 0;  // 0.1 mm, 0 = two thirds of the height
    Integer FontNo = 0; // 0 the stroke font, n the settings' Windows font n
    TMainTextType TextType = tt_None;
    Integer Direction = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Proportional = false;
    bool InColumns = false;
    TTextOrigin Origin = to_LB;
};

// Lines and columns of a text. Widths count characters for the stroke font and document units
// for Windows fonts. ColWidth and ColPos are indexed 1..ColCount (index 0 is unused).
struct TColumnInfo {
    Integer ColLines = 1;
    Integer ColCount = 1;
    Integer TotWidth = 0;
    std::array<Integer, MaxTextColumns + 1> ColWidth{};
    std::array<Integer, MaxTextColumns + 1> ColPos{};
};

class TDrawControl;

// Layout of a text from its properties, shared by texts and by callers that lay out a string with
// the properties of a text they do not hold.
class TGdrTextUtils {
public:
    TGdrTextUtils() = delete;

    static Integer GetWidth(const TTextProperties& AProps);
    static Integer TextHeight(const TTextProperties& AProps, double AMult);
    // The character width in document units; 0.67 (bold) or 0.63 of it for a Windows font.
    static Integer GetChWidth(const TTextProperties& AProps);
    // The corners of ATheText laid out at APosition (start and end of the base side, end and
    // start of the top side, the first again). Needs the stroke font renderer.
    static TLongRectPoints GetTextRectPoints(const TTextProperties& AProps, const String& ATheText,
                                             TDrawControl* ADCt, bool SubIsoOri,
                                             const T3DLongPoint& APosition);
    static TColumnInfo GetColumnInfo(const TTextProperties& AProps, const String& ATheText,
                                     TDrawControl* ADCt, QChar ASep);
    // ARect grown by round(height x 100 x AFactor) on every side.
    static TLongRectPoints ExpandTextRectPoints(const TTextProperties& AProps,
                                                const TLongRectPoints& ARect, double AFactor);
};

// Undoable changes of a text, performed by the editing layer's commands (a change-text command
// that also updates linked texts, a rotate-text command). The editing layer registers them; until
// then the undoable operations raise.
struct TTextCommandHooks {
    std::function<void(TCommandManager& AManager, TGdrText& AText, const String& ANewValue)>
        ChangeText;
    std::function<void(TCommandManager& AManager, TGdrText& AText, Integer ADeltaDir)> RotateText;
};
void SetTextCommandHooks(TTextCommandHooks AHooks);
bool HasTextCommandHooks();
bool HasChangeTextCommandHook();
bool HasRotateTextCommandHook();

// Process-wide marks that editing operations clear, then read after writing a text: set by the
// TheText setter when the string really changed, and by the visibility setter likewise.
bool TextChangedFlag();
void SetTextChangedFlag(bool Value);
bool TextVisibilityChangedFlag();
void SetTextVisibilityChangedFlag(bool Value);

// A text's laid-out rectangle may have changed (its string, size, turn, font or layout flags):
// the search grids that file texts by their rectangles go stale with GeometryRevision. Changes a
// text keeper puts back after drawing tell nothing (TTextLayoutNotesMuted).
void NoteTextLayoutChanged();
// A text's direction and origin turned for reading where a page reads from ATextCorner (0 to 3;
// below 0 or for a fixed text: never); true when they turned.
bool TurnForTextCorner(signed char ATextCorner, bool AFixed, Integer& ADirection,
                       TTextOrigin& AOrigin);
// The flags that change a text's rectangle.
constexpr Cardinal tx_LayoutFlags = tx_Bold | tx_Italic | tx_WrapText | tx_InColumns |
                                    tx_SuppressLineBreak | tx_Proportional | tx_Underline;
// A counter that every write of a text's string, type or tag word moves on: what a text list
// found of which of its texts draw nothing holds while it stays (and the layers' revision).
// Inline: the reader sets the type and tag of every text it makes.
extern std::uint64_t GTextContentRevision;
inline std::uint64_t TextContentRevision()
{
    return GDetachedModel ? GDetachedModel->TextContent : GTextContentRevision;
}
inline void NoteTextContentChanged()
{
    if (GDetachedModel)
        ++GDetachedModel->TextContent;
    else
        ++GTextContentRevision;
}
// Whether a TTextLayoutNotesMuted lives: layout changes made now move no revision.
bool TextLayoutNotesMuted();
class TTextLayoutNotesMuted {
public:
    TTextLayoutNotesMuted();
    ~TTextLayoutNotesMuted();
    TTextLayoutNotesMuted(const TTextLayoutNotesMuted&) = delete;
    TTextLayoutNotesMuted& operator=(const TTextLayoutNotesMuted&) = delete;
};

class TGdrText : public TStatusPoint {
public:
    TGdrText(const String& AText, Integer AWidth, Integer AHeight, Integer ADirection,
             TTextOrigin AOrigin, TColor APenIndex, const T3DLongPoint& APosition);

    TGdrText* Copy() const override;
    // Copy's text at APosition. A plain text is made without the notes of a new text: for a
    // caller that files it in a text list at once, whose own notes then tell of it (the reader
    // makes one for most pin text slots of a project).
    TGdrText* CopyForList(const T3DLongPoint& APosition) const;
    int SizeIs() const override;
    bool ObjCompare(const TMainObject* AObject) const override;
    void Draw(TDrawControl* ADCt) override;
    int DrawOrder() const override { return FDrawOrder; }
    void SetDrawOrder(int Value) override { FDrawOrder = Value; }
    bool Visible() const override { return !Invisible(); }
    void SetVisible(bool Value) override { SetInvisible(!Value); }
    bool Invisible() const override { return LongHasBits(LStatus, tx_InVisible); }
    void SetInvisible(bool Value) override;
    TObject* OwnerDrawing() const override;
    TCommandManager* CommandManager() const override;
    // The text parameters and the string of another text.
    void CopyParms(const TMainObject* AObject) override;
    void PropertiesAssign(const TMainObject* AObject) override;
    String GetDebugString() const override;

    // ---- owner and string
    TStatusObject* Owner() const { return FOwner; }
    virtual void SetOwner(TStatusObject* AOwner) { FOwner = AOwner; }
    // Not virtual: no text shows another string here, and the callers that only read it (a
    // symbol's extent digest) then need not touch the text's class pointer.
    const String& TheText() const { return FTheText; }
    virtual void SetTheText(const String& Value);
    // Through the owner's command manager, so the change can be undone.
    void SetUndoable_TheText(const String& Value);
    // The string as project files store it: with the tag text between "¤¤" marks.
    String SaveText() const;
    // The inverse after reading: takes the tag text back out of the string.
    void SplitTagText();

    // ---- text forms
    // The draw form of ATheText: with line breaks suppressed or wrapped at the field width; false
    // when the string draws as it is (AText is then meaningless).
    virtual bool GetDrawText(const String& ATheText, TDrawControl* ADCt, String& AText);
    virtual bool GetDiaDrawText(TDrawControl* ADCt, String& AText);
    virtual String GetPASDisplayText();
    virtual String GetPASDataText() { return TheText(); }
    virtual bool IsBlank();
    // Widens AR by a box about the insertion point that holds the text drawn as AShown for any
    // origin: the text reaches at most its length along its direction and its lines across it,
    // either way; a character advances 1.5 times its width (the larger of width and height for
    // Windows fonts).
    void ExtendReachBox(const String& AShown, TLongRect& AR) const;
    // The window pixels the text may draw on (TDrawControl::PageBox): told only for a plain text
    // drawn from its own string, without a tag or a field width.
    bool PixelsReached(const TDrawControl& ADCt, TRect& APixels) const;
    // Drawing the text would mark its layer.
    bool MarksLayer() const;

    // ---- properties
    Integer Height() const { return FHeight; }
    // 0 keeps the old height.
    void SetHeight(Integer Value);
    // The stored width, or round(0.66 x height) when it is 0.
    Integer Width() const;
    Word StoredWidth() const { return FWidth; }
    void SetWidth(Integer Value);
    Integer Direction() const { return FDirection; }
    void SetDirection(Integer Value);
    Integer FieldWidth() const { return FFieldWidth; }
    void SetFieldWidth(Integer Value);
    Integer FontNo() const { return FFontNo; }
    void SetFontNo(Integer Value);
    Byte Lay() const { return FLay; }
    void SetLay(Byte Value) { WriteLayer(FLay, Value); }
    Integer LinkID() const { return FLinkID; }
    void SetLinkID(Integer Value) { FLinkID = Value; }
    TTextOrigin Origin() const { return FOrigin; }
    void SetOrigin(TTextOrigin Value)
    {
        if (Value != FOrigin)
            NoteTextLayoutChanged();
        FOrigin = Value;
    }
    TColor PenIndex() const { return FPenIndex; }
    void SetPenIndex(TColor Value) { FPenIndex = Value; }
    Integer State() const { return FState; }
    void SetState(Integer Value) { FState = Value; }
    Integer ObjGrpID() const { return FObjGrpID; }
    void SetObjGrpID(Integer Value) { FObjGrpID = Value; }
    int ObjGrp() const override { return FObjGrpID; }
    const String& TagText() const { return FTagText; }
    void SetTagText(const String& Value) { FTagText = Value; }
    TTextOutLine TextOutLine() const { return FTextOutLine; }
    void SetTextOutLine(TTextOutLine Value) { FTextOutLine = Value; }
    TMainTextType TextType() const { return FTextType; }
    void SetTextType(TMainTextType Value)
    {
        if (Value != FTextType)
            NoteTextContentChanged();
        FTextType = Value;
    }
    Integer TextIndex() const { return FTextIndex; }
    void SetTextIndex(Integer Value) { FTextIndex = Value; }
    Cardinal Tag() const { return FTag; }
    void SetTag(Cardinal Value)
    {
        if (Value != FTag)
            NoteTextContentChanged();
        FTag = Value;
    }
    Integer TagNo() const { return Integer(FTag & tg_TagNoMask); }
    void SetTagNo(Integer Value);
    Integer GroupNo() const { return Integer((FTag & tg_GroupMask) >> 16); }
    void SetGroupNo(Integer Value);
    TTextProperties TextProperties() const;

    bool Bold() const { return Flag(tx_Bold); }
    void SetBold(bool V) { SetFlag(tx_Bold, V); }
    bool Italic() const { return Flag(tx_Italic); }
    void SetItalic(bool V) { SetFlag(tx_Italic, V); }
    bool WrapText() const { return Flag(tx_WrapText); }
    void SetWrapText(bool V) { SetFlag(tx_WrapText, V); }
    bool NotSelectable() const { return Flag(tx_NotSelectable); }
    void SetNotSelectable(bool V) { SetFlag(tx_NotSelectable, V); }
    // Drawing with markers tells whether the text can be picked: written only when it changes,
    // and while a tile draws by the window's thread after the tiles (a text no list owns is
    // one a drawing made for itself, and is left alone there).
    void KeepSelectable(TDrawControl& ADCt, bool ASelectable);
    bool TransLateLock() const { return Flag(tx_TransLateLock); }
    void SetTransLateLock(bool V) { SetFlag(tx_TransLateLock, V); }
    bool Fixed() const { return Flag(tx_Fixed); }
    void SetFixed(bool V) { SetFlag(tx_Fixed, V); }
    bool InColumns() const { return Flag(tx_InColumns); }
    void SetInColumns(bool V) { SetFlag(tx_InColumns, V); }
    bool IsLineText() const { return Flag(tx_IsLineText); }
    void SetIsLineText(bool V) { SetFlag(tx_IsLineText, V); }
    bool ForceVisible() const { return Flag(tx_ForceVisible); }
    void SetForceVisible(bool V) { SetFlag(tx_ForceVisible, V); }
    bool SuppressLineBreak() const { return Flag(tx_SuppressLineBreak); }
    void SetSuppressLineBreak(bool V) { SetFlag(tx_SuppressLineBreak, V); }
    bool Proportional() const { return Flag(tx_Proportional); }
    void SetProportional(bool V) { SetFlag(tx_Proportional, V); }
    bool Underline() const { return Flag(tx_Underline); }
    void SetUnderline(bool V) { SetFlag(tx_Underline, V); }

    // ---- geometry
    Integer GetChWidth() const;
    // round(Width x (1 + 1.5 x (n - 1)) x AMult) for the n characters of the string.
    Integer TextWidth(double AMult) const;
    Integer TextHeight(double AMult) const;
    TColumnInfo GetColumnInfo(TDrawControl* ADCt, QChar ASep) const;
    // The rectangle of ATextStr (its draw form when it has one) laid out with this text's
    // properties at APosition.
    virtual TLongRectPoints GetTextRectPoints(const String& ATextStr, TDrawControl* ADCt,
                                              bool SubIsoOri, const T3DLongPoint& APosition);
    TLongRectPoints ExpandTextRectPoints(const TLongRectPoints& ARect, double AFactor) const;
    // Grows ARect by the text's corners (AllRect) or its insertion point; false, ARect untouched,
    // for a blank, invisible or hidden text unless BlankText.
    bool TextRect(TDrawControl* ADCt, bool BlankText, bool AllRect, TLongRect& ARect);
    // The screen rectangle (larger Y in Top) of the text's corners offset by AOffs.
    bool TextTRect(TDrawControl* ADCt, const T3DLongPoint& AOffs, TRect& ARect);
    TLongBox GetArea(TDrawControl* ADCt);
    bool InArea(const TLongBox& AArea) const;
    // The point of the whole block that the origin names (the insertion point names it on the
    // first line).
    virtual T3DLongPoint PositionExt();
    virtual void SetPositionExt(const T3DLongPoint& P);
    // Turns the text by 180 degrees when its direction lies in the range TextCorner names; false
    // and no change for a fixed text or a negative TextCorner.
    bool HandleTextCorner(signed char TextCorner);
    void MirrorOrigin(bool Vertical);
    void Mirror(bool Vertical);
    void Rotate(Integer ADeltaDir);
    void Undoable_Rotate(Integer ADeltaDir);
    void OffsetRotate(TXYDirection Orientation, Integer DeltaDir, const T3DLongPoint& AOffs);
    void Move(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, bool UndrawIt);
    void Place(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, bool DrawIt);

    // ---- roles
    bool IsASymbolText() const;
    bool IsLinkAble() const;
    // Shown at all: texts are drawn, and the text's type is not hidden (line texts and forced
    // texts always are).
    bool DisplayTheText() const;
    // The string with its counter stepped up by one.
    void Increment();
    virtual TGdrText* FindText(bool AllText, bool CaseCmp, const String& AText);

    // ---- copying and comparing
    void CopyTextParms(const TGdrText* AText, bool WithText);
    void CopyTextShape(const TGdrText* AText, bool WithOrigin);
    // The root comparison, then one test per option bit (tc_ constants).
    bool Compare(const TGdrText* AText, Word CmpOpt) const;

    // ---- drawing
    void Draw(TDrawControl* ADCt, TDrawKind ADrawKind);
    void TextDraw(bool ForceDraw, TDrawControl* ADCt, TDrawKind ADrawKind);
    // Inside a symbol: only the texts of the state AState (all for a negative one), with the
    // symbol's scale, mirroring and direction; the text is as before afterwards.
    void OffsDraw(TDrawControl* ADCt, Integer AState, TColor AltPenIndex);
    void OffsDraw(TDrawControl* ADCt, Integer AState, TPenColorHardcodedColors AltPenIndex);
    void OffsUnDraw(TDrawControl* ADCt, Integer AState);
    virtual void UnDraw(TDrawControl* ADCt);
    void TextTypeDraw(TDrawControl* ADCt);
    void DrawDotFrame(TDrawControl* ADCt);
    void DrawDotFrameTextType(TDrawControl* ADCt);
    void HighLight(TDrawControl* ADCt, const T3DLongPoint& ARefPoint);
    void SetWinFont(TDrawControl* ADCt) const;
    unsigned GetWinTextAlign() const;

    // ---- hit testing
    bool PointInTextBox(TDrawControl* ADCt, const T3DLongPoint& APoint);
    bool PointInTextBoxAndLay(TDrawControl* ADCt, const T3DLongPoint& APoint, Byte ALay,
                              Byte SearchLay, Integer& FindLay);
    TGdrText* PosFindText(const T3DLongPoint& APoint, bool InvisibleTo, bool UseZ, Byte ALay,
                          const TSnap& ASnap, Integer& FindLay);
    // The position test of the finders, the text counted on ACountedLay: with UseZ its
    // insertion point in the snap cube around APoint or APoint in its box (layer search
    // protocol); without, its insertion point in the snap square.
    bool HitAtPoint(TDrawControl* ADCt, const T3DLongPoint& APoint, bool UseZ, Byte ACountedLay,
                    Byte ASearchLay, const TSnap& ASnap, Integer& FindLay);
    void AreaFindTextInsert(const TLongBox& AArea, Integer ALay, Integer AltLay, bool InvisibleTo,
                            TTexts*& FoundTexts);
    // The 1-based line (or part between ASep) under APoint; 1 when the text has one line or is
    // not at a multiple of 90 degrees.
    virtual void GetLineAtPoint(TDrawControl* ADCt, const T3DLongPoint& APoint,
                                signed char TextCorner, QChar ASep, Integer& LineNo);
    // The screen rectangle (larger Y in Top) of line LineNo (from 0).
    TRect GetTextRectForLine(TDrawControl* ADCt, QChar ASep, const T3DLongPoint& AOffs,
                             Integer LineNo);

    // ---- data tags
    virtual bool SetDataTagNo();
    virtual bool SetDataTagGroup(Integer AGroupNo, bool CleanText);
    bool GroupNoFound(Integer AGroupNo) const { return GroupNo() == AGroupNo; }
    virtual bool SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs);
    virtual void GetDataList(TObject* AOwner, Integer AGroupNo, Integer& NextGrpNo, bool WithRefIDs,
                             TStrings* ANames, TTagStrings* AList);

protected:
    bool Flag(Cardinal ABit) const { return LongHasBits(LStatus, ABit); }
    void SetFlag(Cardinal ABit, bool V)
    {
        if ((ABit & tx_LayoutFlags) != 0 && LongHasBits(LStatus, ABit) != V)
            NoteTextLayoutChanged();
        SetLongBits(LStatus, ABit, V);
    }
    // Copies every field of AText except the owner.
    void CopyFields(const TGdrText& AText);
    // A copy of this text of the plain text class.
    TGdrText* CopyAsPlainText() const;
    // This text becomes the object of the value entry APos of a data list (one of the carriers
    // of a tag list's entry).
    void BecomeDataListCarrier(TStrings* AList, Integer APos);
    // The position of the value for this text's tag in AList; 0 without a tag number, for
    // another group or when the list lacks the key.
    Integer DataListValuePos(Integer AGroupNo, const TStrings* AList) const;

private:
    struct TLineAxes;
    // CopyAsPlainText without its notes.
    TGdrText* UnnotedPlainCopy() const;
    bool StateMatches(Integer AState) const;
    // Size, mirroring and direction of the symbol being drawn, for OffsDraw and OffsUnDraw.
    void ApplySymbolParms(const TDrawControl& ADCt);
    void DrawLines(TDrawControl* ADCt, const String& AText, TColor AColor);

    // What a symbol's extent digest reads besides the position (direction, size, origin, the
    // string's length) comes right after the base part, whose end holds the position; then the
    // string, then what a drawing reads of every text it meets, also of one that draws nothing
    // (type, tag, colour, layer): most such texts are empty, so only the string's length of it
    // is read. Both reads then take the fewest cache lines they can.
    Integer FDirection = 0;
    Word FHeight = 1;
    Word FWidth = 0;
    TTextOrigin FOrigin = to_LB;
    String FTheText;
    TMainTextType FTextType = tt_None;
    Cardinal FTag = 0;
    TColor FPenIndex = 0;
    Byte FLay = 0;
    Byte FFieldWidth = 0;
    Word FFontNo = 0;
    TTextOutLine FTextOutLine = tb_None;
    Integer FLinkID = 0;
    TStatusObject* FOwner = nullptr;
    Integer FDrawOrder = 0;
    Integer FTextIndex = 0;
    Integer FState = 0;
    Integer FObjGrpID = 0;
    String FTagText;
};

// ---- data lists: keys (tag numbers in decimal) at the even positions in ascending natural
// order, each followed by its value.

// The position of the value of AKey, 0 when absent.
Integer FindDataListKey(const TStrings* AList, const String& AKey);
// The value position when AKey is present; else where to insert it, as -position (0 for the
// front, -Count for the end).
Integer FindDataListInsertPos(const TStrings* AList, const String& AKey);
// The value position of AKey, inserting it with the value that AText and ATagText give when it is
// missing.
Integer AddDataListValue(const String& AKey, const String& AText, const String& ATagText,
                         TStrings* AList);
