#include "cam/MachiningState.h"
#include "board/BoardState.h"
#include "ui/viewport/Viewport.h"
