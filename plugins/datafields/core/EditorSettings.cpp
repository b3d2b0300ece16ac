#include "plugins/datafields/core/EditorSettings.h"

#include "platform/rtl/IniFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

namespace datafields {

namespace {

const String Settings = QStringLiteral("Settings");
const String Texts = QStringLiteral("Texts");
const String Export = QStringLiteral("FieldToExport");

} // namespace

bool EnsureSettingsFile(const String& path)
{
    if (QFile::exists(path))
        return true;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("\xFF\xFE", 2);
        file.commit();
    }
    return false;
}

TEditorSettings LoadEditorSettings(const String& path, bool isDravo)
{
    TEditorSettings s;
    TMemIniFile ini(path, TIniEncoding::Utf16LE);
    s.Scope = ini.ReadInteger(Settings, "Scope", 0);
    s.GetDataFrom = ini.ReadInteger(Settings, "GetDataFrom", 0);
    s.UsingFullSymbolName = ini.ReadBool(Settings, "UsingFullSymbolName", true);
    s.ActivePageIndex = ini.ReadInteger(Settings, "ActivePageIndex", 0);
    s.GlobalPathInifile = ini.ReadString(Settings, "GlobalPathInifile", NoValueDefined);
    s.OnlyPhysical = ini.ReadBool(Settings, "OnlyPhysical", false);
    s.AdminPasswordHash = ini.ReadString(Settings, "AdminPasswordHash", String());
    s.AdminPasswordSalt = ini.ReadString(Settings, "AdminPasswordSalt", String());
    s.UsedTextsFromIni = isDravo || ini.ReadBool(Texts, "UsedTextsFromIni", false);
    s.Name = ini.ReadString(Texts, "Name", s.Name);
    s.Article = ini.ReadString(Texts, "Article", s.Article);
    s.Type = ini.ReadString(Texts, "Type", s.Type);
    s.Function = ini.ReadString(Texts, "Function", s.Function);
    s.ExportType = ini.ReadBool(Export, "Type", !isDravo);
    s.ExportArt = ini.ReadBool(Export, "Art", true);
    s.ExportFunction = ini.ReadBool(Export, "Function", !isDravo);
    s.WriteProtectName = ini.ReadBool(Export, "WriteProtectNameColuomn", true);
    return s;
}

void SaveEditorSettings(const String& path, const TEditorSettings& s)
{
    TMemIniFile ini(path, TIniEncoding::Utf16LE);
    ini.WriteInteger(Settings, "Scope", s.Scope);
    ini.WriteInteger(Settings, "GetDataFrom", s.GetDataFrom);
    ini.WriteBool(Settings, "UsingFullSymbolName", s.UsingFullSymbolName);
    ini.WriteInteger(Settings, "ActivePageIndex", s.ActivePageIndex);
    ini.WriteString(Settings, "GlobalPathInifile", s.GlobalPathInifile);
    ini.WriteBool(Settings, "OnlyPhysical", s.OnlyPhysical);
    ini.WriteBool(Texts, "UsedTextsFromIni", s.UsedTextsFromIni);
    ini.WriteString(Texts, "Name", s.Name);
    ini.WriteString(Texts, "Article", s.Article);
    ini.WriteString(Texts, "Type", s.Type);
    ini.WriteString(Texts, "Function", s.Function);
    ini.WriteBool(Export, "Type", s.ExportType);
    ini.WriteBool(Export, "Art", s.ExportArt);
    ini.WriteBool(Export, "Function", s.ExportFunction);
    ini.WriteBool(Export, "WriteProtectNameColuomn", s.WriteProtectName);
    ini.UpdateFile();
}

String SharedLayoutFile(const TEditorSettings& settings, const String& ownPath, bool isDravo)
{
    if (!isDravo || settings.GlobalPathInifile == NoValueDefined ||
        settings.GlobalPathInifile.isEmpty())
        return ownPath;
    return settings.GlobalPathInifile;
}

std::array<String, 4> HeaderTexts(const TEditorSettings& settings, bool isDravo,
                                  const std::optional<std::array<String, 4>>& host)
{
    if (settings.UsedTextsFromIni || isDravo)
        return {settings.Name, settings.Article, settings.Type, settings.Function};
    if (host)
        return *host;
    return {QStringLiteral("Name"), QStringLiteral("Article no"), QStringLiteral("Type"),
            QStringLiteral("Spec")};
}

TGridOptions GridOptionsOf(const TEditorSettings& settings, bool isDravo,
                           const std::array<String, 4>& headers)
{
    TGridOptions o;
    o.IsDRAVO = isDravo;
    o.ExportType = settings.ExportType;
    o.ExportArt = settings.ExportArt;
    o.ExportFunction = settings.ExportFunction;
    o.WriteProtectName = settings.WriteProtectName;
    o.UsingFullSymbolName = settings.UsingFullSymbolName;
    o.OnlyPhysical = settings.OnlyPhysical;
    o.VarStartKeyToFindInExcel = headers[0];
    o.VarArtNo = headers[1];
    o.VarType = headers[2];
    o.VarFunction = headers[3];
    return o;
}

bool AdminPasswordConfigured(const TEditorSettings& settings)
{
    return settings.AdminPasswordHash.size() == 64;
}

String AdminPasswordHashOf(const String& salt, const String& password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool CheckAdminPassword(const TEditorSettings& settings, const String& password)
{
    if (!AdminPasswordConfigured(settings))
        return false;
    const QByteArray wanted = settings.AdminPasswordHash.toLower().toLatin1();
    const QByteArray given = AdminPasswordHashOf(settings.AdminPasswordSalt, password).toLatin1();
    // Every byte is looked at, so the time does not tell how much matched.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < wanted.size(); ++i)
        diff |= static_cast<unsigned char>(wanted[i] ^ given[i]);
    return diff == 0;
}

} // namespace datafields
