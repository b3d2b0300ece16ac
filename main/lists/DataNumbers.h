#pragma once

// The vocabulary of data-field numbers beside the evaluator's code table (DataLink.h): the
// categories by range, the fixed numbers of each category in pick-list order with their
// captions, the named numbers, the pre-text suffixes, and the option controls of each number as
// a plain state (which group items and check boxes a number shows, and how they map to and from
// the option byte and the included aspects). The widgets that show that state are lists_gui's.

#include "model/CompTexts.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <array>
#include <memory>
#include <vector>

enum class TDataNoCategory {
    None,
    System,  // 1-9
    Project, // 10-19, 380-399
    Page,    // 20-39, 310-329
    Index,   // 40-59
    Part,    // 60-99
    Term,    // 100-149
    Cable,   // 150-199
    PLC,     // 200-249
    Net,     // the net-list numbers
    Symbol,  // 300-309
    Conns,   // 330-341
    Line     // 400-409
};

TDataNoCategory DataNoCategory(Integer ADataNo);

// One entry of a pick list: the caption (its language text, hint after "|" included) and the
// number.
struct TDataNoItem {
    String Text;
    Integer DataNo = 0;
};
using TDataNoItems = std::vector<TDataNoItem>;

// Append a category's fixed numbers in pick order; captions and program-type conditions are read
// at each call.
void AddSystemDataFieldCodes(TDataNoItems& AList);
void AddProjectDataFieldCodes(TDataNoItems& AList);
void AddPageDataFieldCodes(TDataNoItems& AList);
void AddIndexDataFieldCodes(TDataNoItems& AList);
void AddPartListDataFieldCodes(TDataNoItems& AList);
void AddTermListDataFieldCodes(TDataNoItems& AList);
void AddCableListDataFieldCodes(TDataNoItems& AList);
void AddPLCListDataFieldCodes(TDataNoItems& AList);
void AddNetListDataFieldCodes(TDataNoItems& AList);
void AddConnsListDataFieldCodes(TDataNoItems& AList);

// What lists show of a caption: the part before the first "|"; the hint: the part after it.
String DataNoLabel(const String& AText);
String DataNoHint(const String& AText);

// Numbers whose name (TheText) is a project, page, database, symbol or line data field name.
bool IsNamedDataNo(Integer ADataNo);
// 18, 38, 51: the pre-text carries "%[F:" + field + "(n)]"; 14: "%[R:" + range + "]".
bool DataNoTakesLinkField(Integer ADataNo);
bool DataNoTakesRange(Integer ADataNo);

// ---- option controls

// Who shows the controls: the program type and where.
struct TDataNoOptionContext {
    int ProgramType = 0;
    bool Placing = false;
    bool InchMode = false;
};

struct TOptionGroupState {
    String Caption;
    QStringList Items;
    int ItemIndex = -1;
};

// Where a visible check box stands: in the stack (Slot counts from the top), at a fixed 73
// pixels from the panel top, or where the next button of Options2RadioGrp would stand.
enum class TOptionCheckPlace {
    Stacked,
    Fixed73,
    BelowGroup2
};

struct TOptionCheckState {
    bool Visible = false;
    bool Checked = false;
    String Caption;
    String Hint;
    TOptionCheckPlace Place = TOptionCheckPlace::Stacked;
    int Slot = 0;
};

// Options1RadioGrp, Options2RadioGrp and Option1Chk .. Option5Chk of one number.
struct TDataNoOptionState {
    Integer DataNo = 0;
    TOptionGroupState Group1;
    TOptionGroupState Group2;
    std::array<TOptionCheckState, 5> Checks;
    // 69, 89, 179: the number Options2RadioGrp remembers in its tag (0 otherwise).
    Integer Group2Tag = 0;
};

struct TDataNoOptions {
    Byte Options = 0;
    std::unique_ptr<TDfOptions> OptionsEx;
};

// The controls of ADataNo set up from an option byte and aspects (none: an empty set).
TDataNoOptionState SetupDataNoOptions(const TDataNoOptionContext& AContext, Integer ADataNo,
                                      Byte AOptions, const TDfOptions* AOptionsEx);
// The option byte and a new aspect-options object read from the controls of the number's row;
// a number without a row gives 0 and an empty set.
TDataNoOptions ReadDataNoOptions(const TDataNoOptionContext& AContext,
                                 const TDataNoOptionState& AState);
// After a click on Options2RadioGrp: the quantity box's caption and visibility follow the item.
void UpdateQuantityOption(TDataNoOptionState& AState);
// The language texts the option controls of every number use (for the text table's check).
std::vector<Word> DataNoOptionTextNumbers();
