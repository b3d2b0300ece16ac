#pragma once

// Test helpers of the drawing database: a builder that fills drawings through the database (the
// adding side of the entity list comes later), the summary of a drawing as the outside reader
// and our own reader see it, and the outside tools.

#include "dxf/DwgDrawing.h"

#include <QJsonObject>

namespace dxftest {

// The program's toolkit for the length of a test.
struct TToolkitScope {
    TToolkitScope() { CreateDwgToolkit(); }
    ~TToolkitScope() { FreeDwgToolkit(); }
    TOpenDWGToolkit& operator*() const { return *DwgToolkit(); }
};

// A drawing with layers (one switched off), the line types "1" to "10", two text styles, a block
// with attribute definitions, an insert with attributes, a text with "€", a polyline, an arc, a
// circle and a solid; from R2000 on also a multi-line text, a spline, an ellipse, a hatch, a
// lightweight polyline and a paper-space layout.
std::unique_ptr<TACADDrawing> BuildSampleDrawing(TOpenDWGToolkit& Toolkit, int Version);

// Appends an entity to a block of the drawing (model space when BlockIndex is -1).
TDbEntity& Add(TACADDrawing& D, TDbEntity E, int BlockIndex = -1);
TDbEntity Entity(int16 Type, const char* Kind, const THandleStr& Layer = {});

// The drawing as the outside reader sees it (dxf_summary.py), empty when it failed.
QJsonObject OutsideSummary(const String& File);
// Every entity of the saved drawing as the outside reader sees it (dxf_entities.py), expecting
// no audit error and exactly Fixes audit fixes.
QJsonObject OutsideEntities(const String& File, int Fixes = 0);
// The same summary from our reader's records.
QJsonObject OwnSummary(TACADDrawing& D);
bool HasOutsideReader();
// A copy of the file without the entities it marks invisible (dxf_visible.py), for a viewer that
// draws them all the same; false when the outside reader failed.
bool WriteShownEntities(const String& File, const String& Copy);

// The pattern of a line style of the line-font table as line-type elements in millimetres.
std::vector<double> LineFontElements(int Style, double& PatternLength);

} // namespace dxftest
