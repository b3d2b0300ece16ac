#include "automation/Services.h"

#include "automation/AutomationServices.h"
#include "automation/WaitReady.h"
#include "designations/RefIDStrings.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "mainwindow/MainForm.h"
#include "platform/automation/LateBinding.h"

#include <QApplication>
#include <QCursor>
#include <QDir>

namespace kvn {

QString TKvnGlobal::S_GetReferenceDesignationText(const QString& FunctionText,
                                                  const QString& LocationText,
                                                  const QString& ProductText,
                                                  const QString& ComponentName,
                                                  const QString& Format)
{
    String Order = Format;
    String SyntaxText;
    const qsizetype At = Format.indexOf(QLatin1String("$$Syntax="));
    if (At >= 0) {
        Order = Format.left(At);
        SyntaxText = Format.mid(At + 9);
    }
    TRefIDSyntax Syntax = DefaultRefIDSyntax();
    RefIDSyntaxFromString(Syntax, SyntaxText);
    TRefIDStringBuilder Builder;
    Builder.SetAspectString(asFunction, FunctionText);
    Builder.SetAspectString(asLocation, LocationText);
    Builder.SetAspectString(asProduct, ProductText);
    Builder.SetComponentName(ComponentName);
    Builder.SetSubName(String());
    Builder.SetObjectType(TObjectType(0));
    Order = Order.trimmed();
    Builder.SetOrderString(Order.isEmpty() ? QStringLiteral("FLN") : Order);
    Builder.SetOverridePrefixOnCompNameWithDot(Syntax.IsPrefix(u'.'));
    return Builder.ToString();
}

std::int32_t TKvnSymbolMenu::S_Execute()
{
    if (!AutomationServices().SymbolBrowser)
        RaiseServiceMissing(QStringLiteral("The symbol library browser"));
    // The current project, also while a tool's window has the focus.
    TMainForm* Form = TheMainForm();
    TDocWindow* Window = Form && Form->MdiArea() ? Form->ActiveTDocWindow() : nullptr;
    QWidget* Focus = QApplication::focusWidget();
    try {
        const int Options = 4 + (Window ? 0 : 2);
        String Folder = FInitialDir;
        String FileName = FFilename;
        const int Result = AutomationServices().SymbolBrowser(Window, Folder, FileName, Options);
        FFilename = FileName;
        FInitialDir = Folder;
        if (Focus)
            Focus->setFocus();
        return Result;
    } catch (const EOleException&) {
        throw;
    } catch (const std::exception& E) {
        if (Focus)
            Focus->setFocus();
        RaiseOleError(QString::fromUtf8(E.what()), this, E_FAIL);
    }
}

namespace {

const TAutomationServices::TComponentDatabase& Database()
{
    const auto& Service = AutomationServices().ComponentDatabase;
    if (!Service)
        RaiseServiceMissing(QStringLiteral("The component database access"));
    return *Service;
}

} // namespace

bool TKvnComponentDatabase::S_Get_DatabaseOn()
{
    return Database().DatabaseOn();
}

QString TKvnComponentDatabase::S_Get_TableName()
{
    return Database().TableName();
}

QString TKvnComponentDatabase::S_Get_AliasName()
{
    return Database().AliasName();
}

QString TKvnComponentDatabase::S_Get_DatabaseFile()
{
    if (!Database().AliasName().isEmpty())
        return QString();
    const String Location = Database().Location();
    const qsizetype Semicolon = Location.indexOf(u';');
    return Semicolon < 0 ? QString() : Location.left(Semicolon);
}

QString TKvnComponentDatabase::S_Get_Location()
{
    return Database().Location();
}

std::uint32_t TKvnFileDialog::Handle() const
{
    return Handles().HandOut(this, THandleKind::Window);
}

bool TKvnFileDialog::IsSameObject(const KvnPtr<IDispatchK>& AOther)
{
    return FromInterface(AOther.Get()) == static_cast<const TKvnAutoObject*>(this);
}

std::int32_t TKvnFileDialog::S_Execute()
{
    if (!WaitForServerReady(false, false))
        return 0;
    TMainForm* Form = TheMainForm();
    if (!Form)
        RaiseServiceMissing(QStringLiteral("The main window"));
    String FileName = FFileName;
    TStringList Names;
    const bool Ok =
        Form->GetOpenFileName(ls_Project, true, FileName, &Names,
                              FInitialDir.isEmpty() ? QDir::currentPath() : FInitialDir, false);
    if (!Ok)
        return 2;
    FFileName = FileName;
    FFiles.clear();
    for (int I = 0; I < Names.Count(); ++I)
        FFiles.append(Names.Strings(I));
    if (FFiles.isEmpty() && !FileName.isEmpty())
        FFiles.append(FileName);
    return 1;
}

QVariant TKvnFileDialog::S_Get_Files()
{
    if (FFiles.isEmpty())
        return KvnNullVariant();
    return FFiles;
}

void TKvnFileDialog::S_Set_Files(const QVariant& Value)
{
    QVariantList Items = Value.toList();
    if (Value.metaType() == QMetaType::fromType<KvnArrayValue>())
        Items = Value.value<KvnArrayValue>().Items;
    for (const QVariant& Item : Items)
        FFiles.append(KvnVariantToString(Item));
}

QString TKvnExplorerWindow::S_Get_SubDrawingPath()
{
    return Defs() ? Defs()->GetStr(kk_SubDrawingPath) : QString();
}

void TKvnExplorerWindow::S_Set_SubDrawingPath(const QString& Value)
{
    if (Defs())
        Defs()->SetStr(kk_SubDrawingPath, Value);
    if (QDir(Value).exists() && AutomationServices().ExplorerSelectFolder)
        AutomationServices().ExplorerSelectFolder(Value);
}

QString TKvnExplorerWindow::S_Get_SubRootFolder()
{
    return Defs() ? Defs()->GetStr(kk_SubRootFolder) : QString();
}

void TKvnExplorerWindow::S_Set_SubRootFolder(const QString& Value)
{
    if (Defs())
        Defs()->SetStr(kk_SubRootFolder, Value);
    if (QDir(Value).exists() && AutomationServices().ExplorerRootFolder) {
        String Folder = Value;
        if (!Folder.endsWith(u'/'))
            Folder += u'/';
        if (!AutomationServices().ExplorerRootFolder(Folder))
            AutomationServices().ExplorerRootFolder(String());
    }
}

namespace {

// Holds the hourglass: pushed when created, popped when the last reference goes.
class TWaitCursorHandler final : public TCounted<IUnknownK> {
public:
    TWaitCursorHandler()
    {
        FPushed = !QApplication::overrideCursor() ||
                  QApplication::overrideCursor()->shape() != Qt::WaitCursor;
        if (FPushed)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TWaitCursorHandler() override
    {
        if (FPushed)
            QApplication::restoreOverrideCursor();
        QCoreApplication::processEvents();
    }

private:
    bool FPushed = false;
};

} // namespace

KvnPtr<IUnknownK> NewWaitCursorHolder()
{
    return KvnPtr<IUnknownK>(new TWaitCursorHandler);
}

} // namespace kvn
