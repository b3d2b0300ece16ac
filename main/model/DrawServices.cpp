#include "model/DrawServices.h"

#include <QtGlobal>

namespace {
TDrawSettings GSettings;
TDrawMessageHandler GMessageHandler;
TMainFormLink GMainFormLink;
QImage GWarningPicture;
} // namespace

const TDrawSettings& DrawSettings()
{
    return GSettings;
}

void SetDrawSettings(const TDrawSettings& Settings)
{
    GSettings = Settings;
}

void SetDrawMessageHandler(TDrawMessageHandler Handler)
{
    GMessageHandler = std::move(Handler);
}

void ShowDrawMessage(const String& Text)
{
    if (GMessageHandler)
        GMessageHandler(Text);
    else
        qWarning("%s", qUtf8Printable(Text));
}

void SetMainFormLink(TMainFormLink Link)
{
    GMainFormLink = std::move(Link);
}

const TMainFormLink& MainFormLink()
{
    return GMainFormLink;
}

void SetWarningPicture(const QImage& Picture)
{
    GWarningPicture = Picture;
}

const QImage& WarningPicture()
{
    return GWarningPicture;
}

String DrawLanguageText(Word Id)
{
    // Until the language texts are part of the foundation, the number stands for its text.
    return QStringLiteral("(%1)").arg(Id);
}
