#pragma once

// What a networked component needs: the engine core, the router, and messages with their ids.

#include "vorn/networking/messages/transform_message.h"
#include "vorn/networking/routing/network_scene.h"
