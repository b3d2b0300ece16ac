#pragma once

// The panel view of one panel, headless: the frame, the rails in their columns, the module
// pictures at their first places with their hints and connection points, and the red lines
// from a module to its parent module. The window paints what this computes.

#include "PanelModel.h"
#include "PanelSettings.h"
#include "PreviewLayout.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace panel {

struct TPanelViewModule {
    int Row = 0;
    int Place = 0;
    String Name;
    TScreenRect Rect;
    String Picture;
    String Hint;
    int Handle = 0;
};

struct TPanelViewLayout {
    TScreenRect Frame;
    std::vector<TScreenRect> Rails;
    // Tops of the first caption line and of the two buttons.
    int CaptionTop = 0;
    int ButtonTop = 0;
    std::vector<TPanelViewModule> Modules;
    bool AnyUsed = false;
    // The picture that could not be read; the layout stops there.
    String Failed;
};

struct TPanelViewInputs {
    int SizeFactor = 1;
    int BoxWidth = 0;
    // A picture's own height; none when it cannot be read.
    std::function<std::optional<int>(const String&)> PictureHeight;
    // The hint of a module or extra by handle.
    std::function<String(int)> PlaceHint;
    std::function<String(int)> Text;
};

// The options the view works in, in pixels. Settings that give the module width and the rail
// height in drawing units (1000 a millimetre, as generation takes them) are shown at one pixel a
// millimetre, the size of the module pictures; sizes already in pixels stay as they are.
TConfigOption PanelViewOptions(const TConfigOption& Options);
// Pixels per unit of the module width and rail height of these options.
double PanelViewScale(const TConfigOption& Options);

// Lays the panel out; writes each module's connection points into its first place.
TPanelViewLayout PanelViewLayout(TMyPanel& Panel, const TConfigOption& Options,
                                 const TPanelViewInputs& In);

// "Blank ½ Module", "Blank 2 Modules".
String BlankHint(int ModLength, const std::function<String(int)>& Text);

// Manufacturer, modules and description lines under the frame.
std::array<String, 3> PanelCaptions(const TMyPanel& Panel, const std::function<String(int)>& Text);

// The last node (root excluded) of the item with this handle, -1 when none.
int FindModuleNode(const TModuleTree& Tree, int Handle);

// From each placed module whose parent module is placed too, to that parent; only points laid
// out by Layout count.
std::vector<TPreviewLine> PanelConnectionLines(const TMyPanel& Panel, const TModuleTree& Tree,
                                               const TPanelViewLayout& Layout);

} // namespace panel
