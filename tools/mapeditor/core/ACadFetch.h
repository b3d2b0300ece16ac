#pragma once

// The drawing's names the mapping pages offer: block names with their attribute tags, attribute
// tags (TAG|Prompt for a definition with a prompt), text codes, line types, layers, registered
// applications and the file format, read from a drawing source.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class TDxfSourceDocument;

namespace mapeditor {

// A block's name and its attribute tags.
using TBlockDef = std::pair<String, QStringList>;
using TBlockDefs = std::vector<TBlockDef>;

class TACadFetch {
public:
    explicit TACadFetch(std::unique_ptr<TDxfSourceDocument> ADocument);
    ~TACadFetch();
    TACadFetch(const TACadFetch&) = delete;
    TACadFetch& operator=(const TACadFetch&) = delete;

    // A .dwg, .dwt or .dwf raises the program's text naming the file; so does a file that
    // cannot be read.
    static std::unique_ptr<TACadFetch> Open(const String& AFileName);

    // Blocks in table order, each name once (any case); with attributes each with its
    // definitions' tags, a placed block with the tags of its last placement.
    TBlockDefs GetBlockDefs(bool AAttributes) const;
    QStringList GetAttributes() const;
    QStringList GetAttDefs() const;
    QStringList GetAttrOfBlockDef(const String& AName) const;
    // The distinct "%%" codes of attribute defaults, texts and multiline texts.
    QStringList GetTheTexts() const;
    QStringList GetLineStyles() const;
    QStringList GetLayers() const;
    QStringList GetAppIDs() const;
    String GetAcadFiletype() const;
    int FileTypeCode() const;

    static String FileTypeText(int ACode);

private:
    TBlockDefs GetBlockReferences() const;
    std::unique_ptr<TDxfSourceDocument> FDocument;
};

// What one load shows and keeps.
struct TDrawingData {
    String DrawingFilename;
    int BlockDefsCount = 0, AttDefsCount = 0, LineStylesCount = 0, LayersCount = 0,
        PageCountELPROCAD = 0;
    String RegApps; // comma text
};

// The lists of one load, sorted, and the summary lines the wait window shows.
struct TDrawingLists {
    TDrawingData Data;
    TBlockDefs Blocks;
    QStringList Attributes, LineStyles, Layers;
    QStringList Summary;
};

// Reads a drawing's lists (on a worker thread: nothing here touches a window).
TDrawingLists ReadDrawingLists(const String& AFileName);
// The number of layer names that are whole numbers (one page each).
int NumberedLayerCount(const QStringList& ALayers);
// The drawing information window's lines.
QStringList DrawingInfoLines(const TDrawingData& AData);

} // namespace mapeditor
