/*
 * Translates values between a data file and the program with pairs of texts kept per field kind,
 * and keeps the shapes and field copies gathered while reading. LoadIoDataMapFile cuts a map file
 * into sections, takes the version first, then turns each section named after a field kind into
 * pairs of the map that MapOfKind finds or makes. MapData and GetMapToLayIn later find a pair by
 * its position in parallel lists. The forced values in MapData depend on the shared modes
 * IoLoadSymbolMode and IoReadingLibType, and their use is told back through the shared flag
 * IoForcedMapValue.
 */
#include "files/IoDataMaps.h"

#include "files/DefinitionText.h"
#include "files/IoDataFields.h"
#include "files/IoDataTypes.h"
#include "files/IoUserInterface.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>

// --- TIoDataMap -------------------------------------------------------------------------------

bool TIoDataMap::FindString(const TStringList* AMapList, const String& AValue, int& MapIndex)
{
    // Lists that run "0", "1", "2" and so on are answered here without a search. "2" hits entry 2
    // at once, while "02" converts to 2 but differs from the entry "2" and goes on to IndexOf.
    // Where a number stands in the list twice, its own position is preferred to the first one.
    int n = 0;
    if (TryStrToInt(AValue, n) && n >= 0 && n < AMapList->Count() &&
        AMapList->Strings(n) == AValue) {
        MapIndex = n;
        return true;
    }
    MapIndex = AMapList->IndexOf(AValue);
    return MapIndex >= 0;
}

String TIoDataMap::MapData(const String& AValue, const String& DfValue, bool MapInput)
{
    // The lookups use the trimmed text, but a value without a pair goes back with its blanks.
    const String value = Trim(AValue);
    int index = -1;
    if (!MapInput)
        return FindString(&MapFromOut, value, index) && index < MapToOut.Count()
                   ? MapToOut.Strings(index)
                   : AValue;
    // The forced values come before any pair, so a map with one ignores its import pairs in that
    // mode. The symbol value also applies while a library type is read. The flag tells the caller
    // that the result did not come from the file; LayerFromText clears it before mapping and tests
    // it afterwards.
    if (!ForceSymbolValue.isEmpty() && (IoLoadSymbolMode || IoReadingLibType)) {
        IoForcedMapValue = true;
        return ForceSymbolValue;
    }
    if (!IoLoadSymbolMode && !FForceProjectValue.isEmpty()) {
        IoForcedMapValue = true;
        return FForceProjectValue;
    }
    if (FindString(&MapFromIn, value, index) && index < MapToIn.Count())
        return MapToIn.Strings(index);
    // Reached only when no pair fits. The answer is stored as a pair, so the same value is found
    // by the search above next time and the user is asked once per value.
    if (CreateIoMap && NewMapDataInserted(&MapFromIn, value, index, DfValue))
        return MapToIn.Strings(index);
    return AValue;
}

String TIoDataMap::MapCharCode(const String& TheValue, bool MapInput) const
{
    const TStringList& from = MapInput ? MapFromIn : MapFromOut;
    const TStringList& to = MapInput ? MapToIn : MapToOut;
    String text = TheValue;
    // A pair whose replacement holds its own pattern would never end; each pair replaces at most
    // as often as the text had characters, and never beyond MaxMappedTextLength.
    const qsizetype limit = TheValue.size();
    // The pairs work one after another on the same text, so a later pair also sees what an earlier
    // one put in. Stopping at the shorter list skips a pattern without a replacement.
    for (int i = 0; i < from.Count() && i < to.Count(); ++i) {
        const String pattern = from.Strings(i);
        if (pattern.isEmpty())
            continue;
        const String replacement = to.Strings(i);
        // Text before the last replacement, less a pattern's length, holds no match any more:
        // searching on from there finds what a search from the start would.
        qsizetype start = 0;
        for (qsizetype n = 0; n < limit; ++n) {
            const qsizetype at = text.indexOf(pattern, start);
            if (at < 0 || text.size() - pattern.size() + replacement.size() > MaxMappedTextLength)
                break;
            text.replace(at, pattern.size(), replacement);
            // A replacement can complete a new match with the text before it, so the search steps
            // back by a pattern's length less one. With "ab" to "b", "aab" matches at 1 and
            // becomes "ab"; start is 1 - 2 + 1 = 0, and the match at 0 then gives "b".
            start = std::max<qsizetype>(0, at - pattern.size() + 1);
        }
    }
    return text;
}

String TIoDataMap::GetMapToLayIn(const String& AValue) const
{
    int index = -1;
    if (FindString(&MapFromIn, Trim(AValue), index) && index < MapToLayIn.Count())
        return MapToLayIn.Strings(index);
    return String();
}

bool TIoDataMap::NewMapDataInserted(TStringList* AMapList, const String& AValue, int& MapIndex,
                                    const String& DfValue)
{
    // Without an input dialog, as in a run with no user interface, the value stays unmapped.
    const auto& ask = IoUserInterface().InputText;
    if (!ask)
        return false;
    // The default is put in the answer before asking, so the dialog can offer it.
    String answer = DfValue;
    if (!ask(Format(GetLanguageText(554), {FdfMapName}),
             Format(GetLanguageText(1108), {FdfMapName, AValue}), answer))
        return false;
    if (AMapList != &MapFromIn)
        return false;
    InsertDataMapImport(AValue, answer, String());
    // The pair was appended, so it is the last one; the layer text stays empty because the user is
    // asked for the value alone.
    MapIndex = MapFromIn.Count() - 1;
    return true;
}

// Entry i of the three import lists forms one pair with its layer. They must grow together, as the
// lookups find the index in MapFromIn and use it in the other two.
void TIoDataMap::InsertDataMapImport(const String& AMapFromIn, const String& AMapToIn,
                                     const String& AMapToLayIn)
{
    MapFromIn.Add(AMapFromIn);
    MapToIn.Add(AMapToIn);
    MapToLayIn.Add(AMapToLayIn);
}

void TIoDataMap::InsertDataMapExport(const String& AMapFromOut, const String& AMapToOut)
{
    MapFromOut.Add(AMapFromOut);
    MapToOut.Add(AMapToOut);
}

// --- TIoDataMaps ------------------------------------------------------------------------------

TIoDataMap* TIoDataMaps::MapOfKind(TDataFieldDefs Adf_MapType, const String& AdfMapName)
{
    // An existing map is returned as it is: AdfMapName counts only when the map is made. A map
    // first made by InsertReadValue therefore keeps its empty name.
    if (TIoDataMap* map = FindMapType(Adf_MapType))
        return map;
    auto* map = new TIoDataMap;
    map->df_MapType = Adf_MapType;
    map->SetdfMapName(AdfMapName);
    Add(map);
    return map;
}

void TIoDataMaps::InsertDataMapImport(const String& AMapFromIn, const String& AMapToIn,
                                      const String& AMapToLayIn, TDataFieldDefs Adf_MapType,
                                      const String& AdfMapName)
{
    // The version has to be known before the first pair arrives, because it decides whether the
    // pair is entered for export too. Without a version, "A" to "B" on import also gives "B" to
    // "A" on export.
    TIoDataMap* map = MapOfKind(Adf_MapType, AdfMapName);
    map->InsertDataMapImport(AMapFromIn, AMapToIn, AMapToLayIn);
    // Old map files had import lines only; they served both ways.
    if (IsBlank(MapVersion) && !AMapFromIn.contains(u'<'))
        map->InsertDataMapExport(AMapToIn, AMapFromIn);
}

void TIoDataMaps::InsertDataMapExport(const String& AMapFromOut, const String& AMapToOut,
                                      TDataFieldDefs Adf_MapType, const String& AdfMapName)
{
    MapOfKind(Adf_MapType, AdfMapName)->InsertDataMapExport(AMapFromOut, AMapToOut);
}

void TIoDataMaps::InsertReadValue(const String& AReadValue, TDataFieldDefs Adf_MapType)
{
    TIoDataMap* map = MapOfKind(Adf_MapType, String());
    int index = -1;
    // Each value is kept once. The search behind FindString ignores case, so "gnd" is not added
    // after "GND".
    if (!TIoDataMap::FindString(map->ReadValues(), AReadValue, index))
        map->ReadValues()->Add(AReadValue);
}

void TIoDataMaps::ClearReadMapData()
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->ClearReadValues();
}

TIoDataMap* TIoDataMaps::FindMapType(TDataFieldDefs Adf_MapType) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->df_MapType == Adf_MapType)
            return Items(i);
    return nullptr;
}

// Names are compared exactly, with case, unlike the section names of a map file.
TIoDataMap* TIoDataMaps::FindMapName(const String& AMapName) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->dfMapName() == AMapName)
            return Items(i);
    return nullptr;
}

String TIoDataMaps::MapDataToLay(const String& AValue, TDataFieldDefs Adf_MapType) const
{
    if (IsBlank(AValue))
        return String();
    const TIoDataMap* map = FindMapType(Adf_MapType);
    return map ? map->GetMapToLayIn(AValue) : String();
}

namespace {

// A profile value: trimmed, one pair of enclosing quotes removed.
String ProfileValue(const String& AValue)
{
    const String value = Trim(AValue);
    // A single quote character alone is too short to be a pair and stays; "'17'" becomes "17".
    if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0])
        return value.mid(1, value.size() - 2);
    return value;
}

// The value part of a map line without its remark: a "|" before the first comma drops only the
// text up to that comma, any other "|" ends the line.
String WithoutRemark(String AValue)
{
    const qsizetype bar = AValue.indexOf(u'|');
    if (bar < 0)
        return AValue;
    const qsizetype comma = AValue.indexOf(u',');
    // "a|note,b|rest" has its bar at 1 and its comma at 6; removing five characters leaves
    // "a,b|rest", and the second bar then cuts it to "a,b".
    if (comma > bar) {
        AValue.remove(bar, comma - bar);
        const qsizetype next = AValue.indexOf(u'|', bar);
        if (next >= 0)
            AValue.truncate(next);
        return AValue;
    }
    AValue.truncate(bar);
    return AValue;
}

using TSections = QHash<String, QStringList>;

// The lines of each section by upper-cased name; the first section of a name counts.
TSections ReadSections(const TStrings* ALines)
{
    TSections sections;
    QStringList* current = nullptr;
    QSet<String> seen;
    for (int i = 0; i < ALines->Count(); ++i) {
        const String line = Trim(ALines->Strings(i));
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            const String name = Trim(line.mid(1, close < 0 ? -1 : close - 1)).toUpper();
            // Cleared at each header, so the lines of a repeated section go nowhere. It also means
            // that the pointer into the hash is never used after the insertion of another section,
            // which may move the entries.
            current = nullptr;
            if (!seen.contains(name)) {
                seen.insert(name);
                current = &sections[name];
            }
        } else if (current && !line.isEmpty() && !line.startsWith(u';')) {
            // Lines before the first header have no section and are dropped, as are blank lines
            // and those beginning with ";".
            current->append(line);
        }
    }
    return sections;
}

void ReadMapSection(const QStringList& ALines, TDataFieldDefs AKind, const String& AName,
                    TIoDataMaps* AMaps)
{
    QSet<String> keys;
    TDefinitionTokens items;
    for (const String& raw : ALines) {
        const qsizetype equals = raw.indexOf(u'=');
        if (equals < 0)
            continue;
        String key = raw.left(equals);
        const qsizetype bar = key.indexOf(u'|');
        if (bar >= 0)
            key.truncate(bar);
        key = Trim(key);
        // One value per key name, the first, as the profile reader gives it.
        if (keys.contains(key.toUpper()))
            continue;
        // The key is noted before its kind is checked, and without regard to case, while the
        // prefixes "Import" and "Export" must be written exactly so. Keys therefore need a
        // distinguishing tail, such as Import1 and Import2, for each to count.
        keys.insert(key.toUpper());
        const bool import = key.startsWith(QLatin1String("Import"));
        if (!import && !key.startsWith(QLatin1String("Export")))
            continue;
        // The line is put together again from the cleaned key, so that it begins with exactly the
        // text handed to the splitter as its start.
        String line = key + QLatin1String("= ") + WithoutRemark(raw.mid(equals + 1));
        SplitDefinitionLine(items, key + u'=', u' ', line, u',');
        if (!import) {
            AMaps->InsertDataMapExport(items[0], items[1], AKind, AName);
            continue;
        }
        // Three reserved words in place of the file value set a property of the map and add no
        // pair. MapOfKind is used for them because they may stand before the first pair, when no
        // map exists yet.
        const String special = items[0].toUpper();
        if (special == QLatin1String("<CREATE>"))
            AMaps->MapOfKind(AKind, AName)->CreateIoMap = true;
        else if (special == QLatin1String("<FORCEINSYMBOLMODE>"))
            AMaps->MapOfKind(AKind, AName)->ForceSymbolValue = items[1];
        else if (special == QLatin1String("<FORCEINPROJECTMODE>"))
            AMaps->MapOfKind(AKind, AName)->SetForceProjectValue(items[1]);
        else
            AMaps->InsertDataMapImport(items[0], items[1], items[2], AKind, AName);
    }
}

} // namespace

void TIoDataMaps::LoadIoDataMapFile(const String& FileName, TIoDataMaps* AIoDataMaps,
                                    const TStrings* AFieldNames)
{
    // A missing file is no error: the maps stay as they were and values pass unmapped.
    const String name = ResolveFileName(FileName);
    if (!QFileInfo(name).exists())
        return;
    TStringList lines;
    try {
        lines.LoadFromFile(name);
    } catch (const Exception& e) {
        throw EReadError(
            QStringLiteral("The map file %1 cannot be read: %2").arg(FileName, e.Message()));
    }
    const TSections sections = ReadSections(&lines);
    // Read ahead of the field sections wherever it stands in the file, since InsertDataMapImport
    // tests MapVersion for each pair.
    const QStringList version = sections.value(QStringLiteral("VERSION"));
    for (const String& line : version) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 &&
            Trim(line.left(equals)).compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0) {
            AIoDataMaps->MapVersion = ProfileValue(line.mid(equals + 1));
            break;
        }
    }
    // The order of the field kinds, not of the file, decides the order of the maps. The first
    // character of a table name is not part of the section name; the rest is matched in upper case
    // but given to the map as written.
    for (int kind = df_NoDef + 1; kind < DataFieldDefCount && kind < AFieldNames->Count(); ++kind) {
        const String mapName = AFieldNames->Strings(kind).mid(1);
        const auto section = sections.constFind(mapName.toUpper());
        if (section != sections.constEnd())
            ReadMapSection(*section, TDataFieldDefs(kind), mapName, AIoDataMaps);
    }
}

// --- TIplShapes -------------------------------------------------------------------------------

void TIplShapes::InsertIplShape(const TIplShape& AIplShape, bool APadShape, int AShapeNo)
{
    Add(new TIplShapeObj(AIplShape, APadShape, AShapeNo));
}

// Pads and tracks are numbered apart, so both the number and the flag must fit. Of two shapes with
// the same number and flag, the one inserted first is found.
const TIplShapeObj* TIplShapes::FindShape(int AShapeNo, bool APadShape) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->PadShape() == APadShape && Items(i)->ShapeNo() == AShapeNo)
            return Items(i);
    return nullptr;
}

String TIplShapes::FindPadShapeString(int AShapeNo, int Direction) const
{
    const TIplShapeObj* pad = FindShape(AShapeNo, true);
    if (!pad)
        return String();
    const TIplShape& shape = pad->IplShape();
    String text(u'#');
    // Widened before doubling, so that a large radius cannot overflow. A circle of radius 30 with
    // drill 20 gives "#60|20"; a pad of 40 by 60 gives "#40,60|20", or "#60,40|20" for direction 1
    // or 3.
    if (shape.Circle)
        text += String::number(Int64(shape.Radius) * 2);
    else if (Direction % 2 != 0)
        text += String::number(shape.Coors.Y) + u',' + String::number(shape.Coors.X);
    else
        text += String::number(shape.Coors.X) + u',' + String::number(shape.Coors.Y);
    return text + u'|' + String::number(shape.DrillSize);
}

Integer TIplShapes::FindTrackShape(int AShapeNo) const
{
    const TIplShapeObj* track = FindShape(AShapeNo, false);
    if (!track || !track->IplShape().Circle)
        return 0;
    // The diameter is doubled in 64 bits and then held within the Integer range, so a huge radius
    // gives the largest value and not a wrapped one.
    return Integer(std::clamp<Int64>(Int64(track->IplShape().Radius) * 2,
                                     -std::numeric_limits<Integer>::max(),
                                     std::numeric_limits<Integer>::max()));
}

Integer TIplShapes::FindViaShape(int AShapeNo) const
{
    // Vias are looked up among the pad shapes, and the result is a radius, while FindTrackShape
    // returns a diameter.
    const TIplShapeObj* pad = FindShape(AShapeNo, true);
    return pad && pad->IplShape().Circle ? pad->IplShape().Radius : 150;
}

// --- TDataObjectLists -------------------------------------------------------------------------

TDataObjectList::TDataObjectList(TIoDataFields* AFields, void* APointer)
    : FObjIoDataFields(AFields), FObjPointer(APointer)
{}

TDataObjectList::~TDataObjectList()
{
    // The object owns the field values given to it and frees them here; the pointer is only
    // carried along and is not freed.
    delete FObjIoDataFields;
}

void TDataObjectLists::InsertData(const TIoDataFields* AIODataFields, void* APointer)
{
    // The copy belongs to the new list object, so the caller can go on reading into its own
    // fields.
    if (AIODataFields)
        Add(new TDataObjectList(AIODataFields->CopyIoDataFields(), APointer));
}
