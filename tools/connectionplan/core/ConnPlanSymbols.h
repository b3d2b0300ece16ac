#pragma once
// The plan symbols of a connection plan: the source symbols of one component merged into one,
// each placed in the plan project (a blackbox for a component, the terminal symbol file for a
// terminal), and the component connection list mapped onto them.

#include "Blackbox.h"
#include "ConnLists.h"
#include "HostBuilder.h"
#include "PirrowConfig.h"

namespace connplan {

// The first entry that stands for the same component as ASymbol (terminals: the same position
// and, unless a database terminal, a shared pin; others: with AMatchSubName the same sub name);
// -1.
int FindPlanSymbol(const std::vector<TKvnSymbol*>& AList, const TKvnSymbol& ASymbol,
                   bool AIsDatabaseTerminal, bool AMatchSubName);

// The terminal symbol file placed for a terminal and its sides named from the source pins; none
// when the placed symbol lacks a direction the pins have (it is removed again). Text 20064 when
// nothing could be placed.
std::unique_ptr<TKvnSymbol> PlaceTerminalSymbol(plan::TPlanHost& ADest,
                                                const plan::TKvnSymbolConnPointList& APins,
                                                const TSymbolArticleData& AData,
                                                const TConfigPirrow& AConfig);

// The source terminals whose database symbol has all their pins (CollectDatabaseTerminals).
using TDatabaseTerminals = std::vector<const TKvnSymbol*>;

// One plan symbol per merged component of ASymbols, placed in the current project (the plan
// project); the source symbols get the merged symbol's UniqueID. Cables get none. A terminal
// whose symbol file lacks a side is copied from the source project (ASourceProject to
// ADestProject; 0: not copied): the first program symbol merged into it. A database terminal
// merges without a shared pin and keeps its database symbol's sides as they are.
std::vector<std::unique_ptr<TKvnSymbol>>
CreatePlanSymbols(const TKvnSymbolList& ASymbols, plan::TPlanHost& ADest, int32_t ASourceProject,
                  int32_t ADestProject, const TConfigPirrow& AConfig,
                  const TGenerationContext& AContext,
                  const TDatabaseTerminals& ADatabaseTerminals = {});

// The component connection list onto plan symbols: sorted, the chosen components kept and the
// repeated connections marked.
std::unique_ptr<TComponentConnectionList>
MapToPlanSymbols(TComponentConnectionList& ASource,
                 std::vector<std::unique_ptr<TKvnSymbol>> APlanSymbols, const TStrings* AIncluded,
                 const TConfigPirrow& AConfig, const TGenerationContext& AContext,
                 const TDatabaseTerminals& ADatabaseTerminals = {});

// The whole build: the source project read (from the program, or from AFileName when given), the
// components without wires added by AMode (0 none, 1 all, 2 terminals), the plan symbols placed
// in the plan project and the list mapped onto them. The plan project is current afterwards.
std::unique_ptr<TComponentConnectionList>
BuildComponentConnectionList(plan::TPlanHost& ASource, plan::TPlanHost& ADest,
                             int32_t ASourceProject, int32_t ADestProject, int AMode,
                             const TStrings* AIncluded, const TStrings* AIgnored,
                             const plan::TCriteriasRec& ACriterias, const String& AFileName,
                             const TConfigPirrow& AConfig, const TGenerationContext& AContext);

} // namespace connplan
