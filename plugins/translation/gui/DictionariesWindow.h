#pragma once
// The window in which the user keeps the list of active dictionaries: open one for editing, add
// files (converting old ones), create a new one, remove entries, reorder them by dragging and
// choose the direction of each. It works on a copy and hands it back when it closes.

#include "plugins/translation/core/Dictionaries.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QTableView;
class TGui;

namespace translation {

class TTextDictionary;

// Opens the dictionary's file in the dictionary editing window; the dictionary it opened, or
// none. Registered by the plug-in that has that window.
using TDictionaryWindowOpener =
    std::function<TTextDictionary*(QWidget* AOwner, const String& AFilename)>;
void SetDictionaryWindowOpener(TDictionaryWindowOpener AOpener);

class TDictionariesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TDictionariesModel(TActiveDictionaries& AList, TGui& AGui, QObject* AParent);
    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& AIndexes) const override;
    bool dropMimeData(const QMimeData* AData, Qt::DropAction AAction, int ARow, int AColumn,
                      const QModelIndex& AParent) override;
    // Moves an entry to the row dropped on; below the last row to the end.
    void MoveEntry(int AFrom, int ATo);
    void Reload();

private:
    TActiveDictionaries& FList;
    TGui& FGui;
};

class TFormDictionaries : public QDialog {
    Q_OBJECT
public:
    explicit TFormDictionaries(QWidget* AOwner);
    ~TFormDictionaries() override;

    TActiveDictionaries& Dictionaries() { return *FActiveDictionaries; }
    int SelectedRow() const;
    void SelectRow(int ARow);

    void OpenDictionary();
    void AddReference();
    void RemoveReference();
    void CreateNewDictionary();
    void SetBothWays(bool AValue);
    // Where the add (open) or create (save) dialog starts: the folder last used, unless that is
    // the settings folder or the program folder, the defaults nobody chose.
    String DialogFolder(bool ASave) const;

    // The file questions, replaceable for a scripted run: files to add (empty: cancelled), the
    // new dictionary's file (empty: cancelled; an existing one is refused by the default).
    std::function<QStringList()> OnAskFilesToAdd;
    std::function<String(const String& AProposed)> OnAskNewFile;
    // The languages of a new dictionary; false when cancelled. Default: the new-dictionary
    // dialog.
    std::function<bool(TLangID& AFrom, TLangIDArray& ATo)> OnAskNewLanguages;

    QTableView* Listview;
    QPushButton* BtnClose;
    QPushButton* BtnOpen;
    QPushButton* BtnAddReference;
    QPushButton* BtnRemove;
    QPushButton* BtnCreate;
    QAction* ActionOpenDictionary;
    QAction* ActionAddReference;
    QAction* ActionRemoveReference;
    QAction* ActionCreateNewDictionary;
    QAction* ActionOneWay;
    QAction* ActionBothWays;
    QMenu* PopupMenu1;

    String SDicFileNotSupported;
    String SConfirmConvertDic;
    String SDictionaryFileXDoesAlreadyExist;
    String SFileXDoesNotExist;

protected:
    void done(int AResult) override;

private:
    void UpdateActions();
    QStringList AskFilesToAdd();
    String AskNewFile(const String& AProposed);
    bool AskNewLanguages(TLangID& AFrom, TLangIDArray& ATo);

    std::unique_ptr<TActiveDictionaries> FActiveDictionaries;
    std::unique_ptr<TGui> FGui;
    TDictionariesModel* FModel;
    String FOpenFolder;
    String FSaveFolder;
};

// The targets a new dictionary of that source proposes.
TLangIDArray DefaultTargetLanguages(TLangID ASource, TLangID AUserLanguage,
                                    TLangID ASystemLanguage);
// Modal, owned by the main window; the list and the configuration file are written at close.
void ShowActiveDictionariesWindow(QWidget* AMainWindow);

} // namespace translation
