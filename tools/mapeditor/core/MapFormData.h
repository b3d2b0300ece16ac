#pragma once

// Everything a mapping file holds as the editor shows it: the application lists and the
// selected application, the options of the Application and Advanced pages as their controls
// hold them (numbers as typed), the three list pages and the four value pages. Reading and
// writing a mapping file, the application presets of the editor's settings file and the
// reader of an outside program's map.

#include "ListMapping.h"
#include "OneToOneMapping.h"

#include "platform/rtl/Types.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

class TCustomIniFile;

namespace mapeditor {

// ID=Display entries, IDs compared without regard to case.
class TAppList {
public:
    int Count() const { return int(FEntries.size()); }
    const String& Id(int AIndex) const { return FEntries[std::size_t(AIndex)].first; }
    const String& Display(int AIndex) const { return FEntries[std::size_t(AIndex)].second; }
    int IndexOfId(const String& AId) const;
    void Append(const String& AId, const String& ADisplay);
    void Clear() { FEntries.clear(); }
    QStringList DisplayNames() const;

private:
    std::vector<std::pair<String, String>> FEntries;
};

// The known outside programs, in order.
extern const std::array<const char*, 5> KnownApplicationIds;

enum class TOneToOnePage {
    Color,
    LineStyle,
    Layer,
    TheText
};
// The page's section in the mapping file.
String OneToOneSection(TOneToOnePage APage);

class TMapFormData {
public:
    TMapFormData();

    TAppList ImportApplications, ExportApplications;
    int ImportAppIndex = 0, ExportAppIndex = 0;
    bool ExportMode = false;
    // The ID of the selected import application; empty when none.
    String ImportApplicationId() const;

    // Application page.
    bool OneFileOnPage = false, DirectoryIsProject = false, PageNoInFilename = false;
    bool ElectricalLines = true, ElectricalLinesOnlyConnected = true;
    String SymbolConvPath;
    int SymbolConvKind = 0; // 0 name, 1 graphics, -1 none
    // Advanced page; the texts are as typed.
    String ImportScale = QStringLiteral("1");
    int Units = -1; // 0 auto, 1 mm, 2 inch; -1 none
    String DoughnutCount = QStringLiteral("0");
    bool ExternalLines = false, ImportHatchesAsLines = false;
    String SignalRefText;
    bool FreeTextToRefID = false, CharToPageNo = false;
    // Attribute tags no text kind lists become data fields of their symbols (the import's
    // default without the key is off).
    bool UnmappedAttributesAsDataFields = false;
    String TextWidthHeightRelation = QStringLiteral("0");
    bool OptimizeLibTypes = false, ExplodeAllBlocks = false,
         TurnSymbolWithSameGraphicsIntoOne = false, ConvertToR12 = false;
    bool NoTextInHeader = false;
    bool ExportSymbolTextsAsAttributes = true;
    // "ReadOnly" of the file read last (never written).
    bool FileReadOnly = false;

    TListMapping Blocks, Attributes, LayerDefs;
    std::array<TOneToOneMapping, 4> Pages;
    TOneToOneMapping& Page(TOneToOnePage P) { return Pages[std::size_t(P)]; }
    const TOneToOneMapping& Page(TOneToOnePage P) const { return Pages[std::size_t(P)]; }

    // Every page switched to the mode.
    void SetExportMode(bool AExport);
    // Every list and row emptied, drawing lists included; the options stay.
    void ClearMapData();
    // Change notifications of every page.
    void SetOnModified(const std::function<void()>& AHandler);

    // The mapping file's keys, in their order; Version and ProgramVersion as given.
    void SaveFormMapData(TCustomIniFile& AIni, const String& AProductVersion,
                         const String& AFileVersion);
    void LoadFormMapData(TCustomIniFile& AIni);
    // An outside program's map: raises "Not a AKIA mapping file" without its two sections, and
    // 53014 "Map file format error" with the first error while reading; either way nothing of
    // the file is kept.
    void LoadFormMapDataAkiaFile(const String& AFileName);

    // Raises EMapEditorError naming the file when it cannot be a mapping file: empty,
    // unreadable, or holding none of a map's sections (an outside program's map: not both of its
    // two). Nothing is read into the form.
    static void CheckMapFile(const String& AFileName, bool AOutsideMap);

    // The application presets of the settings file.
    void LoadApplications(TCustomIniFile& AIni);
    void SaveApplications(TCustomIniFile& AIni) const;

    // A float of an edit as typed: the locale's form, or "." as the decimal point.
    static bool ParseNumber(const String& AText, double& AValue);
    static String NumberText(double AValue);

private:
    void LoadAkiaValues(TCustomIniFile& AIni);
};

} // namespace mapeditor
