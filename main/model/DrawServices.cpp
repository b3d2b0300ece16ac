/*
 * Keeps the file-level hooks and values that outer layers install and drawing code reads back.
 * Settings and font names are fetched through Defs() at each call, with a fallback when it returns
 * null. Only the warning picture and its source share a mutex.
 */
#include "model/DrawServices.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"

#include <QImage>
#include <QtGlobal>

#include <mutex>

namespace {
TDrawMessageHandler GMessageHandler;
TMainFormLink GMainFormLink;
QImage GWarningPicture;
std::function<QImage()> GWarningSource;
std::mutex GWarningLock;
std::optional<Integer> GMinDotPixels;
} // namespace

TDrawSettings DrawSettings()
{
    TDefsObject* D = Defs();
    TDrawSettings S;
    if (D)
        S = TDrawSettings{D->MarkerSize(),   D->MarkerAutoZoom(), D->MarkerZoomLevel(),
                          D->MinDotPixels(), D->DotColor(),       D->GridColor(),
                          D->Grid10Color()};
    // Applied last, so an override of 1 beats a stored setting of 3 and the defaults alike.
    if (GMinDotPixels)
        S.MinDotPixels = *GMinDotPixels;
    return S;
}

TMinDotPixelsOverride::TMinDotPixelsOverride(Integer APixels) : FOld(GMinDotPixels)
{
    GMinDotPixels = APixels;
}

TMinDotPixelsOverride::~TMinDotPixelsOverride()
{
    // With overrides 1 then 2 nested, the inner one puts back 1 and the outer one empties the
    // optional again.
    GMinDotPixels = FOld;
}

bool TextFontName(Integer FontNo, String& AName)
{
    TDefsObject* D = Defs();
    const TStringList* Fonts = D ? D->TextFonts() : nullptr;
    // With three fonts, 0 to 2 pass; otherwise AName stays untouched.
    if (!Fonts || FontNo < 0 || FontNo >= Fonts->Count())
        return false;
    AName = Fonts->Strings(FontNo);
    return true;
}

void SetDrawMessageHandler(TDrawMessageHandler Handler)
{
    GMessageHandler = std::move(Handler);
}

bool HasDrawMessageHandler()
{
    return bool(GMessageHandler);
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

bool HasMainFormLink()
{
    // True says nothing about the remaining callbacks, which may still be unset.
    return GMainFormLink.HeightToolBarOn && GMainFormLink.HeightCoor && GMainFormLink.AwakeBool;
}

void SetWarningPicture(const QImage& Picture)
{
    std::lock_guard Held(GWarningLock);
    // A source left here would replace Picture at the next WarningPicture call.
    GWarningSource = nullptr;
    GWarningPicture = Picture;
}

void SetWarningPicture(std::function<QImage()> ASource)
{
    std::lock_guard Held(GWarningLock);
    GWarningSource = std::move(ASource);
    GWarningPicture = QImage();
}

const QImage& WarningPicture()
{
    std::lock_guard Held(GWarningLock);
    if (GWarningSource) {
        // Runs under the lock, so ASource must not call these picture functions itself.
        GWarningPicture = GWarningSource();
        GWarningSource = nullptr;
    }
    return GWarningPicture;
}
