/*
 * Writes library types as blocks and placed symbols as inserts of these blocks. The two sides meet
 * in the block-name table of the export state: ExportLibTypeBlock enters a handle under a name
 * made from type, state and suffix, and the insert functions look up the same name. Blocks
 * therefore have to be written before their inserts and with the same suffix, or the symbol is
 * left out without a warning. The block holds the graphics and the text definitions, while the
 * values shown are written with each insert.
 */
#include "dwg/SymbolExport.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "dwg/ACadMap.h"
#include "dwg/ExchangeHelpers.h"
#include "dwg/ObjectExport.h"
#include "dwg/PictureExport.h"
#include "model/Arcs.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <cmath>

namespace {

// Pi / 180, as AddInsert gets its rotation in radians.
constexpr double DegToRad = 0.017453292519943295;

// A null list counts as an empty one, so callers pass lists that may be missing and use nullptr to
// leave a pass out.
template <class TList, class F> void ForEach(const TList* List, F&& Do)
{
    for (int I = 0; List && I < List->Count(); ++I)
        Do(I);
}

// True when the field shows its text only with data and the text is no more than its prefix, which
// means there is no data to show.
bool ShownOnlyWithPrefix(TDataField& F)
{
    return F.ShowTextOnData() && F.GetPASDisplayText() == F.PreStr();
}

String DisplayText(TGdrText& T)
{
    // Name texts are formed with the export's drawing context, so that context must already be set
    // to the page whose symbols are being written.
    if (auto* Name = dynamic_cast<TNameText*>(&T))
        return Name->GetPASDisplayText(ExportState().DrawControl, true);
    return T.GetPASDisplayText();
}

// The texts of an insert that have a line break (MultiLine) or have none.
void ExportSymbolInsertTexts(TDWGEntityList& List, TGdrSymbol& Symbol, const T3DLongPoint& At,
                             bool MultiLine, TPLineObjList* Frames, bool NoAttributes)
{
    // "^" marks a line break, and a text whose kind does not fit the pass is skipped: "A^B" is
    // written with MultiLine true, "AB" with false. Two calls, one with each value, thus write
    // each text once.
    auto Write = [&](TGdrText& T, const String& Value, int Index, double Scale, int Rotation) {
        if (Value.contains(QLatin1Char('^')) == MultiLine)
            ExportText(List, T, Value, false, Index, At, Scale, Rotation, Frames, NoAttributes,
                       false);
    };
    const TSymbolTexts* Names = Symbol.SymbolTexts();
    ForEach(Names, [&](int I) {
        if (TGdrText* T = Names->Items(I))
            Write(*T, DisplayText(*T), I, 1.0, 0);
    });
    const TDataFields* Fields = Symbol.DataFields();
    ForEach(Fields, [&](int I) {
        TDataField* F = Fields->GetItem(I);
        if (F && StateMatches(Symbol.State(), F) && !ShownOnlyWithPrefix(*F))
            Write(*F, F->GetPASDisplayText(), I, Symbol.IOScale(), int(Symbol.Direction()));
    });
    const TConnections* Cons = Symbol.Connections();
    ForEach(Cons, [&](int I) {
        const TConnection* C = Cons->GetItem(I);
        const TPinTexts* Pins = C ? C->PinTexts() : nullptr;
        ForEach(Pins, [&](int K) {
            if (TGdrText* T = Pins->Items(K))
                Write(*T, T->GetPASDisplayText(), I, 1.0, 0);
        });
    });
}

} // namespace

// Objects of other kinds, and a null pointer, give 0 and so count as drawn in every state.
int ObjectState(const TMainObject* Obj)
{
    if (const auto* L = dynamic_cast<const TGdrLine*>(Obj))
        return L->State();
    if (const auto* T = dynamic_cast<const TGdrText*>(Obj))
        return T->State();
    if (const auto* A = dynamic_cast<const TArc*>(Obj))
        return A->State();
    return 0;
}

bool StateMatches(int State, const TMainObject* Obj)
{
    // An object of state 2 is drawn only in state 2, one of state 0 in all of them. The block for
    // state 0 therefore holds just the objects without a state of their own.
    const int S = ObjectState(Obj);
    return S == 0 || S == State;
}

void ExportLibTypeBlock(TGdrLibType& LibType, int State, const String& Suffix)
{
    TExportState& E = ExportState();
    TACADDrawing& Target = *E.Target;
    const String Name = LibTypeBlockName(*E.Source, LibType, State, Suffix);
    const THandleStr Handle = Target.AddBlock(Name, LibType.Title(), ToDrawingPoint3D(0, 0, 0));
    // This entry is what ExportSymbolInsert and ExportReferenceSymbol find the block by; without
    // it the block would exist but never be inserted.
    E.BlockNames.InsertWideString(Handle, Name);
    TDWGEntityList& List = *Target.BlockHeaderList()->EntityList();
    // A reference type's block gets no name or pin texts: both lists are replaced by nullptr
    // further down.
    const bool Reference = LibType.SymbolType1() == st_Reference;
    auto Text = [&](TGdrText& T, const String& Value, int Index, bool NoAttributes) {
        ExportText(List, T, Value, true, Index, {}, 1.0, 0, nullptr, NoAttributes, false);
    };
    const TLines* Lines = LibType.Lines();
    ForEach(Lines, [&](int I) {
        if (TGdrLine* L = Lines->Line(I); L && StateMatches(State, L))
            ExportLine(List, *L, true);
    });
    const TTexts* Texts = LibType.Texts();
    ForEach(Texts, [&](int I) {
        if (TGdrText* T = Texts->Items(I); T && StateMatches(State, T))
            Text(*T, T->GetPASDisplayText(), I, false);
    });
    const TArcs* Arcs = LibType.Arcs();
    ForEach(Arcs, [&](int I) {
        if (TArc* A = Arcs->Arc(I); A && StateMatches(State, A))
            ExportArc(List, *A, true);
    });
    const TSymbolTexts* Names = Reference ? nullptr : LibType.SymbolTexts();
    ForEach(Names, [&](int I) {
        if (TGdrText* T = Names->Items(I); T && StateMatches(State, T))
            Text(*T, T->GetPASDisplayText(), I, false);
    });
    const TDataFields* Fields = LibType.DataFields();
    ForEach(Fields, [&](int I) {
        TDataField* F = Fields->GetItem(I);
        if (!F || !StateMatches(State, F))
            return;
        // These fields show a picture instead of a text, so they are drawn into the block and
        // leave no text definition.
        if (F->DataNo() == 36 || F->DataNo() == 15 || F->DataNo() == 19) {
            ExportDataFieldPicture(List, *F, true);
            return;
        }
        // The code, not its value: the inserts' attributes carry the values.
        Text(*F, F->GetPASDataText(), I, !F->Visible());
    });
    const TConnections* Cons = Reference ? nullptr : LibType.Connections();
    ForEach(Cons, [&](int I) {
        const TConnection* C = Cons->GetItem(I);
        const TPinTexts* Pins = C ? C->PinTexts() : nullptr;
        ForEach(Pins, [&](int K) {
            if (TGdrText* T = Pins->Items(K); T && StateMatches(State, T))
                Text(*T, T->GetPASDisplayText(), I, !C->Visible());
        });
    });
    // Has to follow the last entity, since it closes the block.
    List.MarkBlockEnd();
}

bool StateUsedOnPage(const TDocPage& Page, const TGdrLibType& LibType, int State)
{
    // Types are compared by library name and not by address, so a symbol with its own copy of the
    // type counts as well.
    auto Shows = [&](const TGdrSymbol* S) {
        return S && S->LibType() && S->LibType()->LibName() == LibType.LibName() &&
               S->State() == State;
    };
    if (Shows(Page.GetPageHeaders(1)) || Shows(Page.GetPageHeaders(2)))
        return true;
    const TSymbols* Symbols = Page.Symbols();
    for (int I = 0; Symbols && I < Symbols->Count(); ++I)
        if (Shows(Symbols->Symbol(I)))
            return true;
    return false;
}

void ExportLibTypeBlocks(TGdrLibType& LibType, const String& Suffix, const TDocPage* Page)
{
    std::vector<Integer> States;
    LibType.GetStates(States);
    // The base block is written even if no symbol shows state 0; state 0 is skipped in the loop so
    // that it is not written twice.
    ExportLibTypeBlock(LibType, 0, Suffix);
    const TDrawing* Source = ExportState().Source;
    for (const Integer S : States) {
        if (S == 0)
            continue;
        // Further states cost a block each, so only those in use get one. Without a page the
        // search goes through the project and stops at the first page that shows the state.
        bool Used = false;
        if (Page)
            Used = StateUsedOnPage(*Page, LibType, S);
        else
            for (int I = 0; !Used && Source->Pages() && I < Source->Pages()->Count(); ++I)
                Used = Source->Pages()->Page(I) &&
                       StateUsedOnPage(*Source->Pages()->Page(I), LibType, S);
        if (Used)
            ExportLibTypeBlock(LibType, S, Suffix);
    }
}

void ExportSymbolInsert(TDWGEntityList& EntityList, TGdrSymbol* Symbol, double PageScale,
                        int PageIndex, int Index, bool Virtual)
{
    if (!Symbol || !Symbol->LibType())
        return;
    TExportState& E = ExportState();
    T3DLongPoint At = Symbol->Position();
    double XScale = Symbol->IOScale(), YScale = Symbol->IOScale();
    // A page header has to come out independent of the page scale, so size and position are both
    // divided by it: at a PageScale of 0.5 the factor is 2 and an X of 1000 becomes 2000. A scale
    // of 0 is left alone to avoid the division.
    if (Symbol->SymbolType1() == st_Head && PageScale != 0) {
        XScale = YScale = 1 / PageScale;
        At = {RoundExport(At.X / PageScale), RoundExport(At.Y / PageScale),
              RoundExport(At.Z / PageScale)};
    }
    // A state the type cannot show is put right in the model, as drawing it does.
    if (Symbol->State() > 0 && !Symbol->HasStates())
        Symbol->SetState(0);
    // Mirroring is a negative factor on one axis. It comes after the header case, which overwrites
    // both factors and would lose the sign.
    if (Symbol->VMirrored())
        XScale = -XScale;
    if (Symbol->HMirrored())
        YScale = -YScale;
    // Cable symbols and joined signals have a block for each placement, and their suffix takes
    // precedence over the virtual one. PageIndex and Index must be the numbers the block was
    // written with.
    String Suffix;
    if (IsCableOrJoinedSignal(*Symbol))
        Suffix = StretchedBlockSuffix(PageIndex, Index);
    else if (Virtual)
        Suffix = VirtualBlockSuffix(PageIndex, Index);
    const THandleStr Block = E.BlockNames.GetWideString(
        LibTypeBlockName(*E.Source, *Symbol->LibType(), Symbol->State(), Suffix));
    if (Block.isEmpty())
        return;
    // With Follow set the insert announces attributes, which opens a sequence that MarkAttrSeqEnd
    // has to close even if no text was written.
    const bool Follow = Symbol->SymbolTexts() != nullptr;
    EntityList.AddInsert(Block, ToDrawingPoint3D(At.X, At.Y, At.Z), XScale, YScale,
                         double(Symbol->Direction()) / ExchangeScale().AngleDivisor * DegToRad,
                         ExportLayerHandle(Symbol->Lay(), false), Follow, Symbol->Visible());
    const bool FreeTexts = E.Map && E.Map->AttribsAsFreeTexts;
    // Frames are only collected while the attributes are written, because a polyline between them
    // would break the sequence. They are drawn after its end.
    TPLineObjList Frames;
    // An insert without following attributes takes its texts as plain texts: an attribute there
    // would break the sequence and stop the whole export.
    if (!FreeTexts)
        ExportSymbolInsertTexts(EntityList, *Symbol, At, false, &Frames, !Follow);
    if (Follow)
        EntityList.MarkAttrSeqEnd();
    WriteFramePolylines(EntityList, Frames, !Symbol->Visible());
    // Texts with line breaks wait until the sequence is closed and bring no frame list along.
    ExportSymbolInsertTexts(EntityList, *Symbol, At, true, nullptr, false);
    if (FreeTexts)
        ExportSymbolInsertTexts(EntityList, *Symbol, At, false, nullptr, true);
}

void ExportReferenceSymbol(TDWGEntityList& EntityList, TGdrSymbol* Symbol, const TDocPage& Page)
{
    TReference* Ref = Symbol ? Symbol->Reference() : nullptr;
    if (!Ref || !Ref->LibType())
        return;
    const TExportState& E = ExportState();
    const double XScale = Symbol->VMirrored() ? -Symbol->IOScale() : Symbol->IOScale();
    const double YScale = Symbol->HMirrored() ? -Symbol->IOScale() : Symbol->IOScale();
    T3DLongPoint At = Symbol->Position();
    // The insert leaves the symbol's place on one axis only: with a vertical main reference X
    // moves to the reference column and Y stays, otherwise Y moves to the row and X stays. Without
    // a page reference it remains at the symbol.
    if (const TPageReference* Frame = Page.PageReference()) {
        if (Frame->MainRef() == mr_Vertical) {
            if (Frame->YRef())
                At.X = Frame->YRef()->RefPosition();
        } else if (Frame->XRef()) {
            At.Y = Frame->XRef()->RefPosition();
        }
    }
    // Looked up with state 0 and no suffix, so the base block of the reference type must have been
    // written.
    const THandleStr Block =
        E.BlockNames.GetWideString(LibTypeBlockName(*E.Source, *Ref->LibType(), 0, String()));
    // No block, no insert: an empty block reference would be an invalid entity.
    if (Block.isEmpty())
        return;
    EntityList.AddInsert(Block, ToDrawingPoint3D(At.X, At.Y, At.Z), XScale, YScale,
                         double(Ref->Direction()) / ExchangeScale().AngleDivisor * DegToRad,
                         ExportLayerHandle(Symbol->Lay(), false), false, Symbol->Visible());
    const TRefTextList* Texts = Ref->RefType() != rt_None ? Ref->RefTextListObject() : nullptr;
    // The reference texts are numbered from 1 to 3, and a missing one is passed over.
    for (int I = 1; Texts && I <= 3; ++I)
        if (TGdrText* T = Texts->GetAIORefText(I))
            // Texts after an insert without attributes stay plain texts.
            ExportText(EntityList, *T, T->GetPASDisplayText(), false, I, Ref->IOPosition(), 1.0,
                       int(Symbol->Direction()), nullptr, true, false);
}
