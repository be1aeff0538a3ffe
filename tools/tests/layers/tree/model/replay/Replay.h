#pragma once
#include "model/sketch/Sketch.h"
#include "exchange/zip/ZipWriter.h"
