/*
 * Construction and destruction do nothing on POSIX, so RunningMark holds nothing.
 */
#include "platform/instance/running_mark.h"

namespace platform {

RunningMark::RunningMark() noexcept = default;

RunningMark::~RunningMark() = default;

} // namespace platform
