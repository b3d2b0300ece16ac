/*
 * Lets the user choose which design-check kinds run on demand and which run online. One static
 * table describes the kinds; FillList turns its rows for the current OEM type into tree items, and
 * FDesignChecks and FItems then run in parallel by index. The on-demand marks of column 0 are
 * mirrored in FOptions, while the online marks live only in column 1 and are read back on request.
 * FUpdating keeps changes made by code from being taken for edits of the user.
 * ShowDesignCheckOptionsDialog drives the whole: load both option sets, open the groups in use,
 * run modally, and copy back on OK.
 */
#include "connectivity/gui/DesignCheckOptionsDialog.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace {

using K = TDesignCheckKindInfo;

constexpr Word txCaption = 1960;
constexpr Word txMaxWires = 3997;
constexpr Word txMaxJumpers = 3096;
constexpr Word txAllErrors = 3998;
constexpr Word txAllWarnings = 3999;
constexpr Word txCheckColumn = 4000;
constexpr Word txOnlineColumn = 4001;
constexpr Word txOnlineChecking = 4002;
constexpr Word txOk = 119;
constexpr Word txCancel = 56;
constexpr Word txWireNumbers = 1770;
constexpr Word txCables = 1769;
constexpr Word txTerminals = 4206;
constexpr Word txOtherSymbols = 4236;
// The headers of groups 0 to 7.
constexpr Word GroupHeaders[] = {1160, 1162, 3095, 3091, 3090, 3092, 3094, 3093};

// One record for the whole program run: loading before and saving after the dialog both go to this
// object, so it must stay static.
TFormBounds& Bounds()
{
    static TFormBounds bounds;
    return bounds;
}

// A Standard row is listed only when the OEM type is not 1, an Oem1 row only when it is. With OEM
// type 1 dcCablesMixedCables is left out and dcDravo3DNonUniqueName comes in; with type 0 it is
// the other way round.
bool Shown(const TDesignCheckKindInfo& AInfo)
{
    const bool oem1 = OemType() == 1;
    return AInfo.Shown == K::All || (AInfo.Shown == K::Oem1) == oem1;
}

// Linear search of the table, nullptr for a kind without a row. The master-switch code
// dereferences the result untested, which holds because FDesignChecks is filled from this same
// table.
const TDesignCheckKindInfo* InfoOf(TDesignCheckKind AKind)
{
    for (const TDesignCheckKindInfo& info : DesignCheckKindInfos())
        if (info.Kind == AKind)
            return &info;
    return nullptr;
}

// The index into FOptions.MissingSymbolTextSymbolTypes for a kind that looks for a missing symbol
// text. Other kinds give -1, so callers must test for >= 0 before they index.
int TextTypeOf(TDesignCheckKind AKind)
{
    switch (AKind) {
    case dcMissingSymbolName:
        return dcttName;
    case dcSymbolsMissingType:
        return dcttType;
    case dcSymbolsMissingFunction:
        return dcttFunction;
    case dcSymbolsMissingArticle:
        return dcttArticle;
    case dcMissingSymbolRefID:
        return dcttRefID;
    default:
        return -1;
    }
}

} // namespace

// Each row gives kind, error class, online ability, group, caption text number and OEM listing, in
// that order. The row order is the order inside a group, and the group number indexes
// GroupHeaders, so it has to stay within 0 to 7. A kind without a row cannot be listed or checked
// online.
const std::vector<TDesignCheckKindInfo>& DesignCheckKindInfos()
{
    // Built on the first call and never changed afterwards, so the pointers InfoOf returns into it
    // stay valid.
    static const std::vector<TDesignCheckKindInfo> infos = {
        {dcMissingSymbolName, true, true, 0, 1161, K::All},
        {dcMissingSymbolRefID, true, true, 0, 4128, K::Standard},
        {dcSymbolsMissingType, false, false, 0, 4010, K::All},
        {dcSymbolsMissingArticle, false, false, 0, 4012, K::All},
        {dcSymbolsMissingFunction, false, false, 0, 4011, K::All},
        {dcMissingPinName, true, true, 1, 1163, K::All},
        {dcDoublePins, true, true, 1, 1164, K::All},
        {dcNotConnectedPin, false, false, 1, 1716, K::All},
        {dcConnsWireCountGreaterThan, false, true, 1, 4007, K::Standard},
        {dcConnsJumperCountGreaterThan, false, true, 1, 4013, K::Standard},
        {dcConnsOverlappingConnectionPoints, true, true, 1, 4014, K::All},
        {dcConnsNonConductingLine, true, true, 1, 4015, K::All},
        {dcCablesMixedCables, true, true, 2, 4008, K::Standard},
        {dcCablesCableOnJumper, true, false, 2, 4009, K::Standard},
        {dcPLCMissingIOAddress, true, true, 3, 4016, K::Standard},
        {dcPLCMultibleIOAddress, true, false, 3, 4017, K::Standard},
        {dcPLCMissingIOStatustype, false, true, 3, 4018, K::Standard},
        {dcNetRedundantLinks, false, true, 4, 4022, K::All},
        {dcNetBrokenNet, true, true, 4, 4006, K::All},
        {dcParkedLine, true, false, 4, 1168, K::All},
        {dcSignalOnSignal, true, false, 4, 1594, K::Standard},
        {dcMultibleSignalsInNet, true, false, 4, 1166, K::Standard},
        {dcNetUnreachableNet, true, false, 4, 4005, K::Standard},
        {dcOnePointNet, true, false, 4, 1167, K::All},
        {dcWireNoMissing, false, false, 5, 4204, K::Standard},
        {dcWireNoMismatch, false, false, 5, 4205, K::Standard},
        {dcMissingLineName, false, false, 6, 4032, K::All},
        {dcMissingLineArticle, false, false, 6, 4035, K::All},
        {dcMissingLineType, false, false, 6, 4033, K::All},
        {dcMissingLineFunction, false, false, 6, 4034, K::All},
        {dcLineDataMismatch, true, false, 6, 4020, K::Standard},
        {dcMountingMode, false, false, 7, 1472, K::Standard},
        {dcDravo3DNonUniqueName, true, true, 0, 4106, K::Oem1},
        {dcDravo3DCompareDiameter, true, false, 1, 4112, K::Oem1},
    };
    return infos;
}

// Goes by the table alone and not by the OEM type: dcDravo3DNonUniqueName gives true even where it
// is not listed. Whether a row exists is tested separately through ItemOf.
bool CanCheckOnline(TDesignCheckKind AKind)
{
    const TDesignCheckKindInfo* info = InfoOf(AKind);
    return info && info->Online;
}

// Depends on the OEM type through Shown: dcMissingSymbolRefID is among the kinds for the standard
// types but not for OEM type 1.
TDesignCheckKinds ListedErrorKinds()
{
    TDesignCheckKinds kinds;
    for (const TDesignCheckKindInfo& info : DesignCheckKindInfos())
        if (info.Error && Shown(info))
            kinds.Include(info.Kind);
    return kinds;
}

// Only the kinds are replaced by the default; the limits and symbol types stay as Load left them.
TDesignCheckOptions SettingsCheckOptions(TDefsObject& ADefs)
{
    TDesignCheckOptions options;
    options.Load(ADefs);
    const TKvnInitData& key = KvnInitData(kk_CheckOption1);
    // A marker passed as the default value: getting it back means that the settings hold no entry.
    // An entry that is present but empty differs from it, so it is not overridden with the default
    // kinds.
    const String none = QStringLiteral("\x01");
    if (ADefs.ReadValue(QLatin1String(key.Section), QLatin1String(key.Key), none) == none)
        options.CheckKinds = ListedErrorKinds();
    return options;
}

TFormDesignCheckOptions::TFormDesignCheckOptions(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("FormDesignCheckOptions"));
    setWindowTitle(GetLanguageText(txCaption));
    auto* layout = new QVBoxLayout(this);

    ListViewChecks = new QTreeWidget(this);
    ListViewChecks->setObjectName(QStringLiteral("ListViewChecks"));
    ListViewChecks->setColumnCount(3);
    ListViewChecks->setHeaderLabels(
        {GetLanguageText(txCheckColumn), GetLanguageText(txOnlineColumn), QString()});
    ListViewChecks->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListViewChecks->header()->setStretchLastSection(false);
    ListViewChecks->setColumnWidth(1, 45);
    ListViewChecks->setColumnWidth(2, 20);
    ListViewChecks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(ListViewChecks, 1);

    auto* switches = new QHBoxLayout;
    ChkErrors = new QCheckBox(GetLanguageText(txAllErrors), this);
    ChkWarnings = new QCheckBox(GetLanguageText(txAllWarnings), this);
    for (QCheckBox* box : {ChkErrors, ChkWarnings}) {
        // Three states are needed to show a class that is only partly checked. They also change
        // what a click does, which MasterSwitchClick has to even out.
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        switches->addWidget(box);
    }
    ChkErrors->setObjectName(QStringLiteral("ChkErrors"));
    ChkWarnings->setObjectName(QStringLiteral("ChkWarnings"));
    layout->addLayout(switches);

    PanelBottom = new QWidget(this);
    PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
    auto* bottom = new QVBoxLayout(PanelBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    PageControlItemSettings = new QStackedWidget(PanelBottom);
    bottom->addWidget(PageControlItemSettings);
    // Builds one page with a single limit field and stores page and field through the references,
    // so the members are set by the call. The field is disabled and shows 2, the same number
    // FillList writes into the captions of these two kinds.
    const auto limitPage = [this](QWidget*& APage, QLineEdit*& AEdit, Word ALabel,
                                  const char* AName) {
        APage = new QWidget(PageControlItemSettings);
        auto* form = new QFormLayout(APage);
        AEdit = new QLineEdit(QStringLiteral("2"), APage);
        AEdit->setObjectName(QString::fromLatin1(AName));
        AEdit->setEnabled(false);
        form->addRow(GetLanguageText(ALabel) + u':', AEdit);
        PageControlItemSettings->addWidget(APage);
    };
    limitPage(TabMaxWires, LabEditMaxWires, txMaxWires, "LabEditMaxWires");
    limitPage(TabMaxLasker, LabEditMaxJumpers, txMaxJumpers, "LabEditMaxJumpers");
    TabExclSymbolTypes = new QWidget(PageControlItemSettings);
    auto* types = new QHBoxLayout(TabExclSymbolTypes);
    ChkWirenumbers = new QCheckBox(GetLanguageText(txWireNumbers), TabExclSymbolTypes);
    ChkCables = new QCheckBox(GetLanguageText(txCables), TabExclSymbolTypes);
    ChkTerminals = new QCheckBox(GetLanguageText(txTerminals), TabExclSymbolTypes);
    ChkOtherSymbols = new QCheckBox(GetLanguageText(txOtherSymbols), TabExclSymbolTypes);
    for (QCheckBox* box : {ChkWirenumbers, ChkCables, ChkTerminals, ChkOtherSymbols}) {
        types->addWidget(box);
        // Bound to clicked and not to toggled: UpdateSettingsPanel sets these boxes from code, and
        // toggled would write a half-loaded set back into FOptions.
        connect(box, &QCheckBox::clicked, this, [this, box] { SymbolTypeClick(box); });
    }
    PageControlItemSettings->addWidget(TabExclSymbolTypes);
    layout->addWidget(PanelBottom);

    ChkOnlineChecking = new QCheckBox(GetLanguageText(txOnlineChecking), this);
    ChkOnlineChecking->setObjectName(QStringLiteral("ChkOnlineChecking"));
    layout->addWidget(ChkOnlineChecking);
    // Here toggled is wanted, because ShowDesignCheckOptionsDialog sets this box from code and the
    // online column has to follow that as well.
    connect(ChkOnlineChecking, &QCheckBox::toggled, this, [this] { UpdateOnlineColumn(); });

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(GetLanguageText(txOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(GetLanguageText(txCancel), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The list is filled before its signals are connected, so building it reaches no handler.
    FillList();
    connect(ListViewChecks, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* AItem, int AColumn) { ItemChanged(AItem, AColumn); });
    connect(ListViewChecks, &QTreeWidget::currentItemChanged, this,
            [this] { UpdateSettingsPanel(); });
    connect(ChkErrors, &QCheckBox::clicked, this, [this] { MasterSwitchClick(true); });
    connect(ChkWarnings, &QCheckBox::clicked, this, [this] { MasterSwitchClick(false); });
    UpdateSettingsPanel();
    // The box starts unchecked and toggled fires only on a change, so the column has to be hidden
    // once by hand.
    UpdateOnlineColumn();
    resize(440, 560);
}

TFormDesignCheckOptions::~TFormDesignCheckOptions() = default;

// Rebuilds the tree and both parallel vectors together. FDesignChecks[i] is the kind of FItems[i]
// throughout, and ItemOf and the loops over the kinds rely on it. The items belong to the tree;
// FItems only points to them.
void TFormDesignCheckOptions::FillList()
{
    // Setting check states makes the tree emit itemChanged, which ItemChanged ignores while this
    // flag is set.
    FUpdating = true;
    FDesignChecks.clear();
    FItems.clear();
    ListViewChecks->clear();
    // Ordered by group number, as rows of one group need not be adjacent in the table: the Oem1
    // rows at its end join groups 0 and 1.
    std::map<int, QTreeWidgetItem*> groups;
    for (const TDesignCheckKindInfo& info : DesignCheckKindInfos()) {
        if (!Shown(info))
            continue;
        // A reference to the map's slot, which is nullptr on the first row of a group. A header
        // item is therefore made only for groups that have at least one listed kind.
        QTreeWidgetItem*& group = groups[info.Group];
        if (!group) {
            group = new QTreeWidgetItem({GetLanguageText(GroupHeaders[info.Group])});
            // Headers can be neither selected nor checked. They also carry no UserRole value,
            // which is how the handlers tell them from kinds.
            group->setFlags(Qt::ItemIsEnabled);
        }
        String caption = GetLanguageText(info.Caption);
        // The captions of the two limit kinds hold a %d for the limit, filled here with 2 to match
        // the disabled fields on their settings pages.
        if (info.Kind == dcConnsWireCountGreaterThan || info.Kind == dcConnsJumperCountGreaterThan)
            caption = caption.replace(QStringLiteral("%d"), QStringLiteral("2"));
        auto* item = new QTreeWidgetItem(group, {caption});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        // A column without a check state shows no box. Kinds that cannot be checked online
        // therefore have nothing to click there, and OpenGroupsWithChecks can see the difference
        // through CheckStateRole.
        if (info.Online)
            item->setCheckState(1, Qt::Unchecked);
        // Ties the item to its kind for SelectedKind and ItemChanged, which start from an item and
        // not from an index.
        item->setData(0, Qt::UserRole, int(info.Kind));
        FDesignChecks.push_back(info.Kind);
        FItems.push_back(item);
    }
    // Groups in their numbers' order.
    for (auto& [number, group] : groups)
        ListViewChecks->addTopLevelItem(group);
    ListViewChecks->expandAll();
    FUpdating = false;
}

// Gives nullptr for a kind that is not listed for the current OEM type, even if the table has a
// row for it.
QTreeWidgetItem* TFormDesignCheckOptions::ItemOf(TDesignCheckKind AKind) const
{
    for (std::size_t i = 0; i < FDesignChecks.size(); ++i)
        if (FDesignChecks[i] == AKind)
            return FItems[i];
    return nullptr;
}

// AFound is false without a current item and also on a group header. The returned dck_None is only
// a filler then, so callers look at AFound first.
TDesignCheckKind TFormDesignCheckOptions::SelectedKind(bool& AFound) const
{
    const QTreeWidgetItem* current = ListViewChecks->currentItem();
    AFound = current && current->data(0, Qt::UserRole).isValid();
    return AFound ? TDesignCheckKind(current->data(0, Qt::UserRole).toInt()) : dck_None;
}

// Takes over the whole record, including kinds that have no item. Those stay in FOptions untouched
// by any click and come back through DesignCheckOptions.
void TFormDesignCheckOptions::SetDesignCheckOptions(const TDesignCheckOptions& AValue)
{
    FOptions = AValue;
    FUpdating = true;
    for (std::size_t i = 0; i < FDesignChecks.size(); ++i)
        FItems[i]->setCheckState(0, FOptions.CheckKinds.Contains(FDesignChecks[i]) ? Qt::Checked
                                                                                   : Qt::Unchecked);
    FUpdating = false;
    UpdateMasterSwitches();
    UpdateSettingsPanel();
}

// Reads the marks from the tree, as FOptions does not hold them. The kinds of ATarget are replaced
// and not added to, so a kind that is not listed drops out.
void TFormDesignCheckOptions::GetDesignCheckOnlineOptions(TDesignCheckOptions& ATarget) const
{
    TDesignCheckKinds kinds;
    for (TDesignCheckKind kind : FDesignChecks)
        if (ChecksOnline(kind))
            kinds.Include(kind);
    ATarget.CheckKinds = kinds;
}

void TFormDesignCheckOptions::SetDesignCheckOnlineOptions(const TDesignCheckOptions& AValue)
{
    for (TDesignCheckKind kind : FDesignChecks)
        if (CanCheckOnline(kind))
            SetChecksOnline(kind, AValue.CheckKinds.Contains(kind));
    UpdateMasterSwitches();
}

bool TFormDesignCheckOptions::ChecksOnline(TDesignCheckKind AKind) const
{
    const QTreeWidgetItem* item = ItemOf(AKind);
    return item && CanCheckOnline(AKind) && item->checkState(1) == Qt::Checked;
}

// Leaves FUpdating false at its end, so it must not be called from inside another section that
// still needs the flag set.
void TFormDesignCheckOptions::SetChecksOnline(TDesignCheckKind AKind, bool AValue)
{
    QTreeWidgetItem* item = ItemOf(AKind);
    if (!item || !CanCheckOnline(AKind))
        return;
    FUpdating = true;
    item->setCheckState(1, AValue ? Qt::Checked : Qt::Unchecked);
    FUpdating = false;
}

void TFormDesignCheckOptions::ItemChanged(QTreeWidgetItem* AItem, int AColumn)
{
    // Three reasons to do nothing: the change came from code, it concerns the online mark, which
    // FOptions does not keep, or the item is a group header.
    if (FUpdating || AColumn != 0 || !AItem->data(0, Qt::UserRole).isValid())
        return;
    const auto kind = TDesignCheckKind(AItem->data(0, Qt::UserRole).toInt());
    if (AItem->checkState(0) == Qt::Checked)
        FOptions.CheckKinds.Include(kind);
    else
        FOptions.CheckKinds.Exclude(kind);
    UpdateMasterSwitches();
}

// Compares, for each class, the listed kinds with the checked ones: 3 listed and 1 checked gives
// the grayed state. Equality is tested first, so a class with nothing listed shows as checked.
// Setting the state from code emits no clicked signal, so this cannot run back into
// MasterSwitchClick.
void TFormDesignCheckOptions::UpdateMasterSwitches()
{
    for (const bool errors : {true, false}) {
        int listed = 0;
        int checked = 0;
        for (TDesignCheckKind kind : FDesignChecks)
            if (InfoOf(kind)->Error == errors) {
                ++listed;
                checked += FOptions.CheckKinds.Contains(kind) ? 1 : 0;
            }
        QCheckBox* box = errors ? ChkErrors : ChkWarnings;
        box->setCheckState(checked == listed ? Qt::Checked
                           : checked == 0    ? Qt::Unchecked
                                             : Qt::PartiallyChecked);
    }
}

// Qt has already moved the box on when this runs, in the cycle unchecked, grayed, checked. A click
// on an unchecked box thus arrives here as grayed and is pushed on to checked, and a click on a
// checked box arrives as unchecked. The user so sees a plain on and off.
void TFormDesignCheckOptions::MasterSwitchClick(bool AErrors)
{
    QCheckBox* box = AErrors ? ChkErrors : ChkWarnings;
    // A click on a grayed switch checks it.
    if (box->checkState() == Qt::PartiallyChecked)
        box->setCheckState(Qt::Checked);
    const bool on = box->checkState() == Qt::Checked;
    // Without the flag each item would go through ItemChanged and recount the switches in the
    // middle of the loop.
    FUpdating = true;
    for (std::size_t i = 0; i < FDesignChecks.size(); ++i) {
        if (InfoOf(FDesignChecks[i])->Error != AErrors)
            continue;
        FItems[i]->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        if (on)
            FOptions.CheckKinds.Include(FDesignChecks[i]);
        else
            FOptions.CheckKinds.Exclude(FDesignChecks[i]);
    }
    FUpdating = false;
    UpdateMasterSwitches();
}

// Shows the settings page that fits the current item and hides the panel if the kind has none. For
// a symbol-text kind the four boxes are loaded from the bits of its own set, so it must run on
// each change of the current item and after FOptions is replaced.
void TFormDesignCheckOptions::UpdateSettingsPanel()
{
    bool found = false;
    const TDesignCheckKind kind = SelectedKind(found);
    QWidget* page = nullptr;
    if (found && TextTypeOf(kind) >= 0) {
        page = TabExclSymbolTypes;
        const TDCSymbolTypes set = FOptions.MissingSymbolTextSymbolTypes[TextTypeOf(kind)];
        ChkWirenumbers->setChecked(set & dcstWireNumbers);
        ChkCables->setChecked(set & dcstCables);
        ChkTerminals->setChecked(set & dcstTerminals);
        ChkOtherSymbols->setChecked(set & dcstOtherSymbols);
    } else if (found && kind == dcConnsWireCountGreaterThan)
        page = TabMaxWires;
    else if (found && kind == dcConnsJumperCountGreaterThan)
        page = TabMaxLasker;
    if (page)
        PageControlItemSettings->setCurrentWidget(page);
    PanelBottom->setVisible(page != nullptr);
}

void TFormDesignCheckOptions::SymbolTypeClick(QCheckBox* ABox)
{
    // Clearing the last of the four boxes turns it on again, so a click cannot leave a kind
    // without any symbol class. Setting it from code emits no clicked signal, so there is no
    // second pass.
    if (!ChkWirenumbers->isChecked() && !ChkCables->isChecked() && !ChkTerminals->isChecked() &&
        !ChkOtherSymbols->isChecked())
        ABox->setChecked(true);
    bool found = false;
    const TDesignCheckKind kind = SelectedKind(found);
    if (found && TextTypeOf(kind) >= 0) {
        // The set is rebuilt from all four boxes and not toggled bit by bit: with cables and
        // terminals checked it becomes dcstCables | dcstTerminals.
        TDCSymbolTypes set = 0;
        set |= ChkWirenumbers->isChecked() ? dcstWireNumbers : 0;
        set |= ChkCables->isChecked() ? dcstCables : 0;
        set |= ChkTerminals->isChecked() ? dcstTerminals : 0;
        set |= ChkOtherSymbols->isChecked() ? dcstOtherSymbols : 0;
        FOptions.MissingSymbolTextSymbolTypes[TextTypeOf(kind)] = set;
    }
    FOptions.MaxConns = LabEditMaxWires->text().toInt();
    FOptions.MaxJumpers = LabEditMaxJumpers->text().toInt();
}

// Hiding the column keeps its marks. GetDesignCheckOnlineOptions still returns them while online
// checking is off, and they show again when it is turned on.
void TFormDesignCheckOptions::UpdateOnlineColumn()
{
    ListViewChecks->setColumnHidden(1, !ChkOnlineChecking->isChecked());
}

// Leaves open just the groups with a mark in them. Online marks count only while their column is
// visible. Call it after both option sets and ChkOnlineChecking are set, as it reads the items and
// that box.
void TFormDesignCheckOptions::OpenGroupsWithChecks()
{
    for (int g = 0; g < ListViewChecks->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = ListViewChecks->topLevelItem(g);
        bool open = false;
        for (int i = 0; i < group->childCount() && !open; ++i) {
            const QTreeWidgetItem* item = group->child(i);
            open = item->checkState(0) == Qt::Checked ||
                   (ChkOnlineChecking->isChecked() && item->data(1, Qt::CheckStateRole).isValid() &&
                    item->checkState(1) == Qt::Checked);
        }
        group->setExpanded(open);
    }
}

bool ShowDesignCheckOptionsDialog(TDrawing*, TDesignCheckOptions& AOptions,
                                  TDesignCheckOptions& AOnlineOptions, bool& AOnlineOn)
{
    TFormDesignCheckOptions form;
    form.SetDesignCheckOptions(AOptions);
    form.SetDesignCheckOnlineOptions(AOnlineOptions);
    // The box starts from the settings and not from AOnlineOn, which is only written. Without
    // settings it starts off.
    form.ChkOnlineChecking->setChecked(Defs() && Defs()->OnlineDesignCheckOn());
    LoadFormBounds(&form, Bounds());
    form.OpenGroupsWithChecks();
    const bool ok = form.exec() == QDialog::Accepted;
    // Size and place are kept after a cancel too.
    SaveFormBounds(&form, Bounds());
    // Mended: a cancelled dialog left its edits in the caller's records.
    if (ok) {
        AOptions = form.DesignCheckOptions();
        // The copy has to come first: it brings over limits and symbol types, and the next call
        // then replaces only the kinds. The other way round the online kinds would be lost.
        AOnlineOptions = AOptions;
        form.GetDesignCheckOnlineOptions(AOnlineOptions);
        AOnlineOn = form.ChkOnlineChecking->isChecked();
    }
    return ok;
}
