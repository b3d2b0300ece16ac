/*
 * Shows library symbols as small previews, in the cells of a menu or in an image. The base item
 * keeps a name, texts and flags, fetches the library type behind the name when asked, and paints
 * it fitted and centred in a rectangle. The derived item adds a draw control, a background and its
 * own copies of the name text and connections, so that a preview can change them without touching
 * the type. Loading depends on a context of drawing, snap and page kind, which comes from a
 * registered callback or else from the last activated document window. Turning and mirroring
 * change only the item's box and flags, and the transform is applied while drawing.
 */
#include "library/gui/PreviewItems.h"

#include "cadfile/IoCadFile.h"
#include "cadfile/ProjectFileIo.h"
#include "cadfile/RegisterCadFile.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ListItems.h"
#include "foundation/PenColors.h"
#include "foundation/SymbolStrings.h"
#include "foundation/TextUtils.h"
#include "library/Alias.h"
#include "library/gui/GridSymbols.h"
#include "model/Arcs.h"
#include "model/CompTexts.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/GdrText.h"
#include "model/Markers.h"
#include "platform/graphics/Canvas.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/LibTypeCode.h"

#include <QApplication>
#include <QScopeGuard>

namespace {

// A function-local static is built at its first use, so registering works even while other static
// objects are still being constructed. It stays empty until a callback is set.
TPreviewLoadContextProc& LoadContextProc()
{
    static TPreviewLoadContextProc Proc;
    return Proc;
}

// Without a document window the context keeps its declared defaults. LoadLibType gives up when the
// drawing in it is null.
TPreviewLoadContext DefaultLoadContext()
{
    TPreviewLoadContext C;
    if (TDocWindow* W = LastActivatedDocWindow()) {
        C.Drawing = W->Drawing();
        C.Snap = W->NormalSnap();
        C.Mechanical = W->CurPage() && W->CurPage()->PageType() == pt_GroundPlane;
    }
    return C;
}

constexpr TColor clRedCell = 0x0000FF;
constexpr TColor clSilverLine = 0xC0C0C0;
constexpr TColor clButtonPen = 0x4D735F;
constexpr TColor clDataButton = 0x91E3D1;

void FillRect(TCanvas& C, const TRect& R, TColor AColor)
{
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(AColor);
    C.FillRect(R);
}

} // namespace

void SetPreviewLoadContextProc(TPreviewLoadContextProc AProc)
{
    LoadContextProc() = std::move(AProc);
}

// Asked again for each load, so the answer follows the document window in use at that moment.
TPreviewLoadContext PreviewLoadContext()
{
    return LoadContextProc() ? LoadContextProc()() : DefaultLoadContext();
}

// ---- TDrawSymbol

TDrawSymbol::TDrawSymbol() : TStatusObject(0), FAltPenIndex(PenColor(Co_Black)) {}

TDrawSymbol::~TDrawSymbol()
{
    if (FLibType && !NoRefCount())
        FLibType->ReleaseRefCount(true);
}

// Setting the type already held changes nothing: no reference is counted and a turned or mirrored
// box stays as it is. With NoRefCount the item only borrows the type. Passing null drops the type
// but leaves the old box in place.
void TDrawSymbol::SetLibType(TGdrLibType* Value)
{
    if (Value == FLibType)
        return;
    if (FLibType && !NoRefCount())
        FLibType->ReleaseRefCount(true);
    FLibType = Value;
    if (!FLibType)
        return;
    if (!NoRefCount())
        FLibType->AddRefCount();
    // The box is the item's own copy, which Rotate and the mirror methods change without affecting
    // the type. Types with states take the full symbol box, others the pick menu box.
    FSymbolBox = FLibType->HasStates() ? FLibType->SymbolBox : FLibType->PMSymbolBox;
}

String TDrawSymbol::LibName() const
{
    if (!IsBlank(FLibName))
        return FLibName;
    return FLibType ? FLibType->LibName() : String();
}

// A name starting with # is itself the text of a symbol, which LoadLibType may have to decode, so
// its case is kept; other names are file names and go to upper case. With immediate loading, the
// old type and the not-found flag must be cleared first, because LoadLibType returns at once when
// either is set. Without it only the name changes here.
void TDrawSymbol::SetLibName(const String& Value)
{
    FLibName = !IsBlank(Value) && !Value.startsWith(u'#') ? Value.toUpper() : Value;
    if (LoadEmidiate() && !DontLoad()) {
        SetLibType(nullptr);
        SetFileNotFound(false);
        LoadLibType(false);
    }
}

// The pins are parsed once here, from section 0 of the list, so PLCIOAddress can read them without
// parsing again.
void TDrawSymbol::SetPinNames(const String& Value)
{
    FPinNames = Value;
    FDBConnections = std::make_unique<TDBPins>(GetDBPinsOfSection(Value, 0));
}

// Gives the function text of the first pin that has one. The result is empty when both symbol
// types are st_Plc, when no pin names were set, or when no pin carries a function.
String TDrawSymbol::PLCIOAddress() const
{
    if (FSymbolType1 == st_Plc && FSymbolType2 == st_Plc)
        return String();
    if (FDBConnections)
        for (const TDBPin& Pin : *FDBConnections)
            if (!Pin.FunctionText.isEmpty())
                return Pin.FunctionText;
    return String();
}

// A jumper link counts as electrical too: a line named with CMD_ELJUMP answers true here and in
// JumperLink, one with CMD_ELINE only here.
bool TDrawSymbol::Electrical() const
{
    const String N = LibName().toUpper();
    return FKvnCmd == c_Line && (N.contains(u"CMD_ELINE") || N.contains(u"CMD_ELJUMP"));
}

bool TDrawSymbol::JumperLink() const
{
    return FKvnCmd == c_Line && LibName().toUpper().contains(u"CMD_ELJUMP");
}

String TDrawSymbol::GetStateTitle(Integer AState) const
{
    return FLibType ? FLibType->GetStateTitle(AState) : String();
}

void TDrawSymbol::ClearCompData()
{
    FCompDataList.clear();
}

// The list owns the new entry. Each entry is allocated separately, so the returned pointer
// survives later additions and is valid until the list is cleared.
TCompTexts* TDrawSymbol::AddCompData()
{
    FCompDataList.push_back(std::make_unique<TCompTexts>());
    return FCompDataList.back().get();
}

// A quarter turn; angles are in tenths of a degree. Each point (x, y) goes to (-y, x), so a box
// with left 0, bottom 0, right 40, top 20 becomes left -20, bottom 0, right 0, top 40. The copy B
// is needed because the sides are overwritten while others are still to be read.
void TDrawSymbol::Rotate()
{
    FDirection = NormalizeAngle(Int64(FDirection) + 900);
    const TLongRect B = FSymbolBox;
    FSymbolBox.Left = -B.Top;
    FSymbolBox.Bottom = B.Left;
    FSymbolBox.Right = -B.Bottom;
    FSymbolBox.Top = B.Right;
}

// Mirrors along the symbol's own X axis, which lies vertically on the page after a quarter turn;
// there bottom and top change instead of left and right. The sides are swapped as well as negated
// to keep them in order: left -10, right 30 becomes left -30, right 10. At other angles the box
// stays as it is.
void TDrawSymbol::DoMirror()
{
    SetMirror(!Mirror());
    const TLongRect B = FSymbolBox;
    if (FDirection == 0 || FDirection == 1800) {
        FSymbolBox.Left = -B.Right;
        FSymbolBox.Right = -B.Left;
    } else if (FDirection == 900 || FDirection == 2700) {
        FSymbolBox.Bottom = -B.Top;
        FSymbolBox.Top = -B.Bottom;
    }
}

// The counterpart of DoMirror for the other axis, so the choice of sides by direction is reversed.
void TDrawSymbol::DoHMirror()
{
    FHMirror = !FHMirror;
    const TLongRect B = FSymbolBox;
    if (FDirection == 0 || FDirection == 1800) {
        FSymbolBox.Bottom = -B.Top;
        FSymbolBox.Top = -B.Bottom;
    } else if (FDirection == 900 || FDirection == 2700) {
        FSymbolBox.Left = -B.Right;
        FSymbolBox.Right = -B.Left;
    }
}

// Texts are placed by their top left corner. Draw relies on this when it puts the caption at the
// bottom edge of the inner rectangle, so that the text hangs below the symbol.
void TDrawSymbol::SetWinFont(TDrawControl* ADCt)
{
    if (!ADCt || !ADCt->Canvas())
        return;
    TCanvas& C = *ADCt->Canvas();
    C.Font().SetName(QApplication::font().family());
    C.Font().SetStyle(TFontStyles());
    C.Font().SetSize(8);
    C.SetTextAlign(TA_LEFT | TA_TOP);
    C.SetBkMode(bkTransparent);
}

// Loads at most once: a held type, an earlier failure, a blank name or a load in progress ends the
// call. A busy project file or a missing drawing also ends it, but without marking the item, so a
// later call can still succeed.
void TDrawSymbol::LoadLibType(bool ASuppressErrorMsg)
{
    if (ProjectFileBusy() || DontLoad() || FileNotFound() || FLibType || IsBlank(FLibName))
        return;
    const TPreviewLoadContext Context = PreviewLoadContext();
    if (!Context.Drawing)
        return;
    // Also blocks a nested call for this item while the file is being read.
    SetDontLoad(true);
    TIoCadFile* Io = ProgramCadFile();
    const bool OldLocal = Io ? Io->LoadLocal : false;
    // The program's file object is shared, so its LoadLocal is lent to this load only and put back
    // by the guard below, even after an exception.
    if (Io)
        Io->LoadLocal = FLoadLocal;
    // An exception leaves DontLoad set, so the item is not tried again.
    bool Failed = true;
    const auto Restore = qScopeGuard([&] {
        if (Io)
            Io->LoadLocal = OldLocal;
        if (!Failed)
            SetDontLoad(false);
    });
    String AltDef;
    if (FDefIndex == 1)
        if (TDefsObject* D = Defs())
            AltDef = D->SymFilter();
    TGdrLibType* Type = nullptr;
    // The drawing is searched first, so a type it already has is reused and the text is decoded
    // only when that finds nothing.
    if (FLibName.startsWith(u'#')) {
        TLibTypes* Types = Context.Drawing->LibTypes();
        Type = Types ? Types->FindType(FLibName, 0, false, false) : nullptr;
        if (!Type)
            Type = DecodeLibTypeText(FLibName, Context.Drawing->DefTexts(), 2, Context.Snap,
                                     Context.Mechanical);
    } else {
        const TAlias* Alias = Aliases();
        const String File = Alias ? Alias->SetPathInFileName(FLibName) : FLibName;
        Type = LoadSymbolAsLibType(File, *Context.Drawing, Context.Snap, ASuppressErrorMsg, AltDef);
    }
    if (Type) {
        SetLibType(Type);
        // SetLibType has just taken the unturned box from the type, so direction and mirror must
        // start from zero to agree with it.
        FDirection = 0;
        SetMirror(false);
        // The type only fills in what the item does not have yet; symbol types and a name set
        // beforehand win. A type without a drawing gets its reference star shown, which gives the
        // preview something to display.
        if (FSymbolType1 == st_None)
            FSymbolType1 = Type->SymbolType1();
        if (FSymbolType2 == st_None)
            FSymbolType2 = Type->SymbolType2();
        if (!ShowRef())
            SetShowRef(Type->IsNoDrawing());
        if (IsBlank(FName) && Type->SymbolTexts() && Type->SymbolTexts()->NameText() &&
            !IsBlank(Type->SymbolTexts()->NameText()->TheText()))
            FName = Type->SymbolTexts()->NameText()->TheText();
        if (FKvnCmd == c_Arc)
            SetArcParms();
    } else
        SetFileNotFound(true);
    Failed = false;
}

// Reads start angle, end angle, ellipse factor and fill from the article, separated by bars; the
// part before the first bar is ignored. Missing or non-numeric parts keep the arc's values:
// "x|0|900||1" sets the angles to 0 and 900, leaves the factor and fills the arc. The values go
// into the first arc of the library type itself, not into a copy.
void TDrawSymbol::SetArcParms()
{
    if (!FLibType || !FLibType->HasArcs())
        return;
    TArc* Arc = FLibType->Arcs()->Arc(0);
    if (!Arc)
        return;
    const QStringList Items = FArticle.split(u'|');
    bool Ok = false;
    if (Items.size() > 1)
        if (const int V = Items[1].toInt(&Ok); Ok)
            Arc->SetStartAng(V);
    if (Items.size() > 2)
        if (const int V = Items[2].toInt(&Ok); Ok)
            Arc->SetEndAng(V);
    if (Items.size() > 3)
        if (const int V = Items[3].toInt(&Ok); Ok) {
            Arc->SetEllipsFactor(V);
            if (V > 0) {
                // The factor changes the arc's extent, and SetLibType copied the box before that,
                // so the rectangle is calculated and copied again.
                FLibType->CalculateSymbolRect();
                FSymbolBox = FLibType->PMSymbolBox;
            }
        }
    if (Items.size() > 4)
        if (const int V = Items[4].toInt(&Ok); Ok)
            Arc->SetFilled(V == 1);
}

// Paints in two coordinate systems: texts, separator and corner mark go straight to the canvas in
// pixels, while the symbol goes through the draw control's scale and offset. Caption and subname
// appear even without a library type; everything after them needs one.
void TDrawSymbol::Draw(TDrawControl* ADCt, const TRect& ARect, Integer AMargin)
{
    if (!ADCt || !ADCt->Canvas())
        return;
    TCanvas& C = *ADCt->Canvas();
    SetWinFont(ADCt);
    const TColor OldFontColor = C.Font().Color();
    const bool WhiteFont = PenColor(Co_White) != 0xFFFFFF;
    if (WhiteFont)
        C.Font().SetColor(0xFFFFFF);
    const auto RestoreFont = qScopeGuard([&] {
        if (WhiteFont)
            C.Font().SetColor(OldFontColor);
    });
    TRect Outer = ARect;
    TRect Inner{ARect.Left + AMargin, ARect.Top + AMargin, ARect.Right - AMargin,
                ARect.Bottom - AMargin};
    // The parent decides for all its items, so an item without such a text still gives up the line
    // and the symbols of neighbouring cells keep the same height.
    const bool Reserved = FParent && (FParent->AnyOrIndexes() || FParent->AnySubnames());
    if (Reserved) {
        Inner.Bottom += C.Font().Height();
        Outer.Bottom = Inner.Bottom;
    }
    // An or-index replaces the caption; index 2 is shown as --2--.
    const String Caption = FOrIndex != 0 ? QStringLiteral("--%1--").arg(FOrIndex) : FCaption;
    if (!IsBlank(Caption))
        C.TextOut(Inner.Left + (Inner.Width() - C.TextWidth(Caption)) / 2, Inner.Bottom, Caption);
    if (!IsBlank(FSubName)) {
        const TColor Before = C.Font().Color();
        C.Font().SetColor(clRedCell);
        String Text = FSubName;
        // With name K1 and subname A1 the text is K1.A1 when no definitions are available;
        // otherwise their own separator is used.
        if (!IsBlank(FName)) {
            TDefsObject* D = Defs();
            Text = FName + (D ? D->SubNamePreText() : QChar(u'.')) + FSubName;
        }
        C.TextOut(Inner.Left, Inner.Bottom, Text);
        C.Font().SetColor(Before);
    }
    if (!FLibType)
        return;
    if (Reserved) {
        C.Pen().SetStyle(psSolid);
        C.Pen().SetWidth(1);
        C.Pen().SetColor(clSilverLine);
        C.MoveTo(Outer.Left, Outer.Bottom);
        C.LineTo(Outer.Right, Outer.Bottom);
    }
    if (!IsBlank(FPinNames))
        DrawPinNames(ADCt, Outer);

    const bool OldStore = ADCt->DoStoreDivXY();
    ADCt->SetDoStoreDivXY(true);
    // The offset must be zero while the corners are converted below, because the new offset is
    // worked out from those positions.
    ADCt->SetDocOffset(TLongPoint{0, 0});
    ADCt->CurZoom = TLongRect{};
    const TLongPoint Page{FSymbolBox.Right - FSymbolBox.Left, FSymbolBox.Top - FSymbolBox.Bottom};
    ADCt->SetParms(Inner, Page, true, false);
    const Integer DocL = ADCt->PosX(Inner.Left), DocR = ADCt->PosX(Inner.Right);
    const Integer DocT = ADCt->PosY(Inner.Top), DocB = ADCt->PosY(Inner.Bottom);
    const Integer DocW = DocR - DocL, DocH = DocB - DocT;
    // Centres the box. With left -10 and right 30 the page is 40 wide; if the cell runs from 0 to
    // 100, the offset is 0 + 10 + 30 = 40 and the symbol lies from 30 to 70. The vertical formula
    // holds whether document Y grows or falls down the cell, since DocH carries the sign.
    ADCt->SetDocOffset(TLongPoint{DocL - FSymbolBox.Left + (DocW - Page.X) / 2,
                                  DocT - FSymbolBox.Bottom + (DocH - Page.Y) / 2});
    // Runs on every way out from here, so the transform and the two drawing switches do not leak
    // into the next item. The switches come back as true, whatever they were before.
    const auto Back = qScopeGuard([&] {
        SetTextMarkersEnabled(true);
        SetArcsDrawFlag(true);
        ADCt->SymbolParmsOff();
        ADCt->SetDoStoreDivXY(OldStore);
    });
    if (ShowRef()) {
        // The star needs markers on even when the caller has turned them off, as
        // TCanvasSymbol::Draw does; the saver limits this to the star.
        const TSwitchSaver<bool> On(ShowMarkers, true);
        if (TMarkers* M = Markers())
            M->DrawStar(*ADCt, T3DLongPoint{}, PenColor(Co_HelpColor));
    }
    ADCt->SetSymbolParms(T3DLongPoint{}, FDirection, Mirror(), FHMirror, d_XY, 1.0, 1.0);
    SetTextMarkersEnabled(false);
    SetArcsDrawFlag(false);
    // State 0 stands for no choice yet. The state found is stored, so later draws keep using it.
    if (FState == 0)
        FState = FLibType->FirstVisibleState();
    FLibType->OffsDraw(ADCt, FState, FAltPenWidth, FAltPenIndex, T3DLongPoint{}, FKvnCmd == c_Text);
    if (ShowDataFields() && FLibType->DataFields()) {
        SetDataFieldLibraryPreview(true);
        const auto Off = qScopeGuard([] { SetDataFieldLibraryPreview(false); });
        FLibType->DataFields()->OffsDraw(ADCt, FState, dt_All);
    }
    if (StateButton() || DataButton()) {
        // The corner triangle is a fifth of the cell's width but at most 12 pixels: 8 in a cell of
        // 40, 12 in one of 100. When both buttons apply, the data colour wins.
        const Integer S = std::min<Integer>(Outer.Width() / 5, 12);
        const TPoint P[3] = {{Outer.Right, Outer.Bottom - S},
                             {Outer.Right, Outer.Bottom},
                             {Outer.Right - S, Outer.Bottom}};
        C.Pen().SetStyle(psSolid);
        C.Pen().SetWidth(1);
        C.Pen().SetColor(clButtonPen);
        C.Brush().SetStyle(bsSolid);
        C.Brush().SetColor(DataButton() ? clDataButton : clButtonPen);
        C.Polygon(P, 3);
    }
}

// Writes up to six names into slots around the cell: 1 and 2 at the left, 3 and 4 in the centre, 5
// and 6 at the right, odd ones at the top and even ones at the bottom. The first function text
// found is drawn in red in the middle.
void TDrawSymbol::DrawPinNames(TDrawControl* ADCt, const TRect& ARect)
{
    if (!ADCt || !ADCt->Canvas())
        return;
    TCanvas& C = *ADCt->Canvas();
    const TColor Before = C.Font().Color();
    const auto Restore = qScopeGuard([&] { C.Font().SetColor(Before); });
    TDefsObject* D = Defs();
    const TColor NameColor = D && D->UseBlackBackGround() ? D->WindowColor() : clBlack;
    const Integer BottomLine = ARect.Bottom - C.TextHeight(QStringLiteral("M"));
    const TConnections* Pins = FLibType ? FLibType->Connections() : nullptr;
    const int PinCount = Pins ? Pins->Count() : 0;
    // Index 0 is unused, because slot 0 means that no place was found.
    bool Taken[7] = {};
    String Rest = FPinNames, Item, Bracket;
    bool BracketFound = false;
    for (int i = 0; i < 6 && TakeFirstListItem(true, u',', Rest, Item); ++i) {
        // A quoted name with a comma inside arrives cut at that comma. For 'A,B',C the item is 'A
        // and the rest is B',C; the part up to the closing quote is joined back to A,B and the
        // rest becomes C. Without a closing quote the whole rest belongs to the name.
        if (Item.startsWith(u'\'')) {
            Item.remove(0, 1);
            const int Close = Rest.indexOf(u'\'');
            const String Tail = Close < 0 ? Rest : Rest.left(Close);
            Item = Item.trimmed() + u',' + Tail.trimmed();
            Rest = Close < 0 ? String() : Rest.mid(Close + 1);
            const int Comma = Rest.indexOf(u',');
            Rest = Comma < 0 ? String() : Rest.mid(Comma + 1);
        }
        String Name;
        // Once a function text is known, later items only lose their bracket part and cannot
        // replace it.
        if (BracketFound)
            Name = RemoveBracketPart(Item);
        else {
            const TDBPinSection Part = ParseDBPinSection(Item);
            Name = Part.PinName;
            if (!IsBlank(Part.Function)) {
                Bracket = Part.Function;
                BracketFound = true;
            }
        }
        // Names fill the slots in list order unless the symbol has fewer than five pins; then each
        // name goes near its pin.
        int Slot = i + 1;
        if (Pins && i < PinCount && PinCount < 5) {
            const TLongRect& Box = FLibType->SymbolBox;
            const Integer MidX = (Box.Left + Box.Right) / 2, MidY = (Box.Top + Box.Bottom) / 2;
            const T3DLongPoint P = Pins->GetItem(i)->Position();
            // A pin counts as right only if it is also right of the symbol's origin, not just of
            // the box's middle.
            const bool Right = P.X > MidX && P.X > 0;
            const bool Upper = P.Y >= MidY;
            // One row for each quarter: left upper, left lower, right upper, right lower. A name
            // stays in its top or bottom line and moves across when its place is taken: a second
            // pin at the right upper finds 5 occupied and takes 3. A fourth name in the same
            // quarter finds nothing and is not drawn.
            static const int Order[4][3] = {{1, 3, 5}, {2, 4, 6}, {5, 3, 1}, {6, 4, 2}};
            const int* Try = Order[(Right ? 2 : 0) + (Upper ? 0 : 1)];
            Slot = 0;
            for (int k = 0; k < 3 && !Slot; ++k)
                if (!Taken[Try[k]])
                    Slot = Try[k];
        }
        if (Slot && !IsBlank(Name)) {
            Taken[Slot] = true;
            C.Font().SetColor(NameColor);
            const Integer W = C.TextWidth(Name);
            const Integer Centre = ARect.Left + (ARect.Right - ARect.Left) / 2;
            const Integer X = Slot <= 2   ? ARect.Left + 1
                              : Slot <= 4 ? Centre - W / 2
                                          : ARect.Right - 1 - W;
            C.TextOut(X, Slot % 2 ? ARect.Top : BottomLine, Name);
            C.Font().SetColor(Before);
        } else if (Slot)
            Taken[Slot] = true;
        if (BracketFound) {
            C.Font().SetColor(clRedCell);
            const Integer W = C.TextWidth(Bracket);
            C.TextOut(ARect.Left + (ARect.Right - ARect.Left - W) / 2,
                      ARect.Top + (BottomLine - ARect.Top) / 2, Bracket);
            C.Font().SetColor(Before);
        }
    }
}

// ---- TCanvasSymbol

TCanvasSymbol::TCanvasSymbol(TDrawControl* ADCt, TCanvas* ACanvas) : FDCt(ADCt)
{
    // A control passed in is only borrowed and must stay alive while this item uses it; otherwise
    // the item creates and owns one.
    if (!FDCt) {
        FOwnDCt = std::make_unique<TDrawControl>(ACanvas, ACanvas);
        FDCt = FOwnDCt.get();
        Set(ds_OwnsDCt, true);
    }
    if (FDCt->Canvas())
        FDrawRect = FDCt->Canvas()->ClipRect();
}

TCanvasSymbol::~TCanvasSymbol() = default;

TCanvas* TCanvasSymbol::Canvas() const
{
    return FDCt ? FDCt->Canvas() : nullptr;
}

void TCanvasSymbol::SetCanvas(TCanvas* Value)
{
    if (FDCt)
        FDCt->SetCanvas(Value);
}

TColor TCanvasSymbol::BackColor() const
{
    return FDCt ? FDCt->BackColor() : clWhite;
}

void TCanvasSymbol::SetBackColor(TColor Value)
{
    if (FDCt)
        FDCt->SetBackColor(Value);
}

// Works on a copy of the type's name text, made at the first call, so the type needs to be loaded
// before; without one the call does nothing. A blank value drops the copy. The symbol box grows to
// take in the text, whose rectangle may have its sides in either order, and does not shrink again
// for a shorter name.
void TCanvasSymbol::SetName(const String& Value)
{
    if (!FNameText) {
        TGdrText* Own =
            FLibType && FLibType->SymbolTexts() ? FLibType->SymbolTexts()->NameText() : nullptr;
        if (!Own)
            return;
        FNameText.reset(Own->Copy());
    }
    if (IsBlank(Value)) {
        FNameText.reset();
        return;
    }
    FNameText->SetTheText(Value);
    TLongRect R;
    if (FNameText->TextRect(FDCt, true, true, R)) {
        FSymbolBox.Left = std::min({FSymbolBox.Left, R.Left, R.Right});
        FSymbolBox.Right = std::max({FSymbolBox.Right, R.Left, R.Right});
        FSymbolBox.Bottom = std::min({FSymbolBox.Bottom, R.Bottom, R.Top});
        FSymbolBox.Top = std::max({FSymbolBox.Top, R.Bottom, R.Top});
    }
    FNameText->SetFixed(true);
}

void TCanvasSymbol::Rotate()
{
    TDrawSymbol::Rotate();
    if (FNameText)
        FNameText->Rotate(900);
}

void TCanvasSymbol::DoMirror()
{
    TDrawSymbol::DoMirror();
    if (!FNameText)
        return;
    // About the symbol's own vertical axis: turned back by the symbol's direction first.
    const double A = -FDirection * M_PI / 1800.0;
    // With direction 900 and the text at (0, 50), turning back gives (50, 0), mirroring (-50, 0)
    // and turning forward (0, -50). This matches the box, whose bottom and top change at that
    // direction.
    const T3DLongPoint P = FNameText->Position();
    const double X = P.X * std::cos(A) - P.Y * std::sin(A);
    const double Y = P.X * std::sin(A) + P.Y * std::cos(A);
    const double Xm = -X;
    const double B = -A;
    FNameText->X = Integer(std::lround(Xm * std::cos(B) - Y * std::sin(B)));
    FNameText->Y = Integer(std::lround(Xm * std::sin(B) + Y * std::cos(B)));
    // The text's angle takes the same route: made relative to the symbol, mirrored, then turned
    // forward again.
    const Integer Rel = NormalizeAngle(Int64(FNameText->Direction()) - FDirection);
    FNameText->SetDirection(Rel);
    FNameText->Mirror(true);
    FNameText->SetDirection(NormalizeAngle(Int64(FNameText->Direction()) + FDirection));
}

// When the type is already held, the base call returns at once but the connections are still
// copied anew, so a changed FShowConns takes effect and earlier changes to the copy are lost.
void TCanvasSymbol::LoadLibType(bool ASuppressErrorMsg)
{
    if (DontLoad())
        return;
    TDrawSymbol::LoadLibType(ASuppressErrorMsg);
    if (!FLibType || FileNotFound() || IsBlank(FLibName))
        return;
    CopyConnections();
}

// Shows a type the caller owns: the flag is set before SetLibType so that no reference is taken,
// and the caller has to keep the type alive while it is shown. The copied name and connections
// belonged to the previous type and are dropped; null leaves the preview empty.
void TCanvasSymbol::ShowLibType(TGdrLibType* AType)
{
    SetNoRefCount(true);
    SetLibType(AType);
    FNameText.reset();
    FConnections.reset();
    if (AType)
        CopyConnections();
}

// Expects a type to be set, which both callers check. Pin text visibility is changed on the copy,
// so the type keeps its own setting.
void TCanvasSymbol::CopyConnections()
{
    FConnections.reset();
    if (FShowConns && FLibType->Connections()) {
        FConnections.reset(FLibType->Connections()->Copy());
        FConnections->SetPinTextVisible(7, true);
        ConnectionsUpdateSymbolBox();
    }
}

// Takes the pins into the box that Draw fits to the cell, so it has to follow SetLibType, which
// resets that box.
void TCanvasSymbol::ConnectionsUpdateSymbolBox()
{
    if (!FConnections)
        return;
    FConnections->ConnectionsMaxRect(FDCt, false, FSymbolBox);
}

void TCanvasSymbol::DrawInto(QImage& AImage)
{
    TCanvas Canvas(&AImage);
    SetCanvas(&Canvas);
    TRect R;
    R.Right = AImage.width();
    R.Bottom = AImage.height();
    SetDrawRect(R);
    Draw();
    // The canvas is local, so the control must let go of it before it is destroyed. Until another
    // canvas is set, Draw does nothing.
    SetCanvas(nullptr);
}

void TCanvasSymbol::Draw()
{
    if (!FDCt || !FDCt->Canvas())
        return;
    // Items that do not load with their name are loaded at their first paint, with error messages
    // suppressed. A symbol that cannot be found shows as a red cell instead.
    if (!LoadEmidiate())
        LoadLibType(true);
    TCanvas& C = *FDCt->Canvas();
    if (FileNotFound()) {
        if (!IsBlank(FLibName))
            FillRect(C, FDrawRect, clRedCell);
        return;
    }
    const TSwitchSaver<bool> Markers(ShowMarkers, false);
    if (!FTransparent)
        FillRect(C, FDrawRect, FDCt->BackColor());
    TDrawSymbol::Draw(FDCt, FDrawRect, FMargin);
    if (!FLibType)
        return;
    // The name and the pins are drawn in the symbol's transform, as the preview set it up.
    FDCt->SetSymbolParms(T3DLongPoint{}, FDirection, Mirror(), HMirror(), d_XY, 1.0, 1.0);
    // The base Draw has already switched its transform off, so it is set up a second time for
    // these parts and needs its own guard.
    const auto Off = qScopeGuard([&] { FDCt->SymbolParmsOff(); });
    if (FNameText) {
        // Plain assignments are enough here and for the pins, since the saver above restores the
        // switch when the method ends.
        ShowMarkers = FShowNameRef;
        FNameText->Draw(FDCt);
    }
    if (FShowConns && FConnections) {
        ShowMarkers = FShowConnsRef;
        FConnections->Draw(FDCt);
    }
}
