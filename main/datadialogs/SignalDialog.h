#pragma once

// The dialog before a signal or join symbol is placed: the signal name (with its variant), the
// symbol file, in signal mode what to do with the wire end and the references, in join mode how
// names count over several joins. It edits the document window's signal record.

#include "docwindow/DocWindowServices.h"
#include "foundation/SharedTypes.h"
#include "uikit/DialogBase.h"

#include <QHash>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDrawing;
class TFrameSelectAspect;
class TGdrLibType;
class TKvnComboBox;
class TSignalIDFrame;

// The preview of the symbol with the name.
struct TSignalPreview {
    String File;
    bool Found = false;
    Integer State = 0;
    bool Mirror = false;
    Integer Direction = 0;
    String Name;
    // The loaded library type (the project's, or owned here).
    TGdrLibType* LibType = nullptr;
};

// Draws the preview's symbol; registered by the symbol library (its canvas symbol). Without it
// the preview shows the name alone.
using TSignalPreviewPainter =
    std::function<void(QPainter& APainter, const QRect& ARect, const TSignalPreview& APreview)>;
void SetSignalPreviewPainter(TSignalPreviewPainter APainter);

// The program's own signal symbols that its library holds, offered while the settings name
// none.
QStringList ProgramSignalSymbols();

class TSignalDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TSignalDialog(QWidget* AParent = nullptr);
    ~TSignalDialog() override;

    TKvnComboBox* SignalNameBox;
    QLabel* GlobalGetNameModeLbl;
    QToolButton *NameBtnCountUp, *NameBtnCountDown, *NameBtnNextFree, *NameBtnUsed,
        *NameBtnUsedRelated, *ConnFuncBtn, *TnameBtn;
    QComboBox* SymbolNameBox;
    QToolButton *SymbolUpBtn, *SymbolDownBtn;
    QFrame* SignalPanel;
    QToolButton *RotateBtn, *MirrorBtn;
    QGroupBox* ActionGrp;
    QRadioButton *SignalBtn, *ParkBtn;
    QGroupBox* CountGrp;
    QCheckBox *CountUpCheck, *CountDownCheck, *PointPosCheck;
    QGroupBox* ReferenceGrp;
    QCheckBox* ReferenceCheck;
    QLabel* ReferenceLbl;
    QLineEdit* ReferenceBox;
    QRadioButton *FromToRadioBtn, *AllRadioBtn;
    QCheckBox* InColumnChk;
    QLabel* ColumnLinesLbl;
    QLineEdit* ColumnLinesBox;
    QCheckBox *AlongLineChk, *OnLineChk;
    QGroupBox* RefIDGrp;
    TFrameSelectAspect* FrameSelectAspect;
    QPushButton* RefIDBtn;
    QCheckBox* DispAllRefChk;
    QPushButton *OkBtn, *CancelBtn;

    TSignalPreview ViewSymbol;
    TWindowSignalData* SignalData = nullptr;
    TDrawing* Drawing = nullptr;
    TNoSys NoSys = ns10;
    Integer CountInc = 1;
    bool JoinMode = false;
    bool SeveralJoins = false;
    bool SettingData = false;
    TRefIDRec IDRef;
    std::unique_ptr<TSignalIDFrame> IDFrame;
    // The symbol choice waits until typing settles.
    QTimer NameSettle;

    void Fill();
    // The result byte: 1 signal, 2 park, 3 join; writes the record.
    int Transfer();
    void FillSymbolBox(const TStringList* AList, const String& ACurrent,
                       const QStringList& AStandard);
    // The item of the file; -1 when absent.
    int FindSymbolItem(const String& AFile) const;
    // The typed name: the preview at once, the symbol choice once typing settles.
    void SignalNameBoxChange();
    // The symbol file most signals of the typed name use is selected.
    void SettleName();
    void SymbolChange();
    // The index of the project's signals per name (once per dialog).
    void BuildNameIndex();
    void NewName(TGetNameMode AMode);
    void NameModeClick(TGetNameMode AMode, bool ACtrl);
    void ShowNameMode();
    void UpdateReferenceControls();
    bool FormShortCut(int AKey, Qt::KeyboardModifiers AModifiers, const String& AText);
    // A signal needs a name: OK without one says so and keeps the dialog open.
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void UnloadPreview();
    // The symbol files of the project's signals of that name with their counts, in the order
    // first met; over an index built on first use.
    std::vector<std::pair<String, int>> SignalFilesOf(const String& AName);
    using TNameIndex = QHash<String, std::vector<std::pair<const TGdrLibType*, int>>>;
    std::unique_ptr<TNameIndex> FNameIndex;
    bool FOwnsLibType = false;
    Integer FInDirection = 0;
};

// 0 when cancelled; in signal mode 1 for a signal, 2 for parking; in join mode 3. The record is
// written only then.
int ShowSignalDialog(TDrawing* ADrawing, TNoSys ANoSys, Integer ACountInc, bool AJoinMode,
                     bool ASeveralJoins, TWindowSignalData& ASignalData);
