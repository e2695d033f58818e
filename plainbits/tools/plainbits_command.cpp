// The plainbits command: which plainbits runs here, and whether the
// libblas.so.3 a program loads is plainbits' BLAS. One line a fact, in a
// fixed order and wording, for people and for scripts:
//
//   version: 0.1.0
//   library: /usr/lib/x86_64-linux-gnu/libplainbits.so.0
//   contract: 2
//   path: avx512f (the widest this processor runs)
//   runnable paths: avx512f avx sse2
//   threads: 8 (the process's CPUs)
//   libblas.so.3: /usr/lib/x86_64-linux-gnu/libblas.so.3 -> /usr/lib/x86_64-linux-gnu/plainbits/libblas.so.3
//   libblas.so.3 is plainbits: yes
//
// libblas.so.3 is plainbits' where plainbits_contract_version resolves
// through it, in its own scope (the object and what it links): plainbits'
// BLAS links libplainbits.so.0 and exports only the BLAS's names, and no
// other BLAS links plainbits.
#include <dlfcn.h>
#include <link.h>
#include <sched.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plainbits/plainbits.h"

namespace {

const char usage[] =
    "Usage: plainbits [--help | --version]\n"
    "Prints which plainbits runs here, one line each: its version, the file of the\n"
    "library, the contract version, the path (instruction set) in force and where\n"
    "it came from, the paths this processor runs, the thread count in force and\n"
    "where it came from, the file that libblas.so.3 resolves to for a program (as\n"
    "the dynamic linker finds it, and the file behind the link), and whether that\n"
    "file is plainbits' BLAS.\n"
    "\n"
    "  --help     this text\n"
    "  --version  the library's version alone\n"
    "\n"
    "Environment: PLAINBITS_PATH forces a path; PLAINBITS_THREADS, else\n"
    "OMP_NUM_THREADS, sets the thread count; LD_LIBRARY_PATH and LD_PRELOAD change\n"
    "what libblas.so.3 resolves to, as for any program.\n"
    "Exit status: 0; 1 where the lines cannot be written; 2 for a wrong call.\n";

// A count as plainbits reads it from the environment: a whole number from 1
// up, blanks around it allowed, OpenMP's list of counts ("4,2") giving its
// first; 0 where it gives none.
std::int64_t count_from(const char* name, bool list) {
  const char* text = std::getenv(name);
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  std::int64_t value = 0;
  const char* digit = text;
  for (; *digit >= '0' && *digit <= '9'; ++digit) {
    const int d = *digit - '0';
    value = value > (INT64_MAX - d) / 10 ? INT64_MAX : value * 10 + d;
  }
  if (digit == text) return 0;
  const char* end = digit;
  while (*end == ' ' || *end == '\t') ++end;
  if (!(*end == '\0' || (list && *end == ','))) return 0;
  return value;
}

std::string file_of(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "unknown";
  char* real = realpath(info.dli_fname, nullptr);
  std::string file = real != nullptr ? real : info.dli_fname;
  std::free(real);
  return file;
}

void print_path() {
  const char* path = plainbits_path_name();
  const char* forced = std::getenv("PLAINBITS_PATH");
  if (forced != nullptr && std::strcmp(forced, path) == 0) {
    std::printf("path: %s (PLAINBITS_PATH)\n", path);
  } else if (forced != nullptr) {
    std::printf("path: %s (the widest this processor runs; PLAINBITS_PATH=%s is none it runs)\n", path, forced);
  } else {
    std::printf("path: %s (the widest this processor runs)\n", path);
  }
  std::string runnable = plainbits_runnable_paths();
  for (char& c : runnable) {
    if (c == ',') c = ' ';
  }
  std::printf("runnable paths: %s\n", runnable.c_str());
}

void print_threads() {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  const std::int64_t cpus = sched_getaffinity(0, sizeof mask, &mask) == 0 ? CPU_COUNT(&mask) : 1;
  const std::int64_t asked = plainbits_threads();
  const char* source = "the process's CPUs";
  if (count_from("PLAINBITS_THREADS", false) > 0) {
    source = "PLAINBITS_THREADS";
  } else if (count_from("OMP_NUM_THREADS", true) > 0) {
    source = "OMP_NUM_THREADS";
  }
  if (asked > cpus) {
    std::printf("threads: %lld (%s asks for %lld; at most the process's CPUs)\n", static_cast<long long>(cpus),
                source, static_cast<long long>(asked));
  } else {
    std::printf("threads: %lld (%s)\n", static_cast<long long>(asked), source);
  }
}

void print_blas() {
  void* handle = dlopen("libblas.so.3", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    std::printf("libblas.so.3: not found (%s)\n", error != nullptr ? error : "no reason given");
    std::printf("libblas.so.3 is plainbits: no\n");
    return;
  }
  link_map* map = nullptr;
  std::string found = "unknown", real = "unknown";
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr) {
    found = map->l_name;
    char* resolved = realpath(map->l_name, nullptr);
    real = resolved != nullptr ? resolved : found;
    std::free(resolved);
  }
  if (real == found) {
    std::printf("libblas.so.3: %s\n", found.c_str());
  } else {
    std::printf("libblas.so.3: %s -> %s\n", found.c_str(), real.c_str());
  }
  const bool plainbits = dlsym(handle, "plainbits_contract_version") != nullptr;
  std::printf("libblas.so.3 is plainbits: %s\n", plainbits ? "yes" : "no");
  dlclose(handle);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s\n", plainbits_version());
    return 0;
  }
  if (argc != 1) {
    std::fprintf(stderr, "plainbits: %s: no such argument\n%s", argv[1], usage);
    return 2;
  }
  std::printf("version: %s\n", plainbits_version());
  std::printf("library: %s\n", file_of(reinterpret_cast<const void*>(&plainbits_version)).c_str());
  std::printf("contract: %d\n", plainbits_contract_version());
  print_path();
  print_threads();
  print_blas();
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
