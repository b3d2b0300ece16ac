/*
 * Runs the tracer's tool window, which turns clicks in the host's drawing into highlighted links
 * or nets and lets the user step through the pages holding them. Host messages arrive through the
 * window link in HostMessage, go to FSession, which keeps the netlist and the page map, and come
 * back as refreshed buttons, labels and tree. The constructor builds the widgets and loads the
 * settings, the first show registers with the host, and closing withdraws the listeners and saves
 * the settings. Work that calls the host from a handler goes through Guarded, where a standard
 * exception ends in a message and a closed window.
 */
#include "plugins/nettracer/gui/FormTravine.h"

#include "plugins/base/ToolUtil.h"
#include "plugins/base/shell/PluginWindowLink.h"

#include "libraries/automation/abi/AllSafe.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace kvn;
using namespace nettracer;

namespace {

// Registration hands these numbers to the host together with the window token, and HostMessage
// switches on them when they come back. They must stay distinct, or the cases there would clash.
constexpr std::uint32_t MsgProject = 1025;
constexpr std::uint32_t MsgPageChanged = 1026;
constexpr std::uint32_t MsgDrawingChanged = 1027;
constexpr std::uint32_t MsgSelectionChanged = 1028;
constexpr std::uint32_t MsgClosed = 1031;
constexpr std::uint32_t MsgActivated = 1032;
constexpr std::uint32_t MsgClick = 1034;

// Size of the collapsed window. MoreButtonClick uses the width as both minimum and maximum, so a
// collapsed window cannot be widened by dragging.
constexpr int CompactHeight = 258;
constexpr int CompactWidth = 160;
constexpr int ButtonSize = 39;

// Item slot that holds the address of a node's netlist element; it lies in the range Qt leaves to
// applications.
const int DataRole = Qt::UserRole + 1;

// The step buttons' arrows, drawn here; the disabled copies come from QIcon::Disabled.
QIcon StepIcon(TStep step)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 96, 176));
    p.setPen(Qt::NoPen);
    // Direction and bar are chosen separately. Last, for example, points right with its tip at x =
    // 22 and gets a bar starting at x = 24; First mirrors this with the tip at 10 and the bar at
    // 5.
    const bool left = step == TStep::First || step == TStep::Prev;
    const bool bar = step == TStep::First || step == TStep::Last;
    QPainterPath arrow;
    if (left) {
        arrow.moveTo(24, 6);
        arrow.lineTo(10, 16);
        arrow.lineTo(24, 26);
    } else {
        arrow.moveTo(8, 6);
        arrow.lineTo(22, 16);
        arrow.lineTo(8, 26);
    }
    arrow.closeSubpath();
    p.drawPath(arrow);
    if (bar)
        p.drawRect(left ? QRect(5, 6, 3, 20) : QRect(24, 6, 3, 20));
    return QIcon(pixmap);
}

// A tree picture: a coloured mark with the letter of its kind, overlays painted in a corner.
QIcon TreeIcon(int image, int overlay)
{
    struct TPicture {
        int Image;
        QColor Colour;
        char Letter;
    };
    static const TPicture pictures[] = {{TreeImage::BusBar, QColor(128, 64, 0), 'B'},
                                        {TreeImage::Cable, QColor(0, 128, 128), 'C'},
                                        {TreeImage::JumperLink, QColor(160, 0, 160), 'J'},
                                        {TreeImage::WireNumber, QColor(96, 96, 0), '#'},
                                        {TreeImage::Link, QColor(96, 96, 96), 'L'},
                                        {TreeImage::LinksRoot, QColor(0, 0, 160), 'L'},
                                        {TreeImage::Net, QColor(0, 128, 0), 'N'},
                                        {TreeImage::NetsRoot, QColor(0, 0, 160), 'N'},
                                        {TreeImage::Pin, QColor(176, 0, 0), 'P'},
                                        {TreeImage::Terminal, QColor(208, 96, 0), 'X'},
                                        {TreeImage::WireLink, QColor(0, 96, 176), 'W'}};
    // An image number missing from the table still gets a picture, a grey mark with a question
    // mark.
    QColor colour(64, 64, 64);
    char letter = '?';
    for (const TPicture& picture : pictures) {
        if (picture.Image == image) {
            colour = picture.Colour;
            letter = picture.Letter;
        }
    }
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QLatin1Char(letter)));
    // Zero means no overlay. Overlay1 gives a yellow dot, any other value a white one.
    if (overlay != 0) {
        p.setBrush(overlay == TreeImage::Overlay1 ? QColor(255, 200, 0) : QColor(255, 255, 255));
        p.setPen(Qt::black);
        p.drawEllipse(QRectF(9.5, 9.5, 6, 6));
    }
    return QIcon(pixmap);
}

// Label colours: red = dropped, green = current.
void SetLabelColour(QLabel* label, Qt::GlobalColor colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Uses the available area, so space reserved by the desktop, such as a task bar, does not count as
// a place for the window.
QList<QRect> ScreenRects()
{
    QList<QRect> rects;
    for (const QScreen* screen : QGuiApplication::screens())
        rects << screen->availableGeometry();
    return rects;
}

// Position in the same screens() order that ScreenRects follows, because both results go to
// BoundsOnScreen together. Changing the order in one of them would make the fallback pick the
// wrong screen.
int PrimaryIndex()
{
    return int(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
}

} // namespace

// The session is created from the member FApplication, since the parameter has already been moved
// from. FApplication therefore has to be declared before FSession in the class. The texts come
// after BuildLayout because they are set on the widgets it creates.
TTravineForm::TTravineForm(QWidget* parent, KvnPtr<IKvnApplication> application, TLanguage language)
    : QWidget(parent), FApplication(std::move(application)), FLanguage(std::move(language)),
      FSession(std::make_unique<TTracerSession>(FApplication.Get()))
{
    setObjectName(QStringLiteral("TravineForm"));
    // FOld stays null when the host does not offer this interface. The window still opens then,
    // but RegisterWithHost stops early and neither clicks nor document events are requested.
    FOld = FApplication.Query<IApp>();
    if (FOld) {
        const safe::IApp old(FOld);
        old.SetOleProject(old.GetActiveProject());
    }
    BuildLayout();
    ApplyLanguageTexts();
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    // QRect::right() is the last pixel inside the rectangle, hence the + 1. On a screen 1280 wide
    // the left edge is 1279 + 1 - 170 = 1110, which leaves 10 pixels beside the 160 wide window.
    const QRect place =
        BoundsOnScreen(QRect(screen.right() + 1 - 170, 60, CompactWidth, CompactHeight),
                       ScreenRects(), PrimaryIndex());
    setGeometry(place);
    // Stored before LoadSettings so that an INI file without the section keeps this position
    // instead of replacing it.
    FSettings.FormPosX = place.left();
    FSettings.FormPosY = place.top();
    try {
        LoadSettings();
    } catch (...) {
        // A settings file that cannot be read leaves the defaults.
    }
    UpdateStatistics();
}

TTravineForm::~TTravineForm() = default;

// Creates the widgets without captions; ApplyLanguageTexts fills those in. The signals are
// connected here, before LoadSettings sets the boxes, so it matters which signal is used: clicked
// reports user actions, while toggled also fires when code changes the state.
void TTravineForm::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* tools = new QHBoxLayout;
    const char* names[] = {"FirstToolButton", "PrevToolButton", "NextToolButton", "LastToolButton"};
    // The index doubles as a TStep value for the icon and the click, and UpdateStepButtons relies
    // on the same order: First, Prev, Next, Last.
    for (int i = 0; i < 4; ++i) {
        FStep[i] = new QToolButton(this);
        FStep[i]->setObjectName(QString::fromLatin1(names[i]));
        FStep[i]->setIcon(StepIcon(TStep(i)));
        FStep[i]->setIconSize(QSize(24, 24));
        FStep[i]->setFixedSize(ButtonSize, ButtonSize - 1);
        connect(FStep[i], &QToolButton::clicked, this, [this, i] { StepClick(TStep(i)); });
        tools->addWidget(FStep[i]);
    }
    tools->addStretch();
    layout->addLayout(tools);

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("SelectionModeRadioGroup"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(4, 2, 4, 2);
    for (int i = 0; i < 3; ++i) {
        FMode[i] = new QRadioButton(group);
        FMode[i]->setObjectName(QStringLiteral("SelectionMode%1").arg(i));
        connect(FMode[i], &QRadioButton::clicked, this, [this, i] { SelectionModeClick(i); });
        groupLayout->addWidget(FMode[i]);
    }
    FMode[0]->setChecked(true);
    layout->addWidget(group);

    auto check = [this, layout](const char* name) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
        return box;
    };
    FThroughTerminals = check("ThroughTerminalsCheckBox");
    FThroughBusbars = check("ThroughBusbarsCheckBox");
    FAdditive = check("AdditiveSelectionCheckBox");
    FInvert = check("InvertSelectionCheckBox");
    connect(FThroughTerminals, &QCheckBox::clicked, this, [this] { ThroughMetapinsClick(); });
    connect(FThroughBusbars, &QCheckBox::clicked, this, [this] { ThroughMetapinsClick(); });
    // These two options just need storing, so toggled writes them straight to the session. The
    // through-boxes above use clicked because their handler may also refresh the tree, which must
    // not happen while settings are loading.
    connect(FAdditive, &QCheckBox::toggled, this,
            [this](bool on) { FSession->Options().AdditiveSelection = on; });
    connect(FInvert, &QCheckBox::toggled, this,
            [this](bool on) { FSession->Options().InvertSelection = on; });

    auto* buttons = new QHBoxLayout;
    FClear = new QPushButton(this);
    FClear->setObjectName(QStringLiteral("ClearSelectionButton"));
    connect(FClear, &QPushButton::clicked, this, [this] { ClearSelectionButtonClick(); });
    FExit = new QPushButton(this);
    FExit->setObjectName(QStringLiteral("ExitButton"));
    FExit->hide();
    connect(FExit, &QPushButton::clicked, this, &QWidget::close);
    FMore = new QPushButton(this);
    FMore->setObjectName(QStringLiteral("MoreButton"));
    connect(FMore, &QPushButton::clicked, this, [this] { Guarded([this] { MoreButtonClick(); }); });
    buttons->addWidget(FClear);
    buttons->addWidget(FMore);
    layout->addLayout(buttons);

    FCountLabel = new QLabel(this);
    FCountLabel->setObjectName(QStringLiteral("po_CntLabel"));
    FNetlistLabel = new QLabel(this);
    FNetlistLabel->setObjectName(QStringLiteral("po_NLLabel"));
    FPageMapLabel = new QLabel(this);
    FPageMapLabel->setObjectName(QStringLiteral("po_PMLabel"));
    FStatistics = new QLabel(this);
    FStatistics->setObjectName(QStringLiteral("po_Label"));
    // Hidden labels take no room in the layout. UpdateStatistics decides later whether they show.
    for (QLabel* label : {FStatistics, FCountLabel, FNetlistLabel, FPageMapLabel}) {
        label->hide();
        layout->addWidget(label);
    }

    FTree = new QTreeWidget(this);
    FTree->setObjectName(QStringLiteral("NetTreeView"));
    FTree->setHeaderHidden(true);
    FTree->setIndentation(19);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->hide();
    connect(FTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { Guarded([this, item] { NetTreeViewClick(item); }); });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this,
            [this] { Guarded([this] { NetTreeViewDblClick(); }); });
    // The stretch factor gives the tree the spare height once the window is expanded.
    layout->addWidget(FTree, 1);
}

// Looks up texts by number and falls back to the built-in English when there is no language
// function or it returns an empty text. MoreButtonClick calls it again, because the caption of
// that button depends on FExpanded.
void TTravineForm::ApplyLanguageTexts()
{
    auto text = [this](Word id, const char* fallback) {
        const String t = FLanguage ? FLanguage(id) : String();
        return t.isEmpty() ? QString::fromUtf8(fallback) : t;
    };
    setWindowTitle(text(0, "Travine"));
    const Word hints[] = {19, 29, 39, 49};
    for (int i = 0; i < 4; ++i)
        FStep[i]->setToolTip(text(hints[i], ""));
    FMode[0]->parentWidget()->setToolTip(text(59, ""));
    // The group box is not kept in a member, so it is reached as the parent of a radio button. The
    // cast holds as long as BuildLayout creates the buttons inside that QGroupBox.
    static_cast<QGroupBox*>(FMode[0]->parentWidget())->setTitle(text(50, " &Select "));
    FMode[0]->setText(text(51, "&Links"));
    FMode[1]->setText(text(52, "&Nets"));
    FMode[2]->setText(text(53, "Selection &Disabled"));
    FThroughTerminals->setText(text(60, "Through &Terminals"));
    FThroughTerminals->setToolTip(text(69, ""));
    FThroughBusbars->setText(text(70, "Through &Busbars"));
    FThroughBusbars->setToolTip(text(79, ""));
    FAdditive->setText(text(80, "&Additive Selection"));
    FAdditive->setToolTip(text(89, ""));
    FInvert->setText(text(90, "&Inverting Selection"));
    FInvert->setToolTip(text(99, ""));
    FClear->setText(text(100, "&Clear"));
    FClear->setToolTip(text(109, ""));
    FExit->setText(text(110, "E&xit"));
    FExit->setToolTip(text(119, ""));
    FMore->setText(text(FExpanded ? 121 : 120, FExpanded ? "L&ess" : "Mor&e"));
    FMore->setToolTip(text(129, ""));
}

// Reads the INI file and brings window, widgets and session options to the saved state. The order
// counts: the position has to be set before expanding, since MoreButtonClick keeps the current top
// left corner and takes its size from FSettings.
void TTravineForm::LoadSettings()
{
    const String folder =
        safe::IKvnApplicationPreferences(safe::IKvnApplication(FApplication).Get_Preferences())
            .Get_LibraryFolder(-2);
    // Set only after the host has supplied the folder. If that call throws, the name stays empty
    // and SaveSettings writes nothing.
    FIniFileName = QDir(folder).filePath(QString::fromLatin1(SettingsFile));
    TMemIniFile ini(FIniFileName);
    ReadSettings(ini, FSettings);
    setGeometry(
        BoundsOnScreen(QRect(FSettings.FormPosX, FSettings.FormPosY, CompactWidth, CompactHeight),
                       ScreenRects(), PrimaryIndex()));
    // MoreButtonClick is a toggle, so it may run here only for a saved expanded state; the window
    // is still collapsed at this point.
    if (FSettings.ExpandedForm)
        MoreButtonClick();
    // The value indexes three radio buttons, so a number edited by hand must not get through: 7
    // becomes 2 and -4 becomes 0.
    const int mode = std::clamp<Integer>(FSettings.SelectionMode, 0, 2);
    FMode[mode]->setChecked(true);
    FThroughTerminals->setChecked(FSettings.ThroughTerminals);
    FThroughBusbars->setChecked(FSettings.ThroughBusbars);
    FAdditive->setChecked(FSettings.AdditiveSelection);
    FInvert->setChecked(FSettings.InvertSelection);
    // Calling setChecked does not emit clicked, so mode and through-options would never reach the
    // session without this copy.
    TTravineSettings& options = FSession->Options();
    options.SelectionMode = mode;
    options.ThroughTerminals = FSettings.ThroughTerminals;
    options.ThroughBusbars = FSettings.ThroughBusbars;
    options.AdditiveSelection = FSettings.AdditiveSelection;
    options.InvertSelection = FSettings.InvertSelection;
    UpdateMetapinOptions();
}

void TTravineForm::SaveSettings()
{
    if (FIniFileName.isEmpty())
        return;
    // The size is taken from the window only while it is expanded. When it is collapsed, FSettings
    // already holds the last expanded size from MoreButtonClick, and the compact size must not
    // overwrite it.
    if (FExpanded) {
        FSettings.FormWidth = width();
        FSettings.FormHeight = height();
    }
    FSettings.FormPosX = x();
    FSettings.FormPosY = y();
    FSettings.ExpandedForm = FExpanded;
    const TTravineSettings& options = FSession->Options();
    FSettings.SelectionMode = options.SelectionMode;
    FSettings.ThroughTerminals = FThroughTerminals->isChecked();
    FSettings.ThroughBusbars = FThroughBusbars->isChecked();
    FSettings.AdditiveSelection = FAdditive->isChecked();
    FSettings.InvertSelection = FInvert->isChecked();
    TMemIniFile ini(FIniFileName);
    WriteSettings(ini, FSettings);
}

// Number by which the host addresses this window. Zero means there is no link, and the
// registration code treats it as not registered.
std::uint32_t TTravineForm::Token() const
{
    const TPluginWindowLink* link = TPluginWindowLink::Of(this);
    return link ? link->Token() : 0;
}

void TTravineForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown many times, but a second registration would connect HostMessage twice
    // and handle each message twice. The flag is set before the work, so a failed attempt is not
    // repeated either.
    if (FRegistered)
        return;
    FRegistered = true;
    Guarded([this] {
        if (TPluginWindowLink* link = TPluginWindowLink::Of(this)) {
            // Connected before RegisterWithHost, so that a message sent during registration
            // already finds its handler.
            connect(link, &TPluginWindowLink::HostMessage, this,
                    [this](std::uint32_t msg, qint64 wParam, qint64 lParam) {
                        HostMessage(msg, wParam, lParam);
                    });
        }
        RegisterWithHost();
        UpdateStepButtons();
    });
}

void TTravineForm::RegisterWithHost()
{
    // The token is kept so that closeEvent withdraws exactly what was registered here, even if the
    // link is gone by then.
    FRegisteredToken = Token();
    if (!FOld || FRegisteredToken == 0)
        return;
    const safe::IApp old(FOld);
    old.SendOnSelection(std::int32_t(FRegisteredToken), std::int32_t(MsgClick));
    const safe::IKvnApplication application(FApplication);
    // Makes sure a document exists before the loop below attaches listeners to those that are
    // open.
    if (!application.Get_ActiveDocument())
        safe::IKvnDocuments(application.Get_Documents()).Add(String(), String());
    const safe::IKvnDocuments documents(application.Get_Documents());
    const Integer count = documents.Get_Count();
    for (Integer i = 0; i < count; ++i)
        AddDocumentListeners(documents.Item(i));
    // Documents that turn up later are covered by this message: HostMessage answers MsgProject by
    // attaching listeners to the active document.
    old.SendOnProject(std::int32_t(FRegisteredToken), std::int32_t(MsgProject));
}

void TTravineForm::AddDocumentListeners(const KvnPtr<IKvnDocument>& document)
{
    // The active document passed in by HostMessage can be null, which is simply skipped.
    if (!document || FRegisteredToken == 0)
        return;
    const KvnPtr<IUnknownK> drawing(safe::IKvnDocument(document).Get_Drawing());
    const struct {
        const char* Event;
        std::uint32_t Msg;
    } events[] = {{"PageChanged", MsgPageChanged},
                  {"DrawingChanged", MsgDrawingChanged},
                  {"SelectionChanged", MsgSelectionChanged},
                  {"Closed", MsgClosed},
                  {"Activated", MsgActivated}};
    // The drawing is called by method name, with event name, token and message number as
    // arguments. If the call is not handled, the exception reaches Guarded through either caller
    // and closes the window, rather than leaving it open without updates.
    for (const auto& e : events) {
        bool handled = false;
        ByName(drawing, "AddEventListenerWM",
               QVariant(QVariantList{QString::fromLatin1(e.Event), qint64(FRegisteredToken),
                                     qint64(e.Msg)}),
               handled);
        if (!handled)
            throw Exception(QStringLiteral("Not implemented"));
    }
}

// Counterpart of AddDocumentListeners. One call per document is enough because the token alone is
// passed, without event names.
void TTravineForm::RemoveDocumentListeners()
{
    if (FRegisteredToken == 0)
        return;
    const safe::IKvnDocuments documents(safe::IKvnApplication(FApplication).Get_Documents());
    const Integer count = documents.Get_Count();
    for (Integer i = 0; i < count; ++i) {
        bool handled = false;
        ByName(KvnPtr<IUnknownK>(safe::IKvnDocument(documents.Item(i)).Get_Drawing()),
               "RemoveEventListenersWM", QVariant(qint64(FRegisteredToken)), handled);
        if (!handled)
            throw Exception(QStringLiteral("Not implemented"));
    }
}

void TTravineForm::closeEvent(QCloseEvent* event)
{
    // Set first: HostMessage drops whatever arrives while the steps below run, and Guarded stays
    // silent instead of opening a message during the shutdown.
    FClosing = true;
    // Each step on its own: a failure does not keep the next from running.
    auto step = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    step([this] {
        // Same call as in RegisterWithHost, with 0 in place of MsgClick. It comes first so that
        // the click source is dealt with before the session data is dropped.
        if (FOld && FRegisteredToken != 0)
            safe::IApp(FOld).SendOnSelection(std::int32_t(FRegisteredToken), 0);
    });
    step([this] { RemoveDocumentListeners(); });
    step([this] {
        FSession->DiscardNetlist();
        FSession->DiscardPageMap();
    });
    step([this] { SaveSettings(); });
    QWidget::closeEvent(event);
}

// Common frame for handlers that may throw, since an exception must not travel through Qt's event
// loop. The first failure shows its message and closes the window; later ones are swallowed
// because FClosing is set.
void TTravineForm::Guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        if (FClosing)
            return;
        // Must precede the dialog. Events are still processed while it is open, and without the
        // flag a further host message could fail too and open a second dialog.
        FClosing = true;
        ToolMessageDlg(QString::fromUtf8(e.what()), windowTitle(), TToolDialogType::Error, 0,
                       QMessageBox::Ok, QMessageBox::Ok);
        close();
    }
}

// Each message drops just the data it makes outdated, and UpdateStepButtons then works from what
// is left. The last parameter carries nothing this window needs.
void TTravineForm::HostMessage(std::uint32_t msg, qint64 wParam, qint64)
{
    if (FClosing)
        return;
    Guarded([this, msg, wParam] {
        switch (msg) {
        case MsgClick: {
            // The counter label changes with each click message, but tree and statistics are
            // refreshed only if the click led to a trace.
            const TTracerSession::TClick result = FSession->OnHostClick(wParam);
            FCountLabel->setText(QStringLiteral("click messages = %1").arg(FSession->ClickCount()));
            if (result == TTracerSession::TClick::Traced)
                AfterTrace();
            break;
        }
        case MsgProject:
            AddDocumentListeners(safe::IKvnApplication(FApplication).Get_ActiveDocument());
            break;
        case MsgPageChanged:
            // Turning a page leaves the set of highlighted pages as it is, so the page map is kept
            // and just the position within it is evaluated again.
            UpdateStepButtons();
            break;
        case MsgDrawingChanged:
        case MsgClosed:
        case MsgActivated:
            // After these events both netlist and page map may describe a drawing that has changed
            // or is no longer active.
            DiscardNetlist();
            FSession->DiscardPageMap();
            UpdateStepButtons();
            break;
        case MsgSelectionChanged:
            // A new selection changes which pages are highlighted but not the connections, so the
            // netlist survives and a change of mode can still reuse it.
            FSession->DiscardPageMap();
            UpdateStepButtons();
            break;
        default:
            break;
        }
    });
}

// Refreshes the display after a trace or a changed option. The statistics come last because they
// print the two durations measured here. A collapsed window skips the tree, which is why its time
// is then close to zero.
void TTravineForm::AfterTrace()
{
    QElapsedTimer timer;
    timer.start();
    if (FExpanded)
        BuildNetTree();
    // Nanoseconds to seconds: 25,000,000 ns becomes 0.025, matching the three decimals shown.
    FTreeSeconds = double(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    UpdateStepButtons();
    FButtonSeconds = double(timer.nsecsElapsed()) / 1e9;
    UpdateStatistics();
}

// Drops the netlist but leaves the old tree readable in the disabled text colour. BuildNetTree
// resets the palette once there is a new one.
void TTravineForm::DiscardNetlist()
{
    FSession->DiscardNetlist();
    SetLabelColour(FNetlistLabel, Qt::red);
    // The tree no longer matches the drawing.
    QPalette palette = FTree->palette();
    palette.setColor(QPalette::Text, palette.color(QPalette::Disabled, QPalette::Text));
    FTree->setPalette(palette);
}

void TTravineForm::UpdateStepButtons()
{
    // The default value has all four buttons off and stays in force when no document is active.
    TStepButtons buttons;
    if (safe::IKvnApplication(FApplication).Get_ActiveDocument()) {
        // Has to be read before CurrentStepButtons, which creates the page map on demand. The time
        // is shown only when the map was really computed; otherwise the label would report the
        // near-zero time of a lookup.
        const bool built = FSession->HasPageMap();
        QElapsedTimer timer;
        timer.start();
        buttons = FSession->CurrentStepButtons();
        if (!built) {
            FPageMapLabel->setText(Format(QStringLiteral("PM computation = %0.3f s"),
                                          {double(timer.nsecsElapsed()) / 1e9}));
        }
    }
    SetLabelColour(FPageMapLabel, FSession->HasPageMap() ? Qt::darkGreen : Qt::red);
    FStep[0]->setEnabled(buttons.First);
    FStep[1]->setEnabled(buttons.Prev);
    FStep[2]->setEnabled(buttons.Next);
    FStep[3]->setEnabled(buttons.Last);
}

// The through-options count in nets mode alone. Disabling the boxes keeps their check marks, so
// they return unchanged with the mode.
void TTravineForm::UpdateMetapinOptions()
{
    const bool nets = FSession->NetsMode();
    FThroughTerminals->setEnabled(nets);
    FThroughBusbars->setEnabled(nets);
}

void TTravineForm::UpdateStatistics()
{
    const TTraceTimes& t = FSession->Times();
    const VirIdov::TPointTable* table = FSession->Table();
    // Before the first trace the label shows the versions.
    if (!table) {
        FStatistics->setText(QString::fromLatin1(DllVersion) + QLatin1Char('\n') +
                             VirIdov::TPointTable::GetVersion());
    } else {
        // The arguments must follow the placeholders in order: seven times in seconds, then five
        // whole numbers.
        FStatistics->setText(Format(
            QStringLiteral("%0.3f s (retrieving data)\r\n%0.3f s (creating TPointTable)\r\n%0.3f s "
                           "(adding metaedges)\r\n%0.3f s (computing netlist)\r\n%0.3f s "
                           "(orange-selecting)\r\n%0.3f s (updating the net tree)\r\n%0.3f s "
                           "(en-/disabling buttons)\r\n%d / %d (MP / MC count)\r\n%d / %d (MP / "
                           "MC tests)\r\n%d po_GsfhCount"),
            {t.Retrieving, t.CreatingTable, t.AddingMetaedges, t.ComputingNetlist, t.Highlighting,
             FTreeSeconds, FButtonSeconds, table->MetapinCount(), table->MetaedgeCount(),
             FSession->IsMPCount(), FSession->IsMCCount(), Integer(0)}));
    }
    SetLabelColour(FNetlistLabel, table ? Qt::darkGreen : Qt::red);
    // Sum of the four stages that lead to the netlist; highlighting is left out. For example,
    // 0.100 + 0.020 + 0.005 + 0.075 shows as 0.200 s.
    FNetlistLabel->setText(
        Format(QStringLiteral("NL computation = %0.3f s"),
               {t.Retrieving + t.CreatingTable + t.AddingMetaedges + t.ComputingNetlist}));
    const bool visible = FSettings.MessagesVisible;
    for (QLabel* label : {FStatistics, FCountLabel, FNetlistLabel, FPageMapLabel})
        label->setVisible(visible);
}

void TTravineForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Ctrl+double-click on the expanded window shows or hides the statistics.
    if (FExpanded && (event->modifiers() & Qt::ControlModifier)) {
        FSettings.MessagesVisible = !FSettings.MessagesVisible;
        UpdateStatistics();
    }
    QWidget::mouseDoubleClickEvent(event);
}

// Switches between compact and expanded window while the top left corner stays put, except where
// the larger window has to be moved to fit the screen.
void TTravineForm::MoreButtonClick()
{
    FExpanded = !FExpanded;
    const QPoint at = pos();
    if (FExpanded) {
        // The limits are changed before the geometry because Qt clamps setGeometry to them. With
        // the compact maximum still in place the window would stay 160 wide.
        setMinimumSize(240, 500);
        setMaximumSize(600, QWIDGETSIZE_MAX);
        FTree->show();
        setGeometry(BoundsOnScreen(QRect(at, QSize(FSettings.FormWidth, FSettings.FormHeight)),
                                   ScreenRects(), PrimaryIndex()));
    } else {
        // Remembered before the tree is hidden and the window shrinks, so that the next expansion
        // and SaveSettings get the size the user chose.
        FSettings.FormWidth = width();
        FSettings.FormHeight = height();
        FTree->hide();
        // Lowering the minimum first is what allows shrinking: the expanded minimum of 240 x 500
        // would block 160 x 258.
        setMinimumSize(CompactWidth, CompactHeight);
        setMaximumSize(CompactWidth, QWIDGETSIZE_MAX);
        setGeometry(QRect(at, QSize(CompactWidth, CompactHeight)));
    }
    ApplyLanguageTexts();
}

void TTravineForm::StepClick(TStep step)
{
    Guarded([this, step] {
        FSession->Step(step);
        UpdateStepButtons();
    });
}

void TTravineForm::ClearSelectionButtonClick()
{
    Guarded([this] {
        FSession->ClearHighlighting();
        // The old map still lists the pages highlighted before, so it has to go before the buttons
        // are updated, or they would offer steps to pages with nothing on them.
        FSession->DiscardPageMap();
        UpdateStepButtons();
        safe::IKvnApplication(FApplication).Redraw();
    });
}

void TTravineForm::SelectionModeClick(int mode)
{
    Guarded([this, mode] {
        FSession->SetMode(mode);
        UpdateMetapinOptions();
        // With a netlist at hand the new mode shows at once, without another click in the drawing.
        // Otherwise it just waits in the session for the next trace.
        if (FSession->HasNetlist())
            AfterTrace();
    });
}

void TTravineForm::ThroughMetapinsClick()
{
    Guarded([this] {
        // Both boxes are passed together, whichever was clicked, so the session gets the complete
        // pair.
        FSession->SetMetapinOptions(FThroughTerminals->isChecked(), FThroughBusbars->isChecked());
        if (FSession->HasNetlist())
            AfterTrace();
    });
}

namespace {

// Copies a node and its subtree into tree items. A child created with its parent item attaches
// itself there and is owned by it. The element address is stored as a plain number and gives no
// ownership, so it is good only as long as the netlist it points into.
void AddItems(const TTreeNode& node, QTreeWidgetItem* item)
{
    item->setText(0, node.Text);
    item->setIcon(0, TreeIcon(node.Image, node.Overlay));
    item->setData(0, DataRole, QVariant::fromValue(reinterpret_cast<quintptr>(node.Data)));
    for (const TTreeNode& child : node.Children)
        AddItems(child, new QTreeWidgetItem(item));
}

} // namespace

void TTravineForm::BuildNetTree()
{
    TKvnTreeHost host(FApplication.Get(), FLanguage);
    // The plain tree is finished before the widget is touched, so an exception here leaves the old
    // display intact. The namespace is needed because the bare name would find this member
    // function, which takes no arguments.
    const TTreeNode root =
        nettracer::BuildNetTree(host, FSession->Netlist(), FSession->Pairs(), FSession->NetsMode());
    // Painting is held back while the items are replaced, which avoids flicker and repeated layout
    // work on large nets.
    FTree->setUpdatesEnabled(false);
    FTree->clear();
    FTree->setPalette(QPalette());
    AddItems(root, new QTreeWidgetItem(FTree));
    FTree->expandAll();
    FTree->setUpdatesEnabled(true);
}

void TTravineForm::NetTreeViewClick(QTreeWidgetItem* item)
{
    // A greyed tree stays clickable after its netlist was dropped. This check keeps the addresses
    // stored in its items from being used then.
    if (!item || !FSession->HasNetlist())
        return;
    const auto* element =
        reinterpret_cast<const VirIdov::TLinkElement*>(item->data(0, DataRole).value<quintptr>());
    FSession->GotoElement(element);
}

namespace {

void TreeText(const QTreeWidgetItem* item, TTreeNode& node)
{
    node.Text = item->text(0);
    // Sized once before the recursion, so the references handed down to the children are not
    // invalidated by a growing vector. Only texts are copied; pictures and element addresses play
    // no part in the saved file.
    node.Children.resize(std::size_t(item->childCount()));
    for (int i = 0; i < item->childCount(); ++i)
        TreeText(item->child(i), node.Children[std::size_t(i)]);
}

} // namespace

// Saves what the tree currently displays, not the session's netlist, so an outdated tree can be
// saved as well. An empty tree returns false without a message, a failed write returns false after
// showing the error.
bool TTravineForm::SaveTree(const String& fileName)
{
    if (FTree->topLevelItemCount() == 0)
        return false;
    TTreeNode root;
    TreeText(FTree->topLevelItem(0), root);
    String error;
    if (!WriteTreeText(root, fileName, error)) {
        ToolMessageDlg(error, windowTitle(), TToolDialogType::Error, 0, QMessageBox::Ok,
                       QMessageBox::Ok);
        return false;
    }
    return true;
}

void TTravineForm::NetTreeViewDblClick()
{
    // The signal carries no modifier keys, so the current keyboard state is asked. Without Ctrl a
    // double-click does nothing here.
    if (!(QApplication::keyboardModifiers() & Qt::ControlModifier))
        return;
    const String proposed =
        TreeFileName(safe::IKvnDocument(safe::IKvnApplication(FApplication).Get_ActiveDocument())
                         .Get_FileName());
    const String file = QFileDialog::getSaveFileName(this, String(), proposed);
    // Cancelling the dialog returns an empty name, and nothing is written.
    if (!file.isEmpty())
        SaveTree(file);
}
