#include "MoskelMessages.h"

#include "GeneratorConfig.h"
#include "GeneratorMessages.h"

#include "plugins/base/ListWindowX.h"

#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>

#include <memory>

namespace {

bool Silent = false;
String Log;

std::unique_ptr<TListWindowX>& RowLogWindow()
{
    static std::unique_ptr<TListWindowX> window;
    return window;
}

} // namespace

bool MoskelSilent()
{
    return Silent;
}

void SetMoskelSilent(bool silent)
{
    Silent = silent;
}

const String& WarningLog()
{
    return Log;
}

void ClearWarningLog()
{
    Log.clear();
}

QMessageBox::StandardButton MoskelMessageWrapper(const String& text, const String& caption,
                                                 TToolDialogType type, int helpContext,
                                                 QMessageBox::StandardButtons buttons)
{
    if (!Silent)
        return ToolMessageDlg(text, caption, type, helpContext, buttons);
    if (type == TToolDialogType::Information || type == TToolDialogType::Confirmation) {
        Log += QStringLiteral("\r\n\"") + text + u'"';
        return QMessageBox::NoButton;
    }
    if (Log.isEmpty())
        throw Exception(text);
    throw Exception(text + QStringLiteral("\r\n\r\nWarning log:") + Log);
}

void RegisterMoskelMessages()
{
    SetMoskelMessageHandler(MoskelMessageWrapper);
    SetRowLogHandler(ShowRowLog);
}

void ShowRowLog(int row, const String& text)
{
    if (!CurrentConfig().Logging)
        return;
    std::unique_ptr<TListWindowX>& window = RowLogWindow();
    if (!window) {
        window = std::make_unique<TListWindowX>();
        window->setWindowTitle(QStringLiteral("Log"));
        window->setGeometry(8, 8, 500, 300);
        window->show();
    }
    window->AddLine(QStringLiteral("Row %1: %2").arg(row, 4).arg(text));
    QCoreApplication::processEvents();
    // Holding Ctrl slows the run down to read along.
    if (QApplication::queryKeyboardModifiers() & Qt::ControlModifier)
        QThread::msleep(2000);
}

void ShowRowLogModal()
{
    if (std::unique_ptr<TListWindowX>& window = RowLogWindow()) {
        window->hide();
        window->exec();
    }
}

void ConvertSettingsFileToUtf16(const String& fileName)
{
    static const QByteArray Bom("\xFF\xFE", 2);
    QFile file(fileName);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly) || file.write(Bom) != Bom.size())
            throw EInOutError(
                QStringLiteral("Cannot create \"%1\": %2").arg(fileName, file.errorString()));
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.startsWith(Bom))
        return;
    const String backup = QFileInfo(fileName).path() + u'/' +
                          QFileInfo(fileName).completeBaseName() + QStringLiteral(".bak");
    if (!QFileInfo::exists(backup) && !QFile::copy(fileName, backup))
        throw EInOutError(QStringLiteral("Cannot copy \"%1\" to \"%2\"").arg(fileName, backup));
    String text;
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        text = decoder(bytes.mid(2));
    } else {
        text = String::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    }
    QByteArray out = Bom;
    out.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size())
        throw EInOutError(
            QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
}
