#pragma once

// The router output without its window: the lists of trays, components, wires, cable cores,
// cables and jumpers that the layout router left on a ground-plan page, their warnings, marking
// texts and totals, and the settings of the output window. The window shows these tables and
// forwards its fields and clicks; tests read them directly.

#include "platform/graphics/GraphicsTypes.h"
#include "routing/RoutePage.h"
#include "routing/RouterServices.h"

#include <QStringList>

#include <map>

// Bits of a line's internal API identifier that the layout router sets.
constexpr Cardinal RoutedLineMark = 0xF4000000;
constexpr Cardinal RoutedCableCoreBit = 0x800000;
constexpr Cardinal RoutedJumperBit = 0x400000;
constexpr Cardinal RoutedLinkIndexMask = 0x3FFFFF;

constexpr TColor RouterWarningColor = 0x00FFFF; // yellow
constexpr TColor RouterPlainColor = 0xFFFFFF;   // white
constexpr TColor RouterJumperLinkColor = 0x008000;
constexpr TColor RouterRepeatedColor = 0xFFFF00; // aqua
constexpr TColor RouterNoSizeColor = 0x800080;   // purple
constexpr TColor RouterErrorColor = 4332540;

struct TRouterCell {
    String Text;
    TRouterObject Object;
    TColor Color = RouterPlainColor;
    String Comment; // shown as the cell's hint
};

// One list: row 0 holds the headers.
class TRouterTable {
public:
    void Reset(int AColumns, int ARows);
    int ColumnCount() const { return FColumns; }
    int RowCount() const { return int(FCells.size()); }
    void SetColumnCount(int AColumns);
    void SetRowCount(int ARows);
    TRouterCell& Cell(int ACol, int ARow)
    {
        ++FGeneration;
        return FCells.at(size_t(ARow)).at(size_t(ACol));
    }
    const TRouterCell& Cell(int ACol, int ARow) const
    {
        return FCells.at(size_t(ARow)).at(size_t(ACol));
    }
    const String& Text(int ACol, int ARow) const { return Cell(ACol, ARow).Text; }
    void SetText(int ACol, int ARow, const String& AText) { Cell(ACol, ARow).Text = AText; }
    // The cells as rows of texts, header row included.
    QList<QStringList> Rows() const;
    int FixedRows = 0;
    int FixedColumns = 0;
    // Changes whenever the table may have changed, so that a view refills only what changed.
    unsigned Generation() const { return FGeneration; }

private:
    unsigned FGeneration = 0;
    int FColumns = 1;
    std::vector<std::vector<TRouterCell>> FCells{std::vector<TRouterCell>(1)};
};

enum TRouterList : int {
    rl_Components,
    rl_Trays,
    rl_Wires,
    rl_WireTotals,
    rl_CableCores,
    rl_Cables,
    rl_CableTotals,
    rl_Jumpers,
    rl_JumperTotals,
    rl_WireMarking,
    rl_CableMarking,
    rl_Count
};

// The window's edit fields, check boxes and choices that the lists read, as texts in the display
// unit.
struct TRouterOutputFields {
    String DefaultTray, DefaultWire, DefaultCable, DefaultJumper;
    String TrayDescription, WireDescription, CableDescription, JumperDescription;
    String MaxTrayCapasity = QStringLiteral("50");
    String DefaultWireAddOnLength = QStringLiteral("10");
    String DefaultCableAddOnLength = QStringLiteral("10");
    String MaxCableWireDifference = QStringLiteral("10");
    String MaxJumperDistance = QStringLiteral("5");
    String DefaultComponentHeight = QStringLiteral("50");
    String AltJumperLink = QStringLiteral("5");
    bool UseDBheight = false;
    bool ProductionMode = false;
    bool WithWireReferenceDesignations = false;
    bool WithCableReferenceDesignations = false;
    bool DisplayCableWarnings = false;
    bool DisplayJumperWarnings = false;
    int WireFormatSelection = 0;
    int CableFormatSelection = 0;
    int TabIndex = 0;
    int WireSectionActivePage = 0;
    int SectionCableActivePage = 0;
    int JumperPageControl = 0;
    QStringList DBHeightFieldNames;
};

class TRouterOutputTables {
public:
    TRouterOutputTables(IRouterOutputPage& APage, int AUnitIndex, bool ADataBaseIsOn);

    // Builds every list once; false (and nothing built) when the page is no ground-plan page.
    // ASettingsFolder holds "QuillanOutput.ini" and "Quillan.ini".
    bool PrepareOutput(const String& ASettingsFolder);
    bool Initialized() const { return FInitialized; }

    const TRouterTable& Table(TRouterList AList) const { return FTables[AList]; }
    TRouterOutputFields& Fields() { return FFields; }
    const TRouterOutputFields& Fields() const { return FFields; }

    // Rebuilds the component, tray, wire and cable-core lists (not the jumpers).
    void Recalculate();
    void BuildComponentList();
    void BuildTrayList();
    void BuildWireList();
    void BuildCableCoreList();
    void BuildJumperList();
    void BuildWireMarking();
    void BuildCableMarking();
    // Writes the cable lengths into the cable symbols of the diagram pages; the count.
    int UpdateCableLengthInDiagrams();

    // Handlers of the window's fields; each does nothing until the output is built.
    void MaxTrayCapasityChanged();
    void DefaultWireAddOnLengthChanged();
    void CableFieldChanged();
    void MaxJumperDistanceChanged();
    void AltJumperLinkChanged();
    void DefaultComponentHeightChanged();
    void DBHeightFieldChanged(const String& AField);
    // The warning check boxes: cores (jumpers) with a yellow length get the error pen, the rest
    // their normal one.
    void DisplayCableWarningsChanged();
    void DisplayJumperWarningsChanged();

    void LoadSettings();
    void SaveSettings() const;
    void ReadRouterColors();

    // Calculations.
    bool GetTrayCapasity(Integer& AWidth, Integer& AHeight, const String& AMecType) const;
    Integer GetJumperSpacing(const String& AMecType) const;
    bool GetLineDiameter(double& ADiameter, const String& AMecType) const;
    String LookupMecType(const String& AArticle);
    String LookupHeightText(const String& AArticle);
    Integer LookupJumperSpacing(const String& AArticle);
    String TextInMM(const String& AText) const;
    String DisplayInMMorInch(const String& AText) const;
    String DisplayInMMorInch(Int64 AMillimetres) const;
    static String MarkingText(const String& AText, bool AWithReferenceDesignations);
    String UnitName() const;

    bool IsRouterLine(int ALine) const;
    bool IsRoutedWire(int ALine) const;
    bool IsRoutedCableCore(int ALine) const;
    bool IsRoutedJumper(int ALine) const;
    bool IsRoutedWireOrCore(int ALine) const;

    // One tray segment: highest bin count, line pieces counted, fill percentage.
    struct TSegmentFill {
        Integer Max = 0;
        Integer Count = 0;
        Integer Percent = 0;
        bool Measured = true; // false for a slanted segment
    };
    TSegmentFill LinesInTraySegment(const TKvnPoint3D& A, const TKvnPoint3D& B, int ATray);

    Integer GetEndHeight(const TRouterObject& AEnd);
    Integer GetRoutedLength(Integer ALength, const TRouterObject& AFrom, const String& AAddOn,
                            const TRouterObject& ATo);
    String GetWireNumber(int ALine);

    // Settings values.
    double dfWireDiameter = 3.0;
    Integer DfTrayWidth = 30, DfTrayHeight = 50;
    Integer DfComponentHeight = 50;
    Integer AltJumperLinkSize = 5;
    String DBHeightField;
    Integer RoutedWireColor = 8, RoutedCableCoreColor = 2, RoutedJumperColor = 9, CableColor = 4;
    Integer ErrorColor = RouterErrorColor, DimColor = 0;
    // The reference-designation options make sense only when some from text has a "-" at
    // position 3 or later.
    bool WireReferenceDesignationsEnabled = false;
    bool CableReferenceDesignationsEnabled = false;
    // Labels the lists fill.
    String NoOfComponentsLabel, TrayCapasityLabel, DfWireDiameterLabel, CableUpdateLabel;

    IRouterOutputPage& Page() { return FPage; }

private:
    struct TEnds {
        TRouterObject From, To;
        String FromText, ToText;
    };
    struct TArticleCache {
        String Mec, Height;
        bool HeightRead = false;
    };
    TRouterObject FindEndConnection(const TKvnPoint3D& APoint) const;
    TEnds GetEnds(int ALine, bool ACable) const;
    void FillRouteRow(TRouterTable& T, int ARow, int ALine, bool ACable, const String& ADefault);
    // The routed wires and cores as the tray count reads them.
    struct TRoutedLine {
        std::vector<TKvnPoint3D> Points;
        String Article;
    };
    std::vector<TRoutedLine> RoutedWiresAndCores() const;
    TSegmentFill CountInSegment(const TKvnPoint3D& A, const TKvnPoint3D& B, int ATray,
                                const std::vector<TRoutedLine>& ALines);
    void CountLinesInTrays(int ATray, int ARow, const std::vector<TRoutedLine>& ALines);
    void GetDBComponentHeight(int ASymbol, Integer& AHeight);
    void CheckCableLengths();
    void BuildCableTable();
    void CheckJumperLengths();
    void BuildTotals(TRouterList ASource, int ATypeCol, int ALengthCol, TRouterList ATarget,
                     Word ACountText, bool AWithLength);
    void MarkRepeatedEnds(TRouterList AList);
    void RecolourByWarnings(TRouterList AList, bool AWarn, Integer ANormal);
    String SettingsFile(const char* AName) const;
    Integer FieldInMM(const String& AText, Integer ADefault, bool* AOk = nullptr) const;
    void SetDefaultLabels();

    IRouterOutputPage& FPage;
    int FUnitIndex;
    bool FDataBaseIsOn;
    bool FInitialized = false;
    String FSettingsFolder;
    TRouterOutputFields FFields;
    TRouterTable FTables[rl_Count];
    // Article cache: case-insensitive, per article and field.
    std::map<String, TArticleCache> FArticles;
    std::map<String, std::map<String, String>> FHeights;
    // Every pin of every symbol: (symbol, pin, position).
    struct TConnection {
        int Symbol, Pin;
        TKvnPoint3D Position;
    };
    std::vector<TConnection> FConnections;
    std::vector<std::pair<int, int>> FCableTable; // first and last row of each cable
    TWireNumberLookup FWireNumbers;
};
