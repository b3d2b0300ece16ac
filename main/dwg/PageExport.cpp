/*
 * Writes one document page into the model space of the target drawing. The two block functions
 * hand symbol graphics to ExportLibTypeBlocks under suffixes built from the page position and the
 * symbol's number; ExportPageObjects passes the same position and number to ExportSymbolInsert, so
 * both must walk the symbols in the same order. ExportState carries what the steps share: source
 * and target drawing, draw control, selected layer and current layer handle. The page functions
 * set that handle before they write an entity. A symbol page takes a shorter path of its own,
 * without modes or symbol inserts.
 */
#include "dwg/PageExport.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "dwg/ExchangeHelpers.h"
#include "dwg/ObjectExport.h"
#include "dwg/PictureExport.h"
#include "dwg/SymbolExport.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "model/Arcs.h"
#include "model/DefTexts.h"
#include "model/DrawControl.h"
#include "model/JoinDots.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Hands out the index, not the item, because the lists name their accessors differently (Symbol,
// Line, Items, GetItem). A null list counts as empty, so callers pass a page's list unchecked; a
// null item is still theirs to test.
template <class TList, class F> void ForEach(const TList* List, F&& Do)
{
    for (int I = 0; List && I < List->Count(); ++I)
        Do(I);
}

// An empty name stands for a number outside the list, negative ones included, and for a source
// without layer names.
String LayerName(Integer Lay)
{
    const TStringList* Names = ExportState().Source->LayNames();
    return Names && Lay >= 0 && Lay < Names->Count() ? Names->Strings(Lay) : String();
}

// The seek has to come first: EntityList is asked of the header list after it has been moved to
// the model space block.
TDWGEntityList& ModelSpace()
{
    TBlockHeaderList& Blocks = *ExportState().Target->BlockHeaderList();
    Blocks.SeekModelSpaceBlock();
    return *Blocks.EntityList();
}

// Places the text as it stands: no offset, scale 1, no rotation. Without a frame list its frame is
// written at once, and since NoAttributes is off, the text's type decides whether it becomes an
// attribute.
void WriteText(TDWGEntityList& List, const TGdrText& T, const String& Value, int Index)
{
    ExportText(List, T, Value, false, Index, {}, 1.0, 0, nullptr, false, false);
}

// A copy of a text as a free text holding Value.
void WriteAsFreeText(TDWGEntityList& List, const TGdrText& T, const String& Value, int Index)
{
    // The type is changed on a copy, so the page's own text keeps its type; as a free text the
    // copy is not exported by the rules of its former type.
    std::unique_ptr<TGdrText> Copy(T.Copy());
    Copy->SetTextType(tt_FreeText);
    WriteText(List, *Copy, Value, Index);
}

// The number given to Do is the place in the list of virtuals, and entries that are not symbols
// still use one up: with a symbol at 0 and 2 and something else at 1, Do gets 0 and 2. Block and
// insert of a virtual symbol are matched by this number. The list is created as not owning its
// items.
void SymbolsOf(TDocPage& Page, const std::function<void(TGdrSymbol&, int)>& Do)
{
    TObjectList Virtuals(false);
    Page.GetVirtualsAsSymbols(&Virtuals);
    for (int I = 0; I < Virtuals.Count(); ++I)
        if (auto* S = dynamic_cast<TGdrSymbol*>(Virtuals.Items(I)))
            Do(*S, I);
}

// A dot of 24 segments around a join point where the screen draws one.
void ExportJoinDot(TDWGEntityList& List, const TJoinPoint* Point, TColor Pen, Integer Lay)
{
    if (!JoinNeedsDot(Point, false))
        return;
    const Integer Size = Defs()->DotSize();
    // Whole-number division: a dot size of 25 gives a radius of 12.
    const Integer R = Size / 2;
    const T3DLongPoint C = Point->Position();
    std::vector<TPoint3DDouble> Ring;
    // 25 points in steps of 15 degrees. K % 24 brings the last one back to angle 0, so it equals
    // the first exactly and the ring closes without a rounding gap.
    for (int K = 0; K <= 24; ++K) {
        const double A = 2 * 3.14159265358979323846 * (K % 24) / 24;
        // The offset is rounded before the centre is added, which keeps the ring symmetrical
        // wherever it lies. With R = 5 and K = 3 (45 degrees) both offsets are 3.54 and become 4,
        // so a centre of (100, 200) gives (104, 204).
        Ring.push_back(ToDrawingPoint3D(RoundExport(double(C.X) + std::round(R * std::cos(A))),
                                        RoundExport(double(C.Y) + std::round(R * std::sin(A))),
                                        C.Z));
    }
    // The line width is the dot size over the length divisor, as a whole number with halves going
    // to even: 25 over 10 is 2.5 and becomes 2.
    List.AddPolyline(Ring, {}, ExportColor(Pen), 0,
                     double(RoundExport(double(Size) / ExchangeScale().LengthDivisor)), false,
                     THandleStr(), ExportLayerHandle(Lay, false), Point->Visible());
}

void ExportLineEndDots(TDWGEntityList& List, const TGdrLine& Line)
{
    const TLinePoints* Points = Line.Points();
    // Hidden and non-electrical lines get no dots. The test for an empty list protects the access
    // to point 0 below.
    if (!Line.Electrical() || !Line.Visible() || !Points || Points->Count() == 0)
        return;
    ExportJoinDot(List, Points->Point(0), Line.PenIndex(), Line.Lay());
    // A line with a single point would otherwise get the same dot twice.
    if (Points->Count() > 1)
        ExportJoinDot(List, Points->Point(Points->Count() - 1), Line.PenIndex(), Line.Lay());
}

// The numbers of the page's reference frame, scaled back from the page scale.
void ExportPageRefTexts(TDWGEntityList& List, const TDocPage& Page)
{
    const TPageReference* Ref = Page.PageReference();
    const TDefTexts* DefTexts = ExportState().Source->DefTexts();
    if (!Ref || !DefTexts)
        return;
    // A page scale of 0 counts as 1, as everything below divides by it.
    const double Scale = Page.Scale() != 0 ? Page.Scale() : 1.0;
    const std::pair<const TBasePageRef*, TMainTextType> Parts[] = {{Ref->XRef(), tt_XPageRef},
                                                                   {Ref->YRef(), tt_YPageRef}};
    // The two axes are independent: one that is missing, inactive or without a default text is
    // skipped and the other is still written.
    for (const auto& [Part, Type] : Parts) {
        const TGdrText* Def = DefTexts->GetText(Type);
        if (!Part || !Part->Active() || !Def)
            continue;
        for (int I = 0; I < Part->Number(); ++I) {
            T3DLongPoint Pos;
            String Text;
            Part->GetRefTextAndPos(I, Pos, Text);
            // Each number starts from a fresh copy of the default text, so the division by the
            // scale is applied once and does not build up from one number to the next. At scale 2
            // a height of 25 becomes 12.5 and is rounded to 12.
            std::unique_ptr<TGdrText> T(Def->Copy());
            T->SetTextType(Type);
            T->SetTheText(Text);
            T->SetHeight(RoundExport(T->Height() / Scale));
            T->SetWidth(RoundExport(T->StoredWidth() / Scale));
            Scale3DPoint(Pos, 1 / Scale);
            T->SetPosition(Pos);
            WriteText(List, *T, T->GetPASDisplayText(), I);
        }
    }
}

// A reference-ID list field as one text of its items, the range from a "%[x:n,m]" prefix.
void ExportRefIdDataField(TDataField& Field, TDWGEntityList& List, int Index)
{
    // Zero-based and inclusive; without a usable prefix the whole list is taken.
    int From = 0, To = std::numeric_limits<int>::max();
    const String& Pre = Field.PreStr();
    const int Mark = int(Pre.indexOf(QLatin1Char('%')));
    if (Mark >= 0 && Mark + 1 < Pre.size() && Pre[Mark + 1] == QLatin1Char('[')) {
        int N = -1, M = -1;
        // Skips the percent sign, the bracket and the letter after it: "%[x:3,7]" leaves ":3,7]",
        // and the pair 3, 7 becomes From 2 and To 6, five items. If either number stays negative
        // the full range holds, and a 0 is treated like a 1.
        ParseIndexPair(Pre.mid(Mark + 3), N, M);
        if (N >= 0 && M >= 0) {
            From = std::max(N - 1, 0);
            To = std::max(M - 1, 0);
        }
    }
    // Counted from the first item asked for, as the screen counts: items From to To, no more.
    String Value;
    Field.GetRefIDOrRefRemarksDatafieldValue(From, To, Value, From);
    TGdrText Text(String(), 0, 0, 0, to_LB, clBlack, {0, 0, 0});
    Text.CopyTextParms(&Field, false);
    // At the field's place, where the screen shows the list.
    Text.SetPosition(Field.Position());
    Text.SetTextType(tt_FreeText);
    WriteText(List, Text, Value, Index);
}

// A cable's cores are its own, not its type's (placing one adds a core per wire crossed): its
// block takes the symbol's pins, brought back from where the insert puts them, so that the
// block defines an attribute for each pin text the insert carries.
void TakeOwnPins(TGdrLibType& Block, const TGdrSymbol& S)
{
    if (!S.Connections())
        return;
    // Works on a copy, since the symbol's own pins must stay where they are on the page.
    std::unique_ptr<TConnections> Pins(S.Connections()->Copy());
    const T3DLongPoint Origin{0, 0, 0};
    // Undoes the placement from the outside in: move, rotation, mirrors, then scale. The order
    // matters, because the later steps all work around the origin. For a symbol at (100, 200) with
    // scale 2 and no rotation or mirror, a pin at (130, 250) goes to (30, 50) and then to (15,
    // 25).
    Pins->OffsetConnections({-S.X, -S.Y, -S.Z});
    if (S.Direction() != 0)
        Pins->OffsetRotate(d_XY, -S.Direction(), Origin);
    if (S.VMirrored())
        Pins->MirrorPins(true, Origin);
    if (S.HMirrored())
        Pins->MirrorPins(false, Origin);
    // The test for a positive scale also keeps the division away from 0.
    if (S.IOScale() > 0 && S.IOScale() != 1.0)
        Pins->ScaleConnections(1 / S.IOScale(), Origin);
    Pins->SetSymbol(&Block);
    // The block's old pins are freed here and its pointer is stale until the next line, so nothing
    // may use the block's connections in between. The release then gives the new pins to the
    // block.
    delete Block.Connections();
    Block.SetConnections(Pins.release());
}

} // namespace

// Position and N must be the pair that ExportPageObjects later passes with the insert of the same
// virtual symbol. Symbols without a library type define no block.
void ExportVirtualSymbolBlocks(TDocPage& Page, int Position)
{
    SymbolsOf(Page, [&](TGdrSymbol& S, int N) {
        if (S.LibType())
            ExportLibTypeBlocks(*S.LibType(), VirtualBlockSuffix(Position, N), &Page);
    });
}

void ExportStretchedSymbolBlocks(TDocPage& Page, int Position)
{
    const TSymbols* Symbols = Page.Symbols();
    ForEach(Symbols, [&](int N) {
        TGdrSymbol* S = Symbols->Symbol(N);
        if (!S || !S->LibType() || !IsCableOrJoinedSignal(*S))
            return;
        // The cable's own stretched graphics: its type exploded with its stretch into an emptied
        // copy. The copy's data fields go too, else every field came twice (kept and exploded).
        const std::unique_ptr<TGdrLibType> Copy(S->LibType()->Copy());
        // Each list is freed and its pointer cleared at once, so that the explosion below adds to
        // an empty copy and finds no pointer to freed objects.
        delete Copy->Lines();
        Copy->SetLines(nullptr);
        delete Copy->Texts();
        Copy->SetTexts(nullptr);
        delete Copy->Arcs();
        Copy->SetArcs(nullptr);
        if (TDataFields* Fields = Copy->DataFields())
            Fields->FreeObjects();
        // Exploded at the origin without rotation or mirroring, because the insert brings the
        // placement; the stretch offset and the symbol's own pen width and colour go into the
        // block.
        S->LibType()->Explode(Copy.get(), {0, 0, 0}, 0, 0, false, false, d_XY, 0.0, 0.0,
                              S->GetStrechOffset(), S->AltPenWidth(), S->AltPenIndex());
        // Has to come before the blocks are written, as the attribute definitions come from the
        // pins the copy holds then.
        TakeOwnPins(*Copy, *S);
        ExportLibTypeBlocks(*Copy, StretchedBlockSuffix(Position, N), &Page);
    });
}

// The draw control is shared by all pages of an export, so display size, divisors and reference
// IDs are set anew before a page's texts are read.
void PrepareDrawControlForPage(TDrawControl& DC, const TDocPage& Page, const TDrawing& Drawing)
{
    DC.SetParms(TRect{0, 0, 15, 15}, Page.DisplaySize(), false, true);
    // Measures stay in document units.
    DC.SetDivX(1);
    DC.SetDivY(1);
    DC.SetDivXNoScale(1);
    DC.SetDivYNoScale(1);
    DC.SetFullExclConcat(Drawing.FullExclConcat());
    DC.GetReferenceIDs(Page.ReferenceID(), Page.Lines());
}

// Mode 1 puts the page on the layer named after its page number. Modes 3 and 4 use the selected
// layer and write just the objects lying on it, mode 4 without the symbols. Other modes write the
// whole page with no current layer handle.
void ExportPageObjects(TDocPage& Page, int Mode, int Position)
{
    TExportState& E = ExportState();
    if (E.DrawControl && E.Source)
        PrepareDrawControlForPage(*E.DrawControl, Page, *E.Source);
    // Cleared first, or a mode that sets no handle would go on with the layer of the page before.
    E.CurrentLayerHandle.clear();
    if (Mode == 1)
        E.CurrentLayerHandle = E.Target->LayerList()->FindByName(Page.PageNumber());
    else if (Mode == 3 || Mode == 4)
        E.CurrentLayerHandle = E.Target->LayerList()->FindByName(E.SelectedLayer);
    TDWGEntityList& List = ModelSpace();
    const double PageScale = Page.Scale();
    const TSymbols* Symbols = Page.Symbols();
    const TLines* Lines = Page.Lines();
    const TArcs* Arcs = Page.Arcs();
    const TTexts* Texts = Page.Texts();
    if (Mode == 3 || Mode == 4) {
        // Objects hold a layer number while the selection is a name, so the comparison goes
        // through the source's layer names.
        auto OnLayer = [&](Integer Lay) { return LayerName(Lay) == E.SelectedLayer; };
        if (Mode == 3)
            ForEach(Symbols, [&](int N) {
                if (TGdrSymbol* S = Symbols->Symbol(N); S && OnLayer(S->Lay())) {
                    ExportSymbolInsert(List, S, PageScale, Position, N, false);
                    ExportReferenceSymbol(List, S, Page);
                }
            });
        ForEach(Lines, [&](int I) {
            if (TGdrLine* L = Lines->Line(I); L && OnLayer(L->Lay()))
                ExportLine(List, *L, false);
        });
        ForEach(Arcs, [&](int I) {
            if (TArc* A = Arcs->Arc(I); A && OnLayer(A->Lay()))
                ExportArc(List, *A, false);
        });
        ForEach(Texts, [&](int I) {
            if (TGdrText* T = Texts->Items(I); T && OnLayer(T->Lay()))
                WriteText(List, *T, T->GetPASDisplayText(), I);
        });
        // The layer modes end here: pictures, virtual symbols, reference frame numbers, line end
        // dots, data fields and page headers belong to the whole-page export.
        return;
    }
    const TExtObjs* Pictures = Page.Pictures();
    ForEach(Pictures, [&](int I) {
        if (TExtObj* P = Pictures->Items(I))
            ExportPicture(List, *P, false);
    });
    SymbolsOf(Page, [&](TGdrSymbol& S, int N) {
        ExportSymbolInsert(List, &S, PageScale, Position, N, true);
    });
    ExportPageRefTexts(List, Page);
    ForEach(Lines, [&](int I) {
        if (TGdrLine* L = Lines->Line(I)) {
            ExportLine(List, *L, false);
            ExportLineEndDots(List, *L);
        }
    });
    ForEach(Texts, [&](int I) {
        if (TGdrText* T = Texts->Items(I))
            WriteText(List, *T, T->GetPASDisplayText(), I);
    });
    const TDataFields* Fields = Page.DataFields();
    ForEach(Fields, [&](int I) {
        TDataField* F = Fields->GetItem(I);
        if (!F)
            return;
        // Three kinds of field: pictures, reference-ID lists, and plain text for every other
        // number. A return leaves the lambda, so it ends this field and not the loop.
        switch (F->DataNo()) {
        case 36:
        case 15:
        case 19:
            ExportDataFieldPicture(List, *F, false);
            return;
        case 14:
        case 17:
        case 311:
            ExportRefIdDataField(*F, List, I);
            return;
        default:
            // Tests the data and not the display text: a field set to show its text on data is
            // dropped when the data is blank, whatever its display text holds.
            if (F->ShowTextOnData() && IsBlank(F->GetPASDataText()))
                return;
            WriteAsFreeText(List, *F, F->GetPASDisplayText(), I);
        }
    });
    ForEach(Arcs, [&](int I) {
        if (TArc* A = Arcs->Arc(I))
            ExportArc(List, *A, false);
    });
    // The page headers are not in the page's symbol list, hence -1 for the number.
    ExportSymbolInsert(List, Page.GetPageHeaders(1), PageScale, Position, -1, false);
    ExportSymbolInsert(List, Page.GetPageHeaders(2), PageScale, Position, -1, false);
    ForEach(Symbols, [&](int N) {
        ExportSymbolInsert(List, Symbols->Symbol(N), PageScale, Position, N, false);
        ExportReferenceSymbol(List, Symbols->Symbol(N), Page);
    });
}

void ExportSymbolPageObjects(TDocPage& Page)
{
    ExportState().CurrentLayerHandle.clear();
    TDWGEntityList& List = ModelSpace();
    const TExtObjs* Pictures = Page.Pictures();
    ForEach(Pictures, [&](int I) {
        if (TExtObj* P = Pictures->Items(I))
            ExportPicture(List, *P, false);
    });
    const TLines* Lines = Page.Lines();
    ForEach(Lines, [&](int I) {
        if (TGdrLine* L = Lines->Line(I))
            ExportLine(List, *L, false);
    });
    const TTexts* Texts = Page.Texts();
    ForEach(Texts, [&](int I) {
        if (TGdrText* T = Texts->Items(I))
            WriteText(List, *T, T->GetPASDisplayText(), I);
    });
    const TDataFields* Fields = Page.DataFields();
    ForEach(Fields, [&](int I) {
        // Every field goes out as text here, with no special case for picture or list numbers as
        // on a normal page.
        if (TDataField* F = Fields->GetItem(I))
            WriteAsFreeText(List, *F, F->GetPASDisplayText(), I);
    });
    const TArcs* Arcs = Page.Arcs();
    ForEach(Arcs, [&](int I) {
        if (TArc* A = Arcs->Arc(I))
            ExportArc(List, *A, false);
    });
    const TSymbolTexts* Names = Page.SymbolTexts();
    ForEach(Names, [&](int I) {
        // Symbol texts and the pin texts below are written with their stored text, not the display
        // text used for the page's other texts.
        if (TGdrText* T = Names->Items(I))
            WriteAsFreeText(List, *T, T->TheText(), I);
    });
    const TConnections* Cons = Page.Connections();
    ForEach(Cons, [&](int I) {
        const TConnection* C = Cons->GetItem(I);
        // A null connection yields a null list, which ForEach skips. The index K starts again at 0
        // for each connection.
        const TPinTexts* Pins = C ? C->PinTexts() : nullptr;
        ForEach(Pins, [&](int K) {
            if (TGdrText* T = Pins->Items(K))
                WriteAsFreeText(List, *T, T->TheText(), K);
        });
    });
}
