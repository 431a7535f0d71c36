// The host's record of one block and everything it points to. Vectors own the port records
// and signals; the record's pointers and counts are re-pointed whenever a vector is remade.
#include "platform/host_block.h"

#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace standin {

namespace {

// Fills the slots between scattered input elements, so a block that steps from one element's
// address to the next reads NaN, never a neighbour's value.
constexpr double kGuardValue = std::numeric_limits<double>::quiet_NaN();

// The pointers in elements aim into storage's heap buffer. Moving an InputSignal hands that buffer
// over intact, so they stay valid; a copy would still point into the source's buffer.
struct InputSignal {
  std::vector<double> storage;
  std::vector<const double*> elements;
};

// data() of an empty vector need not be null, so the empty case is spelled out: a count of 0 goes
// with a null pointer.
template <typename T>
T* dataOrNull(std::vector<T>& values) {
  return values.empty() ? nullptr : values.data();
}

}  // namespace

// Members point at one another and record.owner holds this object's own address, so a Storage must
// stay where it was built. HostBlock therefore keeps it behind a unique_ptr.
struct HostBlock::Storage {
  // Standard layout with the record first, so a port-count operation handed the record's
  // address finds the storage that owns it.
  struct Record {
    BlockInstance instance;
    Storage* owner;
  };

  // Members are initialised in declaration order, so parameters must stay declared before
  // parameterPointers and attributes, which take their sizes from it. The names must also be in
  // place before their c_str() goes into the record.
  Storage(std::string model, std::optional<std::string> path, std::vector<ArrayPtr> arrays)
      : modelName(std::move(model)),
        blockPath(std::move(path)),
        parameters(std::move(arrays)),
        parameterPointers(parameters.size()),
        attributes(parameters.size(), 0u),
        record{} {
    for (std::size_t k = 0; k < parameters.size(); ++k) parameterPointers[k] = parameters[k].get();
    BlockInstance& S = record.instance;
    record.owner = this;
    S.modelName = modelName.c_str();
    S.blockPath = blockPath ? blockPath->c_str() : nullptr;
    S.paramCount = static_cast<std::int32_t>(parameters.size());
    S.params = dataOrNull(parameterPointers);
    S.paramAttributes = dataOrNull(attributes);
    S.setInputPortCount = &declareInputPorts;
    S.setOutputPortCount = &declareOutputPorts;
  }

  // Valid only for the instance inside a Storage's Record. A copied BlockInstance has no owner
  // behind it.
  static Storage& of(BlockInstance* S) { return *reinterpret_cast<Record*>(S)->owner; }

  // Returns 1 when the ports are made and 0 when refused. Both vectors are built before either is
  // swapped in, so running out of memory leaves the old ports as they were. A successful call
  // drops every input connected earlier, even when n is unchanged.
  static int declareInputPorts(BlockInstance* S, std::int32_t n) {
    if (n < 0) return 0;
    Storage& storage = of(S);
    try {
      std::vector<BlockInputPort> ports(static_cast<std::size_t>(n), BlockInputPort{});
      std::vector<InputSignal> signals(static_cast<std::size_t>(n));
      storage.inputPorts.swap(ports);
      storage.inputSignals.swap(signals);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    storage.syncInputPorts();
    S->sizes[BLOCK_SIZE_FLAGS] |= 2;
    S->sizes[BLOCK_SIZE_INPUT_PORTS] = n;
    return 1;
  }

  // Works like declareInputPorts, and also empties the output buffer, so output() returns nothing
  // until connectOutput is called again.
  static int declareOutputPorts(BlockInstance* S, std::int32_t n) {
    if (n < 0) return 0;
    Storage& storage = of(S);
    try {
      std::vector<BlockOutputPort> ports(static_cast<std::size_t>(n), BlockOutputPort{});
      storage.outputPorts.swap(ports);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    storage.outputBuffer.clear();
    storage.syncOutputPorts();
    S->sizes[BLOCK_SIZE_FLAGS] |= 2;
    S->sizes[BLOCK_SIZE_OUTPUT_PORTS] = n;
    return 1;
  }

  // Must follow anything that resizes or swaps inputPorts, since the vector may have moved its
  // elements and left the record with a stale pointer.
  void syncInputPorts() {
    record.instance.inputPortCount = static_cast<std::int32_t>(inputPorts.size());
    record.instance.inputPorts = dataOrNull(inputPorts);
  }

  void syncOutputPorts() {
    record.instance.outputPortCount = static_cast<std::int32_t>(outputPorts.size());
    record.instance.outputPorts = dataOrNull(outputPorts);
  }

  std::string modelName;
  std::optional<std::string> blockPath;
  std::vector<ArrayPtr> parameters;
  std::vector<const mxArray*> parameterPointers;
  std::vector<std::uint32_t> attributes;
  std::vector<BlockInputPort> inputPorts;
  std::vector<InputSignal> inputSignals;
  std::vector<BlockOutputPort> outputPorts;
  std::vector<double> outputBuffer;
  Record record;
};

HostBlock::HostBlock(std::string modelName, std::optional<std::string> blockPath,
                     std::vector<ArrayPtr> parameters)
    : storage_(std::make_unique<Storage>(std::move(modelName), std::move(blockPath),
                                         std::move(parameters))) {}

HostBlock::~HostBlock() = default;

BlockInstance* HostBlock::record() { return &storage_->record.instance; }

const BlockInstance* HostBlock::record() const { return &storage_->record.instance; }

void HostBlock::setParameter(int k, ArrayPtr value) {
  // The raw pointer is taken before the move empties value. at() comes first so that a bad index,
  // including a negative one that wraps to a huge value, throws before anything changes. The old
  // array is destroyed on the next line.
  storage_->parameterPointers.at(static_cast<std::size_t>(k)) = value.get();
  storage_->parameters[static_cast<std::size_t>(k)] = std::move(value);
}

// The reference reaches the same word the block reads through paramAttributes.
std::uint32_t& HostBlock::parameterAttributes(int k) {
  return storage_->attributes.at(static_cast<std::size_t>(k));
}

void HostBlock::connectInput(int k, const std::vector<double>& values, ElementLayout layout) {
  if (k < 0) throw std::invalid_argument("connectInput: negative port index");
  if (values.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("connectInput: signal wider than a port can say");
  }
  Storage& storage = *storage_;
  const auto port = static_cast<std::size_t>(k);
  if (port >= storage.inputPorts.size()) {
    storage.inputPorts.resize(port + 1, BlockInputPort{});
    // Growing keeps the ports already connected: their signals are moved, so the element pointers
    // in their records still hold.
    storage.inputSignals.resize(port + 1);
    storage.syncInputPorts();
  }

  const std::size_t width = values.size();
  InputSignal signal;
  signal.elements.resize(width);
  if (layout == ElementLayout::Contiguous) {
    signal.storage = values;
    for (std::size_t i = 0; i < width; ++i) signal.elements[i] = &signal.storage[i];
  } else {
    // Element i at slot 2(width - 1 - i) + 1: reversed, with a guard on either side of each.
    signal.storage.assign(2 * width + 1, kGuardValue);
    for (std::size_t i = 0; i < width; ++i) {
      // With width 3 the storage has 7 slots: elements 0, 1 and 2 land in slots 5, 3 and 1, and
      // slots 0, 2, 4 and 6 keep the guard.
      const std::size_t slot = 2 * (width - 1 - i) + 1;
      signal.storage[slot] = values[i];
      signal.elements[i] = &signal.storage[slot];
    }
  }
  storage.inputSignals[port] = std::move(signal);
  BlockInputPort& record = storage.inputPorts[port];
  record.width = static_cast<std::int32_t>(width);
  // Read from the stored signal, because the local one was emptied by the move. A width of 0 gives
  // null.
  record.elements = dataOrNull(storage.inputSignals[port].elements);
}

void HostBlock::connectOutput(int width, double fill) {
  if (width < 0) throw std::invalid_argument("connectOutput: negative width");
  Storage& storage = *storage_;
  if (storage.outputPorts.empty()) {
    storage.outputPorts.resize(1, BlockOutputPort{});
    storage.syncOutputPorts();
  }
  // assign may reallocate, so the port's signal pointer is set again below on every call.
  storage.outputBuffer.assign(static_cast<std::size_t>(width), fill);
  BlockOutputPort& record = storage.outputPorts[0];
  record.width = width;
  record.signal = dataOrNull(storage.outputBuffer);
}

// A copy, so a later run of the block does not change what the caller holds.
std::vector<double> HostBlock::output() const { return storage_->outputBuffer; }

const char* HostBlock::errorStatus() const { return storage_->record.instance.errorStatus; }

void HostBlock::clearErrorStatus() { storage_->record.instance.errorStatus = nullptr; }

}  // namespace standin
