#pragma once

// The dialog that renders the preview pictures of whole folder trees into the preview picture
// cache ahead of the library browser's visits, and the drawing of one preview picture that the
// browser and the dialog share.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QImage>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDrawSymbol;
class TShellTree;

// The preview drawn into a square picture: white behind a loaded symbol, red when the symbol
// could not be loaded.
QImage DrawPreviewPicture(TDrawSymbol* APreview, int ASize);

class TFormCachingDirs : public TMrlDialog {
    Q_OBJECT
public:
    // AOpenInThisDir: the folder to start in (empty: the symbol library folder).
    TFormCachingDirs(QWidget* AOwner, const String& AOpenInThisDir, const String& ACachedDir);
    ~TFormCachingDirs() override;

    QCheckBox* IncludeSubFolders() const { return FIncludeSubFolders; }
    QLineEdit* PathToLookIn() const { return FPath; }
    // Runs the folders of the edit (and below); the rendered pictures' count.
    int Start();
    void Stop() { FStopProcess = true; }
    bool Running() const { return FRunning; }
    int AllSymbolsCounter() const { return FAllSymbolsCounter; }
    const String& CachedFileName() const { return FCachedFileName; }
    QString StatusText(int APanel) const;
    // Called after each file (tests).
    std::function<void(const String& AFileName)> OnFileCached;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    bool CacheOneFile(const String& AFileName, Integer ADosTime, Int64 ASize);
    void SetInputsEnabled(bool AOn);

    String FCachedDir;
    String FCachedFileName;
    bool FStopProcess = false;
    bool FRunning = false;
    int FAllSymbolsCounter = 0;
    QCheckBox* FIncludeSubFolders;
    QPushButton* FStartButton;
    QLineEdit* FPath;
    QPushButton* FDefaultButton;
    TShellTree* FTree;
    QLabel* FImage;
    QLabel* FStatus[3];
};

// The browser's "build previews" (no folder) and the double click on its information strip.
void ShowCachingDialog(QWidget* AOwner, const String& AFolder, const String& ACachedDir);
