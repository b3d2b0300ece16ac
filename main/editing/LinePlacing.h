#pragma once

// What a line being placed touches at its start and end, as the line handler and the rubber band
// fill it.

#include "platform/rtl/Types.h"

#include <functional>

class TGdrLine;
class TJoinPoint;
class TMainObject;

struct THitLines {
    bool StartAtBranch = false;
    bool StartAtAngled = false;
    TMainObject* BranchSymbol = nullptr;
    bool StartAtCableScreen = false;
    bool StartAtSignal = false;
    TMainObject* SignalSymbol = nullptr;
    bool StartAtPowerRail = false;
    TMainObject* StartRailSymbol = nullptr;
    TJoinPoint* StartRailConn = nullptr;
    TMainObject* EndRailSymbol = nullptr;
    TJoinPoint* EndRailConn = nullptr;
    bool StartFound = false;
    bool StartPointHit = false;
    bool StartPointStartOfSeg = false;
    TGdrLine* StartLine = nullptr;
    TJoinPoint* StartPoint = nullptr;
    bool EndFound = false;
    bool EndPointHit = false;
    bool EndPointStartOfSeg = false;
    TGdrLine* EndLine = nullptr;
    TJoinPoint* EndPoint = nullptr;
    String NetName;
};

// The router's lines with what each one touches at its ends; the router implements it.
class TRoutedLines {
public:
    virtual ~TRoutedLines() = default;
    virtual int Count() const = 0;
    // Line AIndex (handed over to the caller) and its hit description.
    virtual TGdrLine* GetRoutedLine(int AIndex, THitLines& AHitLines) const = 0;
};

// Gives a new line the look the line link holds; nil keeps the defaults.
using TLineLinkApplier = std::function<void(TGdrLine& ALine)>;
class TLineLink;
// The applier of ALink (the window's LineLink): its valid properties go on the new line. The
// link must outlive the applier.
TLineLinkApplier LineLinkApplier(const TLineLink& ALink);
