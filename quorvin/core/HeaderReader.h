#pragma once
// Headers read in a process of their own, so that a header can neither hang the
// program nor take its memory: the reader (the executable quorvin-read-headers,
// built and installed with Quorvin) reads every header of a run with one parser
// index and sends back what each gave, one header at a time. A header that takes
// longer than the time limit, more memory than the memory limit, or gives more than
// the output limit ends the reader; it is named, and a new reader goes on with the
// headers after it. A run of many headers is shared among a few readers at once, each
// reading its share in order with one parser index; the headers of a share read with
// the same flags are parsed once together (ImportHeadersTogether). The working folder
// of this process never changes.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ImportWire.h"

struct TReadLimits {
  std::chrono::milliseconds time{std::chrono::seconds(120)};  // for each header
  std::size_t memory = std::size_t{2} << 30;                  // bytes
  std::size_t output = std::size_t{256} << 20;                // bytes of one header's answer
};

// Why a header gave nothing.
enum class TReadStop { None, Time, Memory, Output, Ended, NoReader };

struct THeaderRead {
  std::string header;
  TReadReply reply;
  TReadStop stop = TReadStop::None;
};

struct TReadRun {
  std::vector<THeaderRead> headers;  // in the request's order; only some when cancelled
  bool cancelled = false;
};

// Called after each header with the number read so far, one call at a time, on a
// thread of the run's own when several readers share it.
using TReadProgress = std::function<void(std::size_t done)>;

// The reader beside the running executable, or in the installed libexec folder
// (<prefix>/libexec/quorvin beside <prefix>/bin); empty when there is none.
std::string HeaderReaderPath();

// Reads the request's headers with the reader `reader`. A true `*cancel` ends the
// reader within a moment and the run returns what it had.
TReadRun ReadHeaders(const std::string& reader, const TReadRequest& request,
                     const TReadLimits& limits, const TReadProgress& progress = {},
                     const std::atomic<bool>* cancel = nullptr);

// The reader's side: reads a request from `in` to its end and writes each header's
// reply to `out` as it is read. Its memory is limited to `memoryLimit` bytes where the
// build allows it. Returns the process's exit status.
int ServeReadRequest(int in, int out, std::size_t memoryLimit);
