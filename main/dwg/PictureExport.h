#pragma once

// Pictures and embedded objects of a page as entities of the target drawing.

#include "dxf/DwgDrawing.h"

#include "foundation/Geometry.h"

class TDataField;
class TDynBitPicture;
class TExtObj;

// An embedded object goes out as an OLE frame holding its storage; a picture as an image
// entity referring to "<file>_img<n>.png" written beside the target file (R12 files cannot hold
// either and leave them out). A failure is collected in the export's warnings and the export
// goes on.
void ExportPicture(TDWGEntityList& EntityList, const TExtObj& ExtObj, bool AsDefinition);
// Removes the picture files written so far beside the export's target file: a target that is
// not saved leaves none behind.
void RemoveWrittenPictureFiles();

// Block "KVN_PROJECT_LOGO<Number>" (0 or 1) of a project logo; without a picture there is no
// block. A DXF file keeps the block empty.
void CreateProjectLogoBlock(TACADDrawing& Drawing, const TDynBitPicture* Picture, int Number,
                            bool IsDxf);
// An insert of logo block Number scaled to Height (1/1000 mm); nothing without the block.
void InsertProjectLogo(TDWGEntityList& EntityList, const T3DLongPoint& Position, Integer Height,
                       bool Visible, int Number);

// The picture a data field shows (picture, logo and second logo fields), sized to the field's
// text height: an unturned logo field as an insert of its logo block, anything else as a
// picture. Nothing when the field's data holds no picture.
void ExportDataFieldPicture(TDWGEntityList& EntityList, TDataField& Field, bool AsDefinition);
