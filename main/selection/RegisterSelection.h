#pragma once

// Fills the document window's selection services with the selection state of this library.
// Idempotent; called by RegisterAll() only.
void RegisterSelection();
