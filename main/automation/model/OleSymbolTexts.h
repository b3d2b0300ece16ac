#pragma once
// The text set of a symbol, library type, figure or part line as an automation collection:
// entries 0..3 are the fixed name, type, article and function texts, free texts follow.

#include "automation/model/OleMisc.h"
#include "libraries/automation/abi/OleSymbolTextsServer.h"

class TGdrText;
class TSymbolTexts;
class TFigurObject;
class TGdrLine;

namespace kvn {

// The wrapper refers to the set's owner (symbol, figure or line) and finds the set per call, so
// a set replaced or freed since is never followed.
template <class Interface> class TKvnSymbolTextsT : public TKvnIndexedCollection<Interface> {
public:
    // AOwner: the symbol, figure or line whose set this is (nil: no set at all). Only a figure
    // is given a set by Add when it has none.
    TKvnSymbolTextsT(TMainObject* AOwner, TDocWindow* ADocument, TDrawing* ADrawing,
                     KvnPtr<IKvnApplication> AApplication);

    KvnPtr<IUnknownK> S_Get__NewEnum() override { return this->NewEnum(); }
    KvnPtr<kvn::IKvnText> S_Get_Item(std::int32_t Index) override;
    std::int32_t S_Get_Count() override;
    KvnPtr<kvn::IKvnText> S_Add(const TKvnPoint3D& Position, const QString& Text) override;
    KvnPtr<kvn::IKvnText> S_ItemByText(const QString& Text) override;
    void S_Delete(std::int32_t Index) override;
    KvnPtr<kvn::IKvnText> S_AddXYZ(std::int32_t X, std::int32_t Y, std::int32_t Z,
                                   const QString& Text) override
    {
        return S_Add(MakeKvnPoint3D(X, Y, Z), Text);
    }
    KvnPtr<kvn::IKvnNameText> S_Get_NameText() override;
    KvnPtr<kvn::IKvnText> S_Get_ArticleText() override { return FixedText(2); }
    KvnPtr<kvn::IKvnText> S_Get_TypeText() override { return FixedText(1); }
    KvnPtr<kvn::IKvnText> S_Get_FunctionText() override { return FixedText(3); }
    KvnPtr<kvn::IKvnText> S_ItemByType(std::int32_t TextType) override;

    bool Deleted() override { return false; }
    void SetDeleted(bool) override {}
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

private:
    // A new text of that type in the set (a figure without one is given a set).
    TGdrText* AddText(const TKvnPoint3D& APosition, const QString& AText, TMainTextType AType);
    // The owner's set now; nullptr when it has none (or the wrapper was made without owner).
    TSymbolTexts* Set() const;
    KvnPtr<kvn::IKvnText> TextWrapper(TGdrText* AText);
    KvnPtr<kvn::IKvnText> FixedText(int AEntry);

    bool FHasOwner = false;
};

class TKvnSymbolTexts final : public TKvnSymbolTextsT<srv::IKvnSymbolTexts> {
public:
    using TKvnSymbolTextsT::TKvnSymbolTextsT;
    String ClassName() const override { return QStringLiteral("TKvnSymbolTexts"); }
};

class TKvnLineTexts final : public TKvnSymbolTextsT<srv::IKvnLineTexts> {
public:
    using TKvnSymbolTextsT::TKvnSymbolTextsT;
    String ClassName() const override { return QStringLiteral("TKvnLineTexts"); }
};

// New wrappers (made per call) with the owner drawing of the wrapper that hands them out; the
// line's is nil when the line has no texts.
KvnPtr<kvn::IKvnSymbolTexts> SymbolTextsWrapper(TMainObject* AOwner, TDrawing* AOwnerDrawing,
                                                TDocWindow* ADocument);
KvnPtr<kvn::IKvnLineTexts> LineTextsWrapper(TGdrLine* ALine, TDrawing* AOwnerDrawing,
                                            TDocWindow* ADocument);

// "TKvnSymbolTexts" (object a placed symbol or a figure: library type, page, area) and
// "TKvnLineTexts" (object a line; nil for a line without texts).
void RegisterSymbolTextWrappers();

} // namespace kvn
