#pragma once
// The question about a text a dictionary does not hold while it holds similar ones: take a
// suggestion for this text or all equal texts, skip it or all of them, add it as it is, or edit
// it first. One form, two variants that differ in their captions (adding texts to a dictionary,
// translating with one).

#include "plugins/translation/core/TextDictionary.h"

#include <QDialog>
#include <QListWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextDocument;
class QTextEdit;

namespace translation {

enum TSimilarTextsDlgOption : unsigned {
    soHideIgnoreAll = 1u << 0,
    soHideChangeAll = 1u << 1,
    soHideIgnore = 1u << 2,
    soShowDoCorrectDictionary = 1u << 3,
    soDisableChange = 1u << 4,
    soEnableSkipAlways = 1u << 5
};
using TSimilarTextsDlgOptions = unsigned;

// A suggestion line ("value|change-to note") with the dictionary text it stands for.
using TSuggestionEntries = std::vector<std::pair<String, TDicText*>>;

class TFormSimilarTexts;

// The list of suggestions; it lays its rows out again when its width changes.
class TSuggestionList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
};

class TFormSimilarTexts : public QDialog {
public:
    explicit TFormSimilarTexts(QWidget* AParent = nullptr);
    ~TFormSimilarTexts() override;

    // The floating loop; the modal result.
    int ShowFloatingAndWait();
    void DoMark(QTextEdit* AEdit, bool ASelected);
    void UpdateEnabled();
    void LoadRessourceStrings();

    void SetDictionary(const String& ADictionary) { FDictionary = ADictionary; }
    const String& Dictionary() const { return FDictionary; }
    // The value with an optional hint after "|"; counts as not edited.
    void SetText(const String& AValue);
    void SetNotFoundValue(const String& AValue) { FNotFoundValue = AValue; }
    void SetNotFoundValueChanged(const String& AValue) { FNotFoundValueChanged = AValue; }
    void SetNotFoundValueHint(const String& AValue) { FNotFoundValueHint = AValue; }
    const String& NotFoundValueChanged() const { return FNotFoundValueChanged; }
    void SetSuggestions(const TSuggestionEntries& AEntries);
    TDicText* SuggestionAt(int ARow) const;
    void SetTextInfo(const String& AText);
    String TextInfo() const;

    const TOnTextValueChange& OnTextValueChange() const { return FOnTextValueChange; }
    void SetOnTextValueChange(TOnTextValueChange AHandler)
    {
        FOnTextValueChange = std::move(AHandler);
    }
    bool TextWasEdited() const { return FTextWasEdited; }
    TSuggestionAction DlgResult() const { return FDlgResult; }
    void SetDlgResult(TSuggestionAction AResult) { FDlgResult = AResult; }
    TSimilarTextsDlgOptions Options() const { return FOptions; }
    void SetOptions(TSimilarTextsDlgOptions AOptions);
    // Without several texts there is nothing to skip: both skip buttons stay hidden.
    void SetMultiple(bool AMultiple);

    // Run when the form is shown (the wrapper's handler).
    std::function<void()> OnShow;

    QLabel* LabelTheText;
    QTextEdit* EditNotFound;
    QLabel* LabelTextInfo;
    QLabel* LabelSimilarTexts;
    TSuggestionList* ListboxSuggestions;
    QCheckBox* ChkAddToDictionary;
    QPushButton* BtnIgnore;
    QPushButton* BtnUndoEditing;
    QPushButton* BtnIgnoreAll;
    QPushButton* BtnAddToDictionary;
    QPushButton* BtnChange;
    QPushButton* BtnChangeAll;
    QPushButton* BtnDoCorrectDictionary;
    QPushButton* BtnIgnoreCheck;
    QPushButton* BtnCancel;

    String SDictionary;
    String SChangeToX;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void done(int AModalResult) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    class TDelegate;
    void RefreshDisplay(bool AFocused);
    void EditChanged();
    void UndoEditing();
    void Answer(TSuggestionAction AAction);

    bool FIsInitializing = false;
    bool FMultiple = true;
    TSimilarTextsDlgOptions FOptions = 0;
    bool FTextWasEdited = false;
    bool FChangeDisabled = false;
    int FRowBeforeEdit = -1;
    std::unique_ptr<QTextDocument> FDummyRichEdit;
    TOnTextValueChange FOnTextValueChange;
    String FNotFoundValueChanged;
    String FNotFoundValue;
    String FNotFoundValueHint;
    TSuggestionAction FDlgResult = TSuggestionAction::saNone;
    String FDictionary;
};

class TSimilarTextsDlg {
public:
    // The form has no parent (it floats); AMultible shows the skip buttons.
    explicit TSimilarTextsDlg(QWidget* AOwner, bool AMultible = true);
    virtual ~TSimilarTextsDlg();

    // Each variant's captions; the constructor of the variant runs it.
    virtual void SetDialogCaptions() = 0;
    // True unless the answer is saCancel.
    virtual bool Execute();
    virtual bool ExecuteFloating();

    void SetCaption(const String& ACaption);
    String ChangedText() const { return FDlg->NotFoundValueChanged(); }
    const String& Dictionary() const { return FDlg->Dictionary(); }
    void SetDictionary(const String& ADictionary) { FDlg->SetDictionary(ADictionary); }
    TSuggestionAction DlgResult() const { return FDlg->DlgResult(); }
    void SetDlgResult(TSuggestionAction AResult) { FDlg->SetDlgResult(AResult); }
    bool DoAddChangedTextToDictionary() const;
    const TOnTextValueChange& OnTextValueChange() const { return FDlg->OnTextValueChange(); }
    void SetOnTextValueChange(TOnTextValueChange AHandler)
    {
        FDlg->SetOnTextValueChange(std::move(AHandler));
    }
    TSimilarTextsDlgOptions Options() const { return FDlg->Options(); }
    void SetOptions(TSimilarTextsDlgOptions AOptions) { FDlg->SetOptions(AOptions); }
    // -1 when the text was edited, else the list's row.
    int SelectedSuggestion() const;
    TDicText* SelectedDicText() const;
    void SetSuggestions(const TSuggestionEntries& AEntries) { FDlg->SetSuggestions(AEntries); }
    void SetTextWide(const String& AValue) { FDlg->SetText(AValue); }
    String TextInfoWide() const { return FDlg->TextInfo(); }
    // Appends one blank.
    void SetTextInfoWide(const String& AText) { FDlg->SetTextInfo(AText + QLatin1Char(' ')); }
    bool TextWasEdited() const { return FDlg->TextWasEdited(); }
    // The button that is the default when the form shows: saChange, saIgnoreOnce,
    // saAddToDictionary or saNone; any other raises "not implementet".
    void SetDefaultDlgResult(TSuggestionAction AResult);
    TSuggestionAction DefaultDlgResult() const { return FDefaultDlgResult; }

    TFormSimilarTexts* Form() const { return FDlg.get(); }

protected:
    // The caption "<title>: Similar texts found" and the labels "<the text>:" and "Similar
    // text(s) in the dictionary:".
    void SetCaptions(Word ATitle, Word ATheText);

private:
    void FormShown();
    bool Run(bool AFloating);

    std::unique_ptr<TFormSimilarTexts> FDlg;
    std::function<void()> FDlgOnShow;
    TSuggestionAction FDefaultDlgResult = TSuggestionAction::saNone;
};

// While texts are added to a dictionary.
class TAddTextToDictionaryDlg : public TSimilarTextsDlg {
public:
    explicit TAddTextToDictionaryDlg(QWidget* AOwner, bool AMultible = true);
    void SetDialogCaptions() override;
};

// While a project is translated with a dictionary.
class TTranslateTextDlg : public TSimilarTextsDlg {
public:
    explicit TTranslateTextDlg(QWidget* AOwner, bool AMultible = true);
    void SetDialogCaptions() override;
};

} // namespace translation
