#pragma once
#include "ui/viewport/Viewport.h"
#include "model/script/Runner.h"
