#pragma once
// The exchange-file editor's main window: one exchange file at a time in the translation grid,
// saved with a backup, saved under another name, printed and mailed.

#include "tools/exchangeeditor/EditorTexts.h"

#include "plugins/base/CustomProgressManager.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/gui/ProgressHelper.h"

#include <QMainWindow>
#include <QMessageBox>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QProgressBar;

namespace translation {
class TCustomTranslationGrid;
class TTranslation;
class TTexts;
} // namespace translation

namespace exchangeeditor {

class TFormExchangeFile;

// The opened file; it owns the translation read from it.
class TTXFDocument {
public:
    // Reads the file (nothing is shown yet); a failure passes on.
    TTXFDocument(TFormExchangeFile* AOwner, IProgressManager* AProgress, const String& AFilename);
    ~TTXFDocument();
    TTXFDocument(const TTXFDocument&) = delete;
    TTXFDocument& operator=(const TTXFDocument&) = delete;

    // Frees the translation and shows the empty state.
    void Close();
    translation::TTranslation* Translation() const { return FTranslation.get(); }
    const String& Filename() const { return FFilename; }
    void SetFilename(const String& AValue) { FFilename = AValue; }

private:
    TFormExchangeFile* FOwner;
    std::unique_ptr<translation::TTranslation> FTranslation;
    String FFilename;
};

// Shows the owner's progress bar and label while an operation runs.
class TMainProgressManager : public translation::THlpProgressManager {
public:
    TMainProgressManager(TFormExchangeFile* AOwner, const String& ACaption);
    ~TMainProgressManager() override;

private:
    TFormExchangeFile* FOwner;
};

class TFormExchangeFile : public QMainWindow {
public:
    using TAsk = std::function<QMessageBox::StandardButton(
        const String& AText, const String& ACaption, TToolDialogType AType,
        QMessageBox::StandardButtons AButtons)>;

    // AHomeFolder: the settings folder (texts, "Translate.ini").
    explicit TFormExchangeFile(const String& AHomeFolder, QWidget* AParent = nullptr);
    ~TFormExchangeFile() override;

    // Raises "A file is already opened" with a document open; a file that cannot be read leaves
    // the window without one and passes the error on.
    void Open(const String& AFilename);
    // Asks for a file; a modified document is offered for saving first. The chosen file
    // replaces the open one only once it was read: one that cannot be read is said and the open
    // file stays.
    void OpenFile();
    // The first argument that is no switch is opened (once); errors are shown.
    void ProcessCommandLine(const QStringList& AArguments);
    // The command line of a later start: its file replaces the one shown (a modified one offered
    // for saving first; refused, it stays); the file already shown, or none, changes nothing.
    void OpenHandedOver(const QStringList& AArguments);
    // The old file becomes ".BAK" once the new one is complete.
    void SaveWithBackup();
    void SaveAs();
    // False when the user refused.
    bool CloseDocument();
    void SendMail();
    void ShowAbout();
    // Whether the document was changed since it was read or saved.
    bool Modified() const;

    bool Localized() const { return FLocalized; }
    const TExchangeEditorTexts& EditorTexts() const { return FTexts; }
    TTXFDocument* ActiveDocument() const { return FActiveDocument.get(); }
    translation::TCustomTranslationGrid* Grid() const { return FGrid; }
    QAction* Action(const char* AName) const;
    const String& ImportExportPath() const { return FImportExportPath; }
    // Where the open and save dialogs start: the folder of the last file, the documents folder
    // before one (the settings' default is the settings folder, which holds no user's files).
    String DialogFolder() const;
    QProgressBar* ProgressBar() const { return FProgressBar; }
    QLabel* ProgressBarLabel() const { return FProgressBarLabel; }
    translation::TProgressHelper* ProgressHelper() const { return FProgressHelper; }
    std::shared_ptr<IProgressManager> GetProgressManager(const String& ACaption);

    // Questions and messages; a scripted run replaces them.
    TAsk Ask;
    std::function<String()> AskOpenFileName;
    std::function<String()> AskSaveFileName;

    // Called by the document: the translation in the grid, or the empty state.
    void ShowTranslation(translation::TTranslation* ATranslation);
    void UpdateCaption();
    void UpdateActions();

protected:
    bool event(QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    bool AskSaveChanges();
    bool CheckCodePages(translation::TTranslation& ATranslation);
    // The file read and its code pages checked, not shown yet; null when the check cancelled.
    std::unique_ptr<TTXFDocument> ReadDocument(const String& AFilename);
    // The document replaces the open one in the window.
    void TakeDocument(std::unique_ptr<TTXFDocument> ADocument);
    // Read, then in place of the open one; a failure passes on with the open one kept.
    void ReplaceDocument(const String& AFilename);
    void WriteTranslation(const String& AFilename);
    void ShowError(const std::exception& AError);
    void Guarded(const std::function<void()>& AWork);
    void FreeDocument();
    String ActionCaption(const char* AName) const;

    String FHome;
    bool FLocalized = false;
    TExchangeEditorTexts FTexts;
    translation::TCustomTranslationGrid* FGrid = nullptr;
    // What the grid shows without a document.
    std::unique_ptr<translation::TTexts> FNoTexts;
    bool FParamInitialized = false;
    String FImportExportPath;
    std::unique_ptr<TTXFDocument> FActiveDocument;
    translation::TProgressHelper* FProgressHelper = nullptr;
    QProgressBar* FProgressBar = nullptr;
    QLabel* FProgressBarLabel = nullptr;
};

} // namespace exchangeeditor
