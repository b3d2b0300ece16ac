#pragma once
// The open dialog of projects, standards and symbols: beside the file list a panel shows the
// selected file's page (picture mode) or its title, comments, project texts and symbol types
// (list mode). The two search buttons of the outside project-search library show only when
// that library lies in the program folder.

#include "files/ProjectData.h"
#include "platform/rtl/Types.h"

#include <QFileDialog>

#include <memory>

class QLabel;
class QListWidget;
class QToolButton;

class TOpenProDialog : public QFileDialog {
public:
    explicit TOpenProDialog(QWidget* AOwner = nullptr);
    ~TOpenProDialog() override;
    // True when a file was chosen, also through a search button.
    bool Execute();
    bool ShowPictures() const { return FShowPictures; }
    void SetShowPictures(bool AValue);
    // The panel's lines for AFileName (list mode), the caption's suffix first.
    void FileSelectionChange(const String& AFileName);
    const QListWidget* InfoList() const { return FInfoList; }
    const QLabel* Picture() const { return FImageCtrl; }
    String ChosenFile() const;
    QStringList ChosenFiles() const;
    int ViewMode() const { return FViewMode; }
    void SetViewMode(int AMode);

private:
    void ShowInfo(const String& AFileName);
    void ShowPicture(const String& AFileName);
    void FindClick(bool AFound);

    QWidget* FInfoPanel = nullptr;
    QToolButton* FFindButton = nullptr;
    QToolButton* FFoundButton = nullptr;
    QListWidget* FInfoList = nullptr;
    QLabel* FImageCtrl = nullptr;
    TProjectData FProData;
    String FCaption;
    bool FFindClose = false;
    String FFindDir;
    String FFoundFile;
    bool FShowPictures = false;
    int FViewMode = 3;
};

// The dialog with the main window's set-up: title, folder, "description|mask|..." filter
// pairs, the file name shown first, several files, the view mode (0 icons, 1 details, 2 small
// icons, 3 list, 4 tiles; in and out) and picture mode. True with the chosen files.
bool RunOpenProDialog(const String& ATitle, const String& AInitialDir, const String& AFilter,
                      const String& AFileName, bool AMultiSelect, int& AViewMode,
                      bool AShowPictures, QStringList& AFiles);
