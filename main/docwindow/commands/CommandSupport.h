#pragma once
// What every command of this library does first.

#include "docwindow/DocWindowHost.h"

class QObject;

// The command's standard click through the host (none in a test without a main window).
inline bool StandardClick(int ACmdId, QObject* ASender)
{
    IDocWindowHost* Host = DocWindowHost();
    return !Host || Host->DoStandardOnClick(ACmdId, ASender);
}
