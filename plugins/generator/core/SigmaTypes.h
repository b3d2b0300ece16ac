#pragma once
// The resource XML list of an outside configuration program, as the generator reads it: build
// data, project data, report variables, the structure description and one item with its
// headings and components. Children are addressed by position, so the document must be parsed
// without whitespace-only text nodes (comments and instructions count as nodes).

#include "platform/rtl/Types.h"

#include <QStringList>

#include <vector>

class QDomDocument;

using TArofStr = QStringList;

struct TBuildInfo {
    String DateTime;
    String SigmaLanguage;
    String BuildNumber;
    String SigmaVersion;
    String WindowsUser;
};

struct TProjectInfo {
    QStringList Data;
    TArofStr DataValues;
};

struct TReportVariables {
    String Name;
    String Value;
};

struct TFilters {
    String Filter;
    String Op;
};

struct TStructure {
    String HeadingLevel;
    String SubItemType;
    String ItemType;
    String CustomFieldId;
    String TreeCompIndex;
    String Value;
    std::vector<TFilters> FilterValues;
};

struct TCategories {
    String Name;
    String MatName;
    String MatNumber;
    // The template file, "~" for a sub template, then the tag values.
    TArofStr TheValues;
    // Name/value pairs of the tag values: "1", third value, "2", fourth value, ...
    TArofStr CutOutValues;
};

struct TCustomFieldComp {
    String Name;
    String Number;
    TCategories Categories;
};

struct THeading2 {
    String Name;
    String Number;
    std::vector<TCustomFieldComp> CustomFieldComp;
};

struct TItemStructure {
    String Name;
    String Number;
    std::vector<THeading2> Head2;
};

class TSigma {
public:
    explicit TSigma(const String& fileName) : fFileName(fileName) {}

    String fFileName;
    TBuildInfo BuildInfo;
    TProjectInfo ProjectInfo;
    std::vector<TReportVariables> ReportVariables;
    std::vector<TStructure> Structure;
    TItemStructure ItemStructure;
};

// Frees the current list and reads the document (its root already checked) into a new one.
// On failure no list is current and error holds the reason, empty where the layout is merely
// incomplete; an element that holds elements where a text belongs names the file and element.
bool LoadSigmaDocument(const String& fileName, const QDomDocument& document, String& error);
// The current list, null when none.
TSigma* GetSigma();
void FreeSigma();
