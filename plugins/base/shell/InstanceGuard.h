#pragma once
// A plug-in's single-instance guards: its open windows by class (within the library), and
// named locks shared by every process of the user (lock files in the runtime folder).

#include "platform/rtl/Types.h"

class QWidget;

// The open window of the class, or null; a window closed or destroyed counts as none.
QWidget* FindShellWindow(const String& windowClass);
void RegisterShellWindow(const String& windowClass, QWidget* window);

// "<name>.lock" in the user's runtime folder, held with an exclusive lock for the object's life.
class TInstanceLock {
public:
    TInstanceLock() = default;
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    enum class TResult {
        Acquired,
        // Another holder has it (in this or another process).
        Held,
        // The file could not be made or locked: the caller goes on without it.
        Failed
    };
    TResult Acquire(const String& name);
    // Acquire in a given folder.
    TResult Acquire(const String& folder, const String& name);
    void Release();
    bool Holds() const { return FDescriptor >= 0; }
    const String& ErrorText() const { return FErrorText; }

private:
    int FDescriptor = -1;
    String FErrorText;
};
