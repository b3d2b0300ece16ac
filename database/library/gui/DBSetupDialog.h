#pragma once

// The field-mapping set-up dialog: the table's columns mapped to the component roles, the
// columns the lookup grid shows and how, approval and obsolescence marking, the link to a menu
// table and the named file-link folders. Nothing reaches the mapping or a settings file before
// OK; the dialog marks doubtful choices (red names, red rows, warning images) and checks
// nothing on OK.

#include "database/library/core/DisplayList.h"
#include "platform/rtl/Classes.h"

#include <QDialog>
#include <QPoint>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TDataBaseSetup;
class TDBTreeViewMenu;
class TmrlTable;

// Checks the columns to keep; entries of the chosen list that are not offered stay as they are.
class TSelectListItems : public QDialog {
    Q_OBJECT
public:
    explicit TSelectListItems(QWidget* AParent = nullptr);
    QListWidget* CheckListBox1;
    QStatusBar* StatusBar1;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    // Shows the offered values with the chosen ones checked; on OK the chosen list takes the
    // checked set.
    bool Execute(const QStringList& AValues, QStringList& ASelectedValues);
    // The OK step alone: the checked items into the chosen list.
    void TakeChecked(QStringList& ASelectedValues) const;
    void Fill(const QStringList& AValues, const QStringList& ASelectedValues);

protected:
    void resizeEvent(QResizeEvent* AEvent) override;
};

class TDBsetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit TDBsetupDialog(QWidget* AParent = nullptr);
    ~TDBsetupDialog() override;

    void LoadResourceString(int AOemType);
    // Fills every page from the mapping; false without an open connection or when the table
    // cannot be read (text 17 shown). Execute adds the modal loop.
    bool Prepare(TDataBaseSetup* ADatabaseSetup, const String& ADbfilePath);
    bool Execute(TDataBaseSetup* ADatabaseSetup, const String& ADbfilePath);
    // Writes every page into the mapping and saves it and the menu link; a failed save is
    // reported (the mapping's own save stays done).
    void OkBtnClick();

    TDataBaseSetup* DatabaseSetup() const { return fDatabaseSetup; }
    QStringList fieldList;
    TDBDisplayList DisplayFields;
    TDBDisplayList FreeFields;

    // The mapping box of a property ("ArticleField"); null when there is none.
    QComboBox* MappingBox(const String& AProperty) const;
    // A box's text is red: the name is not one of its items.
    static bool IsMarked(const QComboBox* ABox);

    // Display-field page.
    void AddBtnClick();
    void AddAllBtnClick();
    void RemoveBtnClick();
    void RemoveAllBtnClick();
    void SetAlignment(int ARow, TDBAlignment AAlignment);
    // Drops of a dragged grid row (AFromGrid) or free column (else, its index in the free list)
    // on a grid row, or on the free list before the entry AIndex (-1: at the end).
    void DropOnGrid(bool AFromGrid, int AFrom, int ARow);
    void DropOnFreeList(bool AFromGrid, int AFrom, int AIndex);
    // Whether the grid row's field cell is painted as invalid.
    bool RowMarkedInvalid(int ARow) const;

    // Search page.
    void ApprovedBoxChange();
    void ObsoleteBoxChange();
    void FabrikatBoxChange();

    // Menu page.
    void NoMenuBtnClick();
    void OpenMenuBtnClick();
    void TableboxChange();
    void RefreshMenuPage();

    // File links: Edit, New and Delete of the pop-up menu on the remembered row.
    void FileLinkNewClick();
    void FileLinkEditClick();
    void FileLinkDeleteClick();
    int FileLinkRow = 1;
    int FileLinkCol = 0;
    // Asks for a link name until it is valid or the user cancels; false on cancel.
    bool AskLinkName(bool ANew, String& AName, int AOwnRow);
    // Picks a folder; the system's folder dialog unless replaced (tests).
    std::function<String(const String& ATitle, const String& AStart)> FolderChooser;

    // Symbol-field and CW-field lists.
    void AddListEntries(QListWidget* AList);
    void RemoveListEntry(QListWidget* AList);
    void MoveListEntry(QListWidget* AList, int ADelta);
    void UpdateListButtons();
    void UpdateWarningImages();

    QTabWidget* PageControl;
    QWidget* Fieldpage;
    QWidget* Datapage;
    QWidget* ComponentAccessoriesPage;
    QWidget* LineDataPage;
    QWidget* Compsearch;
    QWidget* Menupage;
    QWidget* LinkPage;
    QWidget* TessaroPage;
    QWidget* ElectronicPage;
    QWidget* ComponentWizardPage;
    QListWidget* FieldListBox;
    QTableWidget* StringGrid;
    QComboBox* JustifyBox;
    QPushButton* AddBtn;
    QPushButton* AddAllBtn;
    QPushButton* RemoveBtn;
    QPushButton* RemoveAllBtn;
    QListWidget* SymbolFieldList;
    QToolButton* AddSymbolFieldBtn;
    QToolButton* RemoveSymbolFieldBtn;
    QToolButton* MoveSymbolFieldUpBtn;
    QToolButton* MoveSymbolFieldDownBtn;
    QCheckBox* cbUseCache;
    QLabel* ArtWarningImage;
    QLabel* altArtWarningImage;
    QLineEdit* ApprovedValues;
    QLabel* ApprovedValueLab;
    QCheckBox* chkTreeMenuApproved;
    QCheckBox* chkRefuseEditApproved;
    QLineEdit* ObsoleteValues;
    QLabel* ObsoleteValueLab;
    QCheckBox* chkTreeMenuObsolete;
    QCheckBox* chkRefuseEditObsolete;
    QCheckBox* chkTreeMenuFabricate;
    QLabel* Menulab1;
    QLabel* DBLab1;
    QLabel* MenuLab2;
    QLabel* DBlab2;
    QCheckBox* chkMenuShowUsed;
    QComboBox* MenulinkBox;
    QComboBox* MenuTextBox;
    QComboBox* MenuIndexBox;
    QComboBox* Tablebox;
    QLabel* MtableLab;
    QComboBox* DBLinkBox;
    QPushButton* NoMenuBtn;
    QPushButton* OpenMenuBtn;
    QTableWidget* FileLinkEditor;
    QListWidget* CWFieldsList;
    QToolButton* AddCWFieldBtn;
    QToolButton* RemoveCWFieldBtn;
    QToolButton* MoveCWFieldUpBtn;
    QToolButton* MoveCWFieldDownBtn;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    QStatusBar* StatusBar1;
    TDBTreeViewMenu* TreeMenu;
    std::unique_ptr<TmrlTable> Table;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    struct TBox;
    void BuildPages();
    void FillBox(QComboBox* ABox, const String& AName, bool AEnabled);
    void MarkingBoxChange(const String& AProperty, QCheckBox* ATreeBox, const String& ATreeLock,
                          QLineEdit* AValues, QLabel* AValuesLab);
    void NoneChosen(QComboBox* ABox);
    void WriteRow(int ARow);
    void ShowFreeList();
    void InsertFreeColumn(int AFree, int ABeforeRow);
    bool DragEvent(QObject* AWatched, QEvent* AEvent);
    void RewriteGrid();
    void AddFileLinkRow(const String& AName, const String& APath);
    void OpenMenuPage();
    void FillMenuColumns();
    QWidget* AddBoxRow(QWidget* APage, const char* ALabel, const char* ABox,
                       const String& AProperty, Word AText);

    TDataBaseSetup* fDatabaseSetup = nullptr;
    String fDbfilePath;
    std::vector<std::pair<String, QComboBox*>> fBoxes;
    QHash<QString, Word> fLabelTexts;
    bool fFilling = false;
    // A drag between the grid and the free list: where it began.
    QPoint DragStart;
    int DragFromIndex = -1;
    bool DragFromGrid = false;
};

// The set-up dialog on the mapping; true when it ended with OK.
bool ExecuteDBSetupDialog(TDataBaseSetup* ADatabaseSetup, const String& ADbfilePath);
