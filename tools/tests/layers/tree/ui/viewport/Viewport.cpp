#include "ui/viewport/Viewport.h"
#include "../look/Ink.h"
