#pragma once
#include "kernel/MKShape.h"
#include "sheets/model/SheetSet.h"
#include "plan/model/PlanElevation.h"
