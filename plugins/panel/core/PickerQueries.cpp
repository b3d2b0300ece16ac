/*
 * Builds the parameterised SQL with which parts and panels are picked from the database, and
 * handles the texts, pictures and handles that go with a pick. Most statements start in Select,
 * gain conditions through And and its helpers, and end in Order. Column and table names are quoted
 * into the text while compared values travel in Values, one per question mark and in the same
 * order, so text and values must grow together. The routines after the class check record texts
 * and choose a module's picture, where ResolvePictureKeys makes lines in the form
 * FindModulePicture searches.
 */
#include "PickerQueries.h"

#include "PanelPlacement.h"
#include "PanelText.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>

#include <algorithm>

namespace panel {

using R = TFieldRole;

TPickerQueries::TPickerQueries(const TDataModule1& dm, const TConfigOption& options, String allText)
    : FDM(dm), FOptions(options), FAll(std::move(allText))
{}

// Column names differ between databases, so a role is looked up in the options and then quoted; a
// name cannot be bound as a value.
String TPickerQueries::Q(TFieldRole role) const
{
    return FDM.Quote(FOptions.Field(role));
}

String TPickerQueries::From() const
{
    return QStringLiteral(" FROM ") + FDM.QuoteTable(FOptions.DBSetting.TableName);
}

// The text held in FAll stands for no restriction and adds neither condition nor value. The
// comparison is exact.
void TPickerQueries::AddManufacturer(TStatement& s, const String& manufacturer) const
{
    if (manufacturer != FAll)
        And(s, R::Manufactor, manufacturer);
}

// Needs a statement that already has a WHERE and no ORDER BY yet, because the condition goes to
// the very end. The value is appended in the same step to stay level with its question mark.
void TPickerQueries::And(TStatement& s, TFieldRole role, const String& value) const
{
    s.Sql += QStringLiteral(" AND ") + Q(role) + QStringLiteral(" = ?");
    s.Values << value;
}

// With baseFilter the WHERE comes from SQLWhereStr, which must supply the keyword and a condition
// for the AND to join; without it the WHERE is written here. The function is the first bound value
// either way, so later conditions follow it in Values.
TStatement TPickerQueries::Select(std::initializer_list<TFieldRole> columns, bool baseFilter,
                                  const String& function, bool distinct) const
{
    QStringList names;
    for (R role : columns)
        names << Q(role);
    TStatement s;
    s.Sql = (distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ")) +
            names.join(u',') + From() +
            (baseFilter ? FDM.SQLWhereStr() + QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) +
            Q(R::CompFunction) + QStringLiteral(" = ?");
    s.Values << function;
    return s;
}

// Has to be the last step, since And would put its condition behind the sort clause. It returns
// the caller's own statement, which the callers then return by value, so the copy is made before
// their local ends.
TStatement& TPickerQueries::Order(TStatement& s, TFieldRole role) const
{
    s.Sql += QStringLiteral(" ORDER BY ") + Q(role) + QStringLiteral(" ASC");
    return s;
}

// Offers the functions within the base filter except the one that marks panels, which have queries
// of their own below.
TStatement TPickerQueries::Functions() const
{
    TStatement s;
    s.Sql = QStringLiteral("SELECT DISTINCT ") + Q(R::CompFunction) + From() + FDM.SQLWhereStr() +
            QStringLiteral(" AND ") + Q(R::CompFunction) + QStringLiteral(" <> ?");
    s.Values << FOptions.DefinePanel;
    return Order(s, R::CompFunction);
}

// DISTINCT works on the pair of columns, so a manufacturer comes back once for each component type
// it has.
TStatement TPickerQueries::Manufacturers(const String& function) const
{
    TStatement s = Select({R::Manufactor, R::CompType}, true, function);
    return Order(s, R::Manufactor);
}

// For a given manufacturer the values are function, then manufacturer; for the all text just the
// function is bound.
TStatement TPickerQueries::Phases(const String& function, const String& manufacturer) const
{
    TStatement s = Select({R::Phases}, true, function);
    AddManufacturer(s, manufacturer);
    return Order(s, R::Phases);
}

// Unlike the manufacturer, the phases are a fixed condition here: there is no text that switches
// them off.
TStatement TPickerQueries::Amps(const String& function, const String& manufacturer,
                                const String& phases) const
{
    TStatement s = Select({R::Amps}, true, function);
    AddManufacturer(s, manufacturer);
    And(s, R::Phases, phases);
    return Order(s, R::Amps);
}

// A null pointer leaves the condition out, while a pointer to an empty text still compares the
// column with that empty text.
void TPickerQueries::AddPhasesAndAmps(TStatement& s, const String* phases, const String* amps) const
{
    if (phases)
        And(s, R::Phases, *phases);
    if (amps)
        And(s, R::Amps, *amps);
}

// Sorted by type, whereas Articles takes the same conditions and sorts by description.
TStatement TPickerQueries::Descriptions(const String& function, const String& manufacturer,
                                        const String* phases, const String* amps) const
{
    TStatement s = Select({R::Description, R::Type, R::PanelType}, true, function);
    AddManufacturer(s, manufacturer);
    AddPhasesAndAmps(s, phases, amps);
    return Order(s, R::Type);
}

TStatement TPickerQueries::Articles(const String& function, const String& manufacturer,
                                    const String* phases, const String* amps) const
{
    TStatement s = Select({R::Type, R::PanelType, R::Description, R::Modules, R::EAN,
                           R::CompFunction, R::CompType, R::Image, R::Phases, R::Amps},
                          true, function);
    AddManufacturer(s, manufacturer);
    AddPhasesAndAmps(s, phases, amps);
    return Order(s, R::Description);
}

// The panel queries pass false for the base filter, so panels are chosen by their function alone,
// whatever filter applies to components.
TStatement TPickerQueries::PanelManufacturers() const
{
    TStatement s = Select({R::Manufactor}, false, FOptions.DefinePanel);
    return Order(s, R::Manufactor);
}

// The manufacturer goes through And directly, so the all text would be compared like a name here;
// callers must pass a real manufacturer. The same holds for the two queries below.
TStatement TPickerQueries::PanelModules(const String& manufacturer) const
{
    TStatement s = Select({R::Modules, R::PanelRows, R::SymbolSize}, false, FOptions.DefinePanel);
    And(s, R::Manufactor, manufacturer);
    return Order(s, R::Modules);
}

TStatement TPickerQueries::PanelDescriptions(const String& manufacturer,
                                             const String& modules) const
{
    TStatement s =
        Select({R::Description, R::Modules, R::PanelRows, R::SymbolSize, R::Type, R::PanelType},
               false, FOptions.DefinePanel);
    And(s, R::Manufactor, manufacturer);
    And(s, R::Modules, modules);
    return Order(s, R::Description);
}

TStatement TPickerQueries::PanelArticles(const String& manufacturer, const String& modules) const
{
    TStatement s =
        Select({R::Description, R::Modules, R::EAN, R::PanelRows, R::SymbolSize, R::PanelType},
               false, FOptions.DefinePanel);
    And(s, R::Manufactor, manufacturer);
    And(s, R::Modules, modules);
    return Order(s, R::Description);
}

// The EAN is the only condition: neither the function nor the base filter limits the rows, and
// they come unsorted.
TStatement TPickerQueries::PanelByEan(const String& ean) const
{
    QStringList names;
    for (R role : {R::Type, R::EAN, R::Description, R::PanelDescription, R::Modules, R::PanelRows,
                   R::Manufactor, R::PanelType})
        names << Q(role);
    TStatement s;
    s.Sql = QStringLiteral("SELECT ") + names.join(u',') + From() + QStringLiteral(" WHERE ") +
            Q(R::EAN) + QStringLiteral(" = ?");
    s.Values << ean;
    return s;
}

// Keeps duplicates and, unlike the other panel queries, applies the base filter. It holds no EAN
// condition itself; WithEan can add one.
TStatement TPickerQueries::PanelRowsForEan() const
{
    TStatement s = Select({R::Key, R::Manufactor, R::CompFunction, R::Amps, R::Description, R::Type,
                           R::EAN, R::Modules, R::Phases, R::PanelType},
                          true, FOptions.DefinePanel, false);
    return Order(s, R::CompFunction);
}

// Works on a copy, which must already have a WHERE.
TStatement TPickerQueries::WithEan(const TStatement& statement, const String& ean) const
{
    TStatement s = statement;
    const String condition = QStringLiteral(" AND ") + Q(R::EAN) + QStringLiteral(" = ?");
    // The condition has to stand before the sort clause: "... = ? ORDER BY x" becomes "... = ? AND
    // ean = ? ORDER BY x". Its question mark is then the last one, because the sort clauses built
    // here hold none, so the value can simply be appended.
    const int order = static_cast<int>(s.Sql.lastIndexOf(QStringLiteral(" ORDER BY ")));
    if (order < 0) {
        s.Sql += condition;
    } else {
        s.Sql.insert(order, condition);
    }
    s.Values << ean;
    return s;
}

// Returns the names unquoted; RecordSelection quotes them in the same order, so a result column
// can be matched to its name by position.
QStringList TPickerQueries::SelectionColumns(TComponentMode mode) const
{
    QStringList columns;
    for (R role : {R::Key, R::Type, R::Description, R::Manufactor})
        columns << FOptions.Field(role);
    // In panel mode the function would be the same in every row, so its column is left out.
    if (mode != TComponentMode::cm_Panel)
        columns << FOptions.Field(R::CompFunction);
    return columns;
}

TStatement TPickerQueries::RecordSelection(TComponentMode mode, const String& field,
                                           const String& filter) const
{
    QStringList columns;
    for (const String& c : SelectionColumns(mode))
        columns << FDM.Quote(c);
    TStatement s;
    s.Sql = QStringLiteral("SELECT ") +
            (columns.isEmpty() ? QStringLiteral("*") : columns.join(u',')) + From() +
            QStringLiteral(" WHERE ") + Q(R::Manufactor) + QStringLiteral(" <> ''");
    // Both branches leave exactly one question mark, for the panel function, so the values below
    // fit either mode. Components must also have a function that is not empty.
    if (mode == TComponentMode::cm_Panel) {
        s.Sql += QStringLiteral(" AND ") + Q(R::CompFunction) + QStringLiteral(" = ?");
    } else {
        s.Sql += QStringLiteral(" AND ") + Q(R::CompFunction) + QStringLiteral(" <> '' AND ") +
                 Q(R::CompFunction) + QStringLiteral(" <> ?");
    }
    s.Values << FOptions.DefinePanel;
    s.Sql += QStringLiteral(" AND ") + FDM.Quote(field) + QStringLiteral(" LIKE ? ORDER BY ") +
             FDM.Quote(field) + QStringLiteral(" ASC");
    // The wildcard is added behind the filter, so with "%" the filter "AB" finds values beginning
    // with AB.
    s.Values << filter + FOptions.SystemDataDBWildcardChar;
    return s;
}

String DescriptionText(const String& typeDesignation, const String& description)
{
    return typeDesignation.trimmed() + QStringLiteral(", ") + description.trimmed();
}

// The true refuses a leading minus, so "12" passes and "-12" does not.
bool IsModuleCountText(const String& text)
{
    return IsIntegerText(text, true);
}

// Accepts one count or two joined by a colon: "3" and "4:2" pass, "4:2:1" has three parts and
// fails.
bool IsRowCountText(const String& text)
{
    const QStringList parts = text.split(u':');
    return parts.size() <= 2 && std::all_of(parts.begin(), parts.end(), IsModuleCountText);
}

// A panel row has to pass all three tests, so that the later number and size conversions get texts
// they can read.
bool IsOfferedPanelRow(const String& modules, const String& rows, const String& size)
{
    return IsModuleCountText(modules) && IsRowCountText(rows) && IsSizeText(size);
}

// Reports one fault at a time, phases before amps; an empty result means that both texts can be
// used.
String PickerDataFault(const String& phases, const String& amps, const String& phasesColumn,
                       const String& ampsColumn, const std::function<String(int)>& text)
{
    String column, value;
    if (!IsPhaseKey(phases)) {
        column = phasesColumn;
        value = phases;
    } else if (!IsAmpsText(amps)) {
        column = ampsColumn;
        value = amps;
    } else {
        return String();
    }
    const String twoBreaks = QStringLiteral("\r\n\r\n");
    // replace changes the text in place, so it works on a copy of the message.
    return text(329) + column + twoBreaks + text(330) + value + twoBreaks +
           String(text(344)).replace(QStringLiteral("%s"), text(561));
}

int ExtraWidthInPlaces(const String& modules)
{
    return ModuleWidthInPlaces(modules);
}

// Centres a picture in a width of 60: 36 wide gives 12, and one wider than 60 starts at 0 instead
// of a negative position.
int PictureLeft(int pictureWidth)
{
    return std::max(0, (60 - pictureWidth) / 2);
}

// Tries the record's own image, then the specific files for function and width, then the general
// picture for the width, and last the unknown picture. Options must be set; SpecificFileNames may
// be null and report empty. The general paths are returned without a check that the file exists.
String FindModulePicture(const TPictureFolders& folders, const String& function,
                         const String& width, const String& image,
                         const std::function<void(const String&)>& report,
                         const std::function<String(int)>& text)
{
    const TConfigOption& o = *folders.Options;
    // An image that is not found is passed over without a report and the search goes on with the
    // function.
    if (!image.isEmpty()) {
        String name = image;
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".bmp");
        const String file = FindFileNoCase(o.PathToImages + name);
        if (QFileInfo(file).isFile())
            return file;
    }
    // The extras marker is cut out once, so an extra is looked up under the bare function name.
    String func = function;
    if (!o.DefineExtras.isEmpty()) {
        const int at = func.indexOf(o.DefineExtras);
        if (at >= 0)
            func.remove(at, o.DefineExtras.size());
    }
    String w = width;
    // The keys are compared with a point as separator on any system: function F and width "1,5"
    // search for "F_1.5".
    if (const int comma = w.indexOf(u','); comma >= 0)
        w[comma] = u'.';
    String result;
    if (folders.SpecificFileNames) {
        const String key = func + u'_' + w;
        const String sep = QStringLiteral(";;;;;");
        for (const String& line : *folders.SpecificFileNames) {
            const int at = line.indexOf(sep);
            if (at < 0 || line.left(at) != key)
                continue;
            // The first matching line whose file exists wins; a missing file is reported and the
            // remaining lines are still tried.
            result = line.mid(at + sep.size());
            if (QFileInfo(FindFileNoCase(result)).isFile())
                return FindFileNoCase(result);
            if (report)
                report(text(905) + QStringLiteral("\r\n") + result);
        }
    }
    if (w.contains(u'.') || w.contains(u',')) {
        // A width of 2.0 modules is two modules wide, 1.5 takes two.
        w = IntToStr(CeilToInt(DecimalTextToFloat(NormalizeDecimalSeparator(w))));
    }
    // 5 and more share one picture; 1, 0 and negative numbers fall to the last branch.
    if (IsIntegerText(w, false)) {
        const int n = w.toInt();
        result = n >= 5   ? o.PathToWidth4Plus
                 : n == 4 ? o.PathToWidth4
                 : n == 3 ? o.PathToWidth3
                 : n == 2 ? o.PathToWidth2
                          : o.PathToWidth1;
    }
    // Reached with nothing found when the width is no number or the path set for it is empty.
    if (result.isEmpty())
        result = o.PathToUnknownPicture;
    return result;
}

// Turns the given keys of the ImageLocations section into "key;;;;;file" lines, in the order of
// the keys. The separator must stay the same as the one FindModulePicture splits at.
QStringList ResolvePictureKeys(TCustomIniFile& ini, const QStringList& keys,
                               const String& systemFolder, const String& imageFolder,
                               const std::function<void(const String&)>& report,
                               const std::function<String(int)>& text)
{
    QStringList lines;
    for (const String& key : keys) {
        // The marker as default tells a missing key, which is skipped without a report, from one
        // that is present with an empty value.
        const String value = ini.ReadString(QStringLiteral("ImageLocations"), key, NoValueMarker);
        if (value == NoValueMarker)
            continue;
        String file = ExpandPathMacros(value, true, systemFolder, imageFolder);
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".bmp");
        // Done after the macros and the suffix are in place, so that the search sees the complete
        // file name.
        file = FindFileNoCase(file);
        if (QFileInfo(file).isFile()) {
            // Only files that exist get a line; the others are reported, if a report function is
            // given, and left out.
            lines << key + QStringLiteral(";;;;;") + file;
        } else if (report) {
            report(text(903) + QStringLiteral("\r\n") + text(305) + QStringLiteral(" = ") + key +
                   QStringLiteral("\r\n") + text(306) + QStringLiteral(" = ") + file);
        }
    }
    return lines;
}

// Finds a handle that no place of any panel in the project holds. draw must return numbers from 0
// up, because negative handles are what the panel view takes for blanks, and it must vary, because
// the loop repeats until a free one turns up.
int NewModulePlaceHandle(const TPanelProject& project, const std::function<int()>& draw)
{
    const auto used = [&](int handle) {
        // Every place is compared, also those not marked as used, so a handle left in one is not
        // given out again.
        for (const auto& panel : project.Panels)
            for (const auto& row : panel->FModulePlaces)
                for (const TModulePlaces& place : row)
                    if (place.FHandle == handle)
                        return true;
        return false;
    };
    int handle = 0;
    do {
        // The shift by one keeps 0 out of the results: a draw of 0 gives -1, a draw of 5 gives -6.
        handle = -1 - draw();
    } while (used(handle));
    return handle;
}

} // namespace panel
