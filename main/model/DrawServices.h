#pragma once

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <optional>
#include <vector>

class QImage;

// What the drawing model needs from the layers above it, registered by them at start-up. The
// model never opens a window itself.

// The settings the drawing code reads. DrawSettings() takes them from the settings object at
// each call, so a changed setting shows at the next drawing; while there is none (before
// start-up) it gives the settings file's defaults, which the members hold.
struct TDrawSettings {
    Integer MarkerSize = 2500;
    bool MarkerAutoZoom = true;
    Integer MarkerZoomLevel = 200;
    Integer MinDotPixels = 3;
    TColor DotColor = 0x000000;
    TColor GridColor = 0x8080C4;
    TColor Grid10Color = 0x3F3FFF;
    bool operator==(const TDrawSettings&) const = default;
};
TDrawSettings DrawSettings();
// The smallest dot size in pixels for the time of a picture or overview drawing, in place of the
// setting: the settings object and its file are left alone, so nothing is written per drawing
// and nothing but the setting stays after a crash. Nests; each restores what it found.
class TMinDotPixelsOverride {
public:
    explicit TMinDotPixelsOverride(Integer APixels);
    ~TMinDotPixelsOverride();
    TMinDotPixelsOverride(const TMinDotPixelsOverride&) = delete;
    TMinDotPixelsOverride& operator=(const TMinDotPixelsOverride&) = delete;

private:
    std::optional<Integer> FOld;
};
// The Windows font of text font number FontNo, entry FontNo of the settings' font list; false
// when the list has no such entry.
bool TextFontName(Integer FontNo, String& AName);

// Shows an error to the user (the program's message box). Unset: the message goes to the Qt
// warning log.
using TDrawMessageHandler = std::function<void(const String& Text)>;
void SetDrawMessageHandler(TDrawMessageHandler Handler);
bool HasDrawMessageHandler();
void ShowDrawMessage(const String& Text);

// The main window's state that the drawing context reads.
struct TMainFormLink {
    std::function<bool()> HeightToolBarOn; // the height tool bar is shown
    std::function<Integer()> HeightCoor;   // the height entered there, 1/1000 mm
    std::function<bool()> AwakeBool;       // the window is just coming back from minimised
    // What the property links read; an unset one keeps its default (main/links/LinkSettings.h).
    std::function<double()> PageScaleRefLimit;          // reciprocal of the configured limit
    std::function<Integer()> SymbolRefScale;            // reference scale of keep-scale symbols
    std::function<int()> MeasureUnitIndex;              // 1..6, inch mode above 5
    std::function<int()> SystemUnitIndex;               // unit of lengths typed without a suffix
    std::function<TColor()> DefaultPenIndex;            // the program-wide default pen index
    std::function<std::vector<String>()> LineTypeItems; // texts of the line-style selector
    // The style of the selector's selected item; nothing until the main window is created.
    std::function<std::optional<Integer>()> SelectedLineStyle;
    std::function<std::vector<Integer>()> LineStyleFills; // fill style per line-style entry
};
void SetMainFormLink(TMainFormLink Link);
const TMainFormLink& MainFormLink();
bool HasMainFormLink();

// The design check's warning picture, stretched into warning icons. Null until registered.
void SetWarningPicture(const QImage& Picture);
// The same, drawn by ASource when first asked for (also from a drawing thread): a start that
// shows no warning needs neither the picture nor its font.
void SetWarningPicture(std::function<QImage()> ASource);
const QImage& WarningPicture();
