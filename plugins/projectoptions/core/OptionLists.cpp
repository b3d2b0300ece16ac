#include "plugins/projectoptions/core/OptionLists.h"

#include "platform/rtl/IniFiles.h"

#include <QFileInfo>

#include <exception>

namespace projectoptions {

namespace {

const QString Separator = QStringLiteral("***");
const QString SettingsSection = QStringLiteral("LastUsedOptions");

} // namespace

void TOptionList::Add(const String& designation, const String& description, bool checked)
{
    Items.push_back({designation, description, checked});
}

void TOptionList::SetAllChecked(bool value)
{
    for (TOptionItem& item : Items)
        item.Checked = value;
}

void TOptionList::CheckStored(const QStringList& stored)
{
    for (TOptionItem& item : Items)
        item.Checked = stored.contains(item.Designation, Qt::CaseSensitive);
}

void TOptionList::CheckImported(const String& value)
{
    const String wanted = value.toUpper();
    for (TOptionItem& item : Items) {
        if (item.Designation.right(wanted.size()).toUpper() == wanted)
            item.Checked = true;
    }
}

QStringList TOptionList::Checked() const
{
    QStringList result;
    for (const TOptionItem& item : Items) {
        if (item.Checked)
            result.append(item.Designation);
    }
    return result;
}

const TOptionItem* TOptionList::First(const String& designation) const
{
    for (const TOptionItem& item : Items) {
        if (item.Designation == designation)
            return &item;
    }
    return nullptr;
}

QStringList SplitStoredOptions(const String& value)
{
    QStringList result;
    qsizetype start = 0;
    for (qsizetype at = value.indexOf(Separator); at >= 0; at = value.indexOf(Separator, start)) {
        result.append(value.mid(start, at - start));
        start = at + Separator.size();
    }
    const String rest = value.mid(start);
    if (!rest.trimmed().isEmpty())
        result.append(rest);
    return result;
}

String JoinStoredOptions(const QStringList& designations)
{
    return designations.join(Separator);
}

TStoredOptions ReadStoredOptions(IOptionStore& store)
{
    TStoredOptions stored;
    const String section = QString::fromLatin1(StoredSection);
    const String missing = QString::fromLatin1(NotFound);
    const String functions = store.ReadString(section, QString::fromLatin1(FunctionKey));
    if (functions != missing) {
        stored.Found = true;
        stored.Functions = SplitStoredOptions(functions);
    }
    const String locations = store.ReadString(section, QString::fromLatin1(LocationKey));
    if (locations != missing) {
        stored.Found = true;
        stored.Locations = SplitStoredOptions(locations);
    }
    if (store.ReadString(section, QString::fromLatin1(HasBeenSetKey)) != missing)
        stored.Found = true;
    return stored;
}

void WriteStoredOptions(IOptionStore& store, const TOptionList& functions,
                        const TOptionList& locations)
{
    const String section = QString::fromLatin1(StoredSection);
    store.WriteString(section, QString::fromLatin1(FunctionKey),
                      JoinStoredOptions(functions.Checked()));
    store.WriteString(section, QString::fromLatin1(LocationKey),
                      JoinStoredOptions(locations.Checked()));
    store.WriteString(section, QString::fromLatin1(HasBeenSetKey), QStringLiteral("1"));
}

QChar OtherDecimalSeparator(QChar localSeparator)
{
    return localSeparator == u'.' ? u',' : u'.';
}

String NormaliseDecimal(const String& text, QChar localSeparator)
{
    String result = text;
    return result.replace(OtherDecimalSeparator(localSeparator), localSeparator);
}

int ParseFontSize(const String& text)
{
    String digits = text;
    digits.remove(u'.').remove(u',');
    bool ok = false;
    const int value = digits.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

QStringList FontSizePresets(QChar localSeparator)
{
    QStringList presets;
    for (const char* size : {"1.8", "2.5", "1.0", "2.0", "3.0", "3.5", "4.0", "5.0", "8.0", "10.0"})
        presets.append(NormaliseDecimal(QString::fromLatin1(size), localSeparator));
    return presets;
}

void ReadLastUsedOptions(const String& iniFile, TLastUsedOptions& options, bool withFonts)
{
    // The keys read before a failure keep their effect.
    try {
        TIniFile ini(iniFile);
        const String& s = SettingsSection;
        options.UpdateLists = ini.ReadBool(s, QStringLiteral("UpdateLists"), options.UpdateLists);
        options.PageTitle = ini.ReadString(s, QStringLiteral("PageTitle"), options.PageTitle);
        options.FunctionText =
            ini.ReadString(s, QStringLiteral("FunctionText"), options.FunctionText);
        options.LocationText =
            ini.ReadString(s, QStringLiteral("LocationText"), options.LocationText);
        options.ActiveText = ini.ReadString(s, QStringLiteral("ActiveText"), options.ActiveText);
        options.PreferedFormat =
            ini.ReadString(s, QStringLiteral("PreferedFormat"), options.PreferedFormat);
        options.PreferedDirectory =
            ini.ReadString(s, QStringLiteral("PreferedDirectory"), options.PreferedDirectory);
        if (!withFonts)
            return;
        options.FontUsed = ini.ReadInteger(s, QStringLiteral("FontUsed"), options.FontUsed);
        options.FontHeight = ini.ReadString(s, QStringLiteral("FontHeight"), options.FontHeight);
        options.FontWidth = ini.ReadString(s, QStringLiteral("FontWidth"), options.FontWidth);
        options.FontColor = ini.ReadInteger(s, QStringLiteral("FontColor"), options.FontColor);
    } catch (const std::exception&) {
    }
}

void WriteLastUsedOptions(const String& iniFile, const TLastUsedOptions& options, bool withFonts)
{
    try {
        TMemIniFile ini(iniFile);
        const String& s = SettingsSection;
        ini.WriteBool(s, QStringLiteral("UpdateLists"), options.UpdateLists);
        ini.WriteString(s, QStringLiteral("PageTitle"), options.PageTitle);
        ini.WriteString(s, QStringLiteral("FunctionText"), options.FunctionText);
        ini.WriteString(s, QStringLiteral("LocationText"), options.LocationText);
        ini.WriteString(s, QStringLiteral("ActiveText"), options.ActiveText);
        ini.WriteString(s, QStringLiteral("PreferedFormat"), options.PreferedFormat);
        ini.WriteString(s, QStringLiteral("PreferedDirectory"), options.PreferedDirectory);
        if (withFonts) {
            ini.WriteInteger(s, QStringLiteral("FontUsed"), options.FontUsed);
            ini.WriteString(s, QStringLiteral("FontHeight"), options.FontHeight);
            ini.WriteString(s, QStringLiteral("FontWidth"), options.FontWidth);
            ini.WriteInteger(s, QStringLiteral("FontColor"), options.FontColor);
        }
        ini.UpdateFile();
    } catch (const std::exception&) {
    }
}

bool ReadHostFonts(const String& hostIniFile, QStringList& fonts)
{
    fonts.clear();
    if (!QFileInfo(hostIniFile).isFile())
        return false;
    try {
        TMemIniFile ini(hostIniFile);
        for (int n = 0;; ++n) {
            const String name =
                ini.ReadString(QStringLiteral("TextFonts"), QStringLiteral("FontNo%1").arg(n), {});
            if (name.isEmpty())
                break;
            fonts.append(name);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace projectoptions
