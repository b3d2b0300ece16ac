#pragma once

// Pictures and embedded objects of a page as entities of the target drawing.

#include "dwg/dxf/DwgDrawing.h"

class TExtObj;

// An embedded object goes out as an OLE frame holding its storage; a picture as an image
// entity referring to "<file>_img<n>.png" written beside the target file (R12 files cannot hold
// either and leave them out). A failure is collected in the export's warnings and the export
// goes on.
void ExportPicture(TDWGEntityList& EntityList, const TExtObj& ExtObj, bool AsDefinition);
