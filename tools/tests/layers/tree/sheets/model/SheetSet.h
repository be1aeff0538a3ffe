#pragma once
#include "plan/model/PlanElevation.h"
#include "platform/files/Files.h"
