#include <gtest/gtest.h>
#include "Scratch.h"
