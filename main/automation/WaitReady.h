#pragma once
// Whether the program can take an automation call that opens a window or reads files: no
// modal window and no file being opened. Waiting lets the main thread's events run.

namespace kvn {

bool IsServerBusy();
// True when ready. Not ready: with AAllowWait the events run, up to 300 passes of 10 ms, until it
// is; otherwise (or when the passes are used) ARaise raises "The server is not ready for user
// interaction, so the method cannot be executed now", else false is answered.
bool WaitForServerReady(bool AAllowWait, bool ARaise = true);

} // namespace kvn
