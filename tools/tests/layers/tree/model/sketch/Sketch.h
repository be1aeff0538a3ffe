#pragma once
#include "model/part/Feature.h"
