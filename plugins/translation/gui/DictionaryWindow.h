#pragma once
// The window in which one dictionary file is edited: its texts and translations in the grid, rows
// and target languages added and removed, exchange files and workbooks imported and exported, and
// the texts of other active dictionaries taken over.

#include "plugins/translation/core/DictionaryDB.h"
#include "plugins/translation/core/Languages.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace translation {

class TCustomTranslationGrid;
class TProgressHelper;

using TOnDictionaryWindowClosed = std::function<void(QWidget* AWindow)>;

class TFormDictionary : public QWidget {
public:
    // Opens the file itself; an open failure passes on.
    TFormDictionary(QWidget* AOwner, const String& AFilename);
    ~TFormDictionary() override;

    TTextDictionaryDB& Dictionary() const { return *FDictionary; }
    TCustomTranslationGrid* TranslationGridFrame = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    TOnDictionaryWindowClosed OnCloseNotify;

    // The grid over the dictionary as it is now; the text count in the status bar.
    void ReInitGrid();
    void AddRecord();
    // Only a dictionary text; an untouched new row goes without a question.
    void RemoveRecord();
    void AddLanguage();
    // The language of the current column; the last one cannot go ("Cannot remove all languages").
    void RemoveLanguage();
    void Refresh();
    void Export();
    void Import();
    // The texts of the checked active dictionaries taken over, one after the other.
    void MergeDictionaries();
    // The first text of that source value becomes the current row.
    bool SelectValue(const String& AValue);
    // The window's questions with a file or language answer, replaced by a scripted run.
    std::function<String()> OnAskExportFile;
    std::function<String()> OnAskImportFile;
    std::function<TLangID()> OnAskLanguage;
    // The last message shown (tests read it).
    const String& LastMessage() const { return FLastMessage; }

    // Cancel and Ignore for a language whose code page cannot be converted; Ignore goes on.
    static void InvalidCodepageFunc(TLangID ALang, int ACodepage, bool& ACancel);

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;

private:
    void BindActions();
    void UpdateOwnActions();
    // Texts of a dictionary (exchange file, workbook) add what is unknown without asking.
    TAddTextsToDictionaryStatus AddTexts(TTexts& ATexts, TLangID ALanguage, bool AFromDictionary);
    void Reopen();
    // Batch mode with changes: Yes saves, No goes on; false for Cancel.
    bool AskSave(const String& ACaption);
    int Message(const String& AText, const String& ACaption, int AIcon, int AButtons);
    String ActionCaption(const char* AName) const;
    String FileFilter() const;

    std::unique_ptr<TTextDictionaryDB> FDictionary;
    QProgressBar* FProgressBar = nullptr;
    QLabel* FProgressBarLabel = nullptr;
    TProgressHelper* FProgressHelper = nullptr;
    String FLastMessage;
};

// "File not found" (an input/output error) for a missing file; otherwise the window shown, or
// none when the code-page check of its languages was cancelled.
TFormDictionary* ShowDictionaryWindow(QWidget* AOwner, const String& AFilename,
                                      TOnDictionaryWindowClosed AOnCloseNotify);
// Registers the window as the dictionaries window's opener.
void RegisterDictionaryWindow();

class TFormAddNewLanguage : public QDialog {
public:
    explicit TFormAddNewLanguage(QWidget* AOwner);
    ~TFormAddNewLanguage() override;
    // 0 when none is chosen; setting an unknown one chooses none.
    TLangID Language() const;
    void SetLanguage(TLangID AValue);
    void accept() override;

    QLabel* LabelToLanguage;
    QComboBox* CmbLanguageTo;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

private:
    std::unique_ptr<TLanguageObjects> FLangObjects;
};

class TFormMergeDictionaries : public QDialog {
public:
    TFormMergeDictionaries(QWidget* AOwner, const TTextDictionary& ADestDictionary);
    // The files of the checked items.
    QStringList FilenamesToMerge() const;

    QListWidget* CheckListBox;
    QPushButton* BtnImport;
    QPushButton* BtnCancel;

private:
    QStringList FFilenames;
};

} // namespace translation
