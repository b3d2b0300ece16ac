#pragma once

// The standard lists of the text and symbol standards page: page headers offered for new pages,
// signal and join-signal symbols, signal names, reference symbols and the data-field names of
// symbols and lines. Every change goes to the settings file at once (Cancel keeps it); lists of
// names also replace the open project's list of the same kind.

#include "foundation/SharedTypes.h"
#include "optionrules/StandardLists.h"
#include "platform/rtl/Types.h"

#include <QGroupBox>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class TOptionsDialog;

// Picks a symbol file in the library browser, starting in the folder of AFile; true with the
// file and its symbol type. Registered at start-up; without it the symbol lists take nothing.
using TListSymbolBrowser = std::function<bool(String& AFile, TSymbolType& AType)>;
void SetListSymbolBrowser(TListSymbolBrowser ABrowser);
bool HasListSymbolBrowser();

// Fills the box from the list (cleared first), sorted or not, the first entry selected.
void InitComboBox(QComboBox* AComboBox, const QStringList& AStringList, bool ASorted);
// Removes the selected entry, asking first when AAsk; false when nothing was removed.
bool RemoveSelectedListItem(QComboBox* ABox, bool AAsk);

class TSymbolStandardLists : public QGroupBox {
public:
    TSymbolStandardLists(TOptionsDialog& ADialog, QWidget* AParent);

    QComboBox* SymbolDefaultBox = nullptr;
    QGroupBox* DefaultSymbolBox = nullptr;
    QComboBox* SelectedDefaults = nullptr;
    QLabel* SelectedDefaultsTitle = nullptr;
    QPushButton* InsertBtn = nullptr;
    QPushButton* RemoveBtn = nullptr;
    QPushButton* DataListBtn = nullptr;
    QPushButton* SortListBtn = nullptr;

    void LoadResourceStrings();
    // The entries for the program type and the line-data-field switch, the index kept.
    void RebuildSymbolDefaultItems();
    void Init();
    TStandardListKind CurrentKind() const;

    void SymbolDefaultBoxClick();
    void InsertBtnClick();
    void RemoveBtnClick();
    void UpdateStringList();
    void DataListBtnClick();
    void SortListBtnClick();
    void SetSelectedDefaultsTitle();
    // The browser for a symbol list; false when nothing fit (a wrong type is told).
    bool SelectSymbolFileForList(const TSymbolTypeSet& AAllowedTypes);

private:
    QStringList BoxEntries() const;
    TOptionsDialog& FDialog;
    QList<Word> FEntries;
};
