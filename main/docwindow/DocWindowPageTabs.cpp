// The two tab strips of the document window: page tabs along the bottom with the history
// buttons, chapter (divider) tabs down the right edge; their clicks, hints, drops and pop-up.

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/PageTabFit.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"
#include "uikit/TabSet.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>

namespace {

// The history buttons, 20 pixels high and placed 2 from the top, fit within this height.
constexpr int PageTabsHeight = 24;
constexpr int DividerTabsWidth = 30;
// This is both the size of the folder picture and the width of the spot on a divider tab where a
// click opens or closes the chapter.
constexpr int FolderSize = 16;

// The chapter pictures come from the desktop's icon theme; an empty picture draws nothing.
const QPixmap& FolderPixmap(bool AOpen)
{
    // The pictures are loaded at the first call and then kept. They cannot be made at program
    // start, since a pixmap needs the running application object.
    static const QPixmap Closed = QIcon::fromTheme(QStringLiteral("folder")).pixmap(FolderSize);
    static const QPixmap Open = QIcon::fromTheme(QStringLiteral("folder-open")).pixmap(FolderSize);
    return AOpen ? Open : Closed;
}

// The window a page tab is being dragged from (the drag's source window).
TDocWindow* GDragSource = nullptr;
// This format only marks a drag as a page tab. The drop code takes the page index from the host,
// not from the data carried here.
const QString PageDragMime = QStringLiteral("application/x-mrlcad-page-tab");

String WithoutHotKey(String AText)
{
    return AText.remove(u'&');
}

} // namespace

// Builds both strips, their buttons and their menus once. Both strips start hidden;
// UpdatePageTabset fills them and has them shown when the settings and the pages call for it.
void TDocWindow::CreatePageTabs()
{
    FPageTabsPanel = new QWidget(this);
    // The click handlers are shared with the menu commands and expect a sender, so the buttons
    // call them with a null one.
    auto MakeButton = [this](int ALeft, int AWidth, Qt::ArrowType AArrow, auto AClick) {
        auto* B = new QToolButton(FPageTabsPanel);
        B->setAutoRaise(true);
        B->setArrowType(AArrow);
        B->setGeometry(ALeft, 2, AWidth, 20);
        connect(B, &QToolButton::clicked, this, [this, AClick] { (this->*AClick)(nullptr); });
        return B;
    };
    FHistoryBackBtn = MakeButton(0, 20, Qt::LeftArrow, &TDocWindow::ViewHistoryBackClick);
    FHistorySelectBtn = MakeButton(20, 10, Qt::DownArrow, &TDocWindow::ViewHistorySelectClick);
    FHistoryForwardBtn = MakeButton(30, 20, Qt::RightArrow, &TDocWindow::ViewHistoryForwardClick);

    FPageTabSet = new TKvnTabSet(FPageTabsPanel);
    FPageTabSet->setObjectName(QStringLiteral("PageTabs"));
    FPageTabSet->SetTabPosition(tpBottom);
    FPageTabSet->SetStyle(tsOwnerDraw);
    // The margin equals the widths of the three buttons, 20 + 10 + 20, so the first tab starts to
    // the right of them.
    FPageTabSet->SetStartMargin(50);
    QFont TabFont(QStringLiteral("Tahoma"));
    TabFont.setPixelSize(11);
    FPageTabSet->setFont(TabFont);
    FPageTabSet->SetSelectedColor(palette().color(QPalette::Base));
    FPageTabSet->SetUnselectedColor(palette().color(QPalette::Button));
    // Measuring and drawing must agree on font and offsets; both handlers use bold for the
    // selected tab and extra room for a divider's folder.
    FPageTabSet->OnMeasureTab = [this](int ATab, int& AWidth) {
        PageTabsetMeasureTab(ATab, AWidth);
    };
    FPageTabSet->OnDrawTab = [this](QPainter& P, const QRect& R, int ATab, bool ASelected) {
        PageTabsetDrawTab(P, R, ATab, ASelected);
    };
    // The click callbacks give only the tab, not the place within it. ItemAtPos is called for the
    // hit position it leaves behind, so it must run before HitPos is read.
    auto HitX = [this] {
        FPageTabSet->ItemAtPos(FPageTabSet->mapFromGlobal(QCursor::pos()));
        return FPageTabSet->HitPos();
    };
    FPageTabSet->OnTabClick = [this, HitX](int ATab) { PageTabSetTabClick(ATab, HitX()); };
    FPageTabSet->OnTabDblClick = [this, HitX](int ATab) { PageTabSetTabDblClick(ATab, HitX()); };
    // Right clicks, hints, and dragging and dropping of pages are handled in eventFilter, which
    // sees the strip's events before the strip does.
    FPageTabSet->installEventFilter(this);
    FPageTabSet->setAcceptDrops(true);
    // Without tracking, moves arrive only while a button is held, and the hint could not follow
    // the mouse.
    FPageTabSet->setMouseTracking(true);

    // This strip belongs to the window itself, not to the page tab panel, so it is placed and
    // hidden independently of the page tabs.
    FDividerTabs = new TKvnTabSet(this);
    FDividerTabs->SetTabPosition(tpLeft);
    FDividerTabs->SetOwnerDrawHeight(30);
    FDividerTabs->SetStartMargin(1);
    FDividerTabs->SetEndMargin(1);
    QFont DividerFont(QStringLiteral("Arial"));
    DividerFont.setPixelSize(19);
    FDividerTabs->setFont(DividerFont);
    FDividerTabs->OnTabClick = [this](int ATab) { DividerTabsTabClick(ATab); };
    FDividerTabs->OnTabDblClick = [this](int ATab) { DividerTabsTabDblClick(ATab); };
    FDividerTabs->hide();

    FPageHistoryMenu = new QMenu(this);
    FPagesPopupMenu = new QMenu(this);
    FPageTabsPanel->hide();
}

// The width, margins and count are copied, but TabWidth asks the live tab strip through this
// window. The result is therefore meant for use at once, not for keeping.
TPageTabStrip TDocWindow::PageTabStrip() const
{
    TPageTabStrip Strip;
    Strip.Width = FPageTabSet->width();
    Strip.StartMargin = FPageTabSet->StartMargin();
    Strip.EndMargin = FPageTabSet->EndMargin();
    Strip.Count = int(FPageTabSet->Tabs().size());
    Strip.TabWidth = [this](int ATab) { return FPageTabSet->TabWidth(ATab); };
    return Strip;
}

// Space is handed out in order: page tabs at the bottom, chapter tabs above them at the right,
// scroll bars in what remains. In a window of 800 by 600 with both strips and bars 16 thick,
// Bottom becomes 576 and Right 770. The vertical bar is then at 754 with a height of 560, and the
// horizontal one at 560 with a width of 754, which leaves the corner free.
void TDocWindow::LayoutChildren()
{
    int Bottom = height();
    int Right = width();
    // isHidden is asked rather than isVisible, because a strip that is switched on counts as not
    // hidden even while the window itself is not on screen yet.
    if (FPageTabsPanel && !FPageTabsPanel->isHidden()) {
        Bottom -= PageTabsHeight;
        // The old width must be read before setGeometry overwrites it.
        const int OldWidth = FPageTabSet->width();
        FPageTabsPanel->setGeometry(0, Bottom, width(), PageTabsHeight);
        FPageTabSet->setGeometry(0, 0, width(), PageTabsHeight);
        // Only a wider strip can make room for tabs scrolled off at the left, so a narrower one
        // keeps its first tab.
        if (width() > OldWidth) {
            const TPageTabStrip Strip = PageTabStrip();
            FPageTabSet->SetFirstIndex(PageTabFirstAfterWidening(Strip, FPageTabSet->FirstIndex(),
                                                                 FPageTabSet->TabIndex()));
        }
    }
    if (FDividerTabs && !FDividerTabs->isHidden()) {
        Right -= DividerTabsWidth;
        FDividerTabs->setGeometry(Right, 0, DividerTabsWidth, Bottom);
    }
    // The bars lie inside the drawing area along its right and bottom edges.
    const int Thick = FVScrollBar ? FVScrollBar->sizeHint().width() : 0;
    if (FVScrollBar)
        FVScrollBar->setGeometry(Right - Thick, 0, Thick, std::max(0, Bottom - Thick));
    if (FHScrollBar)
        FHScrollBar->setGeometry(0, Bottom - Thick, std::max(0, Right - Thick), Thick);
}

namespace {

// A tab's page while the drawing still has it; the strips lag behind a page removed meanwhile.
int TabPage(const std::vector<int>& APages, int ATab, const TDrawing* ADrawing)
{
    if (!ADrawing || ATab < 0 || ATab >= int(APages.size()))
        return -1;
    // The tab list holds page indexes from the last rebuild, so an index can lie past the end of a
    // list that has become shorter.
    const int Page = APages[size_t(ATab)];
    return Page < ADrawing->Pages()->Count() ? Page : -1;
}

} // namespace

// Turns a tab number into a page index, which differ as soon as a chapter is collapsed. It gives
// -1 without a drawing, so handlers that get zero or more may use FDrawing directly.
int TDocWindow::PageOfPageTab(int ATab) const
{
    return TabPage(FPageTabPages, ATab, FDrawing.get());
}

// The first tab, "<", leads to page 0 and the last, ">", to the last page; those between lead to
// their dividers.
int TDocWindow::PageOfDividerTab(int ATab) const
{
    return TabPage(FDividerTabPages, ATab, FDrawing.get());
}

// Rebuilds both strips in one pass over the pages. Take pages 1, D1 (collapsed), 2, 3, D2 (open)
// and 4, with 3 current. The page tabs become "1", "D1 - [3]", "D2" and "4", standing for pages 0,
// 1, 4 and 5, and D1's tab is selected. It must run after any change to the pages, their numbers
// or a collapsed state, as the handlers rely on the lists filled here.
void TDocWindow::UpdatePageTabset()
{
    if (!FPageTabSet || !FDrawing)
        return;
    // The scroll position is noted before the tabs are replaced, so that the strip does not jump
    // on every rebuild.
    const int OldFirst = FPageTabSet->FirstIndex();
    QStringList PageTabs;
    QStringList DividerTabs;
    FPageTabPages.clear();
    FDividerTabPages.clear();
    int SelectedPage = -1;
    int SelectedDivider = -1;
    // Pages ahead of the first divider belong to no chapter and always get a tab. Collapsed turns
    // true only at a divider, so DividerTab is set whenever it is used below.
    bool Collapsed = false;
    int DividerTab = -1;
    TDocPages* Pages = FDrawing->Pages();
    for (int I = 0; I < Pages->Count(); ++I) {
        TDocPage* P = Pages->Page(I);
        const bool Divider = P->PageFunction() == pf_Divider;
        if (Divider) {
            PageTabs << P->PageNumber();
            FPageTabPages.push_back(I);
            DividerTabs << P->Title();
            FDividerTabPages.push_back(I);
            Collapsed = P->DividerCollapsed();
            DividerTab = int(PageTabs.size()) - 1;
        } else if (!Collapsed) {
            PageTabs << P->PageNumber();
            FPageTabPages.push_back(I);
        }
        if (P != FCurPage)
            continue;
        // Once "<" is put in front this counts to the chapter's own divider tab.
        SelectedDivider = int(DividerTabs.size());
        if (Divider || !Collapsed) {
            SelectedPage = int(PageTabs.size()) - 1;
        } else {
            // The current page has no tab of its own in a collapsed chapter, so the divider's tab
            // shows its number and is selected in its place.
            PageTabs[DividerTab] =
                Format(QStringLiteral("%s - [%s]"), {PageTabs[DividerTab], P->PageNumber()});
            SelectedPage = DividerTab;
        }
    }
    // The list of page indexes must be complete by now, because the measuring and drawing handlers
    // look up each tab's page in it.
    FPageTabSet->SetTabs(PageTabs);
    // The selection comes before the fitting below, since the selected tab is measured in bold and
    // is therefore wider.
    FPageTabSet->SetTabIndex(SelectedPage);
    if (OldFirst < PageTabs.size())
        FPageTabSet->SetFirstIndex(OldFirst);
    // Starts from the restored scroll position and moves it if the selected tab needs that to
    // show.
    FPageTabSet->SetFirstIndex(
        PageTabFirstToShow(PageTabStrip(), FPageTabSet->FirstIndex(), SelectedPage));

    if (!DividerTabs.isEmpty()) {
        // The extra tab in front shifts the dividers by one, and the page list gets an entry at
        // the same place so that the two stay in step. A current page ahead of all dividers
        // selects the "<" tab.
        DividerTabs.prepend(QStringLiteral("<"));
        FDividerTabPages.insert(FDividerTabPages.begin(), 0);
        DividerTabs << QStringLiteral(">");
        FDividerTabPages.push_back(Pages->Count() - 1);
    } else {
        // Without chapters the strip stays empty, so the 0 counted in the loop must not be taken
        // for a tab.
        SelectedDivider = -1;
    }
    FDividerTabs->SetTabs(DividerTabs);
    SetPageTabsVisible();
    // This looks at whether the strip has any tabs, so it must come after SetTabs.
    SetDividerTabsVisible();
    FDividerTabs->SetTabIndex(SelectedDivider);
    FPageTabSet->update();
    FDividerTabs->update();
}

// The page tabs show only in a multi-page window that is not editing a symbol, and only if the
// setting allows it; without a settings object they are taken as on.
void TDocWindow::SetPageTabsVisible()
{
    if (!FPageTabsPanel)
        return;
    TDefsObject* D = Defs();
    const bool Show = (!D || D->PageTabsetIsOn()) && !FInDesignSymbol && FMultiPage;
    // The children are laid out again only on a real change, because that alone alters the room
    // left for the drawing.
    if (Show != !FPageTabsPanel->isHidden()) {
        FPageTabsPanel->setVisible(Show);
        LayoutChildren();
    }
}

void TDocWindow::SetDividerTabsVisible()
{
    if (!FDividerTabs)
        return;
    TDefsObject* D = Defs();
    // The conditions are those of the page tabs, with one more: a drawing without dividers gets no
    // strip.
    const bool Show = (!D || D->PageTabsetIsOn()) && !FInDesignSymbol && FMultiPage &&
                      !FDividerTabs->Tabs().isEmpty();
    if (Show != !FDividerTabs->isHidden()) {
        FDividerTabs->setVisible(Show);
        LayoutChildren();
    }
}

// A divider also counts as closed when it has no pages to show, being the last page or followed
// directly by another divider. The test for the last page must come first, as it keeps the look at
// the next page within the list. Callers must have a drawing and a valid index.
bool TDocWindow::DividerShowsClosed(int APage) const
{
    TDocPages* Pages = FDrawing->Pages();
    const TDocPage* P = Pages->Page(APage);
    return APage == Pages->Count() - 1 || P->DividerCollapsed() ||
           Pages->Page(APage + 1)->PageFunction() == pf_Divider;
}

// Leaves AWidth as it came if the tab has no page. Otherwise a text of 40 pixels gives 42 for a
// page, one pixel on either side, and 60 for a divider, whose text starts 19 pixels in behind the
// folder.
void TDocWindow::PageTabsetMeasureTab(int ATab, int& AWidth)
{
    const int Page = PageOfPageTab(ATab);
    if (Page < 0 || !FDrawing)
        return;
    QFont Font = FPageTabSet->font();
    Font.setBold(ATab == FPageTabSet->TabIndex());
    const bool Divider = FDrawing->Pages()->Page(Page)->PageFunction() == pf_Divider;
    AWidth =
        QFontMetrics(Font).horizontalAdvance(FPageTabSet->Tabs().value(ATab)) + (Divider ? 20 : 2);
}

// Draws nothing while the window is closing or when the tab's page has gone.
void TDocWindow::PageTabsetDrawTab(QPainter& APainter, const QRect& ARect, int ATab, bool ASelected)
{
    const int Page = PageOfPageTab(ATab);
    if (FClosing || Page < 0 || !FDrawing)
        return;
    QFont Font = FPageTabSet->font();
    Font.setBold(ASelected);
    APainter.setFont(Font);
    const int Ascent = QFontMetrics(Font).ascent();
    int TextLeft = ARect.left() + 1;
    if (FDrawing->Pages()->Page(Page)->PageFunction() == pf_Divider) {
        APainter.drawPixmap(ARect.left() + 1, ARect.top() + 2,
                            FolderPixmap(!DividerShowsClosed(Page)));
        // One pixel of edge, 16 of folder and 2 of gap come before the text.
        TextLeft = ARect.left() + 19;
    }
    // drawText takes the baseline, not the top, so the ascent is added.
    APainter.drawText(TextLeft, ARect.top() + 2 + Ascent, FPageTabSet->Tabs().value(ATab));
}

// A click on the folder, 0 to 15 pixels in, opens or closes the chapter and then also shows the
// divider page if it is not current. The page pointer is kept for that second step, because the
// rebuild can change which tab stands for which page.
void TDocWindow::PageTabSetTabClick(int ATab, int AHitX)
{
    const int Page = PageOfPageTab(ATab);
    if (Page < 0)
        return;
    TDocPage* P = FDrawing->Pages()->Page(Page);
    if (P->PageFunction() == pf_Divider && AHitX >= 0 && AHitX < FolderSize) {
        P->SetDividerCollapsed(!P->DividerCollapsed());
        UpdatePageTabset();
    }
    if (P != FCurPage)
        ShowPage(P, true);
}

// Renumbers the page, except in viewer mode and on a divider's folder, where a click already opens
// and closes the chapter. The pop-up menu calls this with a hit position of -1, which never counts
// as the folder.
void TDocWindow::PageTabSetTabDblClick(int ATab, int AHitX)
{
    const int Page = PageOfPageTab(ATab);
    if (Page < 0 || ViewerMode())
        return;
    if (FDrawing->Pages()->Page(Page)->PageFunction() == pf_Divider && AHitX >= 0 &&
        AHitX < FolderSize)
        return;
    if (const auto& Renumber = PageServices().RenumberPage)
        Renumber(*this, Page);
}

void TDocWindow::PageTabsetRightClick(int ATab)
{
    const int Page = PageOfPageTab(ATab);
    if (Page < 0)
        return;
    // The chapter commands and the pop-up menu work on this tab, so it is stored before the menu
    // is built. A click beside the tabs leaves the earlier value.
    FLastSelectedPageTab = ATab;
    TDocPage* P = FDrawing->Pages()->Page(Page);
    if (P != FCurPage)
        ShowPage(P, true);
}

// Mouse moves come in quickly, so the hint is rebuilt only when the tab under the mouse changes. A
// tab of -1, sent when the mouse leaves the strip, clears it.
void TDocWindow::PageTabsetHoverTab(int ATab)
{
    if (ATab == FHoverTab)
        return;
    FHoverTab = ATab;
    const int Page = PageOfPageTab(ATab);
    if (Page < 0 || ATab < FPageTabSet->FirstIndex()) {
        FPageTabSet->setToolTip(String());
        return;
    }
    const TDocPage* P = FDrawing->Pages()->Page(Page);
    const String Ref = PageRefText(*P);
    const String PageText = Format(QStringLiteral("%s:%s"), {GetLanguageText(176), P->Title()});
    const String RefText = Format(QStringLiteral("%s:%s"), {GetLanguageText(2276), Ref});
    String Hint;
    // Without a reference the hint is the title alone; with a reference but a blank title it is
    // the reference alone; otherwise both are shown.
    if (Ref.isEmpty())
        Hint = PageText;
    else if (P->Title().trimmed().isEmpty())
        Hint = RefText;
    else
        Hint = PageText + u'.' + u'\r' + RefText;
    FPageTabSet->setToolTip(Hint);
}

// Finds the page index a drop would go to and tells whether the drop is allowed. With five pages
// and five tabs, a copy dropped past the last tab gets 5, which means after the last page, while a
// move there is refused. A page may be copied onto itself but not moved onto itself. The matching
// service must be present.
bool TDocWindow::PageTabDropTarget(int ASource, int ATab, bool ACopy, int& ATarget) const
{
    ATarget = -1;
    if (!FDrawing || ASource < 0 || ASource >= FDrawing->Pages()->Count())
        return false;
    const TPageServices& S = PageServices();
    if (!(ACopy ? S.CopyPage : S.MovePage))
        return false;
    if (ATab >= 0 && ATab < int(FPageTabPages.size()))
        ATarget = FPageTabPages[size_t(ATab)];
    else if (ACopy && ATab >= int(FPageTabPages.size()))
        ATarget = FDrawing->Pages()->Count();
    return ATarget >= 0 && (ACopy || ATarget != ASource);
}

// A move is carried out at once, while a copy is first confirmed by the user. The target may equal
// the page count only for a copy, where it stands for the end of the drawing.
void TDocWindow::PageTabsetDrop(int ASource, int ATarget, bool ACopy)
{
    if (!FDrawing)
        return;
    TDocPages* Pages = FDrawing->Pages();
    const int Count = Pages->Count();
    if (ASource < 0 || ASource >= Count || ATarget < 0 || ATarget > Count)
        return;
    const TPageServices& S = PageServices();
    if (!ACopy) {
        if (S.MovePage && ATarget != ASource && ATarget < Count)
            S.MovePage(*this, ASource, ATarget);
        return;
    }
    if (!S.CopyPage)
        return;
    const TDocPage* Source = Pages->Page(ASource);
    // A copy to the end has no page at its target, so the question then names the last page
    // instead.
    const String Question =
        ATarget >= Count ? Format(GetLanguageText(2268),
                                  {Source->PageNumber(), Pages->Page(Count - 1)->PageNumber()})
                         : Format(GetLanguageText(68),
                                  {Source->PageNumber(), Pages->Page(ATarget)->PageNumber()});
    // Only a divider with at least one page of its own can be copied as a chapter; for others the
    // check box is not offered.
    const bool HasChapter = Source->PageFunction() == pf_Divider && ASource + 1 < Count &&
                            Pages->Page(ASource + 1)->PageFunction() != pf_Divider;
    // For a collapsed chapter the box starts out checked, since the dragged tab then stands for
    // all its pages. After the dialog the variable holds the user's choice.
    bool WholeChapter = HasChapter && Source->DividerCollapsed();
    if (AskOkCancelWithCheckBox(ProgramTitle(), Question, GetLanguageText(2429), HasChapter,
                                mtConfirmation, WholeChapter) != 1)
        return;
    // If no service copies whole chapters, the divider page alone is copied.
    if (HasChapter && WholeChapter && S.CopyChapter)
        S.CopyChapter(*this, ASource, ATarget);
    else
        S.CopyPage(*this, ASource, ATarget);
}

// With a divider at page 0 and an ordinary page after it, "<" shows page 1. The ">" tab stays on
// the last page, as there is none after it to step to.
void TDocWindow::DividerTabsTabClick(int ATab)
{
    int Page = PageOfDividerTab(ATab);
    if (Page < 0 || !FDrawing)
        return;
    TDocPages* Pages = FDrawing->Pages();
    // A divider with pages behind it opens on its first chapter page.
    if (Pages->Page(Page)->PageFunction() == pf_Divider && Page + 1 < Pages->Count() &&
        Pages->Page(Page + 1)->PageFunction() != pf_Divider)
        ++Page;
    if (Pages->Page(Page) != FCurPage)
        ShowPage(Pages->Page(Page), true);
}

void TDocWindow::DividerTabsTabDblClick(int ATab)
{
    const int Page = PageOfDividerTab(ATab);
    // Tab 0 is "<", which names no chapter and so has no title to edit.
    if (ATab <= 0 || Page < 0 || ViewerMode() || !FDrawing)
        return;
    TDocPage* P = FDrawing->Pages()->Page(Page);
    String Title = P->Title();
    if (InputText(ProgramTitle(), GetLanguageText(1702), true, Title, false) &&
        Title != P->Title()) {
        // The project is marked as unsaved only if the title was really changed; Cancel or the
        // same text leaves the mark alone.
        P->SetTitle(Title);
        FPrjIsSaved = false;
    }
    UpdatePageTabset();
}

// The menu is filled anew each time, because its captions and enabled items depend on the tab last
// right-clicked, the number of pages and the services at hand.
void TDocWindow::PagesPopupMenuPopup()
{
    if (!FPagesPopupMenu || !FDrawing)
        return;
    FPagesPopupMenu->clear();
    const int Page = PageOfPageTab(FLastSelectedPageTab);
    const TDocPage* P = Page >= 0 ? FDrawing->Pages()->Page(Page) : nullptr;
    const bool Divider = P && P->PageFunction() == pf_Divider;
    const bool Open = Divider && !P->DividerCollapsed();
    // Cutting and deleting need a second page, so that the drawing is not left without one.
    const bool Several = FDrawing->Pages()->Count() > 1;
    const TPageServices& S = PageServices();
    auto Add = [this](const String& ACaption, bool AEnabled, std::function<void()> AAction) {
        QAction* A = FPagesPopupMenu->addAction(ACaption);
        // An empty action means the service is not there, and its item is shown greyed.
        A->setEnabled(AEnabled && bool(AAction));
        // The action is captured by value, because it runs after this method has returned. Each
        // one stops the search thread before it touches the pages.
        if (AAction)
            connect(A, &QAction::triggered, this, [this, AAction] {
                StopSearchThread();
                AAction();
            });
    };
    std::function<void()> Renumber;
    // Renumbering takes the selected tab, which a right click on a tab has already made the
    // current page.
    if (S.RenumberPage)
        Renumber = [this] { PageTabSetTabDblClick(FPageTabSet->TabIndex(), -1); };
    Add(GetLanguageText(169), true, Renumber);
    FPagesPopupMenu->addSeparator();
    // Wraps a window operation as an action without arguments. An empty operation must give an
    // empty action: a lambda around it would count as present, and the item would be enabled.
    auto Op = [this](const std::function<void(TDocWindow&)>& AOperation) {
        return AOperation ? std::function<void()>([this, AOperation] { AOperation(*this); })
                          : std::function<void()>();
    };
    auto CutOrDelete = [&S, Op](bool ACut) {
        // The service is copied into the action, since the local reference S is gone by the time
        // the item is chosen.
        return S.DeleteCutPage ? Op([Cut = ACut, F = S.DeleteCutPage](TDocWindow& W) { F(W, Cut); })
                               : std::function<void()>();
    };
    const bool CanPaste = S.CanPastePages && S.CanPastePages(*this);
    Add(WithoutHotKey(GetLanguageText(348)), Several, CutOrDelete(true));
    Add(WithoutHotKey(GetLanguageText(349)), true, Op(S.CopyPageToPaste));
    // The place for pasting is looked up when the item is chosen, not when the menu opens.
    Add(WithoutHotKey(GetLanguageText(351)), CanPaste,
        S.PagePaste ? Op([F = S.PagePaste](TDocWindow& W) {
            F(W, W.Drawing()->Pages()->IndexOf(W.CurPage()));
        })
                    : std::function<void()>());
    Add(WithoutHotKey(GetLanguageText(817)), Several, CutOrDelete(false));
    // For an ordinary page Open is false, so the captions for opening appear, disabled.
    Add(GetLanguageText(Open ? 2903 : 2904), Divider, [this] { OpenCloseChapterClick(nullptr); });
    Add(GetLanguageText(Open ? 2905 : 2906), Divider,
        [this] { OpenCloseAllChaptersClick(nullptr); });
}

// Returning true keeps an event from the tab strip, and the cases that break let the strip handle
// it as usual. A page drag starts at a left press, begins after enough movement, and ends in the
// drop case of this window or of another one.
bool TDocWindow::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched != FPageTabSet)
        return QWidget::eventFilter(AWatched, AEvent);
    IDocWindowHost* Host = DocWindowHost();
    // ItemAtPos counts from the first tab in view, so a hit on 2 with the strip scrolled to tab 3
    // means tab 5. A miss must stay -1, or the scroll offset would turn it into a real tab.
    auto TabAt = [this](QPoint APos, bool AExisting) {
        const int Visible = FPageTabSet->ItemAtPos(APos, AExisting);
        return Visible < 0 ? -1 : Visible + FPageTabSet->FirstIndex();
    };
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* E = static_cast<QMouseEvent*>(AEvent);
        const int Tab = TabAt(E->position().toPoint(), true);
        // The order matters: the click is recorded first, then the menu is filled for that tab,
        // then shown.
        if (E->button() == Qt::RightButton) {
            PageTabsetRightClick(Tab);
            PagesPopupMenuPopup();
            FPagesPopupMenu->popup(E->globalPosition().toPoint());
            return true;
        }
        // Remembers the page as a possible drag source; beside the tabs this is -1, which keeps a
        // drag from starting. The strip still gets the press and can select the tab.
        if (E->button() == Qt::LeftButton && Host) {
            const int Page = PageOfPageTab(Tab);
            Host->SetSrcDragIndex(Page);
            Host->SetDragMouseDown(Page >= 0);
            FDragStart = E->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* E = static_cast<QMouseEvent*>(AEvent);
        const QPoint Pos = E->position().toPoint();
        PageTabsetHoverTab(TabAt(Pos, true));
        // The distance test keeps a slight movement during a click from turning into a drag.
        if (Host && Host->SrcDragIndex() >= 0 && (E->buttons() & Qt::LeftButton) &&
            (Pos - FDragStart).manhattanLength() >= QApplication::startDragDistance()) {
            Host->SetDragMouseDown(false);
            auto* Drag = new QDrag(FPageTabSet);
            auto* Data = new QMimeData;
            Data->setData(PageDragMime, QByteArray::number(Host->SrcDragIndex()));
            Drag->setMimeData(Data);
            // The source window is set only while exec runs. Drag and drop events, in this window
            // or another, arrive during that call and tell by this pointer whose page is coming.
            GDragSource = this;
            Drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
            GDragSource = nullptr;
            // Cleared only after exec, since the drop still needs the index. Without this, further
            // moves with the button held could start the drag again.
            Host->SetSrcDragIndex(-1);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (Host)
            Host->SetDragMouseDown(false);
        break;
    case QEvent::Leave:
        PageTabsetHoverTab(-1);
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The enter event derives from the move event, so one cast serves both cases.
        auto* E = static_cast<QDragMoveEvent*>(AEvent);
        const bool Copy = (E->modifiers() & Qt::ControlModifier) != 0;
        int Target = -1;
        const bool Ours = GDragSource == this && E->mimeData()->hasFormat(PageDragMime);
        // Pages of another project are always copies.
        const bool Foreign = GDragSource && GDragSource != this &&
                             E->mimeData()->hasFormat(PageDragMime) &&
                             PageServices().DropFromWindow;
        // For a page from another window any spot is accepted; the drop works out the place.
        if (Foreign && Host && Host->SrcDragIndex() >= 0) {
            E->setDropAction(Qt::CopyAction);
            E->accept();
        } else if (Ours && Host &&
                   PageTabDropTarget(Host->SrcDragIndex(), TabAt(E->position().toPoint(), !Copy),
                                     Copy, Target)) {
            // Control decides between copy and move, so the action is set explicitly rather than
            // taken from what the drag proposes.
            E->setDropAction(Copy ? Qt::CopyAction : Qt::MoveAction);
            E->accept();
        } else if (Ours && Host && Host->SrcDragIndex() >= 0 &&
                   AEvent->type() == QEvent::DragEnter) {
            // The drag comes in between tabs or over its own: the strip takes it (a refused
            // entry gets no moves, and a drag that starts on its tab always enters there), and
            // each move then says whether the spot takes the page.
            E->acceptProposedAction();
        } else {
            E->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* E = static_cast<QDropEvent*>(AEvent);
        const bool Copy = (E->modifiers() & Qt::ControlModifier) != 0;
        int Target = -1;
        if (GDragSource && GDragSource != this && Host && Host->SrcDragIndex() >= 0 &&
            PageServices().DropFromWindow && FDrawing) {
            E->acceptProposedAction();
            // Spots past the last tab are let through here; they have no page, and the page then
            // goes to the end of the drawing.
            const int Tab = TabAt(E->position().toPoint(), false);
            const int Page = PageOfPageTab(Tab);
            FocusWindow();
            // The source index counts in the other window's drawing, the target index in this one.
            PageServices().DropFromWindow(*this, *GDragSource, Host->SrcDragIndex(),
                                          Page >= 0 ? Page : FDrawing->Pages()->Count());
        } else if (GDragSource == this && Host &&
                   PageTabDropTarget(Host->SrcDragIndex(), TabAt(E->position().toPoint(), !Copy),
                                     Copy, Target)) {
            E->acceptProposedAction();
            PageTabsetDrop(Host->SrcDragIndex(), Target, Copy);
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}
