#pragma once
// The typed-input field record lives with the sketch model, so the document
// can offer fields too.
#include "model/sketch/SketchLiveInput.h"
