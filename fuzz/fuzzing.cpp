#include "fuzzing.h"

#include <cstddef>
#include <cstdlib>
#include <system_error>

#include <fmt/core.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include "vorn/engine/core/system/log.h"

namespace Vorn::Fuzzing {
namespace {

/// Inputs name addresses and hosts at random, and none of them may be contacted or looked up.
void CutOffNetwork() {
    setenv("ALSOFT_DRIVERS", "null", 1);  // OpenAL's search for sound servers hangs when it cannot send.
    std::vector<sock_filter> steps{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const std::uint32_t call : {SYS_connect, SYS_sendto, SYS_sendmsg, SYS_sendmmsg}) {
        steps.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1));
        steps.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENETUNREACH));
    }
    steps.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(steps.size()), steps.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
        throw std::system_error(errno, std::generic_category(), "Cannot cut off the network");
    }
}

}  // namespace

void Require(bool holds, std::string_view promise) {
    if (holds) return;
    fmt::print(stderr, "Broken promise: {}\n", promise);
    std::abort();
}

}  // namespace Vorn::Fuzzing

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Vorn::Fuzzing::CutOffNetwork();
    Vorn::Log::SetSink([](Vorn::Log::Level, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Vorn::Fuzzing::Try({data, size});
    return 0;
}
