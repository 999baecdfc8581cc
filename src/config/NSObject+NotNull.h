#pragma once
// The one test of whether a JSON value is there: every reader of server answers uses these.

#include "platform/foundation/Value.h"

// Not missing and not the null object (an empty text is "not null").
bool isNotNull(const pf::Value& v);
// Collections: not empty; text: not empty and not a single blank; anything else: not null.
bool isNotEmpty(const pf::Value& v);
