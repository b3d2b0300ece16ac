#pragma once

// The parts of a project as files for outside ordering and calculation systems: the wholesalers'
// order files (".LPH" and ".DAT" records) and the calculation export of the parts lists
// (".STL"). The record layouts are fixed by those systems; the dialogs only collect the choices.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <vector>

class TDocPage;
class TDocWindow;

// ---- order files

enum class TOrderKind {
    LP = 0,
    Solar = 1
};

struct TOrderLine {
    String Article;
    double Quantity = 0;
};

struct TOrderChoices {
    TOrderKind Kind = TOrderKind::LP;
    // The LP reference or the Solar order title.
    String Reference;
    // How many of the plant are ordered, 1 to 999.
    int Number = 1;
    // Solar only: seven characters.
    String Account;
};

// The export folder joined with the project file's name and ".LPH" or ".DAT".
String OrderFileName(TOrderKind AKind, const String& AFolder, const String& AProjectFile);
// The reference proposed: the project title, or "<program title> ordre".
String OrderReference(const String& AProjectTitle);
// The components of the project with article and quantity: the parts-list rows, or with
// ASimple the simple parts list.
std::vector<TOrderLine> OrderLines(TDocWindow& AWindow, bool ASimple);
// The file text. Lines whose article or quantity the fixed fields would cut are listed in
// ARefused ("article (quantity)") and the text is then empty: a cut field orders another part.
String FormatOrderFile(const TOrderChoices& AChoices, const std::vector<TOrderLine>& ALines,
                       QStringList& ARefused);
// Checks the choices, formats and writes; false after showing why (the dialog stays open).
bool WriteOrderFile(const String& AFileName, const TOrderChoices& AChoices,
                    const std::vector<TOrderLine>& ALines);

// ---- calculation export

struct TCalculationList {
    TDocPage* Page = nullptr;
    String Id;
    String Database;
    String Text;
};

// The project file's name without extension, cut to four characters.
String CalculationCaseNumber(const String& AProjectFile);
// The project title, or "<program title> eksport".
String CalculationCaseText(const String& AProjectTitle);
// Row n (from 1) right-aligned in four characters, blanks of the first three places made 0, 1, 0.
String CalculationListId(int ARow);
// The first pages of the project's parts lists, in page order, with their grid texts.
std::vector<TCalculationList> FindCalculationLists(TDocWindow& AWindow);
// The lines of one parts list: article, quantity, function.
struct TCalculationLine {
    String Article;
    double Quantity = 0;
    String Function;
};
std::vector<TCalculationLine> CalculationLines(TDocWindow& AWindow, TDocPage& AFirstPage);
// The ".STL" text; inner double quotes are doubled, quantities have two decimals with the
// user's decimal separator.
String FormatCalculationFile(const String& ACaseNumber, const String& ACaseText,
                             const std::vector<TCalculationList>& ALists,
                             const std::vector<std::vector<TCalculationLine>>& ALines);
// Finds the lists and their lines and writes the file; false after showing the error.
bool WriteCalculationFile(TDocWindow& AWindow, const String& AFileName, const String& ACaseNumber,
                          const String& ACaseText, const std::vector<TCalculationList>& ALists);
