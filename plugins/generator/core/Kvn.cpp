#include "Kvn.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Classes.h"

TKvn::TKvn(kvn::IApp* app, kvn::IKvnApplication* application)
    : TKvnOle(app), FApplication(application)
{}

void TKvn::SetOleApplication(kvn::IKvnApplication* application)
{
    FApplication = kvn::KvnPtr<kvn::IKvnApplication>(application);
}

kvn::KvnPtr<kvn::IKvnDrawing> TKvn::ActiveDrawing() const
{
    if (!FApplication)
        return {};
    const kvn::KvnPtr<kvn::IKvnDocument> document =
        kvn::safe::IKvnApplication(FApplication).Get_ActiveDocument();
    if (!document)
        return {};
    return kvn::safe::IKvnDocument(document).Get_Drawing();
}

int TKvn::GetPageFunction(int pageIndex) const
{
    const kvn::KvnPtr<kvn::IKvnDrawing> drawing = ActiveDrawing();
    if (!drawing)
        return 0;
    const kvn::KvnPtr<kvn::IKvnPages> pages = kvn::safe::IKvnDrawing(drawing).Get_Pages();
    const kvn::KvnPtr<kvn::IKvnPage> page = kvn::safe::IKvnPages(pages).Get_Item(pageIndex);
    return page ? kvn::safe::IKvnPage(page).Get_PageFunction() : 0;
}

String TKvn::GetPageNumber(int pageIndex)
{
    String number;
    TKvnOle::GetPageNumber(pageIndex, number);
    return number;
}

std::unique_ptr<TStringList> TKvn::GetPageNumbers()
{
    auto list = std::make_unique<TStringList>();
    const int count = GetPageCount();
    for (int i = 0; i < count; ++i)
        list->Add(GetPageNumber(i));
    return list;
}

std::unique_ptr<TStringList> TKvn::GetPageTagData(int pageIndex, int group)
{
    std::unique_ptr<TStringList> list;
    if (!TKvnOle::GetPageTagData(pageIndex, group, list))
        list.reset();
    return list;
}

std::unique_ptr<TStringList> TKvn::GetPageTagNames(int pageIndex, int group)
{
    std::unique_ptr<TStringList> list;
    if (!TKvnOle::GetPageTagNames(pageIndex, group, list))
        list.reset();
    return list;
}

String TKvn::GetProjectName()
{
    String name;
    TKvnOle::GetProjectName(name);
    return name;
}
