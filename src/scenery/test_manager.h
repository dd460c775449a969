#pragma once
// TestManager: a marker on the objects of a test set-up; it has no behaviour.

#include "platform/core/component.h"

class TestManager : public platform::Behaviour {};
