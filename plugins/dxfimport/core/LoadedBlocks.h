#pragma once

// What one import remembers of its blocks: the library type each became with its facts, the
// attributes recorded while a block was drawn (with the origin of each text), the stack of
// blocks being drawn and the attribute references put aside on the way.

#include "GeoRecords.h"
#include "MapFile.h"

#include <QHash>

#include <memory>
#include <optional>
#include <vector>

namespace dxfimport {

class TKvnTextOrigin {
public:
    int ConnectionIndex = -1;
    TMappedTextType TextType;
    bool IsConnectionText() const { return ConnectionIndex != -1; }
    std::unique_ptr<TKvnTextOrigin> Clone() const
    {
        return std::make_unique<TKvnTextOrigin>(*this);
    }
};

class TTextOrigins {
public:
    int Count() const { return int(FItems.size()); }
    TKvnTextOrigin* GetItem(int AIndex) const { return FItems.at(std::size_t(AIndex)).get(); }
    void Add(std::unique_ptr<TKvnTextOrigin> AOrigin) { FItems.push_back(std::move(AOrigin)); }
    std::unique_ptr<TTextOrigins> Clone() const;
    void CorrectConnectionIndexes(int AConnIndexNow, int AConnIndexAfter);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TKvnTextOrigin>> FItems;
};

// An attribute reference put aside, with the block it was met in. The entity is the source's;
// identity is the source record.
struct TPostponedAttRef {
    TDxfSourceEntity AttRef;
    String BlockName;
    std::unique_ptr<TPostponedAttRef> Copy() const
    {
        return std::make_unique<TPostponedAttRef>(*this);
    }
};
using TPostponedAttRefs = std::vector<std::unique_ptr<TPostponedAttRef>>;

class TLoadedAttribs {
public:
    void Add(const String& ATagString, const String& ATagStringBlockName, const String& ATagValue,
             std::unique_ptr<TKvnTextOrigin> ATextOrigin);
    void Clear();
    int Count() const { return int(FTags.size()); }
    const QStringList& AttribTags() const { return FTags; }
    const QStringList& TagBlockNames() const { return FTagBlockNames; }
    const QStringList& Values() const { return FValues; }
    TTextOrigins& TextOrigins() { return FOrigins; }
    // Postponed references are not copied.
    std::unique_ptr<TLoadedAttribs> Clone() const;
    // ANewConnIndexes[old] = new; connection texts beyond the array stay.
    void ChangeConnectionIndexes(const std::vector<int>& ANewConnIndexes);
    // Tags compared folding A-Z; an empty block name on either side fits any.
    TKvnTextOrigin* FindTextOriginByTag(const String& ATagString, const String& ABlockName) const;
    String GetAttribValue(const String& ATagString) const;
    TPostponedAttRefs* PostponedAttRefs() const { return FPostponed.get(); }
    void SetPostponedAttRefs(std::unique_ptr<TPostponedAttRefs> AValue)
    {
        FPostponed = std::move(AValue);
    }

private:
    QStringList FTags, FTagBlockNames, FValues;
    TTextOrigins FOrigins;
    std::unique_ptr<TPostponedAttRefs> FPostponed;
};

class TNestedBlocks {
public:
    void PushBlock(const String& ABlockName) { FBlockNames << ABlockName; }
    void PopBlock()
    {
        if (!FBlockNames.isEmpty())
            FBlockNames.removeLast();
    }
    bool IsTopLevel() const { return FBlockNames.size() <= 1; }
    String CommaText() const;
    // Once per source record; kept with the innermost block name.
    void AddPostponedAttRef(const TDxfSourceEntity& AItem);
    void ClearPostponedAttRefs() { FPostponed.clear(); }
    const TPostponedAttRef& GetPostponedAttRef(int AIndex) const
    {
        return *FPostponed.at(std::size_t(AIndex));
    }
    int PostponedAttRefsCount() const { return int(FPostponed.size()); }
    std::unique_ptr<TPostponedAttRefs> GetPostponedAttRefsCopy() const;
    String PostponedAttRefsCommatext() const;

private:
    QStringList FBlockNames;
    TPostponedAttRefs FPostponed;
};

struct TLoadedBlockInfo {
    bool LibTypeLoadedFromAcadLibrary = false;
    TKvnPoint3DEx SymbolOffset;
    int SymbolState = -1;
};

class TBlockVariants {
public:
    static String GetLibtypeVariantName(const TDxfSourceEntity& ABlockRef);
    // The text before the first "_variant"; a name without it unchanged.
    static String VariantNameToLibtypeName(const String& AVariantName);
};

class TLoadedBlocks {
public:
    // The registry owns the info and attributes (either may be null).
    void Add(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType, const String& ABlockName,
             std::unique_ptr<TLoadedBlockInfo> AInfo, std::unique_ptr<TLoadedAttribs> AAttribs);
    int Count() const { return int(FLibTypes.size()); }
    const kvn::KvnPtr<kvn::IKvnLibType>& GetLibTypeItem(int AIndex) const
    {
        return FLibTypes.at(std::size_t(AIndex));
    }
    String GetAcadBlockNameItem(int AIndex) const { return FBlockNames.at(AIndex); }
    TLoadedBlockInfo* GetBlockInfoItem(int AIndex) const
    {
        return FInfo.at(std::size_t(AIndex)).get();
    }
    kvn::KvnPtr<kvn::IKvnLibType> FindLibType(const String& ABlockName);
    kvn::KvnPtr<kvn::IKvnLibType> FindLibTypeByName(const String& ALibTypeName);
    kvn::KvnPtr<kvn::IKvnLibType> Last() const;
    void ReplaceLibtype(const kvn::KvnPtr<kvn::IKvnLibType>& AOld,
                        const kvn::KvnPtr<kvn::IKvnLibType>& ANew);
    // By library-type name, else by the name the variant stands for.
    TLoadedBlockInfo* GetInfo(const String& ALibTypeName);
    TLoadedBlockInfo* GetInfoFromBlockName(const String& ABlockName);
    TLoadedAttribs* GetAttribsFromLibtypeName(const String& ALibtypeName);

    int IndexOfBlockName(const String& ABlockName);
    int IndexOfLibTypeName(const String& ALibTypeName);
    int IndexOfVariantName(const String& AVariantName);

private:
    String LibTypeName(int AIndex) const;
    std::vector<kvn::KvnPtr<kvn::IKvnLibType>> FLibTypes;
    QStringList FBlockNames;
    QHash<String, int> FBlockIndex; // case-folded name -> first entry
    QHash<String, int> FBlockExact; // the first entry's name as written -> that entry
    std::vector<std::unique_ptr<TLoadedBlockInfo>> FInfo;
    std::vector<std::unique_ptr<TLoadedAttribs>> FAttribs;
    int FCachedIndex = 0;
};

} // namespace dxfimport
