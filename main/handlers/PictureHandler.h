#pragma once

// The picture command handler: pictures and embedded objects inserted from a file, the
// clipboard or the insert-object dialog, placed, copied, pasted, moved, deleted and cut, and the
// frame panel over a picture on a double click.

#include "docwindow/DocWindowServices.h"

#include <optional>

class TDocWindow;
class TExtObj;

void HandlePictureCommand(TDocWindow& AWindow, T3DLongPoint& APoint, TCommFunc AFunc,
                          TMouseButton AButton);
// The registered form (the handler table's signature).
void HandlePictureCommandAt(TDocWindow& AWindow, const std::optional<T3DLongPoint>& APoint,
                            TCommFunc AFunc, TMouseButton AButton);

// A new object from the clipboard or a dialog is named: a picture by its type, an embedded
// object without a name by its class, or "OLEobject" when it holds nothing.
void NameInsertedObject(TExtObj& AObject);
// The file name without folder and extension in double quotes.
String PictureObjectName(const TExtObj& AObject);
// The rubber band of an object that follows the mouse.
void StartPictureRubberBand(TDocWindow& AWindow, TExtObj& AObject);
