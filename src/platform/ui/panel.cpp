#include "platform/ui/panel.h"

#include "platform/ui/button.h"
