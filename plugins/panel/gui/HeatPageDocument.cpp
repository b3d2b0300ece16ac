/*
 * Lets the choice of the heat page work on a document of the automation model: each call walks
 * from the document through its drawing to the pages, so no page pointer is kept between calls.
 */
#include "HeatPageDocument.h"

namespace panel {

using namespace kvn;

TKvnHeatPageDocument::TKvnHeatPageDocument(KvnPtr<IKvnDocument> document)
    : FDocument(std::move(document))
{}

KvnPtr<IKvnPage> TKvnHeatPageDocument::Page(int index) const
{
    const safe::IKvnDrawing drawing(safe::IKvnDocument(FDocument).Get_Drawing());
    return safe::IKvnPages(drawing.Get_Pages()).Get_Item(index);
}

int TKvnHeatPageDocument::PageCount()
{
    const safe::IKvnDrawing drawing(safe::IKvnDocument(FDocument).Get_Drawing());
    return safe::IKvnPages(drawing.Get_Pages()).Get_Count();
}

String TKvnHeatPageDocument::PageTitle(int index)
{
    // The title is reached through the figure interface, so the page pointer is converted to
    // IKvnFigure first.
    return safe::IKvnFigure(KvnPtr<IKvnFigure>(Page(index))).Get_Title();
}

void TKvnHeatPageDocument::SetPageTitle(int index, const String& title)
{
    safe::IKvnFigure(KvnPtr<IKvnFigure>(Page(index))).Set_Title(title);
}

int TKvnHeatPageDocument::PageRight(int index)
{
    return safe::IKvnPage(Page(index)).PageRect(0).Right;
}

void TKvnHeatPageDocument::DeletePage(int index)
{
    safe::IKvnPage(Page(index)).Delete();
}

} // namespace panel
