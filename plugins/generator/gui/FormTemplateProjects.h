#pragma once
// The generator's main window: the action (new project, update of the open project, project
// definition file from the open project), the project definition file with its history, the
// project identifier of database files, the options, and OK to run.

#include "plugins/base/ProgressManager.h"

#include "tools/toolkit/MemCombobox.h"

#include "platform/rtl/Types.h"

#include <QComboBox>
#include <QDialog>

#include <functional>

class QFileDialog;
class QLabel;
class QPushButton;
class QRadioButton;
class TFormConfig;
class TKvn;

// The project-identifier box: its list is read when it drops down.
class TProjectIDBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TFormTemplateProjects : public QDialog {
    Q_OBJECT
public:
    // kvn: the automation facade; without one CreateFailed holds the failure for the host (the
    // program keeps running) and only a new project can be chosen.
    TFormTemplateProjects(TKvn* kvn, QWidget* owner = nullptr);
    ~TFormTemplateProjects() override;

    const String& CreateFailed() const { return FCreateFailed; }
    TFormConfig* FormConfig() const { return FFormConfig; }
    const String& ApplicationTitle() const { return FApplicationTitle; }

    void LoadCaptions();
    void UpdateControls();
    // At the top of the history unless there (no case); at most 10 entries stay.
    void AddToCmbInputlist(const String& item);
    // Asks for the file of a new project definition file; an existing one only after Yes.
    bool ExecuteInputlistSaveDlg();
    // Where the file dialogs start for that file: its folder, or the documents folder when it
    // names none or one inside the program folder.
    static String UserStartFolder(const String& file);
    void RunSelectedAction();
    // Shows an error of a run: every "&&" becomes a line break.
    void ShowRunError(const String& message);
    static String RunErrorText(const String& message);
    String BuildInputlistFilter() const;

    bool LoggingOn() const { return FLoggingOn; }
    void SetLoggingOn(bool on);
    bool SilentMode() const { return FSilentMode; }
    void SetSilentMode(bool silent) { FSilentMode = silent; }
    QStringList History() const;
    void SetHistory(const QStringList& history);

    // Writes a project definition file from the open project without asking.
    void Dump(const String& fileName);
    // The progress window of a run.
    TGetProgressMan GetProgressMan();

    QRadioButton* RadioBtnNewProject = nullptr;
    QRadioButton* RadioBtnUpdate = nullptr;
    QRadioButton* RadioBtnDumpInputlist = nullptr;
    QLabel* LabelProjectID = nullptr;
    TProjectIDBox* CmbProjectID = nullptr;
    QLabel* LabelInputlist = nullptr;
    TMemCombobox* CmbInputlist = nullptr;
    QPushButton* BtnBrowse = nullptr;
    QPushButton* BtnEdit = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnConfig = nullptr;
    QLabel* LabelLogging = nullptr;
    QLabel* LabelFormat = nullptr;
    QFileDialog* OpenDlgInputlist = nullptr;
    QFileDialog* SaveDlgInputlist = nullptr;
    String DumpDestination;
    int FilterIndex = -1;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void done(int result) override;

private:
    void BtnOkClick();
    void BtnBrowseClick();
    void BtnConfigClick();
    void ShowPageAppData();

    void FillProjectIDs();

    TKvn* FKvn;
    TFormConfig* FFormConfig = nullptr;
    String FApplicationTitle;
    String FCreateFailed;
    bool FLoggingOn = false;
    bool FSilentMode = false;
    bool FSaveDialogPlaced = false;
};
