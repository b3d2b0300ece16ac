/*
 * Moves symbols between library types and pages, in both directions. Going onto a page, a private
 * copy of the type is checked, scaled and shifted, and its objects are then handed over one by
 * one, so that ownership passes to the page. Going back, the page's objects are copied into a new
 * type and shifted by the negated page origin. The origin set when a symbol is centred thus ties
 * the two directions together. Both directions set the symbol types last, through a helper that
 * shields the copied pins and texts from the changes a type makes on its figure.
 */
#include "cadfile/SymbolPages.h"

#include "document/DocPage.h"
#include "model/ApplicationData.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Rounds to the nearest multiple of the step, halves away from zero: with step 10, 25 gives 30 and
// -25 gives -30. A step of zero or less leaves the value alone, which also keeps the division from
// zero.
Integer RoundTo(Integer AValue, Integer AStep)
{
    if (AStep <= 0)
        return AValue;
    return Integer(std::lround(double(AValue) / AStep) * AStep);
}

T3DLongPoint Moved(const T3DLongPoint& APoint, const T3DLongPoint& AOffset)
{
    return {APoint.X + AOffset.X, APoint.Y + AOffset.Y, APoint.Z + AOffset.Z};
}

// Every text of the figure: free texts, data fields, symbol texts, pin texts, reference texts.
void ForEachText(TFigurObject& AFigure, const std::function<void(TGdrText*)>& AStep)
{
    // The casts bring three list types to one base, so that a single loop can run over them. A
    // list the figure lacks is null and is skipped by the loop condition.
    for (const TTexts* list : {static_cast<const TTexts*>(AFigure.Texts()),
                               static_cast<const TTexts*>(AFigure.DataFields()),
                               static_cast<const TTexts*>(AFigure.SymbolTexts())})
        for (int i = 0; list && i < list->Count(); ++i)
            if (TGdrText* text = list->Items(i))
                AStep(text);
    const TConnections* pins = AFigure.Connections();
    for (int i = 0; pins && i < pins->Count(); ++i) {
        const TConnection* pin = pins->GetItem(i);
        for (int k = 0; pin->PinTexts() && k < pin->PinTexts()->Count(); ++k)
            if (TGdrText* text = pin->PinTexts()->Items(k))
                AStep(text);
        if (pin->Reference() && pin->Reference()->RefTextObject())
            AStep(pin->Reference()->RefTextObject());
    }
    if (AFigure.Reference() && AFigure.Reference()->RefTextObject())
        AStep(AFigure.Reference()->RefTextObject());
}

// A size of 5 at scale 0.5 is 2.5 and gives 2, while 7 is 3.5 and gives 4. RoundTo above treats
// halves differently.
Integer ScaledSize(Integer ASize, double AScale)
{
    // Halves go to the even neighbour.
    return Integer(std::nearbyint(ASize * AScale));
}

// The offset that puts the middle of the symbol box in the middle of the page.
T3DLongPoint CentreOffset(TDocPage* APage, const TGdrLibType* ALibType, Integer ASnap)
{
    // Comes first because it works on the page itself, whose margins, sheet and scale are read
    // below.
    APage->FitPageToSymbol(const_cast<TGdrLibType*>(ALibType), false);
    const TLongRect& box = ALibType->SymbolBox;
    const Integer boxWidth = box.Right - box.Left;
    const Integer boxHeight = box.Top - box.Bottom;
    TLongRect rect = APage->GetMarginRect();
    // The whole sheet takes the place of the margin area as soon as the box is narrower or lower
    // than that area. The margin area stays only for a box at least as large both ways.
    if (boxWidth < rect.Right - rect.Left || boxHeight < rect.Top - rect.Bottom)
        APage->SheetRect(rect);
    // A page scale of zero or less counts as 1, so the divisions below are defined. At scale 2 an
    // edge at 42000 becomes 21000; fractions are cut off.
    const double scale = APage->Scale() > 0 ? APage->Scale() : 1.0;
    rect.Left = Integer(rect.Left / scale);
    rect.Bottom = Integer(rect.Bottom / scale);
    rect.Right = Integer(rect.Right / scale);
    rect.Top = Integer(rect.Top / scale);
    T3DLongPoint offset;
    offset.X = rect.Left + (rect.Right - rect.Left) / 2 - box.Left -
               (std::abs(box.Left) + std::abs(box.Right)) / 2;
    offset.Y = rect.Bottom + (rect.Top - rect.Bottom) / 2 - box.Bottom -
               (std::abs(box.Bottom) + std::abs(box.Top)) / 2;
    // These are whole-number divisions, so above 1 means at least twice the box: a top edge at 290
    // over a height of 150 gives 1 and skips the page grid, over a height of 145 it gives 2. The
    // first two tests keep out a division by zero.
    if (boxWidth > 0 && boxHeight > 0 && rect.Top / boxHeight > 1 && rect.Right / boxWidth > 1) {
        offset.X = RoundTo(offset.X, APage->Grid());
        offset.Y = RoundTo(offset.Y, APage->Grid());
    }
    offset.Z = 0;
    // The caller's snap has the last word over the page grid: with grid 50 and snap 20, 130 goes
    // to 150 and then to 160.
    offset.X = RoundTo(offset.X, ASnap);
    offset.Y = RoundTo(offset.Y, ASnap);
    return offset;
}

} // namespace

// AOffset works both ways: with ACentre it is computed here and returned, otherwise the caller's
// value is used. The order matters: check the sizes, fix the offset, scale, move, hand over, and
// only then take the type's settings.
void CenterFigureOnPage(TDocPage* APage, const TGdrLibType* ALibType, Integer ALayer, Integer ASnap,
                        bool ACentre, bool AElectrical, bool AWithConnections, double AScale,
                        T3DLongPoint& AOffset)
{
    // The objects are made on a copy first: nothing reaches the page before all of it fits.
    std::unique_ptr<TGdrLibType> copy(ALibType->Copy());
    // This pass only measures. It has to stay ahead of the centring, which already changes the
    // page, or a failure would leave the page altered. A height of 40000 at scale 2 gives 80000
    // and throws.
    ForEachText(*copy, [AScale](TGdrText* AText) {
        const Integer height = ScaledSize(AText->Height(), AScale);
        const Integer width = ScaledSize(AText->StoredWidth(), AScale);
        if (height < 0 || height > 65535 || width < 0 || width > 65535)
            throw ERangeError(
                QStringLiteral("Text size %1 x %2 out of range").arg(width).arg(height));
    });
    // Asked before anything is inserted; afterwards the page would no longer be empty and would
    // miss the type's texts, titles and status.
    const bool wasEmpty = APage->Empty();
    if (ACentre) {
        AOffset = CentreOffset(APage, ALibType, ASnap);
        // PageToLibType subtracts this origin again, which brings the symbol back to its own
        // coordinates.
        APage->SetOrigo(AOffset);
    }
    ForEachText(*copy, [&](TGdrText* AText) {
        AText->SetHeight(ScaledSize(AText->Height(), AScale));
        AText->SetWidth(ScaledSize(AText->StoredWidth(), AScale));
        // A negative layer leaves each object's own. The cast keeps only eight bits, so the caller
        // has to stay within 255.
        if (ALayer >= 0)
            AText->SetLay(Byte(ALayer));
    });
    for (int i = 0; copy->Lines() && i < copy->Lines()->Count(); ++i) {
        TGdrLine* line = copy->Lines()->Line(i);
        if (AScale != 1)
            line->ScaleLine(AScale, {0, 0, 0}, false);
        if (ALayer >= 0)
            line->SetLay(Byte(ALayer));
        if (AElectrical && int(line->LineStyle()) < 4 && line->Distance() == 0)
            line->SetElectrical(true);
    }
    for (int i = 0; copy->Arcs() && i < copy->Arcs()->Count(); ++i) {
        TArc* arc = copy->Arcs()->Arc(i);
        arc->SetRadius(ScaledSize(arc->Radius(), AScale));
        if (ALayer >= 0)
            arc->SetLay(Byte(ALayer));
    }
    const TConnections* pins = copy->Connections();
    for (int i = 0; pins && i < pins->Count(); ++i) {
        if (ALayer >= 0)
            pins->GetItem(i)->SetLay(Byte(ALayer));
        if (TReference* ref = pins->GetItem(i)->Reference())
            ref->OffsetText(AOffset);
    }
    copy->OffsetMove(AOffset, true);
    // The reference's text is shifted by a call of its own, beside the move of the figure.
    if (TReference* ref = copy->Reference())
        ref->OffsetText(AOffset);

    if (wasEmpty) {
        // Taken from the copy after it was moved, so these texts already stand in page
        // coordinates.
        auto* texts = new TSymbolTexts(4);
        const TSymbolTexts* own = copy->SymbolTexts();
        for (int type = tt_SymbolName; own && type <= tt_SymbolFunction; ++type)
            if (const TGdrText* text = own->GetSymbText(type))
                texts->SetSymbText(type, text->Copy());
        // The old texts are freed here before the setter puts the new ones in their place; the
        // same goes for the reference below.
        delete APage->SymbolTexts();
        APage->SetSymbolTexts(texts);
        TReference* reference = copy->Reference() ? copy->Reference()->Copy() : nullptr;
        if (!reference) {
            // A type without a reference gets a single one. The new text's own position serves as
            // its distance from the name text, and it takes the name's origin.
            reference = new TReference(APage);
            reference->SetRefType(rt_SingleRef);
            const TGdrText* name = texts->NameText();
            if (TRefText* text = reference->RefTextObject(); text && name) {
                text->SetPosition(Moved(text->Position(), name->Position()));
                text->SetOrigin(name->Origin());
            }
        }
        delete APage->Reference();
        APage->SetReference(reference);
    }
    // Extract takes the object out of the copy, so the copy's destructor does not free what the
    // page now owns. Taking the first item each time keeps the order and lets the count run down
    // to zero.
    while (copy->Texts() && copy->Texts()->Count() > 0)
        APage->InsertText(static_cast<TGdrText*>(copy->Texts()->Extract(copy->Texts()->Items(0))));
    if (TDataFields* fields = copy->DataFields()) {
        if (!APage->DataFieldList())
            APage->SetDataFields(new TDataFields());
        while (fields->Count() > 0)
            APage->InsertText(static_cast<TGdrText*>(fields->Extract(fields->Items(0))));
    }
    while (copy->Lines() && copy->Lines()->Count() > 0)
        APage->InsertLine(static_cast<TGdrLine*>(copy->Lines()->Extract(copy->Lines()->Line(0))));
    while (copy->Arcs() && copy->Arcs()->Count() > 0)
        APage->InsertArc(static_cast<TArc*>(copy->Arcs()->Extract(copy->Arcs()->Arc(0))));
    // Pins that are not wanted stay in the copy and are freed with it.
    if (AWithConnections)
        while (copy->Connections() && copy->Connections()->Count() > 0)
            APage->InsertConnection(static_cast<TConnection*>(
                copy->Connections()->Extract(copy->Connections()->GetItem(0))));

    if (wasEmpty) {
        // The page keeps its own orientation.
        const bool vertical = APage->Vertical();
        // The type's whole status replaces the page's, so the orientation is read before this call
        // and set again after it.
        APage->SetStatus(ALibType->Status());
        APage->SetVertical(vertical);
        if (APage->Titles())
            APage->Titles()->Clear();
        const TStringList* titles = ALibType->Titles();
        for (int i = 0; titles && i < titles->Count(); ++i)
            APage->AddTitle(titles->Strings(i), TFigurObject::TitleLanguage(titles, i));
        if (!APage->ApplicationData())
            APage->SetApplicationData(new TApplicationData());
        APage->ApplicationData()->Clear();
        if (ALibType->ApplicationData())
            APage->ApplicationData()->AddStrings(ALibType->ApplicationData());
        // Last, when the pins and texts are on the page and can be shielded from the change of
        // type.
        SetSymbolTypesAsCopied(*APage, ALibType->SymbolType1(), ALibType->SymbolType2());
    }
}

TGdrLibType* PageToLibType(const TDocPage* APage, const String& ALibName)
{
    const TSymbolTexts* own = APage->SymbolTexts();
    // Gives an own copy, or null for a text the page lacks; the page keeps its texts.
    auto copyOf = [own](Integer AType) -> TGdrText* {
        const TGdrText* text = own ? own->GetSymbText(AType) : nullptr;
        return text ? text->Copy() : nullptr;
    };
    // Built from a copy of the page's figure, moved back by the page's origin.
    auto type =
        std::make_unique<TGdrLibType>(ALibName, copyOf(tt_SymbolName), copyOf(tt_SymbolType),
                                      copyOf(tt_SymbolArticle), copyOf(tt_SymbolFunction));
    // The type was constructed with defaults wherever copyOf gave null, and those must not appear
    // as texts of the page.
    DropTextsNotIn(*type, own);
    // With the origin at (100, 50), a point at (130, 70) ends at (30, 20).
    const T3DLongPoint back = {-APage->Origo().X, -APage->Origo().Y, -APage->Origo().Z};
    const TStringList* titles = APage->Titles();
    for (int i = 0; titles && i < titles->Count(); ++i)
        type->AddTitle(titles->Strings(i), TFigurObject::TitleLanguage(titles, i));
    if (APage->ApplicationData()) {
        type->SetApplicationData(new TApplicationData());
        type->ApplicationData()->AddStrings(APage->ApplicationData());
    }
    if (const TReference* ref = APage->Reference()) {
        // Only the copy's text is shifted, and by its own call, as CenterFigureOnPage does in the
        // other direction.
        TReference* copy = ref->Copy();
        copy->OffsetText(back);
        type->SetReference(copy);
    }
    for (int i = 0; APage->Lines() && i < APage->Lines()->Count(); ++i)
        if (const TGdrLine* line = APage->Lines()->Line(i))
            type->InsertLine(line->Copy());
    for (int i = 0; APage->Arcs() && i < APage->Arcs()->Count(); ++i)
        type->InsertArc(APage->Arcs()->Arc(i)->Copy());
    const TConnections* pins = APage->Connections();
    for (int i = 0; pins && i < pins->Count(); ++i)
        type->InsertConnection(pins->GetItem(i)->Copy());
    for (int i = 0; APage->Texts() && i < APage->Texts()->Count(); ++i)
        type->InsertText(APage->Texts()->Items(i)->Copy());
    if (const TDataFields* fields = APage->DataFields()) {
        type->SetDataFields(new TDataFields());
        for (int i = 0; i < fields->Count(); ++i)
            type->InsertText(fields->GetItem(i)->Copy());
    }
    // The symbol texts were moved with the page; so are the rest now.
    type->OffsetMove(back, true);
    // Follows the insertion of the pins, which the helper has to find on the figure in order to
    // keep them.
    SetSymbolTypesAsCopied(*type, APage->SymbolType1(), APage->SymbolType2());
    return type.release();
}

T3DLongPoint OffsetByPageOrigin(const T3DLongPoint& APoint, const TDocPage* APage)
{
    const T3DLongPoint& origin = APage->Origo();
    return {APoint.X - origin.X, APoint.Y - origin.Y, APoint.Z - origin.Z};
}

// Relies on the four text kinds having consecutive values from name to function. With AOwn null
// all four slots are emptied.
void DropTextsNotIn(TFigurObject& AFigure, const TSymbolTexts* AOwn)
{
    for (Integer type = tt_SymbolName; AFigure.SymbolTexts() && type <= tt_SymbolFunction; ++type)
        if (!AOwn || !AOwn->GetSymbText(type))
            AFigure.SymbolTexts()->SetSymbText(type, nullptr);
}

void SetSymbolTypesKeepingTypeText(TFigurObject& AFigure, TSymbolType AType1, TSymbolType AType2,
                                   bool AKeepTypeText)
{
    const TSymbolTexts* texts = AFigure.SymbolTexts();
    // Copied before the types are set, because the adaptation may remove the original.
    std::unique_ptr<TGdrText> typeText(
        AKeepTypeText && texts && texts->TypeText() ? texts->TypeText()->Copy() : nullptr);
    AFigure.SetSymbolType1(AType1);
    AFigure.SetSymbolType2(AType2);
    // Put back only into an empty slot. If the adaptation left a type text, that one stays and the
    // copy is freed with its pointer.
    if (typeText && AFigure.SymbolTexts() && !AFigure.SymbolTexts()->TypeText())
        AFigure.SymbolTexts()->SetSymbText(tt_SymbolType, typeText.release());
}

// Works by detaching: the figure has neither texts nor pins while the first type is set, so the
// adaptation finds nothing to remove or replace.
void SetSymbolTypesAsCopied(TFigurObject& AFigure, TSymbolType AType1, TSymbolType AType2)
{
    // Out of the type's reach while it is set, then back as they were.
    TSymbolTexts* texts = AFigure.SymbolTexts();
    TConnections* pins = AFigure.Connections();
    AFigure.SetSymbolTexts(nullptr);
    AFigure.SetConnections(nullptr);
    AFigure.SetSymbolType1(AType1);
    // Frees whatever texts the type made for the bare figure; deleting null is harmless.
    delete AFigure.SymbolTexts();
    AFigure.SetSymbolTexts(texts);
    // Three outcomes: copied pins replace the made ones, made pins stay when there were none to
    // copy, and copied pins return alone when the type made none.
    if (TConnections* made = AFigure.Connections()) {
        // A one-pin type made its pin; a copied pin stands where it was copied to.
        if (pins) {
            delete made;
            AFigure.SetConnections(pins);
        }
    } else if (pins) {
        // The type was set while these pins were detached, so their electrical state is brought
        // into line with it here.
        pins->SetElectrical(AType1 != st_NoneElectric);
        AFigure.SetConnections(pins);
    }
    // The second type is set with the texts and pins attached again.
    AFigure.SetSymbolType2(AType2);
}
