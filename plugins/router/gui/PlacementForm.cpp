/*
 * Runs a dialog that routes wires through a placement model: check boxes become a mask of
 * operating modes, the model works with them, and the outcome appears as a tree of links and a
 * text report. A click on a box goes through GetCheckBoxes, which hands the mask to the model, and
 * then Update, which runs the model and refills report and tree; the order matters because the run
 * uses the modes set last. The constructor builds the widgets, checks the host version, creates
 * the model and reads the settings before the first run, and the destructor writes the settings
 * back. When the start is refused, the model pointer is null and the handlers that need the model
 * do nothing. Tree items carry a node number in a data role, and that number is how a click finds
 * its way back to the model.
 */
#include "plugins/router/gui/PlacementForm.h"

#include "plugins/base/shell/HostVersion.h"

#include "foundation/gui/UiHelpers.h"
#include "main/pointtable/PointTable.h"
#include "platform/rtl/IniFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTextStream>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace router {

using namespace kvn;

namespace {

const char* const PluginVersion = "1.8.1.0";
// The settings file has two sections: this one takes the window geometry, versions, active tab and
// check boxes, the next one the router's margins, sizes, sets and colours.
const char* const SetupSection = "QuillanSetup";
const char* const RouterSection = "RouterIO";
constexpr int FormWidth = 464;
constexpr int FormHeight = 662;
// Native virtual key code of Alt, compared in eventFilter beside Qt::Key_Alt so that either form
// of the key is recognised.
constexpr int VkAlt = 18;
constexpr Integer pf_Normal = 0;
constexpr Integer pt_Schematic = 0;

TPlacementForm::TMessage& MessageHandler()
{
    // Built on the first call and then shared by all forms in the process. While it is empty,
    // ShowMessage falls back to a message box.
    static TPlacementForm::TMessage handler;
    return handler;
}

TPlacementForm::TFileChoice& FileChoice()
{
    // Shared in the same way as the message handler. While it is empty, SaveMemo runs the real
    // file dialog.
    static TPlacementForm::TFileChoice choice;
    return choice;
}

String S(const char* text)
{
    return String::fromLatin1(text);
}

// Images 5 to 11 of the link tree: root, class, trays, obstacles, wire, cable, jumper.
QIcon BaseImage(int index)
{
    // Both tables are indexed by image number minus 5, so they must keep the same length and
    // order. Image 9, the wire, is entry 4 in each.
    static const char* const names[] = {"folder",         "folder-open",   "view-list-tree",
                                        "dialog-warning", "network-wired", "network-connect",
                                        "insert-link"};
    static const QStyle::StandardPixmap fallbacks[] = {
        QStyle::SP_DirIcon,           QStyle::SP_DirOpenIcon, QStyle::SP_FileDialogListView,
        QStyle::SP_MessageBoxWarning, QStyle::SP_ArrowRight,  QStyle::SP_ArrowForward,
        QStyle::SP_CommandLink};
    // Numbers outside 5 to 11 take the nearest end entry, so no index can leave the tables.
    const int k = std::clamp(index - 5, 0, 6);
    // The icon theme is asked first; the style's standard icon stands in when the theme has no
    // icon of that name.
    return QIcon::fromTheme(S(names[k]), QApplication::style()->standardIcon(fallbacks[k]));
}

// Overlays 1 failed, 2 unrouted, 3 edited by the user: a mark in the lower right corner.
QIcon TreeImage(int index, int overlay)
{
    // Without a mark the icon is returned as it is and keeps its sizes. A marked one is drawn into
    // a single 16 by 16 pixmap.
    if (overlay == 0)
        return BaseImage(index);
    QPixmap pixmap = BaseImage(index).pixmap(16, 16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    static const QColor marks[] = {Qt::transparent, QColor(0xD0, 0x20, 0x20),
                                   QColor(0x80, 0x80, 0x80), QColor(0x20, 0x60, 0xD0)};
    painter.setPen(Qt::white);
    painter.setBrush(marks[std::clamp(overlay, 0, 3)]);
    // The circle spans 8.5 to 15.5 both ways, which leaves half a pixel inside the 16 pixel edge
    // for the white outline.
    painter.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    // Painting has to end before the pixmap is handed to the icon, because a pixmap should not be
    // copied while a painter is active on it.
    painter.end();
    return QIcon(pixmap);
}

// Creates an item owned by its parent, so clearing the tree deletes it. LinkTreeClick reads back
// the number stored under NodeDataRole; image and overlay numbers are kept beside the finished
// icon.
QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const String& text, Integer data, int image,
                         int overlay = 0)
{
    auto* item = new QTreeWidgetItem(parent, QStringList{text});
    item->setData(0, NodeDataRole, data);
    item->setData(0, NodeImageRole, image);
    item->setData(0, NodeOverlayRole, overlay);
    item->setIcon(0, TreeImage(image, overlay));
    return item;
}

// Written as "$" and 8 (sets) or 6 (colours) upper-case hexadecimal digits.
void WriteHex(TCustomIniFile& ini, const char* ident, std::uint32_t value, int digits)
{
    // The digit count is a minimum, filled with zeros: 31 with 8 digits becomes "$0000001F". A
    // longer value is not cut, so callers with a limit must mask first.
    ini.WriteString(S(RouterSection), S(ident),
                    QStringLiteral("$") +
                        QStringLiteral("%1").arg(value, digits, 16, QChar(u'0')).toUpper());
}

// Reads a set through the signed ReadInteger. The conversion back to unsigned is modular, so the
// bit pattern survives a negative result: -1 gives a set with all bits on.
Cardinal ReadSet(TCustomIniFile& ini, const char* ident, Cardinal def)
{
    return Cardinal(ini.ReadInteger(S(RouterSection), S(ident), Integer(def)));
}

} // namespace

// Expands %s, %d, %x and %f with optional flags, width and precision, taking the arguments from
// left to right. For example "%05d" with 42 gives "00042", and "%8.2f" with 12.5 gives three
// spaces and "12.50".
String FormatRouterText(const String& format, const QVariantList& args)
{
    String result;
    int next = 0;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != u'%') {
            result += c;
            continue;
        }
        int j = i + 1;
        String flags;
        // Zeros directly after the percent sign are flags, not width digits. In "%08x" the 0 is a
        // flag and the width is 8, while "%10d" stops this loop at the 1 and keeps its width of
        // 10.
        while (j < format.size() && (format.at(j) == u'-' || format.at(j) == u'0'))
            flags += format.at(j++);
        int width = 0;
        while (j < format.size() && format.at(j).isDigit())
            width = std::min(width * 10 + format.at(j++).digitValue(), 64);
        // Stays -1 when no point is given. A point without digits, as in "%.f", means precision 0.
        int precision = -1;
        if (j < format.size() && format.at(j) == u'.') {
            precision = 0;
            ++j;
            while (j < format.size() && format.at(j).isDigit())
                precision = std::min(precision * 10 + format.at(j++).digitValue(), 20);
        }
        // A specifier cut off by the end of the text is copied from its percent sign onward, and
        // the loop ends.
        if (j >= format.size()) {
            result += format.mid(i);
            break;
        }
        const QChar conversion = format.at(j).toLower();
        String piece;
        // When the arguments run out, the invalid variant yields an empty piece, which is still
        // padded to the width below.
        const QVariant arg = next < args.size() ? args.at(next) : QVariant();
        if (conversion == u's') {
            // For text the precision is a maximum length: "%.3s" with "cable" gives "cab".
            piece = arg.toString();
            if (precision >= 0)
                piece = piece.left(precision);
        } else if (conversion == u'd') {
            piece = arg.isValid() ? String::number(arg.toLongLong()) : String();
        } else if (conversion == u'x') {
            piece = arg.isValid() ? String::number(arg.toLongLong(), 16).toUpper() : String();
        } else if (conversion == u'f') {
            // Two decimals are used when the text names no precision.
            piece = arg.isValid()
                        ? String::number(arg.toDouble(), 'f', precision < 0 ? 2 : precision)
                        : String();
        } else {
            // "%%" and anything unknown stand as written.
            result += conversion == u'%' ? String(u'%') : format.mid(i, j - i + 1);
            // Steps past the specifier without advancing the argument index, so in "100%% %d" the
            // first argument still belongs to %d.
            i = j;
            continue;
        }
        ++next;
        if (piece.size() < width) {
            // A minus sign wins over a zero flag, since zeros on the right would change a number.
            // Text is padded with spaces whatever the flags say.
            const bool left = flags.contains(u'-');
            const QChar fill = !left && flags.contains(u'0') && conversion != u's' ? u'0' : u' ';
            piece = left ? piece.leftJustified(width, fill) : piece.rightJustified(width, fill);
        }
        result += piece;
        i = j;
    }
    return result;
}

// The constructor passes an empty string here when the host does not answer IApp. The number 17
// also stands in the refusal message there, so the two must change together.
bool RouterHostVersionAccepted(const String& version)
{
    return VersionAtLeast(version, QStringLiteral("17"));
}

// Rebuilds the whole tree from the model's current classes and links. Item numbers are a base plus
// a position in those lists, so the tree has to be rebuilt whenever the lists change, as Update
// does.
void UpdateLinkTree(TPlacementWithGraphics& problem, QTreeWidget* view, const TRouterText& text)
{
    const TOperatingModes modes = problem.OperatingModes();
    const bool trays = modes.Contains(omUseTrays);
    // The tray and obstacle nodes show line counts, so the page is read beforehand if either mode
    // is on.
    const bool obstacles = modes.Contains(omAvoidObstacles);
    if (trays || obstacles)
        problem.ReadPageForPass();
    // Stops repainting while the items are replaced one by one; it is switched on again after the
    // last node. The clear that follows deletes the old items, so pointers to them must not be
    // kept.
    view->setUpdatesEnabled(false);
    view->clear();
    auto* root = new QTreeWidgetItem(view, QStringList{text(800)});
    root->setData(0, NodeDataRole, RootNode);
    root->setData(0, NodeImageRole, 5);
    root->setData(0, NodeOverlayRole, 0);
    root->setIcon(0, TreeImage(5, 0));
    const VirIdov::TStringList2& classes = problem.LinkClasses();
    const TLayoutLinks& links = problem.LayoutPageLinks();
    for (Integer i = 0; i < classes.Count(); ++i) {
        const String name = classes.Strings(i);
        // The raw class name is only a placeholder, as the final caption needs counts that are
        // known after the loop over the links.
        QTreeWidgetItem* node = AddNode(root, name, TPlacementWithGraphics::ClassNode + i, 6);
        if (trays)
            AddNode(node, FormatRouterText(text(810), {problem.ClassLineCount(name, true)}),
                    TPlacementWithGraphics::TrayNode + i, 7);
        if (obstacles)
            AddNode(node, FormatRouterText(text(820), {problem.ClassLineCount(name, false)}),
                    TPlacementWithGraphics::ObstacleNode + i, 8);
        int routed = 0;
        int failed = 0;
        int unrouted = 0;
        double total = 0;
        // Each class scans the full link list, so j is the link's position in LayoutPageLinks and
        // not its rank within the class. LinkNode + j relies on that.
        for (std::size_t j = 0; j < links.size(); ++j) {
            const TLayoutLink& link = links[j];
            // Class names are compared without regard to case, and a link whose class is not in
            // the list gets no node.
            if (link.LinkClass.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            // The cable flag is tested before the jumper flag, so a link with both gets the cable
            // image; one with neither is shown as a wire.
            const int image = (link.Flags & lfCable) ? 10 : (link.Flags & lfJumper) ? 11 : 9;
            String caption = link.LinkDescr;
            int overlay = 0;
            switch (link.Status) {
            case TLinkStatus::lsUnrouted:
                overlay = 2;
                ++unrouted;
                break;
            case TLinkStatus::lsRouted:
                // Only routed links show a length, and only their lengths enter the class total.
                caption = FormatRouterText(text(830), {link.LinkDescr, link.WireLength});
                ++routed;
                total += link.WireLength;
                break;
            case TLinkStatus::lsFailed:
                overlay = 1;
                ++failed;
                break;
            case TLinkStatus::lsUserModified:
                // Links edited by the user enter none of the three counters, so a class can have
                // more link nodes than its caption adds up to: two routed and one edited read as
                // 2, 0, 0.
                overlay = 3;
                break;
            }
            AddNode(node, caption, TPlacementWithGraphics::LinkNode + Integer(j), image, overlay);
        }
        // The argument order is fixed by the placeholders in text 850: name, routed, failed,
        // unrouted, total length. Text 840 stands in for an empty class name.
        node->setText(0, FormatRouterText(text(850), {name.isEmpty() ? text(840) : name, routed,
                                                      failed, unrouted, total}));
    }
    view->expandAll();
    view->setUpdatesEnabled(true);
}

TPlacementForm::TPlacementForm(QWidget* parent, KvnPtr<IKvnApplication> application,
                               TRouterText text)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      FApplication(std::move(application)), FText(std::move(text))
{
    setObjectName(QStringLiteral("PlacementForm"));
    // Comes before the steps that can fail, because the later ones fill these widgets and
    // ShowMessage uses the form as its parent.
    BuildControls();
    try {
        // An older host may lack what the model asks of it: refused before anything is read.
        const KvnPtr<IApp> old = FApplication.Query<IApp>();
        String version;
        if (old)
            safe::IApp(old).GetProgramVersion(version);
        if (!RouterHostVersionAccepted(version))
            throw EPlacement(QStringLiteral("Requires Korvane version 17"));
        PlacementProblem = std::make_unique<TPlacementWithGraphics>(FApplication.Get(), FText);
        PlacementProblem->SetMessageHandler(
            [this](const String& message) { ShowMessage(message); });
        // Starting place at the right edge, 60 pixels down: a 1920 pixel screen and a 480 pixel
        // form give x = 1430. ReadSettings uses it as the default when the file holds no position.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().width() - width() - 10, 60);
        setWindowIcon(BaseImage(5));
        SetTexts();
        try {
            ReadSettings();
        } catch (const Exception&) {
            // A damaged settings file leaves the defaults.
        }
        EnableCheckBoxes();
        // From here on clicks on the boxes take effect. The calls that follow make the first run
        // with the settings just read.
        FFormCreated = true;
        GetCheckBoxes();
        Update();
    } catch (const EPlacement& e) {
        // Dropping the model turns Update and the tree clicks into no-ops and keeps the destructor
        // from writing settings.
        PlacementProblem.reset();
        ShowMessage(e.Message());
        // The call is queued because the dialog is still under construction and its event loop has
        // not started. It closes the form once events are processed.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

TPlacementForm::~TPlacementForm()
{
    // Settings are saved only when a model exists, since WriteSettings reads from it. Exceptions
    // are caught here because one that left a destructor would end the program.
    if (PlacementProblem) {
        try {
            WriteSettings();
        } catch (const Exception&) {
            // An unwritable settings file loses only the settings.
        }
    }
}

void TPlacementForm::SetMessageHandler(TMessage message)
{
    // Replaces the handler for all forms, not just one; an empty function brings the message box
    // back.
    MessageHandler() = std::move(message);
}

void TPlacementForm::SetFileChoice(TFileChoice choice)
{
    FileChoice() = std::move(choice);
}

void TPlacementForm::ShowMessage(const String& text) const
{
    // The cast is needed because QMessageBox wants a non-const parent while this method is const.
    if (MessageHandler())
        MessageHandler()(text);
    else
        QMessageBox::warning(const_cast<TPlacementForm*>(this), windowTitle(), text);
}

void TPlacementForm::BuildControls()
{
    // The minimum size set next is larger, so the form starts at 480 by 700 until ReadSettings
    // applies a stored size.
    resize(FormWidth, FormHeight);
    setMinimumSize(480, 700);
    auto* layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl, 1);

    // The page is created without a parent; addTab later gives it to the tab widget, which then
    // owns it.
    WiresTabSheet = new QWidget;
    WiresTabSheet->setObjectName(QStringLiteral("WiresTabSheet"));
    auto* wires = new QVBoxLayout(WiresTabSheet);
    LinkTreeView = new QTreeWidget(WiresTabSheet);
    LinkTreeView->setObjectName(QStringLiteral("LinkTreeView"));
    LinkTreeView->setHeaderHidden(true);
    LinkTreeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LinkTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets eventFilter see the release of Alt while the tree has the focus.
    LinkTreeView->installEventFilter(this);
    wires->addWidget(LinkTreeView);
    PageControl->addTab(WiresTabSheet, S("Wires"));
    connect(LinkTreeView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { LinkTreeClick(item); });

    SettingsTabSheet = new QWidget;
    SettingsTabSheet->setObjectName(QStringLiteral("SettingsTabSheet"));
    auto* settings = new QHBoxLayout(SettingsTabSheet);
    auto* boxes = new QVBoxLayout;
    settings->addLayout(boxes);
    // Sets the member through the reference and also returns the box, so it can be created and
    // placed in one expression. The layout that takes it gives it its parent.
    const auto box = [this](QCheckBox*& target, const char* name, const char* caption) {
        target = new QCheckBox(S(caption));
        target->setObjectName(S(name));
        // The clicked signal is used because setChecked does not emit it. Loading the settings
        // therefore does not start a routing run for each box.
        connect(target, &QCheckBox::clicked, this, [this] { GenericCheckBoxClick(); });
        return target;
    };
    // Indents by 18 pixels a level, so level 2 is 36. The levels mirror EnableCheckBoxes: an
    // indented box depends on a less indented one above it.
    const auto indented = [](QWidget* widget, int level) {
        auto* row = new QHBoxLayout;
        row->addSpacing(18 * level);
        row->addWidget(widget);
        return row;
    };
    ScopeGroupBox = new QGroupBox(S("Scope"));
    ScopeGroupBox->setObjectName(QStringLiteral("ScopeGroupBox"));
    auto* scope = new QVBoxLayout(ScopeGroupBox);
    scope->addWidget(box(WiresCheckBox, "WiresCheckBox", "&Wires"));
    scope->addWidget(box(CablesCheckBox, "CablesCheckBox", "&Cables"));
    scope->addWidget(box(JumpersCheckBox, "JumpersCheckBox", "&Jumpers"));
    boxes->addWidget(ScopeGroupBox);
    boxes->addWidget(box(MissingPinsCheckBox, "MissingPinsCheckBox", "Add &Missing Pins"));
    boxes->addWidget(box(AutorouteCheckBox, "AutorouteCheckBox", "&Autoroute"));
    boxes->addLayout(indented(box(ObstaclesCheckBox, "ObstaclesCheckBox", "Avoid &Obstacles"), 1));
    boxes->addLayout(
        indented(box(AvoidSymbolsCheckBox, "AvoidSymbolsCheckBox", "Avoid S&ymbols"), 1));
    boxes->addLayout(indented(box(UseTraysCheckBox, "UseTraysCheckBox", "Use &Trays"), 1));
    boxes->addLayout(indented(box(PreferAxesCheckBox, "PreferAxesCheckBox", "Prefer Ax&es"), 2));
    boxes->addLayout(
        indented(box(DiagramColorsCheckBox, "DiagramColorsCheckBox", "Dia&gram Colors"), 1));
    boxes->addLayout(indented(box(ExceptBlackCheckBox, "ExceptBlackCheckBox", "Except &Black"), 2));
    boxes->addWidget(box(CrossPageLinksCheckBox, "CrossPageLinksCheckBox", "Cross Page &Links"));
    boxes->addLayout(
        indented(box(ExcludeTerminalsCheckBox, "ExcludeTerminalsCheckBox", "No Term&inals"), 1));
    boxes->addWidget(box(ShowAirLinksCheckBox, "ShowAirLinksCheckBox", "&Show Air Links"));
    boxes->addWidget(
        box(ShowForceVectorsCheckBox, "ShowForceVectorsCheckBox", "Show &Force Vectors"));
    boxes->addLayout(indented(box(NormalizedCheckBox, "NormalizedCheckBox", "&Normalized"), 1));
    boxes->addWidget(
        box(ShowPinVerticalsCheckBox, "ShowPinVerticalsCheckBox", "Show Pin &Verticals"));
    boxes->addStretch(1);
    Memo1 = new QPlainTextEdit(SettingsTabSheet);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Mouse events of a scrolling text widget arrive at its viewport, so the filter must sit there
    // to see the double click.
    Memo1->viewport()->installEventFilter(this);
    settings->addWidget(Memo1, 1);
    PageControl->addTab(SettingsTabSheet, S("Settings"));

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](QPushButton*& target, const char* name,
                                        const char* caption) {
        target = new QPushButton(S(caption), this);
        target->setObjectName(S(name));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press
        // one of them.
        target->setAutoDefault(false);
        buttons->addWidget(target);
    };
    button(RerouteButton, "RerouteButton", "&Reroute Modified Wires");
    button(ClearHighlightButton, "ClearHighlightButton", "Clear &Highlight");
    button(ClearAllButton, "ClearAllButton", "Clear All and E&xit");
    layout->addLayout(buttons);
    connect(RerouteButton, &QPushButton::clicked, this, [this] {
        if (!PlacementProblem)
            return;
        // Erasing comes first, so the run that follows works on the page without those wires and
        // with the current box states.
        PlacementProblem->EraseUserModifiedWires();
        GetCheckBoxes();
        Update();
    });
    connect(ClearHighlightButton, &QPushButton::clicked, this, [this] {
        const safe::IKvnDocument document(safe::IKvnApplication(FApplication).Get_ActiveDocument());
        // Works without a model too. A drawing that lacks this interface is only redrawn.
        if (const KvnPtr<IKvnDrawing3> drawing = document.Get_Drawing().Query<IKvnDrawing3>())
            safe::IKvnDrawing3(drawing).ResetHighlighting();
        safe::IKvnApplication(FApplication).Redraw();
    });
    connect(ClearAllButton, &QPushButton::clicked, this, [this] {
        if (PlacementProblem)
            PlacementProblem->EraseAllAndRedraw();
        close();
    });
}

// Replaces the built-in English captions by numbered texts. A control's tooltip has its caption
// number plus 9, so the Wires box uses 310 and 319, and new numbers must leave that slot free.
void TPlacementForm::SetTexts()
{
    struct TCaption {
        QWidget* Control;
        int Number;
    };
    const TCaption captions[] = {{ScopeGroupBox, 300},          {WiresCheckBox, 310},
                                 {CablesCheckBox, 320},         {JumpersCheckBox, 330},
                                 {MissingPinsCheckBox, 340},    {AutorouteCheckBox, 350},
                                 {ObstaclesCheckBox, 360},      {AvoidSymbolsCheckBox, 370},
                                 {UseTraysCheckBox, 380},       {PreferAxesCheckBox, 390},
                                 {DiagramColorsCheckBox, 400},  {ExceptBlackCheckBox, 410},
                                 {CrossPageLinksCheckBox, 420}, {ExcludeTerminalsCheckBox, 430},
                                 {ShowAirLinksCheckBox, 440},   {ShowForceVectorsCheckBox, 450},
                                 {NormalizedCheckBox, 460},     {ShowPinVerticalsCheckBox, 470},
                                 {RerouteButton, 600},          {ClearHighlightButton, 610},
                                 {ClearAllButton, 620}};
    // A text the library lacks keeps the English caption.
    const auto take = [this](int number, const String& current) {
        const String text = FText(number);
        return text.isEmpty() ? current : text;
    };
    setWindowTitle(take(0, windowTitle()));
    for (const TCaption& c : captions) {
        // Group boxes have a title and buttons a text, hence the two casts; check boxes and push
        // buttons both count as QAbstractButton.
        if (auto* group = qobject_cast<QGroupBox*>(c.Control))
            group->setTitle(take(c.Number, group->title()));
        else if (auto* button = qobject_cast<QAbstractButton*>(c.Control))
            button->setText(take(c.Number, button->text()));
        // Tooltips have no fallback: an absent text leaves the control without one.
        c.Control->setToolTip(FText(c.Number + 9));
    }
    const std::pair<QWidget*, int> tabs[] = {{WiresTabSheet, 100}, {SettingsTabSheet, 110}};
    for (const auto& [sheet, number] : tabs) {
        // The tab is looked up by its page widget, so the captions stay right if the tabs are
        // reordered.
        const int index = PageControl->indexOf(sheet);
        PageControl->setTabText(index, take(number, PageControl->tabText(index)));
        PageControl->setTabToolTip(index, FText(number + 9));
    }
}

// The order is a contract: GetCheckBoxes turns entry k into bit k, so Wires is 1, Autoroute 16 and
// Use Trays 128. It differs from the order on screen. Moving an entry changes the modes sent to
// the model, while the settings file goes by the key names and is not affected.
std::vector<std::pair<QCheckBox*, const char*>> TPlacementForm::ModeBoxes() const
{
    return {{WiresCheckBox, "IncludeWires"},
            {CablesCheckBox, "IncludeCables"},
            {JumpersCheckBox, "IncludeJumpers"},
            {MissingPinsCheckBox, "AddMissingPins"},
            {AutorouteCheckBox, "Autoroute"},
            {ObstaclesCheckBox, "AvoidObstacles"},
            {AvoidSymbolsCheckBox, "AvoidSymbols"},
            {UseTraysCheckBox, "UseTrays"},
            {PreferAxesCheckBox, "PreferAxes"},
            {DiagramColorsCheckBox, "DiagramColors"},
            {ExceptBlackCheckBox, "ExceptBlack"},
            {ShowAirLinksCheckBox, "ShowAirLinks"},
            {ShowPinVerticalsCheckBox, "ShowPinVerticals"},
            {CrossPageLinksCheckBox, "CrossPageLinks"},
            {ExcludeTerminalsCheckBox, "ExcludeTerminals"},
            {ShowForceVectorsCheckBox, "ShowForceVectors"},
            {NormalizedCheckBox, "Normalized"}};
}

void TPlacementForm::GenericCheckBoxClick()
{
    // Ignores clicks until the constructor has finished its setup.
    if (!FFormCreated)
        return;
    GetCheckBoxes();
    Update();
}

// Greys out the boxes whose master is off. The tick itself is left alone, and GetCheckBoxes still
// sets the bit of a box that is ticked but disabled.
void TPlacementForm::EnableCheckBoxes()
{
    const bool autoroute = AutorouteCheckBox->isChecked();
    for (QCheckBox* b :
         {ObstaclesCheckBox, AvoidSymbolsCheckBox, UseTraysCheckBox, DiagramColorsCheckBox})
        b->setEnabled(autoroute);
    // Reads the enabled state set just above, so it has to follow that loop: with Autoroute off,
    // Prefer Axes is disabled even if Use Trays is ticked.
    PreferAxesCheckBox->setEnabled(UseTraysCheckBox->isEnabled() && UseTraysCheckBox->isChecked());
    ExceptBlackCheckBox->setEnabled(DiagramColorsCheckBox->isEnabled() &&
                                    DiagramColorsCheckBox->isChecked());
    // The test for a model lets this method be called before one exists or after it was dropped.
    ShowPinVerticalsCheckBox->setEnabled(
        PlacementProblem && TPlacementProblem::IsIsometricPage(PlacementProblem->LayoutPage()));
    ExcludeTerminalsCheckBox->setEnabled(CrossPageLinksCheckBox->isChecked());
    NormalizedCheckBox->setEnabled(ShowForceVectorsCheckBox->isChecked());
}

void TPlacementForm::GetCheckBoxes()
{
    EnableCheckBoxes();
    if (!PlacementProblem)
        return;
    const auto boxes = ModeBoxes();
    // Clears just the bits that have a box, here the lowest 17, and keeps higher modes as the
    // model holds them. With only Wires and Autoroute ticked, 1 + 16 = 17 is added. The shift
    // limits the list to fewer than 32 boxes.
    std::uint32_t mask = PlacementProblem->OperatingModes().Mask() & ~((1u << boxes.size()) - 1);
    for (std::size_t bit = 0; bit < boxes.size(); ++bit)
        if (boxes[bit].first->isChecked())
            mask |= 1u << bit;
    PlacementProblem->SetOperatingModes(TOperatingModes::FromMask(mask));
}

// The model runs first because the report and the tree both show its results.
void TPlacementForm::Update()
{
    if (!PlacementProblem)
        return;
    PlacementProblem->Update();
    ShowRouterInfo();
    UpdateLinkTree(*PlacementProblem, LinkTreeView, FText);
}

void TPlacementForm::ShowRouterInfo()
{
    if (!PlacementProblem)
        return;
    const TPlacementWithGraphics& p = *PlacementProblem;
    const safe::IKvnDocument document(safe::IKvnApplication(FApplication).Get_ActiveDocument());
    const String linklist = VirIdov::TPointTable::GetVersion();
    const TTimeStamps& t = p.TimeStamps();
    // Time stamps are in milliseconds: 1234 becomes "1.234".
    const auto seconds = [](std::int64_t ms) { return String::number(double(ms) / 1000, 'f', 3); };
    QStringList lines;
    // Most timings are the difference of two stamps, but po_T100 and po_T200 are printed directly
    // as durations. Texts 720 and 730 share one line of the report, as do 770 and 780.
    lines << QStringLiteral("Mechanical Layout Router version %1").arg(S(PluginVersion))
          << QStringLiteral("Linklist version %1").arg(linklist)
          << FormatRouterText(FText(700), {document.Get_FileName()})
          << FormatRouterText(FText(710), {safe::IKvnPage(p.LayoutPage()).Get_PageNumber()})
          << FormatRouterText(FText(720), {qlonglong(p.InitialSymbols().size())}) +
                 FormatRouterText(FText(730), {qlonglong(p.LayoutPageLinks().size())})
          << FormatRouterText(FText(740), {p.AirLengthE() / 1000})
          << FormatRouterText(FText(750), {p.AirLengthM() / 1000})
          << FormatRouterText(FText(760), {p.WireLength() / 1000})
          << FormatRouterText(FText(770), {p.FailureCount()}) +
                 FormatRouterText(FText(780), {qlonglong(p.CrossPageLinks().size())})
          // A page that routes nothing says what it lacks.
          << p.RoutingHints() << String()
          << QStringLiteral("Linklist (complete) = %1 s").arg(seconds(t.po_T016 - t.po_T012))
          << QStringLiteral("GetLayoutPageSymbols = %1 s").arg(seconds(t.po_T020 - t.po_T010))
          << QStringLiteral("GetLayoutPageLinks = %1 s").arg(seconds(t.po_T040 - t.po_T030))
          << QStringLiteral("GetLinkClasses = %1 s").arg(seconds(t.po_T050 - t.po_T040))
          << QStringLiteral("GetObstaclesAndTrays = %1 s").arg(seconds(t.po_T100))
          << QStringLiteral("TCabinetRouter = %1 s").arg(seconds(t.po_T200))
          << QStringLiteral("Max. router grid nodes = %1").arg(p.MaxNodeCount());
    Memo1->setPlainText(lines.join(u'\n'));
}

void TPlacementForm::ShowPage(Integer index)
{
    const safe::IKvnDocument document(safe::IKvnApplication(FApplication).Get_ActiveDocument());
    const KvnPtr<IKvnPage> active = document.Get_ActivePage();
    // Leaves a page that is already active untouched, so the user's zoom is not reset by each
    // click in the tree.
    if (active && safe::IKvnPage(active).Get_PageIndex() == index)
        return;
    const safe::IKvnPages pages(safe::IKvnDrawing(document.Get_Drawing()).Get_Pages());
    // An index outside the document's pages is ignored without a message.
    if (index < 0 || index >= pages.Get_Count())
        return;
    document.Set_ActivePage(pages.Get_Item(index));
    safe::IKvnApplication(FApplication).ZoomAll();
    safe::IKvnApplication(FApplication).Redraw();
}

// Finds the first normal schematic page, in document order, that has highlighted objects. The
// index is written only on success, so the caller's value survives a false result.
bool TPlacementForm::FindHighlightedPage(Integer& index) const
{
    const safe::IKvnDocument document(safe::IKvnApplication(FApplication).Get_ActiveDocument());
    const safe::IKvnPages pages(safe::IKvnDrawing(document.Get_Drawing()).Get_Pages());
    for (Integer k = 0; k < pages.Get_Count(); ++k) {
        const KvnPtr<IKvnPage> page = pages.Get_Item(k);
        const safe::IKvnPage p(page);
        if (p.Get_PageFunction() != pf_Normal || p.Get_PageType() != pt_Schematic)
            continue;
        // A page that does not offer this interface cannot be counted and is passed over.
        const KvnPtr<IKvnPage3> counted = page.Query<IKvnPage3>();
        if (counted && safe::IKvnPage3(counted).Get_HighlightedObjectsCount(1, 6) > 0) {
            index = k;
            return true;
        }
    }
    return false;
}

// Highlights what the item stands for and then shows a page: the model's own page, or with Alt
// held the first schematic page that has a highlight.
void TPlacementForm::LinkTreeClick(QTreeWidgetItem* item)
{
    if (!item || !PlacementProblem)
        return;
    const QVariant node = item->data(0, NodeDataRole);
    if (!node.isValid())
        return;
    // Highlighting must come before the page search below, which looks for its result. Ctrl is
    // passed on as the second argument.
    PlacementProblem->HighlightIndex(Integer(node.toInt()), IsCtrlDown());
    Integer page = PlacementProblem->PageIndex();
    // With Alt held and nothing highlighted on a schematic page, the current page stays as it is.
    if (IsAltDown() && !FindHighlightedPage(page))
        return;
    ShowPage(page);
}

bool TPlacementForm::eventFilter(QObject* watched, QEvent* event)
{
    // Releasing Alt returns to the model's page, so an Alt click is a brief look at the schematic.
    // The event is not consumed and still reaches the tree.
    if (watched == LinkTreeView && event->type() == QEvent::KeyRelease && PlacementProblem) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt || key->nativeVirtualKey() == VkAlt)
            ShowPage(PlacementProblem->PageIndex());
    } else if (Memo1 && watched == Memo1->viewport() &&
               event->type() == QEvent::MouseButtonDblClick) {
        SaveMemo(Memo1, "[%1].autorouter.txt");
        // Consumes the double click, so the memo does not also select a word.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

String TPlacementForm::MemoFileName(const char* suffixFormat) const
{
    const safe::IKvnDocument document(safe::IKvnApplication(FApplication).Get_ActiveDocument());
    const QFileInfo file(document.Get_FileName());
    // Only the last extension is dropped: "/p/plant.v2.abc" on page index 3 gives
    // "/p/plant.v2[3].autorouter.txt".
    const String base = file.path() + u'/' + file.completeBaseName();
    // Only the suffix goes through arg, so a "%1" in the path stays as it is. Without a model the
    // index is -1.
    return base + S(suffixFormat).arg(PlacementProblem ? PlacementProblem->PageIndex() : -1);
}

void TPlacementForm::SaveMemo(QPlainTextEdit* memo, const char* suffixFormat)
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(QStringLiteral("Text File (*.txt)"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(MemoFileName(suffixFormat));
    String chosen;
    // An installed chooser receives the prepared dialog and replaces its execution. An empty
    // answer counts as cancelled, just like a closed dialog.
    if (FileChoice())
        chosen = FileChoice()(dialog);
    else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chosen = dialog.selectedFiles().first();
    if (chosen.isEmpty())
        return;
    QFile out(chosen);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        ShowMessage(QStringLiteral("Cannot write \"%1\": %2").arg(chosen, out.errorString()));
        return;
    }
    // Declared after the file, so it is destroyed first and flushes its buffer while the file is
    // still open.
    QTextStream stream(&out);
    stream << memo->toPlainText() << u'\n';
}

void TPlacementForm::ReadSettings()
{
    String folder;
    if (const KvnPtr<IKvnApplicationPreferences> preferences =
            safe::IKvnApplication(FApplication).Get_Preferences())
        folder = safe::IKvnApplicationPreferences(preferences).Get_LibraryFolder(-2);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    // Setting this name is what allows WriteSettings to save later. If the host fails before this
    // point, it stays empty and nothing is written. Without a library folder the name is relative.
    FIniFileName = folder + QStringLiteral("Quillan.ini");
    TIniFile ini(FIniFileName);
    const String setup = S(SetupSection);
    // The size is applied before the position, because the limits below depend on the final width
    // and height.
    resize(ini.ReadInteger(setup, QStringLiteral("MainFormWidth"), width()),
           ini.ReadInteger(setup, QStringLiteral("MainFormHeight"), height()));
    // Without a primary screen the window's own size stands in, and the limits below then put the
    // form at 0, 0.
    QSize screen(width(), height());
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry().size();
    const int x = ini.ReadInteger(setup, QStringLiteral("MainFormPosX"), this->x());
    const int y = ini.ReadInteger(setup, QStringLiteral("MainFormPosY"), this->y());
    // Keeps the form on the primary screen: a stored x of 3000 with a 1920 pixel screen and a 480
    // pixel form becomes 1440. The inner max keeps the upper bound from going below 0, which
    // std::clamp does not allow, when the form is larger than the screen.
    move(std::clamp(x, 0, std::max(0, screen.width() - width())),
         std::clamp(y, 0, std::max(0, screen.height() - height())));
    // With two tabs the default of 3 is limited to 1, so the Settings tab opens when nothing is
    // stored.
    PageControl->setCurrentIndex(std::clamp(ini.ReadInteger(setup, QStringLiteral("ActivePage"), 3),
                                            0, PageControl->count() - 1));
    // Boxes that start unticked when the file has no entry for them; the others in ModeBoxes start
    // ticked.
    const QCheckBox* const offByDefault[] = {JumpersCheckBox, AvoidSymbolsCheckBox,
                                             ShowPinVerticalsCheckBox};
    for (const auto& [b, key] : ModeBoxes()) {
        const bool def = std::find(std::begin(offByDefault), std::end(offByDefault), b) ==
                         std::end(offByDefault);
        b->setChecked(ini.ReadBool(setup, S(key), def));
    }
    if (!PlacementProblem)
        return;
    // A reference into the model, so the values take effect in place. Each current value is also
    // the default for its key, and a missing entry changes nothing.
    TRouterSettings& s = PlacementProblem->Settings();
    const String io = S(RouterSection);
    s.TrayStyles = ReadSet(ini, "TrayStyles", s.TrayStyles);
    s.TrayColors = ReadSet(ini, "TrayColors", s.TrayColors);
    s.ObstStyles = ReadSet(ini, "ObstStyles", s.ObstStyles);
    s.ObstColors = ReadSet(ini, "ObstColors", s.ObstColors);
    // The keys must match those in WriteSettings, where the same values are split into decimal
    // numbers and hexadecimal colours.
    const std::pair<Integer*, const char*> values[] = {
        {&s.ObstacleMargin, "ObstacleMargin"}, {&s.SymbolMargin, "SymbolMargin"},
        {&s.TrayMargin, "TrayMargin"},         {&s.WireThickness, "WireThickness"},
        {&s.AirLinkWidth, "AirLinkWidth"},     {&s.ArrowWidth, "ArrowWidth"},
        {&s.ArrowLength, "ArrowLength"},       {&s.AirLinkWColor, "AirLinkWColor"},
        {&s.AirLinkCColor, "AirLinkCColor"},   {&s.AirLinkJColor, "AirLinkJColor"},
        {&s.WireColor, "WireColor"},           {&s.CableCoreColor, "CableCoreColor"},
        {&s.JumperColor, "JumperColor"},       {&s.FailureColor, "FailureColor"},
        {&s.UnroutedColor, "UnroutedColor"},   {&s.ArrowColor, "ArrowColor"}};
    for (const auto& [value, key] : values)
        *value = ini.ReadInteger(io, S(key), *value);
}

// Needs a model, since it reads the router settings from it; the destructor checks that before
// calling.
void TPlacementForm::WriteSettings()
{
    if (FIniFileName.isEmpty())
        return;
    TIniFile ini(FIniFileName);
    const String setup = S(SetupSection);
    ini.WriteString(setup, QStringLiteral("DllVersion"), S(PluginVersion));
    ini.WriteString(setup, QStringLiteral("LinklistVersion"), VirIdov::TPointTable::GetVersion());
    ini.WriteInteger(setup, QStringLiteral("MainFormPosX"), x());
    ini.WriteInteger(setup, QStringLiteral("MainFormPosY"), y());
    ini.WriteInteger(setup, QStringLiteral("MainFormWidth"), width());
    ini.WriteInteger(setup, QStringLiteral("MainFormHeight"), height());
    ini.WriteInteger(setup, QStringLiteral("ActivePage"), PageControl->currentIndex());
    for (const auto& [b, key] : ModeBoxes())
        ini.WriteBool(setup, S(key), b->isChecked());
    const TRouterSettings& s = PlacementProblem->Settings();
    // The four sets are written with 8 digits to hold 32 bits, and ReadSet takes them in again.
    WriteHex(ini, "TrayStyles", s.TrayStyles, 8);
    WriteHex(ini, "TrayColors", s.TrayColors, 8);
    WriteHex(ini, "ObstStyles", s.ObstStyles, 8);
    WriteHex(ini, "ObstColors", s.ObstColors, 8);
    const String io = S(RouterSection);
    const std::pair<Integer, const char*> values[] = {
        {s.ObstacleMargin, "ObstacleMargin"}, {s.SymbolMargin, "SymbolMargin"},
        {s.TrayMargin, "TrayMargin"},         {s.WireThickness, "WireThickness"},
        {s.AirLinkWidth, "AirLinkWidth"},     {s.ArrowWidth, "ArrowWidth"},
        {s.ArrowLength, "ArrowLength"}};
    for (const auto& [value, key] : values)
        ini.WriteInteger(io, S(key), value);
    const std::pair<Integer, const char*> colours[] = {
        {s.AirLinkWColor, "AirLinkWColor"},   {s.AirLinkCColor, "AirLinkCColor"},
        {s.AirLinkJColor, "AirLinkJColor"},   {s.WireColor, "WireColor"},
        {s.CableCoreColor, "CableCoreColor"}, {s.JumperColor, "JumperColor"},
        {s.FailureColor, "FailureColor"},     {s.UnroutedColor, "UnroutedColor"},
        {s.ArrowColor, "ArrowColor"}};
    // The mask keeps the lower 24 bits, so a colour fits its six digits: 0x01D02020 is written as
    // "$D02020".
    for (const auto& [value, key] : colours)
        WriteHex(ini, key, std::uint32_t(value) & 0xFFFFFFu, 6);
}

} // namespace router
