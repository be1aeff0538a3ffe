#pragma once
#include "model/document/Document.h"
#include "ui/units/LengthUnit.h"
#include "platform/files/Files.h"
