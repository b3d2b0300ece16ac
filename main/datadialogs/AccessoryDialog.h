#pragma once

// The accessories of a component: the accessory window (the database's prescribed accessories of
// the component's article as fixed rows, the component's own as editable rows) and the picker of
// the further accessories an added article names. The window edits a list and hands it back; the
// caller applies it inside its undo step.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TAccessoryList;
class TGdrSymbol;
class TSymbTextLink;
class TSymbolLink;

// One entry of an accessory string: "article" or "article#quantity".
struct TAccessoryItem {
    String Article;
    double Quantity = 1;
};
// ADecimal: the quantity is a decimal in the program's number format (fixed rows), else an
// integer (the picker); 1 when absent or not a number. The article is not trimmed.
TAccessoryItem ParseAccessoryItem(const String& AItem, bool ADecimal);
String FormatAccessoryQuantity(double AQuantity);

// What the picker offers for an accessory string: "FILE=" (each line of the file is an entry
// list), "UNIT=" (one list, all taken without asking) or the plain list. A relative file name
// is taken inside the database folder only; AError names a file that cannot be read.
struct TAccessoryOffer {
    std::vector<TAccessoryItem> Items;
    bool IsUnit = false;
    String Error;
};
TAccessoryOffer ReadAccessoryString(const String& AString, const String& ADBPath);

// The column titles of the caller's form (their "&", ":" and "." are dropped).
struct TAccessoryLabels {
    String Name, Type, Article, Description, Function;
};

enum TShowAccessoryMode {
    sam_SymbolLink,
    sam_Symbol
};

class TFormShowAccessory : public TMrlDialog {
    Q_OBJECT
public:
    // The accessories of the selection's link (its list when valid) or of one placed symbol's
    // component; ACaptionName names the component in the caption.
    TFormShowAccessory(QWidget* AOwner, const TAccessoryLabels& ALabels, const String& AArticle,
                       const TAccessoryList* AList, const String& ACaptionName,
                       const String& ADBPath);
    ~TFormShowAccessory() override;

    // ---- the table: row 0 the headings, then the fixed rows, then the editable ones
    QTableWidget* AdvStrGridAccessory = nullptr;
    QCheckBox* CheckBoxAutomaticDBLookup = nullptr;
    QPushButton *ButtonAdd = nullptr, *ButtonAddManually = nullptr, *ButtonEdit = nullptr,
                *ButtonRemove = nullptr, *ButtonApply = nullptr, *ButtonCancel = nullptr;
    bool ApplyClicked = false;
    bool ChangedHappened = false;
    int InsertAtRow = 1;

    bool IsFixedRow(int ARow) const;
    bool IsBlankRow(int ARow) const;
    // No article, type and function: not an entry of the list.
    bool IsEmptyEntry(int ARow) const;
    // Places a row (ATarget < 0: into a blank selected row, else appended).
    int SetAccessoryRow(const String& AQuantity, const String& AType, int ATarget, bool AFixed,
                        const String& ADescription, const String& AFunction,
                        const String& AArticle);
    // Adds from the current database record (AFromDatabase) or a blank row by hand.
    void AddAccessoryRows(bool AFromDatabase, const String& AArticle, int ATarget);
    void ButtonAddClick();
    void ButtonAddManuallyClick();
    void ButtonEditClick();
    void ButtonRemoveClick();
    void ButtonApplyClick();
    // A typed cell: line breaks become "^"; a quantity that is no number is cleared; a typed
    // article is looked up when the automatic look-up is on.
    void CellEdited(int ARow, int ACol);
    void UpdateButtons();

    // After Apply: whether the table differs from its state after filling; the list of the
    // editable rows (valid only when it does).
    bool Changed() const;
    std::unique_ptr<TAccessoryList> ResultList() const;

protected:
    void done(int AResult) override;

private:
    void Fill(const String& AArticle, const TAccessoryList* AList);
    void RemoveBlankRows(bool AKeepOne);
    QStringList Snapshot() const;
    String Cell(int ARow, int ACol) const;

    TAccessoryLabels FLabels;
    String FArticle;
    String FDBPath;
    QStringList FRemembered;
    bool FSettling = false;
};

class TFormSelectAccessoryToAdd : public TMrlDialog {
    Q_OBJECT
public:
    TFormSelectAccessoryToAdd(QWidget* AOwner, const String& AArtNo, const String& AAccessoryStr,
                              const String& ADBPath);

    QListWidget* CheckListBoxExtraAccessory = nullptr;
    QLabel *LabelAccessoryHasAccessory = nullptr, *LabelSelectTheAccessoryToAdd = nullptr;
    QPushButton *ButtonOK = nullptr, *ButtonCancel = nullptr;
    bool AccStrIsUnit = false;
    bool fSomethingWrongSoDoCloseForm = false;
    bool OKClicked = false;
    // "quantity,article" per chosen entry.
    QStringList AddedAccessory;

    // Runs the picker: all at once for a unit, nothing when no entry could be offered.
    bool Execute();
    void CollectChosen();
};

// The folder of the component database in the library settings, where the window looks up
// "FILE=" lists.
String AccessoryDBPath();
// The data dialog's road: the link's list is replaced when the user applied a change; true then.
bool ShowAccessoryWindowForLink(QWidget* AOwner, const TAccessoryLabels& ALabels,
                                TSymbolLink& ASymbolLink, const TSymbTextLink& ATextLink,
                                const String& ADBPath);
// The symbol command's road: the component's list is not touched; on a change AResult holds the
// list for the caller to apply in its undo step.
bool ShowAccessoryWindowForSymbol(QWidget* AOwner, const TAccessoryLabels& ALabels,
                                  const TGdrSymbol& ASymbol, const String& ACaptionName,
                                  const String& ADBPath, std::unique_ptr<TAccessoryList>& AResult);

// A web link of the database: http and https open in the browser; anything else only after the
// user agreed, through the database library.
bool OpenDataDlgLink(const String& ALink, QWidget* AOwner);
