#pragma once
// The question of a translation run that would replace a translation a text has: the text, its
// existing and its new translation with the differences marked; keep, replace or cancel the run.

#include "platform/rtl/Types.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTextEdit;

namespace translation {

enum class TTranslationConflictDlgResult {
    tcNone,
    tcReplace,
    tcReplaceAll,
    tcKeep,
    tcKeepAll,
    tcCancel
};

// Whether new dialogs take their button captions from the tool texts (each dialog copies it when
// it is created); on from the start.
void SetConflictDlgUsesToolTexts(bool AValue);
bool ConflictDlgUsesToolTexts();

class TFormTranslationConflict : public QDialog {
public:
    explicit TFormTranslationConflict(QWidget* AParent = nullptr);

    TTranslationConflictDlgResult DlgResult() const { return FDlgResult; }
    void SetDlgResult(TTranslationConflictDlgResult AResult) { FDlgResult = AResult; }

    QLabel* LabelTheText;
    QTextEdit* MemoTextValue;
    QLabel* LabelExistingText;
    QTextEdit* MemoExistingValue;
    QLabel* LabelNewText;
    QTextEdit* MemoNewValue;
    QPushButton* BtnKeep;
    QPushButton* BtnChange;
    QPushButton* BtnCancel;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void done(int AModalResult) override;

private:
    void Choose(TTranslationConflictDlgResult AResult, int AModalResult);

    TTranslationConflictDlgResult FDlgResult = TTranslationConflictDlgResult::tcNone;
};

class TTranslationConflictDlg {
public:
    // The window has no parent: it floats above the program.
    explicit TTranslationConflictDlg(QWidget* AOwner = nullptr);
    ~TTranslationConflictDlg();

    void SetCaption(const String& ACaption);
    const String& TheTextLabel() const { return FTheTextLabel; }
    void SetTheTextLabel(const String& AText) { FTheTextLabel = AText; }
    const String& ExistingTextLabel() const { return FExistingTextLabel; }
    void SetExistingTextLabel(const String& AText) { FExistingTextLabel = AText; }
    const String& NewTextLabel() const { return FNewTextLabel; }
    void SetNewTextLabel(const String& AText) { FNewTextLabel = AText; }
    String TextValueWide() const;
    void SetTextValueWide(const String& AValue);
    String ExistingValueWide() const;
    // Both mark the differences and shade the variables of all three texts.
    void SetExistingValueWide(const String& AValue);
    void SetNewValueWide(const String& AValue);

    bool Execute();
    // True unless the answer is tcCancel.
    bool ExecuteFloating();
    TTranslationConflictDlgResult DlgResult() const { return FDlg->DlgResult(); }
    void SetDlgResult(TTranslationConflictDlgResult AResult) { FDlg->SetDlgResult(AResult); }

    TFormTranslationConflict* Form() const { return FDlg.get(); }

private:
    bool Run(bool AFloating);
    void MarkDifferences();

    std::unique_ptr<TFormTranslationConflict> FDlg;
    String FNewTextLabel;
    String FTheTextLabel;
    String FExistingTextLabel;
};

// The default place of the floating dialogs: 200 pixels inside the lower right corner of the
// active window, kept on the screen.
QRect DefaultDialogRect(const QWidget* ADialog);
// Names the dialog (the key of its stored place), places it from the store with that default,
// shows it modally or floating, and stores its place again; the modal result.
int ShowPlaced(QDialog* AForm, const String& AName, bool AFloating);

} // namespace translation
