#pragma once

// The layer lookup the drawables repeat for every entity, and the breaking of an entity into
// simpler ones through the source.

#include "ImportUtils.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dxfimport {

// One per import: a cache shared between documents could answer with another drawing's layer.
class TCachedSearching {
public:
    // Exact comparison; a failed search is cached too. The table is the document's, read once
    // per document.
    const TDxfLayerInfo* FindLayerByName(TDxfSourceDocument& ADocument, const String& AName);
    void Clear();
    int Walks() const { return FWalks; } // table searches made, for diagnostics

private:
    const TDxfSourceDocument* FDocument = nullptr;
    std::vector<TDxfLayerInfo> FLayers;
    int FLastLayerIndex = -1;
    String FLastLayerName;
    bool FSearched = false;
    int FWalks = 0;
};

// The entities an explosion made: owned here, seen as source entities.
class TExplodedEntities {
public:
    TExplodedEntities(TDxfSourceDocument* ADocument, int ABlock, std::vector<TDbEntity> AItems);
    int Count() const { return int(FItems.size()); }
    TDxfSourceEntity Item(int AIndex) const;
    const std::vector<TDbEntity>& Records() const { return FItems; }

private:
    TDxfSourceDocument* FDocument;
    int FBlock;
    std::vector<TDbEntity> FItems;
};

// Kinds the source does not explode itself; false when the kind is not handled.
using TExplodeOtherKind =
    std::function<bool(const TDxfSourceEntity& AEntity, std::vector<TDbEntity>& AOut)>;

class TExplodeEntityObj {
public:
    explicit TExplodeEntityObj(TDxfSourceDocument* ADocument = nullptr) : FDocument(ADocument) {}
    TDxfSourceDocument* AcadDocument() const { return FDocument; }
    void SetAcadDocument(TDxfSourceDocument* ADocument) { FDocument = ADocument; }
    TWarningEvent OnWarning;
    TExplodeOtherKind OnExplodeOtherKind;
    // Never null: an entity that yields nothing gives an empty list.
    std::unique_ptr<TExplodedEntities> ExplodeEntity(const TDxfSourceEntity& AEntity);

private:
    TDxfSourceDocument* FDocument;
};

} // namespace dxfimport
