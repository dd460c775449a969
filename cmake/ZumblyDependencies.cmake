# Finds every library Zumbly uses. All of them come from Debian packages (scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glm REQUIRED)
find_package(date REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
# OpenGL loading, ImGui (with its SDL2 and OpenGL3 backends) and stb's PNG writer and reader.
pkg_check_modules(ZUMBLY_EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(ZUMBLY_IMGUI REQUIRED IMPORTED_TARGET imgui)


# Bullet ships pkg-config data; only src/platform/physics (and the bare-Bullet benchmark) use it.
pkg_check_modules(ZUMBLY_BULLET REQUIRED IMPORTED_TARGET bullet)
