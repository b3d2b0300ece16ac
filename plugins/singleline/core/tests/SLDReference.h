/*
 * Declares a second set of the diagram's layout and page-splitting steps, worked on a TSLDModel
 * that the caller supplies, with two functions to set the outcome beside another model. TReference
 * has no diagram lists of its own: it works through the model it was given, and besides that holds
 * just its Messages. A comparison therefore takes two models with the same start, one for this
 * class and one for the indexed implementation, led through the same steps. SameModel gives the
 * verdict, and DumpModel the text entries that show where the two differ.
 */
#pragma once
// A plain transcription of the diagram's loops, scan by scan and removal by removal, over the
// model's lists: the oracle the indexed implementation is compared with.

#include "plugins/singleline/core/SLDModel.h"

#include <QStringList>

namespace sldref {

using namespace sld;

class TReference {
public:
    // The model is held by reference and not copied, so it must outlive this object, and the steps
    // work on the caller's own lists.
    explicit TReference(TSLDModel& model) : M(model) {}

    QStringList Messages;

    bool BuildFeederTree(const QStringList& data, const QStringList& connections);
    void ResetLayout();
    void MeasureSymbolTemplates(ISLDSymbolSource& source);
    void ComputeRows();
    void FillSymbolsDimensions();
    void PlaceTreeSymbols(String& errorText);
    void FillCabinetExtents(const String& defaultName);
    void SplitByCabinets();
    void SplitByPages(const String& signalName);

    void NormalizeLineDirections();
    void RemoveDuplicateLines();
    void RemoveDoubleLines();
    void RemoveDanglingHorizontalLines();
    void MergeAndRemoveDegenerateLines();

    int FindSplitX(int page);
    int FirstLineFarEndX(int page) const;

private:
    // const on the methods below covers Messages but not the model, since a const method can still
    // write through a reference member. The reference also rules out assigning one TReference to
    // another.
    TSLDModel& M;

    int NodeID(int node) const;
    int FindTreeNodeByID(int id) const;
    String CaptionOfID(int id);
    String SymbolFileOfID(int id);
    bool SymbolSizeOfID(int id, int& w, int& h) const;
    bool SymbolSizeOfFile(const String& file, int& w, int& h) const;
    int CountDescendants(int node) const;
    int MaxTreeLevel() const;
    int GetMaxHeightInLevel(int level);
    void AddDiagramLine(int x1, int y1, int x2, int y2, int color, int page);
    void AddHorizontalLine(int page, int x, int y, int length);
    void MoveDiagramSymbol(int index, int x, int y);
    void AlignSymbolOnLevel(int level, const TKvnPoint3D& pos, const String& name, int index,
                            int y);
    void AddWarning(const String& text);
    bool PointUseCount(int count, int x, int y) const;
    int FarthestUsedX(int x, int y) const;
    int MaxXOnY(int y) const;
    bool LineExists(int x1, int y1, int x2, int y2) const;
    TKvnPoint3D OtherEndOfDrop(int x, int y) const;
    TKvnPoint3D RepeatedSymbolEnd(int id) const;
    bool IsPlacedID(int id) const;
    void PlaceSymbol(const String& file, int w, int h, int id, int k, int r);
    int AddRowDrop(int r, int f);
    int AddSecondPinDrop(int r, int f);
    void CenterSymbolBetweenLines(int a, int b, int f);
    void AdvanceRows(int r, int f);
    void AddCabinet(int k, int f);
    bool SymbolBeyondPage(int page) const;
    void MoveCabinetToNewPage(int k, int a);
    void AlignPageToOrigin(int page, int& dx, int& dy, int& minX, int& maxY);
    void AddMarkerSymbol(int page, int x, int y, const String& name);
    int MaxSymbolPage() const;
    int MaxRightOnPage(int p) const;
    void SplitPageAt(int x, int p, const String& signalName);
    bool IsSingleLineEnd(int x, int y, int page) const;
    int FindLowestXForThisYValue(int y, int page);
    bool IsEndOf(const TKvnPoint3D& p, bool horizontal) const;
};

// Every list and value a run leaves are the same in both.
bool SameModel(const TSLDModel& a, const TSLDModel& b);
// The same, one text per entry, to show where two models part.
QStringList DumpModel(const TSLDModel& m);

} // namespace sldref
