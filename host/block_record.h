/* The layout of the host's per-block record. The one header the block and the stand-in host
 * share: the block reaches the record only through host/host_interface.h, the host fills it.
 * Plain C so that any host can lay it out; no packing pragmas. */
#ifndef ELLIPSOFIELD_HOST_BLOCK_RECORD_H
#define ELLIPSOFIELD_HOST_BLOCK_RECORD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mxArray mxArray; /* a host array, opaque to the block */
typedef struct BlockInstance BlockInstance;

enum {
  BLOCK_RECORD_STAMP = 5200229, /* marks a record the host made; sizes entry 19 */
  BLOCK_SIZES_COUNT = 38,
  BLOCK_SAMPLE_TIME_SLOTS = 4
};

/* Indices into BlockInstance.sizes. Entries 15 to 18 and 23 are unsigned words. */
enum {
  BLOCK_SIZE_OUTPUT_PORTS = 2,
  BLOCK_SIZE_INPUT_PORTS = 3,
  BLOCK_SIZE_PORT_INDEX = 4, /* the current call's port index, or task id */
  BLOCK_SIZE_SAMPLE_TIMES = 6,
  BLOCK_SIZE_EXPECTED_PARAMS = 7,
  BLOCK_SIZE_STAMP = 19,
  BLOCK_SIZE_OPTIONS = 23,
  BLOCK_SIZE_FLAGS = 31 /* bit 0: dimension-info callbacks in place of width callbacks */
};

/* Callbacks the host keeps in the record's method slots. Each runs on the host's calling
 * thread, one at a time for a block, and fails only by setting the record's error status. */
typedef void (*BlockCallback)(BlockInstance* S);
/* (S, port, value): value is the host's proposed width, data type, complexity, frame data or,
 * for the dimension-info calls, dimensions word. */
typedef void (*BlockPortCallback)(BlockInstance* S, int32_t port, int32_t value);
typedef void (*BlockPortSampleTimeCallback)(BlockInstance* S, int32_t port, double sampleTime,
                                            double offset);
typedef void (*BlockOutputsCallback)(BlockInstance* S, int32_t tid);
/* Port-count operations: 0 means nothing was declared; non-zero means n zeroed port records
 * now exist. Each also sets bit 1 of the flags word. */
typedef int (*BlockPortCountOperation)(BlockInstance* S, int32_t n);

typedef struct BlockMethodSlots {
  BlockCallback mdlDeclareSizes;
  BlockPortCallback mdlSetInputPortWidth;  /* also serves mdlSetInputPortDimensionInfo */
  BlockPortCallback mdlSetOutputPortWidth; /* also serves mdlSetOutputPortDimensionInfo */
  BlockPortCallback mdlSetInputPortDataType;
  BlockPortCallback mdlSetOutputPortDataType;
  BlockCallback mdlDeclareSampleTimes;
  BlockPortSampleTimeCallback mdlSetInputPortSampleTime;
  BlockPortSampleTimeCallback mdlSetOutputPortSampleTime;
  BlockCallback mdlSetWorkWidths;
  BlockCallback mdlStart;
  BlockCallback mdlCheckParameters;
  BlockCallback mdlGetTimeOfNextVarHit;
  BlockOutputsCallback mdlComputeOutputs;
  BlockCallback mdlZeroCrossings;
  BlockCallback mdlReleaseData;
  BlockPortCallback mdlSetInputPortComplexSignal;
  BlockPortCallback mdlSetOutputPortComplexSignal;
} BlockMethodSlots;

typedef struct BlockExtraMethodSlots {
  BlockPortCallback mdlSetInputPortFrameData;
  BlockCallback mdlSetDefaultPortDimensionInfo;
  BlockCallback mdlSetDefaultPortDataTypes;
  BlockCallback mdlSetDefaultPortComplexSignals;
} BlockExtraMethodSlots;

/* What the host proposes in a port callback of an engine call; the port index is in sizes
 * entry 4. */
typedef struct BlockCallArguments {
  int32_t portValue;      /* width, data type, complexity and frame-data calls */
  int32_t portDimensions; /* the two dimension-info calls */
  double sampleTime;      /* the two port sample-time calls */
  double sampleTimeOffset;
} BlockCallArguments;

typedef struct BlockInputPort {
  int32_t width;      /* -1: sized by the host from the connected signal */
  int32_t dataTypeId; /* 0: double */
  int32_t directFeedthrough;
  uint32_t attributes;
  const double* const* elements; /* `width` pointers, one per element; NULL until connected */
} BlockInputPort;

typedef struct BlockOutputPort {
  int32_t width;
  int32_t dataTypeId;
  double* signal; /* `width` contiguous doubles; NULL until connected */
} BlockOutputPort;

typedef struct BlockSampleTime {
  double period;
  double offset;
} BlockSampleTime;

struct BlockInstance {
  const char* modelName; /* the name the host loaded the module under */
  const char* blockPath; /* NULL: the block has no path */
  int32_t paramCount;
  const mxArray* const* params; /* paramCount host arrays */
  uint32_t* paramAttributes;    /* paramCount words, or NULL when the record has none */
  const char* errorStatus;      /* NULL: no error; otherwise a static text */
  BlockPortCountOperation setInputPortCount;
  BlockPortCountOperation setOutputPortCount;
  int32_t inputPortCount; /* port records that exist, as the port-count operations made them */
  BlockInputPort* inputPorts;
  int32_t outputPortCount;
  BlockOutputPort* outputPorts;
  void* userData;
  BlockSampleTime sampleTimes[BLOCK_SAMPLE_TIME_SLOTS];
  int32_t sizes[BLOCK_SIZES_COUNT];
  BlockMethodSlots methods;
  BlockExtraMethodSlots extraMethods;
  BlockCallArguments callArguments;
};

#ifdef __cplusplus
}
#endif

#endif /* ELLIPSOFIELD_HOST_BLOCK_RECORD_H */
