#pragma once
// The common entry of the plug-ins that open one window of their own: a descriptor says how
// (window class, modal or modeless, single-instance guard, language library and Language.ini,
// what happens without a document), the plug-in adds its checks and its window.
//
// Modeless: a tool window of the main window (above the program, behind other programs);
// Execute shows it and answers False, so the host keeps the module until the program ends.
// Modal: a dialog window-modal to the main window, run in Execute, which then answers True.
// The plug-in object deletes its window in its destructor, and the window closes before the
// main window does (a refusal keeps the program open).

#include "InstanceGuard.h"
#include "PluginLanguage.h"

#include "plugins/base/CustomPlugin.h"

#include "platform/rtl/Types.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

struct TShellDescriptor {
    enum class TShowing {
        Modeless,
        Modal
    };
    enum class TLanguageIni {
        // The host's settings folder (where the program writes the user's choice), then the
        // program folder.
        SettingsFolder,
        // The program folder, then the settings folder.
        ProgramFolder
    };
    // The plug-in's name in messages.
    String Name;
    // The open window of this class is raised by a second start; empty: no such guard.
    String WindowClass;
    TShowing Showing = TShowing::Modeless;
    // A lock of this name held elsewhere ends a start without a window; empty: none.
    String LockName;
    String LanguagePrefix;
    TLanguageIni LanguageIni = TLanguageIni::SettingsFolder;
    String DefaultLanguage = QStringLiteral("uk");
    // Without an open document: this text (0: not tested), in an information box or a plain
    // one, and this answer.
    Word NoDocumentText = 0;
    bool NoDocumentInformation = true;
    bool NoDocumentAnswer = true;
    // A silent run (UIInteractive false) runs RunSilent; without it such a run fails.
    bool HasSilentMode = false;
};

class TShellPlugin : public TCustomPlugin {
public:
    explicit TShellPlugin(TShellDescriptor descriptor);
    ~TShellPlugin() override;

    bool Execute() override;
    bool Get_UIInteractive() override;
    void Set_UIInteractive(bool value) override;

    const TShellDescriptor& Descriptor() const { return FDescriptor; }
    TPluginLanguage& Language() { return FLanguage; }
    String GetLanguageText(Word id) { return FLanguage.GetLanguageText(id); }
    // The plug-in's window while it exists.
    QWidget* Window() const { return FWindow; }

    // Where the boxes of the shell go (caption, text, information); by default message boxes
    // over the main window.
    using TShellBox = std::function<void(const String& text, bool information)>;
    static void SetShellBox(TShellBox box);

protected:
    // False with a message: Execute shows it (none when empty) and answers True without a
    // window.
    virtual bool CheckHost(String& message);
    // A Yes/No question over the main window; true for Yes.
    bool AskBox(const String& text);
    // The plug-in's window, a child of parent (null without a main window); a modal one is a
    // QDialog.
    virtual QWidget* CreateForm(QWidget* parent) = 0;
    // The work of a silent run; its answer is Execute's.
    virtual bool RunSilent();

private:
    bool ShowForm();
    void ShowBox(const String& text, bool information);
    int DocumentCount();

    TShellDescriptor FDescriptor;
    TPluginLanguage FLanguage;
    TInstanceLock FLock;
    bool FInteractive = true;
    QPointer<QWidget> FWindow;
};

// The plug-in library holding this code, and "<name> <its version>" (the name alone without
// version data), which the window's "About" entry shows.
String ShellLibraryFile();
String ShellVersionText(const String& pluginName);
// The message of a silent start of a plug-in that has none.
String NoSilentModeText(const String& pluginName);
