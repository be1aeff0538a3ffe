#pragma once
#include "model/part/Feature.h"
#include "kernel/MKShape.h"
#include "cam/MachiningState.h"
