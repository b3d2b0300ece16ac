#pragma once

// The statements behind the module pickers, the panel selection and the record selection, and
// the pure rules the pickers apply to their rows. Column names are the settings' and quoted by
// the driver; every value (function, manufacturer, markers, the user's filter) is bound.

#include "ModuleDatabase.h"
#include "PanelModel.h"
#include "PanelSettings.h"

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>

class TCustomIniFile;

namespace panel {

enum class TComponentMode {
    cm_Panel,
    cm_Module,
    cm_Extra
};

class TPickerQueries {
public:
    // allText: the all-manufacturers entry; while it is the manufacturer, that condition goes.
    TPickerQueries(const TDataModule1& dm, const TConfigOption& options, String allText);

    // Distinct functions other than the panel marker.
    TStatement Functions() const;
    // Manufacturers (and component types) of a module function, or of an extra function given
    // with its marker.
    TStatement Manufacturers(const String& function) const;
    TStatement Phases(const String& function, const String& manufacturer) const;
    TStatement Amps(const String& function, const String& manufacturer, const String& phases) const;
    // Description, type and type designation, ordered by type; without phases and amps for an
    // extra.
    TStatement Descriptions(const String& function, const String& manufacturer,
                            const String* phases, const String* amps) const;
    // Every column the article needs, ordered by description.
    TStatement Articles(const String& function, const String& manufacturer, const String* phases,
                        const String* amps) const;

    // Panel rows: manufacturers (no base filter), module counts, descriptions, the chosen
    // description's rows, one row by EAN, and every panel row passing the base filter.
    TStatement PanelManufacturers() const;
    TStatement PanelModules(const String& manufacturer) const;
    TStatement PanelDescriptions(const String& manufacturer, const String& modules) const;
    TStatement PanelArticles(const String& manufacturer, const String& modules) const;
    TStatement PanelByEan(const String& ean) const;
    TStatement PanelRowsForEan() const;

    // A statement of the module table narrowed to the rows with this EAN (bound): the one row
    // a picker looks for, without fetching the whole table.
    TStatement WithEan(const TStatement& statement, const String& ean) const;

    // The record selection's columns (Key, Type, Description, Manufactor, and CompFunction
    // outside panel mode) as the statement names them.
    QStringList SelectionColumns(TComponentMode mode) const;
    // Rows of the mode whose field begins with the filter, ordered by that field.
    TStatement RecordSelection(TComponentMode mode, const String& field,
                               const String& filter) const;

private:
    String Q(TFieldRole role) const;
    String From() const;
    // The columns of the rows whose function equals the value, among the rows passing the base
    // filter or among all.
    TStatement Select(std::initializer_list<TFieldRole> columns, bool baseFilter,
                      const String& function, bool distinct = true) const;
    void And(TStatement& s, TFieldRole role, const String& value) const;
    // "AND manufacturer = ?" unless the manufacturer is the all entry.
    void AddManufacturer(TStatement& s, const String& manufacturer) const;
    void AddPhasesAndAmps(TStatement& s, const String* phases, const String* amps) const;
    TStatement& Order(TStatement& s, TFieldRole role) const;

    const TDataModule1& FDM;
    const TConfigOption& FOptions;
    String FAll;
};

// A description entry: the trimmed type designation, ", " and the trimmed description.
String DescriptionText(const String& typeDesignation, const String& description);

// Checks of the entry fields and panel rows: a count of modules is a whole number of 0 or more;
// a count of rows that, or two of them joined by ":".
bool IsModuleCountText(const String& text);
bool IsRowCountText(const String& text);

// A panel row the selection offers: whole module count, rows "n" or "n:m", a size "aXbXc".
bool IsOfferedPanelRow(const String& modules, const String& rows, const String& size);

// What the data check of a module picker finds: empty when the article's phases and amps are
// sound, else the message (329, column, 330, value, 344 naming 561).
String PickerDataFault(const String& phases, const String& amps, const String& phasesColumn,
                       const String& ampsColumn, const std::function<String(int)>& text);

// An extra's width in places of half a module, rounded up.
int ExtraWidthInPlaces(const String& modules);

// The left edge that centres a picture in the 60-pixel column, never below 0.
int PictureLeft(int pictureWidth);

struct TPictureFolders {
    const TConfigOption* Options = nullptr;
    // "<function>_<width>;;;;;file" lines of the module files and groups.
    const QStringList* SpecificFileNames = nullptr;
};

// The picture of an article: its own image, the specific picture of its function and width,
// else the picture of its width or the unknown one. report gets text 905 for a specific picture
// the folder lacks.
String FindModulePicture(const TPictureFolders& folders, const String& function,
                         const String& width, const String& image,
                         const std::function<void(const String&)>& report,
                         const std::function<String(int)>& text);

// The picture keys of the module functions ("<function>_<n>") looked up in [ImageLocations]:
// found files become "key;;;;;file", keys without a value are dropped, a missing file is told
// (903) and dropped.
QStringList ResolvePictureKeys(TCustomIniFile& ini, const QStringList& keys,
                               const String& systemFolder, const String& imageFolder,
                               const std::function<void(const String&)>& report,
                               const std::function<String(int)>& text);

// A new handle for a blank, negative, that no place of any panel holds. draw gives numbers from
// 0 to 2147483643.
int NewModulePlaceHandle(const TPanelProject& project, const std::function<int()>& draw);

} // namespace panel
