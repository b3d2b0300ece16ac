#pragma once
// Component selection: the criteria lists of the settings files, criteria matching over symbol
// handles, the included and ignored names, and the common designation of a set of symbols.

#include "tools/toolclient/Criteria.h"

#include "plugins/base/RefDes.h"

#include <array>
#include <cstdint>
#include <vector>

class TCustomIniFile;
class TKvn;
class TStrings;

namespace kvn {
struct IKvnDocument;
}

namespace plan {

class TKvnSymbolList;

// "NONE", "T.name" ... "C.descr." and "", "=", "<>", ">", "<".
String CriteriaFieldName(TCriteriaField AField);
String CriteriaOperatorName(TOperator AOperator);

// Keys "Criteria1", "Criteria2" ...: the defaults when the first is missing, none when it is
// empty.
TCriterias ReadCriteriasFromIni(TCustomIniFile& AIni, const String& ASection,
                                const TCriterias& ADefault);
void WriteCriteriasToIni(TCustomIniFile& AIni, const String& ASection,
                         const TCriterias& ACriterias);

// "=" and "<>": a file-name mask ("*", "?", "[set]"), letter case ignored; ">" and "<" by natural
// order against the text without its wildcards. Not case-sensitive: the value is upper-cased (the
// criterion text is expected upper-cased already).
bool MatchText(const String& AValue, const String& ACriteriaText, bool ACaseSensitive,
               TOperator AOperator);

class TMatchCriterias {
public:
    // Works on a copy: the caller's criteria keep their letter case.
    TMatchCriterias(const TCriterias& ACriterias, bool ACriteriaOr);
    const TCriterias& Criterias() const { return FCriterias; }
    bool MatchSymbol(TKvn& AKvn, int APage, int32_t AHandle, const TCriteria& ACriteria) const;
    bool MatchConnections(TKvn& AKvn, int APage, int32_t AHandle, const TCriteria& ACriteria) const;
    // Or-joined: one entry per criterion and handle (0 where it fails); and-joined: the handles
    // that pass all. With AZeroHandles the list keeps its length, failing places 0. Each
    // criterion's texts are read for all handles in one run.
    void FilterSymbols(TKvn& AKvn, std::vector<int32_t>& AHandles, bool AZeroHandles) const;

private:
    // Per handle whether it passes the criterion.
    std::vector<bool> MatchAll(TKvn& AKvn, const std::vector<int32_t>& AHandles,
                               const TCriteria& ACriteria) const;
    TCriterias FCriterias;
    bool FCriteriaOr;
};

// Ignored names first (they win over included ones), then the criteria; full names from ADoc,
// over the bus from project AProject (0: the active one).
void FilterSymbolHandles(TKvn& AKvn, kvn::IKvnDocument* ADoc, std::vector<int32_t>& AHandles,
                         const TCriteriasRec& ACriterias, const TStrings* AIgnored,
                         const TStrings* AIncluded, bool AZeroHandles, int32_t AProject = 0);

struct TRefIDCount {
    TRefDes RefID;
    std::array<int32_t, 3> AspectCount{};
    void Clear() { *this = TRefIDCount(); }
};

// Each aspect's most frequent value; terminals of one full name counted once.
TRefDes CommonRefDesOfSymbols(const TKvnSymbolList& ASymbols);

} // namespace plan
