#pragma once

// The questions about single-byte (ANSI) files: the conversion warning with its check box, the
// choice of a code page, and the settings of the conversion. Settings are written only when the
// user confirms, and only the values that changed.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The buttons of a message with a check box, in the order shown.
enum class TCheckBoxButton {
    Ok,
    Cancel,
    Retry,
    Help
};

// A message box with an optional check box; Help runs AHelp and shows the box again. The answer
// is the button chosen (Cancel when closed without one); AChecked in and out.
TCheckBoxButton ShowMessageWithCheckBox(const String& ACaption, const String& AMessage,
                                        const String& ACheckBoxCaption,
                                        const std::function<void()>& AHelp, bool& AChecked,
                                        const std::vector<TCheckBoxButton>& AButtons,
                                        Byte ADlgType);
// The information message about code pages.
void ShowCodepageHelp();
// The warning before a file is converted with ACodePage; false when the user cancels.
bool ShowCodepageConversionWarning(int ACodePage, bool& AChooseOther, bool& ADontShowAgain);

class TFormSelectCodepage : public TMrlDialog {
    Q_OBJECT
public:
    TFormSelectCodepage(QWidget* AOwner, const String& ACharSet, bool AHideCharSet,
                        bool AWithRemember);
    // The word's code page, the list item's, or -1 (list option without an item).
    int ChosenCodePage() const;
    void SelectCodePage(int ACodePage);

    QLabel* LabelIntro;
    QRadioButton* RadioBtnKVNCharset;
    QRadioButton* RadioBtnSelectCodepage;
    QComboBox* CmbCodepage;
    QCheckBox* ChkRemember;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    QPushButton* BtnHelp;

private:
    String FCharSet;
};

// True on OK with ACodePage the choice (in: the proposal); with the remember box ticked the
// choice becomes the settings' default. Cancel stores nothing.
bool ShowCodepageDialog(QWidget* AOwner, const String& ACharSet, bool AHideCharSet,
                        bool AWithRemember, int& ACodePage);

class TFSettingsAnsiConvert : public TMrlDialog {
    Q_OBJECT
public:
    explicit TFSettingsAnsiConvert(QWidget* AOwner);

    QPlainTextEdit* MemoIntro;
    QComboBox* CmbCodepage;
    QCheckBox* ChkUseCodepageFromProject;
    QCheckBox* ChkAskCodepage;
    QCheckBox* ChkOnlyIfNotKvnMatch;
    QCheckBox* ChkShowWarning;
    QPushButton* BtnClose;
    QPushButton* BtnHelp;

    // Ask and warn exclude each other; the refinement needs the ask option.
    void ApplyEnableRules();
};

// The settings of the ANSI conversion; the values the user changed are written on Close.
void ShowAnsiConvertSettings(QWidget* AOwner);

// Fills the list with the offered code pages, each carrying its number.
void FillCodePageList(QComboBox* ABox);
// The questions of the file reader, given these dialogs.
void RegisterCodePageQuestions();
