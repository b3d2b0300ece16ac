/*
 * Answers repeated layer lookups from a copy of the document's layer table, and wraps the records
 * an explosion makes as source entities. A different document reloads the copy, and the same name
 * asked twice in a row is answered without another walk.
 */
#include "CachedSearch.h"

namespace dxfimport {

const TDxfLayerInfo* TCachedSearching::FindLayerByName(TDxfSourceDocument& ADocument,
                                                       const String& AName)
{
    if (FDocument != &ADocument) {
        Clear();
        FDocument = &ADocument;
        FLayers = ADocument.Layers();
    }
    // FSearched tells a search for an empty name from no search yet, since FLastLayerName is empty
    // in both cases.
    if (!FSearched || AName != FLastLayerName) {
        ++FWalks;
        FLastLayerIndex = -1;
        for (std::size_t I = 0; I < FLayers.size(); ++I)
            if (FLayers[I].Name == AName) {
                FLastLayerIndex = int(I);
                break;
            }
        FLastLayerName = AName;
        FSearched = true;
    }
    // Points into FLayers, so Clear or a change of document ends its life.
    return FLastLayerIndex < 0 ? nullptr : &FLayers[std::size_t(FLastLayerIndex)];
}

void TCachedSearching::Clear()
{
    FDocument = nullptr;
    FLayers.clear();
    FLastLayerIndex = -1;
    FLastLayerName.clear();
    FSearched = false;
}

TExplodedEntities::TExplodedEntities(TDxfSourceDocument* ADocument, int ABlock,
                                     std::vector<TDbEntity> AItems)
    : FDocument(ADocument), FBlock(ABlock), FItems(std::move(AItems))
{}

TDxfSourceEntity TExplodedEntities::Item(int AIndex) const
{
    // The entity refers to a record in FItems and must not outlive this list; an index out of
    // range throws.
    return TDxfSourceEntity(FDocument, &FItems.at(std::size_t(AIndex)), FBlock, -1);
}

std::unique_ptr<TExplodedEntities> TExplodeEntityObj::ExplodeEntity(const TDxfSourceEntity& AEntity)
{
    std::vector<TDbEntity> Out;
    // The handler's own result is ignored: what it put into Out is what counts.
    if (!AEntity.Explode(Out) && OnExplodeOtherKind)
        OnExplodeOtherKind(AEntity, Out);
    return std::make_unique<TExplodedEntities>(FDocument, AEntity.BlockIndex(), std::move(Out));
}

} // namespace dxfimport
