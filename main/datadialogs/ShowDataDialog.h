#pragma once

// The one entry through which the editing code opens the data dialog. It fills a fresh form from
// the property links, shows it modally (through the dialog hook), writes the form back into the
// same links and answers whether the caller is to apply them (OK, and in change or assign mode
// only when something changed). It never changes a drawing object.

#include "datadialogs/DataDialog.h"
#include "foundation/SharedTypes.h"
#include "model/ModelTypes.h"

#include <functional>

class TConnectionLink;
class TDocPage;
class TDrawing;
class TLineLink;
class TSymbTextLink;
class TSymbolLink;

bool ShowDataDialog(bool InDesignSymbol, bool GroundPlane, bool OfferChangeAll, bool SingleObject,
                    bool TopPanelOnly, TDataDlgMode DataMode, TNoSys NoSys, Integer CountInc,
                    TDrawing* Drawing, TDocPage* CurPage, TSymbTextLink* SymbTextLink,
                    TSymbolLink* SymbolLink, TConnectionLink* ConnectionLink, TLineLink* LineLink,
                    const TSignalPlaceData* SignalData, TObjectType ObjectType, bool& FromDatabase);

// The symbol-type sets of the set-up and its callers.
bool IsReferencingType(TSymbolType AType);
bool IsPLCEndComponentType(TSymbolType AType);
bool IsPowerType(TSymbolType AType);
bool IsRefIDObjectType(TObjectType AType);

// What later subsystems add to the dialog. Absent members leave their controls hidden and their
// steps skipped; nothing answers in their place.
struct TDataDialogExtensions {
    // The description under the function box.
    std::function<void(TDataDialog& AForm)> ShowDescription;
    // The state figure of one library symbol into the state box.
    std::function<bool(TDataDialog& AForm, const String& ALibName)> CreateStateFigure;
    // The component name dialog behind the name button.
    std::function<bool(TDataDialog& AForm)> ShowNameDialog;
    // The database and unit buttons.
    std::function<void(TDataDialog& AForm)> DatabaseButton;
    std::function<void(TDataDialog& AForm)> UnitButton;
    // The PLC picker of the address button.
    std::function<void(TDataDialog& AForm)> PLCIOAddress;
    // The reference-designation dialog of the RefID button: true when the user chose.
    std::function<bool(TDataDialog& AForm, TRefIDRec& ARef)> SelectRefID;
    // The file-line pick of the name: a line of the name list file (caption text 2136, the
    // current name preselected); true with the picked first field.
    std::function<bool(TDataDialog& AForm, const String& AFile, String& AName)> PickLineFromFile;
    // The text-link window: forgets its text after the dialog.
    std::function<void()> ForgetTextLink;
};
void SetDataDialogExtensions(TDataDialogExtensions AExtensions);
const TDataDialogExtensions& DataDialogExtensions();

// The visible-texts table that the active document window publishes while its text options are
// on; without a source (or a null answer) no visible-texts rule applies.
using TVisibleTextsSource = std::function<const std::array<bool, MainTextTypeCount>*()>;
void SetVisibleTextsSource(TVisibleTextsSource ASource);
