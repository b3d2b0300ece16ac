#pragma once
// The splash window shown while the program starts; the main window frees it at its first show.

#include "platform/rtl/Types.h"

#include <QWidget>

class QLabel;
class TMrlPanel;

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    TSplashForm();
    void FormCreate();
    // True when the picture was loaded.
    bool HasPicture() const { return FHasPicture; }

private:
    TMrlPanel* MrlPanel1;
    QLabel* Image;
    bool FHasPicture = false;
};

// The splash picture of the next start, relative to the program folder (first line of
// "SPLASH.LGN" in the home folder).
const String& SplashPictureName();
void SetSplashPictureName(const String& AName);
// Reads it from the home folder's "SPLASH.LGN"; on any error the name stays as it was.
void ReadSplashPictureName();
