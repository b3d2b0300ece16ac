#pragma once

// The name of a symbol, signal or line to look for, with the project's used names and the
// available components' names a button away.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"
#include "symbols/SymbolList.h"
#include "uikit/DialogBase.h"

class QLabel;
class QPushButton;
class QToolButton;
class TDrawing;
class TMrlEdit;

class TNameInputDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TNameInputDialog(QWidget* AOwner = nullptr);
    ~TNameInputDialog() override;

    TMrlEdit* NameBox = nullptr;
    QLabel* NameLbl = nullptr;
    QToolButton *SummaBtn = nullptr, *AvailBtn = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;
    TDrawing* Drawing = nullptr;
    TObjectType ObjectType = ot_Symbol;

    void SummaBtnClick();
    void AvailBtnClick();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void NameFromList(TGetNameMode AMode, const TObjectTypeSet& ATypes);
};

// On OK AName takes the box's text; otherwise it stays as it was.
bool ShowNameInputDialog(const String& ACaption, TDrawing* ADrawing, String& AName,
                         TObjectType AObjectType, bool AShowAvailable);
