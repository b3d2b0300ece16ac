#pragma once

// Form size and position memory as a component the form owns: restores the form's place from the
// forms settings file when loaded or asked, saves it when the form closes or when asked, and can
// make the form snap to the edges of the primary screen's work area and be dragged by its client
// area.

#include "foundation/gui/FormPositions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <QObject>
#include <QRect>

class QWidget;

MRL_DECLARE_EXCEPTION(EFormSizeError, Exception)

enum TPersistLocation {
    plIniFile,
    plRegistry
};

// Where a window proposed at ARect goes: within ADistance of an edge of the work area it snaps to
// that edge, and it never leaves the work area.
QPoint MagnetPosition(const QRect& ARect, const QRect& AWorkArea, int ADistance);

class TKvnFormSize : public QObject {
    Q_OBJECT
public:
    // The owner must be a form without such a component yet (EFormSizeError otherwise).
    explicit TKvnFormSize(QWidget* AOwner);
    ~TKvnFormSize() override;

    virtual int VersionNumber() const { return 0x01030104; }
    String Version() const;

    bool DragAlways = false;
    TPersistLocation Location = plIniFile; // kept; no effect
    bool Magnet = false;
    int MagnetDistance = 32;
    bool SavePosition = true;
    bool SaveSize = true;
    bool SaveUser = false;    // kept; no effect
    bool SaveMachine = false; // kept; no effect
    String SaveName = QStringLiteral(".\\FORM.INI");
    String SaveKey;

    // After the form's settings were set up: restores when the position or size is kept.
    void Loaded();
    // Restore and save with position and size both on for the call.
    void LoadFormSettings();
    void SaveFormSettings();
    // The work area the magnet keeps the form in (the primary screen's available area).
    QRect WorkArea() const;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void Restore();
    void Save();
    QWidget* FForm;
    TFormBounds FBounds;
    TFormPos FPos;
    bool FSnapping = false;
};
