/*
 * Writes the records as bracketed text through FormatFloat, independent of locale.
 */
#include "framework/utils/SerializableUtils.h"

#include "framework/utils/NumberFormat.h"

namespace Template::SerializableUtils {

using NumberFormat::FormatFloat;

// Negative zero reads "-0", so records that compare equal can differ in text.
std::string SerializableVector3::ToString() const {
  return "[" + FormatFloat(x) + ", " + FormatFloat(y) + ", " + FormatFloat(z) + "]";
}

std::string SerializableQuaternion::ToString() const {
  return "[" + FormatFloat(x) + ", " + FormatFloat(y) + ", " + FormatFloat(z) + ", " + FormatFloat(w) + "]";
}

}  // namespace Template::SerializableUtils
