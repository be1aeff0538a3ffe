#pragma once
#include "model/document/Document.h"
#include "sheets/projection/ProjectionCache.h"
