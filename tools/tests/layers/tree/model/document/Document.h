#pragma once
#include "model/replay/Replay.h"
#include "cam/MachiningState.h"
#include "board/BoardState.h"
#include "model/print/PrintCheck.h"
