/*
 * Holds the rows and header that the readers fill, and turns option texts into generator settings.
 * Rows enter through the two Add forms: the readers' form may first place a forced template, then
 * both end in the form that creates the item. Each item copies its tag lists, so a reader can
 * clear and refill its own. The header keeps designations and project data in pairs of parallel
 * lists, where equal positions belong together.
 */
#include "TagListRows.h"

#include "platform/rtl/SysUtils.h"

#include <QFileInfo>

namespace {

// Just the two bare quotes count as empty; a text with something between its quotes keeps them.
String Unquoted(const String& value)
{
    return value == QStringLiteral("\"\"") ? String() : value;
}

// Null stays null, so an item can tell "no list" from an empty one.
std::unique_ptr<TStringList> CopyOf(const TStrings* source)
{
    if (!source)
        return nullptr;
    auto copy = std::make_unique<TStringList>();
    copy->Assign(source);
    return copy;
}

// "no" (without case) is the only false.
bool OptionFlag(const String& value)
{
    return !SameText(value, QStringLiteral("no"));
}

} // namespace

TTagListRowsItem::TTagListRowsItem(int rowNo, const String& fileName, const String& chapter,
                                   const String& pageNumber, bool subTemplate,
                                   bool remainTemplatePageNo, const TStrings* tagHeaders,
                                   const TStrings* tags, bool newPages)
    : FFilename(Unquoted(fileName)), FPageNumber(Unquoted(pageNumber)), FChapter(Unquoted(chapter)),
      FRemainTemplatePageNo(remainTemplatePageNo), FSubTemplate(subTemplate),
      FTagHeaderList(CopyOf(tagHeaders)), FRowNo(rowNo), FNewPages(newPages)
{
    // Without tags both FTags and FTagVarNames stay null, and TagCount answers 0.
    if (!tags)
        return;
    FTags = CopyOf(tags);
    FTagVarNames = std::make_unique<TStringList>();
    // Names stand at the even positions: A, 1, B, 2 gives the names A and B.
    for (int i = 0; i < FTags->Count(); i += 2)
        FTagVarNames->Add(FTags->Strings(i));
}

TTagListRowsItem::~TTagListRowsItem() = default;

THeader::THeader()
    : FReferenceIDs(std::make_unique<TStringList>()),
      FReferenceIDDescr(std::make_unique<TStringList>()),
      FProjectData(std::make_unique<TStringList>()),
      FProjectDataValues(std::make_unique<TStringList>())
{}

THeader::~THeader() = default;

// "=A1" is a function and "-K1" a product; everything else is a location, including a lone "=" or
// "-", which has no text after the sign.
int THeader::RefIDTypeOfText(const String& text)
{
    if (text.size() < 2)
        return ridLocation;
    if (text.front() == u'=')
        return ridFunction;
    if (text.front() == u'-')
        return ridProduct;
    return ridLocation;
}

void THeader::AddReferenceID(int kind, const String& text, const String& description)
{
    const String id = Trim(text);
    if (id.isEmpty())
        return;
    if (kind == -1)
        kind = RefIDTypeOfText(id);
    // The kind rides in the entry's object slot, as the list holds texts only.
    FReferenceIDs->AddObject(id, reinterpret_cast<TObject*>(static_cast<intptr_t>(kind)));
    // Added together with the designation, even when empty, so that one index serves both lists in
    // GetReferenceID.
    FReferenceIDDescr->Add(description);
}

TReferenceIDRec THeader::GetReferenceID(int index) const
{
    TReferenceIDRec rec;
    // Turns the object slot back into the number AddReferenceID put there; it is never a real
    // object and must not be followed or freed.
    rec.RefIDType = int(reinterpret_cast<intptr_t>(FReferenceIDs->Objects(index)));
    rec.ReferenceID = FReferenceIDs->Strings(index);
    rec.Description = FReferenceIDDescr->Strings(index);
    return rec;
}

void THeader::ClearReferenceIDs()
{
    FReferenceIDs->Clear();
    FReferenceIDDescr->Clear();
}

void THeader::AddProjectData(const String& name, const String& value)
{
    FProjectData->Add(name);
    FProjectDataValues->Add(value);
}

// Project data may hold a name more than once; the first TITLE wins.
String THeader::GetProjectTitle() const
{
    for (int i = 0; i < FProjectData->Count(); ++i)
        if (SameText(FProjectData->Strings(i), QStringLiteral("TITLE")))
            return FProjectDataValues->Strings(i);
    return String();
}

// The list is created as owner of its objects, so the value lists are freed with it.
TModelVariables::TModelVariables() : FVariableNames(std::make_unique<TStringList>(true)) {}

TModelVariables::~TModelVariables() = default;

void TModelVariables::AddVariable(const String& name, TStringList*& values)
{
    FVariableNames->AddObject(name, values);
    // The list now owns the values; clearing the caller's pointer keeps them from being freed
    // twice.
    values = nullptr;
}

TStringList* TModelVariables::VariableValues(int index) const
{
    // The cast holds because AddVariable, the one place that fills the list, stores nothing but
    // string lists.
    return static_cast<TStringList*>(FVariableNames->Objects(index));
}

TTagListRows::TTagListRows() : FHeader(std::make_unique<THeader>()) {}

TTagListRows::~TTagListRows() = default;

void TTagListRows::Add(int rowNo, const String& fileName, const String& chapter,
                       const String& pageNumber, bool subTemplate, bool remainTemplatePageNo,
                       const TStrings* tagHeaders, const TStrings* tags, bool newPages)
{
    // The base class has to be named, as the Add forms of this class hide its own.
    rtl::TObjectListOf<TTagListRowsItem>::Add(
        new TTagListRowsItem(rowNo, fileName, chapter, pageNumber, subTemplate,
                             remainTemplatePageNo, tagHeaders, tags, newPages));
    // Set by sub drawings too, so a forced template can come before the first row but not later.
    FHasPlacedTemplate = true;
}

void TTagListRows::Add(int rowNo, const String& fileName, const String& chapter,
                       const String& pageNumber, bool subTemplate, bool remainTemplatePageNo,
                       const TStrings* tags, bool newPages)
{
    const String forced = Trim(FGeneratorConfig.ForceTemplate);
    if (subTemplate && !FHasPlacedTemplate && !forced.isEmpty()) {
        // The aliases are resolved for the test alone; the row keeps the name as configured. It
        // takes the row number, chapter and page number of the sub drawing but no tags. The extra
        // null selects the other Add form, so this does not call itself.
        if (QFileInfo::exists(FFolderAliases.UnpackFilepath(forced)))
            Add(rowNo, forced, chapter, pageNumber, false, false, nullptr, nullptr, newPages);
        else
            fOKFirstTemplate = false;
    }
    Add(rowNo, fileName, chapter, pageNumber, subTemplate, remainTemplatePageNo, nullptr, tags,
        newPages);
}

void TTagListRows::AddFolderAlias(const String& alias, const String& folder)
{
    FFolderAliases.Add(alias, folder);
}

// An option that is not known is ignored.
void TTagListRows::SetGeneratorOption(const String& optionIdent, const String& value)
{
    String option = Trim(optionIdent);
    String optionValue = Trim(value);
    // A value after "=" replaces the one from the second cell: "PLCSync = ToPLCref" gives the
    // option PLCSync and the value ToPLCref.
    if (const qsizetype eq = option.indexOf(u'='); eq >= 0) {
        optionValue = Trim(option.mid(eq + 1));
        option = Trim(option.left(eq));
    }
    // "default" leaves the setting as it was, whatever the option.
    if (SameText(optionValue, QStringLiteral("default")))
        return;
    TConfigGeneration& config = FGeneratorConfig;
    // An empty value switches a flag on, since OptionFlag takes nothing but "no" as false.
    if (SameText(option, QStringLiteral("UpdateLists")))
        config.UpdateLists = OptionFlag(optionValue);
    else if (SameText(option, QStringLiteral("UpdateFromDB")))
        config.UpdateFromDB = OptionFlag(optionValue);
    else if (SameText(option, QStringLiteral("AutoNumSymbolNames")))
        config.AutoNumSymbolNames = OptionFlag(optionValue);
    else if (SameText(option, QStringLiteral("PLCSync"))) {
        if (SameText(optionValue, QStringLiteral("FromPLCref")))
            config.PLCSync = psFromPLCref;
        else if (SameText(optionValue, QStringLiteral("ToPLCref")))
            config.PLCSync = psToPLCref;
        else
            config.PLCSync = psNone;
    } else if (SameText(option, QStringLiteral("MakeInvisibleUnrefSignals")))
        config.MakeInvisibleUnrefSignals = OptionFlag(optionValue);
    else if (SameText(option, QStringLiteral("MakeInvisibleUnrefCables")))
        config.MakeInvisibleUnrefCables = OptionFlag(optionValue);
}

bool TTagListRows::CheckHasChapters() const
{
    for (int i = 0; i < Count(); ++i)
        if (!Item(i)->Chapter().isEmpty())
            return true;
    return false;
}
