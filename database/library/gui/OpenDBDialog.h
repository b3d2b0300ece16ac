#pragma once

// The open-database wizard: choose a database file (the system's open-file dialog), then a
// table of it, preselecting the table last configured for the host program.

#include "platform/rtl/Types.h"

#include <QDateTime>
#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TmrlDBConnection;

enum TopenDBDialogtype {
    dlgOpenDatabase,
    dlgOpenFile,
    dlgOpenTable
};

enum topenState {
    stOpenDatabase,
    stOpenFile,
    stOPenTable
};

struct TTableInfo {
    String TableName;
    QDateTime LastAccessTime;
};

class TOpenDBDialog : public QDialog {
    Q_OBJECT
public:
    explicit TOpenDBDialog(QWidget* AParent = nullptr);
    ~TOpenDBDialog() override;

    // Asks for a file: title, filter (Qt form), start folder and the chosen filter (in/out);
    // empty when cancelled. The system's file dialog unless replaced (tests).
    using TFileChooser = std::function<String(const String& Title, const String& Filter,
                                              const String& Folder, String& ChosenFilter)>;
    TFileChooser FileChooser;

    QStackedWidget* PageControl;
    QLabel* DatabaseLabel;
    QRadioButton* rbFIle;
    QLabel* TableLabel;
    QListWidget* Tablelist;
    QPushButton* PrevBtn;
    QPushButton* NextBtn;
    QPushButton* CancelBtn;

    bool AcceptBlankTableName = false;
    String TableName;
    String InitialDIR;
    String HomeDir;
    String SysDir;
    String AppInifileSection;
    // "text|pattern|text|pattern"; filterIndex counts from 1.
    String filter;
    int filterIndex = 1;
    topenState state = stOpenDatabase;
    topenState StartState = stOpenDatabase;

    bool Execute(TopenDBDialogtype ADialogType, bool AAcceptBlankTableName);
    bool OPenFileDialog();
    // Handing the connection out makes it the caller's.
    TmrlDBConnection* DBConnection();
    void SetDBConnection(TmrlDBConnection* AConnection);
    bool SharedDBConnection() const { return fSharedDBConnection; }
    void SetSharedDBConnection(bool AValue) { fSharedDBConnection = AValue; }
    String Title() const { return windowTitle(); }
    void SetTitle(const String& AValue) { setWindowTitle(AValue); }

    void ShowStep(topenState AState);
    void FillTableList();
    void NextBtnClick();
    void PrevBtnClick();
    void TablelistClick();

private:
    void SetConnection(TmrlDBConnection* AConnection, bool AShared);
    bool IsFileTableKind() const;

    TmrlDBConnection* fDBConnection = nullptr;
    bool fSharedDBConnection = false;
    TopenDBDialogtype fDialogType = dlgOpenDatabase;
};

// "Text|*.a;*.b|..." as Qt's "Text (*.a *.b);;..."; the entries stay in their order.
QStringList DialogFilterEntries(const String& AFilter);
