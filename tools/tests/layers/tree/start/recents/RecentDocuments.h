#pragma once
#include "start/projects/Project.h"
#include "platform/files/Files.h"
