#pragma once

// The single-line text box of the program's dialogs: over-line and under-line marks carried in
// its Text as marker characters and drawn as lines, completions from the typed-string history in
// a drop-down under the box, and special characters from the shared menu. The marked combo box
// puts it over a combo box's text.

#include "platform/rtl/Types.h"
#include "uicore/KvnValue.h"
#include "uicore/MarkedText.h"
#include "uikit/CompletionDropDown.h"
#include "uikit/MarkedControls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include <functional>

class QListWidget;
class TCompletionDropDown;
class TKvnPopUp;

class TMrlEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMrlEdit(QWidget* AOwner = nullptr);

    // bhHiLow: the visible text with the markers of its marks; otherwise the visible text (the
    // number modes belong to the custom-drawn edit and read as plain text here).
    String Text() const;
    void SetText(const String& AValue);
    TBhModes Behaviour() const { return FBehaviour; }
    void SetBehaviour(TBhModes AValue) { FBehaviour = AValue; }
    QChar HiLine() const { return FUpLine; }
    void SetHiLine(QChar AValue) { FUpLine = AValue; }
    QChar LowLine() const { return FUnderLine; }
    void SetLowLine(QChar AValue) { FUnderLine = AValue; }
    // One mode code per visible character: '#', '+', '-', '*'.
    String CharModeText() const { return FCharModeText; }
    bool AllowLinebreaks = false;
    bool AllowControlCharacters = false;

    // The shared context menu, used when the box has no menu of its own.
    TKvnPopUp* APopUp = nullptr;
    std::function<void()> OnLinkText;

    // Clipboard steps that keep the marks: the whole marked text travels when all is selected.
    void CopyMarked();
    void CutMarked();
    void PasteMarked();
    void UndoMarked();
    // Toggles the over-line or under-line of the selected characters.
    void ToggleUpLine();
    void ToggleUnderLine();
    // Inserts a special character (the handler, else the built-in picker) at the caret.
    void InsertSymbol();
    // Points the shared menu's items at this box and sets their state.
    void PrepareMenu(TKvnPopUp* AMenu);

    // Completion from the typed-string history.
    bool AutoCom() const { return FDropDown->AutoCom(); }
    void SetAutoCom(bool AValue);
    bool ForceAutoCom() const { return FDropDown->ForceAutoCom(); }
    void SetForceAutoCom(bool AValue) { FDropDown->SetForceAutoCom(AValue); }
    bool AutoComDebug() const { return FAutoComDebug; }
    void SetAutoComDebug(bool AValue) { FAutoComDebug = AValue; }
    int DropDownCount() const { return FDropDown->DropDownCount; }
    void SetDropDownCount(int AValue) { FDropDown->DropDownCount = AValue; }
    // Adds the visible text to the history when completion is active.
    void AddAutoComText() { FDropDown->AddText(QLineEdit::text()); }
    bool CompletionActive() const { return FDropDown->Active(); }
    bool DropDownShown() const { return FDropDown->Shown(); }
    QListWidget* AutoComList() const { return FDropDown->List(); }
    QWidget* DropDownWindow() const { return FDropDown->Window(); }
    // The rows the drop-down shows at once.
    int DropDownRows() const { return FDropDown->Rows(); }
    // Takes the selected candidate.
    void TakeCandidate() { FDropDown->Take(); }

    // What an edit did to the visible text: Removed characters at Start replaced by Inserted.
    struct TEditStep {
        int Start = 0;
        int Removed = 0;
        int Inserted = 0;
    };

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void contextMenuEvent(QContextMenuEvent* AEvent) override;
    void focusInEvent(QFocusEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    void TextEdited(const String& AText);
    void SetVisible(const String& AVisible, const String& AModes);
    // The selection before an edit, which tells what the edit replaced.
    void TakeSnapshot(bool AValid);
    TEditStep StepFromSelection(int AOldLength, int ANewLength) const;

    TBhModes FBehaviour = bhNormal;
    String FCharModeText;
    String FLastVisible;
    QChar FUpLine = DefaultHiLineChar;
    QChar FUnderLine = DefaultLowLineChar;
    bool FSetting = false;
    bool FSnapValid = false;
    int FSnapStart = 0;
    int FSnapLength = 0;
    bool FAutoComDebug = false;
    TCompletionDropDown* FDropDown;
};

// The combo box whose list items and text show their marks: a combo box covered in its text area
// by a marked edit box.
class TMrlComboBox : public TMarkedComboBase {
    Q_OBJECT
public:
    explicit TMrlComboBox(QWidget* AParent = nullptr);
    void DrawItem(QPainter& APainter, const QRect& ARect, const String& AText) override;

    TMrlEdit* AnEdit = nullptr;
    std::function<void()> OnClick;

protected:
    String EditText() const override { return AnEdit->Text(); }
    void SetEditText(const String& AText) override { AnEdit->SetText(AText); }
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
};
