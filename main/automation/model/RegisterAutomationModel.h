#pragma once
// The object model's wrapper factories, registered at start-up for the classes that lower
// libraries hand out by name.

void RegisterAutomationModel();
