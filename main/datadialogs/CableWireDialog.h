#pragma once

// The wires of one cable: which are still available, which are used by a placed core, and which
// core names on the pages are not in the cable's wire set. Pick mode chooses the wire of a new
// core; show mode goes to a placed one.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

class QListWidget;
class QPushButton;
class QTabWidget;
class TConnection;
class TDrawing;
class TStringList;

class TCableWireDialog : public TMrlDialog {
    Q_OBJECT
public:
    TCableWireDialog(QWidget* AOwner, bool AShowMode);
    ~TCableWireDialog() override;

    QTabWidget* PageControl = nullptr;
    QWidget *Available = nullptr, *Used = nullptr, *Unknown = nullptr;
    QListWidget *AvailableBox = nullptr, *UsedBox = nullptr, *UnknownBox = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;
    bool ShowMode = false;

    void Fill(const String& AName, const TDrawing& ADrawing, TStringList* AWires);
    void UpdateOk();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
};

// Pick mode: true with the wire chosen on the available or used tab; AOnlyOneAvailable when it
// was the last available wire.
bool ShowCableWireDialog(const String& AName, const TDrawing& ADrawing, TStringList* AWires,
                         String& AWireName, bool& AOnlyOneAvailable);
// Show mode: true with a used or unknown core's connection and its page's index.
bool ShowUsedAndAvailable(const String& AName, const TDrawing& ADrawing, TStringList* AWires,
                          TConnection*& AObject, int& APageIndex);
