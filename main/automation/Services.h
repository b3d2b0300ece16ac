/*
 * Each class here answers one automation interface on top of TKvnWrapper, with simple members
 * inline and the others defined out of line. The symbol menu, component database and explorer
 * window hand their application to the wrapper base and get Application2 from it by an interface
 * query; the global functions and the file dialog pass an empty one. What a client sets on the
 * symbol menu or the file dialog stays in that object's own fields, so it lasts as long as the
 * object and is not seen by another one.
 */
#pragma once
// The service objects the Application hands out (global functions, symbol library browser,
// component database, file dialog, explorer window), made new for each request, and the
// wait-cursor holder.

#include "automation/AutoObject.h"
#include "automation/AutomationServices.h"
#include "libraries/automation/abi/OleApplicationServer.h"

#include <QStringList>

namespace kvn {

class TKvnGlobal final : public TKvnWrapper<srv::IKvnGlobal2> {
public:
    TKvnGlobal() : TKvnWrapper(nullptr, nullptr, nullptr, {}) {}
    String ClassName() const override { return QStringLiteral("TKvnGlobal"); }
    QString S_GetReferenceDesignationText(const QString& FunctionText, const QString& LocationText,
                                          const QString& ProductText, const QString& ComponentName,
                                          const QString& Format) override;
};

class TKvnSymbolMenu final : public TKvnWrapper<srv::IKvnSymbolMenu> {
public:
    explicit TKvnSymbolMenu(KvnPtr<IKvnApplication> AApplication)
        : TKvnWrapper(nullptr, nullptr, nullptr, std::move(AApplication))
    {}
    String ClassName() const override { return QStringLiteral("TKvnSymbolMenu"); }
    // NotImplemented() is the whole body of a function that owes a bool, so it has to leave
    // without returning; a comparison by the client is refused and not answered with false.
    bool IsSameObject(const KvnPtr<IDispatchK>&) override { NotImplemented(); }
    KvnPtr<IKvnApplication2> Application2() override
    {
        return Application().Query<IKvnApplication2>();
    }
    QString S_Get_InitialDir() override { return FInitialDir; }
    void S_Set_InitialDir(const QString& Value) override { FInitialDir = Value; }
    QString S_Get_Filename() override { return FFilename; }
    void S_Set_Filename(const QString& Value) override { FFilename = Value; }
    bool S_Get_DatabaseLoad() override { return FDatabaseLoad; }
    void S_Set_DatabaseLoad(bool Value) override { FDatabaseLoad = Value; }
    std::int32_t S_Execute() override;

private:
    // Paths are stored exactly as given, with no check when they are set, and stay empty until
    // then.
    String FInitialDir;
    String FFilename;
    bool FDatabaseLoad = false;
};

class TKvnComponentDatabase final : public TKvnWrapper<srv::IKvnComponentDatabase2> {
public:
    explicit TKvnComponentDatabase(KvnPtr<IKvnApplication> AApplication)
        : TKvnWrapper(nullptr, nullptr, nullptr, std::move(AApplication))
    {}
    String ClassName() const override { return QStringLiteral("TKvnComponentDatabase"); }
    bool IsSameObject(const KvnPtr<IDispatchK>&) override { NotImplemented(); }
    KvnPtr<IKvnApplication2> Application2() override
    {
        return Application().Query<IKvnApplication2>();
    }
    // The value is accepted without an error and dropped, so an assignment by the client leaves
    // the state read by S_Get_DatabaseOn as it was.
    void S_Set_DatabaseOn(bool) override {}
    bool S_Get_DatabaseOn() override;
    QString S_Get_TableName() override;
    QString S_Get_AliasName() override;
    QString S_Get_DatabaseFile() override;
    QString S_Get_Location() override;
    // The reserved members refuse the call whatever is passed; their parameters have no names
    // because none is read.
    std::int32_t S_Reserved6(std::int32_t) override { NotImplemented(); }
    void S_Reserved7(std::int32_t) override { NotImplemented(); }
    QVariant S_Reserved8(std::int32_t, const QVariant&) override { NotImplemented(); }
    QVariant S_Reserved9(std::int32_t, const QVariant&, const QVariant&) override
    {
        NotImplemented();
    }
    void S_Reserved10(std::int32_t, std::int32_t) override { NotImplemented(); }
};

class TKvnFileDialog final : public TKvnWrapper<srv::IKvnFileDialog> {
public:
    TKvnFileDialog() : TKvnWrapper(nullptr, nullptr, nullptr, {}) {}
    String ClassName() const override { return QStringLiteral("TKvnFileDialog"); }
    std::uint32_t Handle() const override;
    // No name is handled here. AResult is reset so that the caller finds an invalid QVariant and
    // not a leftover value beside the false.
    bool ExecuteByName(const String&, const QVariant&, QVariant& AResult) override
    {
        AResult = QVariant();
        return false;
    }
    bool IsSameObject(const KvnPtr<IDispatchK>& AOther) override;
    // The dialog never reports itself deleted, and SetDeleted drops its argument, so marking it
    // has no effect on later calls.
    bool Deleted() override { return false; }
    void SetDeleted(bool) override {}
    std::int32_t Status() override { return -1; }
    KvnPtr<IKvnApplication2> Application2() override
    {
        // The application comes from AutomationApplication() and not from the wrapper base,
        // because the constructor gave the base an empty one.
        return AutomationApplication().Query<IKvnApplication2>();
    }
    std::int32_t S_Execute() override;
    QString S_Get_FileName() override { return FFileName; }
    // Only FFileName changes here; the list in FFiles is a separate value and keeps its entries.
    void S_Set_FileName(const QString& Value) override { FFileName = Value; }
    QVariant S_Get_Files() override;
    void S_Set_Files(const QVariant& Value) override;
    QString S_Get_InitialDir() override { return FInitialDir; }
    void S_Set_InitialDir(const QString& Value) override { FInitialDir = Value; }
    QString S_Get_Title() override { return FTitle; }
    void S_Set_Title(const QString& Value) override { FTitle = Value; }

private:
    String FFileName;
    QStringList FFiles;
    String FInitialDir;
    String FTitle;
};

// Keeps no fields of its own: both properties are read and written by out-of-line code, unlike the
// stored values of the file dialog.
class TKvnExplorerWindow final : public TKvnWrapper<srv::IKvnExplorerWindow> {
public:
    explicit TKvnExplorerWindow(KvnPtr<IKvnApplication> AApplication)
        : TKvnWrapper(nullptr, nullptr, nullptr, std::move(AApplication))
    {}
    String ClassName() const override { return QStringLiteral("TKvnExplorerWindow"); }
    KvnPtr<IKvnApplication2> Application2() override
    {
        return Application().Query<IKvnApplication2>();
    }
    QString S_Get_SubDrawingPath() override;
    void S_Set_SubDrawingPath(const QString& Value) override;
    QString S_Get_SubRootFolder() override;
    void S_Set_SubRootFolder(const QString& Value) override;
};

// A new holder of the hourglass cursor; releasing its last reference restores the cursor.
KvnPtr<IUnknownK> NewWaitCursorHolder();

} // namespace kvn
