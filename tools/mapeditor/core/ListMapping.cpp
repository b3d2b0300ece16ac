/*
 * Keeps the mapping between a drawing's names and the receivers they are assigned to. FFrom holds
 * the drawing's names, FMarks one flag for each of them telling that a receiver has it, and each
 * receiver its own Items. Names are compared through Key, and Held answers quickly which receiver
 * has one. An edit changes the lists first, then calls Changed, then brings the marks up to date
 * and reports through Modified where the user's mapping changed.
 */
#include "ListMapping.h"

#include "EditorTexts.h"

#include "plugins/base/ToolUtil.h"
#include "plugins/dxfimport/core/MapFile.h"

#include <algorithm>

namespace mapeditor {

namespace {

// Indexes from last to first, each once, within the list.
std::vector<int> Descending(std::vector<int> AIndexes, int ACount)
{
    // Callers remove by these indexes, and going from the back keeps the smaller ones valid. With
    // 5 entries, {1, 3, 9, 3} becomes {3, 1}.
    std::sort(AIndexes.begin(), AIndexes.end(), std::greater<int>());
    AIndexes.erase(std::unique(AIndexes.begin(), AIndexes.end()), AIndexes.end());
    std::erase_if(AIndexes, [ACount](int I) { return I < 0 || I >= ACount; });
    return AIndexes;
}

} // namespace

// Only the part before the bar counts, in any case: "Pos|Position" and "POS" are the same name.
String TListMapping::Key(const String& AName)
{
    return GetBarPart(AName, false).toCaseFolded();
}

void TListMapping::Modified() const
{
    if (OnModified)
        OnModified();
}

// Builds the look-up only when FHeldValid is false. An edit of Items that leaves the flag true
// would make look-ups answer from the old lists.
const QHash<String, int>& TListMapping::Held() const
{
    if (!FHeldValid) {
        FHeld.clear();
        // From the last receiver up, so that the first holding a name wins.
        for (int R = ReceiverCount() - 1; R >= 0; --R)
            for (const String& Item : FReceivers[std::size_t(R)].Items)
                FHeld[Key(Item)] = R;
        FHeldValid = true;
    }
    return FHeld;
}

void TListMapping::SetReceivers(const QStringList& ANames, const QStringList& ACaptions)
{
    // Checked before anything is cleared, so the former receivers survive the error.
    if (ANames.size() != ACaptions.size())
        throw EMapEditorError(
            QStringLiteral("Number of captions and names to TMapperMap listboxes does not match"));
    FReceivers.clear();
    for (qsizetype I = 0; I < ANames.size(); ++I)
        FReceivers.push_back({ANames[I], GetBarPart(ACaptions[I], false), {}});
    Changed();
    UpdateDimming();
}

int TListMapping::ReceiverByKey(const String& AKey) const
{
    // Both sides go through MapListKey, so a key from the file and a receiver name meet in the
    // same form.
    for (int R = 0; R < ReceiverCount(); ++R)
        if (MapListKey(ReceiverName(R)).compare(MapListKey(AKey), Qt::CaseInsensitive) == 0)
            return R;
    return -1;
}

// AReceiver is used as an index without a check here and in the methods below; it must be from 0
// to ReceiverCount() - 1.
void TListMapping::SetItems(int AReceiver, const QStringList& AItems)
{
    FReceivers[std::size_t(AReceiver)].Items = AItems;
    Changed();
    UpdateDimming();
}

void TListMapping::AppendItems(int AReceiver, const QStringList& AItems)
{
    FReceivers[std::size_t(AReceiver)].Items << AItems;
    Changed();
    UpdateDimming();
}

void TListMapping::SetFromItems(const QStringList& AItems)
{
    FFrom = AItems;
    // Also gives FMarks the new length; the methods below index it by positions in FFrom.
    UpdateDimming();
}

int TListMapping::FindReceiver(const String& AName) const
{
    return Held().value(Key(AName), -1);
}

// The names stay in the drawing's list and are only marked. Those already marked are skipped, and
// the answer is false when nothing else was selected. Going from the back, a selection of A and C
// appends C before A.
bool TListMapping::DropFromDrawing(const std::vector<int>& ASelected, int AReceiver)
{
    const std::vector<int> Sel = Descending(ASelected, int(FFrom.size()));
    bool Any = false;
    QStringList& Target = FReceivers[std::size_t(AReceiver)].Items;
    for (const int I : Sel) {
        if (FMarks[std::size_t(I)])
            continue;
        Any = true;
        const String Name = FFrom[I];
        const String K = Key(Name);
        // Two selected names may share a key, as "M1" and "m1" do: the receiver gets one entry,
        // yet both are marked.
        if (std::none_of(Target.cbegin(), Target.cend(),
                         [&K](const String& S) { return Key(S) == K; })) {
            Target << Name;
            Changed();
        }
        FMarks[std::size_t(I)] = true;
    }
    if (Any)
        Modified();
    return Any;
}

bool TListMapping::MoveToDrawing(int AReceiver, const std::vector<int>& ASelected)
{
    QStringList& Source = FReceivers[std::size_t(AReceiver)].Items;
    const std::vector<int> Sel = Descending(ASelected, int(Source.size()));
    if (Sel.empty())
        return false;
    QHash<String, int> FromIndex;
    for (int I = 0; I < FFrom.size(); ++I)
        FromIndex.insert(Key(FFrom[I]), I);
    QStringList Moved;
    for (const int I : Sel) {
        Moved << Source[I];
        Source.removeAt(I);
    }
    // Must come after the removals and before FindReceiver below, which would otherwise still find
    // the removed names.
    Changed();
    for (const String& Name : Moved)
        if (!FromIndex.contains(Key(Name))) {
            // The size before the append is the new name's index. Entering it also stops a second
            // moved name with the same key from being added again.
            FromIndex.insert(Key(Name), int(FFrom.size()));
            FFrom << Name;
            // Keeps FMarks as long as FFrom; the loop below sets the real value.
            FMarks.push_back(false);
        }
    // A name another receiver still holds keeps its mark.
    for (const String& Name : Moved) {
        const int I = FromIndex.value(Key(Name));
        FMarks[std::size_t(I)] = FindReceiver(Name) >= 0;
    }
    Modified();
    return true;
}

bool TListMapping::MoveBetween(int ASource, const std::vector<int>& ASelected, int ATarget)
{
    if (ASource == ATarget)
        return false;
    QStringList& Source = FReceivers[std::size_t(ASource)].Items;
    QStringList& Target = FReceivers[std::size_t(ATarget)].Items;
    const std::vector<int> Sel = Descending(ASelected, int(Source.size()));
    if (Sel.empty())
        return false;
    // Copies everything before removing anything, so the indexes still point at the selected
    // names. A name the target already has is not added twice but still leaves the source.
    for (const int I : Sel) {
        const String K = Key(Source[I]);
        if (std::none_of(Target.cbegin(), Target.cend(),
                         [&K](const String& S) { return Key(S) == K; }))
            Target << Source[I];
    }
    for (const int I : Sel)
        Source.removeAt(I);
    Changed();
    UpdateDimming();
    Modified();
    return true;
}

// Answers a message when some receiver already has the name, and changes nothing then. An empty
// name changes nothing either, but gives the same empty answer as success.
String TListMapping::AddUserDefined(int AReceiver, const String& AName)
{
    if (AName.isEmpty())
        return String();
    const int Holder = FindReceiver(AName);
    if (Holder >= 0)
        return QStringLiteral("\"") + GetBarPart(AName, false) + QStringLiteral("\"") +
               ToolTextOr(53044, QStringLiteral("is already mapped to")) + QStringLiteral(" ") +
               MapListKey(ReceiverName(Holder));
    FReceivers[std::size_t(AReceiver)].Items << AName;
    Changed();
    UpdateDimming();
    Modified();
    return String();
}

void TListMapping::UpdateDimming()
{
    // Rebuilds all marks from the receivers, so FFrom and Items must be final before the call.
    FMarks.assign(std::size_t(FFrom.size()), false);
    const QHash<String, int>& H = Held();
    for (int I = 0; I < FFrom.size(); ++I)
        FMarks[std::size_t(I)] = H.contains(Key(FFrom[I]));
}

void TListMapping::ClearAll()
{
    FFrom.clear();
    FMarks.clear();
    // Only the entries go; the receivers keep their names and captions, so new items can be set
    // without SetReceivers.
    for (TReceiver& R : FReceivers)
        R.Items.clear();
    Changed();
    Modified();
}

} // namespace mapeditor
