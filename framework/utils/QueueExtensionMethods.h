#pragma once

#include <queue>
#include <vector>

namespace Template::QueueExtensionMethods {

// Enqueues every element of the list, in list order.
template <class T, class Container>
void ToQueue(std::queue<T, Container>& queue, const std::vector<T>& list) {
  for (const T& item : list) queue.push(item);
}

}  // namespace Template::QueueExtensionMethods
