#pragma once

// The replacement of placed symbols by another symbol type: the old and the new type side by
// side, what the replacing symbols take over from the replaced ones (the keep mask) and how far
// the replacement reaches.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TCanvasSymbol;
class TDrawing;
class TGdrLibType;
class TGdrSymbol;

// The symbol library browser: AFileName in the start point, out the chosen symbol file; AOptions
// 5 for the old, 6 for the new type. False when nothing was chosen. Registered by the library
// browser; without it the browse buttons are disabled.
using TEditSymbolBrowser = std::function<bool(String& AFileName, int AOptions)>;
void SetEditSymbolBrowser(TEditSymbolBrowser ABrowser);
bool HasEditSymbolBrowser();

class TEditSymbolDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TEditSymbolDialog(QWidget* AOwner = nullptr);
    ~TEditSymbolDialog() override;

    // One property of the mask: its bit and its boxes (the new one nil for the data fields).
    struct TPair {
        Cardinal Bit;
        QCheckBox* Old;
        QCheckBox* New;
    };
    const std::vector<TPair>& Pairs() const { return FPairs; }

    void Fill(TDrawing* ADrawing, TGdrSymbol* ASymbol, int ACount, bool AFromEditSymbol,
              Cardinal AKeepMask, const String& ANewLibName);
    // The old type and, after it, the new one (AType: the loaded type, nil to load by name).
    void SetOldSymbol(const String& ALibName, TGdrLibType* AType, int AState);
    void SetSelectedSymbol(const String& ALibName, bool AFromEditSymbol,
                           TGdrLibType* AType = nullptr);
    void OldBrowseBtnClick();
    void NewBrowseBtnClick();
    // The checks of OK; false keeps the dialog open.
    bool OkBtnClick();
    // Whether both types hold symbol data fields, and the warning of uncovered connections.
    void CompareTypes();
    Cardinal KeepMask() const;
    String OldLibName() const;
    String NewLibName() const;
    int NewState() const;

    TDrawing* Drawing = nullptr;
    std::unique_ptr<TCanvasSymbol> OldSymbol, NewSymbol;

    QGroupBox *OldSymGrp = nullptr, *NewSymGrp = nullptr;
    QLabel *OldSymImage = nullptr, *NewSymImage = nullptr, *OldSymLbl = nullptr,
           *NewSymLbl = nullptr;
    QPushButton *OldBrowseBtn = nullptr, *NewBrowseBtn = nullptr;
    QLabel* DFLbl = nullptr;
    QCheckBox* OldDFValChk = nullptr;
    QCheckBox *AllChk = nullptr, *AllOnPageChk = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;
    // The connection rows, hidden where connections are not in use.
    std::vector<QWidget*> ConnectionRows;

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    void DrawPreview(TCanvasSymbol& ASymbol, QLabel* AImage, QLabel* AName);

    std::vector<TPair> FPairs;
};

// True on OK: the reach, the keep mask (from the old boxes) and both library names.
bool ShowEditSymbolDialog(TDrawing* ADrawing, TGdrSymbol* ASymbol, int ACount, bool AFromEditSymbol,
                          bool& AAll, bool& AAllOnPage, Cardinal& AKeepMask, String& AOldLibName,
                          String& ANewLibName);
