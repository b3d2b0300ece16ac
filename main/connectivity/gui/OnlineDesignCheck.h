#pragma once

// The design check while editing: one per document window. After an edit that changes nets the
// nets it touched are checked again, synchronously inside the window's net-changed event, and
// the findings go into the warning records of the objects, which the window draws as warning
// icons with the message as hint.

#include "connectivity/DesignCheck.h"

#include <QImage>

class TDocWindow;
class TEventInfo;

class TOnlineDesignCheck : public TDesignCheck {
public:
    // Subscribes to the window's net-changed event; no kinds until options are set.
    explicit TOnlineDesignCheck(TDocWindow* ADoc);
    ~TOnlineDesignCheck() override;

    // Equal options: nothing, false. Otherwise the options without the kinds that cannot be
    // checked online, then UpdateAll; true.
    bool SetOptions(const TDesignCheckOptions& Value);
    const TDesignCheckOptions& Options() const { return FOptions; }
    // The whole drawing again while "OnlineDesignCheckOn" is on.
    void UpdateAll();
    // Every symbol, connection and line of the drawing unmarked (hint and kind kept).
    void ResetAll();
    void NetChanged(TObject* ASender, TEventInfo* AInfo);

private:
    void ResetObject(TObject* AObject);
    TOnWarning Sink() const;

    TDocWindow* FDocWin;
    TDesignCheckOptions FOptions;
};

// The warning icon: a 100 × 100 picture of an orange triangle with a grey "!".
QImage MakeWarningPicture();
