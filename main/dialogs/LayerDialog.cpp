/*
 * Lists the drawing's layers, or the page's states, to choose the active one, show or hide others,
 * rename them and keep named groups. ShowLayerDialog copies the caller's mode bytes and flags into
 * the form, runs it and, after OK, lets TakeResult carry the outcome back. The shared state is one
 * mode byte per layer: 0x01 active, 0x02 visible, 0x80 in use. Groups are name=numbers lines in
 * the working copy GroupLayersInfo; saving or deleting one writes the copy to the drawing at once,
 * so Cancel does not take it back. The flags must be set before FillLayerList and PrepareShow read
 * them.
 */
#include "dialogs/LayerDialog.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/StringLists.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/Gui.h"
#include "foundation/gui/UiHelpers.h"
#include "model/ApplicationData.h"
#include "model/DrawControl.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// The section names are passed on exactly as written here, brackets and the leading space of
// StateSection included. Reading, erasing and writing must go on sharing these constants, or they
// would address different sections.
const String GroupSection = QStringLiteral("[GroupLayersInformation]");
const String StateSection = QStringLiteral(" [StateTitles]");
const String StandardSection = QStringLiteral("LayerDefinitions");
const char* const LayerMime = "application/x-mrlcad-layer";
// The layer number of a row. The row index cannot stand in for it, because the used-only filter
// leaves gaps and the list may begin at layer 1.
constexpr int LayerRole = Qt::UserRole + 1;

// The show-used state of modes 5 and 6 for the program run.
std::optional<bool> GRememberedShowUsed;

// The mask keeps the index inside the 256 bytes whatever number comes in, but it wraps: -1 would
// address layer 255, so callers test for a missing row first.
Byte& ModeOf(TLaysModesArray& AModes, int ALayer)
{
    return AModes[std::size_t(ALayer & 0xFF)];
}

// The layer list: drags rows as layer numbers.
class TLayListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // One layer travels per drag, even with several rows selected: the first item given, its
    // number as decimal text, so layer 12 becomes "12".
    QMimeData* mimeData(const QList<QListWidgetItem*>& AItems) const override
    {
        // Qt starts no drag when it gets a null pointer here.
        if (AItems.isEmpty())
            return nullptr;
        auto* Data = new QMimeData;
        Data->setData(QString::fromLatin1(LayerMime),
                      QByteArray::number(AItems.front()->data(LayerRole).toInt()));
        return Data;
    }
    QStringList mimeTypes() const override { return {QString::fromLatin1(LayerMime)}; }
};

// Builds number, used mark and icon at paint time, so an item's text stays the bare name that
// RenameBtnClick, SaveBtnClick and TakeResult read back.
class TLayRowDelegate : public QStyledItemDelegate {
public:
    TLayRowDelegate(TLayDialog* ADialog) : QStyledItemDelegate(ADialog), FDialog(ADialog) {}

protected:
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override
    {
        // The base class must run first: it fills text and features from the item, and the lines
        // below replace them.
        QStyledItemDelegate::initStyleOption(AOption, AIndex);
        AOption->text = FDialog->RowCaption(AIndex.row());
        if (FDialog->SelectALay || !Gui()) {
            AOption->icon = QIcon();
            return;
        }
        // The active bit is tested before the visible one, because a group's first layer carries
        // both after ApplySelectedGroup and must show the active icon.
        const Byte Mode = FDialog->LaysModes()[std::size_t(AIndex.data(LayerRole).toInt() & 0xFF)];
        if (Mode & 0x01)
            AOption->icon = Gui()->Icon(7, false);
        else if (Mode & 0x02)
            AOption->icon = Gui()->Icon(82, false);
        else
            AOption->icon = QIcon();
        // The items hold no decoration of their own, so without this flag the style would not draw
        // the icon. Setting it for rows without an icon too keeps the names aligned.
        AOption->features |= QStyleOptionViewItem::HasDecoration;
    }

private:
    TLayDialog* FDialog;
};

// The state a title line names: "State" (its first occurrence removed) and 0..255; else -1.
int StateOfLine(String AName)
{
    // "State12" gives 12, and so does a plain "12", since the word is optional. "State300" and
    // "State" alone give -1.
    const qsizetype At = AName.indexOf(QStringLiteral("State"));
    if (At >= 0)
        AName.remove(At, 5);
    bool Ok = false;
    const int N = AName.trimmed().toInt(&Ok);
    return Ok && N >= 0 && N <= 255 ? N : -1;
}

String Quoted(const String& AText)
{
    return u'"' + AText + u'"';
}

} // namespace

// Only the characters 0 to 9 pass, so an empty text, "-1" and " 3" all fail.
bool IsDigitText(const String& AText)
{
    return !AText.isEmpty() &&
           std::all_of(AText.begin(), AText.end(), [](QChar C) { return C >= u'0' && C <= u'9'; });
}

// Looks at the characters, not the structure: "," and "3,,8" pass here and are dealt with by
// CheckLayerGroup.
bool IsLayerListText(const String& AText)
{
    return !AText.isEmpty() && std::all_of(AText.begin(), AText.end(), [](QChar C) {
        return (C >= u'0' && C <= u'9') || C == u',';
    });
}

int CountOccurrences(const String& ASubText, const String& AText)
{
    // QString counts an empty search text as found at each position, so that case is answered with
    // 0 here.
    if (ASubText.isEmpty() || AText.isEmpty())
        return 0;
    return int(AText.count(ASubText));
}

// Puts the number before the first entry that is not smaller: 7 into "2,5,9" gives "2,5,7,9".
// Entries are not sorted, so 3 into "8,2,5" gives "3,8,2,5" and takes the lead, which decides the
// active layer when the group is applied. Repeats are not looked for here; the AcceptsLayer test
// does that before the drop.
String InsertDroppedLayer(const String& AList, int ANumber)
{
    // Empty entries are dropped on the way, so a list ending in a comma does not gain a gap.
    const QStringList Entries = AList.split(u',', Qt::SkipEmptyParts);
    QStringList Out;
    bool Placed = false;
    for (const String& E : Entries) {
        if (!Placed && E.trimmed().toInt() >= ANumber) {
            Out << QString::number(ANumber);
            Placed = true;
        }
        Out << E;
    }
    if (!Placed)
        Out << QString::number(ANumber);
    return Out.join(u',');
}

// ------------------------------------------------------------------------------ drop target

void TLayerDropEdit::dragEnterEvent(QDragEnterEvent* AEvent)
{
    // A drag that does not carry the layer format yields an empty array and is turned away.
    // AcceptsLayer is set from outside and may be unset, hence the test before the call.
    const QByteArray Data = AEvent->mimeData()->data(QString::fromLatin1(LayerMime));
    if (!Data.isEmpty() && AcceptsLayer && AcceptsLayer(Data.toInt()))
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TLayerDropEdit::dragMoveEvent(QDragMoveEvent* AEvent)
{
    // Qt sends move events only after the enter event was accepted, so the layer has been checked
    // by then. The line edit's own handler would look for text, which this drag does not carry.
    AEvent->acceptProposedAction();
}

void TLayerDropEdit::dropEvent(QDropEvent* AEvent)
{
    const QByteArray Data = AEvent->mimeData()->data(QString::fromLatin1(LayerMime));
    // The full test is made again, because the move handler accepts without looking at the layer.
    if (Data.isEmpty() || !AcceptsLayer || !AcceptsLayer(Data.toInt()))
        return;
    setText(InsertDroppedLayer(text(), Data.toInt()));
    AEvent->acceptProposedAction();
}

// ----------------------------------------------------------------------------------- the form

TLayDialog::TLayDialog(QWidget* AOwner, TDrawing* ADrawing, bool AShowingLayers, bool ADesignActive)
    : TMrlDialog(AOwner), IsShowingLayers(AShowingLayers), TheDrawing(ADrawing),
      FDesignActive(ADesignActive)
{
    setObjectName(QStringLiteral("LayDialog"));
    // Until the caller's bytes come: every layer visible, layer 1 active.
    FLaysModes.fill(0x02);
    FLaysModes[1] = 0x01;

    // Each caption comes in two wordings, the first for layers and the second for states, chosen
    // by the same flag throughout.
    SetCaptionText(IsShowingLayers ? 694 : 2888);
    auto* Row = new QHBoxLayout(this);
    auto* Left = new QVBoxLayout;
    Row->addLayout(Left, 1);
    auto* ActiveLbl = new QLabel(GetLanguageText(IsShowingLayers ? 695 : 2889), this);
    ActiveLayName = new QLabel(this);
    ActiveLayName->setObjectName(QStringLiteral("ActiveLayName"));
    ActiveLayName->setFrameShape(QFrame::Panel);
    ActiveLayName->setFrameShadow(QFrame::Sunken);
    Left->addWidget(ActiveLbl);
    Left->addWidget(ActiveLayName);
    Left->addWidget(new QLabel(GetLanguageText(IsShowingLayers ? 696 : 2890), this));
    Laybox = new TLayListWidget(this);
    Laybox->setObjectName(QStringLiteral("Laybox"));
    // Several rows can be chosen so that SetVisible works on all of them; ShowLayerDialog narrows
    // this to one row when a layer is picked.
    Laybox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Laybox->setDragEnabled(true);
    Laybox->setDragDropMode(QAbstractItemView::DragOnly);
    // The view does not take ownership of a delegate, so the form is given as its parent and
    // deletes it.
    Laybox->setItemDelegate(new TLayRowDelegate(this));
    Laybox->setUniformItemSizes(true);
    Left->addWidget(Laybox, 1);
    ShowUsedChk = new QCheckBox(GetLanguageText(IsShowingLayers ? 2609 : 2891), this);
    Left->addWidget(ShowUsedChk);

    GroupPanel = new QWidget(this);
    auto* Groups = new QVBoxLayout(GroupPanel);
    Groups->setContentsMargins(0, 0, 0, 0);
    Groups->addWidget(new QLabel(GetLanguageText(2873), GroupPanel));
    ListViewMultipleLayers = new QTreeWidget(GroupPanel);
    ListViewMultipleLayers->setColumnCount(2);
    ListViewMultipleLayers->setHeaderHidden(true);
    ListViewMultipleLayers->setRootIsDecorated(false);
    ListViewMultipleLayers->setColumnWidth(0, 60);
    ListViewMultipleLayers->setColumnWidth(1, 80);
    Groups->addWidget(ListViewMultipleLayers, 1);
    Groups->addWidget(new QLabel(GetLanguageText(2874), GroupPanel));
    EditLayerGroupName = new QLineEdit(GroupPanel);
    EditLayerGroupName->setMaxLength(250);
    Groups->addWidget(EditLayerGroupName);
    Groups->addWidget(new QLabel(GetLanguageText(2875), GroupPanel));
    auto* ListRow = new QHBoxLayout;
    EditLayersInGroup = new TLayerDropEdit(GroupPanel);
    // The edit knows nothing of groups; the rule for what may be dropped stays in DropAccepted.
    EditLayersInGroup->AcceptsLayer = [this](int ALayer) { return DropAccepted(ALayer); };
    SpeedButtonLayersDetails = new QToolButton(GroupPanel);
    SpeedButtonLayersDetails->setText(QStringLiteral(">"));
    ListRow->addWidget(EditLayersInGroup, 1);
    ListRow->addWidget(SpeedButtonLayersDetails);
    Groups->addLayout(ListRow);
    auto* GroupButtons = new QHBoxLayout;
    ButtonSaveLayer = new QPushButton(GetLanguageText(2872), GroupPanel);
    ButtonDeleteLayer = new QPushButton(GetLanguageText(2871), GroupPanel);
    GroupButtons->addWidget(ButtonSaveLayer);
    GroupButtons->addWidget(ButtonDeleteLayer);
    Groups->addLayout(GroupButtons);
    LabelLayersInGroups = new QLabel(GroupPanel);
    Groups->addWidget(LabelLayersInGroups);
    ListViewGroupLayersDetails = new QTreeWidget(GroupPanel);
    ListViewGroupLayersDetails->setColumnCount(2);
    ListViewGroupLayersDetails->setHeaderHidden(true);
    ListViewGroupLayersDetails->setRootIsDecorated(false);
    ListViewGroupLayersDetails->setColumnWidth(0, 35);
    ListViewGroupLayersDetails->setColumnWidth(1, 120);
    Groups->addWidget(ListViewGroupLayersDetails, 1);
    ListViewGroupLayersDetails->hide();
    LabelLayersInGroups->hide();
    Row->addWidget(GroupPanel, 1);
    GroupPanel->hide();

    auto* Buttons = new QVBoxLayout;
    const auto Button = [&](Word AText) {
        auto* B = new QPushButton(GetLanguageText(AText), this);
        // Push buttons in a dialog are auto-default, so the focused one would take the Enter key.
        // Switching that off leaves Enter to OK.
        B->setAutoDefault(false);
        Buttons->addWidget(B);
        return B;
    };
    ActiveBtn = Button(697);
    VisibleBtn = Button(698);
    InvisibleBtn = Button(699);
    AllVisibleBtn = Button(700);
    NoVisibleBtn = Button(701);
    RenameBtn = Button(702);
    SaveBtn = Button(703);
    LoadBtn = Button(1027);
    ButtonGroups = Button(2870);
    Buttons->addStretch(1);
    OkBtn = Button(119);
    OkBtn->setDefault(true);
    CancelBtn = Button(56);
    Row->addLayout(Buttons);
    if (!IsShowingLayers)
        ButtonGroups->hide();

    connect(ActiveBtn, &QPushButton::clicked, this, &TLayDialog::ActiveBtnClick);
    connect(VisibleBtn, &QPushButton::clicked, this, &TLayDialog::VisibleBtnClick);
    connect(InvisibleBtn, &QPushButton::clicked, this, &TLayDialog::InvisibleBtnClick);
    connect(AllVisibleBtn, &QPushButton::clicked, this, &TLayDialog::AllVisibleBtnClick);
    connect(NoVisibleBtn, &QPushButton::clicked, this, &TLayDialog::NoVisibleBtnClick);
    connect(RenameBtn, &QPushButton::clicked, this, &TLayDialog::RenameBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TLayDialog::SaveBtnClick);
    connect(LoadBtn, &QPushButton::clicked, this, &TLayDialog::LoadBtnClick);
    connect(ButtonGroups, &QPushButton::clicked, this, &TLayDialog::ButtonGroupsClick);
    connect(ButtonSaveLayer, &QPushButton::clicked, this, &TLayDialog::ButtonSaveLayerClick);
    connect(ButtonDeleteLayer, &QPushButton::clicked, this, &TLayDialog::ButtonDeleteLayerClick);
    connect(SpeedButtonLayersDetails, &QToolButton::clicked, this,
            &TLayDialog::SpeedButtonLayersDetailsClick);
    connect(OkBtn, &QPushButton::clicked, this, &TLayDialog::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Laybox, &QListWidget::itemDoubleClicked, this, &TLayDialog::LayboxDblClick);
    connect(Laybox, &QListWidget::itemClicked, this, &TLayDialog::LayboxClick);
    // The clicked signal comes from the user's click and not from setChecked, so SetUpShowUsed can
    // set the box without filling the list before the other fields are ready.
    connect(ShowUsedChk, &QCheckBox::clicked, this, &TLayDialog::FillLayerList);
    connect(ListViewMultipleLayers, &QTreeWidget::itemSelectionChanged, this,
            &TLayDialog::GroupSelected);
    connect(ListViewMultipleLayers, &QTreeWidget::itemDoubleClicked, this,
            [this] { ApplySelectedGroup(); });

    // Static, so that each opening of the form in a program run works with the same position
    // record.
    static TFormPos Pos;
    RememberFormPos(this, Pos);
}

TLayDialog::~TLayDialog() = default;

// Null without a drawing, so callers test the result before use.
TStringList* TLayDialog::LayNames() const
{
    return TheDrawing ? TheDrawing->LayNames() : nullptr;
}

// Whether TheStates is empty decides where GetStateTitle looks: empty means the drawing's layer
// names, 256 entries mean the page's state titles.
void TLayDialog::LoadStates(TDocPage* APage)
{
    Page = APage;
    PageIsNil = !APage;
    TheStates.clear();
    if (IsShowingLayers || !APage)
        return;
    // Sized before the application data is looked at, so a page that has none yet can still be
    // given titles.
    TheStates.assign(256, String());
    TApplicationData* Data = APage->ApplicationData();
    if (!Data)
        return;
    TStringList Lines;
    // Lines are taken in order, so when two name the same state the later one supplies the title.
    Data->ReadSection(StateSection, &Lines);
    for (int I = 0; I < Lines.Count(); ++I)
        // A line numbered outside the states is kept in the page but not shown.
        if (const int N = StateOfLine(Lines.Names(I)); N >= 0)
            TheStates[std::size_t(N)] = Lines.ValueFromIndex(I);
}

// Modes 2 and 3 fix the box off or on and hide it; 4 starts it ticked; 5 and 6 take the remembered
// choice, or off and on respectively while there is none. Any other mode starts unticked. Must run
// before FillLayerList, which reads the box.
void TLayDialog::SetUpShowUsed(int AShowUsedMode)
{
    switch (AShowUsedMode) {
    case 2:
        ShowUsedChk->setChecked(false);
        ShowUsedChk->hide();
        break;
    case 3:
        ShowUsedChk->setChecked(true);
        ShowUsedChk->hide();
        break;
    case 4:
        ShowUsedChk->setChecked(true);
        break;
    case 5:
        ShowUsedChk->setChecked(GRememberedShowUsed.value_or(false));
        break;
    case 6:
        ShowUsedChk->setChecked(GRememberedShowUsed.value_or(true));
        break;
    default:
        ShowUsedChk->setChecked(false);
        break;
    }
}

// Serves layers as well as states, and gives an empty text for a number outside the names held.
String TLayDialog::GetStateTitle(int ANumber) const
{
    if (!TheStates.empty())
        return ANumber >= 0 && ANumber < int(TheStates.size()) ? TheStates[std::size_t(ANumber)]
                                                               : String();
    const TStringList* Names = LayNames();
    return Names && ANumber >= 0 && ANumber < Names->Count() ? Names->Strings(ANumber) : String();
}

// Gives -1 when the row does not exist, which includes the current row of -1 in a list without
// one.
int TLayDialog::RowLayer(int ARow) const
{
    const QListWidgetItem* Item = Laybox->item(ARow);
    return Item ? Item->data(LayerRole).toInt() : -1;
}

// Gives -1 when the filter has left the layer out, so a caller that selects the row needs a
// fallback.
int TLayDialog::RowOfLayer(int ALayer) const
{
    for (int R = 0; R < Laybox->count(); ++R)
        if (RowLayer(R) == ALayer)
            return R;
    return -1;
}

String TLayDialog::RowCaption(int ARow) const
{
    const QListWidgetItem* Item = Laybox->item(ARow);
    if (!Item)
        return String();
    const int Lay = Item->data(LayerRole).toInt();
    if (SelectALay)
        return QString::asprintf("%3d: ", ARow) + Item->text();
    // A layer in use gets a plus and others a blank of the same place: layer 12 named Walls reads
    // "+ 12: Walls" when used.
    const QChar Used = (FLaysModes[std::size_t(Lay & 0xFF)] & 0x80) ? u'+' : u' ';
    return Used + QString::asprintf("%3d: ", Lay) + Item->text();
}

// Rebuilds the rows from the stored names. FirstLay, SelectALay, the mode bytes and the active
// layer must be set beforehand, as they decide which rows appear and which one is current.
void TLayDialog::FillLayerList()
{
    Laybox->clear();
    const auto Title = [this](int I) {
        if (IsShowingLayers) {
            const TStringList* Names = LayNames();
            return Names && I < Names->Count() ? Names->Strings(I) : String();
        }
        return GetStateTitle(I);
    };
    const auto Add = [&](int I) {
        // Giving the list as parent appends the item, so rows come out in ascending layer order.
        auto* Item = new QListWidgetItem(Title(I), Laybox);
        Item->setData(LayerRole, I);
    };
    const bool UsedOnly = ShowUsedChk->isChecked();
    for (int I = FirstLay; I <= 255; ++I) {
        // The active layer is listed even when it is not in use; otherwise the filter could hide
        // the row that has to be selected below.
        if (UsedOnly && !(FLaysModes[std::size_t(I)] & 0x80) && I != FActiveLay)
            continue;
        Add(I);
    }
    // The filter can leave nothing, for instance with layer 0 active, a list starting at 1 and no
    // layer in use. One row is added so that the list is not empty and row 0 exists.
    if (Laybox->count() == 0)
        Add(FirstLay == 0 ? 0 : 1);
    // When picking, layer 0 shows a fixed text instead of its name. The row is checked because the
    // filter may have removed layer 0 and put another layer first.
    if (FirstLay == 0 && SelectALay && RowLayer(0) == 0)
        Laybox->item(0)->setText(GetLanguageText(IsShowingLayers ? 2218 : 2892));
    const int Row = std::max(0, RowOfLayer(FActiveLay));
    Laybox->setCurrentRow(Row);
    ShowActive();
}

void TLayDialog::ShowActive()
{
    // A row renamed in this opening names the layer before the drawing takes the name on OK.
    const int Row = RowOfLayer(FActiveLay);
    // With the active layer not listed, the name comes from the stored titles instead of a row.
    const String Name = Row >= 0 ? Laybox->item(Row)->text() : GetStateTitle(FActiveLay);
    ActiveLayName->setText(QStringLiteral("%1:%2").arg(FActiveLay).arg(Name));
}

void TLayDialog::RefreshRows()
{
    // A repaint is enough after a change to the mode bytes, since the delegate reads them while
    // painting.
    Laybox->viewport()->update();
}

// Runs after the flags are set and before the form is shown, because it reads IsNoEdit and decides
// which buttons can be used.
void TLayDialog::PrepareShow()
{
    ButtonGroups->setVisible(IsShowingLayers && !FDesignActive);
    if (FDesignActive) {
        // While a symbol is designed, renaming is left to states, and to those only when editing
        // is allowed.
        RenameBtn->setEnabled(!IsShowingLayers && !IsNoEdit);
        SaveBtn->setEnabled(false);
    }
    // The groups are edited in this copy. Blank lines are removed from the end backwards, so a
    // deletion does not shift the lines still to be visited.
    GroupLayersInfo.Clear();
    if (TheDrawing && TheDrawing->ApplicationData())
        TheDrawing->ApplicationData()->SectionLines(GroupSection, &GroupLayersInfo);
    // Blank lines of the section are no groups.
    for (int I = GroupLayersInfo.Count() - 1; I >= 0; --I)
        if (IsBlank(GroupLayersInfo.Strings(I)))
            GroupLayersInfo.Delete(I);
    FillGroupList();
    if (GroupLayersInfo.Count() > 0 && IsShowingLayers)
        ShowGroupPanel(true);
}

void TLayDialog::ActiveBtnClick()
{
    const int Lay = RowLayer(Laybox->currentRow());
    if (Lay < 0)
        return;
    // The old active layer becomes an ordinary visible one and the new one swaps its visible bit
    // for the active bit. With layer 1 at 0x81 and layer 5 at 0x82, choosing 5 leaves 1 at 0x82
    // and 5 at 0x81; the used bit stays. The old layer must be handled first, so that choosing the
    // active layer again ends with it active.
    Byte& Old = ModeOf(FLaysModes, FActiveLay);
    Old = Byte((Old | 0x02) & ~0x01);
    FActiveLay = Byte(Lay);
    Byte& New = ModeOf(FLaysModes, Lay);
    New = Byte((New | 0x01) & ~0x02);
    ShowActive();
    RefreshRows();
}

void TLayDialog::SetVisible(bool AOn)
{
    QList<QListWidgetItem*> Rows = Laybox->selectedItems();
    // With one row or none selected, the current row is meant; only a real multiple selection is
    // taken as such.
    if (Rows.size() <= 1) {
        Rows.clear();
        if (QListWidgetItem* Current = Laybox->currentItem())
            Rows << Current;
    }
    bool ActiveChosen = false;
    for (QListWidgetItem* R : Rows) {
        const int Lay = R->data(LayerRole).toInt();
        ActiveChosen = ActiveChosen || Lay == FActiveLay;
        Byte& M = ModeOf(FLaysModes, Lay);
        M = AOn ? Byte(M | 0x02) : Byte(M & ~0x02);
    }
    // The loop may have given the active layer the visible bit; it is taken off again, as the
    // active bit alone already makes it shown.
    if (AOn)
        ModeOf(FLaysModes, FActiveLay) &= Byte(~0x02);
    RefreshRows();
    // The layer drawn on is always shown: the button changed nothing for it.
    if (!AOn && ActiveChosen)
        MessageDlgOk(windowTitle(), Format(GetLanguageText(65520), {int(FActiveLay)}),
                     mtInformation);
}

void TLayDialog::VisibleBtnClick()
{
    SetVisible(true);
}

void TLayDialog::InvisibleBtnClick()
{
    SetVisible(false);
}

// Works on the bytes and not on the rows, so layers hidden by the filter change too. Layer 0 is
// left alone unless the list starts with it.
void TLayDialog::AllVisibleBtnClick()
{
    for (int I = FirstLay; I <= 255; ++I)
        FLaysModes[std::size_t(I)] |= 0x02;
    Byte& A = ModeOf(FLaysModes, FActiveLay);
    A = Byte((A | 0x01) & ~0x02);
    RefreshRows();
}

void TLayDialog::NoVisibleBtnClick()
{
    // The active bit is not touched, so the active layer still counts as shown.
    for (int I = FirstLay; I <= 255; ++I)
        FLaysModes[std::size_t(I)] &= Byte(~0x02);
    RefreshRows();
}

void TLayDialog::RenameBtnClick()
{
    QListWidgetItem* Item = Laybox->currentItem();
    if (!Item)
        return;
    String Value = Item->text();
    if (!InputText(GetLanguageText(181), GetLanguageText(182), false, Value, false))
        return;
    Item->setText(Value);
    const int Lay = Item->data(LayerRole).toInt();
    // A state title is stored at once, while a layer name stays in its row until SaveBtnClick or
    // TakeResult reads it.
    if (!IsShowingLayers && Lay >= 0 && Lay < int(TheStates.size()))
        TheStates[std::size_t(Lay)] = Value;
    if (Lay == FActiveLay)
        ShowActive();
}

void TLayDialog::SaveBtnClick()
{
    // The main window's standard names are the settings' list.
    if (TDefsObject* D = Defs()) {
        TStringList Names;
        // Starting from the old names keeps those of layers the filter has left out: with rows for
        // 1 and 7, just these two entries are replaced.
        if (const TStringList* Old = D->LayNames())
            Names.Assign(Old);
        // Filled up to 256 entries so that each layer number from 0 to 255 is a valid index for
        // SetStrings.
        while (Names.Count() < 256)
            Names.Add(String());
        for (int R = 0; R < Laybox->count(); ++R)
            Names.SetStrings(RowLayer(R), Laybox->item(R)->text());
        D->SetLayNames(&Names);
        // The standard section is emptied first; otherwise groups deleted from the working copy
        // would remain in the settings.
        D->EraseUserSection(StandardSection);
        for (int I = 0; I < GroupLayersInfo.Count(); ++I) {
            const String Line = GroupLayersInfo.Strings(I);
            const qsizetype Eq = Line.indexOf(u'=');
            // A line without an equals sign, or with nothing before it, has no name to store under
            // and is left out.
            if (Eq > 0)
                D->WriteValue(StandardSection, Line.left(Eq), Line.mid(Eq + 1).trimmed());
        }
    }
    FillGroupList();
}

// Replaces the groups in the working copy with the standard ones and leaves the layer names alone.
// Nothing reaches the drawing until WriteGroupSection runs, from OK or from saving or deleting a
// group.
void TLayDialog::LoadBtnClick()
{
    ListViewGroupLayersDetails->clear();
    GroupLayersInfo.Clear();
    if (TDefsObject* D = Defs())
        D->ReadUserSection(StandardSection, &GroupLayersInfo);
    FillGroupList();
}

void TLayDialog::ShowGroupPanel(bool AShow)
{
    ShowingLayerSetup = AShow;
    GroupPanel->setVisible(AShow);
    adjustSize();
}

void TLayDialog::ButtonGroupsClick()
{
    // The details are folded first, so the panel opens without them next time.
    if (ShowingGroupLayersDetails)
        SpeedButtonLayersDetailsClick();
    ShowGroupPanel(!ShowingLayerSetup);
}

void TLayDialog::FillGroupList()
{
    ListViewMultipleLayers->clear();
    for (int I = 0; I < GroupLayersInfo.Count(); ++I) {
        const String Line = GroupLayersInfo.Strings(I);
        // The line is split at its first equals sign: "Fence=3,8,12" shows "Fence" and "3,8,12". A
        // line without one is shown as a name with no numbers.
        const qsizetype Eq = Line.indexOf(u'=');
        auto* Item = new QTreeWidgetItem(ListViewMultipleLayers);
        Item->setText(0, (Eq < 0 ? Line : Line.left(Eq)).trimmed());
        Item->setText(1, Eq < 0 ? String() : Line.mid(Eq + 1).trimmed());
    }
}

void TLayDialog::FillGroupDetails()
{
    ListViewGroupLayersDetails->clear();
    const String List = EditLayersInGroup->text();
    for (const String& E : List.split(u',')) {
        bool Ok = false;
        const int N = E.toInt(&Ok);
        // Comparing with the number written back refuses spellings that toInt accepts: of "3,
        // 8,012,40" just 3 and 40 get a row.
        if (!Ok || N < FirstLay || N > 255 || E != QString::number(N))
            continue;
        auto* Item = new QTreeWidgetItem(ListViewGroupLayersDetails);
        Item->setText(0, E + u':');
        Item->setText(1, GetStateTitle(N));
    }
    LabelLayersInGroups->setText(GetLanguageText(2875) + QStringLiteral(": ") +
                                 EditLayerGroupName->text());
}

void TLayDialog::SpeedButtonLayersDetailsClick()
{
    ShowingGroupLayersDetails = !ShowingGroupLayersDetails;
    ListViewGroupLayersDetails->setVisible(ShowingGroupLayersDetails);
    LabelLayersInGroups->setVisible(ShowingGroupLayersDetails);
    SpeedButtonLayersDetails->setText(ShowingGroupLayersDetails ? QStringLiteral("<")
                                                                : QStringLiteral(">"));
    // Filled on opening, so changes made to the fields while the details were folded are picked
    // up.
    if (ShowingGroupLayersDetails)
        FillGroupDetails();
}

void TLayDialog::GroupSelected()
{
    QTreeWidgetItem* Item = ListViewMultipleLayers->currentItem();
    // The signal also comes when a selection is cleared, and the current item can be one that is
    // no longer selected. The two fields then keep their text.
    if (!Item || !Item->isSelected())
        return;
    EditLayerGroupName->setText(Item->text(0));
    EditLayersInGroup->setText(Item->text(1));
    if (ShowingGroupLayersDetails)
        FillGroupDetails();
}

void TLayDialog::LayboxClick()
{
    // Without a page, a click puts the layer number into the list field, which TakeResult hands to
    // the caller as the selected group.
    if (PageIsNil)
        if (const int Lay = RowLayer(Laybox->currentRow()); Lay >= 0)
            EditLayersInGroup->setText(QString::number(Lay));
}

void TLayDialog::LayboxDblClick()
{
    // When picking, the mode bytes stay as they are, since TakeResult reads the layer from the
    // current row.
    if (!SelectALay)
        ActiveBtnClick();
    const int Lay = RowLayer(Laybox->currentRow());
    if (Lay >= 0)
        EditLayersInGroup->setText(QString::number(Lay));
    // Closes directly and not through OkBtnClick, so a group still selected in the panel is not
    // applied over the layer chosen here.
    accept();
}

// The message is begun before the checks and is therefore filled on success too; it has a meaning
// only when the result is false.
bool TLayDialog::CheckLayerNumbers(const TStrings& AList, String& AMessage) const
{
    AMessage = GetLanguageText(2876) + u' ' + GetLanguageText(2880) + u' ' + GetLanguageText(2875) +
               QStringLiteral("\r\n");
    // Splitting an empty text may give no entry or one empty entry; both count as an empty list.
    if (AList.Count() == 0 || (AList.Count() == 1 && AList.Strings(0).isEmpty())) {
        AMessage += GetLanguageText(2881);
        return false;
    }
    for (int I = 0; I < AList.Count(); ++I)
        if (!IsDigitText(AList.Strings(I))) {
            AMessage += GetLanguageText(2882) + u' ' + Quoted(AList.Strings(I)) + u' ' +
                        GetLanguageText(2883);
            return false;
        }
    for (int I = 0; I < AList.Count(); ++I) {
        const int N = AList.Strings(I).toInt();
        // Layer 0 cannot belong to a group. The length limit refuses padded forms such as "0012",
        // and a number too large for toInt comes back as 0 and fails the lower bound.
        if (N < 1 || N > 255 || AList.Strings(I).size() > 3) {
            AMessage += GetLanguageText(2882) + u' ' + Quoted(AList.Strings(I)) + u' ' +
                        GetLanguageText(2884);
            return false;
        }
    }
    return true;
}

// Checks a group and rewrites AList in its stored form, which happens only on success. For example
// "7, 3,,9,3,7," becomes "7,3,9". On failure AList keeps what the user typed and AMessage tells
// the reason.
bool TLayDialog::CheckLayerGroup(const String& AName, String& AList, String& AMessage) const
{
    AMessage = GetLanguageText(2876);
    // Both fields are examined before returning, so one message can report a missing name and a
    // missing list together.
    bool Ok = true;
    if (IsBlank(AName)) {
        AMessage += u' ' + GetLanguageText(2877) + u' ' + Quoted(GetLanguageText(2874));
        Ok = false;
    }
    if (IsBlank(AList)) {
        AMessage += u' ' + GetLanguageText(2877) + u' ' + Quoted(GetLanguageText(2875));
        Ok = false;
    }
    if (!Ok)
        return false;
    String List = AList;
    List.remove(u' ');
    // One replacement pass turns four commas into two, so it is repeated until no pair is left.
    // After that, at most one comma can stand at either end.
    while (List.contains(QStringLiteral(",,")))
        List.replace(QStringLiteral(",,"), QStringLiteral(","));
    if (!IsLayerListText(List)) {
        AMessage += u' ' + GetLanguageText(2878) + u' ' + Quoted(GetLanguageText(2875)) + u' ' +
                    GetLanguageText(2879);
        return false;
    }
    // A list ending in a comma has no entry after it.
    if (List.endsWith(u','))
        List.chop(1);
    if (List.startsWith(u','))
        List.remove(0, 1);
    TStringList Entries;
    SetDelimitedList(u',', List, &Entries);
    // A list of nothing but commas is empty by now and is refused here. Passing also proves that
    // there is a first entry to read below.
    if (!CheckLayerNumbers(Entries, AMessage))
        return false;
    // The first entry leads; the rest ascend without repeats or copies of the first.
    const int First = Entries.Strings(0).toInt();
    // The first entry is kept out of the sorting because ApplySelectedGroup makes it the active
    // layer; sorting it in would change the group's meaning.
    std::vector<int> Rest;
    for (int I = 1; I < Entries.Count(); ++I)
        Rest.push_back(Entries.Strings(I).toInt());
    std::sort(Rest.begin(), Rest.end());
    // unique removes only equal neighbours, so it depends on the sort before it.
    Rest.erase(std::unique(Rest.begin(), Rest.end()), Rest.end());
    QStringList Out{QString::number(First)};
    for (const int N : Rest)
        if (N != First)
            Out << QString::number(N);
    AList = Out.join(u',');
    return true;
}

void TLayDialog::WriteGroupSection()
{
    if (!TheDrawing)
        return;
    // A drawing without application data is given an empty set, so that there is a place for the
    // section.
    if (!TheDrawing->ApplicationData())
        (void)TheDrawing->SetApplicationData(std::make_unique<TApplicationData>());
    TApplicationData* Data = TheDrawing->ApplicationData();
    TStringList Old;
    Data->SectionLines(GroupSection, &Old);
    // OK calls this each time; without the comparison, the project would be marked as changed even
    // when the groups are the same.
    if (Old.Text() == GroupLayersInfo.Text())
        return;
    // Erasing comes first, and an emptied list then leaves no section behind.
    Data->EraseSection(GroupSection);
    if (GroupLayersInfo.Count() > 0)
        Data->WriteSection(GroupSection, &GroupLayersInfo);
    // The groups are project data: the project has changed.
    TheDrawing->SetSaved(false);
}

void TLayDialog::StoreLayerGroup(const String& AName, const String& AList)
{
    const String Line = AName + u'=' + AList;
    int Found = -1;
    for (int I = 0; I < GroupLayersInfo.Count() && Found < 0; ++I) {
        const String L = GroupLayersInfo.Strings(I);
        // Only a line with exactly one equals sign can match, by its full name. The first match is
        // replaced in place, so the group keeps its position; otherwise the line is added at the
        // end.
        if (CountOccurrences(QStringLiteral("="), L) == 1 && L.left(L.indexOf(u'=')) == AName)
            Found = I;
    }
    if (Found >= 0)
        GroupLayersInfo.SetStrings(Found, Line);
    else
        GroupLayersInfo.Add(Line);
    WriteGroupSection();
}

void TLayDialog::ButtonSaveLayerClick()
{
    const String Name = EditLayerGroupName->text().trimmed();
    String List = EditLayersInGroup->text();
    String Message;
    // List is passed by reference and comes back in its stored form. When the check refuses, the
    // fields keep their text for correction.
    if (!CheckLayerGroup(Name, List, Message)) {
        MessageDlgOk(windowTitle(), Message, mtPlain);
        return;
    }
    EditLayersInGroup->setText(List);
    StoreLayerGroup(Name, List);
    ListViewGroupLayersDetails->clear();
    LabelLayersInGroups->setText(GetLanguageText(2875));
    EditLayerGroupName->clear();
    EditLayersInGroup->clear();
    FillGroupList();
}

void TLayDialog::ButtonDeleteLayerClick()
{
    if (!ListViewMultipleLayers->currentItem())
        return;
    // The line to delete is put together from the two fields, not from the selected row, so a
    // deletion takes place when they still match a stored line.
    const String Line = EditLayerGroupName->text() + u'=' + EditLayersInGroup->text();
    const int At = GroupLayersInfo.IndexOf(Line);
    if (At >= 0) {
        GroupLayersInfo.Delete(At);
        WriteGroupSection();
    }
    EditLayerGroupName->clear();
    EditLayersInGroup->clear();
    FillGroupList();
}

// Makes the selected group the layer setup and closes the form. For "7,3,9", layers 3 and 9 get
// the visible bit, 7 gets both visible and active, and the rest of 1 to 255 lose both. Used bits
// and layer 0 are untouched. Returns false, with nothing changed, when there is no row or its
// numbers are refused.
bool TLayDialog::ApplySelectedGroup()
{
    QTreeWidgetItem* Item = ListViewMultipleLayers->currentItem();
    if (!Item)
        return false;
    TStringList Entries;
    SetDelimitedList(u',', Item->text(1), &Entries);
    String Message;
    if (!CheckLayerNumbers(Entries, Message)) {
        MessageDlgOk(windowTitle(), Message, mtPlain);
        return false;
    }
    for (int I = 1; I <= 255; ++I)
        FLaysModes[std::size_t(I)] &= Byte(~0x03);
    // The numbers can index the array directly, because CheckLayerNumbers has let through just 1
    // to 255.
    for (int I = 0; I < Entries.Count(); ++I)
        FLaysModes[std::size_t(Entries.Strings(I).toInt())] |= 0x02;
    const int First = Entries.Strings(0).toInt();
    FLaysModes[std::size_t(First)] |= 0x01;
    FActiveLay = Byte(First);
    EditLayerGroupName->setText(Item->text(0));
    EditLayersInGroup->setText(Item->text(1));
    // The group's first layer may have been filtered out. The list is refilled with the filter off
    // to give it a row, which TakeResult needs when picking. The tick is then put back, as
    // ShowLayerDialog remembers the box after closing; the blocker keeps its signals quiet
    // meanwhile.
    if (RowOfLayer(First) < 0 && ShowUsedChk->isChecked()) {
        const QSignalBlocker Block(ShowUsedChk);
        ShowUsedChk->setChecked(false);
        FillLayerList();
        ShowUsedChk->setChecked(true);
    }
    Laybox->setCurrentRow(std::max(0, RowOfLayer(First)));
    ShowActive();
    accept();
    return true;
}

void TLayDialog::OkBtnClick()
{
    // A current row may remain after the selection is gone, so both are tested; a group is applied
    // only when the panel is open and its row is still selected.
    if (ShowingLayerSetup && ListViewMultipleLayers->currentItem() &&
        ListViewMultipleLayers->currentItem()->isSelected())
        ApplySelectedGroup();
    // This also brings groups fetched by LoadBtnClick into the drawing.
    WriteGroupSection();
    accept();
}

// A blank field takes any layer from 0 to 255. A field with text must already be a valid list that
// does not name the layer, so an invalid text refuses each drop until it is corrected.
bool TLayDialog::DropAccepted(int ALayer) const
{
    const String List = EditLayersInGroup->text();
    if (!IsBlank(List)) {
        TStringList Entries;
        SetDelimitedList(u',', List, &Entries);
        String Message;
        if (!CheckLayerNumbers(Entries, Message))
            return false;
        if (Entries.IndexOf(QString::number(ALayer)) >= 0)
            return false;
    }
    return ALayer >= 0 && ALayer <= 255;
}

// Called after OK only; until then the caller's control and the names are unchanged. Layer names
// go to the drawing, state titles to the page.
void TLayDialog::TakeResult(TLayControl& ALayControl)
{
    // When picking, the current row is the answer and becomes the active layer before the bytes
    // and numbers are copied out.
    if (SelectALay)
        if (const int Lay = RowLayer(Laybox->currentRow()); Lay >= 0)
            FActiveLay = Byte(Lay);
    ALayControl.LaysModes = FLaysModes;
    ALayControl.ActiveLay = FActiveLay;
    ALayControl.LayerGroupSelected = EditLayersInGroup->text();
    ALayControl.LayerGroupName = EditLayerGroupName->text();
    if (TheDrawing)
        TheDrawing->LayControl.ActiveLay = FActiveLay;
    if (IsShowingLayers) {
        TStringList* Names = LayNames();
        // Picking does not store names: row 0 may then hold the fixed text set by FillLayerList,
        // which is not a layer name.
        if (!Names || SelectALay)
            return;
        // The list must reach 256 entries before the rows are written by layer number. Layers
        // without a row keep their names.
        while (Names->Count() < 256)
            Names->Add(String());
        for (int R = 0; R < Laybox->count(); ++R)
            Names->SetStrings(RowLayer(R), Laybox->item(R)->text());
        return;
    }
    if (!Page || TheStates.empty())
        return;
    // The page may have no application data yet; the section below needs it.
    if (!Page->ApplicationData())
        Page->SetApplicationData(new TApplicationData);
    TApplicationData* Data = Page->ApplicationData();
    // Lines that name no state stay as they were; the states' lines are written anew.
    TStringList Kept;
    Data->SectionLines(StateSection, &Kept);
    // Walking backwards keeps the remaining indexes valid while lines are deleted. "State4" goes
    // because it is rewritten below, while "State300" names no state and is kept.
    for (int I = Kept.Count() - 1; I >= 0; --I)
        if (StateOfLine(Kept.Names(I)) >= 0)
            Kept.Delete(I);
    TStringList Lines;
    // An empty title gets no line, so clearing a title removes it from the page; state 4 titled
    // Off is written as "State4=Off".
    for (int I = 0; I < 256; ++I)
        if (!TheStates[std::size_t(I)].isEmpty())
            Lines.Add(QStringLiteral("State%1=").arg(I) + TheStates[std::size_t(I)]);
    for (int I = 0; I < Kept.Count(); ++I)
        Lines.Add(Kept.Strings(I));
    // The kept lines were copied out above, so the section can be erased as a whole. With nothing
    // to write it stays erased.
    Data->EraseSection(StateSection);
    if (Lines.Count() > 0)
        Data->WriteSection(StateSection, &Lines);
}

// ------------------------------------------------------------------------------ show routine

void ResetRememberedShowUsed()
{
    // Afterwards modes 5 and 6 start from their own defaults again, unticked and ticked.
    GRememberedShowUsed.reset();
}

bool ShowLayerDialog(TLayControl& ALayControl, TDrawing* ADrawing, int AShowUsedMode,
                     bool AListLayerZero, bool ANoEdit, bool ASelectALay, TDocPage* APage,
                     bool ADesignActive)
{
    const IDocWindowHost* Host = DocWindowHost();
    // Without a host the form shows layers.
    const bool States = Host && Host->StatesToLaysChecked();
    TLayDialog Form(nullptr, ADrawing, !States, ADesignActive);
    Form.LoadStates(APage);
    Form.SelectALay = ASelectALay;
    Form.SetLaysModes(ALayControl.LaysModes);
    Form.SetActiveLay(ALayControl.ActiveLay);
    Form.SetUpShowUsed(AShowUsedMode);
    Form.FirstLay = AListLayerZero ? 0 : 1;
    // Has to come after the settings above, since the rows depend on all of them but the
    // page-independent edit flag set next.
    Form.FillLayerList();
    Form.IsNoEdit = ANoEdit;
    if (ANoEdit)
        for (QPushButton* B : {Form.RenameBtn, Form.SaveBtn, Form.LoadBtn}) {
            B->hide();
            B->setEnabled(false);
        }
    // When a layer is only to be picked, the buttons that change modes or names are taken away.
    if (ASelectALay) {
        for (QPushButton* B :
             {Form.ActiveBtn, Form.VisibleBtn, Form.InvisibleBtn, Form.AllVisibleBtn,
              Form.NoVisibleBtn, Form.RenameBtn, Form.SaveBtn}) {
            B->hide();
            B->setEnabled(false);
        }
        // One layer is the result, so one row can be selected.
        Form.Laybox->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    Form.PrepareShow();
    const bool Ok = RunForm(&Form, QStringLiteral("TLayDialog"));
    if (Ok)
        Form.TakeResult(ALayControl);
    // Remembered after Cancel as well as OK, and in one value for both modes, so a box unticked in
    // mode 6 also starts unticked in mode 5.
    if (AShowUsedMode == 5 || AShowUsedMode == 6)
        GRememberedShowUsed = Form.ShowUsedChk->isChecked();
    ProcessMessagesGuarded();
    return Ok;
}

void ViewLayClick(TDocWindow& AWindow)
{
    TDrawControl* DC = AWindow.DrawControl();
    TDrawing* D = AWindow.Drawing();
    if (!DC || !D)
        return;
    // A reference to the window's own control: the dialog writes into it directly, which is why
    // the old active layer is copied before the call.
    TLayControl& Lays = DC->LayControl;
    const Byte OldActive = Lays.ActiveLay;
    const bool Design = AWindow.InDesignSymbol();
    // Layer 0 is listed only while a symbol is designed.
    if (ShowLayerDialog(Lays, D, 6, Design, false, false, AWindow.CurPage(), Design)) {
        // The window is told of a changed active layer before it is redrawn.
        if (Lays.ActiveLay != OldActive)
            AWindow.HandlePageAndLayShift(false);
        AWindow.Redraw();
    }
    // The drawing's own control takes over the group texts as well; after Cancel these are the
    // window's unchanged values.
    D->LayControl.LayerGroupName = Lays.LayerGroupName;
    D->LayControl.LayerGroupSelected = Lays.LayerGroupSelected;
    if (IDocWindowHost* Host = DocWindowHost())
        AWindow.ShowPageAndLayerStatus(*Host, false);
}
