/*
 * Gathers the texts, data fields and reference identifiers of lines into the symbol-text link and
 * writes the valid ones back. Reference frames take a path of their own, using a name text and one
 * description text per aspect, while other lines use their line texts and data fields. Gathering
 * starts with a reset, since the first line creates the shared field list and later lines are
 * merged into it. Writing a line first settles its four texts and their layout, then its data
 * fields.
 */
#include "links/SymbTextLink.h"

#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "foundation/TextUtils.h"
#include "links/LineTextLayout.h"
#include "links/LinkSettings.h"
#include "model/DefTexts.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/NameText.h"

namespace {

constexpr TAspectKind Aspects[] = {asFunction, asLocation, asProduct};

// The result is null when the frame has no description text for the aspect; callers test for that.
TAspectDescrText* DescrText(TRefFrame& AFrame, TAspectKind A)
{
    TAspectDescrText* D = nullptr;
    AFrame.DescrTexts().TryGetValue(A, D);
    return D;
}

// The data text of AName in AFields, empty without one.
String DataTextOf(const TDataFields* AFields, const String& AName)
{
    const TDataField* D = AFields ? AFields->NameFindDataField(AName) : nullptr;
    return D ? D->DataStr() : String();
}

} // namespace

// Merges the line's data fields by name into FLineDataFields, whose entries share their index with
// the valid flags. The first line fills the list. Each later line can add names and clear flags,
// but cannot make a field valid again.
void TSymbTextLink::MergeLineDataFields(const TGdrLine* ALine)
{
    const TDataFields* Own = ALine->DataFields();
    const int N = Own ? Own->Count() : 0;
    if (CompareData()) {
        for (int I = 0; I < N; ++I) {
            const auto* D = dynamic_cast<const TDataField*>(Own->Items(I));
            // A name first met on a later line was missing on the lines before it. It joins the
            // list with an empty text and an invalid flag, so the field is listed but counts as
            // undetermined.
            if (!D || FLineDataFields->NameFindDataField(D->TheText()))
                continue;
            TDataField* Copy = D->Copy();
            Copy->SetDataText(String());
            FLineDataFields->Add(Copy);
            SetLineDatafieldsValid(FLineDataFields->Count() - 1, false);
        }
        for (int I = 0; I < FLineDataFields->Count(); ++I) {
            // This pass runs over the link's list, not the line's, so fields the line lacks are
            // compared too. A missing field counts as an empty text: "A" on the first line and no
            // such field on the second makes it invalid, while an empty text on the first line
            // stays valid.
            const auto* Mine = static_cast<const TDataField*>(FLineDataFields->Items(I));
            SetLineDatafieldsValid(I, LineDatafieldsValid(I) &&
                                          DataTextOf(Own, Mine->TheText()) == Mine->DataStr());
        }
        return;
    }
    for (int I = 0; I < N; ++I) {
        const auto* D = dynamic_cast<const TDataField*>(Own->Items(I));
        if (!D)
            continue;
        // A name that occurs twice on the line updates its existing entry, so the list holds one
        // entry per name.
        if (TDataField* Mine = FLineDataFields->NameFindDataField(D->TheText())) {
            Mine->CopyParms(D);
            SetLineDatafieldsValid(FLineDataFields->IndexOf(Mine), true);
        } else {
            FLineDataFields->Add(D->Copy());
            SetLineDatafieldsValid(FLineDataFields->Count() - 1, true);
        }
    }
}

void TSymbTextLink::GetLine(const TGdrLine* ALine)
{
    // The first line starts with a new field list, so no fields of an earlier gathering remain.
    // The flags are cleared with it because both are addressed by the same index.
    if (Count() == 0) {
        FLineDataFields = std::make_unique<TDataFields>();
        FLineDatafieldsValid.clear();
    }
    if (auto* Frame = dynamic_cast<const TRefFrame*>(ALine)) {
        if (const TNameText* N = Frame->Name()) {
            SetRefIDs(N->ReferenceID());
            SetDispAllRef(N->DispAllRef());
            SetBreakRefText(N->BreakRefText());
            SetOwnBreakRef(N->OwnBreakRef());
            for (TAspectKind A : Aspects) {
                // The cast only serves DescrText, which takes a frame that can be changed; nothing
                // is written here.
                TAspectDescrText* D = DescrText(const_cast<TRefFrame&>(*Frame), A);
                SetIDRefDescriptionVisible(A, D && D->Visible());
            }
        }
    } else {
        MergeLineDataFields(ALine);
        const TLineTexts* T = ALine->LineTexts();
        // A line without texts counts as having empty, invisible texts and quantity 0, so it
        // clears the flags of properties that other lines have filled.
        SetName(T ? T->Name() : String());
        SetNameVisible(T && T->NameVisible());
        SetTypeText(T ? T->SymbType() : String());
        SetTypeTextVisible(T && T->TypeVisible());
        SetArticle(T ? T->Article() : String());
        SetArticleVisible(T && T->ArticleVisible());
        SetFunctionText(T ? T->SymbFunction() : String());
        SetFunctionTextVisible(T && T->FunctionVisible());
        SetQuantity(T ? ALine->Quantity() : 0);
    }
    Gathered();
}

void TSymbTextLink::GetLines(const TLines* ALines)
{
    // The reset sets the count to 0, which GetLine needs to recognise the first line. With a null
    // list the link simply ends up empty.
    SetCompareData(false);
    if (!ALines)
        return;
    for (const TGdrLine* L : CheckedElements<TGdrLine>(*ALines, "TGdrLine"))
        GetLine(L);
}

void TSymbTextLink::SetRefFrame(TDrawing* ADrawing, TGdrLine* ALine)
{
    // The cast is unchecked; SetLine calls this only after a dynamic_cast to TRefFrame has
    // succeeded.
    auto& Frame = static_cast<TRefFrame&>(*ALine);
    TNameText* Name = Frame.Name();
    if (Name) {
        if (FRefID.AnyValid())
            SetReferenceID(Name);
        if (DispAllRefValid())
            Name->SetDispAllRef(DispAllRef());
        if (BreakRefTextValid())
            Name->SetBreakRefText(BreakRefText());
        if (OwnBreakRefValid())
            Name->SetOwnBreakRef(OwnBreakRef());
    }
    for (TAspectKind A : Aspects) {
        TRefIDData& Data = FRefID.GetOrAddItem(A);
        TAspectDescrText* D = DescrText(Frame, A);
        // An undetermined visibility neither creates nor changes a description text. A missing one
        // is created only to be shown, never to be hidden.
        if (Data.DescriptionVisibleValid) {
            if (Data.DescriptionVisible && !D) {
                D = new TAspectDescrText(A, ot_RefFrame, String(), 0, 0, 0, to_LB,
                                         links::DefaultPenIndex(), T3DLongPoint{});
                // The drawing's default symbol-name text supplies the text parameters where there
                // is one. Without a drawing, the values given to the constructor stand.
                if (ADrawing && ADrawing->DefTexts())
                    if (const TGdrText* Def = ADrawing->DefTexts()->GetText(tt_SymbolName))
                        D->CopyTextParms(Def, false);
                Frame.DescrTexts().AddOrSetValue(A, D);
                if (ADrawing)
                    ADrawing->GetRefIDDescTextVal(D, A);
                if (Name && Name->ReferenceID())
                    D->SetReferenceID(A, Name->ReferenceID()->Items(A));
                Frame.SetInitTextPos(D);
            }
            if (D)
                D->SetVisible(Data.DescriptionVisible);
        }
        // A description text created just above is included here as well.
        if (D && Data.Changed) {
            // Only this aspect goes into the description text.
            bool Saved[AspectCount];
            for (TAspectKind B : Aspects) {
                // The flags are saved before being cleared, because the next aspects of the outer
                // loop and the next lines still need them.
                Saved[B] = FRefID.Item(B).Valid;
                if (B != A)
                    FRefID.GetOrAddItem(B).Valid = false;
            }
            SetReferenceID(D);
            for (TAspectKind B : Aspects)
                FRefID.GetOrAddItem(B).Valid = Saved[B];
        }
    }
}

void TSymbTextLink::SetLine(TDrawControl* ADCt, TDrawing* ADrawing, TGdrLine* ALine, double AScale)
{
    if (dynamic_cast<TRefFrame*>(ALine)) {
        SetRefFrame(ADrawing, ALine);
        return;
    }
    const TLineTexts* Own = ALine->LineTexts();
    // The order is name, type, article, function. An undetermined text is taken from the line
    // itself, so the check below sees the set of texts the line would end up with.
    const std::array<String, 4> Chosen = {
        NameValid() ? FName : (Own ? Own->Name() : String()),
        TypeTextValid() ? FTypeText : (Own ? Own->SymbType() : String()),
        ArticleValid() ? FArticle : (Own ? Own->Article() : String()),
        FunctionTextValid() ? FFunctionText : (Own ? Own->SymbFunction() : String())};
    TDefTexts* Defaults = ADrawing ? ADrawing->DefTexts() : nullptr;
    // The arguments run name, function, article, type, which is not the order of Chosen. LineTexts
    // is tested after the call, so a line that still has none is not laid out.
    if (ALine->CanSetLineTexts(Defaults, Chosen[0], Chosen[3], Chosen[2], Chosen[1], AScale) &&
        ALine->LineTexts())
        LayOutLineTexts(ADCt, ALine, AScale, Chosen);
    if (LineDataFieldsChanged()) {
        for (int I = 0; I < FLineDataFields->Count(); ++I) {
            // A field on which the gathered lines disagreed is skipped, so every line keeps its
            // own text for it.
            if (!LineDatafieldsValid(I))
                continue;
            const auto* Mine = static_cast<const TDataField*>(FLineDataFields->Items(I));
            TDataFields* Fields = ALine->DataFields();
            // The target is found by name, because a field's index in the link's list says nothing
            // about its place on the line.
            TDataField* Target = Fields ? Fields->NameFindDataField(Mine->TheText()) : nullptr;
            if (!Target) {
                if (!Fields) {
                    auto* New = new TDataFields();
                    ALine->SetDataFields(New);
                    Fields = ALine->DataFields();
                }
                // A field the line lacks is added as a copy, so the link's own list stays intact
                // for the next line.
                Target = Mine->Copy();
                Fields->Add(Target);
            }
            Target->SetDataText(Mine->DataStr());
        }
    }
}

void TSymbTextLink::LayOutLineTexts(TDrawControl* ADCt, TGdrLine* ALine, double AScale,
                                    const std::array<String, 4>& AChosen)
{
    TLineTexts* Texts = ALine->LineTexts();
    TGdrText* Four[4] = {Texts->NameText(), Texts->TypeText(), Texts->ArticleText(),
                         Texts->FunctionText()};
    const bool Valid[4] = {NameValid(), TypeTextValid(), ArticleValid(), FunctionTextValid()};
    const String Value[4] = {Name(), TypeText(), Article(), FunctionText()};
    const bool VisibleValid[4] = {NameVisibleValid(), TypeTextVisibleValid(), ArticleVisibleValid(),
                                  FunctionTextVisibleValid()};
    const bool Visible[4] = {NameVisible(), TypeTextVisible(), ArticleVisible(),
                             FunctionTextVisible()};
    const std::array<Integer, 4> Pos = LineTextOrderPositions();
    std::array<TLineTextEntry, 4> Entries;
    for (int I = 0; I < 4; ++I) {
        // A missing text leaves its entry at the defaults, with a null Text.
        if (!Four[I])
            continue;
        TLineTextEntry& E = Entries[I];
        E.Text = Four[I];
        E.ValValid = Valid[I];
        // When texts are being replaced, the line's own text stands in for an undetermined one, so
        // the width is measured on what the line really shows.
        E.Val = ReplaceLineTexts() ? AChosen[I] : Value[I];
        // An undetermined visibility keeps what the text has now.
        E.IsVisible = VisibleValid[I] ? Visible[I] : Four[I]->Visible();
        E.OrderPos = Pos[I];
        E.TextWidth = LineTextEntryWidth(ADCt, *Four[I], E.Val, E.IsVisible, AScale);
    }
    PlaceLineTexts(*ALine, Entries, ReplaceLineTexts(), AScale);
    // SetLine gets here only for lines with texts, which matches GetLine, where a line without
    // texts counts as quantity 0.
    if (QuantityValid())
        ALine->SetQuantity(FQuantity);
}

void TSymbTextLink::SetLines(TDrawControl* ADCt, TDrawing* ADrawing, TLines* ALines, double AScale)
{
    if (!ALines)
        return;
    for (TGdrLine* L : CheckedElements<TGdrLine>(*ALines, "TGdrLine"))
        SetLine(ADCt, ADrawing, L, AScale);
}
