#!/bin/sh
# private_session.sh <command...>: runs the command under a session bus, a runtime folder and a
# user settings folder of its own. Programs started by tests that run side by side then never
# take each other for the running instance (its lock and socket live in the runtime folder), nor
# read each other's table of running programs (one per session bus), nor write each other's user
# registry. A program removes that table's block when it ends; the removal here stays for a
# program killed, whose block only the next start would sweep.
dir=$(mktemp -d "${TMPDIR:-/tmp}/mrl-session-XXXXXX") || exit 1
chmod 700 "$dir"
mkdir "$dir/config"
XDG_RUNTIME_DIR=$dir XDG_CONFIG_HOME=$dir/config dbus-run-session -- sh -c '
"$@"
rc=$?
hash=$(printf %s "$DBUS_SESSION_BUS_ADDRESS" | sha1sum | cut -c1-16)
rm -f "/dev/shm/KorvaneOLESharedDataBlock.$(id -u).$hash"
exit $rc' private_session "$@"
rc=$?
rm -rf "$dir"
exit $rc
