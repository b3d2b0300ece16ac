#pragma once

// The object information window: the stored properties of one object as read-only lines, one
// per property, in a fixed order per kind. A Ctrl-click on the window's free area appends the
// internal identifiers and status flags once.

#include "foundation/Geometry.h"
#include "platform/graphics/GraphicsTypes.h"
#include "uikit/DialogBase.h"

#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class TArc;
class TConnection;
class TDocPage;
class TDrawing;
class TExtObj;
class TGdrLibType;
class TGdrLine;
class TGdrSymbol;
class TGdrText;
class TObject;

// A library item under the cursor of the symbol pick window: what that window hands over.
// Command 0 is a symbol, 1 a line item, 2 a text item, 3 anything else.
struct TInfoPickItem {
    int Command = 0;
    String Name, TypeText, Article, FunctionText, LibFile;
    const TGdrLibType* LibType = nullptr;
    Integer State = 0;
    TColor AltPenIndex = 0;
    bool Electrical = false;
};

class TInfoDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TInfoDialog(QWidget* AParent = nullptr);

    QFrame* Bevel1;
    QPushButton* CancelBtn;
    std::vector<QLabel*> LineList;
    T3DLongPoint Origo{0, 0, 0};
    TDrawing* FDrawing = nullptr;
    TObject* FObject = nullptr;
    bool FDesignSymbol = false;
    Integer BevelWidth = 0;
    bool FExtraInfoShown = false;
    // The main window shows lengths in inch.
    bool InchMode = false;

    // The texts of the lines, in order.
    QStringList Lines() const;
    // The lines of FObject; returns false for an object of no listed kind.
    bool Fill();
    void FillPickItem(const TInfoPickItem& AItem);
    void AddExtraInfo();
    // The text fitted to the line width: 256 characters or more cut to 252 and "...", then cut
    // where it becomes wider than BevelWidth.
    String FitText(const String& AText) const;
    void AddLine(const String& AText);

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    void AddLabelValue(Word ALabel, const String& AValue);
    void AddYesNo(Word ALabel, bool AValue);
    void AddLibraryFileLine(const String& AFile);
    void AddObjGroup(const TObject* APage, Integer AGroup);
    String PositionText(const T3DLongPoint& APos) const;
    String LengthText(Integer AValue) const;
    String MicronText(Integer AValue) const;
    void FillSymbol(const TGdrSymbol& S);
    void FillConnection(const TConnection& C);
    void FillLine(const TGdrLine& L);
    void FillText(const TGdrText& T);
    void FillArc(const TArc& A);
    void FillExtObj(const TExtObj& E);
    void FillPage(TDocPage& P);
    void FillDrawing(const TDrawing& D);
    void Resize();
};

// Shows the window for the object (with the project, or none for a library symbol), at the
// coordinate origin; ADesignSymbol: the document window edits a symbol definition.
void ShowInfoDialog(TDrawing* ADrawing, TObject* AObject, bool ADesignSymbol,
                    const T3DLongPoint& AOrigin);
// The same for an item of the symbol pick window.
void ShowPickItemInfo(const TInfoPickItem& AItem);
