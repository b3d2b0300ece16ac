/*
 * Holds the tracer's rules as plain functions over their arguments, so they run without a host.
 * The stepping functions reduce a page map to its first and last marked page and answer from
 * those, while the settings functions carry one struct to and from a single ini section.
 * TraceOptions and MetapinMode turn the chosen mode into what the netlist build needs.
 * TPinHandleMap is filled beforehand, and FastFindIndicesFromPinHandle then uses it to turn a
 * pin's handle into a table lookup.
 */
#include "plugins/nettracer/core/TracerModel.h"

#include "platform/rtl/IniFiles.h"

#include <algorithm>
#include <limits>

namespace nettracer {

// The order of the table, not the bit value, decides the order of the letters: 0x201 gives "WF"
// and 0x8100 gives "RH". Bits absent from the table add nothing.
String LinkFlagLetters(Word flags)
{
    static const struct {
        Word Bit;
        char Letter;
    } letters[] = {{0x1, 'W'},   {0x2, 'J'},    {0x4, 'C'},    {0x8, 'B'},
                   {0x10, 'S'},  {0x20, 'P'},   {0x200, 'F'},  {0x8000, 'R'},
                   {0x100, 'H'}, {0x1000, 'd'}, {0x2000, 'D'}, {0x4000, 'M'}};
    String result;
    for (const auto& l : letters) {
        if (flags & l.Bit)
            result += QChar::fromLatin1(l.Letter);
    }
    return result;
}

namespace {

// Sentinels for a map without a marked page. They lie at the far ends of the range so that "first
// < current" and "current < last" come out false for real page indices without a separate test.
constexpr Integer NoFirst = std::numeric_limits<Integer>::max();
constexpr Integer NoLast = -std::numeric_limits<Integer>::max();

Integer FirstPage(const TPageMap& map)
{
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i])
            return Integer(i);
    }
    return NoFirst;
}

Integer LastPage(const TPageMap& map)
{
    // The index is unsigned, so it is tested before it is decremented: page 0 is still visited and
    // an empty map ends at once instead of wrapping around.
    for (std::size_t i = map.size(); i-- > 0;) {
        if (map[i])
            return Integer(i);
    }
    return NoLast;
}

} // namespace

TStepButtons StepButtons(const TPageMap& map, Integer current)
{
    const Integer first = FirstPage(map);
    const Integer last = LastPage(map);
    TStepButtons b;
    b.Prev = first < current;
    b.Next = current < last;
    // First and Last ask only for a different page, not for a direction. With pages 1 and 3 marked
    // and page 0 current, First is on although Prev is off.
    b.First = first != NoFirst && current != first;
    b.Last = last != NoLast && current != last;
    return b;
}

Integer StepTarget(const TPageMap& map, Integer current, TStep step)
{
    switch (step) {
    case TStep::First: {
        const Integer first = FirstPage(map);
        return first == NoFirst ? -1 : first;
    }
    case TStep::Last: {
        const Integer last = LastPage(map);
        return last == NoLast ? -1 : last;
    }
    case TStep::Prev:
        // A current index past the end is pulled back first: 7 in a map of 4 starts the search at
        // page 3. The current page itself is never the answer.
        for (Integer i = std::min<Integer>(current, Integer(map.size())) - 1; i >= 0; --i) {
            if (map[std::size_t(i)])
                return i;
        }
        return -1;
    case TStep::Next:
        // A current index of -1 starts the search at page 0.
        for (Integer i = std::max<Integer>(current + 1, 0); i < Integer(map.size()); ++i) {
            if (map[std::size_t(i)])
                return i;
        }
        return -1;
    }
    return -1;
}

QRect BoundsOnScreen(const QRect& wanted, const QList<QRect>& screens, int primary)
{
    if (screens.isEmpty())
        return wanted;
    // An index outside the list falls back to the first screen.
    QRect screen = screens.value(primary, screens.first());
    for (const QRect& s : screens) {
        if (s.contains(wanted.topLeft())) {
            screen = s;
            break;
        }
    }
    // QRect's right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919, a
    // window 240 wide wanted at 1800 moves to 1920 - 240 = 1680. The outer max comes last, which
    // is what lets the left edge win.
    const int x =
        std::max(screen.left(), std::min(wanted.left(), screen.right() + 1 - wanted.width()));
    const int y =
        std::max(screen.top(), std::min(wanted.top(), screen.bottom() + 1 - wanted.height()));
    return QRect(x, y, wanted.width(), wanted.height());
}

void ReadSettings(TCustomIniFile& ini, TTravineSettings& s)
{
    const String section = QString::fromLatin1(SettingsSection);
    auto readInt = [&ini, &section](const char* key, Integer& value) {
        value = ini.ReadInteger(section, QString::fromLatin1(key), value);
    };
    auto readBool = [&ini, &section](const char* key, bool& value) {
        value = ini.ReadBool(section, QString::fromLatin1(key), value);
    };
    readInt("FormPosX", s.FormPosX);
    readInt("FormPosY", s.FormPosY);
    readInt("FormWidth", s.FormWidth);
    readInt("FormHeight", s.FormHeight);
    readBool("ExpandedForm", s.ExpandedForm);
    // Kept as a raw number. A value matching neither Nets nor Disabled makes the session trace
    // links.
    readInt("SelectionMode", s.SelectionMode);
    readBool("ThroughTerminals", s.ThroughTerminals);
    readBool("ThroughBusbars", s.ThroughBusbars);
    readBool("AdditiveSelection", s.AdditiveSelection);
    readBool("InvertSelection", s.InvertSelection);
    readBool("MessagesVisible", s.MessagesVisible);
}

void WriteSettings(TCustomIniFile& ini, const TTravineSettings& s)
{
    const String section = QString::fromLatin1(SettingsSection);
    auto writeInt = [&ini, &section](const char* key, Integer value) {
        ini.WriteInteger(section, QString::fromLatin1(key), value);
    };
    auto writeBool = [&ini, &section](const char* key, bool value) {
        ini.WriteBool(section, QString::fromLatin1(key), value);
    };
    writeInt("FormPosX", s.FormPosX);
    writeInt("FormPosY", s.FormPosY);
    writeInt("FormWidth", s.FormWidth);
    writeInt("FormHeight", s.FormHeight);
    writeBool("ExpandedForm", s.ExpandedForm);
    writeInt("SelectionMode", s.SelectionMode);
    writeBool("ThroughTerminals", s.ThroughTerminals);
    writeBool("ThroughBusbars", s.ThroughBusbars);
    writeBool("AdditiveSelection", s.AdditiveSelection);
    writeBool("InvertSelection", s.InvertSelection);
    writeBool("MessagesVisible", s.MessagesVisible);
    // Both versions are only written; ReadSettings does not load them.
    ini.WriteString(section, QStringLiteral("DllVersion"), QString::fromLatin1(DllVersion));
    ini.WriteString(section, QStringLiteral("LinklistVersion"), VirIdov::TPointTable::GetVersion());
    ini.UpdateFile();
}

Integer MetapinMode(const TTravineSettings& s)
{
    if (s.SelectionMode != Integer(TSelectionMode::Nets))
        return 0;
    return (s.ThroughTerminals ? 1 : 0) + (s.ThroughBusbars ? 2 : 0);
}

VirIdov::TLinklistOptions TraceOptions(bool netsMode)
{
    using namespace VirIdov;
    TLinklistOptions options;
    options.Include(loEndpointsOnly);
    options.Include(loSuppressZeroLength);
    options.Include(loListNetPolylines);
    options.Include(loListParallelLinks);
    options.Include(loListHalfLinks);
    // The options differ by mode and go into the table when it is constructed, so a table built
    // for one mode cannot serve the other.
    if (!netsMode)
        options.Include(loListLinkPolylines);
    return options;
}

void TPinHandleMap::Add(VirIdov::THandle connection, VirIdov::THandle symbol, Integer pinIndex)
{
    // A second Add for the same connection replaces the first place.
    FPlaces.insert(connection, TPinPlace{symbol, pinIndex});
}

bool TPinHandleMap::Find(VirIdov::THandle connection, TPinPlace& place) const
{
    const auto it = FPlaces.constFind(connection);
    if (it == FPlaces.constEnd())
        return false;
    place = *it;
    return true;
}

void FastFindIndicesFromPinHandle(VirIdov::TPointTable& table, VirIdov::TNaiveNetlist& netlist,
                                  const TPinHandleMap& map, VirIdov::THandle connection,
                                  bool wholeNet, VirIdov::TLinklistIndices& indices)
{
    // An unknown handle leaves indices as the caller passed it, so the caller has to clear it
    // beforehand.
    TPinPlace place;
    if (map.Find(connection, place))
        table.FastFindIndicesFromPin(netlist, place.Symbol, place.PinIndex, wholeNet, indices);
}

} // namespace nettracer
