#pragma once

// "Generate project": the panel project drawn into a new project of the program opened from the
// template, through the automation interfaces in this process. The template's ground-plane page
// that the arrangement fits on becomes the layout page; the panels, their modules and the names
// are drawn on it. The steps other parts add (connection lines, list, single-line, heat page,
// project data) are callbacks run at their place.

#include "PanelModel.h"
#include "PanelSettings.h"
#include "ProjectFile.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QRect>

#include <functional>
#include <vector>

namespace panel {

// A rail or a module symbol of the layout page, as the line generator reads it.
struct TArraySymbol {
    int TreeViewHandle = 0;
    TDrawRect MyRects;
    TPoint3D MyPosition;
    unsigned MyPanel = 0;
    int RailNumber = 0;
    bool IsAPanelRail = false;
    int TopRailY = 0;
    int BottomRailY = 0;
    std::vector<TPoint3D> ConnPoints;
};

// The export page's boxes as read at the click.
struct TGenerationBoxes {
    bool Panel = true;
    bool DrawConnections = true;
    bool List = true;
    bool Heat = true;
    bool SLD = true;
};

// A page's drawing box in model units.
struct TPageBox {
    int Left = 0;
    int Bottom = 0;
    int Right = 0;
    int Top = 0;
    bool operator==(const TPageBox&) const = default;
};

class TPanelGeneration;

struct TGenerationEnv {
    TPanelProject* Project = nullptr;
    const TConfigOption* Options = nullptr;
    IModuleLookup* Lookup = nullptr;
    kvn::KvnPtr<kvn::IKvnApplication> App;
    // With a trailing separator.
    String SymbolFolder;
    // The panel project's file name ("UnTitled.TSRP" before it is saved).
    String ProjectTSRPName;
    // The file name the form's status bar shows; empty for a new project.
    String StatusFileName;
    std::function<String(int)> Text;
    std::function<void(const String&)> ShowMessage;
    // False: modules are left unplaced and the user stopped.
    std::function<bool()> ConfirmUnplaced;
    // The layout view's panel pictures in pixels, rebuilt from the project.
    std::function<std::vector<QRect>()> PanelPictures;
    std::function<void(bool on)> Hourglass;
    std::function<void()> AlignPageTimes;
    std::function<bool()> CanCalculateHeat;
    // Steps of later parts; empty ones are skipped.
    std::function<void(TPanelGeneration&)> DrawCompFuncList, ConnectionLines,
        CreatePowerDissipationPage, WriteProjectData, PlaceCELabels;
    // The number of diagram pages inserted at the front, which the run moves to the end.
    std::function<int(TPanelGeneration&, int mode)> GenerateSLD;
};

class TPanelGeneration {
public:
    explicit TPanelGeneration(TGenerationEnv env);

    // The whole run; false when it ended early (its message shown).
    bool ButtonToAutomationClick(const TGenerationBoxes& boxes);

    bool CheckPanelSymbols(String& text);
    bool CheckModuleSymbols(String& text);
    bool SetupNewProject();
    void GetMaximumRequiredSize(int& width, int& height, bool& portrait) const;
    TPageBox GetPageAndGetDimension(bool portrait, int requiredWidth, int requiredHeight);
    void DeleteNotUsedPage();
    void ScaleThePage(int requiredWidth, int requiredHeight, TPageBox& box);
    bool PlacePanels(const TPageBox& box);
    void AlignPanelsToSnap();
    bool PlaceModules();
    void SetSymbolNames();
    void RemoveLastDBSection();
    void MoveFrontPagesLast(int count);
    void RenumberPages();
    void ClearAllArrays();
    bool CheckSymbolFile(const String& fileName, bool showError);

    // The run's state, which the later steps read.
    kvn::KvnPtr<kvn::IKvnDocument> GeneratedDocument;
    int GroundPlanePageIndex = -1;
    int SecondPlanePageIndex = -1;
    kvn::KvnPtr<kvn::IKvnPage> GroundPlanePage;
    kvn::KvnPtr<kvn::IKvnPage> SecondGroundPlanePage;
    int LayoutPageIndex = 0;
    bool InProjectGenerating = false;
    std::vector<TArraySymbol> ArraySymbols;
    std::vector<int> ArrayLeftSide;
    unsigned AutomationSupplyHandle = 0;
    TPoint3D AutomationSupplyOldConnPoint, AutomationSupplyConnPoint;

    const TGenerationEnv& Env() const { return FEnv; }

private:
    void LayoutDriver(bool drawConnections);
    bool PlaceOneModule(TMyPanel& panel, int row, TModulePlaces& p, int& cursor, int rowY);
    bool GetRailRects(TMyPanel& panel, std::vector<TDrawRect>& rails);
    kvn::KvnPtr<kvn::IKvnLibType> DrawGenericPanelSymbol(const String& size, const String& rows,
                                                         const String& modules);
    bool ReportMissingModuleSymbol(const String& article, const String& file);
    void DivideByPageScale(int pageIndex, TPageBox& box) const;
    TPageBox PageBox(int pageIndex) const;
    String Field(const String& key, TFieldRole role, const String& def = QStringLiteral("-1"));
    String Text(int id) const;
    void Message(const String& text) const;
    kvn::KvnPtr<kvn::IKvnDocument> ActiveDocument() const;
    kvn::KvnPtr<kvn::IKvnDrawing> Drawing() const;
    kvn::KvnPtr<kvn::IKvnPage> Page(int index) const;
    kvn::KvnPtr<kvn::IKvnSymbol> SymbolByHandle(int page, unsigned handle) const;
    kvn::KvnPtr<kvn::IApp> OldApp() const;
    int Snap() const;

    TGenerationEnv FEnv;
};

// ---- Rules without the program ------------------------------------------------------------

// The "%s" of a language text in order; "\n" written in the text table is a line break.
String Format(String text, const QStringList& args);

// A module width in places as a symbol name part: 1 -> "0_5M", 3 -> "1_5M", 4 -> "2M".
String ModuleWidthText(int width);

// 0: the first page, 1: the second, by the room the boxes give (width and height): the first
// that takes the arrangement, else the one that needs the smaller reduction, the smaller of two
// that need the same.
int ChooseLayoutPage(int requiredWidth, int requiredHeight, bool portrait, const TPageBox& first,
                     bool hasSecond, const TPageBox& second);

// The divisor a page scale stands for (0.1 -> 10); a scale of 0 counts as 1:1.
int ScaleDivisor(float scale);

// The application data without its "[LastDB]" sections.
QStringList WithoutLastDBSection(const QStringList& lines);

// The generic panel symbol's name: "#x<W>y<H>" in millimetres, and back (false for another).
String GenericPanelName(int width, int height);
bool ParseGenericPanelName(const String& name, int& width, int& height);

// The rails of a generic panel symbol in the order they are drawn, origin at its lower left.
std::vector<TDrawRect> GenericPanelRails(const TPanelSize& size);

// Where a panel symbol with rectangle r goes for its picture at pixel (x, y) of the layout view.
TPoint3D PanelInsertionPoint(const TPageBox& box, int x, int y, const TDrawRect& r);

// The rails ordered for the rows: top-down, then column by column when the columns found match
// the panel's; columnsFound receives their number.
std::vector<TDrawRect> OrderRails(std::vector<TDrawRect> rails, int columns, int& columnsFound);

// A second symbol's marker name "<n>LookUpThisHandle<handle>"; false when the text is none.
String SecondSymbolMarker(int phases, unsigned handle);
bool ParseSecondSymbolMarker(const String& text, int& phases, unsigned& handle);

} // namespace panel
