#pragma once

// The page list: every page of a project in one list to choose one page or several. Opened from
// a document window it is also the page manager (add, insert, cut, copy, paste, delete, move by
// dragging, renumber, article data, page set-up and page data) with a preview of the selected
// page. Without a window it only chooses.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <QTreeWidget>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TDocPage;
class TDocPages;
class TDocWindow;
class TDrawing;

enum TMultiOperation {
    mo_None,
    mo_PageListType,
    mo_TextCorner,
    mo_PageFunction,
    mo_Header1State,
    mo_Header2State
};

// The settings dialog on one of its pages (4 page set-up, 1 page data) with the pages offered;
// registered by the main window. Absent: the page set-up button is hidden.
struct TPageDialogServices {
    std::function<void(TDocWindow& AWindow, int APage, const QList<int>& APages)> OptionsSetup;
};
void SetPageDialogServices(TPageDialogServices AServices);
const TPageDialogServices& PageDialogServices();

// The list, whose drops move a page instead of moving a row.
class TPageListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TPageListView(QWidget* AParent);
    std::function<void(int AFrom, int ATo)> OnMove;
    std::function<void(QKeyEvent*)> OnTyped;
    // While dragging: near the bottom (10 px above it and the horizontal bar) 16 px down, in
    // the top 26 px (header included) 16 px up; answers the step taken.
    int ScrollNearEdge(int AViewportY);

protected:
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& AItems) const override;
    void dragMoveEvent(QDragMoveEvent* AEvent) override;
    void dropEvent(QDropEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
};

class TPageDialog : public TMrlDialog {
    Q_OBJECT
public:
    TPageDialog(TDocWindow* AWindow, TDrawing* ADrawing, TMultiOperation AOperation,
                TDocPages* APages);
    ~TPageDialog() override;

    void FillPageList();
    void SelectItem(int AIndex);
    void SelectRange(int A, int B);
    int ItemIndex() const;
    // The selected pages (rows) in list order.
    std::vector<TDocPage*> SelectedPages() const;
    std::vector<int> SelectedRows() const;
    int SelectedCount() const;

    // The commands of the menu.
    void AddOrInsertPage(int APosition, bool ASuffix);
    void PageAddClick();
    void PageInsertNewClick();
    void CutOrDeletePages(bool ACut);
    void PageCopyClick();
    void PagePasteClick();
    void PagePageNumberClick();
    void PageArticleDataClick();
    void PageSetupBtnClick();
    void PageDataBtnClick();
    bool MoveListPage(int AFrom, int ATo);
    // A character typed into the page-number box or the list.
    void PageNoTyped(QChar AChar);
    void UpdatePageNoBox();
    void UpdateCommands();
    void ShowPreview();
    // The selected items show one designation (leading blank ones skipped).
    bool SelectedPagesShareDesignation() const;

    // -1 once a command changed the project.
    int InPageNo = 0;
    bool CloseSet() const { return FCloseSet; }
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

    TPageListView* ListView = nullptr;
    QLineEdit* PageNoBox = nullptr;
    QCheckBox* ShowChkBox = nullptr;
    QLabel* DrawImage = nullptr;
    QPushButton *PageSetupBtn = nullptr, *PageDataBtn = nullptr, *OkBtn = nullptr,
                *CancelBtn = nullptr;
    QAction *PageAdd = nullptr, *PageInsertNew = nullptr, *PageCut = nullptr, *PageCopy = nullptr,
            *PagePaste = nullptr, *PageRemove = nullptr, *PagePageNumber = nullptr,
            *PageArticleData = nullptr, *PopPageSetup = nullptr, *PopPageData = nullptr;

private:
    void SetCaptions();
    void SetCloseCaption();
    void RefreshItem(int AIndex);
    void FillItem(QTreeWidgetItem* AItem, TDocPage* APage);
    bool CheckPageNumbersFree(const std::vector<TDocPage*>& APages, const String& AStart,
                              bool ADividers, bool& ASchematic);
    void ShortCutsOn(bool AOn);
    void AfterRefill(int ASelect);

    TDocWindow* FDocWindow;
    TDrawing* FDrawing;
    TMultiOperation FMultiOperation;
    TDocPages* FOffered;
    bool FDesignations = false;
    bool FCloseSet = false;
    bool FPageBoxChanging = false;
    QMenu* FPopup = nullptr;
};

// AWindow nil: choosing only. APageNo in: the 0-based index of the caller's current page; out:
// the 1-based number of the selected page whenever one is selected. With APages: the offered
// pages in, the selected ones out, true on OK with a selection; without: true when OK chose
// another page or a command changed the project.
bool SelectPage(TDocWindow* AWindow, TDrawing* ADrawing, TMultiOperation AOperation,
                TDocPages* APages, int& APageNo);
