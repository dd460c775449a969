/*
 * Keeps ad callback subscriptions in one list, in subscription order, and hands each raised event
 * to the handlers registered for that callback.
 */
#include "platform/services/ad_platform.h"

#include <algorithm>

namespace platform {

AdSubscription AdPlatform::Subscribe(AdCallback callback, std::function<void(const AdEvent&)> handler) {
  if (!handler) return 0;
  // Ids count up from 1, so the 0 given for an empty handler matches no subscription.
  const AdSubscription id = nextId_++;
  handlers_.push_back(
      {id, callback, std::make_shared<std::function<void(const AdEvent&)>>(std::move(handler))});
  return id;
}

void AdPlatform::Unsubscribe(AdSubscription subscription) {
  std::erase_if(handlers_, [subscription](const Handler& h) { return h.id == subscription; });
}

int AdPlatform::subscriberCount(AdCallback callback) const {
  return static_cast<int>(std::count_if(handlers_.begin(), handlers_.end(),
                                        [callback](const Handler& h) { return h.callback == callback; }));
}

void AdPlatform::Raise(AdCallback callback, const AdEvent& event) {
  // A snapshot: a handler may subscribe or unsubscribe others (or itself) while it runs.
  std::vector<Handler> snapshot;
  for (const Handler& h : handlers_) {
    if (h.callback == callback) snapshot.push_back(h);
  }
  // The copy shares ownership of each function, so a handler that unsubscribes itself stays alive
  // until it returns; one added meanwhile waits for a later Raise.
  for (const Handler& h : snapshot) {
    const bool stillThere =
        std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& live) { return live.id == h.id; });
    if (stillThere) (*h.handler)(event);
  }
}

}  // namespace platform
