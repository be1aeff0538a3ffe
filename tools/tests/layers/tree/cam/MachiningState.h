#pragma once
#include "model/part/Feature.h"
#include "platform/files/Files.h"
#include "sheets/model/SheetSet.h"
