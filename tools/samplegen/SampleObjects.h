#pragma once

// The sample's external objects, made from pixels computed here so the same generator always
// writes the same bytes: the maker's logo as an embedded PNG picture and an overview sketch of
// the conveyor as an embedded OLE object of the program's own container (a compound storage with
// type names and a bitmap presentation, as objects pasted from other programs carry).

#include <QByteArray>
#include <QImage>

class TDocPage;

namespace samplegen {

QImage LogoImage();
QImage ConveyorSketch();
// The OLE object's storage: "\1CompObj", "\1Ole" and the sketch as its cached presentation.
QByteArray SketchStorage();

// Places the logo and the sketch on the title page.
void PlaceTitlePageObjects(TDocPage& APage);

} // namespace samplegen
