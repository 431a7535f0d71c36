#include "platform/runner/input_text.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/runner/runner_error.h"

namespace standin::runner {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string readStream(std::FILE* stream, const std::string& sourceName) {
  std::string text;
  // A regular file's size is known: one allocation instead of copies as the text grows.
  struct stat status {};
  if (fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode)) {
    text.reserve(static_cast<std::size_t>(status.st_size));
  }
  char chunk[1 << 16];
  std::size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, stream)) > 0) text.append(chunk, count);
  if (std::ferror(stream)) {
    throw SetupError("cannot read " + sourceName + ": " + std::strerror(errno));
  }
  return text;
}

}  // namespace

std::string inputSourceName(const std::string& path) {
  return path == "-" ? std::string("standard input") : path;
}

std::string readInputText(const std::string& path) {
  if (path == "-") return readStream(stdin, inputSourceName(path));
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw SetupError("cannot read " + path + ": " + std::strerror(errno));
  return readStream(file.get(), path);
}

const char* defaultTrajectory() {
  return "# A climb from sea level to 20 km, heading north-east from the equator.\n"
         "h,lat,lon\n"
         "0,0,0\n"
         "1000,5,10\n"
         "2500,12.5,20\n"
         "5000,20,30\n"
         "7500,30,45\n"
         "10000,37.5,60\n"
         "12500,45,75\n"
         "15000,52.5,90\n"
         "17500,60,105\n"
         "20000,67.5,120\n";
}

}  // namespace standin::runner
