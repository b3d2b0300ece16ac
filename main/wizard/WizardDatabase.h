#pragma once

// The wizard's reads and writes of the component database, all through the database library.

#include "platform/rtl/Types.h"
#include "wizard/CompSymbolSyntax.h"
#include "wizard/WizardComponent.h"

#include <QStringList>

class TDrawing;

// A language text with its "%s" places filled in order.
String WizardFormat(int AId, const QStringList& AArgs);

// The one message routine of the wizard: shown in the program's message box, or with AShow off
// only collected (never shown).
void ShowWizardMessage(const String& AText, Byte ADlgType, bool AShow);
// The texts collected with the show flag off, oldest first.
QStringList& WizardCollectedMessages();

// "TRUE" in any case or "1" is true.
bool TextToBool(const String& AText);
String BoolToText(bool AValue);

// The pin field text of the component: "#" and links - 1 for jumpers, the first entry's pins
// for cables, the entries' pins joined by ";", or the record's own text when it is kept.
String ComponentPinText(const TMyComponent& AComponent);

// One field-view entry per field of the view: size, type and browse button from the table.
void BuildFieldViewEntries(TMyComponent& AComponent, const TMyDBObject& ADB);
// The current record's values into the field view; AMarkActive: an entry with a value (every
// entry in mode Edit) is written back.
void FieldViewFromRecord(TMyComponent& AComponent, bool AMarkActive, TWizardMode AMode);

// Fills the component from the article's record, which the caller made current: reference id,
// symbols with their pins, manufacturer, mechanical symbols and the field view. AKeepPins: the
// record's pin text is written back unchanged unless the pins are changed.
void LoadComponentRecord(TMyComponent& AComponent, const TMyDBObject& ADB, const String& AArticle,
                         bool AKeepPins, const TLibSymbolLookup& ALookup);
// "#n" gives n + 1 links, anything else 1.
int JumperLinksFromPinText(const String& APinText);
// "IGNORE" and "(IGNORE)" in any case.
bool IsIgnoreText(const String& AText);
// The mechanical records of a mechanical-symbol text.
void FillMecTypeList(TMyComponent& AComponent, const String& AText);

// One value for one field of the record.
struct TFieldWrite {
    String Field;
    String Value;
};

// What a value does not fit into: empty when it fits the field's type and size.
String CheckFieldValue(const TMyDBObject& ADB, const String& AField, const String& AValue);

struct TUpdateResult {
    bool Written = false;
    // One line per refused value or failed step, naming the field and the value.
    QStringList Errors;
    // The long texts moved to files, with the folder.
    String SymbolFile, PinFile;
};

// Symbol and pin texts longer than their fields go to files of the database library folder
// (pins only with APinsMayMove) and their writes become the "FILE=" references; every value is
// checked against its field first. On failure AResult.Errors names field and value and the files
// made are removed again.
bool PrepareFieldWrites(const TMyDBObject& ADB, const String& ACompName, bool APinsMayMove,
                        std::vector<TFieldWrite>& AWrites, TUpdateResult& AResult);
// Removes the files PrepareFieldWrites made.
void DropFieldFiles(TUpdateResult& AResult);

// Writes the component as one record (modes New, Copy of and Edit). Every value is checked
// against its field first; nothing is written or posted unless all fit, and a failing write or
// post drops the record's pending changes. ACopyOfArticle names the record copied in Copy of,
// ATypeText the type to store. With AOpenEditor the library's record editor opens after posting.
TUpdateResult UpdateDatabase(TMyComponent& AComponent, const TMyDBObject& ADB, TWizardMode AMode,
                             const String& ACopyOfArticle, const String& ATypeText,
                             bool AOpenEditor);
// The project's save password asked (refused: box 4196 + 4194, false); true without a project.
bool ProjectUpdateAllowed(TDrawing* ADrawing);
// The same with the project's save password asked first (refused: box 4196 + 4194, nothing
// written).
TUpdateResult UpdateDatabaseForProject(TDrawing* ADrawing, TMyComponent& AComponent,
                                       const TMyDBObject& ADB, TWizardMode AMode,
                                       const String& ACopyOfArticle, const String& ATypeText,
                                       bool AOpenEditor);

// Every non-empty value of a field in the table, ascending; the field must be one of the
// table's. Raises on a database failure.
QStringList DistinctFieldValues(const TMyDBObject& ADB, const String& AField);
// The field's name as the table spells it; empty when the table has no such field.
String TableFieldName(const TMyDBObject& ADB, const String& AField);
