/*
 * Adds numbered copies of element 0, hidden at first, and removes them; element 0 itself always
 * stays.
 */
#include "platform/controls.h"

namespace vorlen {

bool ImageArray::Load(int n) {
  if (Exists(n)) return false;
  Image copy = elements_.at(0);
  copy.Visible = false;
  elements_.emplace(n, std::move(copy));
  return true;
}

bool ImageArray::Unload(int n) {
  if (n == 0) return false;
  return elements_.erase(n) != 0;
}

}  // namespace vorlen
