// The level flag: the parsing rule on any bytes, checked against a plain
// restatement of the rule and against reading the same bytes from lbf.me.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common.h"
#include "media/error.h"
#include "media/level.h"

namespace {

// The rule read byte by byte over the whole input: CRs vanish, LF and
// Ctrl-Z end the text, a text one past the bound is final, and reaching the
// byte bound undecided marks the text with a CR.
std::string expected(std::string_view in) {
  std::string text;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (i == media::kLevelByteBound) return text + '\r';
    const char c = in[i];
    if (c == '\n' || c == '\x1a') return text;
    if (c == '\r') continue;
    text.push_back(c);
    if (text.size() > media::kLevelReadBound) return text;
  }
  return text;
}

int startDir = -1;  // where libFuzzer reads and writes its own files

// readLevel and writeLevel work in the working directory, so they run in
// the scratch folder, and the fuzzer's own files stay where it was started.
template <typename F>
auto inScratch(F&& f) {
  std::filesystem::current_path(fuzz::scratchDir());
  struct Back {
    ~Back() { FUZZ_REQUIRE(::fchdir(startDir) == 0); }
  } back;
  return f();
}

void check(std::string_view in, bool viaWriteLevel) {
  const std::string want = expected(in);
  FUZZ_REQUIRE(media::parseLevel(in.data(), in.size()) == want);
  const std::string got = inScratch([&] {
    if (viaWriteLevel) {
      // writeLevel must replace the whole file: what the previous check
      // left there is longer.
      media::writeLevel(std::string(in));
    } else {
      fuzz::writeFile(media::kLevelFile, in);
    }
    return media::readLevel();
  });
  FUZZ_REQUIRE(got == want);
}

}  // namespace

// A crash inside readLevel happens in the scratch folder, which goes away;
// libFuzzer reads its flags after this, so its artifact paths are made
// absolute here.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  startDir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  FUZZ_REQUIRE(startDir >= 0);
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  const std::string prefixFlag = "-artifact_prefix=";
  const std::string here = std::filesystem::current_path().string() + "/";
  bool prefixed = false;
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    for (const std::string& flag : {prefixFlag, std::string("-exact_artifact_path=")}) {
      if (arg.rfind(flag, 0) != 0) continue;
      prefixed = prefixed || flag == prefixFlag;
      if (arg.size() > flag.size() && arg[flag.size()] != '/')
        arg = flag + here + arg.substr(flag.size());
    }
    args.push_back(arg);
  }
  if (!prefixed) args.push_back(prefixFlag + here);
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(args.size());
  *argv = pointers.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  // The byte bound is far beyond what mutation grows to: an input that
  // starts with 0xff also runs, from its third byte on, behind a flood of
  // lone CRs that stops short of the bound by as many bytes as its second
  // byte says. Only those, as the flood makes a run a hundred times slower.
  if (size >= 2 && data[0] == 0xff) {
    std::string flooded(media::kLevelByteBound - data[1], '\r');
    flooded.append(in.substr(2));
    check(flooded, false);
  }
  check(in, true);
  return 0;
}
