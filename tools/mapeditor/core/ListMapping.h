#pragma once

// A list page's model: the drawing's names on the left, one receiver list per host kind, and the
// "mapped" mark of each drawing name that some receiver holds. Names compare by their part
// before the first "|" without regard to case.

#include "platform/rtl/Types.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <vector>

namespace mapeditor {

class TListMapping {
public:
    // Raises when the counts differ.
    void SetReceivers(const QStringList& ANames, const QStringList& ACaptions);
    int ReceiverCount() const { return int(FReceivers.size()); }
    const String& ReceiverName(int AIndex) const { return FReceivers[std::size_t(AIndex)].Name; }
    const String& ReceiverCaption(int AIndex) const
    {
        return FReceivers[std::size_t(AIndex)].Caption;
    }
    const QStringList& Items(int AReceiver) const
    {
        return FReceivers[std::size_t(AReceiver)].Items;
    }
    // The receiver whose name without blanks is AKey (any case); -1 none.
    int ReceiverByKey(const String& AKey) const;
    // Replaces (or, appending, extends) a receiver's items; marks are updated.
    void SetItems(int AReceiver, const QStringList& AItems);
    void AppendItems(int AReceiver, const QStringList& AItems);

    const QStringList& FromItems() const { return FFrom; }
    void SetFromItems(const QStringList& AItems);
    bool Marked(int AFromIndex) const { return FMarks[std::size_t(AFromIndex)]; }

    // The first receiver holding the name; -1 none.
    int FindReceiver(const String& AName) const;

    // Drawing names (indexes into FromItems) dropped on a receiver: each unmarked one it lacks
    // is added; all become marked. False when nothing changed.
    bool DropFromDrawing(const std::vector<int>& ASelected, int AReceiver);
    // A receiver's items (indexes) dropped on the drawing list (Delete, "remove"): they leave
    // the receiver; a drawing name loses its mark, a user-defined name joins the drawing list.
    bool MoveToDrawing(int AReceiver, const std::vector<int>& ASelected);
    // A receiver's items dropped on another receiver.
    bool MoveBetween(int ASource, const std::vector<int>& ASelected, int ATarget);
    // A typed name: empty when added (or the name empty), else the refusal naming the receiver
    // that holds it: '"PE"is already mapped to RELAY'.
    String AddUserDefined(int AReceiver, const String& AName);

    void UpdateDimming();
    // Empties the drawing list and every receiver.
    void ClearAll();

    std::function<void()> OnModified;

private:
    struct TReceiver {
        String Name, Caption;
        QStringList Items;
    };
    static String Key(const String& AName);
    void Modified() const;
    const QHash<String, int>& Held() const;
    void Changed() { FHeldValid = false; }

    std::vector<TReceiver> FReceivers;
    QStringList FFrom;
    std::vector<bool> FMarks;
    mutable QHash<String, int> FHeld; // name key -> first receiver holding it
    mutable bool FHeldValid = false;
};

} // namespace mapeditor
