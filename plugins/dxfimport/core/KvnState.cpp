/*
 * Switches where new host objects land. The whole set of figure, symbol, page and temporary flag
 * is copied onto a stack and later put back, so nested target switches undo in reverse order.
 */
#include "KvnState.h"

#include "libraries/automation/abi/AllSafe.h"

namespace dxfimport {

void TKvnState::SetCurrentFigure(const kvn::KvnPtr<kvn::IKvnFigure>& AFigure)
{
    FCurrent.CurrentFigure = AFigure;
    if (auto Page = AFigure.Query<kvn::IKvnPage>())
        FCurrent.CurrentPage = Page;
}

void TKvnState::SetCurrentPage(const kvn::KvnPtr<kvn::IKvnPage>& APage)
{
    FCurrent.CurrentPage = APage;
    FCurrent.CurrentFigure = APage.Query<kvn::IKvnFigure>();
}

void TKvnState::SaveState()
{
    FStack.push_back(FCurrent.Clone());
}

void TKvnState::RestoreState()
{
    if (FStack.empty())
        return;
    // Copied out first, since pop_back destroys the saved set.
    FCurrent = *FStack.back();
    FStack.pop_back();
}

String TKvnState::GetCurrentPageNumber() const
{
    if (!FCurrent.CurrentPage)
        return QStringLiteral("-");
    return kvn::safe::IKvnPage(FCurrent.CurrentPage).Get_PageNumber();
}

} // namespace dxfimport
