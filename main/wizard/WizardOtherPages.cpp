// The other-symbol, single-line and panel pages of the component wizard. Their controls depend
// on the table's fields, so they are made when the wizard is shown, one group per field, each
// control named prefix + field index ("SLD", "TSR" on the two mapped pages) and found by name.

#include "database/library/client/KvnDBDlg.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "library/gui/CachingDirsDialog.h"
#include "library/gui/PreviewItems.h"
#include "library/gui/SymbolLibraryMenu.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"
#include "uikit/ClassicColors.h"
#include "wizard/FormWizardComp.h"
#include "wizard/WizardOtherSymbols.h"
#include "wizard/WizardPageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using wizardparts::Text;

namespace {

using wizardparts::PreviewSize;
// Builds the symbol groups of these pages and keeps each one in step with its record in
// FComponent. A suffix, either a field index or one of these two strings, finds both the controls
// of a group and, through RecordOf, its data, so handlers need nothing but the suffix. Values from
// the database, the menus and the generator all pass through SetGroupValue, which stores them and
// draws the preview. A record's DifferentData marks a field whose group is grey until the user
// clicks its list or chooses a symbol. The page buttons check field lengths before moving on,
// except the step back from the first page.
const String SLD = QStringLiteral("SLD");
const String TSR = QStringLiteral("TSR");

// A group's list: Delete and Backspace remove its symbol.
class TGroupList : public QListWidget {
public:
    using QListWidget::QListWidget;
    // May be left empty; the keys then go to the base class.
    std::function<void()> OnDelete;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override
    {
        // With nothing selected the key is passed on as usual.
        if ((AEvent->key() == Qt::Key_Delete || AEvent->key() == Qt::Key_Backspace) &&
            !selectedItems().isEmpty() && OnDelete) {
            OnDelete();
            return;
        }
        QListWidget::keyPressEvent(AEvent);
    }
};

void SetLabelColour(QLabel* ALabel, bool AActive)
{
    // Callers pass the result of a lookup by name, which is null when the group has no such label.
    if (!ALabel)
        return;
    QPalette p = ALabel->palette();
    p.setColor(QPalette::WindowText, AActive ? QColor(Qt::black) : ClassicGrayText);
    ALabel->setPalette(p);
}

bool IsMapped(const String& ASuffix)
{
    return ASuffix == SLD || ASuffix == TSR;
}

// The record of a group as one view over both record kinds.
struct TGroupRecord {
    // These pointers lead into the component's vectors and go stale when those are resized.
    // Callers therefore ask RecordOf for a new view each time and do not keep one.
    String* Symbol = nullptr;
    int* State = nullptr;
    bool* Different = nullptr;
    // Changes go through the record's own setter, not through Symbol. An empty function means that
    // the suffix has no record, which callers test before they write.
    std::function<void(const String&)> Set;
    bool Enabled = true;
};

// Finds the record for a suffix. One that is neither mapped nor a valid index gives a view with
// null pointers and no setter.
TGroupRecord RecordOf(TMyComponent& AComponent, const String& ASuffix)
{
    TGroupRecord g;
    if (IsMapped(ASuffix)) {
        const size_t i = ASuffix == SLD ? 0 : 1;
        // The resize has to come before the reference is taken, as it may move the elements.
        if (AComponent.MappedFieldsData.size() < 2)
            AComponent.MappedFieldsData.resize(2);
        TArrayOfMappedFields& r = AComponent.MappedFieldsData[i];
        g = {&r.FFMappedType, &r.FMappedTypeState, &r.DifferentData,
             [&r](const String& A) { r.SetMappedType(A); }, true};
        return g;
    }
    bool ok = false;
    const int i = ASuffix.toInt(&ok);
    // Text that is not a number, a negative number and an index past the end all end here.
    if (!ok || i < 0 || size_t(i) >= AComponent.OtherSymbolsData.size())
        return g;
    TArrayOfOtherSymbols& r = AComponent.OtherSymbolsData[size_t(i)];
    g = {&r.FFMecType, &r.FMecTypeState, &r.DifferentData,
         [&r](const String& A) { r.SetMecType(A); }, r.IsEnabled};
    return g;
}

} // namespace

// Not every group has every control, for example the TSR group has no generator button, so a name
// that finds nothing is skipped.
void TFormWizardComp::EnableGroupControl(const char* APrefix, const String& ASuffix, bool AOn)
{
    if (QWidget* w = GroupControl<QWidget>(APrefix, ASuffix))
        w->setEnabled(AOn);
}

void TFormWizardComp::ShowGroupControl(const char* APrefix, const String& ASuffix, bool AOn)
{
    if (QWidget* w = GroupControl<QWidget>(APrefix, ASuffix))
        w->setVisible(AOn);
}

// Places the controls of one group by hand, each from the geometry of those before it, so their
// order matters. ABottom returns where the group ends.
void TFormWizardComp::BuildSymbolGroup(QWidget* AParent, const String& ASuffix,
                                       const String& ACaption, int ATop, bool AOther,
                                       bool AGenerator, int& ABottom)
{
    const int xSpace = 8;
    const int left = AOther ? 7 : 10;
    // With AOther the list covers 7 to 164 and the buttons start at 177; otherwise everything lies
    // 3 pixels further right.
    const int buttonLeft = AOther ? 177 : 180;
    auto name = [&](const char* APrefix) { return QString::fromLatin1(APrefix) + ASuffix; };
    auto* label = new QLabel(ACaption, AParent);
    label->setObjectName(name("MyNameLabel"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // The label needs its final size here, because the list is placed under its bottom edge.
    label->adjustSize();
    label->move(left, ATop);
    auto* list = new TGroupList(AParent);
    list->setObjectName(name("MyListView"));
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(PreviewSize, PreviewSize));
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setGeometry(left, label->geometry().bottom() + 4, 158, 99);
    // All buttons take the size of this one from another page, so that page must have been built
    // already.
    const QSize buttonSize = ButtonChooseSymbolFromSymbolMenu->sizeHint();
    auto* select = new QPushButton(Text(4152), AParent);
    select->setObjectName(name("MySelectButton"));
    select->setGeometry(buttonLeft, list->y(), buttonSize.width(), buttonSize.height());
    auto* menu = new QCheckBox(Text(4341), AParent);
    menu->setObjectName(name("MyCheckBoxSymbMenu"));
    menu->setChecked(true);
    menu->adjustSize();
    menu->move(buttonLeft + 1, select->geometry().bottom() + 2);
    menu->setVisible(FFlags.ShowExcelButton);
    auto* del = new QPushButton(Text(4186), AParent);
    del->setObjectName(name("MyDeleteButton"));
    del->setGeometry(select->geometry().right() + xSpace, select->y(), buttonSize.width(),
                     buttonSize.height());
    // Enabled later, when the list holds a symbol.
    del->setEnabled(false);
    int stateTop = select->geometry().bottom() + xSpace;
    if (AGenerator) {
        auto* gen = new QPushButton(Text(4153), AParent);
        gen->setObjectName(name("MySymbolGenButton"));
        gen->setGeometry(del->geometry().right() + xSpace, del->y(), buttonSize.width(),
                         buttonSize.height());
        // The generator is offered only when the wizard has a document window.
        gen->setVisible(FDocWindow != nullptr);
        connect(gen, &QPushButton::clicked, this, [this, ASuffix] { RunGroupGenerator(ASuffix); });
        if (AOther)
            stateTop = gen->geometry().bottom() + xSpace;
    }
    // Makes room for the check box under the select button. isVisibleTo is used because isVisible
    // would be false while the page itself is not yet shown.
    if (menu->isVisibleTo(AParent) && (AOther || ASuffix == SLD))
        stateTop += menu->height();
    auto* stateLabel = new QLabel(Text(4155), AParent);
    stateLabel->setObjectName(name("MyStateLabel"));
    stateLabel->adjustSize();
    stateLabel->move(buttonLeft, stateTop);
    // The state controls appear only for a symbol whose library type has states; see
    // FillGroupStateCombo.
    stateLabel->hide();
    auto* combo = new QComboBox(AParent);
    combo->setObjectName(name("MyStateComboBox"));
    combo->setGeometry(buttonLeft, stateLabel->geometry().bottom() + 2, 2 * buttonSize.width(),
                       combo->sizeHint().height());
    combo->hide();
    ABottom = std::max(list->geometry().bottom(), combo->geometry().bottom());
    // The invisible label reserves space below the state combo, and the next group starts under
    // it.
    if (AOther) {
        auto* empty = new QLabel(QStringLiteral(" "), AParent);
        empty->setObjectName(name("MyEmptyLabel"));
        empty->move(left, combo->geometry().bottom() + 2 * combo->height() + 2 * xSpace);
        ABottom = empty->y() + CheckBoxKVNTYPELockUpMode->sizeHint().height() + 7;
    }

    connect(list, &QListWidget::itemClicked, this, [this, ASuffix] { GroupListClicked(ASuffix); });
    // A press and the click that follows both reach the handler; running it twice leaves the same
    // state as once.
    connect(list, &QListWidget::pressed, this, [this, ASuffix] { GroupListClicked(ASuffix); });
    list->OnDelete = [this, ASuffix] { DeleteGroupSymbol(ASuffix); };
    connect(select, &QPushButton::clicked, this, [this, ASuffix] { SelectGroupSymbol(ASuffix); });
    connect(del, &QPushButton::clicked, this, [this, ASuffix] { DeleteGroupSymbol(ASuffix); });
    // activated reports a choice by the user and not setCurrentIndex, so filling the combo does
    // not write to the record.
    connect(combo, &QComboBox::activated, this, [this, ASuffix, combo](int AIndex) {
        const String text = combo->itemText(AIndex);
        bool ok = false;
        // The number stands before the separator: "3 : Open" gives 3. An entry that does not begin
        // with a number gives 0.
        const int state = text.section(QStringLiteral(" : "), 0, 0).toInt(&ok);
        GroupStateChosen(ASuffix, ok ? state : 0);
    });
}

// A page of groups: the mode label over the groups and the page's two buttons.
static QWidget* GroupPage(QWidget* APage, const char* AModeLabel, const char* APrevious,
                          const char* ANext, std::vector<QLabel*>& AModeLabels, QPushButton*& APrev,
                          QPushButton*& ANextButton, QScrollArea*& AScroll)
{
    auto* layout = new QVBoxLayout(APage);
    auto* mode = new QLabel(APage);
    mode->setObjectName(QLatin1String(AModeLabel));
    AModeLabels.push_back(mode);
    layout->addWidget(mode);
    AScroll = new QScrollArea(APage);
    AScroll->setFrameShape(QFrame::NoFrame);
    auto* box = new QWidget;
    // The scroll area takes ownership of the box, which is why it was made without a parent.
    AScroll->setWidget(box);
    // The groups have fixed positions and no layout, so the box keeps its own size and the caller
    // must resize it once the groups are in.
    AScroll->setWidgetResizable(false);
    layout->addWidget(AScroll, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    APrev = new QPushButton(Text(4160), APage);
    APrev->setObjectName(QLatin1String(APrevious));
    ANextButton = new QPushButton(Text(4161), APage);
    ANextButton->setObjectName(QLatin1String(ANext));
    buttons->addWidget(APrev);
    buttons->addWidget(ANextButton);
    layout->addLayout(buttons);
    return box;
}

// Makes one group for each entry of DBMecs, from top to bottom.
void TFormWizardComp::BuildOtherSymbolsPage()
{
    // The records must exist first, as the loop reads one for each field by the same index.
    PrepareOtherSymbolRecords(FComponent, FDB);
    QPushButton *previous = nullptr, *next = nullptr;
    QScrollArea* scroll = nullptr;
    ScrollBoxOtherSymbols =
        GroupPage(PageControl->widget(SPOther), "LabelOtherSymbolsCompMode", "ButtonBackToMecClick",
                  "ButtonForwardSLD", FModeLabels, previous, next, scroll);
    ScrollBoxOtherSymbols->setObjectName(QStringLiteral("ScrollBoxOtherSymbols"));
    int top = 4, bottom = 0, right = 0;
    for (int i = 0; i < FDB.DBMecs.size(); ++i) {
        const bool enabled = FComponent.OtherSymbolsData[size_t(i)].IsEnabled;
        // A reserved field gets a note in brackets after its name and is shown with its controls
        // disabled.
        const String caption =
            FDB.DBMecs[i] + (enabled ? String() : QStringLiteral(" (") + Text(4325) + u')');
        const String suffix = String::number(i);
        BuildSymbolGroup(ScrollBoxOtherSymbols, suffix, caption, top, true, true, bottom);
        // The delete button is missing here because BuildSymbolGroup already leaves it disabled.
        for (const char* prefix :
             {"MyNameLabel", "MyListView", "MySelectButton", "MyCheckBoxSymbMenu",
              "MySymbolGenButton", "MyStateLabel", "MyStateComboBox"})
            if (QWidget* w = GroupControl<QWidget>(prefix, suffix))
                w->setEnabled(enabled);
        for (QWidget* w : ScrollBoxOtherSymbols->findChildren<QWidget*>())
            right = std::max(right, w->geometry().right());
        top = bottom;
    }
    // Without this the box would not cover its groups and the scroll area could not reach them.
    ScrollBoxOtherSymbols->resize(right + 8, top + 4);
    connect(previous, &QPushButton::clicked, this, &TFormWizardComp::OtherSymbolsPrevious);
    connect(next, &QPushButton::clicked, this, &TFormWizardComp::OtherSymbolsNext);
}

// Builds the two mapped pages from one table; they differ in names, field and handlers, and only
// the SLD page gets a generator button.
void TFormWizardComp::BuildMappedSymbolPages()
{
    PrepareMappedSymbolRecords(FComponent, FDB);
    const struct {
        int Page;
        const String* Suffix;
        const String* Field;
        const char *Mode, *Previous, *Next;
    } pages[] = {{SPSLD, &SLD, &FDB.DataFieldSLDSymbol, "LabelSLDCompMode",
                  "ButtonBackToOtherSymbols", "ButtonForwardToTSR"},
                 {SPTSR, &TSR, &FDB.DataFieldTSRMecSymbol, "LabelTSRCompMode", "ButtonBackToSLD",
                  "ButtonForwardToFieldView"}};
    for (const auto& p : pages) {
        QPushButton *previous = nullptr, *next = nullptr;
        QScrollArea* scroll = nullptr;
        QWidget* box = GroupPage(PageControl->widget(p.Page), p.Mode, p.Previous, p.Next,
                                 FModeLabels, previous, next, scroll);
        int bottom = 0;
        BuildSymbolGroup(box, *p.Suffix, *p.Field, 10, false, p.Page == SPSLD, bottom);
        int right = 0;
        for (QWidget* w : box->findChildren<QWidget*>())
            right = std::max(right, w->geometry().right());
        box->resize(right + 8, bottom + 8);
        const bool sld = p.Page == SPSLD;
        connect(previous, &QPushButton::clicked, this,
                sld ? &TFormWizardComp::SLDPrevious : &TFormWizardComp::TSRPrevious);
        connect(next, &QPushButton::clicked, this,
                sld ? &TFormWizardComp::SLDNext : &TFormWizardComp::TSRNext);
    }
    // From now on ResetOtherSymbolPages has groups to clear.
    FSymbolPagesBuilt = true;
}

// Draws the symbol in the group's list, or empties the list. The record is not touched, so callers
// store the value themselves.
void TFormWizardComp::ShowGroupSymbol(const String& ASuffix, const String& ASymbol, int AState)
{
    auto* list = GroupControl<QListWidget>("MyListView", ASuffix);
    if (!list)
        return;
    list->clear();
    // Hidden for every new symbol; FillGroupStateCombo shows them again if the symbol has states.
    ShowGroupControl("MyStateLabel", ASuffix, false);
    ShowGroupControl("MyStateComboBox", ASuffix, false);
    // A value containing '|' is kept in the record but gets no preview, so the list stays empty.
    if (ASymbol.isEmpty() || ASymbol.contains(u'|'))
        return;
    TDrawSymbol* preview = PreviewOf(ASymbol);
    // The state has to be set before the picture is drawn below.
    if (preview)
        preview->SetState(AState);
    // The entry shows the file name up to its first dot, so "lib/a.b.sym" reads "a"; the tooltip
    // gives the whole value.
    auto* item =
        new QListWidgetItem(QIcon(QPixmap::fromImage(DrawPreviewPicture(preview, PreviewSize))),
                            QFileInfo(ASymbol).baseName());
    item->setToolTip(ASymbol);
    // A symbol whose library type is missing stays, on red, without a state.
    if (!preview || !preview->LibType())
        item->setBackground(QColor(Qt::red));
    list->addItem(item);
}

// Offers the states of the group's symbol and selects AState. It reads the symbol from the record,
// so that must be stored first.
void TFormWizardComp::FillGroupStateCombo(const String& ASuffix, int AState)
{
    auto* combo = GroupControl<QComboBox>("MyStateComboBox", ASuffix);
    TGroupRecord g = RecordOf(FComponent, ASuffix);
    TDrawSymbol* preview = g.Symbol ? PreviewOf(*g.Symbol) : nullptr;
    TGdrLibType* type = preview ? preview->LibType() : nullptr;
    std::vector<Integer> states;
    if (type)
        type->GetStates(states);
    if (!combo || states.empty()) {
        // A symbol without states cannot keep one: a value that came with state 3 is stored with
        // 0.
        if (g.State)
            *g.State = 0;
        return;
    }
    combo->clear();
    // This extra first entry moves each state one place down. With states 1 and 3 and AState 3,
    // the match at i = 1 selects entry 2; without a match entry 0 stays selected.
    combo->addItem(Text(4165) + QStringLiteral(" : "));
    int selected = 0;
    for (size_t i = 0; i < states.size(); ++i) {
        combo->addItem(
            QStringLiteral("%1 : %2").arg(states[i]).arg(type->GetStateTitle(Integer(i + 1))));
        if (states[i] == AState)
            selected = int(i + 1);
    }
    combo->setCurrentIndex(selected);
    combo->show();
    ShowGroupControl("MyStateLabel", ASuffix, true);
}

// The value as the group shows and keeps it; the delete button follows the list.
void TFormWizardComp::SetGroupValue(const String& ASuffix, const String& AText)
{
    TGroupRecord g = RecordOf(FComponent, ASuffix);
    if (!g.Set)
        return;
    const TSymbolFieldValue v = ParseSymbolFieldValue(AText);
    // Symbol and state are stored before anything is shown, because the state combo reads the
    // symbol from the record and may set the state back to 0.
    g.Set(v.Symbol);
    *g.State = v.State;
    ShowGroupSymbol(ASuffix, v.Symbol, v.State);
    if (!v.Symbol.isEmpty() && !v.Symbol.contains(u'|'))
        FillGroupStateCombo(ASuffix, v.State);
    auto* list = GroupControl<QListWidget>("MyListView", ASuffix);
    // The list is the measure, not the value: a value that is kept but not drawn leaves the button
    // disabled.
    const bool any = list && list->count() > 0;
    EnableGroupControl("MyDeleteButton", ASuffix, g.Enabled && any);
}

// Sets the caption's colour and the buttons that choose a symbol. The list is left alone, because
// clicking it is how a grey group is taken up again.
void TFormWizardComp::SetGroupActive(const String& ASuffix, bool AActive)
{
    SetLabelColour(GroupControl<QLabel>("MyNameLabel", ASuffix), AActive);
    for (const char* prefix : {"MySelectButton", "MySymbolGenButton", "MyCheckBoxSymbMenu"})
        if (QWidget* w = GroupControl<QWidget>(prefix, ASuffix))
            w->setEnabled(AActive);
}

// Fills one group from AValue when AIndex is not negative, otherwise all of them from the current
// database record. AEqualFields, when given, holds upper-case names of the fields to read; the
// others are shown empty.
void TFormWizardComp::FillOtherSymbolsPage(const QStringList* AEqualFields, int AIndex,
                                           const String& AValue)
{
    PrepareOtherSymbolRecords(FComponent, FDB);
    const bool edit = WizardState().CurrentWizardMode == wm_Edit;
    for (int i = 0; i < FDB.DBMecs.size(); ++i) {
        if (AIndex >= 0 && i != AIndex)
            continue;
        TArrayOfOtherSymbols& r = FComponent.OtherSymbolsData[size_t(i)];
        String text;
        if (AIndex >= 0)
            text = AValue;
        else if (!AEqualFields || AEqualFields->contains(FDB.DBMecs[i].toUpper()))
            text = kvndbdlg::GetDBFieldValue(FDB.DBMecs[i]).toUpper().trimmed();
        // An empty value counts as differing, except in wm_Edit, where an empty field is simply
        // empty and stays active.
        r.DifferentData = text.isEmpty() && !edit;
        const String suffix = String::number(i);
        SetGroupActive(suffix, !r.DifferentData && r.IsEnabled);
        SetGroupValue(suffix, text);
        // The list of a grey group stays enabled so that it can be clicked; only a reserved field
        // loses it.
        if (auto* list = GroupControl<QWidget>("MyListView", suffix))
            list->setEnabled(r.IsEnabled);
    }
}

// Does the same for the two mapped pages, with index 0 for SLD and 1 for TSR. A field name the
// table does not define leaves its group unfilled.
void TFormWizardComp::FillMappedSymbolPages(const QStringList* AEqualFields, int AIndex,
                                            const String& AValue)
{
    PrepareMappedSymbolRecords(FComponent, FDB);
    const bool edit = WizardState().CurrentWizardMode == wm_Edit;
    for (int p = 0; p < 2; ++p) {
        if (AIndex >= 0 && p != AIndex)
            continue;
        const String& suffix = p == 0 ? SLD : TSR;
        TArrayOfMappedFields& r = FComponent.MappedFieldsData[size_t(p)];
        const String& field = r.FMappedDBFieldName;
        // Assumed until a shared field or a value proves otherwise.
        r.DifferentData = true;
        if (AEqualFields && !field.isEmpty()) {
            // The articles differ in this field, so symbol, state and picture are cleared and the
            // loop goes on to the other page.
            if (!AEqualFields->contains(field.toUpper())) {
                r.SetMappedType({});
                r.FMappedTypeState = 0;
                ShowGroupSymbol(suffix, {}, 0);
                EnableGroupControl("MyDeleteButton", suffix, false);
                // The panel's label keeps its colour.
                if (p == 0)
                    SetGroupActive(suffix, false);
                continue;
            }
            r.DifferentData = false;
            if (p == 0)
                SetGroupActive(suffix, true);
        }
        if (field.isEmpty())
            continue;
        const String text =
            AIndex >= 0 ? AValue : kvndbdlg::GetDBFieldValue(field).toUpper().trimmed();
        // An empty AValue does not reach SetGroupValue, so the old picture is removed here.
        if (AIndex >= 0)
            ShowGroupSymbol(suffix, {}, 0);
        if (text.isEmpty()) {
            // In wm_Edit an empty field can be filled at once; in other modes its group is grey
            // until the list is clicked.
            SetGroupActive(suffix, edit);
            auto* list = GroupControl<QListWidget>("MyListView", suffix);
            EnableGroupControl("MyDeleteButton", suffix, list && list->count() > 0);
            continue;
        }
        r.DifferentData = false;
        SetGroupValue(suffix, text);
        SetGroupActive(suffix, true);
    }
}

// Makes the groups ready for a choice without changing any record: symbols, states and
// DifferentData stay as they are.
void TFormWizardComp::ActivateAllSymbolFields()
{
    QStringList suffixes{SLD, TSR};
    // A reserved field stays as it was built: disabled.
    for (size_t i = 0; i < FComponent.OtherSymbolsData.size(); ++i)
        if (FComponent.OtherSymbolsData[i].IsEnabled)
            suffixes.append(String::number(i));
    for (const String& s : suffixes) {
        SetLabelColour(GroupControl<QLabel>("MyNameLabel", s), true);
        for (const char* prefix : {"MySelectButton", "MyCheckBoxSymbMenu"})
            if (QWidget* w = GroupControl<QWidget>(prefix, s))
                w->setEnabled(true);
        if (QWidget* w = GroupControl<QWidget>("MyDeleteButton", s))
            w->setEnabled(false);
    }
}

// Sets the other-symbol controls from their records; the mapped pages are not touched. Call it
// after the records are filled.
void TFormWizardComp::UpdateSymbolPageControls()
{
    const bool several = WizardState().CurrentWizardMode == wm_EditMultiple;
    for (size_t i = 0; i < FComponent.OtherSymbolsData.size(); ++i) {
        const TArrayOfOtherSymbols& r = FComponent.OtherSymbolsData[i];
        // Outside multiple edit IsEnabled alone decides. In multiple edit a field that is empty or
        // differs between the articles is off too.
        const bool on = r.IsEnabled && (!several || (!r.FEmpty && !r.DifferentData));
        const String suffix = String::number(i);
        for (const char* prefix : {"MySelectButton", "MySymbolGenButton", "MyStateLabel",
                                   "MyCheckBoxSymbMenu", "MyStateComboBox"})
            if (QWidget* w = GroupControl<QWidget>(prefix, suffix))
                w->setEnabled(on);
        auto* list = GroupControl<QListWidget>("MyListView", suffix);
        if (QWidget* w = GroupControl<QWidget>("MyDeleteButton", suffix))
            w->setEnabled(on && list && list->count() > 0);
    }
}

void TFormWizardComp::GroupListClicked(const String& ASuffix)
{
    TGroupRecord g = RecordOf(FComponent, ASuffix);
    // A reserved field cannot be taken up.
    if (!g.Enabled)
        return;
    // Clicking is how a user takes up a field that is grey.
    if (g.Different)
        *g.Different = false;
    SetLabelColour(GroupControl<QLabel>("MyNameLabel", ASuffix), true);
    for (const char* prefix : {"MySelectButton", "MyCheckBoxSymbMenu", "MySymbolGenButton"})
        if (QWidget* w = GroupControl<QWidget>(prefix, ASuffix))
            w->setEnabled(true);
    auto* list = GroupControl<QListWidget>("MyListView", ASuffix);
    EnableGroupControl("MyDeleteButton", ASuffix, list && list->count() > 0);
}

// Lets the user choose a symbol from the symbol menu or the library dialog; a cancelled or blank
// choice leaves the group as it was.
void TFormWizardComp::SelectGroupSymbol(const String& ASuffix)
{
    auto* menu = GroupControl<QCheckBox>("MyCheckBoxSymbMenu", ASuffix);
    // The menu is used only while its check box is enabled and checked and the flag that shows the
    // box is set; otherwise the library dialog opens.
    const bool useMenu = menu && menu->isEnabled() && menu->isChecked() && FFlags.ShowExcelButton;
    String chosen;
    if (useMenu) {
        bool whole = false;
        TGroupRecord g = RecordOf(FComponent, ASuffix);
        // The index is used without a range check here, so the suffix must come from a group built
        // for an existing record.
        const String field =
            IsMapped(ASuffix)
                ? FComponent.MappedFieldsData[ASuffix == SLD ? 0 : 1].FMappedDBFieldName
                : FComponent.OtherSymbolsData[size_t(ASuffix.toInt())].FMecDBFieldName;
        RunWizardSymbolMenu(field, false, chosen, whole);
        // When the menu reports whole, the group takes nothing from chosen.
        if (whole || !g.Set)
            return;
    } else {
        TSymbolLibraryMenu* library = TSymbolLibraryMenu::Instance();
        // Without Defs the dialog starts with an empty path.
        String file = Defs() ? Defs()->GetLibraries(lt_Symbol) : String();
        if (library->ExecuteSymbolLibraryMenu(file, nullptr, nullptr, 0, nullptr, false, true) != 1)
            return;
        chosen = library->FFileName;
    }
    if (!chosen.trimmed().isEmpty())
        TakeGroupSymbol(ASuffix, chosen);
}

// The common end of choosing and generating: a reserved field refuses the file, any other takes it
// and stops counting as different.
void TFormWizardComp::TakeGroupSymbol(const String& ASuffix, const String& AFile)
{
    TGroupRecord g = RecordOf(FComponent, ASuffix);
    if (!g.Set || !g.Enabled)
        return;
    *g.Different = false;
    // The file as chosen: the preview needs its folder, the field gets the bare name.
    SetGroupValue(ASuffix, AFile);
    SetLabelColour(GroupControl<QLabel>("MyNameLabel", ASuffix), true);
}

// Empties the record and the list together. DifferentData is left as it is, so removing a symbol
// does not by itself make the field grey.
void TFormWizardComp::DeleteGroupSymbol(const String& ASuffix)
{
    TGroupRecord g = RecordOf(FComponent, ASuffix);
    if (!g.Set)
        return;
    g.Set({});
    *g.State = 0;
    ShowGroupSymbol(ASuffix, {}, 0);
    EnableGroupControl("MyDeleteButton", ASuffix, false);
}

// Stores the chosen state and redraws the picture in place, so the list entry and its tooltip
// remain.
void TFormWizardComp::GroupStateChosen(const String& ASuffix, int AState)
{
    TGroupRecord g = RecordOf(FComponent, ASuffix);
    if (!g.State)
        return;
    *g.State = AState;
    // RecordOf sets State and Symbol together, so Symbol is valid once State has been tested.
    if (TDrawSymbol* preview = PreviewOf(*g.Symbol)) {
        preview->SetState(AState);
        if (auto* list = GroupControl<QListWidget>("MyListView", ASuffix); list && list->count())
            list->item(0)->setIcon(
                QIcon(QPixmap::fromImage(DrawPreviewPicture(preview, PreviewSize))));
    }
}

void TFormWizardComp::RunGroupGenerator(const String& ASuffix)
{
    const String file = GenerateSymbol();
    // An empty name means that no symbol was made, and the group keeps its present one.
    if (!file.isEmpty())
        TakeGroupSymbol(ASuffix, file);
}

// Clears every group, reserved ones included. Before the pages are built it does nothing.
void TFormWizardComp::ResetOtherSymbolPages()
{
    if (!FSymbolPagesBuilt)
        return;
    for (size_t i = 0; i < FComponent.OtherSymbolsData.size(); ++i)
        DeleteGroupSymbol(String::number(i));
    DeleteGroupSymbol(SLD);
    DeleteGroupSymbol(TSR);
}

// Checks all fields of the page together and shows one warning for them; returns true when there
// is none.
bool TFormWizardComp::ValidateOtherSymbolLengths()
{
    std::vector<TFieldWrite> writes;
    const bool several = WizardState().CurrentWizardMode == wm_EditMultiple;
    for (size_t i = 0; i < FComponent.OtherSymbolsData.size(); ++i) {
        const TArrayOfOtherSymbols& r = FComponent.OtherSymbolsData[i];
        auto* list = GroupControl<QWidget>("MyListView", String::number(i));
        // Empty records are skipped, and in multiple edit so are groups whose list is disabled.
        if (r.FEmpty || (several && list && !list->isEnabled()))
            continue;
        // The length is measured on the text that combines symbol and state, not on the symbol
        // name alone.
        writes.push_back({r.FMecDBFieldName, SymbolFieldText(r.FFMecType, r.FMecTypeState)});
    }
    const String warning = CheckSymbolFieldLengths(writes);
    if (!warning.isEmpty())
        ShowWizardMessage(warning, mtWarning, true);
    return warning.isEmpty();
}

// Looks at both mapped records whichever page asks, so a value that is too long on one page also
// holds the user on the other.
bool TFormWizardComp::ValidateMappedSymbolLengths()
{
    std::vector<TFieldWrite> writes;
    // A mapped field the table does not define has nothing to check.
    for (const TArrayOfMappedFields& r : FComponent.MappedFieldsData)
        if (!r.FMappedEmpty && !r.FMappedDBFieldName.isEmpty())
            writes.push_back(
                {r.FMappedDBFieldName, SymbolFieldText(r.FFMappedType, r.FMappedTypeState)});
    const String warning = CheckSymbolFieldLengths(writes);
    if (!warning.isEmpty())
        ShowWizardMessage(warning, mtWarning, true);
    return warning.isEmpty();
}

void TFormWizardComp::GoToPage(int APage)
{
    SetStates(APage, APage, APage);
    ShowState();
}

// Moves on only when the lengths pass; the target page comes from Flow, so pages may be left out
// on the way.
void TFormWizardComp::OtherSymbolsNext()
{
    if (ValidateOtherSymbolLengths())
        GoToPage(NextPage(SPOther, Flow()));
}

// Going back from here is possible without a length check, unlike on the mapped pages.
void TFormWizardComp::OtherSymbolsPrevious()
{
    GoToPage(PreviousPage(SPOther, Flow()));
}

void TFormWizardComp::SLDNext()
{
    if (ValidateMappedSymbolLengths())
        GoToPage(NextPage(SPSLD, Flow()));
}

// Both directions are checked here, so a value that is too long has to be corrected before the
// page can be left by its buttons.
void TFormWizardComp::SLDPrevious()
{
    if (ValidateMappedSymbolLengths())
        GoToPage(PreviousPage(SPSLD, Flow()));
}

void TFormWizardComp::TSRNext()
{
    if (ValidateMappedSymbolLengths())
        GoToPage(NextPage(SPTSR, Flow()));
}

// As on the SLD page, the step back is held until both mapped values fit.
void TFormWizardComp::TSRPrevious()
{
    if (ValidateMappedSymbolLengths())
        GoToPage(PreviousPage(SPTSR, Flow()));
}
