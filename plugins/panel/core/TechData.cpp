#include "TechData.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace panel {

namespace {

String T(const std::function<String(int)>& text, int id)
{
    return text ? text(id) : String();
}

void Say(const std::function<void(const String&)>& report, const String& message)
{
    if (report)
        report(message);
}

} // namespace

const std::array<String, TemplateListCount>& TemplateKeys()
{
    static const std::array<String, TemplateListCount> keys = [] {
        std::array<String, TemplateListCount> k;
        // The technical data after the five product-data lists are the template's.
        for (int i = 0; i < TemplateListCount; ++i)
            k[i] = TechDataKeys()[i + 5];
        return k;
    }();
    return keys;
}

TTemplateChoices FillComboFromTemplate(const String& key, const QStringList& lines)
{
    TTemplateChoices result;
    for (const String& raw : lines) {
        const String line = raw.trimmed();
        const int colon = line.indexOf(u':');
        if (line.isEmpty() || colon < 0 || !line.startsWith(key))
            continue;
        const QStringList values = line.mid(colon + 1).trimmed().split(FieldSeparator);
        QStringList items;
        for (const String& value : values)
            if (value != QStringLiteral("?"))
                items << value;
        if (items.isEmpty())
            continue;
        result.Found = true;
        result.Text = values.first();
        result.Items = items;
        result.DropDown = items.size() > 1;
        return result;
    }
    return result;
}

bool LoadTechDataTemplate(const String& fileName, const String& languagePrefix,
                          std::vector<TTemplateChoices>& lists, String& error,
                          const std::function<String(int)>& text)
{
    const String path = FindFileNoCase(fileName);
    if (!QFileInfo::exists(path)) {
        error = T(text, 905) + u'\n' + fileName;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = T(text, 900) + u'\n' + fileName;
        return false;
    }
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine();
    lists.assign(TemplateListCount, {});
    for (int i = 0; i < TemplateListCount; ++i) {
        lists[i] = FillComboFromTemplate(languagePrefix + TemplateKeys()[i], lines);
        if (!lists[i].Found)
            lists[i] = FillComboFromTemplate(TemplateKeys()[i], lines);
    }
    return true;
}

bool EnsureModuleFile(const String& path, const String& systemFolder,
                      const std::function<String(int)>& text,
                      const std::function<void(const String&)>& report)
{
    if (QFileInfo::exists(FindFileNoCase(path)))
        return true;
    const String source = FindFileNoCase(systemFolder + QFileInfo(path).fileName());
    if (!QFileInfo::exists(source)) {
        Say(report, T(text, 905) + u'\n' + source);
        return false;
    }
    QFile::remove(path);
    if (!QFile::copy(source, path)) {
        Say(report, Format(T(text, 913), {source, path}));
        return false;
    }
    QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::WriteOwner);
    return true;
}

String ModuleSymbolFolder(const String& aliasValue, const String& systemFolder)
{
    String folder = aliasValue;
    if (folder.isEmpty() || folder == NotFoundText)
        folder = systemFolder + QStringLiteral("Tessaro/Symbols");
    const int at = folder.indexOf(QStringLiteral("%SYSDIR%"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        folder.replace(at, 8, systemFolder);
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

void ReadProjectDataNames(const QStringList& lines, const String& languagePrefix,
                          TCustomIniFile* ini, TConfigOption& options,
                          const std::function<String(int)>& text,
                          const std::function<void(const String&)>& report)
{
    static const char* const keys[ProjectDataCount] = {"CustomerName", "ProjectName", "Constructor",
                                                       "ApprovelBy", "Date"};
    String* fields[ProjectDataCount] = {
        &options.ProjectDataCustomerName, &options.ProjectDataProjectName,
        &options.ProjectDataConstructor, &options.ProjectDataApprovelBy, &options.ProjectDataDate};
    for (int i = 0; i < ProjectDataCount; ++i) {
        const String key = QString::fromLatin1(keys[i]);
        auto find = [&](const String& start) -> const String* {
            for (const String& line : lines)
                if (line.startsWith(start))
                    return &line;
            return nullptr;
        };
        const String* line = find(languagePrefix + key + u'=');
        if (!line)
            line = find(key + u'=');
        if (line) {
            *fields[i] = line->mid(line->indexOf(u'=') + 1);
            continue;
        }
        *fields[i] = key;
        if (!ini)
            continue;
        try {
            ini->WriteString(QStringLiteral("ProjectData"), key, key);
            ini->WriteString(QStringLiteral("ProjectData"), languagePrefix + key, key);
            ini->UpdateFile();
        } catch (const std::exception&) {
            Say(report, T(text, 908) + u'\n' + ini->FileName());
        }
    }
}

bool IsInchUnit(const String& unit)
{
    return unit == QStringLiteral("\"");
}

String ProjectDataSize(int millimetres, bool inch)
{
    if (!inch)
        return String::number(millimetres) + QStringLiteral("mm");
    String value = String::number(millimetres / 25.4, 'f', 2);
    value.replace(u'.', SystemDecimalSeparator());
    return value + u'"';
}

QStringList RenumberedPages(const QStringList& numbers)
{
    QStringList result = numbers;
    int i = 0;
    while (i < result.size() && !IsIntegerText(result[i], false))
        ++i;
    if (i == result.size())
        return result;
    int next = result[i].toInt();
    for (++i; i < result.size(); ++i)
        if (IsIntegerText(result[i], false))
            result[i] = String::number(++next);
    return result;
}

} // namespace panel
