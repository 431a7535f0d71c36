// The host's side of one block's record: it owns the record and everything the record points
// to (names, parameters, attribute words, port records, signals, the output buffer).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/block_record.h"
#include "platform/host_arrays.h"

namespace standin {

enum class ElementLayout { Scattered, Contiguous };

class HostBlock {
 public:
  // A record as the host makes it: `modelName`, a block path or none, the dialog parameters.
  // Attribute words start at 0; the port-count operations are the host's own.
  HostBlock(std::string modelName, std::optional<std::string> blockPath,
            std::vector<ArrayPtr> parameters);
  ~HostBlock();
  HostBlock(const HostBlock&) = delete;
  HostBlock& operator=(const HostBlock&) = delete;

  BlockInstance* record();
  const BlockInstance* record() const;

  // Replaces parameter k (0-based) between calls, as a user editing the dialog would.
  void setParameter(int k, ArrayPtr value);
  std::uint32_t& parameterAttributes(int k);

  // Input k carries `values`; its port record's width becomes values.size() and its element
  // pointers point at them. Scattered places every element apart from the others (reversed,
  // with guard values between). Port records up to k are made if the block declared fewer.
  void connectInput(int k, const std::vector<double>& values,
                    ElementLayout layout = ElementLayout::Scattered);
  // Output 0 gets `width` doubles, each `fill`; port records are made if missing.
  void connectOutput(int width, double fill = 0.0);
  std::vector<double> output() const;

  const char* errorStatus() const;
  void clearErrorStatus();

 private:
  struct Storage;
  std::unique_ptr<Storage> storage_;
};

}  // namespace standin
