/*
 * Shows document types with their desktop registration, lets the user register or remove the
 * selected one, and provides a second window that lists library names. Each row keeps a numeric
 * state code as item data; the delegate turns it into text while painting, and the remove button
 * is enabled from the same code. ReadStates must run before the dialog is shown, since rows are
 * created without a code. After a register or remove call the row is read again, so the list
 * follows the real outcome rather than the expected one.
 */
#include "options/FileAssociationDialog.h"

#include "filetypes/FileAssociation.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"
#include "uikit/MrlPanel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSizeGrip>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// A row without data under this role reads as 0 through toInt, the same value as "registered to
// this program", so the codes have to be filled before they are used.
constexpr int CodeRole = Qt::UserRole + 1;

// The item text 2 pixels from the left, the state 160 pixels from the left.
class TStateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the whole cell itself and does not call the base paint, so icons, check marks and the
    // focus frame of a normal item do not appear.
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        // A copy, because initStyleOption fills in the option and the parameter is const.
        QStyleOptionViewItem Option = AOption;
        initStyleOption(&Option, AIndex);
        const bool Selected = Option.state & QStyle::State_Selected;
        APainter->fillRect(Option.rect,
                           Selected ? Option.palette.highlight() : Option.palette.base());
        APainter->setPen(Selected ? Option.palette.color(QPalette::HighlightedText)
                                  : Option.palette.color(QPalette::Text));
        const QRect R = Option.rect;
        APainter->drawText(R.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           AIndex.data(Qt::DisplayRole).toString());
        // Only the left edge moves: in a row 360 pixels wide the state text gets the 200 pixels
        // from 160 to the right edge.
        APainter->drawText(R.adjusted(160, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           TFileAssociationDialig::StateText(AIndex.data(CodeRole).toInt()));
    }
};

// The static is built on the first call and lives until the program ends, so the position outlasts
// each single dialog.
TFormPos& AssociationFormPos()
{
    static TFormPos Pos;
    return Pos;
}

} // namespace

TFileAssociationDialig::TFileAssociationDialig(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("FileAssociationDialig"));
    SetCaptionText(1839);
    auto* Layout = new QHBoxLayout(this);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setItemDelegate(new TStateDelegate(ListBox));
    ListBox->setUniformItemSizes(true);
    ListBox->setMinimumWidth(360);
    // The row number doubles as the TAssFileType value, so the rows must stay in enum order and
    // unsorted. Six types use texts 1840 to 1845; 1846 and 1847 are already the state texts, so a
    // seventh type would need another numbering.
    for (int I = 0; I < AssFileTypeCount; ++I)
        ListBox->addItem(GetLanguageTextNoHotkey(Word(1840 + I)));
    Layout->addWidget(ListBox, 1);
    auto* Panel = new TMrlPanel(this);
    Panel->SetDrawingStyle(dsGradient);
    auto* Buttons = new QVBoxLayout(Panel);
    RegBtn = new QPushButton(GetLanguageText(1848), Panel);
    RegBtn->setObjectName(QStringLiteral("RegBtn"));
    UnRegBtn = new QPushButton(GetLanguageText(1849), Panel);
    UnRegBtn->setObjectName(QStringLiteral("UnRegBtn"));
    CloseBtn = new QPushButton(GetLanguageText(75), Panel);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setDefault(true);
    Buttons->addWidget(RegBtn);
    Buttons->addWidget(UnRegBtn);
    Buttons->addStretch(1);
    Buttons->addWidget(CloseBtn);
    Layout->addWidget(Panel);
    // Comes after the last widget is added, because the size hint is frozen here and must include
    // them.
    setFixedSize(sizeHint());
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(RegBtn, &QPushButton::clicked, this, &TFileAssociationDialig::RegBtnClick);
    connect(UnRegBtn, &QPushButton::clicked, this, &TFileAssociationDialig::UnRegBtnClick);
    // The signal's row argument is dropped; the handler asks the list for its current row.
    connect(ListBox, &QListWidget::currentRowChanged, this, &TFileAssociationDialig::ListBoxClick);
    RememberFormPos(this, AssociationFormPos());
}

TFileAssociationDialig::~TFileAssociationDialig() = default;

String TFileAssociationDialig::StateText(int ACode)
{
    if (ACode == 0)
        return GetLanguageTextNoHotkey(1846);
    if (ACode == 2 || ACode == 3)
        return GetLanguageTextNoHotkey(1847);
    // Code 1 and values outside 0 to 3 end here and paint no state.
    return {};
}

// An index without an item answers 1, so it counts as not registered and never as removable.
int TFileAssociationDialig::Code(int AIndex) const
{
    const QListWidgetItem* Item = ListBox->item(AIndex);
    return Item ? Item->data(CodeRole).toInt() : 1;
}

// The button is refreshed from the current row, whichever row was written; without a current row
// it stays as it is.
void TFileAssociationDialig::SetCode(int AIndex, int ACode)
{
    if (QListWidgetItem* Item = ListBox->item(AIndex))
        Item->setData(CodeRole, ACode);
    ListBoxClick();
}

void TFileAssociationDialig::ReadState(int AIndex)
{
    const TFileAssociation Association(false);
    SetCode(AIndex, Association.CheckFileAssociation(TAssFileType(AIndex)));
}

void TFileAssociationDialig::ReadStates()
{
    const TFileAssociation Association(false);
    for (int I = 0; I < AssFileTypeCount; ++I)
        SetCode(I, Association.CheckFileAssociation(TAssFileType(I)));
}

// Removal is offered for code 0 alone: 1 has nothing to remove, and 2 and 3 belong to someone
// else.
void TFileAssociationDialig::ListBoxClick()
{
    const int Row = ListBox->currentRow();
    if (Row >= 0)
        UnRegBtn->setEnabled(Code(Row) == 0);
}

void TFileAssociationDialig::RegBtnClick()
{
    const int Row = ListBox->currentRow();
    // With nothing selected the row is -1, which must not reach the cast to a file type.
    if (Row < 0)
        return;
    const auto Type = TAssFileType(Row);
    // Symbol and project types have separate register calls; the extra flag of the project call is
    // true just for as_PRO.
    const bool Ok =
        IsSymbolFileType(Type)
            ? RegisterSymbolFileType(QStringLiteral("ShellExecute"), Type, false)
            : RegisterProjectFileType(QStringLiteral("ShellExecute"), Type, Type == as_PRO, false);
    // The state as the desktop now sees it, also after a failure that wrote a part.
    ReadState(Row);
    if (!Ok)
        ErrorMessageBox(GetLanguageText(1972));
}

void TFileAssociationDialig::UnRegBtnClick()
{
    const int Row = ListBox->currentRow();
    if (Row < 0)
        return;
    const int Result = UnregisterFileType(TAssFileType(Row), Row == as_PRO, false);
    ReadState(Row);
    // Only -1 raises the message; other results pass silently and show through the state just
    // read.
    if (Result == -1)
        ErrorMessageBox(GetLanguageText(1972));
}

void ShowFileAssociationDialog(QWidget* AParent)
{
    TFileAssociationDialig Dialog(AParent);
    Dialog.ReadStates();
    Dialog.ListBox->setCurrentRow(0);
    // Sets the remove button even if row 0 was already current and no change signal came.
    Dialog.ListBoxClick();
    RunForm(&Dialog, QStringLiteral("TFileAssociationDialig"));
}

// --- TLocalSwitchWindow ----------------------------------------------------------------------

TLocalSwitchWindow::TLocalSwitchWindow(QWidget* AParent)
    : QDialog(AParent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("LocalSwitchWindow"));
    setMinimumSize(350, 114);
    resize(420, 220);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    Layout->addWidget(ListBox, 1);
    auto* Bottom = new QWidget(this);
    auto* Row = new QHBoxLayout(Bottom);
    DontShowChk = new QCheckBox(GetLanguageText(2647), Bottom);
    DontShowChk->setObjectName(QStringLiteral("DontShowChk"));
    CloseBtn = new QPushButton(GetLanguageText(75), Bottom);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    Row->addWidget(DontShowChk, 1);
    Row->addWidget(CloseBtn);
    Row->addWidget(new QSizeGrip(Bottom), 0, Qt::AlignBottom | Qt::AlignRight);
    Layout->addWidget(Bottom);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The button and Esc reject the dialog without a close event, so closeEvent alone would miss
    // them.
    connect(this, &QDialog::finished, this, &TLocalSwitchWindow::StoreShowSwitched);
}

// The base handler can reject the dialog and so fire finished, which stores a second time; both
// writes carry the same value.
void TLocalSwitchWindow::closeEvent(QCloseEvent* AEvent)
{
    StoreShowSwitched();
    QDialog::closeEvent(AEvent);
}

void TLocalSwitchWindow::StoreShowSwitched()
{
    // Without a settings object the choice is dropped.
    if (TDefsObject* D = Defs())
        D->SetBool(kk_ShowSwitched, DontShowChk->isChecked());
}

TLocalSwitchWindow* ShowLocalSwitchWindow(const String& ACaption, bool AModal,
                                          const TStringList& ALibraries, QWidget* AParent)
{
    // On the heap because the non-modal window outlives this call.
    auto* Window = new TLocalSwitchWindow(AParent);
    Window->setWindowTitle(ACaption);
    for (int I = 0; I < ALibraries.Count(); ++I)
        Window->ListBox->addItem(ALibraries.Strings(I));
    TDefsObject* D = Defs();
    Window->DontShowChk->setChecked(D && D->GetBool(kk_ShowSwitched));
    if (AModal) {
        RunForm(Window, QStringLiteral("TLocalSwitchWindow"));
        // An answered run never closes the window itself.
        Window->close();
        delete Window;
        return nullptr;
    }
    // Set on the non-modal path only; the modal window is deleted above, so each path has one
    // owner.
    Window->setAttribute(Qt::WA_DeleteOnClose);
    Window->show();
    return Window;
}

void ShowSwitchedLibraries(QWidget* AParent)
{
    TDefsObject* D = Defs();
    if (!D)
        return;
    // Modal, so the answer is null and there is no window to keep.
    ShowLocalSwitchWindow(Format(GetLanguageText(2411), {D->GetStr(kk_LocalDisk)}), true,
                          *D->LocalSwitchList(), AParent);
}
