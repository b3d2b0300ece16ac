/*
 * Moves a tool's configuration between its object, its settings file and the application data of a
 * plan page. Saving collects the configuration in a memory INI and writes its lines without
 * section headers; loading reads them back, falls back to an old configuration symbol when the
 * page has no lines, and lays the result over fresh defaults. Page reads are grouped into rounds
 * of calls, so that over the bus a step waits once per round and not once per symbol. The free
 * functions serve the same text form: time stamps, INI lines and comma lists.
 */
#include "UICBase.h"

#include "plugins/base/KvnOle.h"
#include "plugins/base/ToolUtil.h"

#include "foundation/UnicodeFile.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <QDateTime>
#include <QFile>
#include <QListWidget>

namespace {

const String TimeStampKey = QStringLiteral("TimeStamp");

// The calls of a pipelined round: over the bus sent together and their answers read in order,
// in process made one after the other. Each answer is the call's out-values, its result last.
enum class TCall {
    ReadSection,
    HeaderFileName,
    SymbolCount,
    SymbolHandle,
    SymbolType,
    SymbolTitle,
    SymbolFileName
};

struct TRoundCall {
    TCall Call;
    int32_t Page;
    QVariant Argument; // the section, the symbol index or handle
};

const char* MemberName(TCall ACall)
{
    switch (ACall) {
    case TCall::ReadSection:
        return "ApplicationDataReadSection";
    case TCall::HeaderFileName:
        return "GetHeaderFileName";
    case TCall::SymbolCount:
        return "GetSymbolCount";
    case TCall::SymbolHandle:
        return "GetSymbolHandle";
    case TCall::SymbolType:
        return "GetSymbolType";
    case TCall::SymbolTitle:
        return "GetSymbolTitle";
    case TCall::SymbolFileName:
        return "GetSymbolFileName";
    }
    return "";
}

// Answers in the layout of the bus reply, so that callers read the same positions either way:
// SymbolType gives {type, ok}, and value(0) is the type in both cases.
template <class TApp> QVariantList CallInProcess(const TApp& AApp, const TRoundCall& C)
{
    switch (C.Call) {
    case TCall::ReadSection: {
        QVariant data;
        const bool ok = AApp.ApplicationDataReadSection(C.Page, C.Argument.toString(), data);
        return {data, ok};
    }
    case TCall::HeaderFileName: {
        String name;
        AApp.GetHeaderFileName(C.Page, name);
        return {name};
    }
    case TCall::SymbolCount:
        return {AApp.GetSymbolCount(C.Page)};
    case TCall::SymbolHandle:
        return {AApp.GetSymbolHandle(C.Page, C.Argument.toInt())};
    case TCall::SymbolType: {
        int32_t type = 0;
        const bool ok = AApp.GetSymbolType(C.Page, C.Argument.toInt(), type);
        return {type, ok};
    }
    case TCall::SymbolTitle: {
        String title;
        AApp.GetSymbolTitle(C.Page, C.Argument.toInt(), title);
        return {title};
    }
    case TCall::SymbolFileName: {
        String name;
        AApp.GetSymbolFileName(C.Page, C.Argument.toInt(), name);
        return {name};
    }
    }
    return {};
}

// Answer K belongs to call K, and callers find an answer by that index. A new TCall needs a case
// in MemberName for the bus and one in CallInProcess with the same out-values.
std::vector<QVariantList> Round(TKvnOle& AOle, const std::vector<TRoundCall>& ACalls)
{
    return AOle.Batch<QVariantList>(
        int(ACalls.size()),
        [&](const kvn::bus::IAppProxy& AApp, int K) {
            const TRoundCall& C = ACalls[size_t(K)];
            QVariantList in{C.Page};
            // An invalid argument marks a call that takes the page alone; it must not be sent as
            // an extra parameter.
            if (C.Argument.isValid())
                in.append(C.Argument);
            return kvn::bus::TBusPending<QVariantList>(
                AApp.Send(QStringLiteral("IApp"), QString::fromLatin1(MemberName(C.Call)), in),
                [](const QVariantList& AOut) { return AOut; });
        },
        [&](const auto& AApp, int K) { return CallInProcess(AApp, ACalls[size_t(K)]); });
}

void AddArrayLines(TStrings* ALines, const QVariant& AArray)
{
    const QVariantList items = VariantArrayItems(AArray);
    for (const QVariant& item : items)
        ALines->Add(item.toString());
}

// Lines of an INI text into an in-memory INI: "[name]" opens a section, "key=value" lines before
// any header belong to ASection; the first of a repeated key wins, as in a file.
void LoadIniLines(TCustomIniFile& AIni, const TStrings* ALines, const String& ASection)
{
    String section = ASection;
    for (int i = 0; i < ALines->Count(); ++i) {
        const String line = Trim(ALines->Strings(i));
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Drops lines without "=" or with nothing before it, and ";" comments: "=5" and ";Snap=1"
        // both go.
        if (eq <= 0 || line.startsWith(u';'))
            continue;
        // The key is trimmed but the text after "=" is not: "Snap = 2500" gives the key "Snap" and
        // the value " 2500".
        const String key = Trim(line.left(eq));
        if (!AIni.ValueExists(section, key))
            AIni.WriteString(section, key, line.mid(eq + 1));
    }
}

// The file name without folder, "?" variant part and extension; old files name it with either
// separator.
String ConfigSymbolBaseName(String AFileName)
{
    // Without a separator both searches give -1 and the whole name stays. "lib\sub/Name.sym" is
    // cut after the later separator, at 7, and ends as "Name".
    AFileName = RemoveFileNameVariant(
        AFileName.mid(std::max(AFileName.lastIndexOf(u'/'), AFileName.lastIndexOf(u'\\')) + 1));
    const qsizetype dot = AFileName.lastIndexOf(u'.');
    return dot >= 0 ? AFileName.left(dot) : AFileName;
}

String ConfigSymbolTitle(const String& ASection)
{
    return ASection.compare(QStringLiteral("CABLEPLAN"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("CABLEPLAN_CONFIG_SYMBOL")
               : QStringLiteral("OSTRELL_CONFIG_SYMBOL");
}

// FindOldConfigSymbol with the page's symbol count already read (-1: not read).
int32_t FindConfigSymbol(TKvnOle& AOle, int32_t APage, const String& ASection,
                         std::unique_ptr<TStringList>& AData, int32_t ACount,
                         const TIntList* AHandles, const TIntList* ATypes)
{
    // Emptied before the search, so a result of 0 comes with an empty list and not with the lines
    // of an earlier call.
    if (AData)
        AData->Clear();
    else
        AData = std::make_unique<TStringList>();
    std::vector<int32_t> handles;
    if (AHandles) {
        for (int k = 0; k < AHandles->Count(); ++k)
            handles.push_back(AHandles->Items(k));
    } else {
        if (ACount < 0)
            ACount = Round(AOle, {{TCall::SymbolCount, APage, {}}}).front().value(0).toInt();
        std::vector<TRoundCall> calls;
        for (int32_t k = 0; k < ACount; ++k)
            calls.push_back({TCall::SymbolHandle, APage, k});
        for (const QVariantList& answer : Round(AOle, calls))
            handles.push_back(answer.value(0).toInt());
    }
    // Given types count only beside given handles and in equal number; otherwise they could not be
    // matched by index, and the types are asked for again.
    const bool typesGiven = AHandles && ATypes && ATypes->Count() == AHandles->Count();
    // Per candidate its type (unless given), title and file name, all in one round.
    std::vector<int32_t> candidates;
    std::vector<TRoundCall> calls;
    for (size_t k = 0; k < handles.size(); ++k) {
        if (typesGiven && ATypes->Items(int(k)) != 14)
            continue;
        candidates.push_back(handles[k]);
        if (!typesGiven)
            calls.push_back({TCall::SymbolType, APage, handles[k]});
        calls.push_back({TCall::SymbolTitle, APage, handles[k]});
        calls.push_back({TCall::SymbolFileName, APage, handles[k]});
    }
    const std::vector<QVariantList> answers = Round(AOle, calls);
    // Answers per candidate: title and file name, or type, title and file name. With a stride of 3
    // the candidate k = 2 has its answers at 6, 7 and 8.
    const size_t stride = typesGiven ? 2 : 3;
    const String title = ConfigSymbolTitle(ASection);
    for (size_t k = 0; k < candidates.size(); ++k) {
        const QVariantList* answer = &answers[k * stride];
        if (!typesGiven) {
            if (answer->value(0).toInt() != 14)
                continue;
            // Steps over the type, so that title and file name are at 0 and 1 in both layouts.
            ++answer;
        }
        const String symbolTitle = answer[0].value(0).toString();
        const String fileName = answer[1].value(0).toString();
        // Either mark is enough. The title must match exactly, the file name without regard to
        // case and whatever the section.
        if (symbolTitle != title &&
            ConfigSymbolBaseName(fileName).compare(QStringLiteral("GRAPHPLAN_CONFIG_SYM"),
                                                   Qt::CaseInsensitive) != 0)
            continue;
        // The data fields are read for the first match alone, after the rounds; of the two lists
        // the values go to the caller.
        std::unique_ptr<TStringList> fields, values;
        AOle.GetSymbolDataFields(APage, candidates[k], fields, values);
        AData->AddStrings(values.get());
        return candidates[k];
    }
    return 0;
}

} // namespace

void TUICBase::UpdateUIFromConfig(QWidget* AMainForm)
{
    if (!AMainForm)
        UpdateUIFromConfig();
}

// A missing configuration object counts as one never read.
void TUICBase::CheckInitialized()
{
    const TUICConfig* config = GetConfig();
    if (!config || !config->Initialized)
        throw Exception(QStringLiteral("ReadConfig has not been called"));
}

void TUICBase::ConvertInifileToUnicode()
{
    const String name = GetInifileName();
    if (!name.isEmpty())
        EnsureUnicodeFile(name);
}

void TUICBase::SaveToPage(TKvnOle& AOle, int32_t APage)
{
    const String section = GetInifileSectionName();
    TMemIniFile ini{String()};
    // The stamp goes in first and so becomes the first line of the page's section. A SaveConfig
    // that wrote a TimeStamp of its own would replace it.
    ini.WriteString(section, TimeStampKey, ConfigTimeStampText(Now()));
    SaveConfig(true, &ini);
    TStringList lines;
    // The headers are dropped here; LoadIniLines puts lines without a header back into the section
    // it is given.
    CollectIniValues(&ini, &lines);
    AOle.ApplicationDataWriteSection(APage, section, &lines);
}

void TUICBase::LoadFromPage(TKvnOle& AOle, int32_t APage)
{
    if (APage == -1) {
        LoadConfig(nullptr, nullptr);
        return;
    }
    const String section = GetInifileSectionName();
    // The section, the header and the symbol count in one round: the count spares the old
    // symbol's search a round when the section is empty.
    const std::vector<QVariantList> first = Round(AOle, {{TCall::ReadSection, APage, section},
                                                         {TCall::HeaderFileName, APage, {}},
                                                         {TCall::SymbolCount, APage, {}}});
    std::unique_ptr<TStringList> lines = std::make_unique<TStringList>();
    AddArrayLines(lines.get(), first[0].value(0));
    if (lines->Count() == 0)
        FindConfigSymbol(AOle, APage, section, lines, first[2].value(0).toInt(), nullptr, nullptr);
    TMemIniFile ini{String()};
    LoadIniLines(ini, lines.get(), section);
    // Defaults first: LoadConfig gets the configuration itself as its default, so values left from
    // an earlier load would show through for keys the page lacks. GetConfig is asked after the
    // reset, which may make a new object.
    ResetConfig(false);
    // Written after the page's lines, so the header the page has now replaces a stored one such as
    // "PageHeader=OLD.SYM".
    ini.WriteString(section, QStringLiteral("PageHeader"), first[1].value(0).toString());
    LoadConfig(GetConfig(), &ini);
}

String ConfigTimeStampText(TDateTime AMoment)
{
    // "nn" is the minutes, "mm" the month. The invariant settings keep ":" as the time separator
    // whatever the user's locale.
    return FormatDateTime(QStringLiteral("yyyy-mm-dd'T'hh:nn:ss"), AMoment,
                          TFormatSettings::Invariant());
}

TDateTime ReadConfigTimeStamp(TCustomIniFile* AIni, const String& ASection)
{
    const String text = Trim(AIni->ReadString(ASection, TimeStampKey, String()));
    if (text.isEmpty())
        return 0;
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    TDateTime date = 0, time = 0;
    // The sum is a day number plus a fraction of a day: 18:00 adds 0.75. A text that is no valid
    // ISO moment falls through to the older forms.
    if (iso.isValid() &&
        TryEncodeDate(Word(iso.date().year()), Word(iso.date().month()), Word(iso.date().day()),
                      date) &&
        TryEncodeTime(Word(iso.time().hour()), Word(iso.time().minute()), Word(iso.time().second()),
                      Word(iso.time().msec()), time))
        return date + time;
    TDateTime value = 0;
    if (TryStrToDateTime(text, value, FormatSettings()) ||
        TryStrToDateTime(text, value, TFormatSettings::Invariant()))
        return value;
    return 0;
}

int32_t FindOldConfigSymbol(TKvnOle& AOle, int32_t APage, const String& ASection,
                            std::unique_ptr<TStringList>& AData, const TIntList* AHandles,
                            const TIntList* ATypes)
{
    return FindConfigSymbol(AOle, APage, ASection, AData, -1, AHandles, ATypes);
}

bool ConvertOldConfigSymbol(TKvnOle& AOle, int32_t APage, const String& ASection,
                            const TIntList* AHandles, const TIntList* ATypes)
{
    std::unique_ptr<TStringList> data;
    const int32_t symbol = FindOldConfigSymbol(AOle, APage, ASection, data, AHandles, ATypes);
    if (!symbol)
        return false;
    TMemIniFile ini{String()};
    // Passing the lines through an INI drops headers, comments and repeated keys: "[Ostrell]" and
    // "Snap=5000" leave just "Snap=5000".
    LoadIniLines(ini, data.get(), ASection);
    TStringList lines;
    CollectIniValues(&ini, &lines);
    // Written before the symbol is removed: an exception here leaves the old configuration on the
    // page.
    AOle.ApplicationDataWriteSection(APage, ASection, &lines);
    AOle.RemoveSymbol(APage, symbol);
    return true;
}

void RemovePageConfigSection(TKvnOle& AOle, const String& ASection, int32_t APage)
{
    // A null value, not an empty list: the program then drops the section instead of keeping it
    // empty.
    AOle.Call([&](const auto& AApp) {
        return AApp.ApplicationDataWriteSection(APage, ASection, QVariant());
    });
}

void CollectIniValues(TCustomIniFile* AIni, TStrings* ALines)
{
    TStringList sections, values;
    AIni->ReadSections(&sections);
    for (int s = 0; s < sections.Count(); ++s) {
        values.Clear();
        AIni->ReadSectionValues(sections[s], &values);
        // A key found in two sections gives two lines, and nothing tells any more which section
        // each came from.
        ALines->AddStrings(&values);
    }
}

std::unique_ptr<TStringList> ListViewCaptions(const QListWidget* AListView)
{
    auto captions = std::make_unique<TStringList>();
    for (int i = 0; i < AListView->count(); ++i)
        captions->Add(AListView->item(i)->text());
    return captions;
}

void FillListView(QListWidget* AListView, const TStrings* AStrings)
{
    AListView->clear();
    for (int i = 0; i < AStrings->Count(); ++i)
        AListView->addItem(AStrings->Strings(i));
}

void MergeIniCommaList(TCustomIniFile* AIni, const String& ASection, const String& AKey,
                       String& AResult, const String& AExtra)
{
    String text = AIni->ReadString(ASection, AKey, String());
    // With a missing key the text starts with a comma; the empty entry this gives is dropped
    // below.
    if (!AExtra.isEmpty())
        text += u',' + AExtra;
    TStringList items, merged;
    // Set before the text is parsed, so that spaces inside an entry do not split it.
    items.SetStrictDelimiter(true);
    items.SetCommaText(text);
    // "Ab,,cd" with the extra "AB,ef" ends as "Ab,cd,ef".
    for (int i = 0; i < items.Count(); ++i)
        if (!items[i].isEmpty() && merged.IndexOf(items[i]) < 0)
            merged.Add(items[i]);
    AResult = merged.CommaText();
}
