#include "kernel/MKShape.h"
#include <TopoDS_Shape.hxx>
#include <Standard_Failure.hxx>
