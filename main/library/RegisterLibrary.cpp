#include "library/RegisterLibrary.h"

#include "cadfile/CadFileServices.h"
#include "database/library/client/KvnDBDlg.h"
#include "document/DocDatabase.h"
#include "document/DocPageTitle.h"
#include "document/Drawing.h"
#include "foundation/GlobalSettings.h"
#include "library/Alias.h"
#include "library/DatabaseData.h"
#include "library/KvnFilesCache.h"
#include "routing/RouterServices.h"

namespace {

void RegisterRouterDatabase()
{
    TRouterDatabase database;
    database.SetDataBaseData = &kvndbdlg::SetDataBaseData;
    database.SetDBArticleFound = &kvndbdlg::SetDBArticleFound;
    database.GetdataBasedata = [](int AMode) { return kvndbdlg::GetdataBasedata(AMode != 0); };
    database.GetArticleOrAltArticleVal = &kvndbdlg::GetArticleOrAltArticleVal;
    database.GetDescriptionVal = &kvndbdlg::GetDescriptionVal;
    database.GetMecSymbolField = &kvndbdlg::GetMecSymbolField;
    database.GetDBFieldValue = &kvndbdlg::GetDBFieldValue;
    database.IsDataBaseField = &kvndbdlg::IsDataBaseField;
    database.GetDataBaseFieldNames = [] {
        QStringList names;
        kvndbdlg::GetDataBaseFieldNames(names);
        return names;
    };
    SetRouterDatabase(std::move(database));
}

void RegisterPageComponentDatabase()
{
    TPageComponentDatabase database;
    database.GetDBAssignedFieldName = [](Integer AKind) {
        return kvndbdlg::GetDBAssignedFieldName(AKind);
    };
    database.GetDBFieldValue = &kvndbdlg::GetDBFieldValue;
    database.ExpandDBFileReferences = [](const String& AValue) {
        return kvndbdlg::ExpandDBFileReferences(AValue);
    };
    SetPageComponentDatabase(std::move(database));
}

void RegisterProjectDatabase()
{
    SetDatabaseDataFactory([](TObject* ADrawing) -> std::unique_ptr<TObject> {
        return std::make_unique<TDatabaseData>(dynamic_cast<TDrawing*>(ADrawing));
    });
    TComponentDatabaseBinding binding;
    binding.IsDatabaseOn = &IsDatabaseOn;
    binding.DatabaseFileName = &kvndbdlg::GetDatabaseFileName;
    binding.AliasName = &kvndbdlg::GetDBAliasName;
    binding.TableName = &kvndbdlg::GetDBTableName;
    binding.ColumnNames = [] {
        if (TDatabaseData* run = TDatabaseData::CurrentRun())
            return run->RunComponentColumns();
        QStringList names;
        kvndbdlg::GetDataBaseFieldNames(names);
        return names;
    };
    binding.AssignedFieldName = [](int AKind) { return kvndbdlg::GetDBAssignedFieldName(AKind); };
    binding.FindArticle = &kvndbdlg::FindDBArticle;
    binding.GatherValues = &kvndbdlg::GetFieldValues;
    binding.FieldValue = &kvndbdlg::GetDBFieldValue;
    binding.ExpandFileReferences = [](const String& AValue) {
        return kvndbdlg::ExpandDBFileReferences(AValue);
    };
    // The caches are those of the project database whose run is in progress.
    binding.InMultipleLookup = [] { return TDatabaseData::CurrentRun() != nullptr; };
    binding.Cached = [](const String& AArticle) {
        TDatabaseData* run = TDatabaseData::CurrentRun();
        return run && run->CheckMultibleDBLoopupCached(AArticle);
    };
    binding.KnownNotFound = [](const String& AArticle) {
        TDatabaseData* run = TDatabaseData::CurrentRun();
        return run && run->IsInCacheOfNotFoundGlobalArticles(AArticle);
    };
    binding.RecordCached = [](const String& AArticle) {
        if (TDatabaseData* run = TDatabaseData::CurrentRun())
            run->CheckMultibleDBLoopupCached(AArticle);
    };
    SetComponentDatabaseBinding(std::move(binding));
}

void RegisterAliasServices()
{
    RegisterAliasSettings();
    TCadFileServices services = CadFileServices();
    services.ResolveLibraryAlias = [](const String& AFileName) {
        const TAlias* aliases = Aliases();
        String name = AFileName;
        // Unknown aliases stay silent here: the loader reports the missing file.
        if (!aliases || !aliases->GetAliasField(name) || !aliases->ResolvePath(name))
            return String();
        return name;
    };
    services.FindInAliasFolders = [](const String& ABareName) {
        const TAlias* aliases = Aliases();
        String name = ABareName;
        return aliases && aliases->FileInAliasDef(name, true, String(), nullptr) ? name : String();
    };
    // The reader takes an unchanged cached symbol file's bytes.
    services.SymbolCache = &TKvnFileCacheManager::CacheLoadFromFile;
    SetCadFileServices(services);
}

} // namespace

void RegisterLibrary()
{
    RegisterAliasServices();
    RegisterProjectDatabase();
    RegisterRouterDatabase();
    RegisterPageComponentDatabase();
}

THookList LibraryHooks()
{
    return {
        {"settings hook: library aliases", "library",
         [] { return HasSettingsHook(QStringLiteral("library aliases")); }},
    };
}
