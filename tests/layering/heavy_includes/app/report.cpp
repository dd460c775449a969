#include "app/report.h"
#include <nlohmann/json.hpp>
#include <fmt/format.h>
