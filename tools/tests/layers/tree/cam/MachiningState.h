#pragma once
#include "model/part/Feature.h"
#include "platform/files/Files.h"
