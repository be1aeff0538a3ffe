#include <gtest/gtest.h>
#include "model/part/Feature.h"
#include "model/testing/Builders.h"
