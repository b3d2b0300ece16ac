/*
 * Brings projects from older files into the present form and fits pages and symbols to the sheet.
 * ConvertOldFileVersions runs the whole-project steps that the file's version calls for, while
 * ConvertOldDataLibType and TakeTypPinNames handle one library type at a time. Two steps depend on
 * each other: the type's data pins become named fields, and only then can the symbols' pins hand
 * their values to fields of those names. Fitting to paper first moves the content into the sheet,
 * then looks for a size and scale that hold it.
 */
#include "cadfile/FileConversions.h"

#include "cadfile/IoCadFile.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageMetrics.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "model/Arcs.h"
#include "model/DefTexts.h"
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
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QDate>

#include <cmath>

namespace {

// The bound itself is included: a file of exactly version AThan is converted too.
bool AtMost(const String& AVersion, const char* AThan)
{
    // A blank version counts as the oldest.
    return AVersion.isEmpty() || CompareDecimalText(AVersion, QLatin1String(AThan)) <= 0;
}

// Keeps what stands before the first bar, so "Motor|M1" becomes "Motor"; text without a bar is
// left alone.
void CutAtBar(TDataFields* AFields)
{
    for (int i = 0; AFields && i < AFields->Count(); ++i) {
        TDataField* field = AFields->GetItem(i);
        const qsizetype bar = field->TheText().indexOf(u'|');
        if (bar >= 0)
            field->SetTheText(field->TheText().left(bar));
    }
}

void ClearNonComponentRefIds(TDrawing* ADrawing)
{
    const TDocPages* pages = ADrawing->Pages();
    for (int p = 0; p < pages->Count(); ++p) {
        const TSymbols* symbols = pages->Page(p)->Symbols();
        for (int i = 0; symbols && i < symbols->Count(); ++i) {
            const TGdrSymbol* symbol = symbols->Symbol(i);
            const TObjectType type = symbol->SymbolObjectType();
            auto* name = symbol->SymbolTexts()
                             ? dynamic_cast<TNameText*>(symbol->SymbolTexts()->NameText())
                             : nullptr;
            // Only symbols and cables may keep a designation; the names of all other object types
            // lose theirs.
            if (name && type != ot_Symbol && type != ot_Cable)
                name->SetReferenceID(nullptr);
        }
    }
}

// Names of old files carried the designation in front of the component ("=A1+B2-K1"): it goes
// into the project's designations. A plain name takes its page's designation.
void ConvertSymbolNamesToRefIds(TDrawing* ADrawing)
{
    TReferenceIDs* store = ADrawing->ReferenceIDs();
    const TDocPages* pages = ADrawing->Pages();
    for (int p = 0; p < pages->Count(); ++p) {
        const TDocPage* page = pages->Page(p);
        const TSymbols* symbols = page->Symbols();
        for (int i = 0; symbols && i < symbols->Count(); ++i) {
            TGdrSymbol* symbol = symbols->Symbol(i);
            const TObjectType type = symbol->SymbolObjectType();
            TSymbolTexts* texts = symbol->SymbolTexts();
            auto* name = texts ? dynamic_cast<TNameText*>(texts->NameText()) : nullptr;
            if (!name || (type != ot_Symbol && type != ot_Cable))
                continue;
            TAspectArray<String> aspects;
            String component;
            TRefIDUtils::UnpackString(name->TheText(), false, aspects, component, false);
            TIdDescrStrDictionary* pairs = nullptr;
            const bool ids = TRefIDUtils::GetIDAndDescrDictionary(aspects, pairs);
            // The dictionary comes back as a raw pointer, and this owner frees it on every path,
            // also when the name held no designation.
            const std::unique_ptr<TIdDescrStrDictionary> keep(pairs);
            // A name with a designation is split: the text keeps the component part alone, and the
            // designation is merged into the project's store, which returns the reference for the
            // name.
            if (ids && store) {
                texts->SetName(component);
                name->SetReferenceID(store->MergeStringReferenceID(*pairs, name));
            } else if (page->ReferenceID() && !page->ReferenceID()->Empty() &&
                       (!name->ReferenceID() || name->ReferenceID()->Empty())) {
                // Reached when the name gave no designation, or there is no store, and the page
                // has one. The name takes a copy of the page's, but only if its own is missing or
                // empty, so an existing designation is not overwritten.
                TRefIDRec designation;
                page->ReferenceID()->AssignTo(designation);
                name->SetReferenceID(designation, false);
            }
        }
    }
}

// The size's width and height come with its name from the paper table.
struct TOldPaper {
    // Name without the norm; ConvertOldPaperSizes appends "|ISOA" to it.
    const char* Name;
    TLongRect Margins; // top, left, bottom, right
};

// The paper sizes of files before 6.01 by their index.
const TOldPaper OldPapers[] = {
    {"A0", {-10000, -25000, -10000, -10000}}, {"A1", {-10000, -25000, -10000, -10000}},
    {"A2", {-10000, -25000, -10000, -10000}}, {"A3", {-10000, -25000, -10000, -10000}},
    {"A4", {-20000, -5000, -5000, -5000}},    {"A4v", {-20000, -5000, -5000, -5000}},
};

// Pins named "#Dx#name" of old data symbols carried the values of the fields of that name.
bool IsOldDataPinName(const String& AName)
{
    // At least five characters, so the part after "#Dx#" is not empty: "#D1#Motor" passes and
    // names "Motor", "#D1#" does not. The third character may be anything.
    return AName.size() > 4 && AName.startsWith(QLatin1String("#D")) && AName[3] == u'#';
}

void ConvertOldDataSymbolPins(TDrawing* ADrawing)
{
    const TDocPages* pages = ADrawing->Pages();
    for (int p = 0; p < pages->Count(); ++p) {
        const TSymbols* symbols = pages->Page(p)->Symbols();
        for (int i = 0; symbols && i < symbols->Count(); ++i) {
            TGdrSymbol* symbol = symbols->Symbol(i);
            // The type is looked up again by name in the project's library, and that entry must
            // already have data fields; otherwise the symbol keeps its pins.
            const TGdrLibType* type =
                symbol->LibType()
                    ? ADrawing->LibTypes()->FindType(symbol->LibType()->LibName(), 0, true, false)
                    : nullptr;
            TConnections* pins = symbol->Connections();
            TDataFields* fields = symbol->DataFields();
            if (symbol->SymbolType1() != st_Data || !pins || !type || !type->DataFields() ||
                !fields)
                continue;
            // Backwards, since disposing of a pin moves the later ones down.
            for (int k = pins->Count() - 1; k >= 0; --k) {
                const TPinTexts* texts = pins->GetItem(k)->PinTexts();
                const TGdrText* name = texts ? texts->GetPinText(tt_PinName) : nullptr;
                if (!name || !IsOldDataPinName(name->TheText()))
                    continue;
                const String field = name->TheText().mid(4);
                const TGdrText* value = texts->GetPinText(tt_PinFunction);
                // The field's text only has to begin the pin's name, because ConvertOldDataLibType
                // cuts a trailing colon and blanks from it: the pin "Motor :" still finds the
                // field "Motor". Each field that matches gets the value, and a pin without a
                // function text empties it.
                for (int f = 0; f < fields->Count(); ++f)
                    if (field.startsWith(fields->GetItem(f)->TheText()))
                        fields->GetItem(f)->SetDataText(value ? value->TheText() : String());
                // The name and value texts belong to the pin, so it goes only after they have been
                // used.
                pins->AtDispose(k);
            }
        }
    }
}

} // namespace

void ConvertOldDataLibType(TGdrLibType* ALibType, const String& AVersion, TDrawing* ADrawing,
                           ICadDataLink* ADataLink)
{
    // Replaces each "#Dx#name" pin of a data type by a visible label and a data field, and adds
    // the field's name to the questions the project asks for symbols. Types of other kinds and
    // files after 1.03 are left as they are.
    TConnections* pins = ALibType ? ALibType->Connections() : nullptr;
    if (!pins || ALibType->SymbolType1() != st_Data || !AtMost(AVersion, "1.03"))
        return;
    QStringList names;
    std::vector<int> converted;
    for (int k = 0; k < pins->Count(); ++k) {
        const TPinTexts* texts = pins->GetItem(k)->PinTexts();
        const TGdrText* name = texts ? texts->GetPinText(tt_PinName) : nullptr;
        if (!name || !IsOldDataPinName(name->TheText()))
            continue;
        String fieldName = name->TheText().mid(4);
        const TGdrText* function = texts->GetPinText(tt_PinFunction);
        // The function text showed the value, so the new field takes its size, direction, pen and
        // place from it, or from the pin's name when there is no function text.
        const TGdrText* look = function ? function : name;
        auto* field =
            new TDataField(String(), look->StoredWidth(), look->Height(), look->Direction(),
                           look->Origin(), look->PenIndex(), look->Position());
        field->SetTextType(tt_DataField);
        TGdrText* label = name->Copy();
        label->SetTextType(tt_FreeText);
        // The label keeps the name exactly as written, with colon and blanks, since it is what is
        // seen on the drawing; only the field's name is trimmed below.
        label->SetTheText(fieldName);
        ALibType->InsertText(label);
        // "Motor :  " asks for "Motor".
        auto trimRight = [](String AText) {
            while (AText.endsWith(u' '))
                AText.chop(1);
            return AText;
        };
        fieldName = trimRight(fieldName);
        // One colon is dropped, then the blanks before it: "Motor :  " turns into "Motor :", then
        // "Motor ", then "Motor".
        if (fieldName.endsWith(u':'))
            fieldName = trimRight(fieldName.chopped(1));
        field->SetTheText(fieldName);
        field->SetDataNo(300);
        if (ADataLink)
            ADataLink->LinkDataField(field, 300);
        // The list is created on demand, before the field is handed to the type.
        if (!ALibType->DataFields())
            ALibType->SetDataFields(new TDataFields());
        ALibType->InsertText(field);
        names << fieldName;
        // The pin is only noted here: removing it now would shift the indexes of this loop.
        converted.push_back(k);
    }
    // From the highest index down, so the remaining ones stay valid: with 1 and 3 noted, removing
    // 3 first leaves pin 1 in its place.
    for (auto k = converted.rbegin(); k != converted.rend(); ++k)
        pins->AtDispose(*k);
    TStringList* questions = ADrawing ? ADrawing->SymbolAskData() : nullptr;
    // Names already asked for are skipped, and as each new name is added at once, two pins called
    // "Motor" give one question.
    for (const String& name : names)
        if (questions && questions->IndexOf(name) < 0)
            questions->Add(name);
}

void TakeTypPinNames(TGdrLibType* ALibType)
{
    const TConnections* pins = ALibType ? ALibType->Connections() : nullptr;
    for (int k = 0; pins && k < pins->Count(); ++k) {
        const TPinTexts* texts = pins->GetItem(k)->PinTexts();
        TGdrText* name = texts ? texts->GetPinText(tt_PinName) : nullptr;
        // A leading "@" protects the commas in a name: "@1,2" becomes "1,2" and the type stays
        // single, while "1,2" without it marks the type as a multi symbol.
        if (name && name->TheText().startsWith(u'@'))
            name->SetTheText(name->TheText().mid(1));
        else if (name && name->TheText().contains(u','))
            ALibType->SetMultiSymbol(true);
    }
}

namespace {

// The old cable figure was drawn upside down and mirrored the other way.
void ConvertOldCableSymbols(TDrawing* ADrawing)
{
    const QString cable = QStringLiteral("KABEL");
    TGdrLibType* type = ADrawing->LibTypes()->FindType(cable, 0, true, false);
    // Without the cable type in the library there is nothing to turn, and the symbols stay
    // untouched as well.
    if (!type)
        return;
    for (int i = 0; type->Lines() && i < type->Lines()->Count(); ++i) {
        TGdrLine* line = type->Lines()->Line(i);
        // Only lines in this pen belong to the part that was upside down; the others keep their
        // points.
        if (line->PenIndex() != 0xDFDFDF)
            continue;
        for (int k = 0; k < line->Count(); ++k) {
            const T3DLongPoint at = line->Point(k)->Position();
            // Mirrored about the horizontal axis through the type's origin: (100, 50) becomes
            // (100, -50).
            line->SetPointAt(k, {at.X, -at.Y, at.Z});
        }
    }
    const TDocPages* pages = ADrawing->Pages();
    for (int p = 0; p < pages->Count(); ++p) {
        const TSymbols* symbols = pages->Page(p)->Symbols();
        for (int i = 0; symbols && i < symbols->Count(); ++i) {
            TGdrSymbol* symbol = symbols->Symbol(i);
            // The type's lines are changed once, but mirroring is stored in each symbol, so every
            // placed cable of this type is switched, except in the two directions named here.
            if (symbol->SymbolType1() == st_Cable && symbol->LibType() &&
                symbol->LibType()->LibName() == cable && symbol->Direction() != 1800 &&
                symbol->Direction() != 2700)
                symbol->SetHMirrored(!symbol->HMirrored());
        }
    }
}

void ConvertOldPaperSizes(TDrawing* ADrawing)
{
    const TDocPages* pages = ADrawing->Pages();
    for (int p = 0; p < pages->Count(); ++p) {
        TDocPage* page = pages->Page(p);
        const Integer index = page->PageSize();
        // An index outside the table leaves size, margins and orientation as they are. Index 3
        // gives "A3|ISOA"; index 5 is the upright A4 and the only one that sets the page vertical.
        if (index >= 0 && index <= 5) {
            const TOldPaper& paper = OldPapers[index];
            page->SetSize(QLatin1String(paper.Name) + QStringLiteral("|ISOA"));
            page->SetMargins(paper.Margins);
            page->SetVertical(index == 5);
        }
        // Reset on every page, so a second run would read index 0 and turn all pages into A0. The
        // version test in ConvertOldFileVersions is what limits it to old files.
        page->SetPageSize(0);
    }
}

} // namespace

bool PageScaleWritable(double APageScale)
{
    // The reciprocal in thousandths must not round to 0: scale 2000 gives 0.5, which rounds to 1
    // and passes, while 2500 gives 0.4 and fails. Testing for a positive scale first avoids
    // dividing by zero.
    return APageScale > 0 && std::round(1000.0 / APageScale) > 0;
}

void CutDataFieldTextsAtBar(TDrawing* ADrawing)
{
    // Covers the fields of pages and of library types; the lists of placed symbols are not
    // visited.
    const TDocPages* pages = ADrawing->Pages();
    for (int p = 0; p < pages->Count(); ++p)
        CutAtBar(pages->Page(p)->DataFields());
    const TLibTypes* types = ADrawing->LibTypes();
    for (int i = 0; i < types->Count(); ++i)
        CutAtBar(types->LibType(i)->DataFields());
}

void ConvertOldFileVersions(TDrawing* ADrawing, const String& AVersion, bool ASymbolMode)
{
    // Symbol mode skips every step. Otherwise the bounds rise from step to step and a file goes
    // through each one it does not exceed: version 1.10 misses the steps for 1.02 and 1.03 but
    // takes those for 1.20, 1.22 and 6.00.
    if (ASymbolMode || !ADrawing)
        return;
    if (AtMost(AVersion, "1.02"))
        ADrawing->SetNameFormat(String());
    if (AtMost(AVersion, "1.03")) {
        // Relies on library types whose data pins have already become fields, since symbols of
        // types without data fields are passed over.
        ConvertOldDataSymbolPins(ADrawing);
        ConvertOldCableSymbols(ADrawing);
    }
    if (AtMost(AVersion, "1.20")) {
        ConvertSymbolNamesToRefIds(ADrawing);
        CutDataFieldTextsAtBar(ADrawing);
    }
    // Not a range: this step is for exactly 1.21 and for files without a version.
    if (AVersion.isEmpty() || CompareDecimalText(AVersion, QStringLiteral("1.21")) == 0)
        ClearNonComponentRefIds(ADrawing);
    if (AtMost(AVersion, "1.22")) {
        const TDocPages* pages = ADrawing->Pages();
        // These files hold the scale the other way round: 50 becomes 0.02. A stored 0.0004 would
        // become 2500, which PageScaleWritable refuses, so that page gets 1. A scale of 0 or less
        // is not touched.
        for (int p = 0; p < pages->Count(); ++p)
            if (const double scale = pages->Page(p)->Scale(); scale > 0)
                // The file must carry what the page holds; else the page keeps scale 1, as
                // the reader leaves a page whose scale field rounds to 0.
                pages->Page(p)->SetScale(PageScaleWritable(1.0 / scale) ? 1.0 / scale : 1.0);
        const TLibTypes* types = ADrawing->LibTypes();
        for (int i = 0; i < types->Count(); ++i)
            if (TConnections* pins = types->LibType(i)->Connections(); pins && pins->Count() > 1)
                pins->AlfaSort();
    }
    if (AtMost(AVersion, "6.00"))
        ConvertOldPaperSizes(ADrawing);
    if (AtMost(AVersion, "V11.0"))
        ADrawing->RemoveUnUsedSubDrawingSections();
}

void StripLibTypeNamePaths(TDrawing* ADrawing, QChar APathChar)
{
    // A blank path character means that names carry no paths.
    if (!ADrawing || APathChar == u' ')
        return;
    const TLibTypes* types = ADrawing->LibTypes();
    for (int i = 0; i < types->Count(); ++i) {
        TGdrLibType* type = types->LibType(i);
        // Only the part after the last path character is kept: with "/", "lib/drives/M1" becomes
        // "M1". Names without the character are unchanged.
        const qsizetype at = type->LibName().lastIndexOf(APathChar);
        if (at >= 0)
            type->SetLibName(type->LibName().mid(at + 1));
    }
}

void RemoveBlankTexts(TDrawing* ADrawing)
{
    const TDocPages* pages = ADrawing ? ADrawing->Pages() : nullptr;
    for (int p = 0; pages && p < pages->Count(); ++p) {
        TTexts* texts = pages->Page(p)->Texts();
        // Runs backwards because entries are removed on the way; a page without a text list starts
        // at -1 and skips the loop.
        for (int i = texts ? texts->Count() - 1 : -1; i >= 0; --i)
            if (TGdrText* text = texts->Items(i); IsBlank(text->TheText())) {
                // Taking the text out of the list and freeing it are two steps, and the entry goes
                // first so that the list does not point to a freed text.
                texts->Delete(i);
                delete text;
            }
    }
}

bool FitPageToPaperSize(TDocPage* APage, Integer AExtentRight, Integer AExtentTop)
{
    // The size name reads "A3|ISOA": paper name, bar, norm. A name without a bar, or with a norm
    // that cannot be loaded, falls back to ISOA.
    const String name = APage->SizeName();
    const qsizetype bar = name.indexOf(u'|');
    TPageDimensionsTables& tables = PageDimensionsTables();
    TPageDimensionsTable* table =
        tables.FindAndLoadNorm(bar >= 0 ? name.mid(bar + 1) : QStringLiteral("ISOA"));
    if (!table)
        table = tables.FindAndLoadNorm(QStringLiteral("ISOA"));
    // With no sizes to choose from the page keeps its size and scale, as it does whenever the
    // result is false.
    if (!table || table->Count() == 0)
        return false;
    // Must stay in falling order and keep ten entries, because the search below walks it by index
    // up to 10.
    static const double Scales[] = {1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01, 0.005, 0.002, 0.001};
    auto fits = [&](int AIndex, double AScale) {
        // The extent is in drawing units and shrinks with the scale: 400000 at 0.5 needs a paper
        // width of 200000.
        const TPageDimensions& size = table->Item(AIndex);
        return size.FPageWidth >= AExtentRight * AScale && size.FPageHeight >= AExtentTop * AScale;
    };
    auto take = [&](int AIndex, double AScale) {
        APage->SetScale(AScale);
        // The name is put together from the table actually used, so a page that fell back to ISOA
        // now says so.
        APage->SetSize(table->GetName(AIndex) + u'|' + table->NormFile());
        return true;
    };
    // From the page's scale on: every size from the last entry to the first, then the last
    // entry at the next scale, then every size at that scale, and so on.
    double scale = APage->Scale() > 0 ? APage->Scale() : 1.0;
    int next = 0;
    // Steps over the scales that are not smaller than the page's, so the search can only shrink: a
    // page at 0.1 goes on with 0.05, one at 0.3 with 0.2.
    while (next < 10 && Scales[next] >= scale)
        ++next;
    for (;;) {
        for (int i = table->Count() - 1; i >= 0; --i)
            if (fits(i, scale))
                return take(i, scale);
        // The smallest scale has been tried with all sizes, so nothing fits.
        if (next >= 10)
            break;
        scale = Scales[next++];
        if (fits(table->Count() - 1, scale))
            return take(table->Count() - 1, scale);
    }
    return false;
}

Integer RoundToSnap(Integer AValue, Integer ASnap)
{
    // Nearest multiple of the snap, halves away from zero: with snap 25, 37 becomes 25, 38 becomes
    // 50 and -38 becomes -50. A snap of 0 or less returns the value unchanged and avoids a
    // division by zero.
    return ASnap > 0 ? Integer(std::lround(double(AValue) / ASnap) * ASnap) : AValue;
}

namespace {

TLongRect ContentRect(const TDocPage* APage)
{
    // The rectangle starts out empty and grows with the page's objects; FitPageToPaper recognises
    // one without content by right lying below left.
    TLongRect rect = EmptyLongRect();
    APage->ObjectsLongRect(rect, true, true, false, false);
    return rect;
}

// The page's name, type, article and function texts at the project's default places, about the
// page's origin.
void PlaceSymbolTextsAtDefaults(const TDrawing* ADrawing, TDocPage* APage)
{
    TSymbolTexts* texts = APage->SymbolTexts();
    const T3DLongPoint& origin = APage->Origo();
    // Relies on the text types from name to function being consecutive numbers. A text is left
    // where it is if the project has no default for it.
    for (int t = tt_SymbolName; texts && t <= tt_SymbolFunction; ++t) {
        TGdrText* text = texts->GetSymbText(t);
        const TGdrText* standard = ADrawing->DefTexts()->GetText(t);
        if (text && standard)
            text->SetPosition({standard->Position().X + origin.X, standard->Position().Y + origin.Y,
                               standard->Position().Z});
    }
}

void OffsetPageIntoSheet(const TDrawing* ADrawing, TDocPage* APage, bool AForeignSymbol,
                         bool ASymbolMode)
{
    if (APage->Empty())
        return;
    const Integer snap = ADrawing->DIANormalSnap();
    const TLongRect rect = ContentRect(APage);
    // Content beyond the left or lower edge moves by its overhang plus one snap. The extra snap
    // makes up for the rounding below, which can take away up to half a snap: with Left -30 and
    // snap 25 the offset is 55, rounded to 50, and the content starts at 20.
    T3DLongPoint offset{rect.Left < 0 ? std::abs(rect.Left) + snap : 0,
                        rect.Bottom < 0 ? std::abs(rect.Bottom) + snap : 0, 0};
    // A foreign symbol opened in symbol mode is also moved by the page's origin. Its texts are
    // then put back at the default places, which must come after the move because the move shifts
    // them too.
    const bool foreignInSymbolMode = AForeignSymbol && ASymbolMode;
    if (foreignInSymbolMode) {
        offset.X += APage->Origo().X;
        offset.Y += APage->Origo().Y;
    }
    if (offset.X > 0 || offset.Y > 0) {
        APage->OffsetMove({RoundToSnap(offset.X, snap), RoundToSnap(offset.Y, snap), 0});
        if (foreignInSymbolMode)
            PlaceSymbolTextsAtDefaults(ADrawing, APage);
    }
    if (!AForeignSymbol)
        return;
    // Too large for the sheet: the content goes back towards the margins' lower left.
    const TLongRect moved = ContentRect(APage);
    // The content is in drawing units and the sheet in display size, so the scale is applied
    // before comparing; an unset scale counts as 1.
    const double scale = APage->Scale() > 0 ? APage->Scale() : 1.0;
    if ((moved.Right - moved.Left) * scale <= APage->DisplayWidth() &&
        (moved.Top - moved.Bottom) * scale <= APage->DisplayHeight())
        return;
    const TLongRect margins = APage->GetMarginRect();
    // The target is a tenth of the margin rectangle's right and top. With Right 400000 and content
    // starting at 50000 the move is 40000 - 50000 = -10000. Content already nearer the corner gets
    // 0, so this step moves only left or down.
    const T3DLongPoint back{
        moved.Left > margins.Right / 10 ? RoundToSnap(margins.Right / 10 - moved.Left, snap) : 0,
        moved.Bottom > margins.Top / 10 ? RoundToSnap(margins.Top / 10 - moved.Bottom, snap) : 0,
        0};
    if (back.X < 0 || back.Y < 0)
        APage->OffsetMove({std::min<Integer>(back.X, 0), std::min<Integer>(back.Y, 0), 0});
}

} // namespace

bool FitPageToPaper(TDrawing* ADrawing, TDocPage* APage, int ALibTypesBefore, bool AForeignSymbol,
                    bool APaperChecked, bool ASymbolMode)
{
    // Pages of an ordinary project are not moved or resized; the work is for foreign symbols and
    // symbol mode.
    if (!ADrawing || !APage || !(AForeignSymbol || ASymbolMode))
        return false;
    // The move comes before the test for checked paper, so it takes place even when size and scale
    // are to stay, and the content is measured below at its new place.
    OffsetPageIntoSheet(ADrawing, APage, AForeignSymbol, ASymbolMode);
    if (APaperChecked || (APage->Empty() && !ASymbolMode))
        return false;
    const TLibTypes* types = ADrawing->LibTypes();
    Integer right = 0;
    Integer top = 0;
    // Exactly one new library type means that this symbol is the content, and its box is measured
    // instead of the page. The extent is the full width even when the origin lies inside: a box
    // from -200 to 300 gives 500.
    if (ASymbolMode && types->Count() - ALibTypesBefore == 1) {
        const TLongRect& box = types->LibType(types->Count() - 1)->SymbolBox;
        right = box.Right + std::abs(box.Left);
        top = box.Top + std::abs(box.Bottom);
    } else {
        // An empty page in symbol mode fits the smallest paper.
        const TLongRect rect = ContentRect(APage);
        right = rect.Right >= rect.Left ? rect.Right : 0;
        top = rect.Top >= rect.Bottom ? rect.Top : 0;
    }
    return FitPageToPaperSize(APage, right, top);
}

// --- Text codes of old page files -------------------------------------------------------------

namespace {

// A code, the data number it stands for and the number of the language text that serves as its
// question. As the first match decides, a longer code must stand before one it contains: with
// "#HL#" ahead of "#HL#=", the latter would not be reached.
struct TOldTextCode {
    const char* Code;
    Integer DataNo;
    Word Question;
};

// Found anywhere in the text, without regard to case, the first match deciding.
const TOldTextCode OldTextCodes[] = {
    {"#PAG", 22, 295},  {"#TIT", 23, 296},  {"#DCH", 24, 297}, {"#SCA", 26, 299},
    {"#COR", 27, 300},  {"#FUP", 28, 301},  {"#LUP", 29, 302}, {"#NUP", 30, 303},
    {"#PUP", 31, 304},  {"#TUP", 32, 305},  {"#DAT", 2, 289},  {"#TIM", 3, 290},
    {"#@#", 11, 291},   {"#FIL", 12, 292},  {"#FDA", 13, 293}, {"#HL#*", 35, 833},
    {"#HL#=", 33, 751}, {"#HL#+", 34, 752}, {"#HL#", 35, 833},
};

String CutAtBar(const String& AText)
{
    const qsizetype bar = AText.indexOf(u'|');
    return bar >= 0 ? AText.left(bar) : AText;
}

} // namespace

void DecodeOldTextCode(const TDrawing* ADrawing, Integer& ADataNo, int& ACodePos,
                       const String& AText, Integer& AFieldWidth, String& AQuestion)
{
    // Texts with this mark are not decoded, and all results keep the caller's values.
    if (AText.contains(QLatin1String("#Co#"), Qt::CaseInsensitive))
        return;
    const qsizetype hash = AText.indexOf(u'#');
    if (hash < 0)
        return;
    // The place of the first "#", set before any code is recognised. If no code matches, the
    // position and a width of 0 are still set while the data number keeps the caller's value, so
    // the number alone tells whether a code was found.
    ACodePos = int(hash);
    AFieldWidth = 0;
    // "#S" with a letter a to t names a project question, "#s" a page question.
    if (hash + 3 < AText.size() && (AText[hash + 1] == u'S' || AText[hash + 1] == u's') &&
        AText[hash + 2] >= u'a' && AText[hash + 2] <= u't' && AText[hash + 3] == u'#') {
        const bool project = AText[hash + 1] == u'S';
        // The letter is the index: "#Sc#" means project question 2, the third in the list, with
        // data number 10, and "#sc#" the same place among the page's questions with 20. A question
        // beyond the list's end becomes a blank.
        const int index = AText[hash + 2].unicode() - u'a';
        const TStringList* questions =
            ADrawing ? (project ? ADrawing->ProjectAskData() : ADrawing->LocalAskData()) : nullptr;
        ADataNo = project ? 10 : 20;
        AQuestion = questions && index < questions->Count() ? CutAtBar(questions->Strings(index))
                                                            : String(u' ');
        return;
    }
    for (const TOldTextCode& code : OldTextCodes)
        if (AText.contains(QLatin1String(code.Code), Qt::CaseInsensitive)) {
            ADataNo = code.DataNo;
            AQuestion = CutAtBar(GetLanguageText(code.Question));
            // The field must hold what stands before the code plus the ISO date of ten characters:
            // a "#" at position 5 gives width 15.
            if (code.DataNo == 13)
                AFieldWidth = Integer(hash + QDate::currentDate().toString(Qt::ISODate).size());
            return;
        }
}

void ReduceToControlLayout(TDrawing* ADrawing, TDocPage* APage, bool ADeleteNoArticle,
                           Integer AArcLimit, Integer AArcPenWidth)
{
    if (!ADrawing || !APage)
        return;
    const TLibTypes* types = ADrawing->LibTypes();
    // Changes the library types, so each symbol that uses them is affected. Only full circles up
    // to the limit are changed, and a pen width of 0 or less turns the step off.
    for (int i = 0; AArcPenWidth > 0 && i < types->Count(); ++i) {
        const TArcs* arcs = types->LibType(i)->Arcs();
        for (int k = 0; arcs && k < arcs->Count(); ++k)
            if (TArc* arc = arcs->Arc(k); arc->Circle() && arc->Radius() <= AArcLimit)
                arc->SetPenWidth(AArcPenWidth);
    }
    // The page keeps its symbols only.
    delete APage->Lines();
    // The page points to a deleted list until this call, so nothing that uses the page may come
    // between the two lines. An empty list replaces the old one instead of null, and the same goes
    // for texts and arcs below.
    APage->SetLines(new TLines(100));
    delete APage->Texts();
    APage->SetTexts(new TTexts(100));
    delete APage->Arcs();
    APage->SetArcs(new TArcs(25));
    TSymbols* symbols = APage->Symbols();
    // Starts at -1, and so does nothing, unless symbols without an article are to go; otherwise
    // runs backwards because entries are removed.
    for (int i = ADeleteNoArticle && symbols ? symbols->Count() - 1 : -1; i >= 0; --i) {
        const TSymbolTexts* texts = symbols->Symbol(i)->SymbolTexts();
        if (!texts || IsBlank(texts->Article()))
            symbols->AtDispose(i);
    }
}

void AddCompDatasToLibTypes(TDrawing* ADrawing)
{
    if (!ADrawing)
        return;
    const TLibTypes* types = ADrawing->LibTypes();
    const TDocPages* pages = ADrawing->Pages();
    for (int t = 0; t < types->Count(); ++t) {
        TGdrLibType* type = types->LibType(t);
        // The first placed symbol of this very type in page order serves as the model; later
        // symbols with other pins or texts have no influence.
        const TGdrSymbol* first = nullptr;
        for (int p = 0; !first && p < pages->Count(); ++p) {
            const TSymbols* symbols = pages->Page(p)->Symbols();
            for (int i = 0; !first && symbols && i < symbols->Count(); ++i)
                if (symbols->Symbol(i)->LibType() == type)
                    first = symbols->Symbol(i);
        }
        // A type that has pins already is left alone, so running this again does not add them
        // twice.
        if (!first || type->HasConnections() || !first->HasConnections())
            continue;
        // The symbol's pins and texts into the type, relative to the symbol's place.
        const T3DLongPoint at = first->Position();
        // The shift that takes page coordinates to type coordinates: with the symbol at (1000,
        // 500), a pin at (1020, 500) ends up at (20, 0).
        const T3DLongPoint back{-at.X, -at.Y, -at.Z};
        for (int i = 0; i < first->Connections()->Count(); ++i) {
            // A copy goes into the type; the symbol keeps its own pin.
            TConnection* pin = first->Connections()->GetItem(i)->Copy();
            pin->SetPosition(
                {pin->Position().X - at.X, pin->Position().Y - at.Y, pin->Position().Z - at.Z});
            // The pin's texts have positions of their own and need the same shift.
            if (TPinTexts* texts = pin->PinTexts())
                texts->OffsetTexts(back);
            type->InsertConnection(pin);
        }
        TSymbolTexts* texts = type->SymbolTexts();
        const TSymbolTexts* own = first->SymbolTexts();
        // Stops at the shorter of the two lists and assumes that item i is the text of type
        // tt_SymbolName + i. Where the symbol has no text, the type keeps its own.
        for (int i = 0; texts && own && i < texts->Count() && i < own->Count(); ++i)
            if (const TGdrText* text = own->Items(i))
                texts->SetSymbText(tt_SymbolName + i, text->Copy());
        if (texts)
            texts->OffsetTexts(back);
    }
}
