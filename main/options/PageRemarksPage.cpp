/*
 * Shows the current page's remarks in a memo and writes them back when the dialog reaches its
 * remarks step. Init empties both memos and loads the remarks; the application data is read when
 * its view is opened, so PageApplicationListChanged tells Ok whether that memo holds anything
 * worth comparing. Create must run first, since it makes the controls and keeps the dialog pointer
 * used later. An event filter on the labels and memos adds the mouse actions and calls back into
 * the page.
 */
#include "options/PageRemarksPage.h"

#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/gui/UiHelpers.h"
#include "model/ApplicationData.h"
#include "options/DataGrid.h"
#include "options/ProjectDataPage.h"
#include "platform/rtl/SysUtils.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {

// An empty memo gives an empty list. Splitting the empty text would give one empty line, and Ok
// would then see a difference on a page without remarks.
QStringList MemoLines(const QPlainTextEdit* AMemo)
{
    const String Text = AMemo->toPlainText();
    return Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('\n'));
}

// Keeps the part before the first bar: "Name|Hint" gives "Name", and a text without a bar comes
// back whole.
String UpToBar(Word AText)
{
    const String Text = GetLanguageText(AText);
    const qsizetype Bar = Text.indexOf(QLatin1Char('|'));
    return Bar < 0 ? Text : Text.left(Bar);
}

// Holds a reference to the page, so it must not outlive it; the sheet owns the filter.
class TRemarksFilter : public QObject {
public:
    TRemarksFilter(QObject* AParent, TPageRemarksPage& APage) : QObject(AParent), FPage(APage) {}
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::MouseButtonPress)
            return QObject::eventFilter(AWatched, AEvent);
        auto* Press = static_cast<QMouseEvent*>(AEvent);
        // With Ctrl held, a press on the visible label opens the other view: the remarks label
        // passes true, the application label false. The mouse button does not matter here.
        if ((AWatched == FPage.PageCommentsLabel || AWatched == FPage.PageApplicationLabel) &&
            IsCtrlDown()) {
            FPage.ShowApplicationView(AWatched == FPage.PageCommentsLabel);
            return true;
        }
        if (Press->button() == Qt::RightButton) {
            // Mouse events of a scrolling edit arrive at its viewport, which is why the filter is
            // installed there and compared with it.
            if (AWatched == FPage.PageCommentsList->viewport()) {
                PrintOrSaveMemoList(MemoLines(FPage.PageCommentsList));
                return true;
            }
            if (AWatched == FPage.PageApplicationList->viewport()) {
                PrintOrSaveMemoList(MemoLines(FPage.PageApplicationList));
                return true;
            }
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    TPageRemarksPage& FPage;
};

} // namespace

QWidget* TPageRemarksPage::Create(TOptionsDialog& ADialog)
{
    FDialog = &ADialog;
    auto* Sheet = new QWidget;
    Sheet->setObjectName(QStringLiteral("TabSheet8"));
    auto* Layout = new QGridLayout(Sheet);
    PageCommentsLabel = new QLabel(Sheet);
    PageCommentsLabel->setObjectName(QStringLiteral("PageCommentsLabel"));
    PageCommentsList = new QPlainTextEdit(Sheet);
    PageCommentsList->setTabChangesFocus(true);
    PageCommentsList->setObjectName(QStringLiteral("PageCommentsList"));
    PageApplicationLabel = new QLabel(QStringLiteral("Application data:"), Sheet);
    PageApplicationLabel->setObjectName(QStringLiteral("PageApplicationLabel"));
    PageApplicationList = new QPlainTextEdit(Sheet);
    PageApplicationList->setTabChangesFocus(true);
    PageApplicationList->setObjectName(QStringLiteral("PageApplicationList"));
    LastChangedLabel = new QLabel(Sheet);
    PageNoOnComments = new QLabel(Sheet);
    UserNameIDlabel = new QLabel(Sheet);
    Layout->addWidget(PageNoOnComments, 0, 0);
    Layout->addWidget(LastChangedLabel, 1, 0);
    Layout->addWidget(UserNameIDlabel, 2, 0);
    Layout->addWidget(PageCommentsLabel, 3, 0);
    // Shares its cell with the remarks label, as the two memos share the row below.
    // ShowApplicationView keeps one pair visible at a time.
    Layout->addWidget(PageApplicationLabel, 3, 0);
    Layout->addWidget(PageCommentsList, 4, 0);
    Layout->addWidget(PageApplicationList, 4, 0);
    Layout->setRowStretch(4, 1);
    auto* Filter = new TRemarksFilter(Sheet, *this);
    PageCommentsLabel->installEventFilter(Filter);
    PageApplicationLabel->installEventFilter(Filter);
    PageCommentsList->viewport()->installEventFilter(Filter);
    PageApplicationList->viewport()->installEventFilter(Filter);
    PageCommentsList->setContextMenuPolicy(Qt::NoContextMenu);
    PageApplicationList->setContextMenuPolicy(Qt::NoContextMenu);
    QObject::connect(PageApplicationList, &QPlainTextEdit::textChanged, Sheet,
                     [this] { PageApplicationListChanged = true; });
    return Sheet;
}

void TPageRemarksPage::LoadResourceStrings(TOptionsDialog& ADialog)
{
    PageCommentsLabel->setText(GetLanguageText(1377));
}

void TPageRemarksPage::ShowPageApplicationData()
{
    const TDocPage* Page = FDialog->DocWindow() ? FDialog->DocWindow()->CurPage() : nullptr;
    // With signals blocked, filling the memo does not count as typing. The flag is cleared as
    // well, because the memo now equals the page's data.
    const bool Was = PageApplicationList->blockSignals(true);
    PageApplicationList->setPlainText(
        Page ? StringsToList(Page->ApplicationData()).join(QLatin1Char('\n')) : String());
    PageApplicationList->blockSignals(Was);
    PageApplicationListChanged = false;
}

void TPageRemarksPage::ShowApplicationView(bool AApplication)
{
    if (AApplication)
        ShowPageApplicationData();
    PageApplicationLabel->setVisible(AApplication);
    PageApplicationList->setVisible(AApplication);
    PageCommentsLabel->setVisible(!AApplication);
    PageCommentsList->setVisible(!AApplication);
}

void TPageRemarksPage::Init(TOptionsDialog& ADialog)
{
    LocalDataChanged = false;
    for (QPlainTextEdit* Memo : {PageCommentsList, PageApplicationList}) {
        const bool Was = Memo->blockSignals(true);
        Memo->clear();
        Memo->blockSignals(Was);
    }
    PageApplicationListChanged = false;
    ShowApplicationView(false);
    IDocWindowHost* Host = DocWindowHost();
    PageCommentsList->setReadOnly(Host && Host->ViewerMode());
    const TDocPage* Page = ADialog.DocWindow() ? ADialog.DocWindow()->CurPage() : nullptr;
    if (!Page) {
        LastChangedLabel->clear();
        PageNoOnComments->clear();
        UserNameIDlabel->clear();
        return;
    }
    PageCommentsList->setPlainText(StringsToList(Page->PageComments()).join(QLatin1Char('\n')));
    TDateTime Time{};
    // A page time that cannot be converted leaves the part after the colon empty.
    LastChangedLabel->setText(
        UpToBar(309) + QStringLiteral(": ") +
        (TryFileDateToDateTime(Page->PageTime(), Time) ? DateTimeToStr(Time) : String()));
    PageNoOnComments->setText(GetLanguageText(67) + QStringLiteral(" ") + Page->PageNumber());
    const String User = UpToBar(591);
    // The colon is added when the caption lacks one: both "User" and "User:" lead to "User: name".
    UserNameIDlabel->setText(
        User + (User.contains(QLatin1Char(':')) ? QStringLiteral(" ") : QStringLiteral(": ")) +
        (Defs() ? Defs()->UserName() : String()));
}

void TPageRemarksPage::Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog)
{
    TDocPage* Page = ADialog.DocWindow() ? ADialog.DocWindow()->CurPage() : nullptr;
    if (AStep != os_PageRemarks || !Page)
        return;
    const QStringList Remarks = MemoLines(PageCommentsList);
    // Comparing the lines first keeps untouched remarks from marking the project as changed.
    if (Remarks != StringsToList(Page->PageComments())) {
        ListToStrings(Remarks, Page->PageComments());
        LocalDataChanged = true;
    }
    // Init leaves this memo empty until its view is opened. Without the flag, the empty memo would
    // differ from the page's application data and overwrite it.
    if (PageApplicationListChanged) {
        const QStringList Lines = MemoLines(PageApplicationList);
        if (Lines != StringsToList(Page->ApplicationData())) {
            ListToStrings(Lines, Page->ApplicationData());
            LocalDataChanged = true;
        }
    }
    if (LocalDataChanged)
        ADialog.SetProjectChanged();
}
