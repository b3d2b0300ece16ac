/*
 * Lets the user pick one character from a font's full grid or from a row of earlier choices, and
 * returns it, or 0 when the dialog is not accepted. ShowInsertSymbolDialog turns the caller's text
 * of hex codes into the box row, runs the form and writes the updated row back to the same text.
 * Both grids, the code field and the shortcut list meet in CurrentChar, which decides what counts
 * as chosen. The character and key pairs live in one state shared by every dialog, so
 * EnableShortcuts has to run before a dialog is built for its prefix and ini file to take effect.
 */
#include "dialogs/InsertCharDialog.h"

#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "model/DrawControl.h"
#include "model/TextFont.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const String Section = QStringLiteral("InsertChar");

// Outlives the single dialog: the free helpers, the static load and save functions and each dialog
// instance work on the same object.
struct TShortcutState {
    // Each pair packs the key code into the high 16 bits and the character into the low 16, so key
    // E (0x45) for U+23DA is 0x004523DA.
    std::vector<TShortCutPair> Pairs;
    QKeySequence Prefix;
    String IniFile;
    // Set only when the user picks an entry in the shortcut list. Loaded pairs and the built-in
    // default do not set it, so they alone never cause the ini file to be written.
    bool Changed = false;
};

TShortcutState& State()
{
    static TShortcutState S;
    return S;
}

// Pads to four upper-case digits, so 0x45 becomes "0045". Ini keys, ini values and the
// last-characters text all use this form, and ReadHex reads it back.
String Hex4(int AValue)
{
    return QStringLiteral("%1").arg(AValue & 0xFFFF, 4, 16, QChar(u'0')).toUpper();
}

// AOk turns false for text that is not hex and for values outside one 16-bit code unit. The return
// value means something only while AOk is true.
int ReadHex(const String& AText, bool& AOk)
{
    const int V = AText.trimmed().toInt(&AOk, 16);
    AOk = AOk && V >= 0 && V <= 0xFFFF;
    return V;
}

bool IsStrokeFont(const String& AName)
{
    return AName.compare(QStringLiteral("KORVANE"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The complete grid's cells: the font's characters laid row by row.
class TCharGridModel : public QAbstractTableModel {
public:
    explicit TCharGridModel(QObject* AParent) : QAbstractTableModel(AParent) {}
    // The model keeps its own copies of ranges and font, so a change of font or column count
    // reaches the grid only through another call. The reset also clears the view's current cell,
    // and callers that want one must select it afterwards.
    void Reset(const TCharRanges& ARanges, int AGlyphs, int AColumns, const QFont& AFont)
    {
        beginResetModel();
        FRanges = ARanges;
        FGlyphs = AGlyphs;
        // At least one column, because rowCount divides by this value.
        FColumns = std::max(1, AColumns);
        FFont = AFont;
        endResetModel();
    }
    int rowCount(const QModelIndex& AParent = {}) const override
    {
        // The extra row holds the remainder: 210 glyphs in 20 columns need 11 rows. With an exact
        // multiple such as 200 the last row is blank, which is harmless to readers because CharAt
        // gives 0 there.
        return AParent.isValid() ? 0 : FGlyphs / FColumns + 1;
    }
    int columnCount(const QModelIndex& AParent = {}) const override
    {
        return AParent.isValid() ? 0 : FColumns;
    }
    char16_t CharAt(int ARow, int AColumn) const
    {
        return CellToChar(FRanges, ARow * FColumns + AColumn);
    }
    QVariant data(const QModelIndex& AIndex, int ARole) const override
    {
        const char16_t C = CharAt(AIndex.row(), AIndex.column());
        if (ARole == Qt::DisplayRole)
            return C ? QVariant(QString(QChar(C))) : QVariant();
        if (ARole == Qt::FontRole)
            return FFont;
        if (ARole == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override
    {
        // A cell without a character cannot be chosen.
        return CharAt(AIndex.row(), AIndex.column()) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                                     : Qt::NoItemFlags;
    }

private:
    TCharRanges FRanges;
    int FGlyphs = 0;
    int FColumns = 20;
    QFont FFont;
};

// Cells of either grid: the stroke font's characters drawn by the program's own renderer, the
// other fonts' by the style.
class TCharCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Set for both grids by SetDialogFont; the delegate cannot tell the font from the cell itself.
    bool Stroke = false;
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        const String Text = AIndex.data(Qt::DisplayRole).toString();
        // Blank cells take the standard path even for the stroke font, since Text.at(0) below
        // needs at least one character.
        if (!Stroke || Text.isEmpty()) {
            QStyledItemDelegate::paint(APainter, AOption, AIndex);
            return;
        }
        const bool Selected = AOption.state & QStyle::State_Selected;
        const QPalette& P = AOption.palette;
        const QColor Back = P.color(Selected ? QPalette::Highlight : QPalette::Base);
        const QColor Ink = P.color(Selected ? QPalette::HighlightedText : QPalette::Text);
        APainter->drawImage(AOption.rect.topLeft(),
                            StrokeCharImage(Text.at(0).unicode(), AOption.rect.size(),
                                            FromQColor(Back), FromQColor(Ink), Selected));
    }
};

QImage StrokeCharImage(char16_t AChar, QSize ASize, TColor ABack, TColor AText, bool AHighlighted)
{
    // A cell can be laid out with no width or height; the bitmap is kept at one pixel or more.
    const int W = std::max(1, ASize.width()), H = std::max(1, ASize.height());
    TBitmap Cell(W, H);
    TCanvas& C = Cell.Canvas();
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(ABack);
    C.FillRect(TRect{0, 0, W, H});
    // Without a loaded stroke font the caller still gets a cell filled with the background colour.
    TTextFont* Font = TextFont();
    if (!Font)
        return Cell.Image();
    // The cell is a page of a thousand units a pixel; the glyph stands at (5.5, 7.5) pixels.
    TDrawControl DC(&C, &C);
    DC.SetBackColor(ABack);
    DC.SetParms(TRect{0, 0, W - 1, H - 1}, TLongPoint{W * 1000, H * 1000}, true, false);
    Font->ScaleFont(&DC, 0, 5 * W, 5 * H, 0, false, false);
    Font->SetPen(DC, AText, AHighlighted);
    C.Pen().SetWidth(AHighlighted ? 1 : 0);
    DC.DrawText(QString(QChar(AChar)), TLongPoint{5500, 7500});
    return Cell.Image();
}

// ------------------------------------------------------------------------------ pure helpers

const std::vector<TShortCutPair>& ShortCutPairs()
{
    return State().Pairs;
}

// Returns 0 both for a character without a pair and for one whose shortcut was set to none, so
// callers treat the two alike.
int KeyOfChar(QChar AChar)
{
    for (const TShortCutPair P : State().Pairs)
        if ((P & 0xFFFF) == AChar.unicode())
            return int(P >> 16);
    return 0;
}

// Keeps at most one pair per character: a known character has its key replaced in place, a new one
// is appended. A key of 0 stays in the list as "no shortcut" and is skipped when the actions are
// built.
void AddShortCutPair(QChar AChar, int AKey)
{
    const std::uint32_t Key = std::uint32_t(AKey & 0xFFFF);
    for (TShortCutPair& P : State().Pairs)
        if ((P & 0xFFFF) == AChar.unicode()) {
            P = (Key << 16) | AChar.unicode();
            return;
        }
    State().Pairs.push_back((Key << 16) | AChar.unicode());
}

// Clears the prefix, the ini file name and the changed mark along with the pairs.
void ResetShortCutPairs()
{
    State() = {};
}

// Takes only the modifiers of the prefix's first chord and drops that chord's own key. The stored
// codes can be cast directly because Qt::Key uses the ASCII values for digits and capital letters.
QKeySequence PairShortcut(int AKey)
{
    const QKeySequence& Prefix = State().Prefix;
    // The empty check must come first, as an empty sequence has no element 0 to read.
    const Qt::KeyboardModifiers Mods =
        Prefix.isEmpty() ? Qt::NoModifier : Prefix[0].keyboardModifiers();
    return QKeySequence(QKeyCombination(Mods, Qt::Key(AKey)));
}

int CharGridColumns(int AClientWidth)
{
    // The integer divisions round down to a multiple of 16 columns of about 30 pixels. A width of
    // 1000 gives 33, then 32 columns; a width of 700 gives 23, then 16, which the minimum raises
    // to 20.
    const int Columns = AClientWidth / 30 / 16 * 16;
    return std::max(20, Columns);
}

// Walks the ranges and takes off each count until the index falls inside one. With ranges 0x20 (95
// characters) and 0xA0 (96), index 97 leaves 2 in the second range and gives 0xA2. Returns 0 for a
// negative index or one past the last character, which the grid shows as a blank cell.
char16_t CellToChar(const TCharRanges& ARanges, int AIndex)
{
    if (AIndex < 0)
        return 0;
    for (const TFontUnicodeRange& R : ARanges) {
        if (AIndex < R.Count)
            return char16_t(R.RangeStart + AIndex);
        AIndex -= R.Count;
    }
    return 0;
}

// The counterpart of CellToChar, relying on ranges in ascending order. With ranges 0x20 (95
// characters) and 0xA0 (96), code 0xA2 gives cell 97, while 0x90 lies in the gap and gives cell
// 95, the start of the second range. Returns -1 when the code is above the last range.
int FirstCellAtLeast(const TCharRanges& ARanges, int ACode)
{
    int Index = 0;
    for (const TFontUnicodeRange& R : ARanges) {
        if (R.RangeStart + R.Count > ACode)
            return Index + std::max(0, ACode - R.RangeStart);
        Index += R.Count;
    }
    return -1;
}

// Drops unreadable parts and zero codes instead of failing, so "23DA;xyz;0398" gives two
// characters. Zero has to go because it marks a blank cell throughout the dialog.
std::vector<char16_t> ParseLastChars(const String& AText)
{
    std::vector<char16_t> Chars;
    for (const String& Part : AText.split(u';', Qt::SkipEmptyParts)) {
        bool Ok = false;
        const int V = ReadHex(Part, Ok);
        if (Ok && V != 0)
            Chars.push_back(char16_t(V));
    }
    return Chars;
}

String LastCharsText(const std::vector<char16_t>& AChars)
{
    QStringList Parts;
    for (const char16_t C : AChars)
        Parts << Hex4(C);
    return Parts.join(u';');
}

std::vector<char16_t> DefaultLastChars()
{
    return {0x23DA, 0x0398, 0x03A0, 0x03A3, 0x03A6, 0x03A9, 0x03B1,
            0x03B4, 0x03B5, 0x03B9, 0x03C3, 0x03C6, 0x2082, 0x2083};
}

// A character already in the box keeps its place, so adding it twice changes nothing; done() and
// ShowInsertSymbolDialog both rely on that. A new one goes to the front, and a full box drops its
// last character first.
void AddToSelectionBox(std::vector<char16_t>& ABox, char16_t AChar, int AColumns)
{
    if (std::find(ABox.begin(), ABox.end(), AChar) != ABox.end())
        return;
    if (int(ABox.size()) >= AColumns && !ABox.empty())
        ABox.pop_back();
    ABox.insert(ABox.begin(), AChar);
}

// ----------------------------------------------------------------------------- shortcuts

void TInsertSymbolDialog::EnableShortcuts(const QKeySequence& AShortcutPrefix,
                                          const String& AShortcutInifile)
{
    // Prefix and file name go in first, because LoadShortcuts reads the file name from the shared
    // state. Pairs already present are kept and merged with the loaded ones.
    State().Prefix = AShortcutPrefix;
    State().IniFile = AShortcutInifile;
    LoadShortcuts();
}

void TInsertSymbolDialog::LoadShortcuts()
{
    if (State().IniFile.isEmpty())
        return;
    TMemIniFile Ini(State().IniFile);
    // A file without the section gives one default pair, U+23DA on key E. A section that exists
    // but is empty leaves the pairs as they are.
    if (!Ini.SectionExists(Section)) {
        AddShortCutPair(QChar(0x23DA), 'E');
        return;
    }
    TStringList Lines;
    Ini.ReadSectionValues(Section, &Lines);
    for (int I = 0; I < Lines.Count(); ++I) {
        const String Line = Lines.Strings(I);
        const int Eq = Line.indexOf(u'=');
        if (Eq < 0 || Line.mid(Eq + 1).trimmed().isEmpty())
            continue;
        bool KeyOk = false, CharOk = false;
        // The key is on the left and the character on the right, both in hex: "0045=23DA" puts
        // U+23DA on key E.
        const int Key = ReadHex(Line.left(Eq), KeyOk);
        const int Char = ReadHex(Line.mid(Eq + 1), CharOk);
        // A damaged line is skipped; the rest still loads.
        if (KeyOk && CharOk)
            AddShortCutPair(QChar(char16_t(Char)), Key);
    }
}

// Does nothing unless a shortcut was changed and a file is set, so repeated calls are cheap: the
// first successful pass clears the mark.
void TInsertSymbolDialog::SaveShortcuts()
{
    if (!State().Changed || State().IniFile.isEmpty())
        return;
    TMemIniFile Ini(State().IniFile);
    for (const TShortCutPair P : State().Pairs)
        Ini.WriteString(Section, Hex4(int(P >> 16)), Hex4(int(P & 0xFFFF)));
    // TMemIniFile collects the writes in memory; without this call nothing reaches the disk.
    Ini.UpdateFile();
    State().Changed = false;
}

// -------------------------------------------------------------------------------- dialog

TInsertSymbolDialog::TInsertSymbolDialog(QWidget* AOwner, const String& ADefFont,
                                         const QStringList* AFonts)
    : TMrlDialog(AOwner)
{
    setObjectName(QStringLiteral("InsertSymbolDialog"));
    setWindowTitle(GetLanguageTextNoHotkey(889));
    setMinimumSize(460, 360);
    String FontLabel = GetLanguageText(1711);
    // A label passes the focus to its buddy only through a mnemonic, so one is added when the
    // translated text has none.
    if (!FontLabel.contains(u'&'))
        FontLabel.prepend(u'&');
    LabelFont = new QLabel(FontLabel, this);
    ComboBoxFonts = new QComboBox(this);
    LabelFont->setBuddy(ComboBoxFonts);
    if (AFonts)
        ComboBoxFonts->addItems(*AFonts);
    else
        ComboBoxFonts->addItem(ADefFont);
    // findText gives -1 for a font that is not in the list; the first entry is then chosen.
    ComboBoxFonts->setCurrentIndex(std::max(0, ComboBoxFonts->findText(ADefFont)));

    FModel = new TCharGridModel(this);
    DrawGridComplete = new QTableView(this);
    DrawGridComplete->setModel(FModel);
    DrawGridComplete->horizontalHeader()->hide();
    DrawGridComplete->verticalHeader()->hide();
    DrawGridComplete->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGridComplete->setShowGrid(true);
    FGridCells = new TCharCellDelegate(DrawGridComplete);
    DrawGridComplete->setItemDelegate(FGridCells);
    LabelSelectionBox = new QLabel(GetLanguageText(2856), this);
    DrawGridSelectionBox = new QTableWidget(1, 20, this);
    DrawGridSelectionBox->horizontalHeader()->hide();
    DrawGridSelectionBox->verticalHeader()->hide();
    DrawGridSelectionBox->horizontalHeader()->setDefaultSectionSize(24);
    DrawGridSelectionBox->verticalHeader()->setDefaultSectionSize(24);
    DrawGridSelectionBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGridSelectionBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGridSelectionBox->setFixedHeight(28);
    DrawGridSelectionBox->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGridSelectionBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FBoxCells = new TCharCellDelegate(DrawGridSelectionBox);
    DrawGridSelectionBox->setItemDelegate(FBoxCells);
    LabelCharacterCode = new QLabel(GetLanguageText(2846), this);
    EditCharacterCode = new QLineEdit(this);
    // Four hex digits are the most a single 16-bit character needs.
    EditCharacterCode->setMaxLength(4);
    EditCharacterCode->setAlignment(Qt::AlignCenter);
    EditCharacterCode->setFixedWidth(60);
    CmbShortcut = new QComboBox(this);
    CmbShortcut->setEnabled(false);
    ButtonInsert = new QPushButton(GetLanguageText(2845), this);
    ButtonInsert->setDefault(true);
    ButtonClose = new QPushButton(GetLanguageText(75), this);

    auto* Top = new QHBoxLayout;
    Top->addWidget(LabelFont);
    Top->addWidget(ComboBoxFonts, 1);
    auto* Bottom = new QHBoxLayout;
    Bottom->addWidget(LabelCharacterCode);
    Bottom->addWidget(EditCharacterCode);
    Bottom->addWidget(CmbShortcut, 1);
    Bottom->addStretch();
    Bottom->addWidget(ButtonInsert);
    Bottom->addWidget(ButtonClose);
    auto* Column = new QVBoxLayout(this);
    Column->addLayout(Top);
    Column->addWidget(DrawGridComplete, 1);
    Column->addWidget(LabelSelectionBox);
    Column->addWidget(DrawGridSelectionBox);
    Column->addLayout(Bottom);

    connect(ButtonInsert, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ComboBoxFonts, &QComboBox::currentTextChanged, this,
            [this](const QString& AName) { SetDialogFont(AName); });
    connect(DrawGridComplete, &QTableView::clicked, this,
            [this](const QModelIndex& I) { SelectGridCell(I.row(), I.column()); });
    connect(DrawGridComplete, &QTableView::doubleClicked, this, [this](const QModelIndex& I) {
        // A double click on a blank cell must not accept, since that would return whatever was
        // chosen before.
        if (FModel->CharAt(I.row(), I.column())) {
            SelectGridCell(I.row(), I.column());
            accept();
        }
    });
    connect(DrawGridSelectionBox, &QTableWidget::cellClicked, this,
            [this](int, int AColumn) { SelectBoxCell(AColumn); });
    connect(DrawGridSelectionBox, &QTableWidget::cellDoubleClicked, this, [this](int, int C) {
        SelectBoxCell(C);
        if (CurrentChar())
            accept();
    });
    // textEdited fires for typing only, not for setText, so ShowCode can rewrite the field without
    // starting another search. Leaving the field then replaces the typed text with the code of the
    // character really chosen.
    connect(EditCharacterCode, &QLineEdit::textEdited, this, [this] { EditCharacterCodeChange(); });
    connect(EditCharacterCode, &QLineEdit::editingFinished, this, [this] { ShowCode(); });
    // activated reports user picks only. ShowShortcutOfChar can therefore move the list to another
    // entry without storing a pair or marking a change.
    connect(CmbShortcut, &QComboBox::activated, this, [this](int I) { CmbShortcutSelect(I); });

    State().Changed = false;
    // Called directly because the index was set before the signal was connected. The model and
    // both delegates must already exist here.
    SetDialogFont(ComboBoxFonts->currentText());
    static TFormBounds Bounds;
    RememberFormBounds(this, Bounds, QStringLiteral("InsertSymbolDialog"));
    FillShortcutBox();
    ShowShortcutOfChar();
    UpdateShortcutBox();
    FForcedResult = 0;
}

TInsertSymbolDialog::~TInsertSymbolDialog() = default;

void TInsertSymbolDialog::SetDialogFont(const String& AName)
{
    // Cleared first, so the grid ends up empty rather than showing the former font's characters
    // when the stroke font is not available.
    FFontUnicodeRanges.clear();
    FFontGlyphCount = 0;
    QFont Font = DrawGridComplete->font();
    FGridCells->Stroke = FBoxCells->Stroke = IsStrokeFont(AName);
    if (IsStrokeFont(AName)) {
        if (const TTextFont* Stroke = TextFont()) {
            Integer Glyphs = 0;
            TFontRanges Ranges;
            Stroke->GetFontRanges(Glyphs, Ranges);
            FFontGlyphCount = Glyphs;
            FFontUnicodeRanges.assign(Ranges.begin(), Ranges.end());
        }
    } else {
        TFont F;
        F.SetName(AName);
        Integer Glyphs = 0;
        FontUnicodeRanges(F, Glyphs, FFontUnicodeRanges);
        FFontGlyphCount = Glyphs;
        Font.setFamily(AName);
        DrawGridSelectionBox->setFont(Font);
    }
    Font.setPixelSize(std::max(8, DrawGridComplete->horizontalHeader()->defaultSectionSize() - 8));
    FModel->Reset(FFontUnicodeRanges, FFontGlyphCount, FColumns, Font);
    RepaintBox();
}

// Fits the columns to the viewport and makes the cells square. A width of 1000 gives 32 columns of
// (1000 - 14) / 32 = 30 pixels and a font of 22 pixels; both sizes are kept at 8 or more.
void TInsertSymbolDialog::RelayoutGrid(int AClientWidth)
{
    FColumns = CharGridColumns(AClientWidth);
    const int Width = std::max(8, (AClientWidth - 14) / FColumns);
    DrawGridComplete->horizontalHeader()->setDefaultSectionSize(Width);
    DrawGridComplete->verticalHeader()->setDefaultSectionSize(Width);
    QFont Font = DrawGridComplete->font();
    if (!IsStrokeFont(ComboBoxFonts->currentText()))
        Font.setFamily(ComboBoxFonts->currentText());
    Font.setPixelSize(std::max(8, Width - 8));
    FModel->Reset(FFontUnicodeRanges, FFontGlyphCount, FColumns, Font);
}

void TInsertSymbolDialog::resizeEvent(QResizeEvent* AEvent)
{
    TMrlDialog::resizeEvent(AEvent);
    RelayoutGrid(DrawGridComplete->viewport()->width());
}

void TInsertSymbolDialog::showEvent(QShowEvent* AEvent)
{
    TMrlDialog::showEvent(AEvent);
    // The layout comes before the selection below, because its model reset would drop the current
    // cell again.
    RelayoutGrid(DrawGridComplete->viewport()->width());
    if (FModel->CharAt(0, 0))
        DrawGridComplete->setCurrentIndex(FModel->index(0, 0));
    // Built at each showing from the pairs as they stand then, so a shortcut picked in the list
    // gets its action at the next showing.
    BuildShortcutActions();
}

// A character forced by a shortcut action wins, then the box if the last choice was made there,
// then the grid's current cell. Returns 0 when the source in force has no character.
char16_t TInsertSymbolDialog::CurrentChar() const
{
    if (FForcedResult)
        return FForcedResult;
    if (FChooseFromSelectionBox) {
        const int C = DrawGridSelectionBox->currentColumn();
        return C >= 0 && C < int(FSelectionBoxChars.size()) ? FSelectionBoxChars[size_t(C)] : 0;
    }
    const QModelIndex I = DrawGridComplete->currentIndex();
    return I.isValid() ? FModel->CharAt(I.row(), I.column()) : 0;
}

void TInsertSymbolDialog::ShowCode()
{
    const char16_t C = CurrentChar();
    EditCharacterCode->setText(C ? Hex4(C) : String());
}

void TInsertSymbolDialog::SelectGridCell(int ARow, int AColumn)
{
    if (!FModel->CharAt(ARow, AColumn))
        return;
    DrawGridComplete->setCurrentIndex(FModel->index(ARow, AColumn));
    // While the user types a code the field must stay untouched, or a half-typed "3" would at once
    // be replaced by the code of the cell it led to.
    if (!FIsUpdating) {
        FChooseFromSelectionBox = false;
        ShowCode();
    }
    RepaintBox();
    UpdateShortcutBox();
    ShowShortcutOfChar();
}

void TInsertSymbolDialog::SelectBoxCell(int AColumn)
{
    if (AColumn >= 0 && AColumn < int(FSelectionBoxChars.size()) &&
        FSelectionBoxChars[size_t(AColumn)]) {
        DrawGridSelectionBox->setCurrentCell(0, AColumn);
        FChooseFromSelectionBox = true;
        DrawGridComplete->viewport()->update();
        if (!FIsUpdating)
            ShowCode();
    }
    UpdateShortcutBox();
    ShowShortcutOfChar();
}

void TInsertSymbolDialog::SetSelectionBox(const std::vector<char16_t>& AChars)
{
    FSelectionBoxChars = AChars;
    RepaintBox();
}

void TInsertSymbolDialog::RepaintBox()
{
    QTableWidget* Box = DrawGridSelectionBox;
    // At least 20 columns, padded with blank cells that cannot be selected. setItem hands each
    // item to the table, which deletes the one it replaces.
    Box->setColumnCount(std::max<int>(20, int(FSelectionBoxChars.size())));
    for (int C = 0; C < Box->columnCount(); ++C) {
        const char16_t Ch = C < int(FSelectionBoxChars.size()) ? FSelectionBoxChars[size_t(C)] : 0;
        auto* Item = new QTableWidgetItem(Ch ? QString(QChar(Ch)) : QString());
        Item->setTextAlignment(Qt::AlignCenter);
        Item->setFlags(Ch ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
        Box->setItem(0, C, Item);
    }
}

void TInsertSymbolDialog::EditCharacterCodeChange()
{
    FIsUpdating = true;
    bool Ok = false;
    const int Code = EditCharacterCode->text().trimmed().toInt(&Ok, 16);
    if (Ok && Code != 0) {
        // Each keystroke jumps to the first character at or above the typed code, so the grid
        // follows even an unfinished or unassigned code. A code beyond the font's last character
        // leaves the selection alone.
        const int Cell = FirstCellAtLeast(FFontUnicodeRanges, Code);
        if (Cell >= 0)
            SelectGridCell(Cell / FColumns, Cell % FColumns);
    }
    FIsUpdating = false;
}

void TInsertSymbolDialog::FillShortcutBox()
{
    CmbShortcut->clear();
    // The first entry carries the data 0, the value that stands for no shortcut in the pairs.
    CmbShortcut->addItem(u'(' + GetLanguageText(2934) + u')', 0);
    const QKeySequence& Prefix = State().Prefix;
    if (Prefix.isEmpty())
        return;
    const String PrefixText = Prefix.toString(QKeySequence::NativeText);
    // Looping over a QByteArray stops before the terminating null, which a loop over the plain
    // literal would add as an entry.
    for (const char Key : QByteArrayLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        CmbShortcut->addItem(PrefixText + u'+' + QChar::fromLatin1(Key), int(Key));
}

void TInsertSymbolDialog::UpdateShortcutBox()
{
    CmbShortcut->setEnabled(CurrentChar() != 0 && !State().Prefix.isEmpty());
}

void TInsertSymbolDialog::ShowShortcutOfChar()
{
    // The list falls back to the "none" entry first, which stays when the character has no key or
    // its key is not listed, as with an empty prefix.
    CmbShortcut->setCurrentIndex(0);
    const int Key = KeyOfChar(QChar(CurrentChar()));
    if (const int I = CmbShortcut->findData(Key); Key && I >= 0)
        CmbShortcut->setCurrentIndex(I);
}

void TInsertSymbolDialog::CmbShortcutSelect(int AIndex)
{
    const char16_t C = CurrentChar();
    if (!C || AIndex < 0)
        return;
    AddShortCutPair(QChar(C), CmbShortcut->itemData(AIndex).toInt());
    State().Changed = true;
}

void TInsertSymbolDialog::BuildShortcutActions()
{
    // Deleting an action also takes it off the dialog, so showing again does not leave two actions
    // on the same key.
    for (QAction* A : FActions)
        delete A;
    FActions.clear();
    for (const TShortCutPair P : State().Pairs) {
        const int Key = int(P >> 16);
        if (!Key)
            continue;
        auto* A = new QAction(this);
        A->setShortcut(PairShortcut(Key));
        A->setShortcutContext(Qt::WindowShortcut);
        A->setProperty("Category", QStringLiteral("InsertChar"));
        const char16_t Char = char16_t(P & 0xFFFF);
        connect(A, &QAction::triggered, this, [this, Char] {
            // Has to be set before accept(), because done() asks CurrentChar for the character to
            // put in the box.
            FForcedResult = Char;
            accept();
        });
        addAction(A);
        FActions.push_back(A);
    }
}

void TInsertSymbolDialog::done(int AResult)
{
    // A character chosen from the box is already in it, so the box does not shift and the current
    // column still names the same character when the caller asks CurrentChar afterwards.
    if (AResult == QDialog::Accepted)
        if (const char16_t C = CurrentChar())
            AddToSelectionBox(FSelectionBoxChars, C, FColumns);
    // Runs for every result, so shortcuts changed before a cancel are kept too.
    SaveShortcuts();
    TMrlDialog::done(AResult);
}

// ALastChars is read and rewritten, even on cancel; text without a usable code is then replaced by
// the default set. With "0398;03A0" coming in and U+23DA chosen, it leaves as "23DA;0398;03A0".
char16_t ShowInsertSymbolDialog(QWidget* AOwner, const QStringList* AFonts, const String& AFontName,
                                String& ALastChars)
{
    char16_t Result = 0;
    {
        TInsertSymbolDialog Form(AOwner, AFontName, AFonts);
        std::vector<char16_t> Chars = ParseLastChars(ALastChars);
        Form.SetSelectionBox(Chars.empty() ? DefaultLastChars() : Chars);
        const bool Ok = RunForm(&Form, QStringLiteral("TInsertSymbolDialog"));
        if (Ok)
            Result = Form.CurrentChar();
        // The answerer closes the form without done(): the box takes the choice here too.
        std::vector<char16_t> Box = Form.SelectionBoxChars();
        if (Ok && Result)
            AddToSelectionBox(Box, Result, Form.Columns());
        ALastChars = LastCharsText(Box);
    }
    // Covers a form closed without done(); after a normal close the changed mark is already
    // cleared and this does nothing. The form is destroyed by now, before the pending messages are
    // processed.
    TInsertSymbolDialog::SaveShortcuts();
    ProcessMessagesGuarded();
    return Result;
}
