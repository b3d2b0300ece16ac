#include "plugins/translation/core/TranslateConfig.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace translation {

namespace {

const String SectionActiveDictionaries = QStringLiteral("Translate.ActiveDictionaries");
const String SectionFolders = QStringLiteral("Translate.Folders");
const String SectionSystem = QStringLiteral("Translate.System");

String HomeFile(const String& AName)
{
    return QDir(KvnDefs().HomeDirectory()).filePath(AName);
}

} // namespace

String UniqueTextTypeKeyName(const TUniqueTextType& AType)
{
    if (AType.OriginTextType != TOriginTextType::ottNormal)
        return OriginTextTypeName(AType.OriginTextType);
    String Name = HostTextTypeName(AType.TextType);
    if (AType.IsLibType) {
        if (AType.TextType == 1 || AType.TextType == 2)
            Name = QStringLiteral("lib.") + Name;
        else if (Name.startsWith(QStringLiteral("s.")))
            Name = QStringLiteral("lib") + Name.mid(1);
    }
    return Name;
}

TTextTypesToTranslate::TTextTypesToTranslate()
    : FDefaultIgnoredTextTypes{QStringLiteral("lib.name"),     QStringLiteral("lib.type"),
                               QStringLiteral("lib.article"),  QStringLiteral("lib.function"),
                               QStringLiteral("s.name"),       QStringLiteral("s.type"),
                               QStringLiteral("s.article"),    QStringLiteral("c.name"),
                               QStringLiteral("symboltitle"),  QStringLiteral("pagename"),
                               QStringLiteral("pagefunction"), QStringLiteral("pagearticle"),
                               QStringLiteral("pagetype"),     QStringLiteral("pagenumber"),
                               QStringLiteral("chapter")}
{}

bool TTextTypesToTranslate::GetIsTranslated(const TUniqueTextType& AType) const
{
    return !FIgnoredTextTypes.contains(UniqueTextTypeKeyName(AType), Qt::CaseInsensitive);
}

void TTextTypesToTranslate::SetIsTranslated(const TUniqueTextType& AType, bool AValue)
{
    const String Name = UniqueTextTypeKeyName(AType);
    FIgnoredTextTypes.removeIf(
        [&Name](const String& AItem) { return AItem.compare(Name, Qt::CaseInsensitive) == 0; });
    if (!AValue)
        FIgnoredTextTypes.append(Name);
}

TUniqueTextTypeArray TTextTypesToTranslate::GetExcluded() const
{
    TUniqueTextTypeArray Result;
    const auto Consider = [this, &Result](const TUniqueTextType& AType) {
        if (!GetIsTranslated(AType))
            Result.push_back(AType);
    };
    for (int J = 0; J <= 15; ++J) {
        if (J >= 1 && J <= 6)
            Consider({J, TOriginTextType::ottNormal, true});
        Consider({J, TOriginTextType::ottNormal, false});
    }
    for (int K = 0; K < OriginTextTypeCount; ++K)
        Consider({0, TOriginTextType(K), false});
    return Result;
}

void TTextTypesToTranslate::Load(TConfigFiler& AFiler)
{
    FIgnoredTextTypes = AFiler.ReadStringList(SectionSystem, QStringLiteral("IgnoredTextTypes"),
                                              FDefaultIgnoredTextTypes);
}

void TTextTypesToTranslate::Save(TConfigFiler& AFiler) const
{
    AFiler.WriteStringList(SectionSystem, QStringLiteral("IgnoredTextTypes"), FIgnoredTextTypes);
}

String TConfigFiler::GetIndexedSubSectionName(const String& ASection, int AIndex)
{
    return ASection + u'.' + String::number(AIndex);
}

QStringList TConfigFiler::ReadIndexedSubSections(const String& ASection)
{
    QStringList Result;
    for (int I = 1; SectionExists(GetIndexedSubSectionName(ASection, I)); ++I)
        Result.append(GetIndexedSubSectionName(ASection, I));
    return Result;
}

void TConfigFiler::ClearIndexedSection(const String& ASection)
{
    for (int I = 1; SectionExists(GetIndexedSubSectionName(ASection, I)); ++I)
        EraseSection(GetIndexedSubSectionName(ASection, I));
}

QStringList TConfigFiler::ReadStringList(const String& ASection, const String& AKey,
                                         const QStringList& ADefault)
{
    TStringList Defaults;
    for (const String& Item : ADefault)
        Defaults.Add(Item);
    std::unique_ptr<TStringList> List(ReadIniStringList(this, ASection, AKey, &Defaults));
    QStringList Result;
    for (int I = 0; I < List->Count(); ++I)
        Result.append(List->Strings(I));
    return Result;
}

void TConfigFiler::WriteStringList(const String& ASection, const String& AKey,
                                   const QStringList& AList)
{
    TStringList List;
    for (const String& Item : AList)
        List.Add(Item);
    WriteIniStringList(this, ASection, AKey, &List);
}

void TSystemConfig::Load(TConfigFiler& AFiler)
{
    SelectedPrinter = AFiler.ReadString(SectionSystem, QStringLiteral("SelectedPrinter"), String());
}

void TSystemConfig::Save(TConfigFiler& AFiler)
{
    AFiler.WriteString(SectionSystem, QStringLiteral("SelectedPrinter"), SelectedPrinter);
}

TAppConfig::TAppConfig()
{
    FTextTypesToTranslate.ResetToDefault();
    const String Home = KvnDefs().HomeDirectory();
    FFolders.LastImportExportFilePath = Home;
    FFolders.LastDictionaryPath = Home;
}

void TAppConfig::AddActiveDictionary(std::unique_ptr<TAppActiveDictionary> AEntry)
{
    FActiveDictionaries.push_back(std::move(AEntry));
}

void TAppConfig::LoadActiveDictionaries(TConfigFiler& AFiler)
{
    ClearActiveDictionaries();
    const String SystemDir = KvnDefs().SystemDirectory();
    const String HomeDir = KvnDefs().HomeDirectory();
    for (const String& Section : AFiler.ReadIndexedSubSections(SectionActiveDictionaries)) {
        String Filename = AFiler.ReadString(Section, QStringLiteral("Filename"), String());
        const String Name = AFiler.ReadString(Section, QStringLiteral("Name"), String());
        const bool BothWays = AFiler.ReadBool(Section, QStringLiteral("BothWays"), false);
        const String Code =
            AFiler.ReadString(Section, QStringLiteral("LanguageCode"), QStringLiteral("0"));
        TLangIDArray Dest;
        const String DestText =
            AFiler.ReadString(Section, QStringLiteral("DestLanguageCodes"), String());
        if (!DestText.isEmpty())
            for (const String& Item : DestText.split(u','))
                Dest.push_back(TLangID(Item.trimmed().toUShort()));
        Filename = ExpandDirMacros(Filename, SystemDir, HomeDir);
        if (!Filename.isEmpty() && QFileInfo(Filename).isRelative())
            Filename = QDir(SystemDir).filePath(Filename);
        bool Ok = false;
        const uint Source = Code.trimmed().toUInt(&Ok, 10);
        if (!Ok || Source > 0xFFFF)
            throw EConvertError(
                QStringLiteral("'%1' is not a valid language code in [%2]").arg(Code, Section));
        AddActiveDictionary(std::make_unique<TAppActiveDictionary>(Name, Filename, TLangID(Source),
                                                                   Dest, BothWays));
    }
}

void TAppConfig::SaveActiveDictionaries(TConfigFiler& AFiler)
{
    AFiler.ClearIndexedSection(SectionActiveDictionaries);
    for (int I = 0; I < ActiveDictionariesCount(); ++I) {
        const TAppActiveDictionary& Entry = *GetActiveDictionary(I);
        const String Section =
            TConfigFiler::GetIndexedSubSectionName(SectionActiveDictionaries, I + 1);
        QStringList Dest;
        for (TLangID Lang : Entry.DestLanguages)
            Dest.append(String::number(Lang));
        AFiler.WriteString(Section, QStringLiteral("Filename"), Entry.Filename);
        AFiler.WriteString(Section, QStringLiteral("Name"), Entry.Name);
        AFiler.WriteString(Section, QStringLiteral("LanguageCode"),
                           String::number(Entry.SourceLanguage));
        AFiler.WriteString(Section, QStringLiteral("DestLanguageCodes"), Dest.join(u','));
        AFiler.WriteBool(Section, QStringLiteral("BothWays"), Entry.BothWays);
    }
}

void TAppConfig::Load(TConfigFiler& AFiler)
{
    LoadActiveDictionaries(AFiler);
    const String Home = KvnDefs().HomeDirectory();
    FFolders.LastImportExportFilePath =
        AFiler.ReadString(SectionFolders, QStringLiteral("LastImportExportPath"), Home);
    FFolders.LastDictionaryPath = AFiler.ReadString(
        SectionFolders, QStringLiteral("LastDictionaryPath"), OldDictionaryFolder());
    FMisc.IgnoreLeadingTrailingNumbers =
        AFiler.ReadBool(SectionSystem, QStringLiteral("IgnoreLeadingTrailingNumbers"), false);
    FMisc.EnabledSymbolNames =
        AFiler.ReadBool(SectionSystem, QStringLiteral("EnabledSymbolNames"), false);
    FMisc.ShowOnlyLanguagesWithDictionary =
        AFiler.ReadBool(SectionSystem, QStringLiteral("ShowOnlyLanguagesWithDictionary"), true);
    FMisc.LastSrcLanguage = TLangID(AFiler.ReadInteger(
        SectionSystem, QStringLiteral("LastSrcLanguage"), DefaultSourceLanguage()));
    FMisc.LastDstLanguage = TLangID(AFiler.ReadInteger(
        SectionSystem, QStringLiteral("LastDstLanguage"), DefaultTargetLanguage()));
    FTextTypesToTranslate.Load(AFiler);
}

void TAppConfig::Save(TConfigFiler& AFiler)
{
    SaveActiveDictionaries(AFiler);
    AFiler.WriteString(SectionFolders, QStringLiteral("LastImportExportPath"),
                       FFolders.LastImportExportFilePath);
    AFiler.WriteString(SectionFolders, QStringLiteral("LastDictionaryPath"),
                       FFolders.LastDictionaryPath);
    FTextTypesToTranslate.Save(AFiler);
    AFiler.WriteBool(SectionSystem, QStringLiteral("IgnoreLeadingTrailingNumbers"),
                     FMisc.IgnoreLeadingTrailingNumbers);
    AFiler.WriteBool(SectionSystem, QStringLiteral("EnabledSymbolNames"), FMisc.EnabledSymbolNames);
    AFiler.WriteBool(SectionSystem, QStringLiteral("ShowOnlyLanguagesWithDictionary"),
                     FMisc.ShowOnlyLanguagesWithDictionary);
    AFiler.WriteInteger(SectionSystem, QStringLiteral("LastSrcLanguage"), FMisc.LastSrcLanguage);
    AFiler.WriteInteger(SectionSystem, QStringLiteral("LastDstLanguage"), FMisc.LastDstLanguage);
}

void TTranslateConfig::Load(TConfigFiler& AFiler)
{
    FApp.Load(AFiler);
    FSystem.Load(AFiler);
}

void TTranslateConfig::Save(TConfigFiler& AFiler)
{
    FApp.Save(AFiler);
    FSystem.Save(AFiler);
}

String TranslateConfigFileName()
{
    return HomeFile(QStringLiteral("Translate.ini"));
}

TTranslateConfig& GetTranslateConfig()
{
    static TTranslateConfig Config;
    return Config;
}

void LoadTranslateConfig()
{
    try {
        TConfigFiler Filer(TranslateConfigFileName());
        GetTranslateConfig().Load(Filer);
    } catch (const Exception& E) {
        throw Exception(QStringLiteral("Error loading configuration ") + E.Message());
    }
}

void SaveTranslateConfig()
{
    TConfigFiler Filer(TranslateConfigFileName());
    GetTranslateConfig().Save(Filer);
    Filer.UpdateFile();
}

TLangID MainProgramLanguage()
{
    TMemIniFile Ini(HomeFile(QStringLiteral("KVNCAD.INI")));
    bool Ok = false;
    const uint Value =
        Ini.ReadString(QStringLiteral("SystemData"), QStringLiteral("LanguageCode"), String())
            .trimmed()
            .toUInt(&Ok, 10);
    return Ok && Value <= 0xFFFF ? TLangID(Value) : TLangID(0x0409);
}

TLangID DefaultSourceLanguage()
{
    return MainProgramLanguage();
}

TLangID DefaultTargetLanguage()
{
    return MainProgramLanguage() == 0x0409 ? TLangID(0x0407) : TLangID(0x0409);
}

String OldDictionaryFolder()
{
    const String Home = KvnDefs().HomeDirectory();
    TMemIniFile Ini(HomeFile(QStringLiteral("TRANS.TDF")));
    const String Folder = Ini.ReadString(QStringLiteral("Paths"), QStringLiteral("Dic"), Home);
    return Folder.isEmpty() ? Home : Folder;
}

String DictionaryDialogFolder(const String& ALastFolder)
{
    return UserFilesStartFolder(ALastFolder, KvnDefs().HomeDirectory());
}

void StartExchangeFileEditor(const String& AFilename, const String& AHomeDirectory)
{
    const String Program = QDir(KvnDefs().SystemDirectory()).filePath(QStringLiteral("wendral"));
    QStringList Arguments;
    if (!AFilename.isEmpty())
        Arguments.append(AFilename);
    Arguments.append(QStringLiteral("/N:") + AHomeDirectory);
    if (!QProcess::startDetached(Program, Arguments))
        throw Exception(
            QStringLiteral("Cannot start the exchange-file editor \"%1\"").arg(Program));
}

} // namespace translation
