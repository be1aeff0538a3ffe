#include "sheets/scene/SceneBuilder.h"
