#pragma once

// The project data page: the project's title, data fields, remarks (and hidden application
// data), two logos, passwords, revision range, designations, contact-reference style, branch
// drawing and page-numbering switch. The fields go out and come back as list files.

#include "options/OptionsDialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPixmap;
class TGraphic;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDataGrid;
class TRadioGroup;

// The lines of a memo shown in the text list window, where they are printed or saved.
void PrintOrSaveMemoList(const QStringList& ALines);
// A 100 by 100 pixel drawing of the picture; false with the reason when it cannot be drawn.
bool TryDrawPicture(const TGraphic& APicture, QPixmap& APixmap, String& AMessage);

class TProjectDataPage : public TOptionsPage {
public:
    QWidget* Create(TOptionsDialog& ADialog) override;
    void LoadResourceStrings(TOptionsDialog& ADialog) override;
    void Init(TOptionsDialog& ADialog) override;
    void Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog) override;

    QLabel* Label2 = nullptr;
    QLineEdit* ProjectTitle = nullptr;
    QComboBox* ProjectTitleDataBox = nullptr;
    TDataGrid* ProjectData = nullptr;
    QToolButton* SetProjectDfData = nullptr;
    QToolButton* ToolButtonExport = nullptr;
    QToolButton* ToolButtonImport = nullptr;
    QLabel* CommentsLabel = nullptr;
    QPlainTextEdit* CommentsList = nullptr;
    QLabel* ApplicationLabel = nullptr;
    QPlainTextEdit* ApplicationList = nullptr;
    QTabWidget* LogoPages = nullptr;
    std::array<QLabel*, 2> LogoImage{};
    std::array<QToolButton*, 2> LogoOpenBtn{};
    std::array<QToolButton*, 2> LogoSaveBtn{};
    std::array<QToolButton*, 2> LogoRemoveBtn{};
    QGroupBox* ProjectPassWords = nullptr;
    QPushButton* ProjectOpenPassWord = nullptr;
    QPushButton* ProjectSavePassWord = nullptr;
    QPushButton* RevisionBtn = nullptr;
    QPushButton* ReferenceDataSetup = nullptr;
    TRadioGroup* ContactRefTypeGrp = nullptr;
    QGroupBox* MountingModeGrp = nullptr;
    QLabel* MountingModeBendLabel = nullptr;
    QComboBox* BranchSizeBox = nullptr;
    QComboBox* BranchTypeBox = nullptr;
    QCheckBox* NoPageSuffixAdd = nullptr;

    bool ProjectDataChanged = false;
    bool ApplicationListChanged = false;

    void CheckProjectTitleDataList();
    void SetProjectDfDataClick();
    void ExportProjectData();
    void ImportProjectData();
    // Ctrl+click on a memo label swaps the remarks and the application data.
    void SwapMemos(bool AShowApplication);
    void FillApplicationList();
    void ChangePassWord(bool AOpen);
    void LogoOpenBtnClick(int ALogo);
    void LogoSaveBtnClick(int ALogo);
    void LogoRemoveBtnClick(int ALogo);
    // The logo files named in an import; relative names are in the project folder.
    void LoadLogosFromFiles(const String& ALogo1, const String& ALogo2);
    void RevisionBtnClick();
    void ReferenceDataSetupClick();
    void LoadStandardScaleClick();
    void FillBranchSizeBox();
    void BranchSizeBoxChange();
    void BranchTypeBoxChange();
    bool CheckProjectDataChanged();

private:
    void ShowLogo(int ALogo);
    // A logo picture made from the file; null with the reason when it cannot be read.
    bool SetLogoFromFile(int ALogo, const String& AFileName, bool AKeepOnFailure);

    TOptionsDialog* FDialog = nullptr;
};
