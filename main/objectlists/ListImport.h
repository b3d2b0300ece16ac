#pragma once

// Component and part lists read from outside files (separated text, workbooks, the program's XML
// list files) as rows of cells, with the import definition that says which column is what.

#include "designations/RefIDStrings.h"
#include "platform/rtl/Types.h"

#include <QChar>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TCompData;
class TCriterias;
class TDocPage;
class TDrawing;
class TDocWindow;

namespace listimport {

enum TUsedView : Byte {
    vs_Vacant = 0,
    vs_PartLy = 1,
    vs_Taken = 2
};
// A set of statuses: bit 1 vacant, 2 partly, 4 taken.
using TViewStatus = Byte;
constexpr TViewStatus ViewBit(TUsedView AView)
{
    return TViewStatus(1u << AView);
}
constexpr TViewStatus vs_All = 7;

enum TLoadListWinMode {
    lm_FromFile = 0,
    lm_FromMechPage = 1,
    lm_MechPlace = 2,
    lm_FromDiaPages = 3
};

enum TListFileKind {
    lk_Text,
    lk_Spreadsheet,
    lk_XML
};
// The project's reference-designation syntax, the default one without a project.
TRefIDSyntax ListSyntax(const TDrawing* ADrawing);

// ".XLS" and ".XLSX" are workbooks, ".XML" list files, everything else text (case ignored).
TListFileKind ListFileKindOf(const String& AFileName);

// One row: its cells in column order and what matching found.
struct TListRow {
    QStringList Cells;
    TUsedView Status = vs_Vacant;
    // Part lists: the count pair. Kept as two integers, so quantities of any size stay whole.
    bool HasCount = false;
    int Required = 0;
    int StillToPlace = 0;
    // Rows made from the project: the main group index (or the section number of a sub-drawing
    // row) and the page of a sub-drawing row.
    Integer GroupIndex = 0;
    TDocPage* SectionPage = nullptr;
    // Rows of a layout page's load list: the component (held by the window's load list) and the
    // accessory the row stands for, -1 for the component itself.
    TCompData* Component = nullptr;
    int AccessoryIndex = -1;
};
using TImportRows = std::vector<TListRow>;

// The cell, or empty when the column is negative or not in the row.
String GetRowCell(const TListRow& ARow, int ACol);

// Which column holds which property, whether text and XML files have a header row, and the row
// filter. The start values are those of a missing definition file.
struct TListDefinition {
    TListDefinition();
    ~TListDefinition();
    TListDefinition(TListDefinition&&) noexcept;
    TListDefinition& operator=(TListDefinition&&) noexcept;

    int NumbCol = 0;
    int NameCol = 0;
    int OrgArtCol = -1;
    int TypeCol = -1;
    int FuncCol = -1;
    bool WithHeader = false;
    QChar SepChar = u';';
    // Nil without criteria.
    std::unique_ptr<TCriterias> Criterias;
};

// The definition file: a blank name is "ReadComp.ini" (component lists) or "ReadPart.ini"; a
// name without folder is looked for in the settings folder, then the program folder. Empty when
// there is none.
String FindListDefinition(const String& AName, bool ACompList);
// Reads the file into ADefinition (start values when there is no file).
void ReadListDefinition(const String& AFileName, TListDefinition& ADefinition);

// What an XML list file says beyond its rows: (name, value) pairs of the project properties and
// of the folder set-up, and the column captions.
struct TXmlListExtras {
    QList<std::pair<String, String>> ProjectProperties;
    QList<std::pair<String, String>> PathSetup;
    QStringList ColumnCaptions;
};

// The result of reading a list file.
struct TListReadResult {
    TImportRows Rows;
    // Set when the reading was stopped by an error (the message was shown): the window is not
    // opened then; the rows read before it stay.
    bool ImportError = false;
    // The article column in use (the definition's, or the one added from the types).
    int ArtCol = -1;
    // Rows whose quantity cell holds no number: file row from 1, ": " and the row's cells.
    QStringList ErrorLines;
    TXmlListExtras Xml;
};

// Reads AFileName by its kind into rows as the definition says. Errors are reported through the
// message boxes naming the file or row. ADrawing (may be nil) gives the designation syntax and
// the database for articles from types.
TListReadResult ReadListFileRows(const String& AFileName, const TListDefinition& ADefinition,
                                 bool ACompList, const TDrawing* ADrawing);

// The message that lists the rows without a readable quantity (nothing without error lines).
void ReportQuantityErrors(const TListReadResult& AResult, const TListDefinition& ADefinition,
                          TListFileKind AKind);

// Reads the header and rows of an XML list file. Raises EListImportError with the text number of
// the fault (2738 wrong root, 2742 no rows, 2740 a row without cells).
struct TXmlListFile {
    TXmlListExtras Extras;
    // Each row's attribute values in document order.
    QList<QStringList> Rows;
};
TXmlListFile ReadXmlListFile(const QByteArray& AData);

class EListImportError : public std::exception {
public:
    EListImportError(Word ATextNo, String AArgument = {})
        : TextNo(ATextNo), Argument(std::move(AArgument))
    {}
    const char* what() const noexcept override { return "list import error"; }
    Word TextNo;
    String Argument;
};

// The sub-drawing file the component database gives the article; empty when there is none or
// the database is not loaded.
String SubDrawingOfArticle(const String& AArticle);

// The project properties of an XML list file applied to the project as one undo step of the
// window, after the user agreed: "TITLE"/"TITEL" sets the title (and ends the applying), any other
// name the project data field of that name (added when missing). False when nothing changed.
bool ApplyXmlProjectProperties(TDocWindow& AWindow,
                               const QList<std::pair<String, String>>& AProperties);
// Where an accepted folder of a list file goes ("PDF": the main window's PDF folder, "PROJECT":
// its project-folder override). Filled by the main window; absent, the folders are dropped.
using TListImportFolderHook = std::function<void(const String& AName, const String& AFolder)>;
void SetListImportFolderHook(TListImportFolderHook AHook);
bool HasListImportFolderHook();
void ApplyListImportFolder(const String& AName, const String& AFolder);

// The folders of a list file's "PATHSETUP" ("PDF" and "PROJECT") that exist and can be written;
// each refused one is reported by name.
QList<std::pair<String, String>> AcceptedPathSetup(const QList<std::pair<String, String>>& APaths);

} // namespace listimport
