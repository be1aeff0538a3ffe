#pragma once
#include "model/document/Document.h"
#include "model/replay/tests/ReplayTestSupport.h"
