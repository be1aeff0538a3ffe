#include <gtest/gtest.h>
#include <BRepPrimAPI_MakeBox.hxx>
#include "kernel/MKShape.h"
#include "platform/tests/Scratch.h"
