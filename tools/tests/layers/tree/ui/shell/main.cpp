#include "proofs/Headless.h"
#include "ui/look/Ink.h"
