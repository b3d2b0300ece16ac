#pragma once
// The preferences object: library folders, the DWG/DXF map file, the symbol folder aliases and
// the database field mapping. Every value lives in its store and is read afresh.

#include "automation/AutoObject.h"
#include "libraries/automation/abi/OleApplicationPreferencesServer.h"

namespace kvn {

class TKvnApplicationPreferences final : public TKvnWrapper<srv::IKvnApplicationPreferences2> {
public:
    TKvnApplicationPreferences() : TKvnWrapper(nullptr, nullptr, nullptr, {}) {}
    String ClassName() const override { return QStringLiteral("TKvnApplicationPreferences"); }
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;
    QString S_Get_LibraryFolder(std::int32_t Index) override;
    void S_Set_LibraryFolder(std::int32_t Index, const QString& Value) override;
    QString S_Get_DwgDxfMapFile() override;
    void S_Set_DwgDxfMapFile(const QString& Value) override;
    KvnPtr<kvn::IKvnSymbolFolderAliases> S_Get_SymbolFolderAliases() override;
    KvnPtr<kvn::IKvnDatabaseSetup> S_Get_DatabaseSetup() override;
};

class TKvnSymbolFolderAliases final : public TKvnWrapper<srv::IKvnSymbolFolderAliases> {
public:
    TKvnSymbolFolderAliases() : TKvnWrapper(nullptr, nullptr, nullptr, {}) {}
    String ClassName() const override { return QStringLiteral("TKvnSymbolFolderAliases"); }
    QString S_Get_AliasName(std::int32_t AAliasIndex) override;
    void S_Set_AliasName(std::int32_t AAliasIndex, const QString& Value) override;
    QString S_Get_AliasPath(std::int32_t AAliasIndex) override;
    void S_Set_AliasPath(std::int32_t AAliasIndex, const QString& Value) override;
    std::int32_t S_Get_Count() override;
    void S_Add(const QString& Name, const QString& Path) override;
    QString S_GetFullFileName(const QString& FileName,
                              const KvnPtr<kvn::IKvnDrawing>& Drawing) override;

private:
    void CheckIndex(std::int32_t AIndex);
};

class TKvnDatabaseSetup final : public TKvnWrapper<srv::IKvnDatabaseSetup> {
public:
    TKvnDatabaseSetup() : TKvnWrapper(nullptr, nullptr, nullptr, {}) {}
    String ClassName() const override { return QStringLiteral("TKvnDatabaseSetup"); }
    QString S_Get_FieldName(std::uint8_t Kind) override;
    void S_Set_FieldName(std::uint8_t, const QString&) override { NotImplemented(); }
};

} // namespace kvn
