#pragma once

// The document window's pipe-class commands: the symbol library browser on the database,
// narrowed to the articles of a pipe class and nominal diameter, chosen in the pipe-class
// dialog or taken from the selected line.

class TDocWindow;

// The pipe-class dialog (with the combinations); on OK the symbol command and the browser with
// the chosen class's articles. False when the dialog was cancelled or could not be made.
bool PipeClassDatabaseMenu(TDocWindow& AWindow);
// The selected line's function text (the pipe choice) and type text (the diameter) ask the
// provider for their articles; with articles the database is narrowed to them and the browser
// opens. False when nothing opened (no line, a provider error, no articles, a refused list).
bool PlaceFromPipeClass(TDocWindow& AWindow);

// FunctionsDravoPipeClassDBMenuClick and FunctionsDravoPlaceFromPipeClassClick.
void RegisterPipeClassCommands();
