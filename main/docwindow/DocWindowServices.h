#pragma once
// The objects and routines of later subsystems that a document window uses, registered by those
// subsystems: undo list and command manager, selection state, the command handlers per object
// kind. What is not registered is absent: the object stays nil, calls are skipped and a command
// dispatched to a kind without a handler goes nowhere.

#include "designations/ReferenceIDs.h"
#include "document/DocCrossRefs.h"
#include "docwindow/DocWindowTypes.h"
#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TCommandManager;
class TConnection;
class TDocPage;
class TDocWindow;
class TDrawControl;
class TDrawing;
class TStringList;
class TGdrLibType;
class TGdrSymbol;
class TObject;
class TMainUndoList;
class TPageReference;
class TSearchGraphics;
class TSelectStatus;
class TStringList;
class TSymbTextLink;
class TSymbols;
struct TRefIDSyntax;
struct TSearchResult;
class QMenu;
// The kind of objects a selection operation takes (so_Symbols, so_Texts, ...; selection).
enum TSelectObject : int;

// An object the window owns whose class lives in a higher library: it is freed by the deleter
// its factory gave.
template <class T> using TServicePtr = std::unique_ptr<T, std::function<void(T*)>>;

// The undo list (with its depth) and the command manager of a window.
struct TUndoServices {
    std::function<TServicePtr<TMainUndoList>(TDocWindow& AWindow, int ADepth)> CreateUndoList;
    std::function<TServicePtr<TCommandManager>(TDocWindow& AWindow)> CreateCommandManager;
    // Empties the undo and redo history (after a successful save).
    std::function<void(TMainUndoList&)> Clear;
    // The history hands its state to the undo and redo commands.
    std::function<void(TMainUndoList&)> SetControls;
    // The most steps the history keeps; older ones go at once when it holds more.
    std::function<void(TMainUndoList&, int ADepth)> SetDepth;
    // Fills AMenu with the window's steps, newest first; a click undoes up to the step. False
    // and an empty menu when there is nothing to undo.
    std::function<bool(TDocWindow& AWindow, QMenu* AMenu)> SetUndoMenu;
};
void SetUndoServices(TUndoServices AServices);
bool HasUndoServices();
const TUndoServices& UndoServices();

// What ties a selection being moved to its page or layer.
struct TSelectionTies {
    // The current symbol has joined lines or a join-signal link, or the highlighted area has
    // outside connections; never while a rubber-band copy follows the cursor.
    bool SymbolTied = false;
    // A current pin or a multi-selection.
    bool ConnectionSelected = false;
    // The current line is not moved whole, or the highlighted area has outside connections.
    bool LineTied = false;
    // The current text belongs to a symbol; TextOnLayer0 when it lies on layer 0.
    bool SymbolTextSelected = false;
    bool TextOnLayer0 = false;
    // A highlighted area, not a clip area, with outside connections.
    bool AreaConnectedOutside = false;
    // ... of which some are joined, or none of its lines can be cut at the border.
    bool AreaCannotClip = false;
};

// The selection state of a window's drawing.
struct TSelectionServices {
    std::function<TServicePtr<TSelectStatus>(TDocWindow& AWindow, TDrawing* ADrawing)> Create;
    // A new drawing for the existing selection state (New).
    std::function<void(TSelectStatus&, TDrawing* ADrawing)> SetDrawing;
    // The kind of the selected objects; c_None when nothing is selected.
    std::function<TKvnCommand(const TSelectStatus&)> ObjectCmd;
    // Anything is highlighted.
    std::function<bool(const TSelectStatus&)> Highlighted;
    // Takes the highlight off the screen and frees the selection figure.
    std::function<void(TSelectStatus&, TDocWindow& AWindow)> Unhighlight;
    std::function<void(TSelectStatus&)> Clear;
    // The selection moves to APage; ASelect selects it there.
    std::function<void(TSelectStatus&, TDocPage* APage, bool ASelect)> SetPage;
    // Frees the drawing's list of components waiting to be placed.
    std::function<void(TDrawing&)> ClearPendingComponents;
    // Draws the selection over the painted page.
    std::function<void(TSelectStatus&, TDrawControl* ADCt)> Draw;
    // The project removed APage (it may be freed already): a selection on it is dropped
    // without reading its objects.
    std::function<void(TSelectStatus&, TDocPage* APage)> PageRemoved;
    std::function<TSelectionTies(const TSelectStatus&)> Ties;
    // The symbol the selection moves or drags; nil when none.
    std::function<TGdrSymbol*(const TSelectStatus&)> ActiveSymbol;
    // Turns the selected object of kind ACommand (Step: by 90 degrees, else to AAngle) on the
    // undo list; false when nothing of that kind is selected. AAngle is the angle afterwards.
    std::function<bool(TSelectStatus&, TDocWindow& AWindow, TKvnCommand ACommand, bool Step,
                       Integer& AAngle)>
        RotateSelected;
    // Makes AObject the selection's current object of its kind (a symbol, text, pin of AOwner,
    // or line point of the line AOwner).
    std::function<void(TSelectStatus&, TObject* AObject, TObject* AOwner)> SelectObject;
    // The measuring figure's handles: bit 1 one is active, bit 2 one is highlighted.
    std::function<int(const TSelectStatus&)> MeasureHandles;
    // Puts the picture of the selected area within ABox on the clipboard (the window's
    // CopyToClipBoard).
    std::function<void(TSelectStatus&, TDocWindow& AWindow, const TLongBox& ABox)> CopyToClipBoard;
    // The spacing command's work on the selection (the window's ObjectSpace). SetSpaceAnchor
    // takes the anchor and the options the spacing dialog returned. Space spaces the kind
    // AKind from the anchor to AEnd, or by AEnd as a distance (ADistance), as one step of the
    // window's undo list titled with text 793 and AKindText; true when the selection asks for
    // a new position, its offset from the anchor kept for SpaceOffset.
    struct TSpaceOptions {
        bool Align = false;
        bool AlfaSort = false;
    };
    std::function<TSpaceOptions(const TSelectStatus&)> SpaceOptions;
    std::function<void(TSelectStatus&, const T3DLongPoint& AAnchor, const TSpaceOptions&)>
        SetSpaceAnchor;
    std::function<bool(TSelectStatus&, TDocWindow& AWindow, const T3DLongPoint& AEnd,
                       bool ADistance, TSelectObject AKind, int AKindText)>
        Space;
    std::function<T3DLongPoint(const TSelectStatus&)> SpaceEndFromAnchor;
};
void SetSelectionServices(TSelectionServices AServices);
bool HasSelectionServices();
const TSelectionServices& SelectionServices();

// What turns a search result into the window's search graphics, and the main window's automatic
// command change that widens the kinds searched to all. Empty: a result draws nothing and the
// current command's kind and data fields are searched.
struct TSearchGraphicsServices {
    std::function<void(TDocWindow& AWindow, const TSearchResult& AResult, TSearchGraphics& AInto)>
        Build;
    std::function<bool()> AutoChangeCommand;
};
void SetSearchGraphicsServices(TSearchGraphicsServices AServices);
bool HasSearchGraphicsServices();
const TSearchGraphicsServices& SearchGraphicsServices();

// The data-field evaluator of a project (the lists subsystem's). Create makes one for a drawing, or
// without one for a reader that has no window (previews, the project tree); SetDrawing gives it
// the drawing that replaced the old one. Unregistered: windows have none and data fields stay
// unbound.
struct TDataLinkServices {
    std::function<TServicePtr<TObject>(TDrawing* ADrawing)> Create;
    std::function<void(TObject& ALink, TDrawing* ADrawing)> SetDrawing;
};
void SetDataLinkServices(TDataLinkServices AServices);
bool HasDataLinkServices();
const TDataLinkServices& DataLinkServices();
// A new evaluator for ADrawing (may be nil); nil while none is registered.
TServicePtr<TObject> CreateDataLink(TDrawing* ADrawing);

// The command handlers of the editing tools. APoint is empty for the entry without a point.
enum TDocHandlerKind {
    hk_Symbol,
    hk_Line,
    hk_Text,
    hk_Arc,
    hk_Area,
    hk_Picture,
    // The measuring tool's handler.
    hk_Measure
};
constexpr int DocHandlerKindCount = hk_Measure + 1;
using TCommandHandler =
    std::function<void(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                       TCommFunc AFunc, TMouseButton AButton)>;
void SetCommandHandler(TDocHandlerKind AKind, TCommandHandler AHandler);
bool HasCommandHandler(TDocHandlerKind AKind);
// Calls the handler of AKind; nothing when none is registered.
void CallCommandHandler(TDocHandlerKind AKind, TDocWindow& AWindow,
                        const std::optional<T3DLongPoint>& APoint, TCommFunc AFunc,
                        TMouseButton AButton);

// Shows the available symbols of the window's drawing (the auto-available handler).
using TAutoShowAvailHandler = std::function<void(TDocWindow& AWindow)>;
void SetAutoShowAvailHandler(TAutoShowAvailHandler AHandler);
bool HasAutoShowAvailHandler();
void CallAutoShowAvail(TDocWindow& AWindow);

// The frame panel over a picture is released (CheckPicturePanel).
void SetPicturePanelHandler(std::function<void(TDocWindow& AWindow)> AHandler);
bool HasPicturePanelHandler();
void CallPicturePanelHandler(TDocWindow& AWindow);

// The three routines of the isometric command. Confirm asks (false: nothing happens); Origin is
// the new page's first origin; Fill copies the ground page's objects into the isometric one.
struct TIsometricServices {
    std::function<bool(TDocPage& AGroundPage)> Confirm;
    std::function<TLongPoint(const TDocPage& AGroundPage)> Origin;
    std::function<void(TDrawControl* ADCt, TDocPage& AGroundPage, TDocPage& AIsoPage)> Fill;
};
void SetIsometricServices(TIsometricServices AServices);
bool HasIsometricServices();
const TIsometricServices& IsometricServices();

// A project or standard file inserted into a window's project (InsertFile). Position is
// 1-based; a blank file name lets the user choose.
struct TInsertFileRequest {
    TLoadSaveFile FileType = ls_Standard;
    int Position = 1;
    bool DragDrawn = false;
    bool KeepPageNumbers = false;
    bool AskKeepPageNumbers = false;
    bool AddLocalAskData = false;
    bool AddSuffix = false;
    bool Template = false;
    String PageNumber;
    String FileName;
    bool AutomaticRenaming = false;
    bool RenameNew = false;
};

// The page dialogs and page operations of later subsystems. Absent: the command does nothing and
// a page-tab drop is not accepted. Page indexes are zero-based.
struct TPageServices {
    // Asks for a page to insert after the current one; true when one was inserted.
    std::function<bool(TDocWindow& AWindow)> NewPageAfterCurrent;
    // The new-page routine without questions: APosition 1-based (beyond the count: at the end),
    // ACopyIndex the page whose format it takes; true only when the project gained a page.
    std::function<bool(TDocWindow& AWindow, int APosition, int ACopyIndex,
                       TPageFunction APageFunction, const String& ATemplateFile, bool ASuffixAdd)>
        InsertNewPage;
    // The page list with ACurrent selected; the confirmed page or -1.
    std::function<int(TDocWindow& AWindow, int ACurrent)> SelectPage;
    std::function<void(TDocWindow& AWindow, int APage)> RenumberPage;
    std::function<void(TDocWindow& AWindow, int ASource, int ATarget)> MovePage;
    std::function<void(TDocWindow& AWindow, int ASource, int ATarget)> CopyPage;
    // ACount copies of list page ASource right after it, as continuation pages (no master, not
    // in the index), without asking; false when none was added.
    std::function<bool(TDocWindow& AWindow, int ASource, int ACount)> ExpandListPage;
    // The divider ASource with its chapter pages, in front of ATarget.
    std::function<void(TDocWindow& AWindow, int ASource, int ATarget)> CopyChapter;
    // A page at the drawing's page index (blank number: the drawing numbers it).
    std::function<TDocPage*(TDocWindow& AWindow, const String& ASizeName, TDocPageType APageType,
                            bool ASuffixAdd, const String& APageNumber,
                            const TPageReference* APageRef, Integer AISOangle, Integer AGrid,
                            Integer ATextCorner, double AScale, TPageFunction APageFunction)>
        InsertPage;
    // Positions 1-based.
    std::function<void(TDocWindow& AWindow, int APosition, TPageFunction AFunction,
                       bool ASuffixAdd)>
        InsertListPage;
    std::function<void(TDocWindow& AWindow, int APosition)> InsertDividerPage;
    std::function<bool(TDocWindow& AWindow, const std::vector<TDocPage*>& APages, bool ARecordUndo,
                       bool AIsCut, bool AConfirm)>
        RemovePages;
    // The pop-up's cut or delete of the current page, and its copy.
    std::function<void(TDocWindow& AWindow, bool ACut)> DeleteCutPage;
    std::function<void(TDocWindow& AWindow)> CopyPageToPaste;
    // The main window holds pages to paste; PagePaste puts them in front of ATarget.
    std::function<bool(const TDocWindow& AWindow)> CanPastePages;
    std::function<bool(TDocWindow& AWindow, int ATarget)> PagePaste;
    // AAction: 0 none, 1 check, 2 update.
    std::function<bool(TDocWindow& AWindow, int AHeaderIndex, const String& AHeaderName, int AState,
                       bool AAllPages, int AAction)>
        CheckReplaceHeaders;
    std::function<bool(TDocWindow& AWindow, const TInsertFileRequest& ARequest)> InsertFile;
    // The page ASource of another window's project dropped on this window's tab of page
    // ATarget (the page count: past the last tab).
    std::function<void(TDocWindow& AWindow, TDocWindow& ASourceWindow, int ASource, int ATarget)>
        DropFromWindow;
    // The page data of one page or of several.
    std::function<void(TDocWindow& AWindow, const std::vector<TDocPage*>& APages)>
        InputPageCompTexts;
};
void SetPageServices(TPageServices AServices);
const TPageServices& PageServices();

// The window's rubber-band figure and connection-line router, whose classes belong to a higher
// library. Absent: the window holds none.
class TRouter;
class TRubbFigur;
struct TPreviewServices {
    // Draws the figure once in exclusive or at the cursor; the adjusted cursor point.
    std::function<T3DLongPoint(TRubbFigur&, TDrawControl* ADCt, const T3DLongPoint& ACursor,
                               bool UseSymbolObjectSnap)>
        DrawFigur;
    std::function<void(TRubbFigur&, Integer ADir)> RotateFigur;
    std::function<void(TRubbFigur&, bool AVertical)> MirrorFigur;
    // The figure routes its rubber line around obstacles; UpdateFigurRoute computes the path
    // wanted now (idle time).
    std::function<bool(TRubbFigur&)> FigurRoutes;
    std::function<void(TRubbFigur&)> UpdateFigurRoute;
    std::function<bool(TRouter&, const T3DLongPoint& ACursor, const TSnap& ASnap)> Route;
    std::function<void(TRouter&)> DrawRouter;
    std::function<void(TRouter&)> UnDrawRouter;
    // The preview's visible flag without drawing (the window is going away).
    std::function<void(TRouter&, bool)> SetRouterVisible;
    // The directions the cross-hair shows as arrows: 1 up, 2 down, 4 left, 8 right.
    std::function<Byte(const TRouter&)> RouterArrows;
    // A rubber line from APoint to the cursor.
    std::function<TServicePtr<TRubbFigur>(TDrawControl* ADCt, const T3DLongPoint& APoint,
                                          const TSnap& ASnap)>
        LineFigur;
};
void SetPreviewServices(TPreviewServices AServices);
bool HasPreviewServices();
const TPreviewServices& PreviewServices();
// Placing the prepared component lists at a clicked point (mechanical or power loads, the
// available components). The answer tells whether the placed symbols go on to be spaced (the
// command then stays); absent, the click only ends the command.
struct TPlacementServices {
    std::function<bool(TDocWindow& AWindow, const T3DLongPoint& APoint, bool APowerLoad)>
        PlaceMecLoadComponents;
    std::function<bool(TDocWindow& AWindow, const T3DLongPoint& APoint, bool)> PlaceAvailComponents;
    // A project file dropped on the window is inserted after the current page (keep the page
    // numbers, rename automatically).
    std::function<void(TDocWindow& AWindow, const String& AFileName, bool AKeepPageNumbers,
                       bool ARenameAutomatically)>
        InsertFile;
    // A sub-drawing dropped on the window goes on the cursor to be placed.
    std::function<void(TDocWindow& AWindow, const String& AFileName)> BeginPlaceSubDrawing;
};
void SetPlacementServices(TPlacementServices AServices);
const TPlacementServices& PlacementServices();

// The edit-symbol dialog when it replaces symbols. In: the symbol (nil for none), how many area
// symbols it stands for, the new file name. Out: the old and new names, which of the old
// symbol's properties the new one takes, and whether every symbol of its type on the page or in
// the project is replaced. False: cancelled. Absent: nothing can be replaced.
struct TReplaceSymbolRequest {
    TGdrSymbol* Symbol = nullptr;
    int AreaCount = 0;
    String NewName;
    String OldName;
    Cardinal Flags = 0;
    bool AllOnPage = false;
    bool ReplaceAll = false;
};
// The editor dialogs the window's commands open; each absent one leaves its command doing nothing.
struct TSymbolDialogServices {
    std::function<bool(TDocWindow& AWindow, TReplaceSymbolRequest& ARequest)> EditSymbol;
    // The object-group manager for the window's selection and current page.
    std::function<void(TDocWindow& AWindow)> ShowObjGrpManager;
    // The component-group dialog for ASymbol (may be nil); true on OK.
    std::function<bool(TDocWindow& AWindow, TGdrSymbol* ASymbol)> ShowGroupDialog;
};
// The spacing dialog: in the 3-D flag, whether symbols are spaced (the sort option shows then)
// and the display unit; the align and sort options in and out and the distance out. False:
// cancelled. Absent: no distance is asked, the end point is picked.
using TSpaceDialog = std::function<bool(bool With3D, bool ShowAlfaSort, bool& AAlign,
                                        T3DLongPoint& ADistance, int AUnitIndex, bool& AAlfaSort)>;
void SetSpaceDialog(TSpaceDialog ADialog);
const TSpaceDialog& SpaceDialog();

// The coordinate input dialog: in the 3-D flag, the display unit, the last point, the plane
// (0 XY, 1 XZ, 2 YZ) and the origin; the entered point out in drawing coordinates. False:
// cancelled or a value did not parse. Absent: no point can be typed in.
using TInputCoordinatesDialog =
    std::function<bool(bool With3D, int AUnitIndex, const T3DLongPoint& ALastPoint,
                       T3DLongPoint& APoint, int APlane, const T3DLongPoint& AOrigin)>;
void SetInputCoordinatesDialog(TInputCoordinatesDialog ADialog);
const TInputCoordinatesDialog& InputCoordinatesDialog();

void SetSymbolDialogServices(TSymbolDialogServices AServices);
const TSymbolDialogServices& SymbolDialogServices();

// The signal and potential settings of a window, kept between placements: the signal dialog
// and the place-potential dialog edit them. The three lists are the project's own (none: the
// dialog takes the project's).
struct TWindowSignalData {
    String SignalSymbol;
    String JoinSymbol;
    Integer Direction = 0; // tenths of a degree
    bool Mirror = false;
    bool AlongLine = false;
    bool OnLine = false;
    String SignalName, SignalVariant;
    String ConnFunction; // offered by the caller from the connection being ended
    TCountMode CountMode = cm_None;
    TGetNameMode GetNameMode = gs_Same;
    bool PointPos = false;
    TStringList* SignalSymbols = nullptr;
    TStringList* JoinSymbols = nullptr;
    TStringList* SignalNames = nullptr;
    bool WithRef = true;
    bool ShowAllRef = false;
    bool InColumn = false;
    Integer ColumnLines = 0;
    String RefText;
    TRefIDRec RefID;
    bool DispAllRef = false;
    bool RefOnSignals = false;
    bool Copied = false;
    Integer State = 0;
};

// The place-potential dialog. Row tables: entry 0 the chosen start entry (1-based), entries 1
// to 10 row numbers. Out: which rails (0 upper, 1 lower, 2 both), per side the first name, its
// index in the side's list (-1 typed) and the count (negative: count the names up).
struct TPlacePotentialRequest {
    TWindowSignalData* SignalData = nullptr;
    std::array<int, 11> UpperRows{};
    std::array<int, 11> LowerRows{};
    String UpperName, LowerName;
    int UpperIndex = -1, LowerIndex = -1;
    int UpperCount = 1, LowerCount = 1;
    Byte UpperLower = 0;
    bool InchMode = false;
    bool SetupChanged = false;
};

// The load dialog of the mechanical load (kind 0), the power load (1) and the available
// symbols (2). Out: boxes for the layout symbols, replace all of the page, the list file.
struct TLoadDialogRequest {
    int Kind = 0;
    bool UseBoxes = false;
    bool ReplaceAll = false;
    String ListFile;
};

// Further dialogs of the symbol commands; each absent one leaves its command doing nothing.
struct TSymbolCommandDialogs {
    std::function<bool(TDocWindow& AWindow, TPlacePotentialRequest& ARequest)>
        ShowPlacePotentialDialog;
    std::function<bool(TDocWindow& AWindow, TLoadDialogRequest& ARequest)> ShowLoadDialog;
    // The list-import window reads a component list (kind, all mechanical pages, file, mode).
    std::function<void(TDocWindow& AWindow, int AListKind, bool AAllMechPages,
                       const String& AFileName, int AMode)>
        ImportListFile;
};
void SetSymbolCommandDialogs(TSymbolCommandDialogs ADialogs);
const TSymbolCommandDialogs& SymbolCommandDialogs();

// The alternatives of one or section of a coil's contact list, offered at the screen point (X, Y):
// their symbols and pins (";" between alternatives) and the component they belong to.
struct TOrContactPick {
    int X = -1, Y = 0;
    String Symbols, PinNames;
    Integer GroupIndex = 0, SubGroupIndex = 0;
    const TObjectRefID* RefID = nullptr;
    String Name, Article, Type, Function;
};

// Where a current symbol comes from besides a symbol file: the built-in figures, the library
// aliases, the library browser, the pick windows and the database's dialogs. Absent: the "#"
// figure is not made, names keep their alias, and each window or dialog does nothing.
struct TSymbolSourceServices {
    // The built-in figure of a "#" name (default texts, measuring unit index, mechanical page,
    // snap); nil when there is none of that name.
    std::function<TGdrLibType*(const String& AName, TDrawing& ADrawing, int AUnitIndex,
                               bool AMechanical, Integer ASnap)>
        MakeFigure;
    // A library alias in AFileName becomes its folder; false for an unknown alias, which the
    // resolver reports itself.
    std::function<bool(String& AFileName)> SetPathInFileName;
    // The library browser, with database access when asked.
    std::function<void(TDocWindow& AWindow, bool AWithDatabase)> OpenSymbolMenu;
    // The multi-symbol pick window at (X, Y) (X -1: no position); a pick calls the window's
    // GetPickMenuSymbol with DB_Multi.
    std::function<void(TDocWindow& AWindow, int X, int Y, TGdrLibType* AType,
                       const String& AArticle, int AGroupIndex)>
        ShowMultiSymbolPick;
    // The database pick window for a symbol string naming several symbols; a pick loads its
    // symbol through the window and calls DoDBPickMenuPick. The row chosen, -1 for none.
    std::function<int(TDocWindow& AWindow, int X, int Y, const String& ASymbols,
                      const String& AArticle, const String& ARefSymbol, const String& APinNames)>
        ShowDBPickMenu;
    // The same pick window for the or alternatives of a contact; a pick loads its symbol through
    // the window and calls DoDBPickMenuPick.
    std::function<void(TDocWindow& AWindow, const TOrContactPick& APick)> ShowOrContactPick;
    // The available symbols of the component AName (ASymbol: the PLC symbol to pick for, or
    // nil) at (X, Y), X -1 for no position; a pick calls DoDBPickMenuPickAvail. The index used.
    std::function<int(TDocWindow& AWindow, int X, int Y, TGdrSymbol* ASymbol, const String& AName,
                      int AIndex, bool AFocus)>
        ShowAvailablePick;
    // The wires of the cable ACable (AWires: its database wire names, or nil): true with the
    // used or unknown core the user chose to go to and the index of its page.
    std::function<bool(TDocWindow& AWindow, const String& ACable, TStringList* AWires,
                       TConnection*& ACore, int& APageIndex)>
        ShowCableWires;
    // The main window's floating pick window shown or hidden; its visibility afterwards.
    std::function<bool(TDocWindow& AWindow, bool AShowIt)> ShowPickWindow;
    std::function<bool()> PickWindowVisible;
    // The symbol wizard: the name of the symbol made, empty when cancelled.
    std::function<String(TDocWindow& AWindow)> SymbolWizard;
    // The database lookup dialog; true when a record was chosen (it is then the current one).
    std::function<bool(TDocWindow& AWindow, bool AFindOpen)> LookupDatabase;
    // The add-on lookup for an article; true when one was chosen (the current record).
    std::function<bool(TDocWindow& AWindow, const String& AArticle)> SelectAddOns;
    // The name input (caption, default); empty when cancelled.
    std::function<String(TDocWindow& AWindow, const String& ACaption, const String& ADefault)>
        AskName;
};
void SetSymbolSourceServices(TSymbolSourceServices AServices);
const TSymbolSourceServices& SymbolSourceServices();

// The window's object list window is told that objects changed (kind, list mask, the object or
// nil). Absent: nobody listens.
using TObjectListNotify =
    std::function<void(TDocWindow& AWindow, int AKind, int AListMask, TObject* AObject)>;
void SetObjectListWindowNotify(TObjectListNotify ANotify);
bool HasObjectListWindowNotify();
void ObjectListWindowNotify(TDocWindow& AWindow, int AKind, int AListMask, TObject* AObject);

// The window's handler of contact-reference updates (its InsertContactRefs), registered by the
// window's commands; empty when contact references are off or nothing is registered.
using TDocContactRefRoutine = std::function<TUpdateContactRefProc(TDocWindow* AWindow)>;
void SetDocContactRefRoutine(TDocContactRefRoutine ARoutine);
TUpdateContactRefProc DocContactRefHandler(TDocWindow* AWindow);

// The design check of a window's drawing, registered by its library. Absent: the design-check
// commands do nothing and are disabled.
class TOnlineDesignCheck;
struct TDesignCheckOptions;
struct TDesignCheckServices {
    // The check on demand with the settings' options, shown in the result window; ADoUpdate
    // runs it (false opens the window without checking).
    std::function<void(TDocWindow& AWindow, bool ADoUpdate)> ShowWindow;
    std::function<TServicePtr<TOnlineDesignCheck>(TDocWindow& AWindow)> CreateOnlineCheck;
    // Hands over the options (the settings' online options for nil); true when they differed,
    // and the check then ran.
    std::function<bool(TOnlineDesignCheck&, const TDesignCheckOptions* AOptions)> SetOptions;
    std::function<void(TOnlineDesignCheck&)> UpdateAll;
    std::function<void(TOnlineDesignCheck&)> ResetAll;
    // Takes the kind out of the settings' online kinds.
    std::function<void(TDesignCheckKind AKind)> ExcludeOnlineKind;
    // The window is going: what of the design check it owns goes first.
    std::function<void(TDocWindow& AWindow)> WindowClosing;
    // The result window with empty options under title text ATitle: AMode 1 checks the net
    // list, 2 creates it, 3 lists AErrors (the lines of a net-list or placement run).
    std::function<void(TDocWindow& AWindow, Word ATitle, int AMode, TStringList* AErrors)>
        ShowResult;
};
void SetDesignCheckServices(TDesignCheckServices AServices);
bool HasDesignCheckServices();
const TDesignCheckServices& DesignCheckServices();

// The wire-number run and the PLC dialogs of a window's drawing, registered by the design
// check's library. Absent: their commands do nothing and are disabled.
struct TWireNumberPlcServices {
    // The run of the project's wire-number settings over APages (nil: every page); false when
    // it stopped (a message said why).
    std::function<bool(TDocWindow& AWindow, const std::vector<TDocPage*>* APages)>
        GenerateWireNumbers;
    // The PLC address dialog on the transfer page (ATransfer) or the re-addressing page; true
    // when Execute changed the drawing.
    std::function<bool(TDocWindow& AWindow, bool ATransfer)> ShowPlcAddressDialog;
    std::function<void(TDocWindow& AWindow)> ShowStatusTypeDialog;
};
void SetWireNumberPlcServices(TWireNumberPlcServices AServices);
bool HasWireNumberPlcServices();
const TWireNumberPlcServices& WireNumberPlcServices();
// The window's wire-number and PLC commands as document handlers (RegisterDocWindow).
void RegisterWireNumberPlcCommands();
// The wire-number dialog: which button closed it, and the chosen pages for Pages. Absent: the
// command numbers the whole project with its present settings.
struct TWireNumberChoice {
    enum TButton {
        Cancel,
        Pages,
        Page,
        All,
        Close
    } Button = Cancel;
    std::vector<TDocPage*> ChosenPages;
    // Run after a completed numbering of all pages (the duplicate-number check).
    std::function<void()> AfterAllPages;
};
using TWireNumberDialog = std::function<TWireNumberChoice(TDocWindow& AWindow)>;
void SetWireNumberDialog(TWireNumberDialog ADialog);

// The designation change check (the terminal rows' checker): whether the symbols under AObject
// (a page, a reference frame, a page list or a symbol's container) follow a changed reference
// designation; false when the user cancelled. Unregistered: the window answers true.
class TUndoList;
enum TFrameOrPageAction {
    fop_none,
    fop_InFrame,
    fop_OnPage
};
using TRefIdChangeCheck =
    std::function<bool(TDocWindow& AWindow, TUndoList* AUndoList, TDocPage* APage, TObject* AObject,
                       bool AChangeAll, TFrameOrPageAction AAction, const TRefIDSyntax& ASyntax,
                       const TRefIDRec& AOldRefID, TSymbTextLink* ASymbTextLink)>;
void SetRefIdChangeCheck(TRefIdChangeCheck ACheck);
bool HasRefIdChangeCheck();
const TRefIdChangeCheck& RefIdChangeCheck();

// The database commands of the window, filled by the component database access. Absent: the
// commands do nothing.
struct TDatabaseCommandServices {
    // The update of symbols from the database (the dialog unless silent, then the results).
    std::function<void(TDocWindow& AWindow, bool ASilent)> UpdateFromDatabase;
    // The project's article numbers exchanged for the database's alternative ones; true when
    // one changed.
    std::function<bool(TDocWindow& AWindow)> ExchangeArtFields;
    // The selection's component entered into the database (its differences asked first).
    std::function<void(TDocWindow& AWindow)> InsertIntoDatabase;
    // Every article of the project's parts list approved in the database.
    std::function<void(TDocWindow& AWindow)> ApproveArticles;
    // The symbols of a sub-drawing updated from the database (type and function texts linked to
    // tag numbers too with ANoVarsOnly), recorded on AUndo when given; the results shown.
    std::function<void(TDocWindow& AWindow, TSymbols* ASymbols, bool ANoVarsOnly, TUndoList* AUndo)>
        UpdateSubDrawing;
    // The project database's table (shown only when the drawing has one).
    std::function<void(TDocWindow& AWindow)> ShowInternalDBDialog;
};
void SetDatabaseCommandServices(TDatabaseCommandServices AServices);
bool HasDatabaseCommandServices();
const TDatabaseCommandServices& DatabaseCommandServices();

// What other subsystems free of a document window before it goes (its project still exists):
// called first when the window is destroyed, closed or freed, in the order they were added.
using TWindowClosingHook = std::function<void(TDocWindow& AWindow)>;
void AddWindowClosingHook(TWindowClosingHook AHook);
void RunWindowClosingHooks(TDocWindow& AWindow);
