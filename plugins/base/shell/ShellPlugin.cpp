/*
 * Carries a plug-in from its start to its window: Execute settles the silent run, an already open
 * window, the language, the document, the host check and the lock in that order, and hands over to
 * ShowForm only when none of them ends the start. ShowForm attaches the link, the About entry, the
 * key forwarder and the close watcher before the window appears. FWindow, a QPointer, empties
 * itself when the window is deleted, so deleting through it works whether or not the window still
 * exists.
 */
#include "ShellPlugin.h"

#include "PluginWindowLink.h"

#include "plugins/base/ToolUtil.h"

#include "foundation/LogMessages.h"
#include "foundation/Version.h"
#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Exceptions.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <dlfcn.h>
#include <utility>

namespace {

// A local static is built at its first use, so SetShellBox works at any point of start-up; an
// empty function means the message box.
TShellPlugin::TShellBox& ShellBox()
{
    static TShellPlugin::TShellBox box;
    return box;
}

// Closes the plug-in's window before the main window closes; a window that refuses (after its
// own question) keeps the program open. A child of the plug-in's window, so it goes with it.
class TMainCloseWatcher final : public QObject {
public:
    TMainCloseWatcher(QWidget* form, QWidget* mainWindow) : QObject(form), FForm(form)
    {
        mainWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !FForm || !FForm->isVisible())
            return false;
        // close() answers false when the window ignores its close event. WA_DeleteOnClose deletes
        // later, from the event loop, so this child object still exists when the call returns.
        if (FForm->close())
            return false;
        // Both are needed: ignore() makes the main window's close fail, and true keeps the event
        // from its own handler, which could accept it.
        event->ignore();
        return true;
    }

private:
    QPointer<QWidget> FForm;
};

} // namespace

String ShellLibraryFile()
{
    // The address of a function in this library makes dladdr name the library's file rather than
    // the program's.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ShellLibraryFile), &info) == 0 || !info.dli_fname)
        return {};
    return QFile::decodeName(info.dli_fname);
}

String ShellVersionText(const String& pluginName)
{
    const TVersionInfo version(ShellLibraryFile());
    return version.VersionInfoFound()
               ? QStringLiteral("%1 %2").arg(pluginName, version.FixedFileVersionBuildStr())
               : pluginName;
}

String NoSilentModeText(const String& pluginName)
{
    return QStringLiteral("%1 needs its window and has no silent mode").arg(pluginName);
}

// FLanguage is built from FDescriptor, not from the moved-out parameter; this holds because the
// class declares FDescriptor first.
TShellPlugin::TShellPlugin(TShellDescriptor descriptor)
    : FDescriptor(std::move(descriptor)),
      FLanguage(FDescriptor.LanguagePrefix, FDescriptor.DefaultLanguage)
{}

// Deleting here, in the body, keeps FLock alive for the destroyed handler that releases it.
TShellPlugin::~TShellPlugin()
{
    // No window outlives the code that runs it.
    delete FWindow.data();
}

bool TShellPlugin::Get_UIInteractive()
{
    return FInteractive;
}

void TShellPlugin::Set_UIInteractive(bool value)
{
    FInteractive = value;
}

void TShellPlugin::SetShellBox(TShellBox box)
{
    ShellBox() = std::move(box);
}

bool TShellPlugin::CheckHost(String&)
{
    return true;
}

bool TShellPlugin::RunSilent()
{
    return true;
}

void TShellPlugin::ShowBox(const String& text, bool information)
{
    if (ShellBox()) {
        ShellBox()(text, information);
        return;
    }
    QMessageBox box(information ? QMessageBox::Information : QMessageBox::NoIcon, FDescriptor.Name,
                    text, QMessageBox::Ok, MainWindow());
    box.exec();
}

// Asks by message box even when SetShellBox redirects the other texts, since a TShellBox returns
// nothing; closing the box without Yes counts as No.
bool TShellPlugin::AskBox(const String& text)
{
    QMessageBox box(QMessageBox::Question, FDescriptor.Name, text,
                    QMessageBox::Yes | QMessageBox::No, MainWindow());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

int TShellPlugin::DocumentCount()
{
    const kvn::safe::IKvnApplication application(KvnApplication());
    return kvn::safe::IKvnDocuments(application.Get_Documents()).Get_Count();
}

bool TShellPlugin::Execute()
{
    RequireKvnApplication();
    // A silent run leaves before the language is set up, so RunSilent finds no texts prepared by
    // Execute.
    if (!FInteractive) {
        if (!FDescriptor.HasSilentMode)
            throw Exception(NoSilentModeText(FDescriptor.Name));
        return RunSilent();
    }
    // A second start brings the open window forward.
    if (!FDescriptor.WindowClass.isEmpty())
        if (QWidget* open = FindShellWindow(FDescriptor.WindowClass)) {
            open->raise();
            open->activateWindow();
            return true;
        }
    // The host's folders: its settings (-2) and its program folder (-1), where the language
    // libraries lie.
    String settings = HomeDirectory();
    String program = GetProgramDir();
    const kvn::KvnPtr<kvn::IKvnApplicationPreferences> preferences =
        kvn::safe::IKvnApplication(KvnApplication()).Get_Preferences();
    if (preferences) {
        const kvn::safe::IKvnApplicationPreferences folders(preferences);
        settings = folders.Get_LibraryFolder(-2);
        if (const String host = folders.Get_LibraryFolder(-1); !host.isEmpty())
            program = host;
    }
    FLanguage.SetProgramFolder(program);
    FLanguage.InitLanguage(FDescriptor.LanguageIni == TShellDescriptor::TLanguageIni::SettingsFolder
                               ? QStringList{settings, program}
                               : QStringList{program, settings});
    // Throws when the English library is missing, so the texts asked for below have a library
    // behind them.
    FLanguage.Require();
    // A text number of 0 skips the count. With number 2, information false and answer false, a
    // start without documents shows text 2 in a plain box and returns false.
    if (FDescriptor.NoDocumentText != 0 && DocumentCount() == 0) {
        ShowBox(GetLanguageText(FDescriptor.NoDocumentText), FDescriptor.NoDocumentInformation);
        return FDescriptor.NoDocumentAnswer;
    }
    String message;
    if (!CheckHost(message)) {
        if (!message.isEmpty())
            ShowBox(message, false);
        return true;
    }
    if (!FDescriptor.LockName.isEmpty()) {
        switch (FLock.Acquire(FDescriptor.LockName)) {
        case TInstanceLock::TResult::Held:
            LogMessage(QStringLiteral("%1: another %2 window is open")
                           .arg(FDescriptor.Name, FDescriptor.LockName));
            return true;
        case TInstanceLock::TResult::Failed:
            // Without the lock the window still opens.
            LogMessage(QStringLiteral("%1: no lock: %2").arg(FDescriptor.Name, FLock.ErrorText()));
            break;
        case TInstanceLock::TResult::Acquired:
            break;
        }
    }
    FLastError.clear();
    return ShowForm();
}

bool TShellPlugin::ShowForm()
{
    QWidget* parent = MainWindow();
    QWidget* form = CreateForm(parent);
    if (!form)
        throw Exception(QStringLiteral("%1 made no window").arg(FDescriptor.Name));
    // Stored at once, so the destructor removes the window even if a later step throws.
    FWindow = form;
    const bool modal = FDescriptor.Showing == TShellDescriptor::TShowing::Modal;
    auto* dialog = qobject_cast<QDialog*>(form);
    if (modal && !dialog) {
        delete form;
        throw Exception(
            QStringLiteral("%1: a modal window must be a dialog").arg(FDescriptor.Name));
    }
    const String windowClass = FDescriptor.WindowClass.isEmpty()
                                   ? String::fromLatin1(form->metaObject()->className())
                                   : FDescriptor.WindowClass;
    if (!FDescriptor.WindowClass.isEmpty())
        RegisterShellWindow(FDescriptor.WindowClass, form);
    new TPluginWindowLink(form, windowClass, form->windowTitle());
    // The library's version, where the system menu had it.
    auto* about = new QAction(QStringLiteral("About"), form);
    about->setObjectName(QStringLiteral("ShellAboutAction"));
    QObject::connect(about, &QAction::triggered, form,
                     [this] { ShowBox(ShellVersionText(FDescriptor.Name), true); });
    form->addAction(about);
    if (form->contextMenuPolicy() == Qt::DefaultContextMenu)
        form->setContextMenuPolicy(Qt::ActionsContextMenu);
    new TPluginKeyForwarder(form);
    if (parent)
        new TMainCloseWatcher(form, parent);
    // The lock is the window's: it goes when the window does.
    QObject::connect(form, &QObject::destroyed, form, [this] { FLock.Release(); });
    // Qt::Tool makes a child widget a window of its own; without it a plain QWidget would be drawn
    // inside the main window. setWindowFlags hides a widget, so it comes before show().
    if (!modal)
        form->setWindowFlags(form->windowFlags() | Qt::Tool);
    if (!parent)
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            form->adjustSize();
            QRect place = form->frameGeometry();
            // A window of 320 by 120 on a free area of 1920 by 1080 at (0, 0) lands at (800, 480).
            place.moveCenter(screen->availableGeometry().center());
            form->move(place.topLeft());
        }
    if (!modal) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        form->raise();
        form->activateWindow();
        return false;
    }
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->exec();
    // Through FWindow rather than form, because the dialog may already have been deleted while
    // exec() ran its event loop.
    delete FWindow.data();
    return true;
}
