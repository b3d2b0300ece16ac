#pragma once

// A string grid whose in-place editor takes only a chosen character set and length.

#include <QTableWidget>

enum TEditAcceptKeyTypes {
    eaAlfa,
    eaNum,
    eaAlfaNum,
    eaAlfaNumUnderscore,
    // What a name of the desktop database may hold: no control characters, ! " . [ ] `.
    eaAccess,
    eaAll
};

class TmrlGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TmrlGrid(QWidget* AParent = nullptr);

    TEditAcceptKeyTypes EditAcceptKeys = eaAll;
    // 0: no limit.
    int EditMaxLength = 0;

    // Whether the editor takes the character under the current set; the system's languages
    // written without an alphabet (Chinese, Japanese, Korean) take everything but in eaNum.
    bool CanEditAcceptKey(QChar AKey) const;
    static bool AcceptsKey(QChar AKey, TEditAcceptKeyTypes AKeys);
    // 0 when the cell's every character is accepted under the set, else the position (from 1)
    // of the first that is not.
    int ValidateCell(int ACol, int ARow, TEditAcceptKeyTypes AAcceptKeys) const;
};
