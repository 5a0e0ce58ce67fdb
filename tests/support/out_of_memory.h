// out_of_memory.h -- runs a piece of a test in a child process that has no memory left, so that a test
// can see how a long-lived object behaves when its creation fails.
// Built on GoogleTest.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vexmoor::test {

// The sanitizers' allocators end the process on a failed allocation instead of returning null. GCC
// announces them with __SANITIZE_*__, clang through __has_feature.
#if defined(__has_feature)
#define VEXMOOR_CLANG_SANITIZER (__has_feature(address_sanitizer) || __has_feature(thread_sanitizer))
#else
#define VEXMOOR_CLANG_SANITIZER 0
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || VEXMOOR_CLANG_SANITIZER
constexpr bool ALLOCATOR_RETURNS_NULL = false;
#else
constexpr bool ALLOCATOR_RETURNS_NULL = true;
#endif

// Caps this process's address space at what it uses now and takes whatever the allocator still holds, so
// that every allocation after it fails. Only for the child of a death test: the process stays so.
inline void use_up_memory()
{
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    setrlimit(RLIMIT_AS, &limit);
    void* volatile taken = nullptr;
    for (std::size_t size = std::size_t{1} << 20; size >= 8; size /= 2) {
        do {
            taken = std::malloc(size);
        } while (taken != nullptr);
    }
}

}  // namespace vexmoor::test
