#pragma once
// Plan symbols from the component database: the article's symbol file placed with the database
// pin names, and the program's database settings handed to the tool's reader.

#include "Blackbox.h"
#include "HostBuilder.h"
#include "KvnDatabase.h"
#include "PirrowConfig.h"

#include <functional>
#include <optional>
#include <vector>

namespace connplan {

// The program's component database as its automation interface reports it.
struct THostDatabase {
    bool On = false;
    String File, Table, Alias;
};
THostDatabase ReadHostDatabase(TKvn& AKvn);
// The program's settings folder (its library folder -2).
String HostSettingsFolder(TKvn& AKvn);
// Section "Database" of AFolder's KVNCAD.INI from the program's settings, so the tool's reader
// opens what the program has open; the file's other sections stay.
void WriteDatabaseSettings(const String& AFolder, const THostDatabase& ADatabase);

// The one database reader of the run: made and opened on first need, closed after each build.
class TPlanDatabase {
public:
    using TFactory = std::function<std::unique_ptr<TKvnDatabase>()>;
    void SetFactory(TFactory AFactory) { FFactory = std::move(AFactory); }
    bool Exists() const { return bool(FDatabase); }
    // Opened on first need, "Getting component data..." posted then.
    TKvnDatabase& Get(const TGenerationContext& AContext);
    // For placing: on first need the program's settings are written first, and the symbol
    // field must exist with the program's database on (text 5027 otherwise).
    TKvnDatabase& ForPlacement(TKvn& AKvn, const TConfigPirrow& AConfig,
                               const TGenerationContext& AContext);
    void Close();

private:
    TKvnDatabase& Make(const TGenerationContext& AContext);
    TFactory FFactory;
    std::unique_ptr<TKvnDatabase> FDatabase;
};
TPlanDatabase& PlanDatabase();

// The first wanted name the pins lack (case ignored, any direction).
bool FindUnmatchedPin(const QStringList& AWanted, const plan::TKvnSymbolConnPointList& APins,
                      String& AName);

// A placed terminal with one side only gets the usual input/output pair of I/O statuses.
void NormaliseTerminalIOStatus(TKvn& AKvn, int32_t AHandle);

// The sides of a placed terminal named from the source pins' last input and output; true when
// the symbol lacks a direction the pins have.
bool AssignTerminalSideNames(TKvn& AKvn, int32_t AHandle,
                             const plan::TKvnSymbolConnPointList& APins);

// For reading pin heights only: the component's symbol of that name and article on a circuit
// page of the source project copied into the plan project, else the article's mechanical symbol
// from the database placed there; scaled to a half. None when neither is there. The plan
// project is current afterwards.
std::unique_ptr<TKvnSymbol> PlaceMechanicalSymbol(plan::TPlanHost& ADest, const String& AName,
                                                  const String& AArticle, int32_t ASourceProject,
                                                  int32_t ADestProject,
                                                  const TGenerationContext& AContext);
// A blackbox's sides: with DBPinPosition and an article by the pins' heights on the mechanical
// symbol (placed for that and removed again), else by number.
TBlackboxSides ChooseBlackboxSides(plan::TPlanHost& ADest, const TSymbolArticleData& AData,
                                   const plan::TKvnSymbolConnPointList& APins,
                                   int32_t ASourceProject, int32_t ADestProject,
                                   const TConfigPirrow& AConfig,
                                   const TGenerationContext& AContext);

// The article's symbol file placed on page 0 of the current (plan) project and given the
// component's texts; with pin data its points are renamed from the database. Falls back to the
// terminal symbol file or a blackbox (logged) when the article, the file or a pin is missing.
std::unique_ptr<TKvnSymbol>
PlaceDatabaseSymbol(plan::TPlanHost& ADest, const TSymbolArticleData& AData,
                    const plan::TKvnSymbolConnPointList& APins, bool AIsTerminal,
                    bool ACheckTerminalIO, int32_t ASourceProject, int32_t ADestProject,
                    const TConfigPirrow& AConfig, const TGenerationContext& AContext);

// A connection of a symbol file's library type: its pin name and direction.
struct TLibTypePin {
    String Name;
    TKvnOutputStatus Direction = TKvnOutputStatus::osNone;
};
// The direction of an I/O status main index, read as the program reads the status byte (main 1
// is its output bit, 2 its input bit).
TKvnOutputStatus DirectionOfMainIndex(int32_t AMainIndex);
// The connections of the symbol file's library type in that project's drawing, found there or
// loaded into it; none when the file gives no library type.
std::optional<std::vector<TLibTypePin>> ReadLibTypePins(TKvn& AKvn, int32_t AProject,
                                                        const String& AFile);
// The first library-type connection of that name (case ignored) and direction; -1.
int FindLibTypePin(const std::vector<TLibTypePin>& APins, const String& AName,
                   TKvnOutputStatus ADirection);
// The first database pin of the pin's name (case ignored) whose direction, from the library
// type's connection of the same index, is the pin's; osUninitialized matches by name alone; -1.
int FindDatabasePin(const TDBPins& ADBPins, const std::vector<TLibTypePin>& ALibPins,
                    const plan::TKvnSymConnPoint& APin);
// Whether every pin of a terminal is found: among the database pins when there are pin data,
// else among the library type's connections (false without a library type).
bool TerminalPinsMatch(const plan::TKvnSymbolConnPointList& APins, const TDBPins* ADBPins,
                       const std::optional<std::vector<TLibTypePin>>& ALibPins);
// The terminal's article in the database with its symbol file (and pin data with DBPinData),
// and every pin found there.
bool TerminalPinsMatchDatabase(plan::TPlanHost& ADest, int32_t ADestProject, TKvnSymbol& ATerminal,
                               const TConfigPirrow& AConfig, const TGenerationContext& AContext);
// The terminals of ASymbols whose pins match the database: they are placed from it as they are
// and merged without a shared pin. Only when terminals come from the database.
std::vector<const TKvnSymbol*> CollectDatabaseTerminals(plan::TPlanHost& ADest,
                                                        int32_t ADestProject,
                                                        const TKvnSymbolList& ASymbols,
                                                        const TConfigPirrow& AConfig,
                                                        const TGenerationContext& AContext);

} // namespace connplan
