#pragma once

// The multiple-edit page's rules without a window: filter lines, the query they make (fields
// only from the table's field list, every value bound), the advanced condition's grammar, the
// articles found and the update of all of them.

#include "platform/rtl/Types.h"
#include "wizard/WizardComponent.h"

#include <QStringList>
#include <QVariantList>

#include <functional>

class QSqlQueryModel;

inline constexpr int FilterOperatorCount = 12;
// The operator texts, in the order of their conditions (the language's texts 4294 to 4305).
QStringList FilterOperatorTexts();
// -1 when the text is none of the twelve.
int FilterOperatorIndex(const String& AText);

struct TFilterLine {
    String Field, Operator, Value;
};
// '"' field '" ' operator ' "' value '"'.
String FilterLineText(const TFilterLine& ALine);
TFilterLine ParseFilterLine(const String& ALine);
// The type field equal to nothing.
String DefaultFilterLine(const TMyDBObject& ADB);

// A condition ready to run: its SQL with "?" places, their values in order, and the text the
// user reads (and may edit in the advanced memo). Error names what makes it unusable.
struct TFilterQuery {
    String Where;
    QVariantList Values;
    String Shown;
    String Error;
};

// The condition of the lines; lines whose operator is none of the twelve leave the list, and an
// empty list gets the default line (and no condition).
TFilterQuery BuildFilterQuery(const TMyDBObject& ADB, QStringList& ALines);
// The advanced memo's text: fields, the operators = <> != < <= > >= LIKE and NOT LIKE, quoted
// texts and numbers, AND, OR, NOT and parentheses; anything else is refused, Error naming the
// first token not understood.
TFilterQuery ParseAdvancedCondition(const TMyDBObject& ADB, const String& AText);

// "SELECT * FROM " + table, with " WHERE " + the condition when there is one (as shown).
String FilterQueryText(const TMyDBObject& ADB, const TFilterQuery& AQuery);

// Runs the query on the database library's connection: the number of records, and with AModel
// its records for the grid. False with AError set when the database refuses it.
bool RunFilter(const TMyDBObject& ADB, const TFilterQuery& AQuery, QSqlQueryModel* AModel,
               int& ACount, String& AError);
// The article of every record found, in query order.
bool FilteredArticles(const TMyDBObject& ADB, const TFilterQuery& AQuery, QStringList& AArticles,
                      String& AError);

// What the user took up on the build pages: only these parts are written into every article.
struct TActiveParts {
    bool Symbols = false;
    bool Kind = false;
    bool RefId = false;
    // The mechanical text, also the cable, jumper, wire and tray values it carries.
    bool Mecs = false;
};
struct TSeveralUpdateResult {
    QStringList Written, Failed;
    // Values that fit no record: nothing is written then.
    QStringList Errors;
    // The long texts moved to files, with the folder.
    String SymbolFile, PinFile;
};
// Writes the active parts, the other-symbol and single-line/panel records whose value is shared
// and the field view's shared entries into every article of the component's list.
TSeveralUpdateResult UpdateSeveralArticles(TMyComponent& AComponent, const TMyDBObject& ADB,
                                           const TActiveParts& AParts,
                                           const std::function<void(int, int)>& AProgress = {});
