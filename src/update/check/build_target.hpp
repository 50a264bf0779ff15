#pragma once

#include <string_view>

namespace zelvo::update {

// The operating system this build runs on, as platform keys and endpoints name it; empty for
// one the updater does not know.
#if defined(_WIN32)
inline constexpr std::string_view build_os_name = "windows";
#elif defined(__linux__)
inline constexpr std::string_view build_os_name = "linux";
#elif defined(__APPLE__)
inline constexpr std::string_view build_os_name = "darwin";
#else
inline constexpr std::string_view build_os_name = "";
#endif

// The processor architecture of this build; empty for one the updater does not know.
#if defined(__x86_64__) || defined(_M_X64)
inline constexpr std::string_view build_arch = "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
inline constexpr std::string_view build_arch = "aarch64";
#elif defined(__i386__) || defined(_M_IX86)
inline constexpr std::string_view build_arch = "x86";
#elif defined(__arm__) || defined(_M_ARM)
inline constexpr std::string_view build_arch = "arm";
#else
inline constexpr std::string_view build_arch = "";
#endif

} // namespace zelvo::update
