#include "PickerQueries.h"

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

String TPickerQueries::Q(TFieldRole role) const
{
    return FDM.Quote(FOptions.Field(role));
}

String TPickerQueries::From() const
{
    return QStringLiteral(" FROM ") + FDM.QuoteTable(FOptions.DBSetting.TableName);
}

void TPickerQueries::AddManufacturer(TStatement& s, const String& manufacturer) const
{
    if (manufacturer == FAll)
        return;
    s.Sql += QStringLiteral(" AND ") + Q(R::Manufactor) + QStringLiteral(" = ?");
    s.Values << manufacturer;
}

namespace {

String Join(std::initializer_list<String> columns)
{
    return QStringList(columns).join(u',');
}

String OrderBy(const String& column)
{
    return QStringLiteral(" ORDER BY ") + column + QStringLiteral(" ASC");
}

} // namespace

TStatement TPickerQueries::Functions() const
{
    TStatement s;
    s.Sql = QStringLiteral("SELECT DISTINCT ") + Q(R::CompFunction) + From() + FDM.SQLWhereStr() +
            QStringLiteral(" AND ") + Q(R::CompFunction) + QStringLiteral(" <> ?") +
            OrderBy(Q(R::CompFunction));
    s.Values << FOptions.DefinePanel;
    return s;
}

TStatement TPickerQueries::Manufacturers(const String& function) const
{
    TStatement s;
    s.Sql = QStringLiteral("SELECT DISTINCT ") + Join({Q(R::Manufactor), Q(R::CompType)}) + From() +
            FDM.SQLWhereStr() + QStringLiteral(" AND ") + Q(R::CompFunction) +
            QStringLiteral(" = ?") + OrderBy(Q(R::Manufactor));
    s.Values << function;
    return s;
}

TStatement TPickerQueries::Phases(const String& function, const String& manufacturer) const
{
    TStatement s;
    s.Sql = QStringLiteral("SELECT DISTINCT ") + Q(R::Phases) + From() + FDM.SQLWhereStr() +
            QStringLiteral(" AND ") + Q(R::CompFunction) + QStringLiteral(" = ?");
    s.Values << function;
    AddManufacturer(s, manufacturer);
    s.Sql += OrderBy(Q(R::Phases));
    return s;
}

TStatement TPickerQueries::Amps(const String& function, const String& manufacturer,
                                const String& phases) const
{
    TStatement s;
    s.Sql = QStringLiteral("SELECT DISTINCT ") + Q(R::Amps) + From() + FDM.SQLWhereStr() +
            QStringLiteral(" AND ") + Q(R::CompFunction) + QStringLiteral(" = ?");
    s.Values << function;
    AddManufacturer(s, manufacturer);
    s.Sql += QStringLiteral(" AND ") + Q(R::Phases) + QStringLiteral(" = ?");
    s.Values << phases;
    s.Sql += OrderBy(Q(R::Amps));
    return s;
}

namespace {

void AddPhasesAndAmps(TStatement& s, const String& phasesColumn, const String& ampsColumn,
                      const String* phases, const String* amps)
{
    if (phases) {
        s.Sql += QStringLiteral(" AND ") + phasesColumn + QStringLiteral(" = ?");
        s.Values << *phases;
    }
    if (amps) {
        s.Sql += QStringLiteral(" AND ") + ampsColumn + QStringLiteral(" = ?");
        s.Values << *amps;
    }
}

} // namespace

TStatement TPickerQueries::Descriptions(const String& function, const String& manufacturer,
                                        const String* phases, const String* amps) const
{
    TStatement s;
    s.Sql = QStringLiteral("SELECT DISTINCT ") +
            Join({Q(R::Description), Q(R::Type), Q(R::PanelType)}) + From() + FDM.SQLWhereStr() +
            QStringLiteral(" AND ") + Q(R::CompFunction) + QStringLiteral(" = ?");
    s.Values << function;
    AddManufacturer(s, manufacturer);
    AddPhasesAndAmps(s, Q(R::Phases), Q(R::Amps), phases, amps);
    s.Sql += OrderBy(Q(R::Type));
    return s;
}

TStatement TPickerQueries::Articles(const String& function, const String& manufacturer,
                                    const String* phases, const String* amps) const
{
    TStatement s;
    s.Sql = QStringLiteral("SELECT DISTINCT ") +
            Join({Q(R::Type), Q(R::PanelType), Q(R::Description), Q(R::Modules), Q(R::EAN),
                  Q(R::CompFunction), Q(R::CompType), Q(R::Image), Q(R::Phases), Q(R::Amps)}) +
            From() + FDM.SQLWhereStr() + QStringLiteral(" AND ") + Q(R::CompFunction) +
            QStringLiteral(" = ?");
    s.Values << function;
    AddManufacturer(s, manufacturer);
    AddPhasesAndAmps(s, Q(R::Phases), Q(R::Amps), phases, amps);
    s.Sql += OrderBy(Q(R::Description));
    return s;
}

TStatement TPickerQueries::PanelManufacturers() const
{
    TStatement s;
    s.Sql = QStringLiteral("SELECT DISTINCT ") + Q(R::Manufactor) + From() +
            QStringLiteral(" WHERE ") + Q(R::CompFunction) + QStringLiteral(" = ?") +
            OrderBy(Q(R::Manufactor));
    s.Values << FOptions.DefinePanel;
    return s;
}

TStatement TPickerQueries::PanelModules(const String& manufacturer) const
{
    TStatement s;
    s.Sql = QStringLiteral("SELECT DISTINCT ") +
            Join({Q(R::Modules), Q(R::PanelRows), Q(R::SymbolSize)}) + From() +
            QStringLiteral(" WHERE ") + Q(R::CompFunction) + QStringLiteral(" = ? AND ") +
            Q(R::Manufactor) + QStringLiteral(" = ?") + OrderBy(Q(R::Modules));
    s.Values << FOptions.DefinePanel << manufacturer;
    return s;
}

TStatement TPickerQueries::PanelDescriptions(const String& manufacturer,
                                             const String& modules) const
{
    TStatement s;
    s.Sql = QStringLiteral("SELECT DISTINCT ") +
            Join({Q(R::Description), Q(R::Modules), Q(R::PanelRows), Q(R::SymbolSize), Q(R::Type),
                  Q(R::PanelType)}) +
            From() + QStringLiteral(" WHERE ") + Q(R::CompFunction) + QStringLiteral(" = ? AND ") +
            Q(R::Manufactor) + QStringLiteral(" = ? AND ") + Q(R::Modules) +
            QStringLiteral(" = ?") + OrderBy(Q(R::Description));
    s.Values << FOptions.DefinePanel << manufacturer << modules;
    return s;
}

TStatement TPickerQueries::PanelArticles(const String& manufacturer, const String& modules) const
{
    TStatement s = PanelDescriptions(manufacturer, modules);
    s.Sql = QStringLiteral("SELECT DISTINCT ") +
            Join({Q(R::Description), Q(R::Modules), Q(R::EAN), Q(R::PanelRows), Q(R::SymbolSize),
                  Q(R::PanelType)}) +
            s.Sql.mid(s.Sql.indexOf(From()));
    return s;
}

TStatement TPickerQueries::PanelByEan(const String& ean) const
{
    TStatement s;
    s.Sql = QStringLiteral("SELECT ") +
            Join({Q(R::Type), Q(R::EAN), Q(R::Description), Q(R::PanelDescription), Q(R::Modules),
                  Q(R::PanelRows), Q(R::Manufactor), Q(R::PanelType)}) +
            From() + QStringLiteral(" WHERE ") + Q(R::EAN) + QStringLiteral(" = ?");
    s.Values << ean;
    return s;
}

TStatement TPickerQueries::PanelRowsForEan() const
{
    TStatement s;
    s.Sql = QStringLiteral("SELECT ") +
            Join({Q(R::Key), Q(R::Manufactor), Q(R::CompFunction), Q(R::Amps), Q(R::Description),
                  Q(R::Type), Q(R::EAN), Q(R::Modules), Q(R::Phases), Q(R::PanelType)}) +
            From() + FDM.SQLWhereStr() + QStringLiteral(" AND ") + Q(R::CompFunction) +
            QStringLiteral(" = ?") + OrderBy(Q(R::CompFunction));
    s.Values << FOptions.DefinePanel;
    return s;
}

QStringList TPickerQueries::SelectionColumns(TComponentMode mode) const
{
    QStringList columns;
    for (R role : {R::Key, R::Type, R::Description, R::Manufactor})
        columns << FOptions.Field(role);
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
    if (mode == TComponentMode::cm_Panel) {
        s.Sql += QStringLiteral(" AND ") + Q(R::CompFunction) + QStringLiteral(" = ?");
    } else {
        s.Sql += QStringLiteral(" AND ") + Q(R::CompFunction) + QStringLiteral(" <> '' AND ") +
                 Q(R::CompFunction) + QStringLiteral(" <> ?");
    }
    s.Values << FOptions.DefinePanel;
    s.Sql += QStringLiteral(" AND ") + FDM.Quote(field) + QStringLiteral(" LIKE ?") +
             OrderBy(FDM.Quote(field));
    s.Values << filter + FOptions.SystemDataDBWildcardChar;
    return s;
}

String DescriptionText(const String& typeDesignation, const String& description)
{
    return typeDesignation.trimmed() + QStringLiteral(", ") + description.trimmed();
}

bool IsOfferedPanelRow(const String& modules, const String& rows, const String& size)
{
    const auto isCount = [](const String& t) { return IsIntegerText(t, true); };
    if (!isCount(modules) || !IsSizeText(size))
        return false;
    const QStringList parts = rows.split(u':');
    return parts.size() <= 2 && std::all_of(parts.begin(), parts.end(), isCount);
}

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
    return text(329) + column + twoBreaks + text(330) + value + twoBreaks +
           String(text(344)).replace(QStringLiteral("%s"), text(561));
}

int ExtraWidthInPlaces(const String& modules)
{
    return CeilToInt(DecimalTextToFloat(NormalizeDecimalSeparator(modules)) * 2);
}

int PictureLeft(int pictureWidth)
{
    return std::max(0, (60 - pictureWidth) / 2);
}

String FindModulePicture(const TPictureFolders& folders, const String& function,
                         const String& width, const String& image,
                         const std::function<void(const String&)>& report,
                         const std::function<String(int)>& text)
{
    const TConfigOption& o = *folders.Options;
    if (!image.isEmpty()) {
        String name = image;
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".bmp");
        const String file = FindFileNoCase(o.PathToImages + name);
        if (QFileInfo(file).isFile())
            return file;
    }
    String func = function;
    if (!o.DefineExtras.isEmpty()) {
        const int at = func.indexOf(o.DefineExtras);
        if (at >= 0)
            func.remove(at, o.DefineExtras.size());
    }
    String w = width;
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
    if (IsIntegerText(w, false)) {
        const int n = w.toInt();
        result = n >= 5   ? o.PathToWidth4Plus
                 : n == 4 ? o.PathToWidth4
                 : n == 3 ? o.PathToWidth3
                 : n == 2 ? o.PathToWidth2
                          : o.PathToWidth1;
    }
    if (result.isEmpty())
        result = o.PathToUnknownPicture;
    return result;
}

QStringList ResolvePictureKeys(TCustomIniFile& ini, const QStringList& keys,
                               const String& systemFolder, const String& imageFolder,
                               const std::function<void(const String&)>& report,
                               const std::function<String(int)>& text)
{
    QStringList lines;
    for (const String& key : keys) {
        const String value = ini.ReadString(QStringLiteral("ImageLocations"), key, NoValueMarker);
        if (value == NoValueMarker)
            continue;
        String file = ExpandPathMacros(value, true, systemFolder, imageFolder);
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".bmp");
        file = FindFileNoCase(file);
        if (QFileInfo(file).isFile()) {
            lines << key + QStringLiteral(";;;;;") + file;
        } else if (report) {
            report(text(903) + QStringLiteral("\r\n") + text(305) + QStringLiteral(" = ") + key +
                   QStringLiteral("\r\n") + text(306) + QStringLiteral(" = ") + file);
        }
    }
    return lines;
}

int NewModulePlaceHandle(const TPanelProject& project, const std::function<int()>& draw)
{
    const auto used = [&](int handle) {
        for (const auto& panel : project.Panels)
            for (const auto& row : panel->FModulePlaces)
                for (const TModulePlaces& place : row)
                    if (place.FHandle == handle)
                        return true;
        return false;
    };
    int handle = 0;
    do {
        handle = -1 - draw();
    } while (used(handle));
    return handle;
}

} // namespace panel
