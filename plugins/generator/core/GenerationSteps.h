#pragma once
// The steps of a generation that work on the open project page by page: where a template file
// is, inserting its pages with their variables, and what runs after the last row.

#include "platform/rtl/Types.h"

#include <functional>

class IProgressManager;
class TAliases;
class TConfigGeneration;
class TKvn;
class TPreview;
class TStrings;
class TTagListRows;

enum : int {
    pfChapterPage = 13,
    pfTerminalPlan = 11,
    pfCablePlan = 12,
    pfConnectionPlan = 14
};

// The template's full path: a path with a drive as it is; else under the base folder; else
// macros and a leading alias expanded and looked for in each alias folder. A name without
// extension is looked for as ".PRO", then ".STD", and becomes ".PRO" when neither exists.
String ResolveTemplatePath(const String& baseDir, const String& name, const TAliases& aliases);
// The same for a row of the rows, with their base folder and aliases; a relative name that these
// find nowhere is looked for beside the definition file the rows were read from.
String ResolveTemplatePath(const TTagListRows& rows, const String& name);

// The pairs crossing as one array, sorted by name in natural order.
bool WriteVariables(TKvn& kvn, int page, int group, const TStrings* tags);

// Inserts the template's pages at position and fills the variables of the page that received
// them; answers the pages added. Warnings go to the preview at row.
int InsertTemplatePages(TKvn& kvn, TPreview& preview, int row, int position, bool keepPageNumbers,
                        const TConfigGeneration& config, const TStrings* tags,
                        const String& templatePath, const String& chapter,
                        const String& pageNumber);

// Names of tags with a non-blank value that the page's list lacks (without case); first only.
String FirstMissingVariable(const TStrings* tags, const TStrings* pageTags);

// Database update, PLC synchronisation, hiding unreferenced symbols, the plan programs, the
// lists and finally "SysCmd" = "AfterProjectGeneration".
void AfterGenerationSteps(TKvn& kvn, const TConfigGeneration& config, IProgressManager* progress);

// Runs the plan programs the project's page functions ask for and waits for each process it
// started; a cancel of the progress stops the wait. A program not in the program folder is
// skipped with one log line.
void UpdateGraphicalPlans(TKvn& kvn, IProgressManager* progress);
// Where the plan programs are looked for (the program folder unless set).
void SetPlanProgramFolder(const String& folder);

// Points the explorer window at the template's folder (its root too when the path lies
// outside it).
void PointExplorerWindow(TKvn& kvn, const String& templatePath);

// Hourglass here and in the main program, or back to normal.
void SetBusyCursor(TKvn& kvn, bool busy);
