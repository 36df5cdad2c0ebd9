#pragma once

#include "base/subscription.h"

namespace lumenta {

// One subscription to the hub's event dispatcher: unsubscribes when destroyed or reset, also
// from inside a handler; one that outlives its dispatcher does nothing.
using EventSubscription = Subscription;

}  // namespace lumenta
