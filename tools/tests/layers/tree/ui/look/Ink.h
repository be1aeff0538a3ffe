#pragma once
#include "platform/files/Files.h"
#include "sheets/model/SheetSet.h"
