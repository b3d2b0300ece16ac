/*
 * Declares the automation wrappers through which clients reach reference designations, from the
 * store down to a single entry. The store wrapper hands out list wrappers and designation
 * wrappers, and a list wrapper hands out designations too. The store and designation wrappers come
 * from static GetOleWrapper functions that answer a null model object with an empty pointer.
 */
#pragma once
// A project's reference designations as automation objects: the store with its aspect lists,
// one aspect's list and one designation.

#include "automation/model/OleMisc.h"
#include "libraries/automation/abi/OleDrawingServer.h"

class TReferenceID;
class TReferenceIDList;
class TReferenceIDs;

namespace kvn {

class TKvnReferenceDesignations final : public TKvnWrapper<srv::IKvnReferenceDesignations2> {
public:
    using TKvnWrapper::TKvnWrapper;
    static KvnPtr<kvn::IKvnReferenceDesignations>
    GetOleWrapper(TReferenceIDs* AStore, TDrawing* ADrawing, TDocWindow* ADocument);

    String ClassName() const override { return QStringLiteral("TKvnReferenceDesignations"); }
    // The deleted mark is ignored: the empty body overrides the inherited handling.
    void SetDeleted(bool) override {}
    // Empty for the store, while a single designation queries its application for the interface.
    KvnPtr<IKvnApplication2> Application2() override { return {}; }
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    void S_Merge(std::int32_t Aspect, const QString& Designation,
                 const QString& Description) override;
    // An index outside the list gives an empty pointer, here and for functions.
    KvnPtr<kvn::IKvnReferenceDesignation> S_Get_LocationItem(std::int32_t Index) override;
    KvnPtr<kvn::IKvnReferenceDesignation> S_Get_FunctionItem(std::int32_t Index) override;
    std::int32_t S_Get_LocationCount() override;
    std::int32_t S_Get_FunctionCount() override;
    // Aspect must be 0 to 2, otherwise an invalid argument error is raised. Blank text and a
    // missing list give an empty pointer.
    KvnPtr<kvn::IKvnReferenceDesignation> S_FindByText(std::int32_t Aspect,
                                                       const QString& Text) override;
    // Empty when the store has no list for the aspect at the time of the call.
    KvnPtr<kvn::IKvnReferenceDesignationList> S_Get_List(std::int32_t Aspect) override;

private:
    TReferenceIDs& Store() const;
    KvnPtr<kvn::IKvnReferenceDesignation> ItemOf(TAspectKind AAspect, std::int32_t AIndex);
    std::int32_t CountOf(TAspectKind AAspect) const;
};

// One aspect's list. The store is the model object (the lists are no drawing objects): the list
// is found per call, so a wrapper never holds a freed list.
class TKvnReferenceDesignationList final : public TKvnWrapper<srv::IKvnReferenceDesignationList> {
public:
    // Takes the window before the drawing, whereas the GetOleWrapper functions take the drawing
    // first. The aspect is fixed for the wrapper's life.
    TKvnReferenceDesignationList(TReferenceIDs* AStore, TAspectKind AAspect, TDocWindow* ADocument,
                                 TDrawing* ADrawing);

    String ClassName() const override { return QStringLiteral("TKvnReferenceDesignationList"); }
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    std::int32_t S_Get_Count() override;
    KvnPtr<kvn::IKvnReferenceDesignation> S_Get_Item(std::int32_t Index) override;

private:
    // Raises instead of returning null.
    TReferenceIDList* List() const;
    // The key under which the list is found again in the store.
    TAspectKind FAspect;
};

class TKvnReferenceDesignation final : public TKvnWrapper<srv::IKvnReferenceDesignation> {
public:
    using TKvnWrapper::TKvnWrapper;
    static KvnPtr<kvn::IKvnReferenceDesignation>
    GetOleWrapper(TReferenceID* ADesignation, TDrawing* ADrawing, TDocWindow* ADocument);

    String ClassName() const override { return QStringLiteral("TKvnReferenceDesignation"); }
    // Do not keep the reference across DeleteDesignation, which frees the object behind it.
    TReferenceID& Designation() const { return *ModelObjectAs<TReferenceID>(*this); }
    KvnPtr<IKvnApplication2> Application2() override
    {
        return Application().Query<IKvnApplication2>();
    }
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    QString S_Get_Designation() override;
    void S_Set_Designation(const QString& Value) override;
    QString S_Get_Description() override;
    void S_Set_Description(const QString& Value) override;

private:
    // Reached through ExecuteByName with the name "Delete". It raises when the designation is in
    // use or the wrapper has no owner drawing.
    void DeleteDesignation();
};

} // namespace kvn
