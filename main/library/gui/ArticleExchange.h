#pragma once

// The exchange of the project's article numbers for the alternative article numbers of the
// component database.

class TDrawing;
class TDocWindow;

struct TArticleExchangeCounts {
    int Changed = 0;
    int AlreadyAlternative = 0;
    int NotFound = 0;
    int NoAlternative = 0;
    int NoArticle = 0;
};

// Every symbol and cable of the drawing; the counts of what happened.
TArticleExchangeCounts ExchangeArticleNumbers(TDrawing& ADrawing);
// The command: the mapping checked (texts 1720, 1721), asked (1722), run, reported (1723); true
// when an article changed.
bool ExchangeArtFields(TDocWindow& AWindow);

// The component of the selection entered into the database: differing non-blank database values
// are listed first (text 1823's window) and only OK writes; then the record editor opens.
void InsertSelectionIntoDatabase(TDocWindow& AWindow);
// Every article of the project approved in the database; the number of articles sent.
int ApproveProjectArticles(TDrawing& ADrawing);
