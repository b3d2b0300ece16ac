/*
 * Joins the library's state to its windows. BindDBLibraryWindows comes first: it installs an
 * application-wide event filter that mirrors hints, registers the window hooks and tells the core
 * whether widgets exist. The remaining functions fetch the one library object, take its lookup
 * dialog or set-up from it and run the matching window. Those that replace the connection or the
 * set-up also switch the database off and on around the change. The lookup dialog, its window and
 * its menu tree can each be absent, and most functions check for that before using them.
 */
#include "database/library/gui/DBLibraryGui.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLibrary.h"
#include "database/library/core/DBLookup.h"
#include "database/library/gui/DBDlgWindow.h"
#include "database/library/gui/DBGui.h"
#include "database/library/gui/DBMenuBrowser.h"
#include "database/library/gui/DBSetupDialog.h"
#include "database/library/gui/DBTreeViewMenu.h"
#include "database/library/gui/OpenDBDialog.h"
#include "database/library/gui/RegisterDBLibGui.h"

#include <QApplication>
#include <QLabel>
#include <QStatusTipEvent>

#include <memory>

namespace {

// The lookup's menu tree when it has a connection.
TDBTreeViewMenu* LookupMenu()
{
    // Both the tree and its connection are needed to read menu links, so a tree without a
    // connection counts as no tree and the callers use their fallback.
    TDBDlg* dlg = DBLibrary().Dlg();
    if (!dlg)
        return nullptr;
    TDBTreeViewMenu* tree = DBDlgWindow(dlg)->TreeMenu();
    return tree && tree->DBConnection() ? tree : nullptr;
}

// The library's own windows, by object name.
bool IsLibraryWindow(const QWidget* AWindow)
{
    // Matching is by the object name a window gives itself, such as "DBLoginDialog" in the login
    // dialog's constructor. A renamed or new window gets no mirrored hints until its name is in
    // this list.
    static const QStringList names{"DBDlg",         "DBEditDialog",  "DBsetupDialog",
                                   "DBFindDialog",  "DBMenuBrowser", "OpenDBDialog",
                                   "DBLoginDialog", "MessageDialog", "SelectListItems"};
    return AWindow && names.contains(AWindow->objectName());
}

// Installed on the application, so it sees the events of the host's widgets as well. It only
// watches: eventFilter returns false on every path, and the events go on to their receivers.
class THintMirror : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // The hint follows the mouse: entering a control shows its hint (an empty one too), as
        // its tool tip or status tip would.
        if (AEvent->type() != QEvent::Enter && AEvent->type() != QEvent::ToolTip &&
            AEvent->type() != QEvent::StatusTip)
            return false;
        // An application filter also gets events sent to objects that are not widgets; the cast
        // drops those.
        auto* widget = qobject_cast<QWidget*>(AWatched);
        if (!widget || !IsLibraryWindow(widget->window()))
            return false;
        String hint;
        if (AEvent->type() == QEvent::ToolTip || AEvent->type() == QEvent::Enter)
            hint = widget->toolTip();
        else if (AEvent->type() == QEvent::StatusTip)
            hint = static_cast<QStatusTipEvent*>(AEvent)->tip();
        else
            return false;
        Show(TDBLibrary::LongHintText(hint));
        return false;
    }
    static void Show(const String& AHint)
    {
        TDBLibrary& lib = DBLibrary();
        // The library keeps the host's window as a plain handle, which is read here as a QWidget
        // pointer, so the host must register exactly that.
        if (auto* host = reinterpret_cast<QWidget*>(lib.LongHintWindow())) {
            // setProperty with an undeclared name would merely add a dynamic property and show
            // nothing. The check therefore sends the hint to "text" on a label, for example, and
            // to the title on a plain window.
            if (host->metaObject()->indexOfProperty("text") >= 0)
                host->setProperty("text", AHint);
            else
                host->setWindowTitle(AHint);
        }
        if (TDBDlg* dlg = lib.Dlg(); dlg && dlg->Window)
            if (QLabel* panel = static_cast<TDBDlgWindow*>(dlg->Window.get())->StatusPanel2)
                panel->setText(AHint);
    }
};

} // namespace

void InstallDBHintMirror()
{
    // Not a child of the application: a host may unload the library before its application
    // ends, and the mirror (gone with the library's statics) takes its filter with it.
    static std::unique_ptr<THintMirror> mirror;
    // Hints exist only where widgets do.
    QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // A second call changes nothing. Without a QApplication the mirror stays empty, so a later
    // call can still install it.
    if (mirror || !app)
        return;
    mirror = std::make_unique<THintMirror>();
    app->installEventFilter(mirror.get());
}

void BindDBLibraryWindows()
{
    InstallDBHintMirror();
    RegisterDBLibGui();
    SetDBWindowsShown(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr);
}

void ApplyDBLook()
{
    // A host without widgets has no look to keep.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    TDBLibrary& lib = DBLibrary();
    // Makes the module if it does not exist yet; its constructor sets the defaults, which the
    // lines below then overwrite with the library's look.
    dblib::TGui* gui = dblib::DBGui();
    const TDBLook& look = lib.Look();
    gui->FlatButtons = lib.DBDlgFlat();
    gui->UseLargeIcons = look.UseLargeIcons;
    gui->GradientStartColor = look.GradientStartColor;
    gui->GradientEndColor = look.GradientEndColor;
    gui->GradientHotTrackColor = look.GradientHotTrackColor;
    gui->GradientEnable = look.GradientEnable;
    if (TDBDlg* dlg = lib.Dlg(); dlg && dlg->Window)
        static_cast<TDBDlgWindow*>(dlg->Window.get())->SetFlat(lib.DBDlgFlat());
}

void ReloadDBDlgTexts(TDBDlg* ADlg)
{
    ADlg->ReloadFilterFunctionNames();
    // The filter names are reloaded in any case, but the window's texts only when a window has
    // been made.
    if (ADlg->Window)
        static_cast<TDBDlgWindow*>(ADlg->Window.get())->LoadResourceStrings();
}

bool DBGetdataBasedata(bool AFindOpen)
{
    return GetdataBasedata(DBLibrary().Dlg(), AFindOpen);
}

void DBEditRecord(bool AViewOnly)
{
    // The second argument is the opposite of the first: view only passes (true, false), editing
    // passes (false, true).
    if (TDBDlg* dlg = DBLibrary().Dlg())
        DBDlgWindow(dlg)->RunRecordEditor(AViewOnly, !AViewOnly);
}

bool DBRunOpenDatabaseWizard(bool AOpenFileDirectly, bool ASwitchOn)
{
    TDBLibrary& lib = DBLibrary();
    TDataBaseSetup* setup = lib.Setup();
    TOpenDBDialog wizard(QApplication::activeWindow());
    wizard.filter = GetDBLanguageText(224);
    wizard.filterIndex = 3;
    wizard.InitialDIR = setup->Hollinrary();
    wizard.HomeDir = setup->HomeDir();
    wizard.SysDir = setup->SysDir();
    wizard.AppInifileSection = setup->IniFileSection();
    // A cancelled wizard returns before the library is touched, so the current connection and
    // table stay in use.
    if (!wizard.Execute(AOpenFileDirectly ? dlgOpenFile : dlgOpenDatabase, false))
        return false;
    // The database goes off before its connection is replaced below, and comes on again only after
    // the new set-up has been loaded.
    if (ASwitchOn)
        lib.SetDatabaseOn(false);
    // The raw pointer from the wizard is wrapped here, and ownership passes to the set-up.
    setup->SetDBConnection(std::unique_ptr<TmrlDBConnection>(wizard.DBConnection()));
    setup->SetTableName(wizard.TableName);
    setup->LoadFromInifile();
    lib.SetDatabaseOn(ASwitchOn);
    return true;
}

bool DBRunDBSetupDialog()
{
    TDBLibrary& lib = DBLibrary();
    const bool ok = ExecuteDBSetupDialog(lib.Setup(), lib.Defs()->Path);
    if (ok && lib.DataBaseOn()) {
        // Only an accepted dialog restarts a running database; one that was off is not switched on
        // by an OK.
        lib.SetDatabaseOn(false);
        lib.SetDatabaseOn(true);
    }
    if (!lib.DataBaseOn())
        lib.SetDatabaseOn(false);
    return ok;
}

String DBSelectDBMenuLink(const String& AText, bool AWithText)
{
    TDBTreeViewMenu* tree = LookupMenu();
    // Without a usable menu the caller gets its own text back, so it can store the result without
    // checking.
    return tree ? BrowseDBMenuLink(AText, tree, AWithText) : AText;
}

String DBGetDBMenuLinkText(const String& ALink)
{
    TDBTreeViewMenu* tree = LookupMenu();
    return tree ? LookupDBMenuLinkText(ALink, tree) : String();
}
