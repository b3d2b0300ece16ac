#pragma once

// Wire numbers of a project's links by their combined index in its net list.

#include "routing/RouterServices.h"

class TDrawing;

// The net list is built once, over the whole project with hidden wire numbers, wire numbers not
// cutting links; an index outside it answers empty. Nothing without a project.
TWireNumberLookup MakeProjectWireNumbers(const TDrawing* ADrawing);
