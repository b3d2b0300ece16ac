#pragma once
// The drawing's host and the layout's symbol source over the program's automation object model
// in process (the application a plug-in or an export call is given).

#include "plugins/singleline/core/SLDDraw.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

namespace sld {

// The placeholder and the phase marker ship beside the program and the single-line symbols in
// its library folder "Symbols", not always in the symbol folder the user chose (a first start
// chooses the program folder): where a bare symbol name (".SYM" added without extension) is
// looked for after that folder, none for a name with a folder or without a program folder.
QStringList ProgramFolderSymbols(kvn::IKvnApplication* application, const String& file);

class TKvnDrawHost : public ISLDDrawHost {
public:
    explicit TKvnDrawHost(kvn::IKvnApplication* application) : FApplication(application) {}

    void Redraw() override;
    void CreateDocument(const String& fileName) override;
    int PageCount() override;
    int ActivePageIndex() override;
    int AppendPage() override;
    void SetPageTitle(int page, const String& title) override;
    void SetPageFunctionAndType(int page, int function, int type) override;
    void SetPageSize(int page, const String& sizeName, bool landscape) override;
    std::unique_ptr<ISLDDrawnSymbol> PlaceSymbol(int page, const String& file,
                                                 const TKvnPoint3D& at) override;
    std::unique_ptr<ISLDDrawnSymbol> SymbolOfHandle(int page, quint32 handle) override;
    void AddLine(int page, const TKvnPoint3D& from, const TKvnPoint3D& to, int penColor,
                 int lineStyle) override;
    void JoinPage(int page) override;
    void ShowPage(int page) override;

    kvn::KvnPtr<kvn::IKvnDocument> Document() const;
    kvn::KvnPtr<kvn::IKvnPage> Page(int index) const;
    // The normal snap of the active document's drawing preferences.
    int NormalSnap() const;

private:
    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
};

// Places the file on the active page of the active document, reads it and deletes it again.
class TKvnSymbolSource : public ISLDSymbolSource {
public:
    explicit TKvnSymbolSource(kvn::IKvnApplication* application) : FApplication(application) {}
    bool MeasureSymbol(const String& file, const String& state, const TKvnPoint3D& at,
                       TSLDPlacedSymbol& placed) override;

private:
    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
};

} // namespace sld
