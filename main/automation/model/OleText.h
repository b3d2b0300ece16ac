#pragma once
// Texts of the drawing model (free texts, symbol, pin and line texts) as automation objects,
// the free-text list of a figure, and the font view of one text.

#include "automation/model/OleLayer.h"
#include "automation/model/OleStatusObject.h"
#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "editing/UndoItem.h"
#include "libraries/automation/abi/OleTextServer.h"
#include "model/FigurObject.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"

#include <cmath>
#include <functional>
#include <limits>

class TDataField;
class TDataFields;
class TTexts;

namespace kvn {

// Line breaks (CR LF, LF, CR) become "^", other control characters blanks.
QString NormalizeTextValue(const QString& AValue);
// The page that holds AText (a free text of a page, a symbol's or a pin's text); nullptr when
// none does.
TDocPage* PageOfText(const TGdrText& AText);
// AValue when it lies in ALow..AHigh, else the range error; nothing is stored then.
std::int32_t CheckedRange(std::int64_t AValue, std::int64_t ALow, std::int64_t AHigh);

// The field at AIndex of AFields (nil: none), else "List index out of bounds (%d)".
TDataField& DataFieldAt(TDataFields* AFields, std::int32_t AIndex);
// The first field of that name, nullptr when none.
TDataField* DataFieldNamed(TDataFields* AFields, const QString& AName);
// The data string whatever the field's status.
void StoreDataString(TDataField& AField, const QString& AValue);
// "Name must exist already" for a name no field has.
void StoreDataStringByName(TDataFields* AFields, const QString& AName, const QString& AValue);
// A new data field at APosition with the data string AValue in AFigure's list (made when
// missing).
TDataField* AddFigureDataField(TFigurObject& AFigure, const TKvnPoint3D& APosition,
                               const QString& AValue);

// The members every text wrapper shares; the data field and the name text derive from it.
template <class... Interfaces>
class TKvnTextT : public TKvnStatusPointT<Interfaces..., srv::IKvnText2> {
    using Base = TKvnStatusPointT<Interfaces..., srv::IKvnText2>;

public:
    // AParent: the figure whose free-text list holds the text (nil for texts of other owners).
    TKvnTextT(TGdrText* AText, TFigurObject* AParent, TDocWindow* ADocument, TDrawing* ADrawing,
              KvnPtr<IKvnApplication> AApplication)
        : Base(AText, ADocument, ADrawing, std::move(AApplication)),
          FParentRef(AParent ? AParent->AutomationHandle() : 0)
    {}

    String ClassName() const override { return QStringLiteral("TKvnText"); }
    TGdrText* TextRef() const { return ModelObjectAs<TGdrText>(*this); }
    TFigurObject* ParentRef() const;
    TObject* GetOwnerList() override;

    QString S_Get_Text() override
    {
        auto* Text = dynamic_cast<TGdrText*>(this->KvnObject());
        return Text ? Text->TheText() : QString();
    }
    void S_Set_Text(const QString& Value) override;
    std::int32_t S_Get_Alignment() override { return TextRef()->Origin(); }
    void S_Set_Alignment(std::int32_t Value) override
    {
        TextRef()->SetOrigin(TTextOrigin(Value & 0xFF));
    }
    KvnPtr<kvn::IKvnTextFont> S_Get_Font() override;
    std::int32_t S_Get_TextType() override { return TextRef()->TextType(); }
    std::int32_t S_Get_FieldWidth() override { return TextRef()->FieldWidth(); }
    void S_Set_FieldWidth(std::int32_t Value) override
    {
        TextRef()->SetFieldWidth(CheckedRange(Value, 0, 255));
    }
    bool S_Get_WrapText() override { return TextRef()->WrapText(); }
    void S_Set_WrapText(bool Value) override { TextRef()->SetWrapText(Value); }
    std::int32_t S_Get_LinkID() override { return TextRef()->LinkID(); }
    void S_Set_LinkID(std::int32_t Value) override { TextRef()->SetLinkID(Value); }
    TKvnPoint3D S_Get_PositionExt() override { return ToKvnPoint3D(TextRef()->PositionExt()); }
    void S_Set_PositionExt(const TKvnPoint3D& Value) override
    {
        TextRef()->SetPositionExt(FromKvnPoint3D(Value));
    }
    std::int32_t S_Get_Color() override { return PenIndexFromColor(TextRef()->PenIndex()); }
    void S_Set_Color(std::int32_t Value) override
    {
        TextRef()->SetPenIndex(ColorFromPenIndex(Value));
    }
    KvnPtr<kvn::IKvnLayer> S_Get_Layer() override
    {
        return TKvnLayer::GetOleWrapper(TextRef()->Lay(), this->OwnerDocumentRef(),
                                        this->Application(), this->OwnerDrawingRef());
    }
    void S_Set_Layer(const KvnPtr<kvn::IKvnLayer>& Value) override
    {
        TextRef()->SetLay(Byte(CheckedRange(TKvnLayer::IndexOf(Value), 0, 255)));
    }
    QString S_Get_DisplayText() override { return TextRef()->GetPASDisplayText(); }
    std::int32_t S_Get_LineCount() override
    {
        return std::int32_t(TextRef()->TheText().count(u'^')) + 1;
    }
    std::int32_t S_Get_Direction() override { return TextRef()->Direction(); }
    void S_Set_Direction(std::int32_t Value) override
    {
        TextRef()->SetDirection(CheckedRange(Value, -32768, 32767));
    }
    bool S_Get_IsBlank() override { return TextRef()->IsBlank(); }
    void S_GetTextRect(std::int32_t Options, TKvnRect& Rect) override;
    void S_Delete() override { this->TKvnAutoObject::Delete(); }
    std::int32_t S_Get_ObjectType() override { return 10; }
    bool S_Get_TranslateLock() override { return TextRef()->TransLateLock(); }
    void S_Set_TranslateLock(bool Value) override;
    std::int32_t S_Get_ColorValue() override { return std::int32_t(TextRef()->PenIndex()); }
    void S_Set_ColorValue(std::int32_t Value) override { TextRef()->SetPenIndex(TColor(Value)); }

    // The inherited members as a text answers them.
    void S_MoveTo(const TKvnPoint3D& Position, const KvnPtr<kvn::IKvnPage>& Page,
                  bool& Success) override;
    void S_Rotate(std::int32_t Angle, const TKvnPoint3D& Center) override;
    void S_Scale(float Factor, const TKvnPoint3D& Reference) override;
    std::int32_t S_Get_State() override { return TextRef()->State(); }
    void S_Set_State(std::int32_t Value) override { TextRef()->SetState(Value); }
    bool Deleted() override { return !this->KvnObject(); }

    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    void HeldBy(TStatusObject* AHolder) { FHolderRef = AHolder ? AHolder->AutomationHandle() : 0; }

protected:
    // Opens a change that inside an undo transaction is recorded as AFunction first.
    void BeginRecordedChange(TUndoFunction AFunction);
    // The pin, line or symbol that holds the text; nil when none is known (or it is gone).
    TStatusObject* Holder() const
    {
        return FHolderRef ? dynamic_cast<TStatusObject*>(
                                static_cast<TMainObject*>(Handles().Lookup(FHolderRef)))
                          : nullptr;
    }

private:
    std::uint32_t FParentRef = 0;
    std::uint32_t FHolderRef = 0;
};

class TKvnText final : public TKvnTextT<> {
public:
    using TKvnTextT::TKvnTextT;
    // AHolder: the pin or line whose texts know no owner, so an undo transaction finds the
    // text's page through it.
    static KvnPtr<kvn::IKvnText2> GetOleWrapper(TGdrText* AText, TFigurObject* AParent,
                                                TDrawing* AOwnerDrawing, TDocWindow* ADocument,
                                                TStatusObject* AHolder = nullptr);
    // A new free text: pen 0, anchor left bottom, direction 0, height 100, width 0, layer 1.
    static TGdrText* CreateNewKvnObject(const T3DLongPoint& APosition, const QString& AValue);

    // A wrapper of a place its owner has no text in (a signal's article text) reads as empty;
    // writing makes the text with AMake and then sets it.
    void MakeOnWrite(std::function<TGdrText*()> AMake) { FMake = std::move(AMake); }
    void S_Set_Text(const QString& Value) override;

private:
    std::function<TGdrText*()> FMake;
};

class TKvnTexts final : public TKvnCollection<srv::IKvnTexts> {
public:
    TKvnTexts(TFigurObject* AParent, TDocWindow* ADocument, TDrawing* ADrawing,
              KvnPtr<IKvnApplication> AApplication);
    static KvnPtr<kvn::IKvnTexts> GetOleWrapper(TFigurObject* AParent, TDrawing* AOwnerDrawing,
                                                TDocWindow* ADocument);

    String ClassName() const override { return QStringLiteral("TKvnTexts"); }
    KvnPtr<IUnknownK> S_Get__NewEnum() override { return NewEnum(); }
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

protected:
    std::int32_t CollectionCount() override { return S_Get_Count(); }
    KvnPtr<IUnknownK> CollectionItem(std::int32_t AIndex) override
    {
        return KvnPtr<IUnknownK>(S_Get_Item(AIndex));
    }

private:
    TFigurObject& Parent() const;
    TTexts* List() const;
};

// A data field: a text whose value the evaluator computes from its data number.
class TKvnDatafield final : public TKvnTextT<srv::IKvnDatafield> {
public:
    using TKvnTextT::TKvnTextT;
    static KvnPtr<kvn::IKvnDatafield> GetOleWrapper(TDataField* AField, TFigurObject* AParent,
                                                    TDrawing* AOwnerDrawing, TDocWindow* ADocument);

    String ClassName() const override { return QStringLiteral("TKvnDatafield"); }
    TDataField* FieldRef() const { return ModelObjectAs<TDataField>(*this); }
    TObject* GetOwnerList() override;

    // A placed symbol's field: its page takes the undo records (the field has no owner).
    void UseSymbol(std::uint32_t ASymbolRef) { FSymbolRef = ASymbolRef; }

    // Through IKvnText too, the value is the data string (the evaluator's or the client's).
    QString S_Get_Text() override;
    void S_Set_Text(const QString& Value) override;
    QString S_Get_DisplayText() override;
    std::int32_t S_Get_LineCount() override;
    QString S_Get_PreText() override;
    void S_Set_PreText(const QString& Value) override;
    std::int32_t S_Get_DataNo() override;
    void S_LinkData(std::int32_t DataNo, const KvnPtr<kvn::IKvnDataLink>& DataLink) override;
    QString S_Get_FieldName() override;
    void S_Set_FieldName(const QString& Value) override;

private:
    // The page that holds the field (its own, its symbol's or the page of its title block).
    TDocPage* FieldPage() const;
    std::uint32_t FSymbolRef = 0;
};

// The values and names of a data-field collection by index or name, on the list FieldList gives.
template <class... Interfaces> class TKvnDataFieldValuesT : public TKvnCollection<Interfaces...> {
public:
    using TKvnCollection<Interfaces...>::TKvnCollection;

    std::int32_t S_Get_Count() override
    {
        TDataFields* Fields = FieldList();
        return Fields ? Fields->Count() : 0;
    }
    QString S_Get_DataStr(std::int32_t Index) override
    {
        return DataFieldAt(FieldList(), Index).DataStr();
    }
    void S_Set_DataStr(std::int32_t Index, const QString& Value) override
    {
        StoreDataString(DataFieldAt(FieldList(), Index), Value);
    }
    QString S_Get_DataStrByName(const QString& Name) override
    {
        TDataField* Field = DataFieldNamed(FieldList(), Name);
        return Field ? Field->DataStr() : QString();
    }
    void S_Set_DataStrByName(const QString& Name, const QString& Value) override
    {
        StoreDataStringByName(FieldList(), Name, Value);
    }
    QString S_Get_FieldName(std::int32_t Index) override
    {
        return DataFieldAt(FieldList(), Index).TheText();
    }
    void S_Set_FieldName(std::int32_t Index, const QString& Value) override
    {
        DataFieldAt(FieldList(), Index).SetTheText(Value);
    }

protected:
    // The fields read now; nullptr when there is no list.
    virtual TDataFields* FieldList() const = 0;
    std::int32_t CollectionCount() override { return S_Get_Count(); }
};

class TKvnDatafields final : public TKvnDataFieldValuesT<srv::IKvnDatafields2> {
public:
    TKvnDatafields(TFigurObject* AParent, TDocWindow* ADocument, TDrawing* ADrawing,
                   KvnPtr<IKvnApplication> AApplication);
    static KvnPtr<kvn::IKvnDatafields> GetOleWrapper(TFigurObject* AParent, TDrawing* AOwnerDrawing,
                                                     TDocWindow* ADocument);

    String ClassName() const override { return QStringLiteral("TKvnDatafields"); }
    // The fields read are the placed symbol's own; the figure (its library type) stays the
    // parent that Add inserts into.
    void UseSymbolFields(TMainObject* ASymbol) { FSymbolRef = ASymbol->AutomationHandle(); }
    KvnPtr<kvn::IKvnDatafield> S_Add(const TKvnPoint3D& Position, const QString& Text) override;
    KvnPtr<kvn::IKvnDatafield> S_Get_Item(std::int32_t Index) override;
    KvnPtr<kvn::IKvnDatafield> S_ItemByText(const QString& Text) override;
    KvnPtr<IUnknownK> S_Get__NewEnum() override { return NewEnum(); }

protected:
    TDataFields* FieldList() const override;
    KvnPtr<IUnknownK> CollectionItem(std::int32_t AIndex) override
    {
        return KvnPtr<IUnknownK>(S_Get_Item(AIndex));
    }

private:
    TFigurObject& Parent() const;
    KvnPtr<kvn::IKvnDatafield> ItemWrapper(TDataField* AField);
    std::uint32_t FSymbolRef = 0;
};

// The data-field evaluator of a document window, as the argument of LinkData.
class TKvnDataLink final : public TKvnWrapper<srv::IKvnDataLink> {
public:
    TKvnDataLink(TDocWindow* ADocument, KvnPtr<IKvnApplication> AApplication);
    String ClassName() const override { return QStringLiteral("TKvnDataLink"); }
    bool S_HasSameOwnerDrawing(const KvnPtr<kvn::IKvnObject>& Other) override
    {
        return SameOwnerDrawing(*this, Other);
    }
    KvnPtr<kvn::IKvnDrawing> S_Get_OwnerDrawing() override { return OwnerDrawingWrapper(*this); }
    // The window's evaluator; "Corresponding Kvn object is NIL" once the window closed.
    TObject& Evaluator() const;
};

class TKvnTextFont final : public TKvnWrapper<srv::IKvnTextFont> {
public:
    explicit TKvnTextFont(TGdrText* AText);
    static KvnPtr<kvn::IKvnTextFont> GetOleWrapper(TGdrText* AText);

    String ClassName() const override { return QStringLiteral("TKvnTextFont"); }
    std::uint32_t Handle() const override { return 0; }
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;
    QString S_Get_Name() override;
    void S_Set_Name(const QString& Value) override;
    bool S_Get_IsStrokeFont() override { return Text().FontNo() == 0; }
    bool S_Get_Bold() override { return Text().Bold(); }
    void S_Set_Bold(bool Value) override { Text().SetBold(Value); }
    bool S_Get_Italic() override { return Text().Italic(); }
    void S_Set_Italic(bool Value) override { Text().SetItalic(Value); }
    std::int32_t S_Get_Height() override { return Text().Height(); }
    void S_Set_Height(std::int32_t Value) override;
    std::int32_t S_Get_Width() override { return Text().Width(); }
    void S_Set_Width(std::int32_t Value) override
    {
        Text().SetWidth(CheckedRange(Value, 0, 65535));
    }

private:
    TGdrText& Text() const;
    std::uint32_t FText = 0;
};

// --- the members of the text wrappers

template <class... I> TFigurObject* TKvnTextT<I...>::ParentRef() const
{
    return FParentRef ? dynamic_cast<TFigurObject*>(
                            static_cast<TMainObject*>(Handles().Lookup(FParentRef)))
                      : nullptr;
}

template <class... I> TObject* TKvnTextT<I...>::GetOwnerList()
{
    TFigurObject* Parent = ParentRef();
    return Parent ? Parent->Texts() : nullptr;
}

template <class... I> void TKvnTextT<I...>::BeginRecordedChange(TUndoFunction AFunction)
{
    this->BeginChange(bc_AllowInUndo);
    if (!this->InUndoTransaction())
        return;
    TGdrText* Text = TextRef();
    TDocPage* Page = PageOfText(*Text);
    if (!Page && FHolderRef)
        Page = PageOfObject(
            dynamic_cast<TStatusObject*>(static_cast<TMainObject*>(Handles().Lookup(FHolderRef))));
    try {
        if (!Page)
            this->AddUndoItem(AFunction, nullptr, nullptr, Text);
        this->AddUndoItem(AFunction, Page, Text->Copy(), Text);
        Page->Changed();
    } catch (...) {
        this->EndChange();
        throw;
    }
}

template <class... I> void TKvnTextT<I...>::S_Set_Text(const QString& Value)
{
    BeginRecordedChange(uf_TxtChange);
    struct TEnd {
        TKvnTextT* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    TextRef()->SetTheText(NormalizeTextValue(Value));
}

template <class... I> void TKvnTextT<I...>::S_Set_TranslateLock(bool Value)
{
    BeginRecordedChange(uf_Change);
    struct TEnd {
        TKvnTextT* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    TextRef()->SetTransLateLock(Value);
}

template <class... I> KvnPtr<kvn::IKvnTextFont> TKvnTextT<I...>::S_Get_Font()
{
    return TKvnTextFont::GetOleWrapper(TextRef());
}

template <class... I> void TKvnTextT<I...>::S_GetTextRect(std::int32_t Options, TKvnRect& Rect)
{
    TDocWindow* Window = this->OwnerDocumentRef();
    // The empty rectangle the text's points extend (Y upwards).
    constexpr Integer Max = std::numeric_limits<Integer>::max();
    TLongRect Box{-Max - 1, Max, Max, -Max - 1};
    Rect = TKvnRect{};
    if (TextRef()->TextRect(Window ? Window->DrawControl() : nullptr, Options & 64, Options & 1,
                            Box))
        Rect = ToKvnRect(Box);
}

// Moves to the absolute position and draws the text there; Success answers that it moved.
template <class... I>
void TKvnTextT<I...>::S_MoveTo(const TKvnPoint3D& Position, const KvnPtr<kvn::IKvnPage>&,
                               bool& Success)
{
    Success = false;
    this->BeginChange(0);
    struct TEnd {
        TKvnTextT* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    TGdrText* Text = TextRef();
    TDocWindow* Window = this->OwnerDocumentRef();
    if (Window && Window->DrawControl())
        Text->Move(Window->DrawControl(), FromKvnPoint3D(Position), Text->Lay(), false);
    else
        Text->SetPosition(FromKvnPoint3D(Position));
    Success = true;
}

template <class... I> void TKvnTextT<I...>::S_Rotate(std::int32_t Angle, const TKvnPoint3D& Center)
{
    TextRef()->OffsetRotate(d_XY, CheckedRange(Angle, -32768, 32767), FromKvnPoint3D(Center));
}

// Checked before anything changes: a size out of range leaves the text as it was.
template <class... I> void TKvnTextT<I...>::S_Scale(float Factor, const TKvnPoint3D& Reference)
{
    TGdrText* Text = TextRef();
    const double Height = std::nearbyint(double(Factor) * Text->Height());
    const double Width = std::nearbyint(double(Factor) * Text->StoredWidth());
    CheckedRange(std::int64_t(std::clamp(Height, -1.0, 65536.0)), 0, 65535);
    CheckedRange(std::int64_t(std::clamp(Width, -1.0, 65536.0)), 0, 65535);
    Text->ScalePosition(Factor, FromKvnPoint3D(Reference));
    Text->SetHeight(Integer(Height));
    Text->SetWidth(Integer(Width));
}

template <class... I>
bool TKvnTextT<I...>::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    AResult = QVariant();
    if (AName.compare(QLatin1String("SetForceVisible"), Qt::CaseInsensitive) == 0) {
        TextRef()->SetForceVisible(KvnVariantToBool(AParams));
        return true;
    }
    if (AName.compare(QLatin1String("GetForceVisible"), Qt::CaseInsensitive) == 0) {
        AResult = TextRef()->ForceVisible();
        return true;
    }
    return Base::ExecuteByName(AName, AParams, AResult);
}

} // namespace kvn
