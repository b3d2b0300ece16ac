#pragma once

// The PLC list import wizard: the definition, the list file, the list as read and the texts that
// change; the last Next writes the changes as one undo step.

#include "lists/PlcImport.h"
#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TDrawing;
class TUndoList;

class TPLCImportDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TPLCImportDialog(QWidget* AParent = nullptr);
    ~TPLCImportDialog() override;

    void SetCaptions();
    // The definitions of the folder, AFile selected (else the first).
    void ListDefinitions(const String& AFolder, const String& AFile);
    void SetListFile(const String& AFile);
    void NextBtnClick();
    void PrevBtnClick();
    int Page() const;

    TUndoList* UndoList = nullptr;
    TDrawing* Drawing = nullptr;
    String DefFileDir;
    String PLCFileDir;
    String PLCIOFile;
    String PLCDefFile;
    TPlcDefinition Definition;
    TGrid Rows;
    TPlcChanges Changes;
    bool Written = false;

    QStackedWidget* PageControl;
    QLabel* DefFileDirLbl;
    QLabel* DefLbl1;
    QLabel* DefLbl2;
    QListWidget* DefFileList;
    QPushButton* DefBrowseBtn;
    QCheckBox* KeeplinebreaksChk;
    QCheckBox* UppercaseChk;
    QLabel* PLCLbl1;
    QGroupBox* PLCFileGrp;
    QLabel* PLCFileLbl;
    QPushButton* PLCBrowseBtn;
    QLabel* TestReadLbl;
    QLabel* IOnoLbl;
    QTableWidget* ReadStringGrid;
    QLabel* UpdateLbl;
    QLabel* IOMissLbl;
    QLabel* ConnMissLbl;
    QTableWidget* UpdateStringGrid;
    QPushButton* NextBtn;
    QPushButton* CancelBtn;
    QPushButton* PrevBtn;
    QPushButton* PrintBtn;

private:
    void EnterPage(int AIndex);
    bool ReadDefinition(const String& AFile);
    bool ReadList();
    void ShowChanges();
    void Browse(bool ADefinition);
};

// The import over AProject; the changes go as one step onto AUndo. APlcFile and ADefFile in and
// out. True when changes were written.
bool ShowPLCImportDialog(TUndoList* AUndo, TDrawing& AProject, const String& ADefFolder,
                         String& APlcFile, String& ADefFile, const String& AListFolder);
// The dialog as the window's PLC import command asks for it.
// The multiple choice of PLCs (texts 1911, 1912) over AItems, AIndex preselected; the chosen
// rows out, ascending. False on Cancel.
bool ChoosePlcsFromList(const QStringList& AItems, int AIndex, QList<int>& AChosen);
// Also the PLC choice of the list file writer.
void RegisterPLCImportDialog();
