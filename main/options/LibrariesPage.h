#pragma once

// The libraries page: the folders of the ten library kinds (stored at once), the backup switches
// (stored at OK), the administrator folder, the library aliases and the use of network libraries
// from a local disk.

#include "foundation/SharedTypes.h"
#include "options/OptionsDialog.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

class TLibrariesPage : public TOptionsPage {
public:
    QWidget* Create(TOptionsDialog& ADialog) override;
    void LoadResourceStrings(TOptionsDialog& ADialog) override;
    void Init(TOptionsDialog& ADialog) override;
    void Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog) override;

    // By kind: the caption, the folder shown and the browse button.
    std::array<QLabel*, LibraryTypeCount> KindLbl{};
    std::array<QLabel*, LibraryTypeCount> PathLbl{};
    std::array<QToolButton*, LibraryTypeCount> BrowseBtn{};
    // BackUpProject, BackUpSymbol, BackUpUnits, BackUpDefault.
    std::array<QCheckBox*, 4> BackUpBox{};
    QLabel* BackUpLbl = nullptr;
    QLabel* SysdirLbl = nullptr;
    QLabel* HomedirLbl = nullptr;
    QPushButton* ShowLibraryAlias = nullptr;
    QCheckBox* UseAdminChk = nullptr;
    QGroupBox* UndockGrp = nullptr;
    QCheckBox* UseLocalDiskChk = nullptr;
    QLabel* LocalDiskLbl = nullptr;
    QComboBox* LocalDiskBox = nullptr;
    QPushButton* ShowSwitchedBtn = nullptr;
    bool BackupListChanged = false;

    // The kinds the backup boxes stand for.
    static TLibraryTypes BackUpKind(int ABox);

    void UpdateLibraryPathLabels();
    void BrowseLibraryFolder(TLibraryTypes AKind);
    void UseAdminChkClick();
    void ShowLibraryAliasClick();
    void LocalDiskBoxDropDown();
    void UseLocalDiskChkClick();
    void LocalDiskBoxChange();
    void ShowSwitchedBtnClick();
    // Program and settings folder labels: the folder opens in the desktop's file manager.
    void FolderLabelClick(bool AHome);
    // Every library folder and alias folder on a network file system has its counterpart under
    // the disk; the missing ones are listed.
    static bool CanSwitchToLocalDisk(const String& ADisk, QStringList& AMissing);

private:
    void FileBackUpClickOk();
    TOptionsDialog* FDialog = nullptr;
};
