#pragma once

// Form-position memory in "KvnForms.ini" of the settings folder: one section per form (its object
// name unless the caller names one), keys "Left", "Top", "Width", "Height", "State". A form that
// is restored is kept on the monitors (MonitorFit.h). Write errors are ignored: losing a window
// position must never stop the program. Damaged values (not a number, a size below 1, a position
// or size beyond any desktop, a state that does not exist) count as missing.
//
// Positions and sizes are those of the window with its frame, as the file has always held them.
// Each call writes the file once with all its values, inside a TIniWriteBatch once at the batch's
// end.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

class QWidget;
class QTreeWidget;
class QTableWidget;

// "KvnForms.ini" in the settings folder (found in any letter case); empty while there is no
// settings folder.
String FormsIniFileName();

// The main window that forms without a stored position are centred on; without one they are
// centred on the primary monitor's work area.
void SetMainForm(QWidget* form);
QWidget* MainForm();

// The position record a form keeps for the whole run: (0, 0) until it was read.
struct TFormPos {
    Integer Left = 0;
    Integer Top = 0;
};
// The bounds record: Left 0 until read; Right and Bottom exclusive; State 0 normal,
// 1 minimised, 2 maximised.
struct TFormBounds {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;
    Integer State = 0;
};

// Places the form: from the record when its Left is not 0, else from Left and Top of the
// section (centred on the main window when both are missing); kept on the monitors, with the
// frame width as margin for dialogs and tool windows; the record gets the place.
void LoadFormPos(QWidget* form, TFormPos& pos, const String& section = String());
// Records the form's Left and Top and writes them.
void SaveFormPos(QWidget* form, TFormPos& pos, const String& section = String());
// The same with State, Left, Top, Width and Height (defaults the form's current values).
void LoadFormBounds(QWidget* form, TFormBounds& bounds, const String& section = String());
// Writes the five keys when state, position or size differ from the record, which then takes
// them; nothing otherwise.
void SaveFormBounds(QWidget* form, TFormBounds& bounds, const String& section = String());

// Form-position memory for the form's life: the place (and with bounds the size and state) is
// restored each time the form is shown and stored each time it is hidden or closed by the
// program. The record is the form kind's record for the run and must outlive the form.
void RememberFormPos(QWidget* form, TFormPos& pos, const String& section = String());
void RememberFormBounds(QWidget* form, TFormBounds& bounds, const String& section = String());

// "Width" and "Height" of the section named by the form's name and the suffix; a missing or
// damaged value leaves its variable unchanged.
void ReadFormSize(QWidget* form, const String& suffix, Integer& width, Integer& height);
void WriteFormSize(QWidget* form, const String& suffix, Integer width, Integer height);

// The main window (section = its name; State 1 maximised, 0 normal): on the first start (no
// State) it writes State=1 and maximises.
void LoadMainFormPlacement(QWidget* form);
// State 1 with Left and Top when maximised, else State 0 with Left, Top, Width and Height.
void SaveMainFormPlacement(QWidget* form);

// Column widths under "<control name>ColumnItemWidth<n>". List views count n by display position.
void LoadListViewColumnWidths(QWidget* form, QTreeWidget* listView,
                              const String& section = String());
void SaveListViewColumnWidths(QWidget* form, QTreeWidget* listView,
                              const String& section = String());
void LoadGridColumnWidths(QWidget* form, QTableWidget* grid, Integer defaultWidth,
                          const String& section = String());
void SaveGridColumnWidths(QWidget* form, QTableWidget* grid, const String& section = String());

// What of a form's placement TLastRects keeps.
enum TLastRectKind {
    tkPosAndSize,
    tkPos,
    tkNone
};
// Where a dockable window sits.
enum TDockedIn {
    Floating,
    LeftToolPanel,
    RightToolPanel
};

// Placements of dockable tool windows; the section is the save name, else the control's name.
class TLastRects {
public:
    // tkPosAndSize: State, Left, Top, Width, Height, kept on the monitors; tkPos: Left and Top
    // (centred on the main window when unset); tkNone: nothing.
    static void LoadFormRect(QWidget* form, TLastRectKind kind, const String& saveName = String());
    // Left and Top, with tkPosAndSize also State, Width and Height, of the remembered rectangle
    // and state; when the rectangle is empty (Left = Right) the form's own.
    static void SaveFormRect(QWidget* form, TLastRectKind kind, const String& saveName,
                             const TRect& remembered, Integer state);
    static void SaveFormRect(QWidget* form, TLastRectKind kind, const String& saveName = String());

    // "DockedIn" ("Floating", "LeftToolPanel", "RightToolPanel", any case); the default when
    // missing or another text.
    static TDockedIn LoadDockedIn(QWidget* control, TDockedIn def,
                                  const String& saveName = String());
    static void SaveDockedIn(QWidget* control, TDockedIn place, const String& saveName = String());
    // The same under "DefaultDockedIn".
    static TDockedIn LoadDefaultDockedIn(QWidget* control, TDockedIn def,
                                         const String& saveName = String());
    static void SaveDefaultDockedIn(QWidget* control, TDockedIn place,
                                    const String& saveName = String());
    // "ToolPanelLocked"; the default when missing.
    static bool LoadToolPanelLocked(QWidget* control, bool def, const String& saveName = String());
    static void SaveToolPanelLocked(QWidget* control, bool locked,
                                    const String& saveName = String());
};

String DockedInText(TDockedIn place);
