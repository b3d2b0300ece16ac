#pragma once
// Plan symbols: the symbols of the running program's drawing as the plans see them, with their
// texts, designation, file, component numbers, pins, line directions and cached boxes, and the
// placement transforms between plan and page coordinates. Host reads go through a TPlanHost,
// which pipelines them per batch of handles and keeps what it read per handle for the run.

#include "tools/plans/core/PlanRoutines.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolkit/PlanHelpers.h"

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/RefDes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace plan {

enum TDirection : uint8_t {
    dirLeft,
    dirRight,
    dirUp,
    dirDown,
    dirUninitialized,
    dirNoValue
};
enum TConnectionRowCol : uint8_t {
    rcRow,
    rcColumn,
    rcBoth,
    rcNone
};
enum TConnectionOrientation : uint8_t {
    coNone,
    coHorisontal,
    coVertical
};
enum TTextPlace {
    tpUninitialized,
    tpCenterTop,
    tpCenterBottom,
    tpRightCenter,
    tpLeftCenter,
    tpRightTop,
    tpRightBottom,
    tpLeftTop,
    tpLeftBottom,
    tpCenter,
    tpLeftCenter90,
    tpRightCenter90
};
enum TKvnSymbolTextType {
    ttNameText,
    ttFunctionText,
    ttTypeText,
    ttArticleText,
    ttTermConnNameText
};
// The only restriction: lrBlackbox.
struct TLineDirRestrictions {
    bool Blackbox = false;
    bool operator==(const TLineDirRestrictions&) const = default;
};

inline constexpr int SymbolTypeSignal = 10;
inline constexpr int SymbolTypeTerminal = 11;
inline constexpr int SymbolTypeCable = 17;
inline constexpr int SymbolTypePowerrail = 33;

struct TDirVector {
    int8_t X = 0;
    int8_t Y = 0;
    // X in the low byte, Y in the high byte.
    uint16_t Word() const { return uint16_t(uint8_t(X) | (uint16_t(uint8_t(Y)) << 8)); }
    bool operator==(const TDirVector&) const = default;
};
struct TCoordSystem {
    TPoint OriginOffset;
    TDirVector XDir{1, 0};
    TDirVector YDir{0, 1};
};
struct TPointReal {
    double X = 0;
    double Y = 0;
    bool operator==(const TPointReal&) const = default;
};
struct TPoint3DReal {
    double X = 0, Y = 0, Z = 0;
};

// ERangeError for X or Y outside -1..1.
TDirVector PackSignedPair(int X, int Y);
// Checked: EIntOverflow when a product or sum leaves the 32-bit range.
TPoint TransformPoint(int32_t X, int32_t Y, const TCoordSystem& CS);
std::vector<TPoint> TransformPoints(const std::vector<TPoint>& Points, const TCoordSystem& CS);
TPointReal TransformPointF(double X, double Y, const TCoordSystem& CS);
// Exact inverse only for turns and diagonal swaps (XDir.X == YDir.Y), not for single mirrors.
TPoint InverseTransformPoint(int32_t X, int32_t Y, const TCoordSystem& CS);
// Box from the two corners, then ordered Top >= Bottom and Left <= Right.
TRect InverseTransformRect(const TRect& R, const TCoordSystem& CS);
TPointReal TransformPointFMinusOrigin(double X, double Y, const TCoordSystem& CS);

// Quarter turns; angles above 3600 are reduced first, any other non-quarter raises
// "Rotation in steps of 90 deg".
TPoint RotateQuarter(TPoint P, int Angle);
void RotateQuarterInPlace(TPoint& V, int Angle);
void RotatePoint3DQuarter(TPoint3D& P, int Angle);
TPoint DirectionToVector(TDirection D);
TDirection VectorToDirection(TPoint V);
TDirection RotateDirection(TDirection& D, int Angle);
void RotateRectCorners(TRect& R, int Angle);
void RotateRectSides(TRect& R, int Angle);
// Left <= Right, Top >= Bottom.
TRect NormalizeRect(const TRect& R);

// One pin of a plan symbol.
class TKvnSymConnPoint {
public:
    static constexpr int32_t NotCalced = 2147483647;

    String Name;
    int32_t LevelX = -1;
    int32_t LevelY = -1;
    TDirection LineDir = dirUninitialized;
    TConnectionRowCol ConnectionRowCol = rcNone;
    TKvnOutputStatus OutputStatus = TKvnOutputStatus::osUninitialized;

    // "Connection pos not calced" before a position was read.
    const TPoint3D& Pos() const;
    void SetPos(const TPoint3D& APos) { FPos = APos; }
    bool PosCalced() const;
    // "Line direction was not calculated" while LineDir is uninitialised.
    TPoint PinLevelXY() const;

private:
    TPoint3D FPos{NotCalced, NotCalced, NotCalced};
};

struct TKvnSymbolConnPointListCalc {
    int32_t MaxLevelX = 0;
    int32_t MaxLevelY = 0;
    TConnectionOrientation MainConnOrientation = coNone;
};

// The pins of one symbol in the program's pin order.
class TKvnSymbolConnPointList {
public:
    std::vector<TKvnSymConnPoint> Items;
    std::unique_ptr<TKvnSymbolConnPointListCalc> Calc;

    int Count() const { return int(Items.size()); }
    TKvnSymConnPoint& operator[](int I) { return Items.at(size_t(I)); }
    const TKvnSymConnPoint& operator[](int I) const { return Items.at(size_t(I)); }
    // The pins without Calc.
    std::unique_ptr<TKvnSymbolConnPointList> Copy() const;
    String CommaText() const;
    // First pin of that name (case ignored) and status (osUninitialized: any); -1.
    int FindByName(const String& AName,
                   TKvnOutputStatus AOutputStatus = TKvnOutputStatus::osUninitialized) const;
    TKvnSymbolConnPointListCalc& EnsureCalc();
};

// Levels of the pins' X and Y (Pos read), the list's maxima and the row/column class.
void CalcPinLevels(TKvnSymbolConnPointList& AList, bool AIsTerminal);
// Line direction of pin AIndex in the ordered raw box B.
void CalcPinLineDir(TKvnSymbolConnPointList& AList, int AIndex, const TRect& B,
                    const TLineDirRestrictions& ARestrictions);
// Levels, directions and main orientation of pins whose positions are set; ARawBox as the
// program gives it (ordered here).
void CalcLineDirsOfPins(TKvnSymbolConnPointList& AList, const TRect& ARawBox, bool AIsTerminal,
                        const TLineDirRestrictions& ARestrictions);
TDirection DirFromEdgeContact(int32_t dL, int32_t dR, int32_t dT, int32_t dB);

class TPlanHost;
class TKvnSymbol;

// A symbol's box and pins read once and served turned to every plan symbol of the same file.
struct TKvnSymbolFigureOrig {
    TRect RawSymbolBox;
    TKvnSymbolConnPointList ConnectionList;
    String Filename;
};

// A placed symbol's figure (file, raw box, pins with their line directions) in two runs; the
// symbol is removed in the second when ARemove is set. "Symbol not found" without a file.
TKvnSymbolFigureOrig ReadSymbolFigure(TKvn& AKvn, int32_t AHandle, bool ARemove);

class TKvnSymbolFigure {
public:
    TKvnSymbolFigure(TPlanHost& AHost, const String& AFilename, int32_t ASymbolHandle);
    // From a read figure (for symbols the plan places itself).
    explicit TKvnSymbolFigure(TKvnSymbolFigureOrig AOrig);
    void Reset(int ARotation, double AScale);
    TRect GetRawSymbolBox() const;
    const TKvnSymbolConnPointList& GetConnectionList();
    const String& GetFilename() const { return FOrig.Filename; }
    int Rotation() const { return FRotation; }

private:
    int FRotation = 0;
    double FScale = 0;
    std::unique_ptr<TKvnSymbolConnPointList> FTurned;
    TKvnSymbolFigureOrig FOrig;
};

// What the program told about one symbol; the run's cache holds one per handle.
struct TPlanSymbolRead {
    int SymbolType = 0;
    TKvnSymText Texts;
    String Filename;
    int32_t ComponentGroupNumber = -1;
    int32_t ComponentPosNumber = -1;
    TRefDes RefDes;
    String FullRefID;
    bool WithReference = false;
    std::vector<String> PinNames;
    std::vector<int32_t> PinIOStatus;
    // Function text, label and description of each pin, from the same reads as the names.
    std::vector<TKvnPinText> PinTexts;
};

// The texts of the part line a wire runs on.
struct TPartLineTexts {
    String NameText, FunctionText, Articletext, TypeText;
    bool operator==(const TPartLineTexts&) const = default;
};

// The running program as the plan readers reach it: the thread's facade, the source document
// (in process; none over the bus) and the run's cache of symbol reads.
class TPlanHost {
public:
    explicit TPlanHost(TKvn& AKvn, kvn::IKvnDocument* ASourceDoc = nullptr);
    TKvn& Kvn() const { return FKvn; }
    kvn::IKvnDocument* SourceDoc() const { return FSourceDoc; }
    // Over the bus the source project is known by its handle (0: not known).
    int32_t SourceProject() const { return FSourceProject; }
    void SetSourceProject(int32_t AProject) { FSourceProject = AProject; }
    // The project the plan is drawn in (0: none yet): a symbol the source does not hold is
    // read there. Over the bus its drawing when the caller holds it (else looked up once).
    void SetPlanProject(int32_t AProject, const kvn::bus::TKvnBusObject& ADrawing = {});
    // Part-line texts read ahead in a few runs (ReadPartLineTextsOf), which ReadPartLineTexts
    // then answers from.
    void PrefetchPartLineTexts(const std::vector<int32_t>& AHandles);
    const TPartLineTexts* PrefetchedPartLineTexts(int32_t AHandle, bool& AKnown) const;

    // The symbols' texts, file, group, designation, type and pins in two pipelined runs, for the
    // handles not read yet.
    void PrefetchSymbols(const std::vector<int32_t>& AHandles);
    // The same as a routine of ARounds (not added yet): the reads in three rounds.
    TRoundRoutine PrefetchSymbolsSteps(TCallRounds& ARounds, std::vector<int32_t> AHandles);
    const TPlanSymbolRead& ReadSymbol(int32_t AHandle);
    // The next read of that handle asks the program again.
    void Forget(int32_t AHandle) { FSymbols.erase(AHandle); }
    // Boxes of kind 0 (placed) or 2 (raw) of many symbols in one run, into their caches.
    void PrefetchSymbolBoxes(const std::vector<TKvnSymbol*>& ASymbols, int AKind);
    // The same as a routine of ARounds (not added yet): the boxes asked in its first step, put
    // into the caches in its second.
    TRoundRoutine PrefetchSymbolBoxesSteps(TCallRounds& ARounds, std::vector<TKvnSymbol*> ASymbols,
                                           int AKind);
    // Positions of pins of one symbol in one run.
    std::vector<TPoint3D> ReadPinPositions(int32_t AHandle, int ACount);
    // The name texts the run's designation options went to (over the bus).
    TBusNameTexts& NameTexts() { return FNameTexts; }

private:
    // In process: the document of the source or of the plan's project holding that symbol.
    kvn::IKvnDocument* DocumentHolding(int32_t AHandle);

    TKvn& FKvn;
    kvn::IKvnDocument* FSourceDoc;
    kvn::KvnPtr<kvn::IKvnDocument> FPlanDoc;
    int32_t FSourceProject = 0;
    int32_t FPlanProject = 0;
    // Over the bus the drawings of the source and of the plan's project, looked up once.
    std::optional<kvn::bus::TKvnBusObject> FSourceDrawing, FPlanDrawing;
    std::unordered_map<int32_t, TPlanSymbolRead> FSymbols;
    std::unordered_map<int32_t, std::unique_ptr<TPartLineTexts>> FPartLineTexts;
    TBusNameTexts FNameTexts;
};

class TKvnSymbol {
public:
    explicit TKvnSymbol(TKvnSymbolFigure* AFigure = nullptr);
    virtual ~TKvnSymbol();
    TKvnSymbol(const TKvnSymbol&) = delete;
    TKvnSymbol& operator=(const TKvnSymbol&) = delete;

    virtual bool IsTerminalSymbol() const { return false; }
    virtual bool IsCableSymbol() const { return false; }
    virtual bool IsPowerrailSymbol() const { return false; }
    // An empty symbol of the same class, then AssignTo.
    virtual std::unique_ptr<TKvnSymbol> Copy();
    virtual void AssignTo(TKvnSymbol& ATarget);
    virtual void DoRotate(int Angle);

    // Reads a host symbol: "Symbol not found" when the program gives no file.
    void CreateFromHandle(TPlanHost& AHost, int APage, int32_t ASymbolHandle);

    int SymbolType = 0;
    int32_t ComponentPosNumber = -1;
    int32_t ComponentGroupNumber = -1;
    String ID;
    int32_t UniqueID = -1;
    int32_t SubHandle = 0;
    TLineDirRestrictions LineDirRestrictions;
    String FullRefID;
    TRefDes ReferenceDesignation;
    String FunctionText;
    String TypeText;
    String Article;
    String Filename;
    TTextPlace MoveTextNameTextPlace = tpUninitialized;
    String ComponentName;
    int32_t SourceItemIndex = -1;
    // The program's symbol goes with the plan symbol.
    bool Temporary = false;
    bool WithReference = false;

    int32_t Handle() const { return FHandle; }
    void SetHandle(int32_t AHandle) { FHandle = AHandle; }
    int Page() const { return FPage; }
    void SetPage(int APage) { FPage = APage; }
    int Rotation() const { return FRotation; }
    double Scale() const { return FScale; }
    TPlanHost* Host() const { return FHost; }
    void SetHost(TPlanHost* AHost) { FHost = AHost; }
    void SetTexts(const TRefDes& ARefDes, const String& AFunction, const String& AType,
                  const String& AArticle);

    // The designation as the project shows it.
    String Name() const;
    String GetFullName() const;

    // Lazy: read once, kept until the geometry changes.
    const TRect& GetSymbolBox();
    const TRect& GetRawSymbolBox();
    // Filled by a batch read (PrefetchSymbolBoxes).
    void SetCachedBox(int AKind, const TRect& ABox);
    bool HasSymbolBox() const { return FSymbolBox != TRect(); }
    // Of the cached box only: 0 before it is read.
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    int32_t GetRawWidth();
    int32_t GetRawHeight();
    TPoint3D GetPos();
    TPoint3DReal GetCenterPos();
    // The ordered placed box.
    TRect TrueSymbolBox();

    TKvnSymbolConnPointList& ConnectionsPoints();
    bool HasConnectionsPoints() const { return bool(FConnectionsPoints); }
    // Takes AConns; the earlier list is handed back.
    std::unique_ptr<TKvnSymbolConnPointList>
    SetConnectionsPoints(std::unique_ptr<TKvnSymbolConnPointList> AConns);
    TKvnSymbolFigure* Figure();
    void SetFigure(TKvnSymbolFigure* AFigure);
    void CalcLineDirs();
    // CalcLineDirs of those symbols still without it: the boxes and pin positions it needs read
    // in one run for all of them.
    static void CalcLineDirs(TPlanHost& AHost, const std::vector<TKvnSymbol*>& ASymbols);
    bool LineDirsWasCalced() const;
    void InvalidateConnectionPointsPos();
    void InvalidateSymbolBox();

    void Move(int APage, int32_t AX, int32_t AY, int32_t AZ, int ALayer);
    void DoScale(double AScale);
    // The state changes of DoRotate and DoScale with the program's call handed back, for a run
    // over many symbols (no call for the scale 1).
    TPlanCallSpec RotateCall(int Angle);
    std::optional<TPlanCallSpec> ScaleCall(double AScale);
    void SetRotationAndScale(int ARotation, double AScale);
    void MoveText(TKvnSymbolTextType AText, TTextPlace ATextPlace, int32_t ASpace, int32_t AXOffset,
                  int32_t AYOffset);
    // The calls of that MoveText for a symbol at APos with the raw box ARawBox, for runs that
    // move many texts.
    std::vector<TPlanCallSpec> MoveTextCalls(TKvnSymbolTextType AText, TTextPlace ATextPlace,
                                             int32_t ASpace, int32_t AXOffset, int32_t AYOffset,
                                             const TRect& ARawBox, const TPoint3D& APos);
    // Whether the raw box is known without asking the program.
    bool HasRawSymbolBox() const { return FFigure || FRawSymbolBox != TRect(); }
    void MoveText(TKvnSymbolTextType AText, int32_t AbsX, int32_t AbsY);

    bool IsSameComponent(const TKvnSymbol& AOther) const;
    bool IsSameSymbol(const TKvnSymbol& AOther) const { return SameSymbol(AOther, true); }

protected:
    // IsSameSymbol; without ATerminalsByHandle two terminals of group 0 compare by their data.
    bool SameSymbol(const TKvnSymbol& AOther, bool ATerminalsByHandle) const;
    TPlanHost& RequireHost() const;
    TKvnSymbolFigure* FFigure = nullptr;

private:
    TPlanHost* FHost = nullptr;
    int32_t FHandle = 0;
    int FPage = -1;
    int FRotation = 0;
    double FScale = 1.0;
    TRect FSymbolBox;
    TRect FRawSymbolBox;
    std::unique_ptr<TKvnSymbolConnPointList> FConnectionsPoints;
};

class TKvnTerminalSymbol : public TKvnSymbol {
public:
    using TKvnSymbol::TKvnSymbol;
    bool IsTerminalSymbol() const override { return true; }
    std::unique_ptr<TKvnSymbol> Copy() override;
    String FullName() const { return GetFullName(); }
    // The same symbol, or the same numbered terminal drawn once more (a terminal diagram page
    // beside the schematic): its designation with the terminal's number, pins and file.
    bool IsSameTerm(const TKvnSymbol& ATerm) const;
    // Pins that are inputs or outputs.
    int ExtIntConnectionsCount();
};
class TKvnSignalSymbol : public TKvnSymbol {
public:
    using TKvnSymbol::TKvnSymbol;
    std::unique_ptr<TKvnSymbol> Copy() override;
};
class TKvnCableSymbol : public TKvnSymbol {
public:
    using TKvnSymbol::TKvnSymbol;
    bool IsCableSymbol() const override { return true; }
    std::unique_ptr<TKvnSymbol> Copy() override;
};
class TKvnPowerrailSymbol : public TKvnSymbol {
public:
    using TKvnSymbol::TKvnSymbol;
    bool IsPowerrailSymbol() const override { return true; }
    std::unique_ptr<TKvnSymbol> Copy() override;
};

// Equal for every two symbols IsSameSymbol can find the same (it compares more): for grouping
// before comparing.
String SameSymbolKey(const TKvnSymbol& ASymbol);

// The centre of the box ABox of a symbol at APos.
TPoint3DReal CenterPosOf(const TPoint3D& APos, const TRect& ABox);

// An empty symbol of the class of that type code.
std::unique_ptr<TKvnSymbol> NewSymbolOfType(int ASymbolType, TKvnSymbolFigure* AFigure);
// "Handle=0" without handle and figure; the class by the program's type code.
std::unique_ptr<TKvnSymbol> CreateKvnSymbol(TPlanHost& AHost, int APage, int32_t ASymbolHandle,
                                            TKvnSymbolFigure* AFigure = nullptr);
std::unique_ptr<TKvnTerminalSymbol> CreateKvnTerminalSymbol(TPlanHost& AHost, int APage,
                                                            int32_t ASymbolHandle);
// The pins of a host symbol: names and I/O status from the cache, or all but names from the
// figure ("Bad figure" when its pin count differs).
std::unique_ptr<TKvnSymbolConnPointList>
CreateConnPointsFromHost(TPlanHost& AHost, int APage, int32_t AHandle, TKvnSymbolFigure* AFigure);
// The program's I/O status byte as input, output or none; ERangeError outside a byte.
TKvnOutputStatus OutputStatusOfIO(int32_t AStatus);

// Test mode ("/TEST"): terminals carry their pin names in ID.
bool& PlanSymbolTestMode();

} // namespace plan
