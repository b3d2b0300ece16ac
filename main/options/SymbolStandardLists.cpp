/*
 * Shows one standard list at a time and saves it after a change. The upper box chooses the list,
 * CurrentKind turns its position into a kind, and SymbolDefaultBoxClick fills the lower box from
 * the program settings. Insert and Remove change the lower box first; UpdateStringList then copies
 * its entries back to the settings and, for name lists, to the open project. Sorting starts from
 * the project's list instead and refills the box at the end. Symbol files come from a browser
 * callback that has to be registered beforehand.
 */
#include "options/SymbolStandardLists.h"

#include "datadialogs/DataDlgSupport.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/gui/UiHelpers.h"
#include "options/DataGrid.h"
#include "options/OptionsDialog.h"
#include "options/PageDataPage.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace {

// Empty until SetListSymbolBrowser is called. Calling an empty std::function throws, so
// SelectSymbolFileForList tests it first.
TListSymbolBrowser GListSymbolBrowser;

// The line data-field list is offered while the program-wide switch of the line data fields is
// on (Ctrl+Shift on the main window's lines command).
bool LineDataFieldsOn()
{
    return TDocWindow::DataFieldHints();
}

// The page-data page's index in the dialog.
constexpr int PageDataPageIndex = 1;

// The program's list of each kind and the writer of its settings section; kind 6 is a single
// setting and has neither.
struct TProgramListAccess {
    // Pointers to members, so the table can be constant and is applied to whatever object Defs()
    // returns at the time of the call.
    TStringList* (TDefsObject::*List)();
    void (TDefsObject::*Write)();
};
// Indexed directly by the value of TStandardListKind, so the rows must stay in the order of that
// enumeration. The null row keeps the line data fields at index 7.
constexpr TProgramListAccess ProgramLists[] = {
    {&TDefsObject::PageHeaders1, &TDefsObject::WritePageHeader1Section},
    {&TDefsObject::PageHeaders2, &TDefsObject::WritePageHeader2Section},
    {&TDefsObject::SigTypes, &TDefsObject::WriteSignalTypeSection},
    {&TDefsObject::SigNames, &TDefsObject::WriteSignalNameSection},
    {&TDefsObject::JoinTypes, &TDefsObject::WriteJoinSignalTypeSection},
    {&TDefsObject::SymbolAskData, &TDefsObject::WriteSymbolDataFieldsSection},
    {nullptr, nullptr},
    {&TDefsObject::LineAskData, &TDefsObject::WriteLineDataFieldsSection},
};

// Null means the kind has no program list: out of range, no settings object, or the null row. The
// range is tested before the kind is used as an index.
const TProgramListAccess* ProgramListOf(TStandardListKind AKind)
{
    if (AKind < lk_PageHeaders1 || AKind > lk_LineDataFields || !Defs() ||
        !ProgramLists[AKind].List)
        return nullptr;
    return &ProgramLists[AKind];
}

TStringList* ProgramList(TStandardListKind AKind)
{
    const TProgramListAccess* Access = ProgramListOf(AKind);
    return Access ? (Defs()->*Access->List)() : nullptr;
}

// Only names are kept in a project too. For the other kinds, or with no project open, the result
// is null and callers skip the project's copy.
TStringList* ProjectList(TDrawing* AProject, TStandardListKind AKind)
{
    if (!AProject)
        return nullptr;
    switch (AKind) {
    case lk_SignalNames:
        return AProject->SignalNames();
    case lk_SymbolDataFields:
        return AProject->SymbolAskData();
    case lk_LineDataFields:
        return AProject->LineAskData();
    default:
        return nullptr;
    }
}

void WriteProgramList(TStandardListKind AKind)
{
    if (const TProgramListAccess* Access = ProgramListOf(AKind))
        (Defs()->*Access->Write)();
}

// An entry equal but for case is selected instead of added again.
void SelectOrAdd(QComboBox* ABox, const String& AText)
{
    // Passing MatchFixedString alone drops the case-sensitive default of findText: with "Valve" in
    // the box, typing "VALVE" selects the old entry and its spelling stays.
    int At = ABox->findText(AText, Qt::MatchFixedString);
    if (At < 0) {
        ABox->addItem(AText);
        At = ABox->count() - 1;
    }
    ABox->setCurrentIndex(At);
}

bool IsDataFieldList(TStandardListKind AKind)
{
    return AKind == lk_SymbolDataFields || AKind == lk_LineDataFields;
}

// Items drawn as their text shortened with a path ellipsis to the box's width.
class TCompactPathDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override
    {
        // The base class has to run first, because it puts the item's text into the option. Only
        // this drawing copy is shortened; the item keeps its full path, which currentText and
        // BoxEntries return.
        QStyledItemDelegate::initStyleOption(AOption, AIndex);
        AOption->text =
            CompactPathToWidth(AOption->text, AOption->fontMetrics, AOption->rect.width() - 2);
    }
};

} // namespace

void SetListSymbolBrowser(TListSymbolBrowser ABrowser)
{
    GListSymbolBrowser = std::move(ABrowser);
}

bool HasListSymbolBrowser()
{
    return bool(GListSymbolBrowser);
}

void InitComboBox(QComboBox* AComboBox, const QStringList& AStringList, bool ASorted)
{
    // A copy is sorted, so the caller's list keeps its order.
    QStringList Lines = AStringList;
    if (ASorted)
        Lines.sort(Qt::CaseInsensitive);
    AComboBox->clear();
    AComboBox->addItems(Lines);
    AComboBox->setCurrentIndex(Lines.isEmpty() ? -1 : 0);
}

bool RemoveSelectedListItem(QComboBox* ABox, bool AAsk)
{
    const int At = ABox->currentIndex();
    if (At < 0)
        return false;
    // Only the answer 1 lets the removal go on; anything else leaves the box as it was.
    if (AAsk && AskYesNo(String(), Format(GetLanguageText(606), {ABox->itemText(At)}),
                         mtConfirmation, true, 1) != 1)
        return false;
    // The selection goes back to the first entry rather than to a neighbour, and to -1 when the
    // last entry has gone.
    ABox->removeItem(At);
    ABox->setCurrentIndex(ABox->count() > 0 ? 0 : -1);
    return true;
}

TSymbolStandardLists::TSymbolStandardLists(TOptionsDialog& ADialog, QWidget* AParent)
    : QGroupBox(AParent), FDialog(ADialog)
{
    setObjectName(QStringLiteral("SymbolPanel"));
    auto* Layout = new QVBoxLayout(this);
    SymbolDefaultBox = new QComboBox(this);
    SymbolDefaultBox->setObjectName(QStringLiteral("SymbolDefaultBox"));
    DefaultSymbolBox = new QGroupBox(this);
    DefaultSymbolBox->setObjectName(QStringLiteral("DefaultSymbolBox"));
    auto* Inner = new QGridLayout(DefaultSymbolBox);
    SelectedDefaults = new QComboBox(DefaultSymbolBox);
    SelectedDefaults->setObjectName(QStringLiteral("SelectedDefaults"));
    SelectedDefaults->setItemDelegate(new TCompactPathDelegate(SelectedDefaults));
    // Keeps a long path from widening the box: its width follows the minimum of 24 characters set
    // below, not the longest entry.
    SelectedDefaults->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SelectedDefaults->setMinimumContentsLength(24);
    SelectedDefaultsTitle = new QLabel(DefaultSymbolBox);
    SelectedDefaultsTitle->setObjectName(QStringLiteral("SelectedDefaultsTitle"));
    auto MakeButton = [this](const char* AName) {
        auto* B = new QPushButton(DefaultSymbolBox);
        B->setObjectName(QString::fromLatin1(AName));
        return B;
    };
    InsertBtn = MakeButton("InsertBtn");
    RemoveBtn = MakeButton("RemoveBtn");
    DataListBtn = MakeButton("DataListBtn");
    SortListBtn = MakeButton("SortListBtn");
    Inner->addWidget(SelectedDefaults, 0, 0, 1, 4);
    Inner->addWidget(SelectedDefaultsTitle, 1, 0, 1, 4);
    Inner->addWidget(InsertBtn, 2, 0);
    Inner->addWidget(RemoveBtn, 2, 1);
    Inner->addWidget(DataListBtn, 2, 2);
    Inner->addWidget(SortListBtn, 2, 3);
    Layout->addWidget(SymbolDefaultBox);
    Layout->addWidget(DefaultSymbolBox);

    // The activated signal comes only from a choice by the user. Code that changes the index
    // itself has to call SymbolDefaultBoxClick to reload the lower box, as Init does.
    connect(SymbolDefaultBox, &QComboBox::activated, this, [this] { SymbolDefaultBoxClick(); });
    connect(InsertBtn, &QPushButton::clicked, this, [this] { InsertBtnClick(); });
    connect(RemoveBtn, &QPushButton::clicked, this, [this] { RemoveBtnClick(); });
    connect(DataListBtn, &QPushButton::clicked, this, [this] { DataListBtnClick(); });
    connect(SortListBtn, &QPushButton::clicked, this, [this] { SortListBtnClick(); });
    // The full text of a shortened entry is its hint.
    connect(SelectedDefaults, &QComboBox::currentTextChanged, this, [this](const String& AText) {
        SelectedDefaults->setToolTip(AText);
        SetSelectedDefaultsTitle();
    });
}

void TSymbolStandardLists::LoadResourceStrings()
{
    setTitle(GetLanguageText(1032));
    InsertBtn->setText(GetLanguageText(1030));
    RemoveBtn->setText(GetLanguageText(817));
    DataListBtn->setText(GetLanguageText(1095));
    SortListBtn->setText(GetLanguageText(4030) + QStringLiteral("..."));
    // The entries of the upper box are language texts as well, so they are built again here.
    RebuildSymbolDefaultItems();
}

void TSymbolStandardLists::RebuildSymbolDefaultItems()
{
    // Read before clear(), which resets the index. The position is kept, not the list: if 7 was
    // selected and only 7 entries remain, the valid positions are 0 to 6 and the first entry is
    // chosen.
    const int Kept = SymbolDefaultBox->currentIndex();
    FEntries = StandardListEntries(ProgramType(), LineDataFieldsOn());
    SymbolDefaultBox->clear();
    for (Word Text : FEntries)
        SymbolDefaultBox->addItem(GetLanguageText(Text));
    SymbolDefaultBox->setCurrentIndex(Kept >= 0 && Kept < FEntries.size() ? Kept : 0);
}

void TSymbolStandardLists::Init()
{
    // The entries must exist before SymbolDefaultBoxClick runs at the end, since the kind is
    // derived from the position in this box.
    RebuildSymbolDefaultItems();
    const bool Writable = CheckSettingsWritable(false);
    InsertBtn->setEnabled(Writable);
    RemoveBtn->setEnabled(Writable);
    SymbolDefaultBoxClick();
}

TStandardListKind TSymbolStandardLists::CurrentKind() const
{
    // A position has meaning only together with the program type and the line-data-field switch.
    // These must be the same two values that RebuildSymbolDefaultItems used to build the entries,
    // or the position would point to another list.
    return SymbolDefaultListKind(SymbolDefaultBox->currentIndex(), ProgramType(),
                                 LineDataFieldsOn());
}

QStringList TSymbolStandardLists::BoxEntries() const
{
    QStringList Entries;
    for (int I = 0; I < SelectedDefaults->count(); ++I)
        Entries << SelectedDefaults->itemText(I);
    return Entries;
}

void TSymbolStandardLists::SymbolDefaultBoxClick()
{
    const TStandardListKind Kind = CurrentKind();
    DefaultSymbolBox->setTitle(SymbolDefaultBox->currentText());
    DataListBtn->setVisible(IsDataFieldList(Kind));
    SortListBtn->setVisible(IsDataFieldList(Kind));
    if (Kind == lk_None)
        return;
    {
        // The title is set once below for the new kind, not by the text signal as well.
        const QSignalBlocker Quiet(SelectedDefaults);
        // Reference symbols are stored as one string and split into entries, whose order is kept.
        // Of the other lists, those up to lk_JoinSignalSymbols are shown sorted, while data fields
        // keep their stored order because the user can arrange it. A later change saves the order
        // shown in the box.
        if (Kind == lk_ReferenceSymbols)
            InitComboBox(SelectedDefaults,
                         SplitReferenceSymbols(Defs() ? Defs()->FixedRefSymbols() : String()),
                         false);
        else
            InitComboBox(SelectedDefaults, StringsToList(ProgramList(Kind)),
                         Kind <= lk_JoinSignalSymbols);
    }
    // The blocked signal would have set the hint and the title, so both are brought up to date by
    // hand.
    SelectedDefaults->setToolTip(SelectedDefaults->currentText());
    SetSelectedDefaultsTitle();
}

void TSymbolStandardLists::SetSelectedDefaultsTitle()
{
    // Cleared first, so that a list of plain names does not keep the title of a symbol file shown
    // before.
    SelectedDefaultsTitle->clear();
    if (IsSymbolFileList(CurrentKind()))
        SelectedDefaultsTitle->setText(
            GetPageHeaderTitle(FDialog, SelectedDefaults->currentText()));
}

bool TSymbolStandardLists::SelectSymbolFileForList(const TSymbolTypeSet& AAllowedTypes)
{
    if (!GListSymbolBrowser)
        return false;
    // The selected entry goes in as the starting point, and the browser overwrites it with the
    // chosen file. A refusal or a blank name leaves the box unchanged.
    String File = SelectedDefaults->currentText();
    TSymbolType Type = st_None;
    if (!GListSymbolBrowser(File, Type) || File.trimmed().isEmpty())
        return false;
    // The type is known only after the choice, so a wrong one is turned down here, with a message
    // naming the chosen type and the allowed ones.
    if (!AAllowedTypes.Contains(Type)) {
        MessageDlgOk(String(),
                     Format(GetLanguageText(1901),
                            {GetSymbolTypeName(Type), SymbolTypeSetText(AAllowedTypes)}),
                     mtInformation);
        return false;
    }
    SelectOrAdd(SelectedDefaults, File);
    return true;
}

void TSymbolStandardLists::InsertBtnClick()
{
    const TStandardListKind Kind = CurrentKind();
    switch (Kind) {
    case lk_None:
        return;
    case lk_SignalNames:
    case lk_SymbolDataFields:
    case lk_LineDataFields: {
        String Text;
        if (!InputText(GetLanguageText(Kind == lk_SignalNames ? 1040 : 1107), String(), false, Text,
                       false) ||
            Text.trimmed().isEmpty())
            return;
        // Trimming serves only the test for blank input; the text is added as typed. The box must
        // hold the new name before UpdateStringList, which reads its entries from there.
        SelectOrAdd(SelectedDefaults, Text);
        SelectedDefaults->setToolTip(Text);
        UpdateStringList();
        return;
    }
    case lk_ReferenceSymbols: {
        // The list counts as full once its second entry is not blank. With one entry, or with a
        // blank second one, a further file may be chosen.
        if (SelectedDefaults->count() > 1 && !SelectedDefaults->itemText(1).trimmed().isEmpty()) {
            MessageDlgOk(String(), GetLanguageText(1900), mtInformation);
            return;
        }
        TSymbolTypeSet Types;
        Types.Include(st_Reference);
        // The empty second entry gives its place to the new name.
        if (SelectSymbolFileForList(Types)) {
            // SelectOrAdd puts a new file at the end, so "A", "", "B" becomes "A", "B" here.
            // Counting down keeps the indexes still to be visited valid after a removal.
            for (int I = SelectedDefaults->count() - 1; I >= 0; --I)
                if (SelectedDefaults->itemText(I).trimmed().isEmpty())
                    SelectedDefaults->removeItem(I);
            UpdateStringList();
        }
        return;
    }
    // Page headers, signal symbols and join-signal symbols get here. Headers accept normal and
    // head symbols, the others only signal symbols.
    default: {
        TSymbolTypeSet Types;
        if (Kind == lk_PageHeaders1 || Kind == lk_PageHeaders2) {
            Types.Include(st_Normal);
            Types.Include(st_Head);
        } else {
            Types.Include(st_Signal);
        }
        if (SelectSymbolFileForList(Types))
            UpdateStringList();
    }
    }
}

void TSymbolStandardLists::RemoveBtnClick()
{
    const TStandardListKind Kind = CurrentKind();
    if (Kind == lk_None)
        return;
    const String Name = SelectedDefaults->currentText();
    if (TDrawing* Project = FDialog.Drawing(); Project && !Name.isEmpty()) {
        // A data field still used in the open project cannot be removed. The other kinds are not
        // checked against the project.
        const bool InUse = (Kind == lk_SymbolDataFields && Project->SymbolDataFieldInuse(Name)) ||
                           (Kind == lk_LineDataFields && Project->LineDataFieldInuse(Name));
        if (InUse) {
            MessageDlgOk(String(), Format(GetLanguageText(1331), {Name}), mtWarning);
            return;
        }
    }
    // The question is asked for lists of symbol files; signal names and data fields go without
    // one.
    const bool Ask = Kind != lk_SignalNames && !IsDataFieldList(Kind);
    if (RemoveSelectedListItem(SelectedDefaults, Ask))
        UpdateStringList();
}

// Carries the lower box back to storage, replacing whole lists rather than single entries. It must
// run after the box has been changed.
void TSymbolStandardLists::UpdateStringList()
{
    const TStandardListKind Kind = CurrentKind();
    if (Kind == lk_None || !Defs())
        return;
    const QStringList Entries = BoxEntries();
    // This kind has no program list, so it is joined into its single setting and leaves before
    // ProgramList is needed.
    if (Kind == lk_ReferenceSymbols) {
        Defs()->SaveFixedRefSymbols(JoinReferenceSymbols(Entries));
        return;
    }
    // The list is replaced before its section is written, because the writer is given no list and
    // works from the settings object.
    ListToStrings(Entries, ProgramList(Kind));
    WriteProgramList(Kind);
    if (TStringList* Project = ProjectList(FDialog.Drawing(), Kind))
        ListToStrings(Entries, Project);
    // The page-data page offers the same headers, so its selector is refilled: 0 for the first
    // header list, 1 for the second. A page of another type, or none, gives null from the cast and
    // is skipped.
    if (Kind == lk_PageHeaders1 || Kind == lk_PageHeaders2)
        if (auto* Data = dynamic_cast<TPageDataPage*>(FDialog.Page(PageDataPageIndex)))
            Data->RefillHeaderSelector(Kind == lk_PageHeaders1 ? 0 : 1);
}

void TSymbolStandardLists::DataListBtnClick()
{
    const TStandardListKind Kind = CurrentKind();
    const String Name = SelectedDefaults->currentText();
    if (!IsDataFieldList(Kind) || Name.trimmed().isEmpty())
        return;
    // The extension tells the two kinds of data list apart, so a symbol field and a line field of
    // the same name are not confused.
    EditDataListFile(Name,
                     Kind == lk_SymbolDataFields ? QStringLiteral(".SDD") : QStringLiteral(".LDD"));
}

void TSymbolStandardLists::SortListBtnClick()
{
    const TStandardListKind Kind = CurrentKind();
    // The order is taken from the project's list, so without an open project the button does
    // nothing.
    TStringList* Project = ProjectList(FDialog.Drawing(), Kind);
    if (!IsDataFieldList(Kind) || !Project)
        return;
    // The dialog works on a copy; leaving it without accepting changes neither the project nor the
    // settings.
    TStringList Lines;
    Lines.Assign(Project);
    if (!EditListOrder(GetLanguageTextNoHotkey(Kind == lk_SymbolDataFields ? 1469 : 4693),
                       GetLanguageText(1095), Lines, false))
        return;
    const QStringList Ordered = StringsToList(&Lines);
    // Project and program get the same order, and only then is the section written.
    ListToStrings(Ordered, Project);
    ListToStrings(Ordered, ProgramList(Kind));
    WriteProgramList(Kind);
    // Filled unsorted, or the order just chosen would be lost from view and overwritten by the
    // next UpdateStringList.
    InitComboBox(SelectedDefaults, Ordered, false);
}
