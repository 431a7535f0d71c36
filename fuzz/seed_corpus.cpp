// Writes the committed seed corpus: the tests' cases, stated in each target's input layout.
// Usage: ellipsofield-fuzz-seeds <corpus directory>; one subdirectory per target.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"

namespace {

using ellipsofield::fuzz::SeedWriter;
using Values = std::vector<double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The three sets differ only in element 0. Seeds override other elements by position through
// with(), for example element 5 for a bad day, so the order of the nine values matters throughout.
const Values kTaylor = {1, 1, 0, 0, 1, 1, 2000, 0, 2};
const Values kClose = {2, 1, 0, 0, 1, 1, 2000, 0, 2};
const Values kExact = {3, 1, 0, 0, 1, 1, 2000, 0, 2};

struct Corpus {
  std::filesystem::path directory;
  void add(const std::string& target, const std::string& label, const SeedWriter& seed) const {
    // Folders appear on demand. An existing file with the same label is truncated, so labels must
    // be unique within a target, and renaming a label leaves its old file behind.
    const std::filesystem::path folder = directory / target;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / label, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.bytes().data()),
              static_cast<std::streamsize>(seed.bytes().size()));
  }
};

// Takes the set by value, so the shared constants stay as they are and calls can nest. k is not
// range-checked and must be 0 to 8 for a nine-value set.
Values with(Values values, int k, double value) {
  values[k] = value;
  return values;
}

// sizes_call: a call without a host record; `arguments` writes the right-hand arrays.
template <typename Arguments>
SeedWriter standalone(int left, int right, Arguments arguments) {
  SeedWriter seed;
  // `right` is written ahead of the arrays and not derived from them, so it must be kept in step
  // with what `arguments` writes. The final 0 marks a call without a record, where withRecord
  // writes 1 or 3.
  seed.byte(static_cast<std::uint8_t>(left)).byte(static_cast<std::uint8_t>(right)).byte(0);
  arguments(seed);
  return seed;
}

SeedWriter standaloneWithFlag(double flag) {
  return standalone(1, 4, [flag](SeedWriter& s) {
    s.doubleScalar(0).emptyDouble().emptyDouble().doubleScalar(flag);
  });
}

SeedWriter standaloneWithParameters(const Values& parameters) {
  // Four leading arguments plus nine parameters make 13; without the last parameter it is 12.
  return standalone(1, static_cast<int>(4 + parameters.size()), [&](SeedWriter& s) {
    s.doubleScalar(0).emptyDouble().emptyDouble().doubleScalar(0);
    for (double value : parameters) s.doubleScalar(value);
  });
}

// sizes_call with a genuine record named by `name` (nullopt: the load name).
SeedWriter withRecord(std::optional<std::string> name, std::uint16_t length,
                      const Values& parameters) {
  SeedWriter seed;
  // Four right-hand arguments are announced but only three arrays are written at the end: the
  // record accounts for the other.
  seed.byte(1).byte(4).byte(name ? 1 : 3);
  // The length is stated apart from the name so that the two can disagree, as in 10000 for the
  // twelve characters of "ellipsofield".
  if (name) seed.halfWord(length).text(*name);
  seed.byte(1).text("model/gravity").byte(static_cast<std::uint8_t>(parameters.size()));
  for (double value : parameters) seed.doubleScalar(value);
  seed.doubleScalar(0).emptyDouble().doubleScalar(0);
  return seed;
}

void writeSizesCallSeeds(const Corpus& corpus) {
  const auto add = [&](const char* label, const SeedWriter& seed) {
    corpus.add("sizes_call", label, seed);
  };
  add("standalone-four-arguments", standaloneWithFlag(0));
  add("standalone-taylor", standaloneWithParameters(kTaylor));
  add("standalone-close", standaloneWithParameters(kClose));
  add("standalone-exact", standaloneWithParameters(kExact));
  add("standalone-bad-day", standaloneWithParameters(with(kTaylor, 5, 40)));
  add("standalone-eight-parameters", standaloneWithParameters(Values(kTaylor.begin(), kTaylor.end() - 1)));
  add("three-right-arguments", standalone(1, 3, [](SeedWriter& s) {
        s.doubleScalar(0).emptyDouble().emptyDouble();
      }));
  add("two-left-results", standalone(2, 4, [](SeedWriter& s) {
        s.doubleScalar(0).emptyDouble().emptyDouble().doubleScalar(0);
      }));
  add("flag-half", standaloneWithFlag(0.5));
  add("flag-nan", standaloneWithFlag(kNaN));
  // 2^32 has all of its low 32 bits clear, so a flag cut to 32 bits would pass for 0.
  add("flag-two-to-the-32", standaloneWithFlag(4294967296.0));
  add("flag-three", standaloneWithFlag(3));
  add("flag-minus-zero", standaloneWithFlag(-0.0));
  add("flag-row", standalone(1, 4, [](SeedWriter& s) {
        s.doubleScalar(0).emptyDouble().emptyDouble().doubleRow({0, 0});
      }));
  add("flag-complex", standalone(1, 4, [](SeedWriter& s) {
        s.doubleScalar(0).emptyDouble().emptyDouble().complexScalar(0, 1);
      }));
  add("flag-int32", standalone(1, 4, [](SeedWriter& s) {
        s.doubleScalar(0).emptyDouble().emptyDouble().classScalar(8, 0);
      }));
  add("flag-text", standalone(1, 4, [](SeedWriter& s) {
        s.doubleScalar(0).emptyDouble().emptyDouble().textArray("0");
      }));
  // Element 1 holds the stamp, but the third row keeps the array outside defuseRecordStamp, which
  // changes 2-row arrays only.
  add("second-argument-three-rows", standalone(1, 4, [](SeedWriter& s) {
        s.doubleScalar(0).doubleColumn({1, 5200229, 0}).emptyDouble().doubleScalar(0);
      }));
  add("second-argument-near-stamp", standalone(1, 4, [](SeedWriter& s) {
        s.doubleScalar(0).doubleColumn({1, 5200229.5}).emptyDouble().doubleScalar(0);
      }));
  add("text-parameters", standalone(0, 13, [](SeedWriter& s) {
        s.doubleScalar(0).emptyDouble().emptyDouble().doubleScalar(0);
        for (int k = 0; k < 9; ++k) s.textArray("1");
      }));
  add("record-taylor", withRecord(std::nullopt, 0, kTaylor));
  add("record-exact", withRecord(std::nullopt, 0, kExact));
  add("record-name-one-longer", withRecord("ellipsofieldx", 13, kTaylor));
  add("record-name-ten-thousand", withRecord("ellipsofield", 10000, kTaylor));
  add("record-name-empty", withRecord("", 0, kTaylor));
  add("record-eight-parameters", withRecord(std::nullopt, 0, Values(kTaylor.begin(), kTaylor.end() - 1)));
}

// block_life: one step's ports; an empty longitude leaves input 2 as it was.
struct Step {
  std::optional<double> action;
  Values heights, latitudes, longitudes;
};

SeedWriter life(const Values& parameters, bool path, std::uint8_t host,
                const std::vector<Step>& steps) {
  SeedWriter seed;
  seed.parameters(parameters);
  seed.byte(path ? 1 : 0);
  if (path) seed.text("model/gravity");
  seed.byte(host).byte(static_cast<std::uint8_t>(steps.size()));
  for (const Step& step : steps) {
    seed.byte(step.action ? 1 : 0);
    if (step.action) seed.parameter(*step.action);
    for (const Values* port : {&step.heights, &step.latitudes, &step.longitudes}) {
      if (port->empty()) {
        // 0xff takes the place of the width for an empty vector, so a port written here cannot
        // have zero width, and a filled one must stay under 255 values.
        seed.byte(0xff);
        continue;
      }
      seed.byte(static_cast<std::uint8_t>(port->size()));
      for (double value : *port) seed.number(value);
    }
    // The step closes with the number of heights again, whatever the widths of the other two
    // ports.
    seed.byte(static_cast<std::uint8_t>(step.heights.size()));
  }
  return seed;
}

void writeBlockLifeSeeds(const Corpus& corpus) {
  const auto add = [&](const char* label, const SeedWriter& seed) {
    corpus.add("block_life", label, seed);
  };
  add("taylor-height-limit-warning",
      life(kTaylor, true, 0, {{{}, {20000, 20000.5, 30000}, {45, 45, 45}, {}}}));
  add("taylor-height-limit-error",
      life(with(kTaylor, 8, 3), false, 0, {{{}, {100, 30000, 100}, {0, 0, 0}, {}}}));
  // At 0.3048 m to the foot these heights are just under 20000 m and about 20000.00003 m, one on
  // each side of the limit.
  add("english-feet-at-the-limit",
      life(with(with(kTaylor, 1, 2), 8, 2), true, 0, {{{}, {65616.7979, 65616.798}, {10, 10}, {}}}));
  add("exact-high", life(kExact, false, 0, {{{}, {50000}, {30}, {40}}}));
  // The ports narrow from two values to one between the steps, and each step has a latitude of
  // 100, past the pole.
  add("close-latitude-wrap",
      life(kClose, true, 0, {{{}, {0, 0}, {100, 10}, {30, 30}}, {{}, {0}, {100}, {200}}}));
  add("exact-wraps-warning",
      life(kExact, true, 0, {{{}, {0, 0, 0}, {100, -100, 271}, {200, -200, 1000}}}));
  add("negative-height-warning-then-error",
      life(kClose, true, 1, {{2.0, {-1}, {0}, {0}}, {3.0, {-1, -1}, {0, 0}, {0, 0}}}));
  add("action-error-then-warning",
      life(with(kTaylor, 8, 3), false, 1, {{{}, {30000}, {100}, {}}, {2.0, {30000}, {100}, {}}}));
  // The longitudes are in another order than the heights and latitudes, so different special
  // values meet: element 0 pairs NaN with +inf, element 1 pairs +inf with NaN.
  add("non-finite-exact",
      life(kExact, true, 1, {{{}, {kNaN, kInf, -kInf, -0.0, 1e300}, {kNaN, kInf, -kInf, -0.0, 90},
                              {kInf, kNaN, -kInf, 540, -0.0}}}));
  add("non-finite-close",
      life(with(kClose, 8, 3), true, 1, {{{}, {kNaN, kInf, -kInf, -0.0}, {kInf, kNaN, -kInf, 90.0000001},
                                          {kNaN, kInf, -kInf, 180}}}));
  add("non-finite-taylor",
      life(with(kTaylor, 1, 2), false, 1, {{{}, {kNaN, kInf, -kInf, -1e300}, {450, kInf, kNaN, -90}, {}}}));
  add("narrow-ports", life(kClose, false, 0, {{{}, {1, 2, 3, 4, 5}, {0, 0}, {0, 0, 0}}}));
  // 2004 divides by 4 and not by 100, so 29 February exists.
  add("precessing-leap-day", life({3, 2, 1, 1, 2, 29, 2004, 1, 2}, true, 2,
                                  {{{}, {100, 1000}, {45, -45}, {10, -170}}}));
  add("action-nan", life(with(kExact, 8, kNaN), false, 0, {{{}, {-1}, {100}, {200}}}));
  // 0.9 lies under the lowest model number of the three sets, 1, and truncates to 0.
  add("bad-model-lenient", life(with(kTaylor, 0, 0.9), false, 1, {{{}, {100}, {45}, {}}}));
  add("nan-parameters-lenient", life(Values(9, kNaN), false, 1, {{{}, {100}, {45}, {30}}}));
  add("infinite-parameters-lenient", life(Values(9, kInf), false, 1, {{{}, {100}, {45}, {30}}}));
}

// engine_call: the operations of `operate`.
struct EngineSeed {
  SeedWriter seed;
  EngineSeed(const Values& parameters, bool sizesCall, const std::vector<std::uint8_t>& slots,
             std::uint32_t flagsWord) {
    seed.parameters(parameters).byte(sizesCall ? 1 : 0);
    // All 21 slot bytes are written whatever the list's length, because the flags word comes right
    // after them. {0, 0, 0, 1} sets slot 3 to null and pads the rest with 0, which keeps them.
    for (int slot = 0; slot < 21; ++slot) {
      seed.byte(slot < static_cast<int>(slots.size()) ? slots[slot] : 0);
    }
    seed.word(flagsWord);
  }
  EngineSeed& call(int flag) {  // 100 to 135
    // Flag 104 becomes the byte 4. Bytes from 0xc0 on must stay out of this form, as callWith uses
    // 0xc0 to announce a full number.
    seed.byte(0).byte(static_cast<std::uint8_t>(flag - 100));
    return *this;
  }
  EngineSeed& callWith(double flag) {
    seed.byte(0).byte(0xc0).number(flag);
    return *this;
  }
  EngineSeed& portIndex(std::int32_t port) {
    // The cast keeps the bit pattern: -2 is written as 0xfffffffe.
    seed.byte(1).word(static_cast<std::uint32_t>(port));
    return *this;
  }
  EngineSeed& callArguments(std::int32_t value, std::int32_t dimensions, double time, double offset) {
    seed.byte(2).word(static_cast<std::uint32_t>(value)).word(static_cast<std::uint32_t>(dimensions));
    seed.number(time).number(offset);
    return *this;
  }
  EngineSeed& connect(const Values& heights, const Values& latitudes, const Values& longitudes) {
    seed.byte(3);
    for (const Values* port : {&heights, &latitudes, &longitudes}) {
      // Unlike in life(), an empty port is written as width 0, with no 0xff marker.
      seed.byte(static_cast<std::uint8_t>(port->size()));
      for (double value : *port) seed.number(value);
    }
    seed.byte(static_cast<std::uint8_t>(heights.size()));
    return *this;
  }
  EngineSeed& clearStatus() {
    seed.byte(4);
    return *this;
  }
  EngineSeed& flagsWord(std::uint32_t word) {
    seed.byte(6).word(word);
    return *this;
  }
};

// Slot choices: 0 keep, 1 null, 2 + i the i-th candidate of the slot's type.
constexpr std::uint8_t kProbe = 2;
// Slots 0 to 11 keep their content and the last nine, 12 to 20, take the first candidate, since 2
// + 0 = 2.
const std::vector<std::uint8_t> kProbesInPortSlots = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                      kProbe, kProbe, kProbe, kProbe, kProbe,
                                                      kProbe, kProbe, kProbe, kProbe};

void writeEngineCallSeeds(const Corpus& corpus) {
  // The builder calls return a reference to the temporary EngineSeed, which lives until the full
  // expression ends. That covers this call, but such a reference must not be stored for later.
  const auto add = [&](const char* label, const EngineSeed& seed) {
    corpus.add("engine_call", label, seed.seed);
  };
  add("normal-life", EngineSeed(kClose, true, {}, 0)
                         .call(101).call(117).connect({100, -1}, {45, 100}, {30, 200})
                         .call(104).call(107));
  add("invalid-flags", EngineSeed(kTaylor, true, {}, 0)
                           .callWith(0).call(102).callWith(200).clearStatus().callWith(kNaN)
                           .callWith(-kInf).callWith(104.9));
  add("stub-flags", EngineSeed(kTaylor, true, {}, 0).call(103).call(108).call(111).call(131));
  // Calls 115 and 126 are made twice, first with flags word 1 and then with 0, to cover both
  // settings.
  add("width-and-dimension-calls",
      EngineSeed(kTaylor, true, kProbesInPortSlots, 1)
          .callArguments(5, 7, 0.1, 0).portIndex(1).call(115).call(126).call(116).call(127)
          .flagsWord(0).call(115).call(126).call(113).call(114).call(120).call(121).call(128));
  add("sample-time-calls", EngineSeed(kTaylor, true, kProbesInPortSlots, 0)
                               .callArguments(0, 0, -1, 0).call(122).call(123)
                               .callArguments(0, 0, kNaN, kInf).portIndex(-2).call(122));
  add("start-with-null-slot", EngineSeed(kTaylor, true, {0, 0, 0, 1}, 0).call(117).call(104).call(107));
  // Slot 4 (mdlCheckParameters) holding mdlReleaseData, the seventh candidate.
  add("check-slot-holding-release", EngineSeed(kExact, true, {0, 0, 0, 0, 8}, 0)
                                        .call(117).call(112).connect({1}, {1}, {1}).call(104));
  add("outputs-task-minus-two", EngineSeed(kTaylor, true, {}, 0)
                                    .call(117).connect({1, 2}, {3, 4}, {}).portIndex(-2).call(104));
  add("no-sizes-call", EngineSeed(kTaylor, false, {}, 0).call(117).call(104).call(112).call(107));
  // A named object, because the loop adds its calls one at a time. Flag 117 is thus called twice,
  // and 108 to 135 come after 107.
  EngineSeed everyFlag(kClose, true, kProbesInPortSlots, 0);
  everyFlag.call(117).connect({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
  for (int flag = 100; flag < 136; ++flag) everyFlag.call(flag);
  add("every-flag-after-start", everyFlag);
}

}  // namespace

// csv_reader: the read size less one, the options byte (bit 0: lon read; the rest: width
// less one), then the text.
SeedWriter csvSeed(std::uint16_t readSizeLessOne, std::uint8_t options, const std::string& text) {
  SeedWriter seed;
  seed.halfWord(readSizeLessOne).byte(options);
  // The text goes in without a length byte, so nothing can follow it, and it may be longer than
  // 255 characters.
  for (const char c : text) seed.byte(static_cast<std::uint8_t>(c));
  return seed;
}

void writeCsvReaderSeeds(const Corpus& corpus) {
  const auto add = [&](const char* label, const SeedWriter& seed) {
    corpus.add("csv_reader", label, seed);
  };
  // Shifts bind tighter than |, so kLon | 2 << 1 is 5: lon is read and the width is 3. kLon alone
  // gives width 1.
  constexpr std::uint8_t kLon = 1;
  // A first argument of 0 means one byte per read, so doubled quotes and the quoted line break are
  // split across reads.
  add("quoted-fields-one-byte-reads",
      csvSeed(0, kLon, "name,h,lat,lon\n\"x,1000,30,60,y\",0,45,0\n\"say \"\"hi\"\"\nnext "
                       "line\",10000,90,0\n"));
  add("bom-crlf-comment",
      csvSeed(6, kLon | 2 << 1, "\xEF\xBB\xBFh,lat,lon\r\n0,45,0\r\n\r\n# note\r\n10000,90,0\r\n"));
  add("lone-cr-line-ends", csvSeed(2, kLon, "h,lat,lon\r0,0,0\r\r# c\r1000,10,20\r\"a\rb\",1,2\r"));
  // 1e-400 underflows a double to zero, while 4.9e-324 rounds to the smallest subnormal.
  add("number-forms",
      csvSeed(4, kLon | 3 << 1,
              "# heights\nh , lat,lon\n 0x1p-1 ,0.1,  -0\n1e3,nan,inf\n2.5E+2,-45,-180\n"
              "+1.5,1e-400,-nan\n.5,5.,4.9e-324\n"));
  add("no-lon-close-exact", csvSeed(65535, kLon, "h,lat\n0,45\n10000,90\n"));
  // With options 0 lon is not read, which is why its column may hold an "x".
  add("taylor-lon-passes", csvSeed(1, 0, "t,h,lat,lon\n0.5,0,45,0\n1,10000,90,\"x\"\n"));
  add("numpy-header",
      csvSeed(9, kLon, "# h,lat,lon\n0.000000000000000000e+00,4.500000000000000000e+01,"
                       "0.000000000000000000e+00\n"));
  add("capital-lon", csvSeed(3, kLon, "h,lat,LON\n0,45,0\n"));
  add("semicolons", csvSeed(3, kLon, "h;lat;lon\n0;45;0\n"));
  // The explicit length is needed because a plain conversion from a literal stops at the first
  // NUL: here two leading bytes and five two-byte characters make 12.
  add("utf16", csvSeed(3, kLon, std::string("\xFF\xFEh\0,\0l\0a\0t\0", 12)));
  add("nul-and-binary", csvSeed(0, kLon, std::string("h,lat,lon\n0,\x01\xff\x1bx\\,0\n1,2\0,3\n", 26)));
  add("broken-quotes", csvSeed(5, kLon, "h,lat,lon\n0,\"45\"x,0\n1,\"2\n3\n"));
  add("short-and-long-rows", csvSeed(7, kLon | 1 << 1, "h,lat,lon,n\n0,45,0,a\n0,45\n0,45,0,a,b\n"));
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
    return 2;
  }
  const Corpus corpus{argv[1]};
  // Each writer fills its own target folder, so their order does not matter.
  writeSizesCallSeeds(corpus);
  writeBlockLifeSeeds(corpus);
  writeEngineCallSeeds(corpus);
  writeCsvReaderSeeds(corpus);
  return 0;
}
