#include <gtest/gtest.h>
#include "model/sketch/Sketch.h"
