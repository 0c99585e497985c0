// The refresh of a countdown that shows its time left as whole seconds, minutes, hours or days:
// timed so that the text is redrawn just after the figure it shows has changed.
#pragma once

#include "engine/base/Selector.h"

namespace engine {
class Node;
}

// The seconds until a countdown of `seconds` left next changes its shown figure: 1 below a
// minute, else one second past the next whole minute, hour or day it counts down to. A time
// already out (0 or less) is looked at again after a second.
int remainTimeInterval(int seconds);

// Schedules the node's repeating `selector` every remainTimeInterval(seconds); scheduling again
// replaces the interval. Nothing for a missing node or selector.
void scheduleRemainTime(int seconds, engine::Node* node, engine::TickSelector selector);
