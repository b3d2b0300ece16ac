#pragma once

// The values of the kind pages that need no window: numbers typed with either decimal
// separator, the mechanical-type texts of cables, wires, trays and jumpers and how they read
// back, the mechanical-symbol field text, and the conductor files of cables.

#include "platform/rtl/Types.h"
#include "wizard/WizardComponent.h"

#include <QStringList>

#include <vector>

class TMyDBObject;

// Every "." or "," that is not the program's decimal separator becomes it.
String LocalizeDecimalSeparator(const String& AText);
// A number typed on a wizard page (either separator); an empty text is none.
bool WizardNumber(const String& AText, double& AValue);

// "#R" + radius in mm + "mm" of a diameter (AInch: the diameter is in inch); false when the
// text is no number. ADiameter gets the diameter formatted.
bool RadiusMecType(const String& ADiameter, bool AInch, String& AMecType, String& ADiameterOut);
// "#X" + width + unit + "Y" + height + unit; false when either is no number.
bool WireTrayMecType(const String& AWidth, const String& AHeight, const String& AUnit,
                     String& AMecType);
// "#X" + the distance in mm + "mm" (AInch: typed in inch).
String JumperMecType(const String& ADistance, bool AInch);

// The shown distance of a jumper's "#X" text in the program's unit. AUnitIndex becomes 1 (inch)
// or 0 (mm) when the text carries a unit, else stays.
String JumperDistanceFromMecType(const String& AText, bool AProgramInch, int& AUnitIndex);
// The same for the diameter of a "#R" radius text (doubled).
String DiameterFromMecType(const String& AText, bool AProgramInch, int& AUnitIndex);
// "#X" width unit "Y" height unit taken apart; false unless all three are there.
bool SplitWireTrayMecType(const String& AText, String& AWidth, String& AUnit, String& AHeight);

// The entry of a mechanical record in the field: the file name without folder and extension
// ("#" geometry texts whole), "§" and the state when above 0.
String MecFieldEntry(const TArrayOfMecSymbols& ARecord);
// The mechanical-symbol field text of the mechanical records; "(IGNORE)" without any.
String MecFieldText(const std::vector<TArrayOfMecSymbols>& ARecords);
// What the mechanical-symbol field of the component receives, by kind (a jumper's distance in
// the unit its flag says).
String MecTypeForDatabase(const TMyComponent& AComponent);
// The same, false when a wire or tray without a valid size keeps the stored value.
bool MecTextToWrite(const TMyComponent& AComponent, String& AText);
// The records of a mechanical-symbol field text; for kinds with pages of their own only the
// first entry, whose values go into the component (distance, diameter, tray sizes).
void ReadMecFieldText(TMyComponent& AComponent, const String& AText, bool AProgramInch);

// ---- Conductor files ----------------------------------------------------------------------

enum TConductorMethod {
    cm_Colors,
    cm_Numbers,
    cm_FreeTexts
};

inline const QString NumbersConductorFile = QStringLiteral("KVNcableNO.cbl");

// The 13 colour codes of IEC 60757.
QStringList DefaultConductorColors();
// The codes of a colour file, one per line; the default codes when it is missing, unreadable or
// holds none.
QStringList LoadConductorColors(const String& APath);

struct TConductorFile {
    String FileName;
    QStringList Lines;
    bool Valid = false;
};

// Every "*.cbl" of the folder (a file that cannot be read stays, not valid).
std::vector<TConductorFile> LoadConductorFiles(const String& AFolder);
// The lines of a conductor file in the program's code page; false when it cannot be read.
bool ReadConductorFile(const String& APath, QStringList& ALines);
// The first valid file whose first lines are the cells exactly; empty when none is.
String FindMatchingConductorFile(const std::vector<TConductorFile>& AFiles,
                                 const QStringList& ACells);
// ABase + ".cbl", else ABase + 1, 2, ... + ".cbl": the first the folder does not hold.
String NextFreeConductorFileName(const String& AFolder, const String& ABase);
// Writes the cells as a new file of the folder (named by the method) and lists it; the name, or
// empty with AError set.
String SaveNewConductorFile(const String& AFolder, TConductorMethod AMethod,
                            const QStringList& ACells, std::vector<TConductorFile>& AFiles,
                            String& AError);
// The numbers file, written when the folder lacks it; false with AError naming its path.
bool EnsureNumbersConductorFile(const String& AFolder, String& AError);
// The conductor count a typed text gives (1 to 200); false when it is not all digits.
bool ConductorCountOfText(const String& AText, int& ACount);

// What a cable's pin text refers to: "FILE=" name "," count.
struct TConductorReference {
    bool Recognised = false;
    TConductorMethod Method = cm_Colors;
    int Count = 0;
    String FileName;
};
TConductorReference ConductorReferenceOfPinText(const String& AText);
