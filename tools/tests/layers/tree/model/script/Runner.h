#pragma once
#include "model/document/Document.h"
