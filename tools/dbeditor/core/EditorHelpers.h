#pragma once

// The database editor's small helpers: paths in the stored (drive and backslash) form, drives,
// the code-page choices of import and export, natural order of revision texts, where a
// remembered form place may go and how far the split bar may be dragged.

#include "platform/rtl/Types.h"

#include <QRect>

#include <functional>
#include <vector>

namespace kvndb {

// Exactly one backslash between a non-empty folder and a non-empty name: C:\a\ + \b and
// C:\a + b give C:\a\b; "" + \b gives b.
String CombinePath(const String& Folder, const String& Name);
// 0 the name cut at its first dot, 1 the extension with its dot, 2 the name with extension,
// 3 folder and name cut at its first dot, 4 the folder with its trailing backslash.
String FileNamePart(int Kind, const String& FileName);
// "C:" for a path with a drive, "\\server" for a UNC path, else empty.
String ExtractPathRoot(const String& Path);

// A missing folder under a removable-media mount (/media, /run/media) is not ready; every other
// path is. Drive letters and stored names are read as the file names of this system.
bool DriveReady(const String& Path);
// 2 removable (under /media or /run/media, or a removable device), 3 fixed, 4 remote (network
// file systems, UNC paths), 0 when the path names nothing.
int PathDriveType(const String& Path);

// The path shortened with "...\" in the middle until TextWidth says it fits in MaxWidth; the
// last element always stays.
String ShortenPathForCanvas(const String& Path, const std::function<int(const String&)>& TextWidth,
                            int MaxWidth);

// Natural order: digit runs compare by length first (leading zeros count), other runs by
// character codes. An empty A is never greater; a non-empty A is greater than an empty B.
bool IsNaturallyGreater(const String& A, const String& B);

// The code pages offered by import and export: "Windows (<name>)" for the system's ANSI code
// page first, then (with Unicode) "Unicode" 1200 and "Unicode UTF-8" 65002, then every code
// page this system converts, each number once.
struct TCodePageEntry {
    String Name;
    int CodePage = 0;
};
std::vector<TCodePageEntry> FillCodePageList(bool WithUnicode);

// A remembered place of a form. Left 0 means not read yet.
struct TFormPlace {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int State = 0; // 0 normal, 1 minimized, 2 maximized
};
// Where a form with the remembered place goes on the desktop: the stored Left and Top unless
// they would put it off the desktop, then the form's current (designed) ones.
QPoint FittedFormPosition(const TFormPlace& Place, const QRect& Current, const QRect& Desktop);

// The width the tree panel takes while the split bar is dragged to Wanted: at most client width
// - bar width - 1, at least 0, at most client width - 50, at least 50, in that order.
int ClampSplitWidth(int Wanted, int ClientWidth, int BarWidth);

} // namespace kvndb
