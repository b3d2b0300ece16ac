#include "library/RegisterLibrary.h"

#include "library/KvnDBDlg.h"
#include "project/document/DocPageTitle.h"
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
    database.ExpandDBFileReferences = &kvndbdlg::ExpandDBFileReferences;
    SetPageComponentDatabase(std::move(database));
}

} // namespace

void RegisterLibrary()
{
    RegisterRouterDatabase();
    RegisterPageComponentDatabase();
}

THookList LibraryHooks()
{
    return {};
}
