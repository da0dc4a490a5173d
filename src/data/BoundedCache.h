#pragma once

#include <QHash>

namespace jvane {

// The entry of `cache` for `key`, made by `make()` when there is none. A cache that has
// reached `most` entries is emptied first: the keys are the program's own texts, so they are
// few, but a caller that builds many never grows it without end. The reference holds until
// the next call.
template <typename Key, typename Value, typename Make>
Value &boundedEntry(QHash<Key, Value> &cache, const Key &key, int most, Make &&make)
{
    const auto found = cache.find(key);
    if (found != cache.end())
        return *found;
    if (cache.size() >= most)
        cache.clear();
    return *cache.insert(key, make());
}

} // namespace jvane
