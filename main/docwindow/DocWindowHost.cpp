/*
 * Holds the one host pointer and panning flag that all document windows share, reached through
 * plain get and set functions. The host is not owned or deleted here.
 */
#include "docwindow/DocWindowHost.h"

#include "platform/rtl/Rounding.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
IDocWindowHost* GHost = nullptr;
bool GPanningMode = false;
} // namespace

IDocWindowHost* DocWindowHost()
{
    return GHost;
}

void SetDocWindowHost(IDocWindowHost* AHost)
{
    GHost = AHost;
}

int IDocWindowHost::DragStartLimit() const
{
    return DefaultDragStartLimit();
}

int DefaultDragStartLimit()
{
    const QScreen* Screen = QGuiApplication::primaryScreen();
    // A width of 1700 gives 8.5, rounded to the even 8.
    return Screen ? int(RoundHalfEven(Screen->geometry().width() / 200.0)) : 0;
}

bool DocPanningMode()
{
    return GPanningMode;
}

void SetDocPanningMode(bool AOn)
{
    GPanningMode = AOn;
}
