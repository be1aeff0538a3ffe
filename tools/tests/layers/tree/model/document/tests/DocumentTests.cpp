#include <gtest/gtest.h>
#include "model/document/Document.h"
#include "model/replay/tests/ReplayTestSupport.h"
#include "model/testing/Builders.h"
