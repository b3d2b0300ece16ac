/*
 * Declares the page object that the options dialog drives through its overrides. Create comes
 * first, since the widget pointers are null until then; Init and LoadResourceStrings fill the
 * widgets, Ok reads them back, and Closed ends a running wait. The remaining methods handle the
 * language choice and the update check, which share the timer, the group caption and the result
 * labels.
 */
#pragma once

// The system page: user and company name, auto-save, project-file behaviour, the language, the
// web-update check and its results.

#include "foundation/WebUpdate.h"
#include "options/OptionsDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;

class TSystemPage : public TOptionsPage {
public:
    QWidget* Create(TOptionsDialog& ADialog) override;
    void LoadResourceStrings(TOptionsDialog& ADialog) override;
    void Init(TOptionsDialog& ADialog) override;
    void Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog) override;
    void Closed(TOptionsDialog& ADialog) override;

    QLineEdit* UserName = nullptr;
    QLineEdit* CompanyName = nullptr;
    QGroupBox* AutosaveGroup = nullptr;
    QCheckBox* AutoSaveOn = nullptr;
    QSpinBox* AutoSaveOnInterval = nullptr;
    QCheckBox* SaveProjectFilesCompressed = nullptr;
    QCheckBox* AutoLoadProject = nullptr;
    QCheckBox* AutoNewProject = nullptr;
    QCheckBox* UpdatelinksChk = nullptr;
    QComboBox* LanguageBox = nullptr;
    QPushButton* FileAssociationBtn = nullptr;
    QGroupBox* WebUpdateGrp = nullptr;
    QCheckBox* PatchChk = nullptr;
    QCheckBox* VersionChk = nullptr;
    QCheckBox* TechInfoChk = nullptr;
    QPushButton* UpdateCheckBtn = nullptr;
    QLabel* VersionFoundLbl = nullptr;
    QLabel* PatchFoundLbl = nullptr;
    QToolButton* VersionToolBtn = nullptr;
    QToolButton* PatchToolBtn = nullptr;
    QToolButton* TechInfoToolBtn = nullptr;
    // Belongs to the sheet made in Create and runs only while an update check is awaited.
    QTimer* UpdateTimer = nullptr;

    // The chosen language, after the question.
    void LanguageBoxChange();
    // The check now; with Ctrl and Shift the proxy configuration only.
    void UpdateCheckBtnClick(bool ACtrlShift = false);
    void UpdateTimerTimer();
    void WebUpdateCheckCompleted(TObject* ASender, TWupChecks AChecks);
    void SetUpdateControls();

private:
    void ResetGroupCaption();
    TOptionsDialog* FDialog = nullptr;
    // Labels for user name, company name and language, in that order; only QLabel objects may be
    // stored, as they are cast back.
    QWidget* FLabels[3] = {};
};
