#include <CLI/CLI.hpp>
#include <nlohmann/json_fwd.hpp>
