// The module keeps no global mutable state: nothing of its own lives in writable data, so
// blocks in different threads can share nothing through it. Read from its symbol table.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the C runtime's start files place in every shared object, and the compiler runtime's
// record of the processor's features, which its constructor fills once when the module is
// loaded, before any block can run, and which is only read after that.
const std::set<std::string> kRuntimeSymbols = {"completed.0", "__dso_handle", "__TMC_END__",
                                               "__cpu_model", "__cpu_features2"};

// The symbols that `objdump -t` places in .data, .bss, .tdata or .tbss.
std::vector<std::string> writableDataSymbols(const std::string& library) {
  const std::string command = "objdump -t '" + library + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  EXPECT_NE(pipe, nullptr);
  std::vector<std::string> symbols;
  if (!pipe) return symbols;
  char line[4096];
  bool sawTable = false;
  while (std::fgets(line, sizeof line, pipe.get())) {
    std::istringstream fields(line);
    std::string address, word;
    std::vector<std::string> words;
    fields >> address;
    while (fields >> word) words.push_back(word);
    if (std::string(line).find("SYMBOL TABLE") != std::string::npos) sawTable = true;
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
      if (words[i] == ".data" || words[i] == ".bss" || words[i] == ".tdata" ||
          words[i] == ".tbss") {
        symbols.push_back(words.back());
        break;
      }
    }
  }
  EXPECT_TRUE(sawTable) << "objdump printed no symbol table for " << library;
  return symbols;
}

TEST(ModuleState, NoWritableDataOfItsOwn) {
  std::vector<std::string> own;
  for (const std::string& symbol :
       writableDataSymbols(std::string(ELLIPSOFIELD_MODULE_DIR) + "/ellipsofield.so")) {
    if (!kRuntimeSymbols.count(symbol)) own.push_back(symbol);
  }
  EXPECT_TRUE(own.empty()) << "first: " << (own.empty() ? "" : own.front());
}

}  // namespace
