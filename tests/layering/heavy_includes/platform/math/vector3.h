#pragma once
#include <glm/vec3.hpp>
