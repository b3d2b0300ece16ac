#pragma once
// The cable plan's generation: the main diagram asks the program for the wires, builds both
// sides, cuts the outputs into pages, and draws one page diagram per page. The same diagram
// draws a terminal plan in cable notation.

#include "CablePageAreas.h"
#include "CablePlanClasses.h"
#include "CableSide.h"

#include "tools/plans/core/PlanConfigTC.h"
#include "tools/plans/core/PlanDiagramBase.h"
#include "tools/plans/core/PlanRoundTask.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/toolclient/Kvn.h"

#include "plugins/base/RefDes.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace plan {

class TShowCableInfoList;

class TCableDiagram : public TCommonDiagramTC {
public:
    TCableDiagram(TCommonConfig* AConfig, bool AUpdate, bool AMultiUpdate,
                  const TUpdateData& AUpdateData);
    ~TCableDiagram() override;

    String GetCaption() override;
    void SetConfig(TCommonConfig* AConfig) override;
    void ExecuteRequestData() override;
    void ExecuteCalculation() override;
    bool IsCableDiagram() const override;
    bool IsTermDiagram() const override;
    void TransferSymbols(int ASrcProject, int ADestProject) override;
    void RemoveAllKvnSymbols() override {}
    void CheckConfigOk() override;
    void Show() override;
    void CreateTermFigureFixed() override;

    // The main diagram of a page diagram, or this one.
    TCableDiagram& Main() { return FCableDiagramMain ? *FCableDiagramMain : *this; }
    const TCableDiagram& Main() const { return FCableDiagramMain ? *FCableDiagramMain : *this; }
    bool IsMain() const { return !FCableDiagramMain; }
    TCableDiagram* MainCableDiagram() const { return FCableDiagramMain; }
    bool IsTerminated() const;
    // The silent stop (EAbort) once the generation was stopped.
    void CheckAborted() const;

    TCableSide* GetSide(bool AFrom) const { return AFrom ? FSideFrom.get() : FSideTo.get(); }
    TCableSide* GetLeftSide() const;
    TCableSide* GetRightSide() const;
    TKvnCablewireList* Cablewires() const { return FKvnCablewireList.get(); }
    // Takes the wires (a page diagram's list holds the main list's).
    void SetCablewires(std::unique_ptr<TKvnCablewireList> AList);
    const TPageAreaSizes& ReservedPageAreaSizes() const { return FReservedPageAreaSizes; }
    const TPageAreaSizes& PageDrawAreaSizes() const { return FPageDrawAreaSizes; }
    const TRefDes& PageRefDes() const { return FPageRefDes; }
    // The texts of the source's part line with that handle, none without; the main diagram
    // reads those of all its outputs at the first ask.
    const TPartLineTexts* PartLineTexts(int32_t AHandle);
    int PageCount() const { return int(FCableDiagramPages.size()); }
    TCableDiagram& Page(int AIndex) const { return *FCableDiagramPages.at(size_t(AIndex)); }

    // The run's facade, host, page box and projects: the main diagram's.
    TKvn& RunKvn() const;
    TPlanHost& RunHost() const;
    TRect RunRelPagebox() const;
    int RunDiagramsProject() const;
    int RunOrigProject() const;
    void RunProgress(const String& AText);
    void RunErrorLog(const String& AText);

    // The diagram's steps, as the generation runs them (the tasks in the main diagram's rounds).
    TRoundTask CalculateSides(bool AIsMain);
    TRoundTask ReservePageAreas(bool AIsMain);
    void CalcPages();
    TRect DiagramPageBox() const;
    // The usable area of a side's symbols: its reserved width, the page's height.
    void GetPageSymbolArea(bool AForLeft, int32_t& AWidth, int32_t& AHeight) const;
    void DrawPage(int APage);
    // The run's calls in the main diagram's order: Send without waiting (they go with the next
    // wait; a failure raises there), Ask sends and waits once for these answers and all sent
    // before. Both go through the main diagram's rounds, so every wait moves its routines on.
    void Send(const std::vector<TPlanCallSpec>& ACalls);
    std::vector<QVariantList> Ask(const std::vector<TPlanCallSpec>& ACalls);
    // Ask as a task: AOut holds the answers when it goes on.
    TRoundTask AskTask(std::vector<TPlanCallSpec> ACalls, std::vector<QVariantList>& AOut);
    TCallRounds& Rounds();

private:
    // The diagram of page ANumber (from 0) of the outputs AStart to AEnd; none without wires.
    std::unique_ptr<TCableDiagram> CreatePageDiagram(int AStart, int AEnd, int ANumber);
    TRoundTask CalculatePage();
    // This page's turn to reserve its areas taken (or given up), so the next page may.
    void PassReserveTurn();
    void CalcPageRefDes();
    void CalcPageDrawAreas();
    void CalcSymbolPositions();
    // The widest cable text as the cable column counts it.
    TRoundTask CalcCableTextWidth(int32_t& AMax);
    // Both sides of the page: the symbols moved, their lines and texts; AXL and AXR the cable
    // area's edges.
    void DrawSides(int32_t AXL, int32_t AXR, int APage, TShowCableInfoList& AScreens,
                   TPageLinesRun& ALines);
    // AFacts: the side's symbol facts (SideSymbols) read once for all its symbols.
    void DrawSymbolOutputs(TCableSide& ASide, int ASymbol, const TSideSymbol& AFacts, int32_t AX,
                           TShowCableInfoList& AScreens, std::vector<TPageLineSpec>& ALines);
    // The wire names and number symbols of both sides, placed and then styled.
    TRoundRoutine PlaceWireTextsSteps(int32_t AXL, int32_t AXR, int APage);
    // ASideLines: the sides' lines, which go before the cables' lines.
    void DrawCables(int32_t AXL, int32_t AXR, int APage, TShowCableInfoList& AScreens,
                    const TPageLinesRun& ASideLines);
    // A page's information symbols, each at its place, handle and wire connection when made.
    struct TCableInfoPlace {
        const TCableOutput* Output = nullptr;
        int32_t X = 0, Y = 0;
        String File;
        int32_t Handle = 0, Wire = -1;
    };
    // Placed, named and wired here; their texts, screens, connections and then ALast as a
    // routine of the rounds.
    void PlaceCableInfoSymbols(int APage, std::vector<TCableInfoPlace>& AInfos,
                               TShowCableInfoList& AScreens, std::vector<TPlanCallSpec> ALast,
                               const TPageLinesRun& ASideLines);
    TRoundRoutine PlaceCableInfoTextsSteps(int APage, std::vector<TCableInfoPlace> AInfos);
    // Each information symbol's screen connection joined to the pin its screen ends on (handle,
    // pin pairs).
    TRoundRoutine ScreenLinesSteps(int APage, std::vector<std::pair<int32_t, TPoint>> AScreens);
    // The "/TEST" outlines of the drawn sides' columns and bands; AArea is the page box less the
    // text columns, AXL and AXR the cable area's edges.
    void DrawDebugOutlines(int APage, const TRect& AArea, int32_t AXL, int32_t AXR);
    std::vector<TPlanCallSpec> VerticalCableLineCalls(int32_t AXL, int32_t AXR, int APage,
                                                      const std::vector<int32_t>& ACentres);
    void ShowDebugGrid(const String& ACaption);
    // A page step's check that the generated project is still the active one.
    void CheckActiveProject();

    TCableDiagram* FCableDiagramMain = nullptr;
    std::vector<std::unique_ptr<TCableDiagram>> FCableDiagramPages;
    TPageAreaSizes FReservedPageAreaSizes;
    TRefDes FPageRefDes;
    std::unique_ptr<TKvnCablewireList> FKvnCablewireList;
    std::unique_ptr<TCableSide> FSideFrom, FSideTo;
    TPageAreaSizes FPageDrawAreaSizes;
    int32_t FCableLineOffset = 0;
    // The configuration made from a terminal plan's.
    std::unique_ptr<TConfigCable> FOwnConfig;
    std::optional<std::unordered_map<int32_t, std::unique_ptr<TPartLineTexts>>> FPartLineTexts;
    // A page diagram's copy of the main diagram's page box.
    TRect FPageBox{0, 0, 0, 0};
    bool FHasPageBox = false;
    // The run's hold of the active project, while the calculation runs.
    TKvn::TActiveDocumentHold* FActiveHold = nullptr;
    // The run's calls and routines, and the drawing's collections its page lines use.
    std::unique_ptr<TCallRounds> FRounds;
    TPageLineObjects FLineObjects;
    // A page diagram's number and the cable line offset as it reserved its areas; in the main
    // diagram the pages that reserved theirs, and the round of the last project check.
    int FPageNumber = 0;
    int32_t FReservedLineOffset = 0;
    bool FReservePassed = false;
    int FReservedPages = 0;
    std::uint64_t FCheckedAt = ~std::uint64_t(0);
    // A page diagram's error-log lines while the pages are calculated side by side, and
    // whether its calculation failed.
    bool FKeepLog = false;
    bool FFailed = false;
    QStringList FKeptLog;
};

// The cable diagram as the generation of the cable plan and of the terminal plan in cable
// notation.
void RegisterCableDiagram();

} // namespace plan
