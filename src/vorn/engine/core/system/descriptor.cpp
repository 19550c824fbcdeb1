#include "vorn/engine/core/system/descriptor.h"

#include <system_error>

#include <unistd.h>

namespace Vorn::Engine {

Descriptor::Descriptor(int result, const char* action) : number(result) {
    if (result < 0) throw std::system_error(errno, std::generic_category(), action);
}

Descriptor::~Descriptor() {
    if (number >= 0) close(number);
}

}  // namespace Vorn::Engine
