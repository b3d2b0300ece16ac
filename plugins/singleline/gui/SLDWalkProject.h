#pragma once
// The walked project over the program's automation interfaces in process: the old interface for
// the nets and the database, the object model for symbols, pages and library types. The document
// is the one active when the project is made; every call addresses it, whatever becomes active
// meanwhile.

#include "plugins/singleline/gui/SLDWalk.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <memory>

class TKvnOle;

namespace sld {

class TKvnWalkProject : public ISLDWalkProject {
public:
    explicit TKvnWalkProject(kvn::IKvnApplication* application);
    ~TKvnWalkProject() override;

    // False when there is no document or the old interface refuses it.
    bool Bound() const { return FBound; }
    kvn::KvnPtr<kvn::IKvnDocument> Document() const { return FDocument; }

    bool Symbol(quint32 handle, TWalkSymbol& symbol) override;
    TNetPins Net(quint32 handle, int pin) override;
    void HighlightNet(quint32 handle, int pin) override;
    void RebuildNetList() override;
    int PageType(int page) override;
    void SetPageType(int page, int type) override;
    int LibTypePinCount(const String& name) override;
    String SingleLineSymbolOfArticle(const String& article) override;
    bool ArticleInDatabase(const String& article) override;
    std::vector<TWalkSymbol> PageSymbols(int page) override;
    std::vector<TWalkLine> PageLines(int page) override;
    void ShowAround(int page, const TKvnPoint3D& at) override;

    // The symbol as the walk reads it.
    static TWalkSymbol Read(const kvn::KvnPtr<kvn::IKvnSymbol>& symbol);

private:
    kvn::KvnPtr<kvn::IKvnPage> Page(int index) const;
    void Address();

    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
    kvn::KvnPtr<kvn::IKvnDocument> FDocument;
    kvn::KvnPtr<kvn::IKvnDrawing> FDrawing;
    std::unique_ptr<TKvnOle> FOle;
    int32_t FProjectHandle = 0;
    bool FBound = false;
};

// The single-line symbol of an article in the component database ("#SLDSYMBOL#" of the component
// whose "#ARTICLE#" it is); empty when none.
String SingleLineSymbolOfArticle(kvn::IKvnApplication* application, const String& article);

} // namespace sld
