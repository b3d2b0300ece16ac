#pragma once
// The net tracer's rules that need no host: the letters of a link's flags, the stepping over the
// pages holding highlights, the window's placement on the screens, the settings file and the
// map from a pin's own handle to its place in the netlist.

#include "main/pointtable/PointTable.h"

#include "platform/rtl/Types.h"

#include <QHash>
#include <QList>
#include <QRect>

#include <vector>

class TCustomIniFile;

namespace nettracer {

// Link flag letters in the order the tree shows them.
String LinkFlagLetters(Word flags);

// Pages that hold highlighted lines or texts, one entry per page of the drawing.
using TPageMap = std::vector<bool>;

struct TStepButtons {
    bool First = false;
    bool Prev = false;
    bool Next = false;
    bool Last = false;
    bool operator==(const TStepButtons&) const = default;
};
enum class TStep {
    First,
    Prev,
    Next,
    Last
};
TStepButtons StepButtons(const TPageMap& map, Integer current);
// The page a button goes to; -1 when it has none.
Integer StepTarget(const TPageMap& map, Integer current, TStep step);

// Keeps a window of that size inside the screen holding (x, y), the primary one when none does;
// the left and top edges win when the window is larger than the screen.
QRect BoundsOnScreen(const QRect& wanted, const QList<QRect>& screens, int primary);

inline constexpr char SettingsFile[] = "Travine.ini";
inline constexpr char SettingsSection[] = "TravineSetup";
inline constexpr char DllVersion[] = "1.0.7.2";

enum class TSelectionMode : Integer {
    Links = 0,
    Nets = 1,
    Disabled = 2
};

struct TTravineSettings {
    Integer FormPosX = 0;
    Integer FormPosY = 0;
    Integer FormWidth = 240;
    Integer FormHeight = 500;
    bool ExpandedForm = false;
    Integer SelectionMode = 0;
    bool ThroughTerminals = false;
    bool ThroughBusbars = false;
    bool AdditiveSelection = false;
    bool InvertSelection = false;
    bool MessagesVisible = false;
};
// Reads every key; a missing one keeps the value already in settings.
void ReadSettings(TCustomIniFile& ini, TTravineSettings& settings);
void WriteSettings(TCustomIniFile& ini, const TTravineSettings& settings);

// Metapin mode of the through-options: 1 terminals, 2 busbars, 3 both, 0 none (or not nets).
Integer MetapinMode(const TTravineSettings& settings);

// The netlist options of a trace.
VirIdov::TLinklistOptions TraceOptions(bool netsMode);

// A connection's own handle to its symbol's handle and pin index, filled once per netlist so a
// pin click asks the host nothing per pin.
struct TPinPlace {
    VirIdov::THandle Symbol = 0;
    Integer PinIndex = -1;
};
class TPinHandleMap {
public:
    void Clear() { FPlaces.clear(); }
    void Add(VirIdov::THandle connection, VirIdov::THandle symbol, Integer pinIndex);
    bool Find(VirIdov::THandle connection, TPinPlace& place) const;
    int Count() const { return int(FPlaces.size()); }

private:
    QHash<VirIdov::THandle, TPinPlace> FPlaces;
};

// Index pairs of a pin given by its connection handle; nothing when the map does not know it.
void FastFindIndicesFromPinHandle(VirIdov::TPointTable& table, VirIdov::TNaiveNetlist& netlist,
                                  const TPinHandleMap& map, VirIdov::THandle connection,
                                  bool wholeNet, VirIdov::TLinklistIndices& indices);

} // namespace nettracer
