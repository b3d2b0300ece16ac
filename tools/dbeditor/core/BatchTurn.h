#pragma once

// The editor's runs that end by themselves take turns on one lock, "kvndb-batch.lock" in the
// instance runtime folder: two of them never write into a database at once.

namespace kvndb {

// Waits for the turn and holds it while it lives.
class TBatchTurn {
public:
    TBatchTurn();
    ~TBatchTurn();
    TBatchTurn(const TBatchTurn&) = delete;
    TBatchTurn& operator=(const TBatchTurn&) = delete;

private:
    int FDescriptor = -1;
};

// Whether an import window takes the turn for its run only: the command-line import with /X,
// whose wizard and set-up window wait for the user, which must not hold up the other runs.
void SetImportRunsTakeTurns(bool ATake);
bool ImportRunsTakeTurns();

} // namespace kvndb
