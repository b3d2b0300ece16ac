#pragma once
// The document windows' DDE items ("Title", "ProjectData1" to "ProjectData5"), kept while the
// command-line switch "dde" asked for them. There is no DDE here: a process of the same user asks
// for an item over the macro socket (RequestDdeItem), the window named by its project's file.

#include "platform/rtl/Types.h"

#include <QPointer>
#include <QStringList>

#include <vector>

class TDocWindow;

class TDdeItems {
public:
    static const QStringList& Names();
    // The window's items, with empty texts.
    void Create(TDocWindow* AWindow);
    // "Title" takes the project's title, "ProjectData1" to "ProjectData5" the first five lines
    // of its project user data (an item whose line does not exist keeps its text). Nothing for a
    // window without items.
    void Update(const TDocWindow& AWindow);
    // The item of the window whose project file is ATopic (its full name or its name part, the
    // case ignored); false when no window or no item has that name.
    bool Value(const String& ATopic, const String& AItem, String& AValue) const;

private:
    struct TWindowItems {
        QPointer<TDocWindow> Window;
        QStringList Values;
    };
    std::vector<TWindowItems> FWindows;
};
