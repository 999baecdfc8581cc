#pragma once
// Sizing a label to its text at a given width.

#include "platform/ui/Label.h"

// The label keeps its origin and takes the size its text needs at `width` with unlimited height
// (in its font, wrapping by its line-break mode); answers that size.
pf::Size alignTopWithWidth(pf::Label& label, double width);
