#pragma once
#include <glm/vec3.hpp>
#include "platform/math/vector3.h"
