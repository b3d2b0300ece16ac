/*
 * Keeps the import's memory of its blocks in parallel lists, where one index stands for one entry
 * across the library types, block names, infos and attributes. Add appends to those lists
 * together, and the finders turn a block name or library type name into that shared index.
 * FCachedIndex remembers the last hit for both kinds of name, which is why the finders are not
 * const. The returned info and attribute pointers stay owned by the registry. The smaller classes
 * record text origins, attributes and the attribute references put aside while nested blocks are
 * drawn.
 */
#include "LoadedBlocks.h"

#include "ImportUtils.h"

#include "libraries/automation/abi/AllSafe.h"

namespace dxfimport {

std::unique_ptr<TTextOrigins> TTextOrigins::Clone() const
{
    auto R = std::make_unique<TTextOrigins>();
    for (const auto& O : FItems)
        R->Add(O->Clone());
    return R;
}

// -1 marks a text that belongs to no connection, so it is refused as the old index; otherwise
// plain texts would all become connection texts.
void TTextOrigins::CorrectConnectionIndexes(int AConnIndexNow, int AConnIndexAfter)
{
    if (AConnIndexNow == -1)
        return;
    for (const auto& O : FItems)
        if (O->ConnectionIndex == AConnIndexNow)
            O->ConnectionIndex = AConnIndexAfter;
}

void TLoadedAttribs::Add(const String& ATagString, const String& ATagStringBlockName,
                         const String& ATagValue, std::unique_ptr<TKvnTextOrigin> ATextOrigin)
{
    FTags << ATagString;
    FTagBlockNames << ATagStringBlockName;
    FValues << ATagValue;
    // A missing origin is replaced by a default one, because Clone and ChangeConnectionIndexes
    // dereference each item, and the origins must stay as long as the tag list.
    FOrigins.Add(ATextOrigin ? std::move(ATextOrigin) : std::make_unique<TKvnTextOrigin>());
}

void TLoadedAttribs::Clear()
{
    FTags.clear();
    FTagBlockNames.clear();
    FValues.clear();
    FOrigins.Clear();
}

std::unique_ptr<TLoadedAttribs> TLoadedAttribs::Clone() const
{
    auto R = std::make_unique<TLoadedAttribs>();
    for (int I = 0; I < Count(); ++I)
        R->Add(FTags[I], FTagBlockNames[I], FValues[I], FOrigins.GetItem(I)->Clone());
    return R;
}

// Each origin is mapped once from its old index, so indexes can be swapped: with {1, 0} a text at
// 0 goes to 1 and one at 1 goes to 0. Two calls of CorrectConnectionIndexes, 0 to 1 and then 1 to
// 0, would leave both at 0.
void TLoadedAttribs::ChangeConnectionIndexes(const std::vector<int>& ANewConnIndexes)
{
    for (int I = 0; I < FOrigins.Count(); ++I) {
        TKvnTextOrigin* O = FOrigins.GetItem(I);
        if (O->IsConnectionText() && O->ConnectionIndex >= 0 &&
            O->ConnectionIndex < int(ANewConnIndexes.size()))
            O->ConnectionIndex = ANewConnIndexes[std::size_t(O->ConnectionIndex)];
    }
}

TKvnTextOrigin* TLoadedAttribs::FindTextOriginByTag(const String& ATagString,
                                                    const String& ABlockName) const
{
    for (int I = 0; I < Count(); ++I) {
        if (!SameTextAscii(FTags[I], ATagString))
            continue;
        const String& Stored = FTagBlockNames[I];
        // A tag recorded for another block does not end the search; a later entry with the same
        // tag may still fit.
        if (ABlockName.isEmpty() || Stored.isEmpty() || SameTextAscii(Stored, ABlockName))
            return FOrigins.GetItem(I);
    }
    return nullptr;
}

// The first matching tag answers. An empty result can mean an unknown tag or one recorded with an
// empty value.
String TLoadedAttribs::GetAttribValue(const String& ATagString) const
{
    for (int I = 0; I < Count(); ++I)
        if (FTags[I].compare(ATagString, Qt::CaseInsensitive) == 0)
            return FValues[I];
    return {};
}

String TNestedBlocks::CommaText() const
{
    return FBlockNames.join(u',');
}

void TNestedBlocks::AddPostponedAttRef(const TDxfSourceEntity& AItem)
{
    // Records are told apart by their address, not by tag or text; the block name of the first
    // meeting is kept.
    for (const auto& P : FPostponed)
        if (&P->AttRef.Db() == &AItem.Db())
            return;
    FPostponed.push_back(std::make_unique<TPostponedAttRef>(
        TPostponedAttRef{AItem, FBlockNames.isEmpty() ? String() : FBlockNames.last()}));
}

// A deep copy, so it outlives ClearPostponedAttRefs on this object.
std::unique_ptr<TPostponedAttRefs> TNestedBlocks::GetPostponedAttRefsCopy() const
{
    auto R = std::make_unique<TPostponedAttRefs>();
    for (const auto& P : FPostponed)
        R->push_back(P->Copy());
    return R;
}

String TNestedBlocks::PostponedAttRefsCommatext() const
{
    QStringList Parts;
    for (const auto& P : FPostponed) {
        const auto* A = EntityData<TAttribData>(P->AttRef.Db());
        // Gives "TAG/BLOCK" for each reference; when the record holds no attribute data the tag
        // part is empty, as in "/BLOCK".
        Parts << (A ? A->tag : String()) + u'/' + P->BlockName;
    }
    return Parts.join(u',');
}

// The handle tells the variants of one block apart: block "PUMP" with handle "2F" gives
// "PUMP_variant2F", which VariantNameToLibtypeName cuts at position 4 back to "PUMP".
String TBlockVariants::GetLibtypeVariantName(const TDxfSourceEntity& ABlockRef)
{
    return ABlockRef.BlockName() + QStringLiteral("_variant") + ABlockRef.Handle();
}

String TBlockVariants::VariantNameToLibtypeName(const String& AVariantName)
{
    const qsizetype At = AVariantName.indexOf(QLatin1String("_variant"));
    return At < 0 ? AVariantName : AVariantName.left(At);
}

void TLoadedBlocks::Add(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType, const String& ABlockName,
                        std::unique_ptr<TLoadedBlockInfo> AInfo,
                        std::unique_ptr<TLoadedAttribs> AAttribs)
{
    // A name registered twice answers with its first entry, as a search in order would.
    const String Key = ABlockName.toCaseFolded();
    if (!FBlockIndex.contains(Key)) {
        // Count() follows FLibTypes, which has not grown yet, so it is the index this entry is
        // about to get. Both hashes must be filled before the push.
        FBlockIndex.insert(Key, Count());
        FBlockExact.insert(ABlockName, Count());
    }
    FLibTypes.push_back(ALibType);
    FBlockNames << ABlockName;
    FInfo.push_back(std::move(AInfo));
    FAttribs.push_back(std::move(AAttribs));
}

kvn::KvnPtr<kvn::IKvnLibType> TLoadedBlocks::FindLibType(const String& ABlockName)
{
    const int I = IndexOfBlockName(ABlockName);
    return I < 0 ? kvn::KvnPtr<kvn::IKvnLibType>() : FLibTypes[std::size_t(I)];
}

kvn::KvnPtr<kvn::IKvnLibType> TLoadedBlocks::FindLibTypeByName(const String& ALibTypeName)
{
    const int I = IndexOfLibTypeName(ALibTypeName);
    return I < 0 ? kvn::KvnPtr<kvn::IKvnLibType>() : FLibTypes[std::size_t(I)];
}

kvn::KvnPtr<kvn::IKvnLibType> TLoadedBlocks::Last() const
{
    return FLibTypes.empty() ? kvn::KvnPtr<kvn::IKvnLibType>() : FLibTypes.back();
}

void TLoadedBlocks::ReplaceLibtype(const kvn::KvnPtr<kvn::IKvnLibType>& AOld,
                                   const kvn::KvnPtr<kvn::IKvnLibType>& ANew)
{
    // Matches by interface identity and goes through the whole list, since several block names may
    // share one library type. Names, infos and attributes stay with their entries.
    for (auto& T : FLibTypes)
        if (T.Get() == AOld.Get())
            T = ANew;
}

TLoadedBlockInfo* TLoadedBlocks::GetInfo(const String& ALibTypeName)
{
    int I = IndexOfLibTypeName(ALibTypeName);
    // For "PUMP_variant2F" the full name is tried first and "PUMP" only when that fails, so a type
    // registered under its variant name keeps its own info.
    if (I < 0)
        I = IndexOfVariantName(ALibTypeName);
    return I < 0 ? nullptr : FInfo[std::size_t(I)].get();
}

TLoadedBlockInfo* TLoadedBlocks::GetInfoFromBlockName(const String& ABlockName)
{
    const int I = IndexOfBlockName(ABlockName);
    return I < 0 ? nullptr : FInfo[std::size_t(I)].get();
}

TLoadedAttribs* TLoadedBlocks::GetAttribsFromLibtypeName(const String& ALibtypeName)
{
    const int I = IndexOfLibTypeName(ALibtypeName);
    return I < 0 ? nullptr : FAttribs[std::size_t(I)].get();
}

int TLoadedBlocks::IndexOfBlockName(const String& ABlockName)
{
    if (FCachedIndex < Count() - 1 && FBlockNames[FCachedIndex] == ABlockName)
        return FCachedIndex;
    // The name as written first: it saves folding, and answers as the folded search would.
    auto It = FBlockExact.constFind(ABlockName);
    if (It == FBlockExact.cend()) {
        It = FBlockIndex.constFind(ABlockName.toCaseFolded());
        if (It == FBlockIndex.cend())
            return -1;
    }
    // Only a hit moves the cache; a failed search leaves the former index in place.
    FCachedIndex = It.value();
    return FCachedIndex;
}

String TLoadedBlocks::LibTypeName(int AIndex) const
{
    const auto& T = FLibTypes[std::size_t(AIndex)];
    return T ? kvn::safe::IKvnLibType(T).Get_Name() : String();
}

// Names are read from the library types at each search, so a renamed or replaced type is found
// without any index to update. The cached entry is checked by name before use, and after that the
// search is linear.
int TLoadedBlocks::IndexOfLibTypeName(const String& ALibTypeName)
{
    if (FCachedIndex >= 0 && FCachedIndex < Count() &&
        SameTextAscii(LibTypeName(FCachedIndex), ALibTypeName))
        return FCachedIndex;
    for (int I = 0; I < Count(); ++I)
        if (SameTextAscii(LibTypeName(I), ALibTypeName)) {
            FCachedIndex = I;
            return I;
        }
    return -1;
}

int TLoadedBlocks::IndexOfVariantName(const String& AVariantName)
{
    return IndexOfLibTypeName(TBlockVariants::VariantNameToLibtypeName(AVariantName));
}

} // namespace dxfimport
