#pragma once
// The questions of converting an old dictionary file: which language each header line names,
// and for which source languages new dictionaries are made. Also the path shortening the
// translation window uses.

#include "plugins/translation/core/DicFileImport.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QFontMetrics;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace translation {

// Drops leading folders (then the drive) until the path fits; "\" paths as stored and native
// "/" paths alike.
String ShortenPathToWidth(const String& APath, const std::function<int(const String&)>& AWidthOf,
                          int AWidth);
String ShortenPathToWidth(const String& APath, const QFontMetrics& AMetrics, int AWidth);

class TFormDicFileLanguageImport : public QDialog {
    Q_OBJECT
public:
    explicit TFormDicFileLanguageImport(QWidget* AOwner);

    void SetDictionaryFilename(const String& AFilename);
    void SetLangStrings(const QStringList& ALines);
    // Per row the chosen language.
    TLangIDArray Languages() const;
    // The language a name of the old program most resembles; 0 for none.
    TLangID GuessLanguage(const String& AName) const;

    QLabel* LabelDictionary;
    QLabel* LabelPleaseSelectLanguage;
    QScrollArea* ScrollBox1;
    std::vector<QLabel*> FEdits;
    std::vector<QComboBox*> FCmbs;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

private:
    void BtnOkClick();

    QVBoxLayout* FRows;
    std::vector<TLangID> FInstalledLangCodes;
    QStringList FLangNames;
    String SPleaseSelectAnItem;
    String SDictionary;
};

class TFormSelectDictionariesToCreateConvert : public QDialog {
    Q_OBJECT
public:
    TFormSelectDictionariesToCreateConvert(QWidget* AOwner, const String& AOldFilename,
                                           const TLangIDArray& ALanguages);
    // The first languages of the ticked combinations, in list order.
    const TLangIDArray& DictionariesToCreate() const { return FDictionariesToCreate; }

    QPlainTextEdit* MemoSelectDictionariesToCreate;
    QListWidget* ChkListbox;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

private:
    void TicksChanged();

    TLangIDArray FLangs;
    TLangIDArray FDictionariesToCreate;
    String FOldFilename;
};

// Empty when cancelled.
TLangIDArray AskDicFileLanguages(const String& AFilename, const QStringList& AHeader);
TLangIDArray SelectDictionariesToCreate(QWidget* AOwner, const String& AFilename,
                                        const TLangIDArray& ALanguages, bool& ACancelled);

// The OK and Cancel buttons at the right of a row, appended to the layout.
void AddOkCancelRow(QDialog* ADialog, QVBoxLayout* ALayout, QPushButton*& AOk,
                    QPushButton*& ACancel);
// A save dialog for a new dictionary file that asks again while the chosen file exists, after
// telling AExists (its "%s" the file); empty when cancelled. AFolder receives the dialog's folder.
String AskNewDictionaryFile(QWidget* AOwner, const String& ACaption, const String& AProposed,
                            const String& AFilter, const String& AExists,
                            const String& AExistsCaption, String* AFolder = nullptr);
// "Dictionary files (<registered type name>) (*.MDB)".
String DictionaryFileFilter();

// The conversion's questions as dialogs, the dictionary files' remarks as message boxes and the
// old-file import of the exchange-file side; the plug-in and the editor call it at start.
void RegisterDictionaryDialogs();

} // namespace translation
