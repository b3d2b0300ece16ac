#pragma once

// Registers the object lister's column types.
void RegisterObjectLists();
