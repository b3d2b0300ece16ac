// The page's own settings in its application data: the full title of a generated list page,
// the mechanical-load settings of a mounting-plane page, and what the page answers about the
// data fields its headers, own fields and symbols use.

#include "document/DocPageTitle.h"

#include "document/DocPage.h"
#include "model/ApplicationData.h"
#include "model/Lines.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"

#include <algorithm>
#include <atomic>

namespace {

TPageComponentDatabase& Database()
{
    // Built at the first call, so it can be used at any point of the program's start.
    static TPageComponentDatabase D;
    return D;
}

// One flag for all pages, atomic so that threads may set and read it without a lock.
std::atomic<bool> GPrintedTimeChanged{false};

const String PageTitleSection = QStringLiteral("[PageTitle]");
const String MechLoadSection = QStringLiteral("[MechLoad]");
// The cache mark of a key that was read and is empty.
const String ReadEmpty = QStringLiteral("$$");

bool Blank(const String& S)
{
    return S.trimmed().isEmpty();
}

// The data fields of a list page's row template: its function's range and the symbol fields.
bool InRowRange(TPageFunction AFunction, Integer ANo)
{
    // The symbol fields 300 to 309 are accepted for any function, so it is HasRowTemplate that
    // keeps pages without a row out.
    if (ANo >= 300 && ANo <= 309)
        return true;
    switch (AFunction) {
    case pf_Part:
    case pf_Comp:
        // Both ends belong to the range. Part and component lists share one: 60 and 99 are in, 100
        // is already a terminal field.
        return ANo >= 60 && ANo <= 99;
    case pf_Term:
        return ANo >= 100 && ANo <= 149;
    case pf_Cable:
        return ANo >= 150 && ANo <= 199;
    case pf_PLC:
        return ANo >= 200 && ANo <= 249;
    default:
        return false;
    }
}

bool HasRowTemplate(TPageFunction AFunction)
{
    // Names the same functions as the switch in InRowRange; a new list type with a row needs an
    // entry in both.
    return AFunction == pf_Part || AFunction == pf_Comp || AFunction == pf_Term ||
           AFunction == pf_Cable || AFunction == pf_PLC;
}

} // namespace

void SetPageComponentDatabase(TPageComponentDatabase ADatabase)
{
    Database() = std::move(ADatabase);
}

bool HasPageComponentDatabase()
{
    const TPageComponentDatabase& D = Database();
    // One function out of the three is enough, so code that calls one must still test that one.
    return D.GetDBAssignedFieldName || D.GetDBFieldValue || D.ExpandDBFileReferences;
}

bool PrintedTimeChanged()
{
    return GPrintedTimeChanged.load();
}

void SetPrintedTimeChanged(bool Value)
{
    GPrintedTimeChanged.store(Value);
}

// ---- "[PageTitle]"

String TDocPage::TitleFormat1()
{
    // Read at the first request and kept. An empty member means not read yet; a page without the
    // key gets the default in memory only.
    if (FTitleFormat1.isEmpty())
        FTitleFormat1 =
            ApplicationData()->ReadString(PageTitleSection, "Format1", QStringLiteral("%s %s"));
    if (FTitleFormat1 == ReadEmpty)
        SetTitleFormat1(QStringLiteral("%s %s"));
    return FTitleFormat1;
}

void TDocPage::SetTitleFormat1(const String& Value)
{
    // An unchanged value is not written to the application data again.
    if (Value == FTitleFormat1)
        return;
    FTitleFormat1 = Value;
    ApplicationData()->WriteString(PageTitleSection, "Format1", Value);
}

namespace {

// A format 1 without placeholder is a title kept there (older automation wrote titles so).
bool PlainTitle(const String& AText)
{
    // "Parts list" counts as a title, "%s %s" as a format, and an empty text as neither.
    return !AText.isEmpty() && !AText.contains(u'%');
}

} // namespace

String TitleKeptInFormat1(TDocPage& APage)
{
    const String F = APage.TitleFormat1();
    return PlainTitle(F) ? F : String();
}

void SetOutsideTitle(TDocPage& APage, const String& AValue)
{
    APage.SetTitle(AValue);
    // Format 1 follows only if it already held a title. A new title that is empty or contains "%"
    // would not be recognised there as a title, so the default format is put back instead.
    if (!TitleKeptInFormat1(APage).isEmpty())
        APage.SetTitleFormat1(PlainTitle(AValue) ? AValue : QStringLiteral("%s %s"));
}

String TDocPage::TitleFormat2()
{
    if (FTitleFormat2.isEmpty())
        FTitleFormat2 = ApplicationData()->ReadString(PageTitleSection, "Format2", ReadEmpty);
    // Unlike format 1, a missing format 2 is also written to the application data, so the first
    // read of such a page changes its data.
    if (FTitleFormat2 == ReadEmpty)
        SetTitleFormat2(QStringLiteral("%s %s..%s"));
    return FTitleFormat2;
}

void TDocPage::SetTitleFormat2(const String& Value)
{
    if (Value == FTitleFormat2)
        return;
    FTitleFormat2 = Value;
    ApplicationData()->WriteString(PageTitleSection, "Format2", Value);
}

namespace {

String ReadItem(const TApplicationData& AData, const String& AKey, String& ACache)
{
    // The cache has three states: empty is not read yet, the mark is read and found empty,
    // anything else is the value. The mark spares a new read each time and is turned back into an
    // empty text for the caller.
    if (ACache.isEmpty())
        ACache = AData.ReadString(PageTitleSection, AKey, ReadEmpty);
    return ACache == ReadEmpty ? String() : ACache;
}

void WriteItem(TApplicationData& AData, const String& AKey, String& ACache, const String& AValue)
{
    // Nothing is written if the value is already known, or if a blank one meets a key known to be
    // empty. A cache not read yet always leads to a write.
    if ((!ACache.isEmpty() && ACache == AValue) || (Blank(AValue) && ACache == ReadEmpty))
        return;
    // The mark stays in the cache; the application data gets the value as given.
    ACache = Blank(AValue) ? ReadEmpty : AValue;
    AData.WriteString(PageTitleSection, AKey, AValue);
}

} // namespace

String TDocPage::FirstItem()
{
    return ReadItem(*ApplicationData(), QStringLiteral("FirstItem"), FFirstItem);
}

void TDocPage::SetFirstItem(const String& Value)
{
    WriteItem(*ApplicationData(), QStringLiteral("FirstItem"), FFirstItem, Value);
}

String TDocPage::LastItem()
{
    return ReadItem(*ApplicationData(), QStringLiteral("LastItem"), FLastItem);
}

void TDocPage::SetLastItem(const String& Value)
{
    WriteItem(*ApplicationData(), QStringLiteral("LastItem"), FLastItem, Value);
}

String TDocPage::FullTitle()
{
    const String T = Title();
    if (!ItemsInTitle())
        return T;
    const String First = FirstItem();
    // Without a first item there is no range to show, even if a last item is set.
    if (Blank(First))
        return T;
    const String Last = LastItem();
    // The formats come from files: only the checked formatter with text arguments sees them.
    try {
        // One item uses format 1, two use format 2. With the default formats, title "Parts" and
        // items "K1" and "K9" give "Parts K1" without a last item and "Parts K1..K9" with one.
        if (Blank(Last)) {
            const String F = TitleFormat1();
            return Blank(F) ? T : Format(F, {T, First});
        }
        const String F = TitleFormat2();
        return Blank(F) ? T : Format(F, {T, First, Last});
    } catch (const EConvertError&) {
        // A format the arguments do not suit gives an empty title, and the error does not reach
        // the caller.
        return String();
    }
}

// ---- "[MechLoad]"

String TDocPage::MechLoadDBField() const
{
    const String F = ApplicationData()->ReadString(MechLoadSection, "DBField", String());
    // The page's own field comes first; only a mounting-plane page without one asks the database
    // settings.
    if (!F.isEmpty() || PageType() != pt_GroundPlane)
        return F;
    const TPageComponentDatabase& D = Database();
    return D.GetDBAssignedFieldName ? D.GetDBAssignedFieldName(DBFieldKindMecSymbol) : String();
}

// On other pages an empty value removes the whole section, and the search string in it goes too.
void TDocPage::SetMechLoadDBField(const String& Value)
{
    // A layout page keeps the empty field: a load gives a page without one the settings' field.
    if (Value.isEmpty() && PageType() != pt_GroundPlane)
        ApplicationData()->EraseSection(MechLoadSection);
    else
        ApplicationData()->WriteString(MechLoadSection, "DBField", Value);
}

void TDocPage::GiveMechLoadDBField(const String& AField)
{
    if (PageType() != pt_GroundPlane)
        return;
    // Created first, because the key test below needs application data to look into.
    if (!ApplicationData())
        SetApplicationData(new TApplicationData());
    // Only where the page has none: an empty field is the page's own, as it was saved.
    if (!ApplicationData()->KeyExists(MechLoadSection, QStringLiteral("DBField")))
        ApplicationData()->WriteString(MechLoadSection, QStringLiteral("DBField"), AField);
}

String TDocPage::MechLoadSearchStr() const
{
    return ApplicationData()->ReadString(MechLoadSection, "SearchStr", String());
}

void TDocPage::SetMechLoadSearchStr(const String& Value)
{
    ApplicationData()->WriteString(MechLoadSection, "SearchStr", Value);
}

String TDocPage::GetDBMecSymbol() const
{
    const TPageComponentDatabase& D = Database();
    // An empty field name is passed on as well; it is up to the database function what it answers.
    // Without that function the value starts out empty.
    const String Field = MechLoadDBField();
    String V = D.GetDBFieldValue ? D.GetDBFieldValue(Field) : String();
    if (D.ExpandDBFileReferences)
        V = D.ExpandDBFileReferences(V);
    V = V.trimmed();
    // A value that starts with "#" is returned before the change to upper case and so keeps its
    // spelling.
    if (V.startsWith(u'#'))
        return V;
    // Upper case comes before the prefix test, so "(ignore) x" is dropped just like "(IGNORE) X".
    V = V.toUpper();
    return V.startsWith(QStringLiteral("(IGNORE)")) ? String() : V;
}

// ---- data fields

void TDocPage::SetPrintedTimeIfUsed(Integer ATime)
{
    // A page that shows field 310 nowhere keeps its old time and does not raise the shared flag.
    if (!DataFieldInUse(310, String()))
        return;
    SetPrintedTime(ATime);
    SetPrintedTimeChanged(true);
}

bool TDocPage::DataFieldInUse(Integer ADataNo, const String& AFieldName) const
{
    // Searches the headers, then the page's own fields, then the symbols, and stops at the first
    // use.
    for (const TGdrSymbol* H : {GetPageHeaders(1), GetPageHeaders(2)})
        if (H && H->DataFieldInUse(ADataNo, AFieldName))
            return true;
    if (DataFields() && DataFields()->DataFieldInUse(ADataNo, AFieldName))
        return true;
    for (int I = 0; Symbols() && I < Symbols()->Count(); ++I)
        if (const TGdrSymbol* S = Symbols()->Symbol(I); S && S->DataFieldInUse(ADataNo, AFieldName))
            return true;
    return false;
}

std::vector<TDataField*> TDocPage::GetDataFieldLine() const
{
    std::vector<TDataField*> Fields;
    if (!HasRowTemplate(PageFunction()))
        return Fields;
    // Collects pointers only: the fields still belong to their lists, so the result must not
    // outlive them.
    const auto Collect = [&](const TDataFields* AList) {
        for (int I = 0; AList && I < AList->Count(); ++I)
            if (TDataField* F = AList->GetItem(I); F && InRowRange(PageFunction(), F->DataNo()))
                Fields.push_back(F);
    };
    Collect(DataFields());
    for (const TGdrSymbol* H : {GetPageHeaders(1), GetPageHeaders(2)})
        if (H)
            Collect(H->DataFields());
    for (int I = 0; Symbols() && I < Symbols()->Count(); ++I)
        if (const TGdrSymbol* S = Symbols()->Symbol(I))
            Collect(S->DataFields());
    // Higher rows first, then left to right.
    std::stable_sort(Fields.begin(), Fields.end(), [](const TDataField* A, const TDataField* B) {
        // Fields at (50,100), (10,80) and (10,100) come out as (10,100), (50,100), (10,80). The
        // sort is stable, so fields at the same place keep the order of collection: page, headers,
        // symbols.
        return A->Y != B->Y ? A->Y > B->Y : A->X < B->X;
    });
    size_t End = 0;
    // The row ends before the first later field marked as next data; with marks no, no, yes, no
    // two fields remain. The very first field is kept even if it is marked.
    while (End < Fields.size() && !(End > 0 && Fields[End]->IsNextData()))
        ++End;
    Fields.resize(End);
    return Fields;
}

void TDocPage::GetSymbolDataFieldNames(TStringList* AList) const
{
    if (Symbols())
        Symbols()->GetSymbolDataFieldNames(AList);
    for (const TGdrSymbol* H : {GetPageHeaders(1), GetPageHeaders(2)})
        if (H)
            H->GetSymbolDataFieldNames(AList);
    // Of the page's own fields only the symbol fields 300 to 309 count, and it is their text that
    // gives the name.
    for (int I = 0; DataFields() && I < DataFields()->Count(); ++I)
        if (const TDataField* F = DataFields()->GetItem(I);
            F && F->DataNo() >= 300 && F->DataNo() <= 309)
            AList->Add(F->TheText());
}

void TDocPage::GetSymbolDataFieldValues(TStringList* AList) const
{
    // Values come from the symbols alone, while the names above also come from the headers and the
    // page's own fields.
    if (Symbols())
        Symbols()->GetSymbolDataFieldValues(AList);
}

void TDocPage::GetUsedDBFieldNames(TStrings* AList) const
{
    for (const TGdrSymbol* H : {GetPageHeaders(1), GetPageHeaders(2)})
        if (H)
            H->GetUsedDBFieldNames(AList);
    if (Symbols())
        Symbols()->GetUsedDBFieldNames(AList);
    if (DataFields())
        DataFields()->GetUsedDBFieldNames(AList);
}

void TDocPage::GetLineDataFieldNames(TStrings* AList) const
{
    // A page without lines leaves AList as it is.
    if (Lines())
        Lines()->GetLineDataFieldNames(AList);
}
