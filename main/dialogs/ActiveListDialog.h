#pragma once

// A Yes / No / Cancel question over a check list of objects: the message in one or two lines,
// the objects with up to two further columns, a double click goes to an object.

#include "platform/rtl/Classes.h"
#include "uikit/DialogBase.h"

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TDocWindow;

// The window's go-to: object, page number (0: found by the window), safe, select, keep the
// selection.
using TGotoObjectEvent = std::function<bool(TObject*, int, bool, bool, bool)>;

constexpr int mrActiveYes = 6;
constexpr int mrActiveNo = 7;
constexpr int mrActiveCancel = 2;

class TActiveListDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TActiveListDialog(QWidget* AOwner = nullptr);
    // Report style shows the columns with their heads, list style the captions only.
    void SetListStyle(bool AReport);
    bool ReportStyle() const { return FReport; }
    void ListViewDblClick();
    bool RowChecked(int ARow) const;
    void SetRowChecked(int ARow, bool AOn);

    std::vector<TObject*> Objects;
    TGotoObjectEvent OnGotoObject;
    int ModalResult = mrActiveCancel;

    QLabel *MsgLbl1 = nullptr, *MsgLbl2 = nullptr;
    QTreeWidget* ListView = nullptr;
    QWidget* ToolBar1 = nullptr;
    QToolButton *ListToolBtn = nullptr, *ReportToolBtn = nullptr;
    QPushButton *YesBtn = nullptr, *NoBtn = nullptr, *CancelBtn = nullptr;

private:
    bool FReport = false;
};

// The modal result (mrActiveYes, mrActiveNo or mrActiveCancel). AItems: one row each, checked
// when its object is set; on Yes each item's object becomes the row's object of AObjects when
// checked, nil when not. The column texts are optional (the third only with the second).
int ShowActiveListDialog(const String& AMsg, const String& AColumn0Caption,
                         const String& AColumn1Caption, const String& AColumn2Caption,
                         TStrings& AItems, const TStrings* AColumn1Texts,
                         const TStrings* AColumn2Texts, const std::vector<TObject*>& AObjects,
                         TGotoObjectEvent AOnGotoObject);
