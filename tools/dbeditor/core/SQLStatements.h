#pragma once

// The SQL window's statements: telling a query from a command, splitting a text into its
// statements, the history of what was run, and running commands in one transaction.

#include "platform/rtl/Types.h"

#include <QStringList>

class TmrlDBConnection;

namespace kvndb {

// The first line whose trimmed text begins with "select" (any case) makes the text a query; the
// first that begins with "update", "delete" or "insert" makes it a command; other lines do not
// decide; a text no line decides is a command.
bool IsQueryText(const QStringList& Lines);

// The statements of a text, split at ";" outside quotes ('...', "...", [...]) and comments
// (-- to the end of the line, /* ... */); each trimmed, empty ones left out.
QStringList SplitStatements(const String& Text);

// Statements run before, each once (letter case ignored); the position moves to what was added.
class TSQLHistory {
public:
    void Add(const String& Statement);
    int Count() const { return int(FItems.size()); }
    int Position() const { return FPosition; }
    bool CanPrevious() const { return !FItems.isEmpty() && FPosition > 0; }
    bool CanNext() const { return FPosition < int(FItems.size()) - 1; }
    // The statement moved to; empty when the move is not possible.
    String Previous();
    String Next();

private:
    QStringList FItems;
    int FPosition = -1;
};

// Runs the statements of a command text in order in one transaction; the rows affected summed.
// A failure rolls everything back and raises EDatabaseError naming the statement. A read-only
// connection runs no command (EDatabaseError).
int RunCommandStatements(TmrlDBConnection& Connection, const String& Text);

} // namespace kvndb
