/*
 * Gives each object a rising id and a life flag, which destruction clears for every Ref.
 */
#include "platform/core/object.h"

namespace platform {

namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object(std::string name)
    : name_(std::move(name)), id_(nextInstanceId++), life_(std::make_shared<detail::Life>()) {}

Object::~Object() { life_->alive = false; }

}  // namespace platform
