/*
 * Answers automation clients' requests for program preferences: library folders, the DWG/DXF map
 * file, symbol data fields, symbol folder aliases and database field names. The objects work on
 * the program's live settings and services, not on copies, so a change by a client is seen by the
 * program too. Access to aliases and database fields goes through AutomationServices, and a
 * service that is not set raises an error. Indices are checked here before they are passed on.
 */
#include "automation/Preferences.h"

#include "automation/AutomationServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/IniFiles.h"

#include <QFileInfo>

namespace kvn {

namespace {

const TAutomationServices::TSymbolAliases& Aliases()
{
    const auto& Service = AutomationServices().SymbolAliases;
    // RaiseServiceMissing must not return, since the next line dereferences the service.
    if (!Service)
        RaiseServiceMissing(QStringLiteral("The symbol library aliases"));
    return *Service;
}

String AcadIni()
{
    // No separator is inserted, so HomeFolder has to end with one.
    return HomeFolder() + QStringLiteral("Acad.ini");
}

// Gives the settings' own list by reference: what a caller changes in it is changed for the whole
// program.
TStringList& SymbolDataFieldList()
{
    TStringList* List = Defs() ? Defs()->SymbolAskData() : nullptr;
    if (!List)
        RaiseServiceMissing(QStringLiteral("The symbol data-field list"));
    return *List;
}

} // namespace

// Names are matched without regard to case, and a name not known here goes to the base class. The
// result is emptied first, so SetSymbolDataFields answers with an empty value.
bool TKvnApplicationPreferences::ExecuteByName(const String& AName, const QVariant& AParams,
                                               QVariant& AResult)
{
    AResult = QVariant();
    if (AName.compare(QLatin1String("GetSymbolDataFields"), Qt::CaseInsensitive) == 0) {
        const TStringList& List = SymbolDataFieldList();
        KvnArrayValue Names;
        for (int K = 0; K < List.Count(); ++K)
            Names.Items.append(List.Strings(K));
        AResult = QVariant::fromValue(Names);
        return true;
    }
    if (AName.compare(QLatin1String("SetSymbolDataFields"), Qt::CaseInsensitive) == 0) {
        // The program's own list and section writer: the options dialog and the next settings
        // write see the new names, never an older copy.
        const QVariantList Names = AParams.metaType() == QMetaType::fromType<KvnArrayValue>()
                                       ? AParams.value<KvnArrayValue>().Items
                                       : AParams.toList();
        // A parameter that converts to no list gives no names, so the call then empties the list
        // and writes it so.
        TStringList& List = SymbolDataFieldList();
        List.Clear();
        for (const QVariant& Name : Names)
            List.Add(KvnVariantToString(Name));
        // Defs() needs no test here: SymbolDataFieldList has already raised when there are no
        // settings.
        Defs()->WriteSymbolDataFieldsSection();
        return true;
    }
    TAspectKind Aspect;
    if (AName.compare(QLatin1String("GetFunctionPreText"), Qt::CaseInsensitive) == 0)
        Aspect = asFunction;
    else if (AName.compare(QLatin1String("GetLocationPreText"), Qt::CaseInsensitive) == 0)
        Aspect = asLocation;
    else if (AName.compare(QLatin1String("GetComponentPreText"), Qt::CaseInsensitive) == 0)
        Aspect = asProduct;
    else
        return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
    AResult = String(Defs() ? Defs()->GetAspectPreText(Aspect) : QChar());
    return true;
}

// Index -2 is the home folder, -1 the program folder, and 0 to LibraryTypeCount - 1 the library
// types in the settings.
QString TKvnApplicationPreferences::S_Get_LibraryFolder(std::int32_t Index)
{
    if (Index == -2)
        return HomeFolder();
    if (Index == -1)
        return ProgramFolder();
    if (Index < 0 || Index >= LibraryTypeCount)
        RaiseOleError(QStringLiteral("List index out of bounds (%1)").arg(Index), this,
                      E_INVALIDARG);
    return Defs()->GetLibraries(TLibraryTypes(Index));
}

void TKvnApplicationPreferences::S_Set_LibraryFolder(std::int32_t Index, const QString& Value)
{
    // Tested before the range, so these two readable folders are reported as read-only instead of
    // as an index out of bounds.
    if (Index == -1 || Index == -2)
        RaiseOleError(QStringLiteral("Property is readonly"), this, E_FAIL);
    if (Index < 0 || Index >= LibraryTypeCount)
        RaiseOleError(QStringLiteral("List index out of bounds (%1)").arg(Index), this,
                      E_INVALIDARG);
    Defs()->SetLibraries(TLibraryTypes(Index), Value);
}

QString TKvnApplicationPreferences::S_Get_DwgDxfMapFile()
{
    // A missing file simply means no map file is set, so the answer is empty and no ini object is
    // made.
    if (!QFileInfo::exists(AcadIni()))
        return QString();
    TIniFile Ini(AcadIni());
    return Ini.ReadString(QStringLiteral("SaveData"), QStringLiteral("MapFilename"), String())
        .left(2047);
}

void TKvnApplicationPreferences::S_Set_DwgDxfMapFile(const QString& Value)
{
    try {
        TIniFile Ini(AcadIni());
        Ini.WriteString(QStringLiteral("SaveData"), QStringLiteral("MapFilename"), Value);
    } catch (const std::exception&) {
        // Clients get one OLE error whatever standard exception the ini file raised; its own text
        // is not passed on.
        RaiseOleError(QStringLiteral("Unable to set mapfile"), nullptr, E_FAIL);
    }
}

// Makes a new object on each request. The alias methods below read and write the shared list
// through Aliases(), so two such objects show the same aliases.
KvnPtr<kvn::IKvnSymbolFolderAliases> TKvnApplicationPreferences::S_Get_SymbolFolderAliases()
{
    return MakeAutomationObject<kvn::IKvnSymbolFolderAliases, TKvnSymbolFolderAliases>();
}

KvnPtr<kvn::IKvnDatabaseSetup> TKvnApplicationPreferences::S_Get_DatabaseSetup()
{
    return MakeAutomationObject<kvn::IKvnDatabaseSetup, TKvnDatabaseSetup>();
}

// With three aliases 0 to 2 pass and 3 or -1 raises; with an empty list every index raises. The
// count is read anew each time, as aliases may have been added since.
void TKvnSymbolFolderAliases::CheckIndex(std::int32_t AIndex)
{
    if (AIndex < 0 || AIndex >= Aliases().Count())
        RaiseOleError(QStringLiteral("List index out of bounds (%1)").arg(AIndex), this, E_FAIL);
}

QString TKvnSymbolFolderAliases::S_Get_AliasName(std::int32_t AAliasIndex)
{
    CheckIndex(AAliasIndex);
    return Aliases().Name(AAliasIndex);
}

void TKvnSymbolFolderAliases::S_Set_AliasName(std::int32_t AAliasIndex, const QString& Value)
{
    // The check comes first in each indexed method, so a bad index raises before the alias list is
    // touched.
    CheckIndex(AAliasIndex);
    Aliases().SetName(AAliasIndex, Value);
}

QString TKvnSymbolFolderAliases::S_Get_AliasPath(std::int32_t AAliasIndex)
{
    CheckIndex(AAliasIndex);
    return Aliases().Path(AAliasIndex);
}

void TKvnSymbolFolderAliases::S_Set_AliasPath(std::int32_t AAliasIndex, const QString& Value)
{
    CheckIndex(AAliasIndex);
    Aliases().SetPath(AAliasIndex, Value);
}

std::int32_t TKvnSymbolFolderAliases::S_Get_Count()
{
    return Aliases().Count();
}

// Name and path are passed on as given; an empty or duplicate name is not tested here.
void TKvnSymbolFolderAliases::S_Add(const QString& Name, const QString& Path)
{
    Aliases().Add(Name, Path);
}

QString TKvnSymbolFolderAliases::S_GetFullFileName(const QString& FileName,
                                                   const KvnPtr<kvn::IKvnDrawing>& Drawing)
{
    // The drawing is optional: without one the alias list receives a null model.
    void* Model = Drawing ? GetModelObjectFromIntf(Drawing.Get()) : nullptr;
    return Aliases().FullFileName(FileName, Model);
}

QString TKvnDatabaseSetup::S_Get_FieldName(std::uint8_t Kind)
{
    // The service is an optional function, so it is tested before the call. Kind is handed on
    // without a range check here.
    if (!AutomationServices().DatabaseFieldName)
        RaiseServiceMissing(QStringLiteral("The component database access"));
    return AutomationServices().DatabaseFieldName(Kind);
}

} // namespace kvn
