#pragma once
// The settings every plan kind shares; the plan kinds' configurations derive from it.

#include "tools/toolclient/Criteria.h"
#include "tools/toolkit/UICBase.h"

#include "platform/rtl/Classes.h"

#include <memory>

namespace plan {

enum TDiagramType : uint8_t {
    dtUninitialized,
    dtCableDiagram,
    dtTermDiagram,
    dtTermDiagramCableNotation,
    dtPirrow
};

// The generation thread class a configuration is drawn by; the plan kinds register its maker.
enum class TDiagramClass : uint8_t {
    CableDiagram,
    Ostrell,
    ConnectionPlan
};

// The terminal symbol of new settings and the terminal-symbol choices every plan kind offers:
// symbols of the shipped library, named without folder (found there when a run starts).
inline constexpr const char* ShippedTerminalSymbol = "IEC_X.SYM";
inline constexpr const char* ShippedTerminalSymbols = "IEC_X.SYM,IEC_X_PE.SYM";
// The shipped library's title block: the first page header of new cable and terminal plan
// settings, named without folder.
inline constexpr const char* ShippedPageHeader = "TITLE_A3.SYM";

struct TSymbolTextsVisible {
    bool TermName = false, TermFunction = false, TermType = false, TermArticle = false;
    bool TermConnName = false, TermConnFunction = false, TermConnDescription = false;
    bool TermConnLabel = false;
    bool SymName = false, SymFunction = false, SymArticle = false, SymType = false;
    bool SymConnName = false, SymConnFunction = false, SymConnFunctionOnPLCs = false;
    bool SymConnDescription = false, SymConnArticle = false, SymConnLabel = false;
    bool ShowTermNameOnceOnly = false;
    bool CableName = false, CableFunction = false, CableArticle = false, CableType = false;
    bool VisibilityAsInProject = false;
    bool operator==(const TSymbolTextsVisible&) const = default;
};

class TCommonConfig : public TUICConfig {
public:
    // Makes AInifilename a UTF-16 file (an empty one when missing) before anything reads it.
    explicit TCommonConfig(const String& AInifilename);
    ~TCommonConfig() override = default;
    TCommonConfig(const TCommonConfig&) = delete;
    TCommonConfig& operator=(const TCommonConfig&) = delete;

    // A configuration of the same class with the same values.
    virtual std::unique_ptr<TCommonConfig> Copy() const = 0;
    virtual TDiagramClass GetDiagramClass() const = 0;
    // Everything but TerminalSymbolfile and ModuleVersion.
    virtual void Assign(const TCommonConfig& ASource);
    void AssignTo(TCommonConfig& ATarget) const { ATarget.Assign(*this); }

    // Absent after an Assign from a configuration without one.
    TStringList* IncludedKvnItems() const { return FIncludedKvnItems.get(); }
    TStringList* IgnoredKvnItems() const { return FIgnoredKvnItems.get(); }

    String ModuleVersion;
    int32_t Snap = 0;
    TDiagramType DiagramType = dtUninitialized;
    String PageTitle;
    bool TopToBottom = false;
    int32_t HorMargin = 0, TopMargin = 0, BottomMargin = 0;
    String PageHeader1, PageHeader2;
    TSymbolTextsVisible SymbolTextsVisible;
    String NewProjectName, NewProjectFilename;
    String Inifilename;
    String SymbolSubstFile;
    String TerminalSymbolfile;
    TCriteriasRec CableCriterias, TermCriterias, ComponentCriterias;
    bool SetPageRefDes = false;
    uint8_t PrimSortOrder = 0, SecSortOrder = 0;
    bool SortWithinSymbol = false;
    bool CenterOnPage = false;
    bool AllowPinSwopTerminals = false;
    bool StandardSorted = true;

private:
    std::unique_ptr<TStringList> FIncludedKvnItems;
    std::unique_ptr<TStringList> FIgnoredKvnItems;
};

} // namespace plan
