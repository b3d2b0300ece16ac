#pragma once
// The selection criteria of the plan programs: a field of a symbol or a pin, a comparison, a
// text and a case flag, joined all with "and" or all with "or".

#include "platform/rtl/Types.h"

#include <array>
#include <vector>

// The plan programs' own: the main program's list criteria bear the same names.
namespace plan {

enum TCriteriaField {
    cf_None,
    cf_name,
    cf_type,
    cf_article,
    cf_function,
    cf_refdes,
    cfc_name,
    cfc_function,
    cfc_label,
    cfc_descr
};
inline constexpr int CriteriaFieldCount = 10;

enum TOperator {
    opNone,
    opEqual,
    opNotEqual,
    opGreaterThan,
    opSmallerThan
};

struct TCriteria {
    TCriteriaField Field = cf_None;
    TOperator Operator = opNone;
    String Text;
    bool CaseSensitive = false;
    bool operator==(const TCriteria&) const = default;
};
using TCriterias = std::vector<TCriteria>;

struct TCriteriasRec {
    TCriterias Criterias;
    bool CriteriasOR = false;
};

// "=", "<>", ">", "<"; empty for opNone.
String OperatorText(TOperator AOperator);
// The operator of a text; opNone when none has it.
TOperator OperatorOfText(const String& AText);
// The display texts of the fields in the form name|hint: a blank for cf_None, tool texts 1456 to
// 1464 for the others; "Missing language string (CriteriaField)" when one is missing.
std::array<String, CriteriaFieldCount> CriteriaFieldTexts();

} // namespace plan
