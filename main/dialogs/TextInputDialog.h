#pragma once

// The program's general question for one text: a one-line edit, optionally a memo (lines held
// in the one-line form with "^" between them), a check box, a counting panel that steps the
// number in the text, a list of predefined values from a ".PGD" file, the caller's add button
// and the font-options button.

#include "foundation/Counters.h"
#include "platform/rtl/Types.h"
#include "uicore/Dialogs.h"
#include "uikit/DialogBase.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;
class TMrlEdit;

// What the dialog asks of the document window: the list editor of a value list and the
// text-data command (mode 2: asked from the dialog, true when the data changed; mode 1: apply
// to the active window). Absent, the add button of a value list and the font button are hidden.
struct TTextInputServices {
    std::function<void(const String& AListTitle)> EditDataListFile;
    std::function<bool(int AMode)> TextDataCommand;
};
void SetTextInputServices(TTextInputServices AServices);
const TTextInputServices& TextInputServices();

class TTextInputDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TTextInputDialog(QWidget* AOwner = nullptr);
    ~TTextInputDialog() override;

    void Setup(const TTextInputDialogArgs& AArgs);
    // The answer: the memo's lines joined with "^" while it is shown, else the edit's text.
    String Value() const;
    bool MemoShown() const;
    void OpenMemo();
    void CloseMemo();
    // + (AUp) or -: the text's counter stepped by the record.
    void StepText(bool AUp);
    // Ctrl with + or -: the mode the caller applies to the following texts.
    void SetCountMode(TGetNameMode AMode);
    // The value list of the title, when its file has lines.
    void ShowDataList();
    void AddButtonClick();
    void FontOptionsClick();
    bool AddButtonActivated() const { return FAddButtonActivated; }
    bool NeedToUpdateTextFont() const { return FNeedToUpdateTextFont; }
    int MemoMode() const { return FRemEnableMemo; }
    bool Closed() const { return FClosed; }

    QLabel* PromptLbl = nullptr;
    TMrlEdit* Edit = nullptr;
    QComboBox* DataListBox = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QToolButton* MemoOpenBtn = nullptr;
    QCheckBox* CheckBox = nullptr;
    QWidget* CountPanel = nullptr;
    QToolButton* IncTextBtn = nullptr;
    QToolButton* DecTextBtn = nullptr;
    QSpinBox* TextCountIncBtn = nullptr;
    QComboBox* TextNoSysBox = nullptr;
    QLabel* GlobalGetNameModeLbl = nullptr;
    QPushButton* AddButton = nullptr;
    QToolButton* SpeedButtonFontOptions = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void done(int AResult) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void ShowModeLabel();
    void EditChanged();

    TTextCountRec* FTextCountRec = nullptr;
    String FDataListTitle;
    int FRemEnableMemo = 3;
    bool FAddButtonActivated = false;
    bool FNeedToUpdateTextFont = false;
    bool FInEditChange = false;
    bool FClosed = false;
};

// "a^b" as memo lines and back: line breaks become "^", trailing ones dropped.
String JoinMemoLines(const String& AText);
// The value list of a title: "<title encoded>.PGD" in the settings folder, else the program
// folder; empty when neither exists.
String DataListFileName(const String& ATitle);

// The dialog itself (the registered text input dialog): true on OK with the outputs written.
bool ShowTextInputForm(TTextInputDialogArgs& AArgs);
