/*
 * Gathers named facts about the machine a run happens on: its processor, its operating system and
 * the state of one core. machine_facts parses /proc/cpuinfo into a map, which the processor facts
 * and the hypervisor check then share, while small readers of /etc, /sys and uname supply the
 * rest. Nothing is cached between calls. A field or file that is missing is normally reported as
 * "unavailable" instead of failing the call, so the list keeps its full set of keys.
 */
#include "measure/machine.h"

#include <sys/utsname.h>

#include <fstream>
#include <map>
#include <sstream>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include "model/results_names.h"

namespace {

const char unavailable[] = "unavailable";

// The fields of the core's block of /proc/cpuinfo ("model name" -> "AMD EPYC").
std::map<std::string, std::string> cpuinfo_of(int core) {
  std::ifstream in("/proc/cpuinfo");
  std::map<std::string, std::string> block, first;
  bool in_core = false, any = false;
  for (std::string line; std::getline(in, line);) {
    const std::string::size_type colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(0, colon), value = line.substr(colon + 1);
    // Where there is no non-blank character the search gives npos, and npos + 1 wraps to 0, so a
    // blank key is erased whole.
    key.erase(key.find_last_not_of(" \t") + 1);
    value.erase(0, value.find_first_not_of(" \t"));
    // A processor line opens a block, so it switches in_core on or off for the lines that follow
    // and is not stored as a field itself.
    if (key == "processor") {
      in_core = value == std::to_string(core);
      any = true;
      continue;
    }
    if (in_core) block[key] = value;
    if (!any || first.count(key) == 0) first[key] = value;  // Arm states some fields once, after the blocks
  }
  // emplace leaves existing keys alone, so the core's own values win and first only fills gaps.
  // For a core that is not listed, block is still empty here and the result comes entirely from
  // first.
  for (const auto& [key, value] : first) block.emplace(key, value);
  return block;
}

std::string field(const std::map<std::string, std::string>& fields, const char* key) {
  const auto found = fields.find(key);
  return found == fields.end() || found->second.empty() ? unavailable : found->second;
}

// The first line of a file; unavailable where it cannot be read.
std::string first_line(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  return std::getline(in, line) && !line.empty() ? line : unavailable;
}

std::string os_release() {
  std::ifstream in("/etc/os-release");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string value = line.substr(12);
    // The size check keeps a value that is one lone quote from passing as its own closing quote.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
  }
  return unavailable;
}

std::string kernel_release() {
  utsname name{};
  return uname(&name) == 0 ? name.release : unavailable;
}

// Where the processor says it runs under a hypervisor, which one, by the
// signature of its CPUID leaf 0x40000000.
std::string hypervisor(const std::map<std::string, std::string>& fields) {
#if defined(__x86_64__)
  // The leaf has a defined meaning only under a hypervisor, so the flag is tested before it is
  // read. The added spaces let the search match a whole word even where the flag stands first or
  // last.
  if ((" " + field(fields, "flags") + " ").find(" hypervisor ") == std::string::npos) return "none";
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid(0x40000000, eax, ebx, ecx, edx);
  // Twelve characters, four from each register with the lowest byte first, and a closing zero: an
  // ebx of 0x4b4d564b gives "KVMK".
  char signature[13] = {};
  for (int i = 0; i < 4; ++i) {
    signature[i] = static_cast<char>(ebx >> (8 * i));
    signature[4 + i] = static_cast<char>(ecx >> (8 * i));
    signature[8 + i] = static_cast<char>(edx >> (8 * i));
  }
  const std::map<std::string, std::string> known = {{"KVMKVMKVM", "KVM"},           {"Microsoft Hv", "Hyper-V"},
                                                    {"VMwareVMware", "VMware"},     {"XenVMMXenVMM", "Xen"},
                                                    {"TCGTCGTCGTCG", "QEMU (TCG)"}, {"ACRNACRNACRN", "ACRN"}};
  // The string ends at the first zero byte, which is why KVM's zero-padded signature is listed
  // with nine characters.
  const std::string found(signature);
  const auto name = known.find(found);
  return name != known.end() ? name->second : found.empty() ? "a hypervisor that gives no signature" : found;
#else
  (void)fields;
  return unavailable;
#endif
}

// Whether the processor may run above its base clock, where the kernel says.
std::string boost() {
  const std::string cpufreq = first_line("/sys/devices/system/cpu/cpufreq/boost");
  if (cpufreq == "1" || cpufreq == "0") return cpufreq == "1" ? "on" : "off";
  // This file states the opposite sense, so 0 here means that boost is on.
  const std::string no_turbo = first_line("/sys/devices/system/cpu/intel_pstate/no_turbo");
  if (no_turbo == "1" || no_turbo == "0") return no_turbo == "0" ? "on" : "off";
  return unavailable;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> machine_facts(int core) {
  // A negative core falls back to core 0, here and in the directory below.
  const std::map<std::string, std::string> cpu = cpuinfo_of(core < 0 ? 0 : core);
  const std::string cpu_dir = "/sys/devices/system/cpu/cpu" + std::to_string(core < 0 ? 0 : core);
  std::vector<std::pair<std::string, std::string>> facts;
#if defined(__x86_64__)
  facts = {{key::cpu_vendor, field(cpu, "vendor_id")},  {key::cpu_model_name, field(cpu, "model name")},
           {key::cpu_family, field(cpu, "cpu family")}, {key::cpu_model, field(cpu, "model")},
           {key::cpu_stepping, field(cpu, "stepping")}, {key::cpu_microcode, field(cpu, "microcode")}};
#else
  facts = {{key::cpu_implementer, field(cpu, "CPU implementer")}, {key::cpu_part, field(cpu, "CPU part")},
           {key::cpu_variant, field(cpu, "CPU variant")},         {key::cpu_revision, field(cpu, "CPU revision")},
           {key::cpu_model_name, field(cpu, "model name")},       {key::cpu_microcode, unavailable}};
#endif
  facts.insert(facts.end(), {{key::os_release, os_release()},
                             {key::kernel_release, kernel_release()},
                             {key::hypervisor, hypervisor(cpu)},
                             {key::core_smt_siblings, first_line(cpu_dir + "/topology/thread_siblings_list")},
                             {key::core_frequency_governor, first_line(cpu_dir + "/cpufreq/scaling_governor")},
                             {key::core_boost, boost()}});
  return facts;
}
