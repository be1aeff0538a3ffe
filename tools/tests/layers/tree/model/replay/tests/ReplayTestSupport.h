#pragma once
#include "model/replay/Replay.h"
