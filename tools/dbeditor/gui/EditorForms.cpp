#include "tools/dbeditor/gui/EditorForms.h"

#include "database/library/gui/DBGui.h"
#include "database/library/gui/DBNavigator.h"
#include "database/library/gui/RegisterDBLibGui.h"
#include "foundation/Paths.h"
#include "foundation/UnicodeFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "tools/dbeditor/core/EditorTexts.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace kvndb {

namespace {

String GDialogIniFile;
String GLastError;

QRect Desktop()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableVirtualGeometry() : QRect(0, 0, 1024, 768);
}

String Section(const QWidget* AForm)
{
    return AForm->objectName().isEmpty() ? String::fromLatin1(AForm->metaObject()->className())
                                         : AForm->objectName();
}

// Reads the record when it was not read yet.
void ReadPlace(QWidget* AForm, TFormPlace& APlace)
{
    if (APlace.Left != 0)
        return;
    const QRect r = AForm->geometry();
    APlace = {r.left(), r.top(), r.width(), r.height(), 0};
    String file;
    if (GDialogIniFile.isEmpty() || !FindFileNoCase(GDialogIniFile, file))
        return;
    try {
        TMemIniFile ini(file);
        const String s = Section(AForm);
        APlace.Left = ini.ReadInteger(s, QStringLiteral("Left"), r.left());
        APlace.Top = ini.ReadInteger(s, QStringLiteral("Top"), r.top());
        APlace.Width = ini.ReadInteger(s, QStringLiteral("Width"), r.width());
        APlace.Height = ini.ReadInteger(s, QStringLiteral("Height"), r.height());
        APlace.State = ini.ReadInteger(s, QStringLiteral("State"), 0);
    } catch (const Exception&) {
        // An unreadable file leaves the form's own values.
    }
}

void Place(QWidget* AForm, const TFormPlace& APlace)
{
    const QPoint p = FittedFormPosition(APlace, AForm->geometry(), Desktop());
    AForm->move(p);
}

// Integers into the form's section; false with the message kept when the file cannot be written.
bool WriteIntegers(const QWidget* AForm, const QList<QPair<String, int>>& AValues)
{
    GLastError.clear();
    if (GDialogIniFile.isEmpty())
        return false;
    try {
        EnsureUnicodeFile(GDialogIniFile);
        TIniFile ini(ResolveFileName(GDialogIniFile), TIniEncoding::Utf16LE);
        const String s = Section(AForm);
        for (const auto& [key, value] : AValues)
            ini.WriteInteger(s, key, value);
        return true;
    } catch (const Exception& e) {
        GLastError = e.Message();
        return false;
    }
}

bool WritePlace(QWidget* AForm, const TFormPlace& APlace, bool APositionOnly)
{
    if (APositionOnly)
        return WriteIntegers(
            AForm, {{QStringLiteral("Left"), APlace.Left}, {QStringLiteral("Top"), APlace.Top}});
    return WriteIntegers(AForm, {{QStringLiteral("State"), APlace.State},
                                 {QStringLiteral("Left"), APlace.Left},
                                 {QStringLiteral("Top"), APlace.Top},
                                 {QStringLiteral("Width"), APlace.Width},
                                 {QStringLiteral("Height"), APlace.Height}});
}

int Ask(const String& ACaption, const String& AText, int ADlgType, const QList<Word>& AButtons)
{
    QStringList texts;
    for (Word n : AButtons)
        texts << GetDBLangString(n);
    return DBAskButtonTexts(ACaption, AText, ADlgType, texts);
}

} // namespace

double DisplayScale()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() / 96.0 : 1.0;
}

void SetDialogIniFile(const String& AFileName)
{
    GDialogIniFile = AFileName;
}

const String& DialogIniFile()
{
    return GDialogIniFile;
}

int ReadFormInteger(const QWidget* AForm, const String& AKey, int ADefault)
{
    String file;
    if (GDialogIniFile.isEmpty() || !FindFileNoCase(GDialogIniFile, file))
        return ADefault;
    try {
        TMemIniFile ini(file);
        return ini.ReadInteger(Section(AForm), AKey, ADefault);
    } catch (const Exception&) {
        return ADefault;
    }
}

bool WriteFormInteger(const QWidget* AForm, const String& AKey, int AValue)
{
    return WriteIntegers(AForm, {{AKey, AValue}});
}

const String& LastFormPlaceError()
{
    return GLastError;
}

void RestoreFormPlace(QWidget* AForm, TFormPlace& APlace)
{
    ReadPlace(AForm, APlace);
    if (APlace.Width > 0 && APlace.Height > 0 &&
        AForm->size() != QSize(APlace.Width, APlace.Height))
        AForm->resize(APlace.Width, APlace.Height);
    if (APlace.Left != AForm->x() || APlace.Top != AForm->y())
        Place(AForm, APlace);
    if (APlace.State == 2)
        AForm->setWindowState(Qt::WindowMaximized);
    else if (APlace.State == 1)
        AForm->setWindowState(Qt::WindowMinimized);
}

bool SaveFormPlace(QWidget* AForm, TFormPlace& APlace)
{
    const QRect r = AForm->normalGeometry().isValid() ? AForm->normalGeometry() : AForm->geometry();
    const int state = AForm->isMaximized() ? 2 : AForm->isMinimized() ? 1 : 0;
    const TFormPlace now{r.left(), r.top(), r.width(), r.height(), state};
    if (now.Left == APlace.Left && now.Top == APlace.Top && now.Width == APlace.Width &&
        now.Height == APlace.Height && now.State == APlace.State)
        return false;
    APlace = now;
    return WritePlace(AForm, APlace, false);
}

void RestoreDialogPlace(QWidget* AForm, TFormPlace& APlace)
{
    ReadPlace(AForm, APlace);
    if (APlace.Left != AForm->x() || APlace.Top != AForm->y())
        Place(AForm, APlace);
}

bool SaveDialogPlace(QWidget* AForm, TFormPlace& APlace)
{
    if (AForm->x() == APlace.Left && AForm->y() == APlace.Top)
        return true;
    APlace.Left = AForm->x();
    APlace.Top = AForm->y();
    return WritePlace(AForm, APlace, true);
}

int MessageBoxOk(const String& ACaption, const String& AText, int ADlgType)
{
    return Ask(ACaption, AText, ADlgType, {42});
}

int MessageBoxYesNo(const String& ACaption, const String& AText, int ADlgType)
{
    return Ask(ACaption, AText, ADlgType, {18, 19});
}

int MessageBoxYesNoCancel(const String& ACaption, const String& AText, int ADlgType)
{
    return Ask(ACaption, AText, ADlgType, {18, 19, 20});
}

int MessageBoxOkCancel(const String& ACaption, const String& AText, int ADlgType)
{
    return Ask(ACaption, AText, ADlgType, {42, 20});
}

String QtFileFilter(const String& AFilter)
{
    const QStringList parts = AFilter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], String(parts[i + 1]).replace(u';', u' '));
    return out.join(QStringLiteral(";;"));
}

void ShowShortenedPath(QLabel* ALabel, const String& APrefix, const String& APath, int AReserve)
{
    const QFontMetrics fm(ALabel->font());
    const auto width = [&fm](const String& S) { return fm.horizontalAdvance(S); };
    ALabel->setText(
        APrefix + ShortenPathForCanvas(APath, width, ALabel->width() - AReserve - width(APrefix)));
    ALabel->setToolTip(APath);
}

void ShowEditorError(const String& AText)
{
    MessageBoxOk(GetDBLangString(21), AText, 1);
}

TDBNavigator* NewRecordNavigator(QWidget* AParent, const char* AName, unsigned AButtons)
{
    auto* n = new TDBNavigator(AParent);
    n->setObjectName(QLatin1String(AName));
    n->SetVisibleButtons(AButtons);
    dblib::DBGui()->UpdateDBNavigatorImages(n);
    static constexpr Word hints[] = {2, 5, 4, 3, 10, 12, 13, 6, 7, 11};
    for (int b = nbFirst; b <= nbRefresh; ++b)
        n->Button(TNavigateBtn(b))->setToolTip(GetDBLangString(hints[b]));
    return n;
}

} // namespace kvndb
