#pragma once

// The menu-tree editor: a menu table as a tree on the left and the selected entry's row in a
// record box on the right. The library's tree makes every structural change (add, insert,
// delete, renumber) in the table; the window decides when they run, edits the row and keeps the
// tree's captions in step with it.

#include "platform/rtl/Types.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QStatusBar;
class QToolButton;
class QTreeWidgetItem;
class TDBTreeViewMenu;
class TmrlDBConnection;
class TmrlQuery;

namespace kvndb {

class TDBFieldList;

class TDBTreeViewMenuEditor : public QDialog {
    Q_OBJECT
public:
    explicit TDBTreeViewMenuEditor(QWidget* AParent = nullptr);
    ~TDBTreeViewMenuEditor() override;

    // True when closed by File, Exit. The connection stays the caller's.
    bool Execute(const String& AMenuTableName, TmrlDBConnection* ADBConn, bool AIsFafge);
    // What Execute does before the window shows: the connection taken, the table opened.
    void Prepare(const String& AMenuTableName, TmrlDBConnection* ADBConn, bool AIsFafge);
    void SetFlatBtn(bool AFlat);

    // Chooses a database and table (File, Open): the connection handed over, or null. The
    // library's open-database dialog unless replaced (tests).
    std::function<std::unique_ptr<TmrlDBConnection>(TmrlDBConnection* ACurrent, String& ATable)>
        DatabaseChooser;

    // Opens and loads the table on the editor's connection; false (reported) when it failed.
    bool OpenTable(const String& ATableName);
    void CloseTable();

    void MenuRegAdd();
    void MenuRegAddSub();
    void MenuRegInsert();
    void MenuRegDelete();
    void MenuReindex();
    void EditRegPost();
    void EditRegCancel();
    void FileNew();
    // After File, New made the table: the editor takes the wizard's connection (none: its own
    // stays), opens the table and gives an empty one its first entry.
    void StartNewTable(const String& ATable, std::unique_ptr<TmrlDBConnection> AConnection);
    void FileOpen();
    void FileProperties();
    void MenuProperties();
    // Enter in the record-number box.
    void GoToRecord(const String& ATyped);

    TDBTreeViewMenu* DBTreeViewMenu1 = nullptr;
    QComboBox* cbTableNames = nullptr;
    QLineEdit* RecNoEdit = nullptr;
    QLabel* RecOfLabel = nullptr;
    QLabel* StatusLabel = nullptr;
    QScrollArea* RecordEdit = nullptr;
    QAction *acFileNew = nullptr, *acFileOpen = nullptr, *acFileClose = nullptr,
            *acFileProperties = nullptr, *acFileExit = nullptr, *acInsert = nullptr,
            *acAdd = nullptr, *acAddSub = nullptr, *acDelete = nullptr, *acMenuProperties = nullptr,
            *acReindex = nullptr, *acPost = nullptr, *acCancel = nullptr, *acFirst = nullptr,
            *acPrior = nullptr, *acNext = nullptr, *acLast = nullptr;
    // The opener gives these its own Help commands' captions, keys and work.
    QAction *HelpManual = nullptr, *HelpAbout = nullptr, *HelpWeb = nullptr;
    QMenu* PopupMenu = nullptr;
    QToolButton* InsertButton = nullptr;

    bool IsDirty() const { return fIsDirty; }
    TmrlDBConnection* DBConnection() const { return fDBConnection; }
    // The record box's control of a field; null when there is none.
    QWidget* FieldControl(const String& AFieldName) const;
    QLineEdit* MenuTextEdit() const { return FMenuTextEdit; }
    QComboBox* MenuLinkCombo() const { return FMenuLinkCombo; }
    // Fills the link list as dropping it down does.
    void FillLinkCombo();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void done(int AResult) override;

private:
    void BuildWindow();
    void SetConnection(TmrlDBConnection* AConnection, std::unique_ptr<TmrlDBConnection> AOwned);
    void FillTableNames();
    bool LoadTable();
    void BuildRecordBox();
    void LayoutRecordBox();
    void LayoutStatusBar();
    void SetDirty(bool ADirty);
    void UpdateCommands();
    void UpdateCounter();
    void SelectionChanged(QTreeWidgetItem* ACurrent, QTreeWidgetItem* APrevious);
    void LoadRow(const String& AMenuIndex);
    void ShowRow();
    bool PostRow();
    void AddEntry(bool AAsChild);
    void FieldKey(QWidget* AControl, int AKey, Qt::KeyboardModifiers AModifiers, bool& AHandled);
    void FocusNeighbour(QWidget* AControl, int AStep);
    QList<QWidget*> FieldControls() const;
    void NodeCaptionEdited(QTreeWidgetItem* AItem);
    void ReopenTable();

    TmrlDBConnection* fDBConnection = nullptr;
    TmrlDBConnection* savedDBConnection = nullptr;
    std::unique_ptr<TmrlDBConnection> FOwnedConnection;
    std::unique_ptr<TmrlQuery> Query;
    bool fIsDirty = false;
    bool FLoading = false;
    bool FExit = false;
    QWidget* FRecordGroup = nullptr;
    QStatusBar* FStatusBar = nullptr;
    int FRecordPanelWidth = 250;
    String FRowIndex;
    QWidget* FRecordBox = nullptr;
    QLineEdit* FMenuIndexEdit = nullptr;
    QLineEdit* FMenuTextEdit = nullptr;
    QComboBox* FMenuLinkCombo = nullptr;
};

} // namespace kvndb
