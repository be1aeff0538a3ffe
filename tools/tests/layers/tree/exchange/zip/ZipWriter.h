#pragma once
#include "kernel/MKShape.h"
