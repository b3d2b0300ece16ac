#pragma once

// The wizard's database symbol menu: the symbols other articles of one article group and/or one
// manufacturer use, as single symbols or, in the group view, as the whole sets of the articles.

#include "platform/rtl/Types.h"
#include "wizard/WizardComponent.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QVariantList>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QItemSelectionModel;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTreeView;
class TDrawSymbol;

// A "FILE=" value replaced by its file's lines, each followed by ";", ";;" made one and the
// trailing ";" removed; the text unchanged when it names no readable file of the database
// library folder.
String LoadIfAFile(const String& AText);
// The alternative number of every symbol place of a field value (0 outside alternatives).
std::vector<int> GetAlternatives(const String& AValue);
// An item of a field value as one symbol name: without a count, sub-name, types, state and a
// "*W" / "*M" marker.
String PlainSymbolName(const String& AItem);
// The name before the last "§" (cut before its last "=" and "*") and the state after it: 0
// without "§", -1 for "§" without digits.
String SplitStateSuffix(const String& AText, int& AState);
// The symbol file of a menu name: ".SYM" added, resolved through the library aliases with the
// symbol library folder as default (names beginning with "#" stay as they are).
String MenuSymbolPath(const String& AName, const String& ASymbolFolder);

struct TSymbolMenuFilter {
    // The listed field.
    String Field;
    // Empty: no such filter.
    String GroupNo;
    String Manufacturer;
    bool GroupView = false;
    bool AlternativeIsOn = false;
};

// The menu's query with its bound values; no text when no filter is set.
struct TSymbolMenuQuery {
    String Sql;
    QVariantList Values;
    bool IsEmpty() const { return Sql.isEmpty(); }
};
// Identifiers only from the table's field list, quoted by the driver; the filter values bound.
// Raises when the listed field is not one of the table's or the connection is not open.
TSymbolMenuQuery BuildMenuQuery(const TMyDBObject& ADB, const TSymbolMenuFilter& AFilter);

// One distinct value of the listed field.
struct TSymbolList {
    String fArt;
    String SymbolKVN;
    String Description;
    // Group view: description, article, type and manufacturer.
    String GroupHeader;
    bool HasAlternatives = false;
};
// The distinct values in the query's order; AProgress gets the rows read (every 10th). Raises on
// a database failure.
std::vector<TSymbolList> ReadMenuRecords(const TSymbolMenuQuery& AQuery, bool AGroupView,
                                         const std::function<void(int)>& AProgress = {});

// One item of the menu.
struct TMenuEntry {
    // The symbol name: file name without folder and extension ("#..." unchanged).
    String Caption;
    String Path;
    // -1: no state given.
    int State = 0;
    String EntireValue;
    String Article;
    // Group view: index of the value in the records; -1 otherwise.
    int Group = -1;
    int Alternative = 0;
};
// Group view: every symbol of every value, in order; otherwise each symbol name once, sorted.
std::vector<TMenuEntry> MenuEntries(const std::vector<TSymbolList>& ARecords, bool AGroupView,
                                    const String& ASymbolFolder);

// The symbol file header an item shows, read when first needed.
struct TMenuItemHeader {
    bool Read = false;
    bool Exists = false;
    String Title, Name, Types;
};
TMenuItemHeader ReadMenuItemHeader(const String& APath);

// The preview symbol of a name (the wizard's cache); null when there is none.
using TMenuPreviewSource = std::function<TDrawSymbol*(const String& AName)>;

// The items of the menu for both views: caption, title, name, types, path.
class TSymbolMenuModel : public QAbstractTableModel {
public:
    enum {
        GroupRole = Qt::UserRole + 1,
        EntireValueRole,
        ArticleRole
    };
    explicit TSymbolMenuModel(TMenuPreviewSource APreview, QObject* AParent = nullptr);
    void SetEntries(std::vector<TMenuEntry> AEntries, std::vector<TSymbolList> ARecords,
                    bool AGroupView);
    void Clear();
    const std::vector<TMenuEntry>& Entries() const { return FEntries; }
    const std::vector<TSymbolList>& Records() const { return FRecords; }
    void SetDetails(bool ADetails) { FDetails = ADetails; }
    // Lines of path, title, name and types.
    String FullInfo(int ARow) const;
    const TMenuItemHeader& Header(int ARow) const;

    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;

private:
    QImage Picture(int ARow) const;
    TMenuPreviewSource FPreview;
    std::vector<TMenuEntry> FEntries;
    std::vector<TSymbolList> FRecords;
    bool FGroupView = false;
    bool FDetails = false;
    mutable std::vector<TMenuItemHeader> FHeaders;
    mutable QHash<int, QImage> FPictures;
    mutable QHash<int, bool> FFound;
};

// What the wizard hands the menu.
struct TSymbolMenuSetup {
    String Field;
    bool AllowCombiSelecting = false;
    bool AlternativeIsOn = false;
    String SymbolFolder;
    String Manufacturer;
    String GroupNo, GroupStr;
    String PathDB;
};

class TFormCompWizSymbMenu : public QDialog {
    Q_OBJECT
public:
    TFormCompWizSymbMenu(QWidget* AOwner, const TMyDBObject& ADB, const TSymbolMenuSetup& ASetup,
                         TMenuPreviewSource APreview);
    ~TFormCompWizSymbMenu() override;

    String ReturningSymbol, ReturnEntireEAN, ReturnVareGruppeNo, ReturnVareGruppeStr;
    // Set when the menu could not be prepared: it closes as soon as it is shown.
    bool CloseTheForm() const { return FCloseTheForm; }
    const TSymbolMenuModel& Model() const { return *FModel; }
    const TSymbolMenuQuery& Query() const { return FQuery; }

    void LoadMenuList();
    void UpdateMenuSelection();
    void TakeMenuChoice();
    void SetGroupView(bool AOn);
    void SetManufacturer(int AIndex);
    void SetViewMode(int AMode);
    // A group chosen as "number=text"; "Blank" as number means no group.
    void TakeGroupChoice(const String& AChoice);
    void SelectRow(int ARow);
    QStringList StatusTexts() const;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void FillManufacturers();
    void BuildQuery();
    void ShowSelectedGroupText();
    void ArrangeStatusPanels();
    bool GroupViewOn() const;
    int SelectedRow() const;

    TMyDBObject FDB;
    TSymbolMenuSetup FSetup;
    String ValueVareGruppeNo, ValueVareGruppeStr, ValueManufactor;
    int LastGroup = -1;
    bool FCloseTheForm = false;
    bool FGroupOffered = false;
    bool InSetSelection = false;
    TSymbolMenuQuery FQuery;
    TSymbolMenuModel* FModel = nullptr;

    QPushButton *ButtonOK = nullptr, *ButtonCancel = nullptr, *ButtonSelectVareGruppe = nullptr;
    QLabel *LabelManufactor = nullptr, *LabelViewMode = nullptr,
           *LabelSelectedVareGruppeInvisible = nullptr, *LabelSelectedVareGruppeVisible = nullptr,
           *LabelSQL = nullptr;
    QComboBox *ComboBoxManufactor = nullptr, *ComboBoxViewMode = nullptr;
    QCheckBox* CheckBoxViewMode = nullptr;
    QStackedWidget* Views = nullptr;
    QListView* ListView = nullptr;
    QTreeView* ListViewDetails = nullptr;
    QItemSelectionModel* FSelection = nullptr;
    QLineEdit* EditFilterTooUnspecific = nullptr;
    QStatusBar* StatusBarUsedFilter = nullptr;
    QLabel* FPanels[3] = {};
    QProgressBar* FProgress = nullptr;
};
