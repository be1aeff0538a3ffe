#include <gtest/gtest.h>

#include "platform/ui/present/HelpTag.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/commands/ChromeSurface.h"
#include "ui/commands/CommandStrip.h"
#include "ui/commands/FixtureStripGroups.h"

using namespace morvo;
