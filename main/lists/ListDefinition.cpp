/*
 * Stores a list's set-up in an INI file and reads it back: the header and row fields, the file
 * format, the master's options and its criteria, repeats and replaces. Save and Load run through
 * the sections in the same order, and the helpers come in write and read pairs that must agree on
 * key names, item order and quoting. Records are items joined by colons under numbered keys. The
 * list function decides which master class is used and which keys apply, so Load sets it before it
 * reads options. Choices must be filled in before either call, since it decides which format keys
 * take part.
 */
#include "lists/ListDefinition.h"

#include "designations/ProjectCallbacks.h"
#include "document/ListMaster.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "model/CompTexts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>

#include <array>

namespace {

// Upper limit for the numbered keys read from one section; a gap in the numbering ends the reading
// sooner.
constexpr int MaxEntries = 256;

// The one table behind the lookups by list function and by the ListType text of a file. A list
// function without a row here has no caption or filter, and a file with a ListType not found here
// is refused by Load.
const std::array<TListDefinitionKind, 7> Kinds = {{
    {pf_Part, "pff", "PartList", 1238, 1254},
    {pf_Comp, "cff", "CompList", 1239, 1253},
    {pf_Term, "tff", "TermList", 1366, 1368},
    {pf_Cable, "cbf", "CableList", 1367, 1369},
    {pf_PLC, "plc", "PLCList", 1144, 1365},
    {pf_Net, "cnf", "NetList", 1454, 1453},
    {pf_Conns, "cof", "ConnsList", 2341, 2353},
}};

// Section names used by both the writing and the reading side; a changed name would make Load miss
// that section in files saved before.
const String sID = QStringLiteral("ID");
const String sHeader = QStringLiteral("HEADER");
const String sFields = QStringLiteral("FIELDS");
const String sFileFormat = QStringLiteral("FILEFORMAT");
const String sOptions = QStringLiteral("OPTIONS");
const String sCriterias = QStringLiteral("CRITERIAS");
const String sRepeats = QStringLiteral("REPEATS");
const String sReplaces = QStringLiteral("REPLACES");
const String sExternal = QStringLiteral("EXTERNALOPTIONS");

bool IsPartKind(TPageFunction F)
{
    return F == pf_Part || F == pf_Comp;
}

// Lists whose criteria, repeats and replaces are stored (all but nets).
bool HasRuleLists(TPageFunction F)
{
    return F != pf_Net;
}

// Every function other than parts and components gets a TConnMaster, so the result is never null.
// The option code below tests for the class with dynamic_cast and relies on this pairing.
std::unique_ptr<TListMaster> MakeMaster(TPageFunction F)
{
    if (IsPartKind(F))
        return std::make_unique<TPartMaster>(F);
    return std::make_unique<TConnMaster>(F);
}

// A missing or non-integer item takes the default.
int ItemInt(const QStringList& AItems, int AIndex, int ADefault)
{
    if (AIndex >= AItems.size())
        return ADefault;
    // The whole trimmed text must be a number: " 16 " gives 16, while "16a" gives the default.
    bool ok = false;
    const int value = AItems[AIndex].trimmed().toInt(&ok);
    return ok ? value : ADefault;
}

String Item(const QStringList& AItems, int AIndex)
{
    return AIndex < AItems.size() ? AItems[AIndex] : String();
}

// Builds name, data number, width and options, for example "Art:No":12:16:3 with the quotes kept
// because the name holds a colon. ReadFields takes the items by position, so their order is fixed.
String FieldRecord(const TDataOptions& AField)
{
    String record = QStringLiteral("%1:%2:%3:%4")
                        .arg(QuoteDefinitionItem(AField.Name()))
                        .arg(AField.DataNo())
                        .arg(AField.FieldWidth())
                        .arg(AField.Options());
    // The colon behind the extended options matters for a text in braces: SplitDefinitionItems
    // looks for "}:" as its end and would otherwise cut at the first colon inside.
    if (AField.OptionsEx()) {
        const String ex = AField.OptionsEx()->ToString();
        if (!ex.isEmpty())
            record += QLatin1Char(':') + ex + QLatin1Char(':');
    }
    return record;
}

void WriteFields(TCustomIniFile& AIni, const String& ASection, const TDataOptionsList& AFields)
{
    // The INI object may hold the former contents of the file. If five fields were stored and
    // three are written now, Field4 and Field5 would be read again without this.
    AIni.EraseSection(ASection);
    int position = 1;
    for (const TDataOptions& field : AFields)
        AIni.WriteString(ASection, QStringLiteral("Field%1").arg(position++), FieldRecord(field));
}

// False when a width or option byte above 255 ended the section.
bool ReadFields(TCustomIniFile& AIni, const String& ASection, TDataOptionsList& AFields)
{
    // Cleared first, so a missing section gives an empty list, and a failure leaves just the
    // fields read before the bad record.
    AFields.clear();
    for (int position = 1; position <= MaxEntries; ++position) {
        const String key = QStringLiteral("Field%1").arg(position);
        if (!AIni.ValueExists(ASection, key))
            break;
        const QStringList items = SplitDefinitionItems(AIni.ReadString(ASection, key, String()));
        // A missing or unreadable data number becomes -1, and the record is then skipped without
        // ending the section.
        const int dataNo = ItemInt(items, 1, -1);
        const int width = ItemInt(items, 2, 16);
        const int options = ItemInt(items, 3, 0);
        // Both values are stored in one byte, where a width of 300 would turn into 44. The test
        // comes before the one for the data number, so a bad width also ends the section in a
        // record that would have been skipped.
        if (width < 0 || width > 255 || options < 0 || options > 255)
            return false;
        if (dataNo < 1)
            continue;
        TDataOptions field(Item(items, 0));
        // The number goes in before the extended options because setting it creates the default
        // options for that number. They remain when the record has no options text or the text
        // cannot be converted.
        field.SetDataNo(static_cast<int16_t>(dataNo));
        field.SetFieldWidth(static_cast<Byte>(width));
        field.SetOptions(static_cast<Byte>(options));
        const String ex = Item(items, 4);
        if (!ex.isEmpty()) {
            // Only conversion errors are absorbed here; another exception travels up to Load,
            // which then reports the file as unreadable.
            try {
                field.SetOptionsEx(
                    std::unique_ptr<TDfOptions>(TDfOptions::CreateFromString(dataNo, ex)));
            } catch (const EConvertError&) {
                // A damaged options text leaves the fresh options of the number.
            }
        }
        AFields.push_back(std::move(field));
    }
    return true;
}

String JoinLayers(const TStringList* ALayers)
{
    // A null list and an empty list both give an empty text.
    QStringList names;
    for (int i = 0; ALayers && i < ALayers->Count(); ++i)
        names << ALayers->Strings(i);
    return names.join(QLatin1Char(','));
}

void WriteOptions(TCustomIniFile& AIni, TPageFunction F, const TListMaster& AMaster)
{
    // Sort1 is a shared key: it holds the first sort number of a part master or the single data
    // number of a connection master. The reader makes the same distinction by class.
    if (const auto* part = dynamic_cast<const TPartMaster*>(&AMaster)) {
        AIni.WriteBool(sOptions, QStringLiteral("Units"), part->IncludeUnit());
        AIni.WriteBool(sOptions, QStringLiteral("Lines"), part->IncludeLines());
        AIni.WriteBool(sOptions, QStringLiteral("EachSymbolIsAComponent"), part->SimpleList());
        AIni.WriteBool(sOptions, QStringLiteral("JumpersOnly"), part->IncludeJumpersOnly());
        // The spelling of this key is part of the file format and has to match the one in
        // ReadOptions.
        AIni.WriteBool(sOptions, QStringLiteral("Additinals"), part->IncludeAdditionals());
        AIni.WriteInteger(sOptions, QStringLiteral("Sort1"), part->DataNo1());
        AIni.WriteInteger(sOptions, QStringLiteral("Sort2"), part->DataNo2());
        AIni.WriteInteger(sOptions, QStringLiteral("NameOrder"), part->NameOrder());
    } else if (const auto* conn = dynamic_cast<const TConnMaster*>(&AMaster)) {
        AIni.WriteInteger(sOptions, QStringLiteral("Sort1"), conn->DataNo());
    }
    // Net lists store neither a page range nor layers; the reader skips the same keys.
    if (F != pf_Net) {
        AIni.WriteString(sOptions, QStringLiteral("StartPage"), AMaster.StartPage());
        AIni.WriteString(sOptions, QStringLiteral("EndPage"), AMaster.EndPage());
        AIni.WriteString(sOptions, QStringLiteral("Lay"), JoinLayers(AMaster.GroupLayers()));
    }
    if (const auto* part = dynamic_cast<const TPartMaster*>(&AMaster)) {
        AIni.WriteString(sOptions, QStringLiteral("DataBase"), part->Database());
        AIni.WriteString(sOptions, QStringLiteral("MajorSort"), part->MajorSort());
        if (F == pf_Comp)
            AIni.WriteBool(sOptions, QStringLiteral("ListOne"), part->ListOne());
        return;
    }
    const auto* conn = dynamic_cast<const TConnMaster*>(&AMaster);
    if (!conn)
        return;
    // The keys from here on depend on the exact list function and not just on the master class. A
    // key added for one kind needs the same condition in ReadOptions.
    if (F == pf_Term || F == pf_Cable)
        AIni.WriteBool(sOptions, QStringLiteral("ListOne"), conn->ListOne());
    if (F == pf_Term || F == pf_Cable || F == pf_PLC || F == pf_Conns)
        AIni.WriteBool(sOptions, QStringLiteral("SymbOrder"), conn->SymbOrder());
    if (F == pf_Term) {
        AIni.WriteBool(sOptions, QStringLiteral("OnlyOncePerSignal"), conn->OnlyOncePerSignal());
        AIni.WriteBool(sOptions, QStringLiteral("OnlyOncePerSignalSignalOnly"),
                       conn->OnlyOncePerSignalSignalOnly());
    }
    if (F == pf_Net) {
        AIni.WriteBool(sOptions, QStringLiteral("ExcludeCables"), conn->ExcludeCables());
        AIni.WriteBool(sOptions, QStringLiteral("CompleteNet"), conn->CompleteNet());
    }
}

// Fills the master from the options section. Missing switches become false, except the symbol
// order and the two once-per-signal options, which become true. Missing sort numbers and the name
// order keep what the master holds at that moment.
void ReadOptions(TCustomIniFile& AIni, TPageFunction F, TListMaster& AMaster)
{
    if (auto* part = dynamic_cast<TPartMaster*>(&AMaster)) {
        part->SetIncludeUnit(AIni.ReadBool(sOptions, QStringLiteral("Units"), false));
        part->SetIncludeLines(AIni.ReadBool(sOptions, QStringLiteral("Lines"), false));
        part->SetSimpleList(
            AIni.ReadBool(sOptions, QStringLiteral("EachSymbolIsAComponent"), false));
        part->SetIncludeJumpersOnly(AIni.ReadBool(sOptions, QStringLiteral("JumpersOnly"), false));
        part->SetIncludeAdditionals(AIni.ReadBool(sOptions, QStringLiteral("Additinals"), false));
        part->SetDataNo1(static_cast<int16_t>(
            AIni.ReadInteger(sOptions, QStringLiteral("Sort1"), part->DataNo1())));
        part->SetDataNo2(static_cast<int16_t>(
            AIni.ReadInteger(sOptions, QStringLiteral("Sort2"), part->DataNo2())));
        part->SetNameOrder(
            AIni.ReadInteger(sOptions, QStringLiteral("NameOrder"), part->NameOrder()));
        part->SetDatabase(AIni.ReadString(sOptions, QStringLiteral("DataBase"), String()));
        part->SetMajorSort(AIni.ReadString(sOptions, QStringLiteral("MajorSort"), String()));
        if (F == pf_Comp)
            part->SetListOne(AIni.ReadBool(sOptions, QStringLiteral("ListOne"), false));
    } else if (auto* conn = dynamic_cast<TConnMaster*>(&AMaster)) {
        conn->SetDataNo(static_cast<int16_t>(
            AIni.ReadInteger(sOptions, QStringLiteral("Sort1"), conn->DataNo())));
        if (F == pf_Term || F == pf_Cable)
            conn->SetListOne(AIni.ReadBool(sOptions, QStringLiteral("ListOne"), false));
        // True is the default here, so a file without the key turns the symbol order on.
        if (F == pf_Term || F == pf_Cable || F == pf_PLC || F == pf_Conns)
            conn->SetSymbOrder(AIni.ReadBool(sOptions, QStringLiteral("SymbOrder"), true));
        if (F == pf_Term) {
            conn->SetOnlyOncePerSignal(
                AIni.ReadBool(sOptions, QStringLiteral("OnlyOncePerSignal"), true));
            conn->SetOnlyOncePerSignalSignalOnly(
                AIni.ReadBool(sOptions, QStringLiteral("OnlyOncePerSignalSignalOnly"), true));
        }
        if (F == pf_Net) {
            conn->SetExcludeCables(AIni.ReadBool(sOptions, QStringLiteral("ExcludeCables"), false));
            conn->SetCompleteNet(AIni.ReadBool(sOptions, QStringLiteral("CompleteNet"), false));
        }
    }
    if (F != pf_Net) {
        AMaster.SetStartPage(
            AIni.ReadString(sOptions, QStringLiteral("StartPage"), QStringLiteral("0")));
        AMaster.SetEndPage(
            AIni.ReadString(sOptions, QStringLiteral("EndPage"), QStringLiteral("0")));
        TStringList* layers = AMaster.GroupLayers();
        layers->Clear();
        // Without the key the master gets one layer named "0". A text such as "1,,3" gives the two
        // layers 1 and 3, since empty parts are dropped.
        const String lay = AIni.ReadString(sOptions, QStringLiteral("Lay"), QStringLiteral("0"));
        for (const String& name : lay.split(QLatin1Char(','), Qt::SkipEmptyParts))
            layers->Add(name);
    }
}

void WriteRuleLists(TCustomIniFile& AIni, TPageFunction F, const TListMaster& AMaster)
{
    // For a net list the criteria section is left as it is, while the repeat and replace sections
    // below are emptied for every kind.
    if (HasRuleLists(F)) {
        AIni.EraseSection(sCriterias);
        for (int i = 0; AMaster.Criterias && i < AMaster.Criterias->Count(); ++i) {
            const TCriteria* c = AMaster.Criterias->Criteria(i);
            // A criterion on number 60 with operator "=", status 0 and text A:B, not for
            // accessories, becomes Type:60:=:0:"A:B":0: when its name is Type. The text and the
            // flag are filled in by one call, so a "%6" inside the text is not taken for a
            // placeholder.
            AIni.WriteString(
                sCriterias, QStringLiteral("Criteria%1").arg(i + 1),
                QStringLiteral("%1:%2:%3:%4:%5:%6:")
                    .arg(QuoteDefinitionItem(c->Name()))
                    .arg(c->DataNo())
                    .arg(c->StringOpp())
                    .arg(c->Status())
                    .arg(QuoteDefinitionItem(c->CritText()),
                         c->CritOnAccessories() ? QStringLiteral("1") : QStringLiteral("0")));
        }
    }
    // Erased even when nothing follows, so that entries removed from the master also disappear
    // from the file.
    AIni.EraseSection(sRepeats);
    for (int i = 0; HasRuleLists(F) && AMaster.Repeats && i < AMaster.Repeats->Count(); ++i) {
        const TRepeat* r = AMaster.Repeats->Item(i);
        // The closing colon is needed because the quoted text comes last: the splitter finds the
        // end of "A:B" by a quote followed by a colon, and would otherwise cut at the colon
        // inside.
        AIni.WriteString(sRepeats, QStringLiteral("Repeat%1").arg(i + 1),
                         QStringLiteral("%1:%2:%3:%4:")
                             .arg(QuoteDefinitionItem(r->Name()))
                             .arg(r->DataNo())
                             .arg(r->Status())
                             .arg(QuoteDefinitionItem(r->RepeatText())));
    }
    AIni.EraseSection(sReplaces);
    for (int i = 0; HasRuleLists(F) && AMaster.Replaces && i < AMaster.Replaces->Count(); ++i) {
        const TReplace* r = AMaster.Replaces->Item(i);
        AIni.WriteString(sReplaces, QStringLiteral("Replace%1").arg(i + 1),
                         QStringLiteral("%1:%2:%3:%4:%5:")
                             .arg(QuoteDefinitionItem(r->Name()))
                             .arg(r->DataNo())
                             .arg(r->Status())
                             .arg(QuoteDefinitionItem(r->Name2()))
                             .arg(r->DataNo2()));
    }
}

// Calls AEntry with the items of each key "<AKey>1", "<AKey>2" ... up to the first missing one.
template <class F>
void ReadEntries(TCustomIniFile& AIni, const String& ASection, const String& AKey, F AEntry)
{
    // An entry that the callback skips does not stop the loop; only a missing key or the limit
    // does.
    for (int position = 1; position <= MaxEntries; ++position) {
        const String key = AKey + String::number(position);
        if (!AIni.ValueExists(ASection, key))
            break;
        AEntry(SplitDefinitionItems(AIni.ReadString(ASection, key, String())));
    }
}

void ReadRuleLists(TCustomIniFile& AIni, TListMaster& AMaster,
                   const TListDefinition::TDatabaseFieldTest& AFieldTest, String& AReport)
{
    // The list must exist before entries are added. The same holds for repeats and replaces, and
    // lists that turn out to have no content are released at the end.
    AMaster.CreateCriterias();
    ReadEntries(AIni, sCriterias, QStringLiteral("Criteria"), [&](const QStringList& items) {
        // An entry with a blank name is dropped, so positions in the list can differ from the key
        // numbers in the file.
        if (Item(items, 0).trimmed().isEmpty())
            return;
        auto* c = new TCriteria();
        c->SetName(Item(items, 0));
        c->SetDataNo(ItemInt(items, 1, -1));
        c->SetStringOpp(Item(items, 2));
        c->SetStatus(static_cast<Cardinal>(ItemInt(items, 3, 0)));
        c->SetCritText(Item(items, 4));
        c->SetCritOnAccessories(Item(items, 5) == QLatin1String("1"));
        AMaster.Criterias->Add(c);
        // A criterion on number 60 whose name fails the caller's test is reported but stays in the
        // list. The number shown is its position after adding: if Criteria2 had a blank name,
        // Criteria3 is reported as 2. Without a test function nothing is reported.
        if (c->DataNo() == 60 && AFieldTest && !AFieldTest(c->Name()))
            AReport += GetLanguageText(2885) + String::number(AMaster.Criterias->Count()) +
                       QStringLiteral(": ") + c->Name() + QLatin1Char(' ') + c->StringOpp() +
                       QLatin1Char(' ') + c->CritText() + QLatin1Char('\n');
    });
    AMaster.CreateRepeats();
    ReadEntries(AIni, sRepeats, QStringLiteral("Repeat"), [&](const QStringList& items) {
        if (Item(items, 0).trimmed().isEmpty())
            return;
        auto* r = new TRepeat();
        r->SetName(Item(items, 0));
        r->SetDataNo(ItemInt(items, 1, -1));
        r->SetStatus(static_cast<Cardinal>(ItemInt(items, 2, 0)));
        r->SetRepeatText(Item(items, 3));
        AMaster.Repeats->Add(r);
    });
    AMaster.CreateReplaces();
    ReadEntries(AIni, sReplaces, QStringLiteral("Replace"), [&](const QStringList& items) {
        if (Item(items, 0).trimmed().isEmpty())
            return;
        auto* r = new TReplace();
        r->SetName(Item(items, 0));
        r->SetDataNo(ItemInt(items, 1, -1));
        r->SetStatus(static_cast<Cardinal>(ItemInt(items, 2, 0)));
        r->SetName2(Item(items, 3));
        r->SetDataNo2(ItemInt(items, 4, -1));
        AMaster.Replaces->Add(r);
    });
    // A null pointer stands for "no rules" from here on, which WriteRuleLists accepts for all
    // three lists.
    if (!AMaster.HasCriterias())
        AMaster.Criterias.reset();
    if (!AMaster.HasRepeats())
        AMaster.Repeats.reset();
    if (!AMaster.HasReplaces())
        AMaster.Replaces.reset();
}

QChar DefaultSeparator()
{
    // A comma serves when the global settings do not exist.
    return Defs() ? Defs()->GetChar(kk_DefaultSeparator) : QLatin1Char(',');
}

} // namespace

// --- Field records ---------------------------------------------------------------------------

TDataOptions::TDataOptions(const String& AName, int16_t ADataNo) : FName(AName), FDataNo(ADataNo) {}

TDataOptions::~TDataOptions() = default;
TDataOptions::TDataOptions(TDataOptions&&) noexcept = default;
TDataOptions& TDataOptions::operator=(TDataOptions&&) noexcept = default;

// The extended options have a single owner, so the copy gets its own duplicate, or null when the
// source has none.
TDataOptions::TDataOptions(const TDataOptions& ASource)
    : FName(ASource.FName), FDataNo(ASource.FDataNo), FFieldWidth(ASource.FFieldWidth),
      FOptions(ASource.FOptions),
      FOptionsEx(ASource.FOptionsEx ? ASource.FOptionsEx->Copy() : nullptr)
{}

TDataOptions& TDataOptions::operator=(const TDataOptions& ASource)
{
    if (this != &ASource) {
        // The duplicate is made before the target is touched, so an exception while copying leaves
        // the target as it was.
        TDataOptions copy(ASource);
        *this = std::move(copy);
    }
    return *this;
}

String TDataOptions::DisplayName() const
{
    // The part before the first bar is shown: "Width|W1" gives "Width", and a name without a bar
    // is shown whole.
    const qsizetype bar = FName.indexOf(QLatin1Char('|'));
    return bar < 0 ? FName : FName.left(bar);
}

void TDataOptions::SetDataNo(int16_t Value)
{
    FDataNo = Value;
    // Options already made for this number survive a repeated call. Options of another number are
    // replaced, so the settings made in them are lost.
    if (!FOptionsEx || FOptionsEx->DataNo() != Value)
        FOptionsEx.reset(TDfOptions::CreateFromDataNo(Value));
}

// Takes ownership without comparing numbers. Options that belong to a different data number are
// discarded by the next SetDataNo, so the number should be set first.
void TDataOptions::SetOptionsEx(std::unique_ptr<TDfOptions> Value)
{
    FOptionsEx = std::move(Value);
}

// --- Kinds -----------------------------------------------------------------------------------

const TListDefinitionKind* ListDefinitionKind(TPageFunction AListFunction)
{
    // The pointer refers to the constant table and stays valid; the caller must not delete it and
    // has to expect null for a function without a row.
    for (const TListDefinitionKind& kind : Kinds)
        if (kind.ListFunction == AListFunction)
            return &kind;
    return nullptr;
}

bool ListFunctionOfListType(const String& AListType, TPageFunction& AListFunction)
{
    // The comparison is exact, including case. When nothing matches, AListFunction keeps the value
    // it came with.
    for (const TListDefinitionKind& kind : Kinds)
        if (AListType == QLatin1String(kind.ListType)) {
            AListFunction = kind.ListFunction;
            return true;
        }
    return false;
}

String ListDefinitionCaption(TPageFunction AListFunction)
{
    const TListDefinitionKind* kind = ListDefinitionKind(AListFunction);
    if (!kind)
        return String();
    // A window title begins with a capital: the net list's text also stands inside sentences
    // ("Set up the net list").
    String caption = GetLanguageText(kind->CaptionText).remove(QLatin1Char('&'));
    // The test guards the access to the first character, which an empty text does not have.
    if (!caption.isEmpty())
        caption[0] = caption[0].toUpper();
    return caption;
}

String ListDefinitionFilter(TPageFunction AListFunction)
{
    const TListDefinitionKind* kind = ListDefinitionKind(AListFunction);
    if (!kind)
        return String();
    const String ext = QLatin1String(kind->Extension);
    // The extension comes from the table without a dot and is handed over twice, for two places in
    // the text.
    return Format(GetLanguageText(kind->FilterText), {ext, ext});
}

// --- Item records ----------------------------------------------------------------------------

String QuoteDefinitionItem(const String& AItem)
{
    // Only a colon calls for quotes. AnsiQuotedStr doubles quotes inside the text, and
    // SplitDefinitionItems undoes both.
    if (!AItem.contains(QLatin1Char(':')))
        return AItem;
    return AnsiQuotedStr(AItem, QLatin1Char('"'));
}

// Splits a record at its colons while quoted and braced items may hold colons themselves. Quotes
// are removed, braces stay. An empty value gives one empty item, and a closing colon adds an empty
// item at the end, as a:1: gives a, 1 and an empty text.
QStringList SplitDefinitionItems(const String& AValue)
{
    QStringList items;
    qsizetype pos = 0;
    const qsizetype n = AValue.size();
    while (true) {
        qsizetype end = -1;
        // For "A:B":12 the search finds the closing quote at index 4, the item ends at the colon
        // at index 5, and the next one starts at 6. A quote or brace that is never closed falls
        // back to the next plain colon.
        if (pos < n && AValue[pos] == QLatin1Char('"'))
            end = AValue.indexOf(QLatin1String("\":"), pos + 1);
        else if (pos < n && AValue[pos] == QLatin1Char('{'))
            end = AValue.indexOf(QLatin1String("}:"), pos + 1);
        if (end >= 0)
            end += 1; // the closing character belongs to the item
        else
            end = AValue.indexOf(QLatin1Char(':'), pos);
        // No further colon: the rest of the value is the last item.
        if (end < 0) {
            items << AnsiDequotedStr(AValue.mid(pos), QLatin1Char('"'));
            break;
        }
        items << AnsiDequotedStr(AValue.mid(pos, end - pos), QLatin1Char('"'));
        pos = end + 1;
    }
    return items;
}

// --- The definition --------------------------------------------------------------------------

TListDefinition::TListDefinition(TPageFunction AListFunction)
    : FListFunction(AListFunction), FMaster(MakeMaster(AListFunction))
{
    // A new definition starts with the separator from the settings, until Load or the caller sets
    // another.
    FileFormat.SepChar = DefaultSeparator();
}

TListDefinition::~TListDefinition() = default;

void TListDefinition::SetListFunction(TPageFunction Value)
{
    // The same function keeps the master with its options. A different one replaces it, and the
    // options and rules held so far are gone; the field lists are not touched.
    if (Value == FListFunction && FMaster)
        return;
    FListFunction = Value;
    FMaster = MakeMaster(Value);
}

// Null is accepted: Save and Load then leave out the options and rules. A master given here should
// be of the class that fits the list function, because the option code goes by the class.
void TListDefinition::SetMaster(std::unique_ptr<TListMaster> Value)
{
    FMaster = std::move(Value);
}

bool TListDefinition::Save(const String& AFileName, const String& AListFileName)
{
    // Reset first, so that a failed save leaves the definition marked as not saved.
    FSaved = false;
    const TListDefinitionKind* kind = ListDefinitionKind(FListFunction);
    try {
        // Works on the contents in memory, so an error before UpdateFile leaves the file on disk
        // as it was.
        TMemIniFile ini(AFileName);
        ini.WriteString(sID, QStringLiteral("Program"), ProgramTitle());
        ini.WriteString(sID, QStringLiteral("Version"), QStringLiteral("17.0"));
        // A list function without a table row is stored as a part list.
        ini.WriteString(sID, QStringLiteral("ListType"),
                        QLatin1String(kind ? kind->ListType : "PartList"));
        WriteFields(ini, sHeader, HeaderFields);
        WriteFields(ini, sFields, Fields);

        const TListFileFormatOptions& f = FileFormat;
        ini.WriteInteger(sFileFormat, QStringLiteral("Format"), static_cast<int>(f.Format));
        // A choice that is not shown is not written, so a value already in the file survives the
        // save.
        if (Choices.ExternalProgramsShown && f.ExternProgItemIndex >= 0)
            ini.WriteInteger(sFileFormat, QStringLiteral("ExternProgItemIndex"),
                             f.ExternProgItemIndex);
        if (Choices.FlipAxesShown)
            ini.WriteBool(sFileFormat, QStringLiteral("ExternProgFlipAxes"), f.ExternProgFlipAxes);
        if (Choices.WorkbookKindShown)
            ini.WriteInteger(sFileFormat, QStringLiteral("ExcelFileFormat"), f.ExcelFileFormat);
        // The list file's name decides the stored extension: "parts.csv" gives ".csv", and a name
        // without one keeps the former extension. Since f refers to FileFormat, the next line
        // writes the new value, and the change stays in the object even if the save fails.
        const String ext = QFileInfo(AListFileName).suffix();
        if (!ext.isEmpty())
            FileFormat.FileExt = QLatin1Char('.') + ext;
        ini.WriteString(sFileFormat, QStringLiteral("FileExt"), f.FileExt);
        // Stored as a character code, so a semicolon becomes 59 and a tab 9.
        ini.WriteInteger(sFileFormat, QStringLiteral("SepChar"), f.SepChar.unicode());
        ini.WriteBool(sFileFormat, QStringLiteral("Header"), f.Header);
        ini.WriteBool(sFileFormat, QStringLiteral("ColOptimize"), f.ColOptimize);
        ini.WriteBool(sFileFormat, QStringLiteral("DoExcelLineBreak"), f.DoExcelLineBreak);
        ini.WriteString(sFileFormat, QStringLiteral("FormatString"), f.FormatString);
        ini.WriteBool(sFileFormat, QStringLiteral("StartExcel"), f.StartExcel);

        if (FMaster) {
            WriteOptions(ini, FListFunction, *FMaster);
            WriteRuleLists(ini, FListFunction, *FMaster);
        }
        ini.WriteBool(sExternal, QStringLiteral("FlipAxes"), FlipAxes);
        ini.UpdateFile();
    } catch (const Exception& E) {
        ErrorMessage(Format(GetLanguageText(1257), {AFileName}) + QStringLiteral("&&") +
                     E.Message());
        return false;
    }
    // The file name and the flags change only after the file was written.
    FFileName = AFileName;
    FSaved = true;
    FIsNew = false;
    return true;
}

TListDefinitionLoad TListDefinition::Load(const String& AFileName, bool ACheckListType,
                                          const TDatabaseFieldTest& AFieldTest)
{
    FMissingCriteria.clear();
    // A missing file is reported by the result alone, without a message.
    if (!QFileInfo(AFileName).isFile())
        return TListDefinitionLoad::Unreadable;
    try {
        TMemIniFile ini(AFileName);
        TPageFunction fileFunction = FListFunction;
        // Needs both the Program key and a known list type. Nothing but the list of missing
        // criteria has changed up to here, so a refused file leaves the definition intact.
        if (!ini.ValueExists(sID, QStringLiteral("Program")) ||
            !ListFunctionOfListType(ini.ReadString(sID, QStringLiteral("ListType"), String()),
                                    fileFunction))
            return TListDefinitionLoad::NotADefinition;
        if (ACheckListType && fileFunction != FListFunction) {
            ErrorMessage(Format(GetLanguageText(2741), {AFileName}));
            return TListDefinitionLoad::OtherListType;
        }
        // Has to come before the options are read, so that the master is of the class they belong
        // to. From here on a failure leaves the definition partly loaded.
        SetListFunction(fileFunction);

        bool complete = ReadFields(ini, sHeader, HeaderFields);
        // The call stands to the left of && so that the row fields are read even when the header
        // section was cut short.
        complete = ReadFields(ini, sFields, Fields) && complete;

        TListFileFormatOptions& f = FileFormat;
        // A number outside the formats on offer falls back to separated text.
        const int format = ini.ReadInteger(sFileFormat, QStringLiteral("Format"), 0);
        f.Format = format >= 0 && format < Choices.FormatCount
                       ? static_cast<TListFileFormat>(format)
                       : TListFileFormat::Separated;
        // Settings that are not shown keep the values they had before loading.
        if (Choices.ExternalProgramsShown)
            f.ExternProgItemIndex =
                ini.ReadInteger(sFileFormat, QStringLiteral("ExternProgItemIndex"), -1);
        if (Choices.FlipAxesShown)
            f.ExternProgFlipAxes =
                ini.ReadBool(sFileFormat, QStringLiteral("ExternProgFlipAxes"), false);
        if (Choices.WorkbookKindShown)
            f.ExcelFileFormat = ini.ReadInteger(sFileFormat, QStringLiteral("ExcelFileFormat"), 1);
        f.FileExt = ini.ReadString(sFileFormat, QStringLiteral("FileExt"), QStringLiteral(".TXT"));
        const int sep =
            ini.ReadInteger(sFileFormat, QStringLiteral("SepChar"), DefaultSeparator().unicode());
        // The code must fit one character: 59 gives a semicolon, while 0 or 70000 gives the
        // default separator.
        f.SepChar = sep > 0 && sep <= 0xFFFF ? QChar(sep) : DefaultSeparator();
        f.Header = ini.ReadBool(sFileFormat, QStringLiteral("Header"), false);
        f.ColOptimize = ini.ReadBool(sFileFormat, QStringLiteral("ColOptimize"), false);
        f.DoExcelLineBreak = ini.ReadBool(sFileFormat, QStringLiteral("DoExcelLineBreak"), false);
        f.FormatString = ini.ReadString(sFileFormat, QStringLiteral("FormatString"), String());
        f.StartExcel = ini.ReadBool(sFileFormat, QStringLiteral("StartExcel"), false);

        if (FMaster) {
            ReadOptions(ini, FListFunction, *FMaster);
            // For a net list the rules already held by the master stay unchanged.
            if (HasRuleLists(FListFunction))
                ReadRuleLists(ini, *FMaster, AFieldTest, FMissingCriteria);
        }
        FlipAxes = ini.ReadBool(sExternal, QStringLiteral("FlipAxes"), false);

        // Only a notice: missing database fields do not make the load fail. The line breaks are
        // replaced in a copy, so FMissingCriteria keeps its own.
        if (!FMissingCriteria.isEmpty())
            ErrorMessage(GetLanguageText(2886) + QStringLiteral("&&&&") +
                         String(FMissingCriteria).replace(QLatin1Char('\n'), QStringLiteral("&&")) +
                         GetLanguageText(2887));
        // Tested last, so the other sections are loaded even when a field list is incomplete. The
        // file name and the saved flag are not updated in that case.
        if (!complete)
            return TListDefinitionLoad::BadFieldRecord;
    } catch (const Exception&) {
        // No message is shown here; the caller learns of the failure from the result.
        return TListDefinitionLoad::Unreadable;
    }
    FFileName = AFileName;
    FSaved = true;
    FIsNew = false;
    return TListDefinitionLoad::Loaded;
}
