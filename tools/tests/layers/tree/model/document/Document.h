#pragma once
#include "model/replay/Replay.h"
#include "cam/MachiningState.h"
#include "board/BoardState.h"
#include "sheets/model/SheetSet.h"
#include "model/print/PrintCheck.h"
#include "sheets/projection/ProjectionCache.h"
