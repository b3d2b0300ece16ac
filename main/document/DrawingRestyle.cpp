// Applying the project's basic line and text settings to every page: each changed object is
// recorded as an undo item in one group of the operation.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/ProjectUndo.h"
#include "document/RefFrame.h"
#include "model/DefTexts.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <cmath>

namespace {

// Stands for an underline in the stroke font, which draws none.
constexpr QChar UnderlineMark(0x00BB);

// What the restyling operations set on a text.
struct TTextLook {
    // The order of these fields matters: LookOf fills the struct by position, so a field that is
    // moved or inserted here has to be moved or inserted there too.
    Integer FontNo = 0;
    bool Proportional = false;
    TColor Pen = 0;
    Integer Height = 0;
    Integer Width = 0;
    bool Bold = false;
    bool Italic = false;
    TTextOutLine Outline{};
    bool Underline = false;
    bool Visible = true;
    // The comparison covers each field, and the restyling methods use it to skip texts that
    // already match. A property added here but not to SetLook would be compared without ever being
    // applied.
    bool operator==(const TTextLook&) const = default;
};

TTextLook LookOf(const TGdrText& T)
{
    // Takes the stored width rather than a computed one, so that it is compared with the value
    // SetLook writes.
    return {T.FontNo(), T.Proportional(), T.PenIndex(),    T.Height(),    T.StoredWidth(),
            T.Bold(),   T.Italic(),       T.TextOutLine(), T.Underline(), T.Visible()};
}

void SetLook(TGdrText& T, const TTextLook& L)
{
    T.SetFontNo(L.FontNo);
    T.SetProportional(L.Proportional);
    T.SetPenIndex(L.Pen);
    T.SetHeight(L.Height);
    T.SetWidth(L.Width);
    T.SetBold(L.Bold);
    T.SetItalic(L.Italic);
    T.SetTextOutLine(L.Outline);
    T.SetUnderline(L.Underline);
    T.SetVisible(L.Visible);
}

// The pages a text setting reaches: the current page only, or every page; diagrams only.
template <class F> void ForSchematicPages(const TDocPages& APages, int ACurrent, F&& AVisit)
{
    // ACurrent is a zero-based index and a negative value means no restriction. If the current
    // page is not a schematic, nothing is visited.
    for (int I = 0; I < APages.Count(); ++I)
        if (TDocPage* P = APages.Page(I);
            P && (ACurrent < 0 || I == ACurrent) && P->NormalOrPowerSchematic())
            AVisit(*P);
}

template <class F> void ForEachLine(const TDocPages& APages, F&& AVisit)
{
    // The visitor also receives the page, because an undo record needs it along with the line.
    for (int I = 0; I < APages.Count(); ++I)
        if (TDocPage* P = APages.Page(I); P && P->Lines())
            for (int L = 0; L < P->Lines()->Count(); ++L)
                if (TGdrLine* Line = P->Lines()->Line(L))
                    AVisit(*P, *Line);
}

template <class F> void ForEachSymbol(const TDocPage& P, F&& AVisit)
{
    if (P.Symbols())
        for (int I = 0; I < P.Symbols()->Count(); ++I)
            if (TGdrSymbol* S = P.Symbols()->Symbol(I))
                AVisit(*S);
}

template <class F> void ForEachText(TTexts* ATexts, F&& AVisit)
{
    // The list itself may be null, so callers can pass a page's texts or data fields without
    // testing them first.
    if (ATexts)
        for (int I = 0; I < ATexts->Count(); ++I)
            if (TGdrText* T = ATexts->Items(I))
                AVisit(T);
}

bool LineSelected(int AAction, const TGdrLine& L)
{
    // Frames are excluded explicitly from action 0 so that they are reached through action 1. The
    // selections can overlap: a jumper link that is also an arc line matches both 2 and 3. An
    // unknown action selects nothing, so the caller reports 0 changes.
    const bool Frame = L.LineObjectType() == ot_RefFrame;
    switch (AAction) {
    case 0:
        return L.Electrical() && !L.JumperLink() && !L.WithOutWireNo() && !Frame;
    case 1:
        return Frame;
    case 2:
        return L.ArcLine();
    case 3:
        return L.JumperLink();
    case 4:
        return L.Electrical() && !L.JumperLink() && L.WithOutWireNo();
    default:
        return false;
    }
}

// The texts of one symbol that a template of ATextType restyles.
template <class F>
void SymbolTextsOfType(TGdrSymbol& S, TMainTextType ATextType, const TObjectTypeSet& ATypes,
                       F&& AVisit)
{
    // The type filter applies to symbol texts, pin texts and single references. Signal and multi
    // references are chosen by symbol or reference type alone and ignore ATypes.
    const bool OfTypes = ATypes.Contains(S.SymbolObjectType());
    const TReference* Ref = S.Reference();
    // The range tests here and for pins rely on the order of the enumerators; a text type inserted
    // between the bounds would be treated as belonging to the group. AVisit may be handed null, so
    // the visitor has to test for it.
    if (ATextType >= tt_SymbolName && ATextType <= tt_SymbolFunction) {
        if (OfTypes && S.SymbolTexts())
            AVisit(S.SymbolTexts()->GetSymbText(ATextType));
    } else if (ATextType >= tt_PinName && ATextType <= tt_PinDescription) {
        if (OfTypes && S.Connections())
            for (int I = 0; I < S.Connections()->Count(); ++I)
                if (TConnection* C = S.Connections()->GetItem(I);
                    C && C->Visible() && C->PinTexts())
                    AVisit(C->PinTexts()->GetPinText(ATextType));
    } else if (ATextType == tt_SignalRef) {
        if (S.SymbolType1() == st_Signal && Ref && Ref->RefType() == rt_SignalRef)
            AVisit(Ref->RefTextObject());
        // A bus bar carries its signal references on its connections, so these are searched one by
        // one instead of the symbol's own reference.
        if (S.SymbolType1() == st_BusBar && S.Connections())
            for (int I = 0; I < S.Connections()->Count(); ++I)
                if (TConnection* C = S.Connections()->GetItem(I);
                    C && C->Reference() && C->Reference()->RefType() == rt_SignalRef)
                    AVisit(C->Reference()->RefTextObject());
    } else if (ATextType == tt_SingleRef) {
        if (OfTypes && Ref && (Ref->RefType() == rt_SingleRef || Ref->RefType() == rt_MasterRef))
            AVisit(Ref->RefTextObject());
    } else if (ATextType == tt_MultiRef) {
        // The texts of a fixed multi reference are numbered from 1, and all three are visited.
        if (Ref && Ref->RefType() == rt_FixedMultiRef)
            if (const TRefTextList* L = Ref->RefTextListObject())
                for (Integer I = 1; I <= 3; ++I)
                    AVisit(L->GetAIORefText(I));
    }
}

// Height and width of the template on a page of AScale; ERangeError naming the page when one
// leaves what a text can hold.
struct TScaledSize {
    Integer Height;
    Integer Width;
};

TScaledSize ScaledSize(const TGdrText& ATemplate, const TDocPage& P)
{
    // A page without a scale keeps the template's sizes.
    const double Scale = P.Scale() > 0 ? P.Scale() : 1.0;
    // Dividing by the scale enlarges the stored size on a page with a scale below 1: height 25 at
    // 0.5 becomes 50. In the default rounding mode halves go to the even number, so 25 at scale 2
    // gives 12.5 and then 12.
    const double H = std::nearbyint(ATemplate.Height() / Scale);
    const double W = std::nearbyint(ATemplate.StoredWidth() / Scale);
    if (!(H >= 0 && H <= 65535 && W >= 0 && W <= 65535))
        throw ERangeError(QStringLiteral("The text size %1 / %2 at scale %3 of page %4 is out of "
                                         "range")
                              .arg(ATemplate.Height())
                              .arg(ATemplate.StoredWidth())
                              .arg(Scale)
                              .arg(P.PageNumber()));
    // The conversion comes after the range check because converting a double that Integer cannot
    // hold is undefined.
    return {Integer(H), Integer(W)};
}

String WithoutUnderlineMarks(String AText)
{
    // Removes each occurrence wherever it stands in the text, not just an enclosing pair.
    return AText.remove(UnderlineMark);
}

// The text of frames, clouds and measures after a change of font or underline: the stroke font
// shows an underline by enclosing the text in marks.
void MarkUnderline(TGdrText& T, const TTextLook& ABefore, const TGdrText& ATemplate)
{
    const auto Enclose = [&] {
        // Tests the text's new font, so the look must have been set before MarkUnderline is
        // called.
        if (T.FontNo() == 0 && ATemplate.Underline())
            T.SetTheText(UnderlineMark + T.TheText() + UnderlineMark);
    };
    if (ABefore.FontNo != T.FontNo()) {
        if (T.FontNo() != 0)
            T.SetTheText(WithoutUnderlineMarks(T.TheText()));
        else
            Enclose();
    }
    if (ABefore.Underline != T.Underline()) {
        // Removing marks before enclosing again keeps a single pair when font and underline change
        // together. Going from font 2 without underline to font 0 with it, the font step already
        // encloses the text; without this removal the marks would be doubled.
        T.SetTheText(WithoutUnderlineMarks(T.TheText()));
        Enclose();
    }
}

} // namespace

int TDrawing::ChangeLineData(int AAction, TObject* AUndoList, Integer AColor, Integer AWidth,
                             TLineStyle ALineStyle)
{
    TUndoGroupRecorder Undo(AUndoList, "ChangeLineData");
    int Changed = 0;
    const TColor Color(AColor);
    ForEachLine(*FPages, [&](TDocPage& P, TGdrLine& L) {
        if (!LineSelected(AAction, L))
            return;
        // Action 2 leaves the line style alone, so the style is neither compared nor set for it.
        const bool StyleToo = AAction != 2;
        if (L.PenIndex() == Color && L.PenWidth() == AWidth &&
            (!StyleToo || L.LineStyle() == ALineStyle))
            return;
        // Recorded ahead of the setters so that the copy can still hold the old pen, width and
        // style. Lines that already match have returned by now and are neither recorded nor
        // counted.
        Undo.RecordChange(&P, &L, [&] { return std::unique_ptr<TObject>(L.Copy()); });
        L.SetPenIndex(Color);
        L.SetPenWidth(AWidth);
        if (StyleToo)
            L.SetLineStyle(ALineStyle);
        ++Changed;
    });
    Undo.Finish();
    return Changed;
}

void TDrawing::TakeFirstTextStandard(TGdrSymbol& ASymbol, TGdrText& AText) const
{
    // A text still standing exactly at the symbol's position counts as not yet placed; any other
    // position is kept, and so is the look apart from visibility.
    const TMainTextType Type = AText.TextType();
    const T3DLongPoint At = ASymbol.Position();
    // A text the library placed was sized for its place (a panel module's turned texts along
    // its side): only the project's choice to show it applies.
    const bool Placed = AText.Position() != At;
    if (const TGdrText* Def = FDefTexts ? FDefTexts->GetText(Type) : nullptr) {
        TTextLook Look = Placed ? LookOf(AText) : LookOf(*Def);
        if (!Placed) {
            // The text keeps its colour; the standard's size applies only where it names one.
            Look.Pen = AText.PenIndex();
            if (Look.Height == 0)
                Look.Height = AText.Height();
            // A width is kept only for font 0; for other fonts it is reset to 0, as ChangeTextData
            // does too.
            if (Look.FontNo != 0)
                Look.Width = 0;
        }
        // Both the template and the project's list must allow the text. A type outside the list is
        // governed by the template alone, and the bounds are tested first so that the index is
        // never out of range.
        Look.Visible = Def->Visible() && (Type < 0 || Type >= Integer(VisibleTexts.size()) ||
                                          VisibleTexts[std::size_t(Type)]);
        SetLook(AText, Look);
    }
    // Reached even when there is no template: an unplaced text then keeps its look but is still
    // positioned.
    const TSymbolTexts* Texts = ASymbol.SymbolTexts();
    if (!Texts || Placed)
        return;
    // The box is refreshed before it is read, since the placement below depends on its current
    // edges.
    ASymbol.UpdateSymbolBox();
    const TLongRect& Box = ASymbol.SymbolBox();
    // For example, height 25 is 2.5 mm and gives a gap of 500, which is 0.5 mm.
    const Integer Gap = AText.Height() * 20; // a fifth of its height (0.1 mm to 1/1000 mm)
    const TGdrText* Name = Texts->NameText();
    const bool Named = Name && Name->Visible() && !Name->TheText().trimmed().isEmpty();
    // Y decreases downwards and the box is relative to the symbol's position. With the symbol at
    // 10000, a lower edge of -3000 and a gap of 500, Top starts at 6500.
    Integer Top = At.Y + std::min(Box.Bottom, Box.Top) - Gap;
    // Under the symbol, and under the texts that went there before it.
    for (Integer T = tt_SymbolType; T <= tt_SymbolFunction; ++T) {
        // Only visible, non-blank texts whose position lies below the symbol's lower edge push
        // this one down.
        const TGdrText* Other = Texts->GetSymbText(T);
        if (!Other || Other == &AText || !Other->Visible() ||
            Other->TheText().trimmed().isEmpty() ||
            Other->Position().Y >= At.Y + std::min(Box.Bottom, Box.Top))
            continue;
        // The share of its height below its origin: base line, centre, top row of origins.
        const double Under = (int(Other->Origin()) / 3) * 0.5;
        // Height times 100 converts to 1/1000 mm. A text of height 25 at 6500 with an origin in
        // the top row reaches down to 4000, so with a gap of 500 Top becomes 3500. Taking the
        // minimum makes the result independent of the order in which the texts are met.
        Top = std::min(Top, Integer(Other->Position().Y - Under * Other->Height() * 100) - Gap);
    }
    AText.SetDirection(0);
    AText.SetOrigin(to_LT);
    // The text lines up with the name when one is shown, otherwise with the left edge of the box.
    AText.SetPosition(
        {Named ? Name->Position().X : At.X + std::min(Box.Left, Box.Right), Top, At.Z});
}

int TDrawing::ChangeTextData(const TGdrText* AText, const TObjectTypeSet& AObjectTypes,
                             TObject* AUndoList, bool CurrentPageOnly)
{
    if (!AText)
        return 0;
    TUndoGroupRecorder Undo(AUndoList, "ChangeTextData");
    // The template's own type decides which texts are searched; AObjectTypes matters only for line
    // texts and some of the symbol texts.
    const TMainTextType Type = AText->TextType();
    TTextLook Target = LookOf(*AText);
    if (Target.FontNo != 0)
        Target.Width = 0;
    int Changed = 0;
    const auto Restyle = [&](TDocPage& P, TGdrText* T) {
        if (!T)
            return;
        TTextLook Look = Target;
        // Underline is not part of this operation, so each text keeps its own. A template height
        // of 0 likewise leaves each text's height as it is.
        Look.Underline = T->Underline();
        if (Look.Height == 0)
            Look.Height = T->Height();
        if (LookOf(*T) == Look)
            return;
        Undo.RecordChange(&P, T, [&] { return std::unique_ptr<TObject>(T->Copy()); });
        SetLook(*T, Look);
        ++Changed;
    };
    // FPageIndex counts from 1, so page 3 gives index 2. Index -1 stands for all pages, which is
    // why a missing current page (0 - 1 = -1) must return here instead of restyling the whole
    // project.
    const int Current = CurrentPageOnly ? FPageIndex - 1 : -1;
    if (CurrentPageOnly && Current < 0)
        return 0;
    ForSchematicPages(*FPages, Current, [&](TDocPage& P) {
        const auto OnPage = [&](TGdrText* T) { Restyle(P, T); };
        if (Type == tt_FreeText) {
            ForEachText(P.Texts(), OnPage);
        } else if (Type == tt_DataField) {
            ForEachText(P.DataFields(), OnPage);
        } else if (Type >= tt_LineName && Type <= tt_LineFunction) {
            // Only part lines of the requested types are asked for their texts; a null result is
            // ignored by Restyle.
            if (P.Lines())
                for (int I = 0; I < P.Lines()->Count(); ++I)
                    if (TGdrLine* L = P.Lines()->Line(I);
                        L && L->PartLine() && AObjectTypes.Contains(L->LineObjectType()))
                        OnPage(L->LineTexts()->GetLineText(Type));
        } else {
            ForEachSymbol(P,
                          [&](TGdrSymbol& S) { SymbolTextsOfType(S, Type, AObjectTypes, OnPage); });
        }
    });
    Undo.Finish();
    return Changed;
}

int TDrawing::ChangeFrameCloudOrMeasureTextData(int AAction, TObject* AUndoList,
                                                const TGdrText* AText)
{
    // Actions 0 to 3 address texts of reference frames, 4 those of arc lines and 5 those of
    // measure symbols.
    if (!AText || AAction < 0 || AAction > 5)
        return 0;
    TUndoGroupRecorder Undo(AUndoList, "ChangeFrameCloudOrMeasureTextData");
    // Every page's sizes first: a size out of range changes nothing.
    std::vector<TScaledSize> Sizes;
    // A missing page still gets an entry, so that Sizes[I] belongs to page I. The check covers
    // each existing page, even one that has no text to change.
    for (int I = 0; I < FPages->Count(); ++I)
        Sizes.push_back(FPages->Page(I) ? ScaledSize(*AText, *FPages->Page(I)) : TScaledSize{});
    int Changed = 0;
    const auto Restyle = [&](TDocPage& P, const TScaledSize& Size, TGdrText* T, TObject* AOwner) {
        if (!T)
            return;
        TTextLook Look = LookOf(*AText);
        // A size of 0 keeps the text's height. That can also come from rounding: height 4 at scale
        // 10 gives 0.4 and then 0.
        Look.Height = Size.Height != 0 ? Size.Height : T->Height();
        // Unlike in ChangeTextData, a font other than 0 leaves the stored width untouched instead
        // of clearing it.
        Look.Width = AText->FontNo() == 0 ? Size.Width : T->StoredWidth();
        const TTextLook Before = LookOf(*T);
        if (Before == Look)
            return;
        // The undo copy is made of the owning line or symbol, not of the text alone, and is
        // requested before both the look and the wording change.
        Undo.RecordChange(&P, AOwner, [&] {
            const auto* M = dynamic_cast<const TMainObject*>(AOwner);
            return std::unique_ptr<TObject>(M ? M->Copy() : nullptr);
        });
        SetLook(*T, Look);
        // Must follow SetLook, because it compares the text's new font and underline with Before.
        MarkUnderline(*T, Before, *AText);
        ++Changed;
    };
    for (int I = 0; I < FPages->Count(); ++I) {
        TDocPage* P = FPages->Page(I);
        if (!P)
            continue;
        const TScaledSize& Size = Sizes[std::size_t(I)];
        if (AAction == 5) {
            ForEachSymbol(*P, [&](TGdrSymbol& S) {
                if (S.SymbolType1() == st_Measure && S.SymbolTexts())
                    Restyle(*P, Size, S.SymbolTexts()->NameText(), &S);
            });
            continue;
        }
        if (!P->Lines())
            continue;
        for (int L = 0; L < P->Lines()->Count(); ++L) {
            TGdrLine* Line = P->Lines()->Line(L);
            // The part line test comes before LineTexts is used, as in ChangeTextData.
            if (AAction == 4) {
                if (Line && Line->ArcLine() && Line->PartLine())
                    Restyle(*P, Size, Line->LineTexts()->GetSymbText(tt_SymbolFunction), Line);
            } else if (auto* F = dynamic_cast<TRefFrame*>(Line)) {
                TGdrText* T = nullptr;
                if (AAction == 0) {
                    T = F->Name();
                } else {
                    TAspectDescrText* D = nullptr;
                    // Actions 1 to 3 map to aspect kinds 0 to 2, so action 2 looks up kind 1. If
                    // the frame has no such description, T stays null and Restyle skips it.
                    if (F->DescrTexts().TryGetValue(TAspectKind(AAction - 1), D))
                        T = D;
                }
                Restyle(*P, Size, T, F);
            }
        }
    }
    Undo.Finish();
    return Changed;
}
