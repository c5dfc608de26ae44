#pragma once
// A run's output on its way to its target (OutputTarget.h). A file is
// written through a hidden temporary file beside it (".name.PID.XXXXXX",
// locked while it lives), renamed over it once the output is whole; one a
// process left when it ended without its handlers is removed by the next run
// writing to that file. A pipe, terminal or socket is written without
// blocking, the stop checked while its reader takes nothing (a terminal's
// output may be stopped: Ctrl-S).
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "OutputTarget.h"
#include "engine/RunRecord.h"

namespace nrw::host {

// A write that failed, or a file that could not be made.
class OutputError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A device or FIFO --out named that cannot be opened: the user's to mend.
class OutputRefused : public OutputError {
public:
  using OutputError::OutputError;
};

// Seconds a pipe's, socket's or terminal's reader may go without taking
// anything while a run that holds a read-write transaction waits for room to
// write, and while a run that wrote to the database waits for it to take the
// whole output.
constexpr int kReaderPatience = 10;

// One run's output on its way to its target, buffered. A failed write throws
// OutputError once; later writes are dropped, and Error() tells why.
class Delivery : public TnrwTextSink {
public:
  // Opens it; OutputError when it cannot (OutputRefused for a device or
  // FIFO), waiting with the stop checked for a FIFO's reader.
  explicit Delivery(const OutputTarget &target);
  ~Delivery() override; // an undelivered temporary file is removed
  Delivery(const Delivery &) = delete;
  Delivery &operator=(const Delivery &) = delete;

  // While `holding` answers true, a pipe's, FIFO's, socket's or terminal's
  // reader that takes nothing for kReaderPatience seconds fails the write
  // waiting for it.
  void BoundWaits(std::function<bool()> holding) { holding_ = std::move(holding); }
  void Write(std::string_view text) override;
  // The output complete, `ending` (the document's last bytes) after it: the
  // temporary file renamed over the target, or the stream flushed.
  // OutputError when that fails. With `readerTakesAll`, a pipe, FIFO or
  // local stream socket is waited for until its reader has taken every byte:
  // an OutputError when the reader goes away first, or takes nothing for
  // kReaderPatience seconds (the stop is checked meanwhile); any other
  // socket cannot tell, and is an OutputError. Such a reader gets `ending`
  // only once it took everything before it: one that leaves or stalls
  // before never holds a document that looks whole.
  void Deliver(bool readerTakesAll = false, std::string_view ending = {});
  // From here what is written is kept for Abandon, not sent.
  void Hold() { held_ = true; }
  // The run ends without its output: the temporary file removed. A stream
  // that already received part of it, or all but its ending, gets the rest
  // of a piece a stop or a stalled reader broke off, then `lastWords` (its
  // reader sees it is cut); after a stop, what was rendered and not sent yet
  // goes before them, even to a stream that received nothing. A pipe is
  // grown to hold them; otherwise they go when the reader takes them within
  // a second. Nothing goes to a stream that failed or whose reader left, nor
  // after an ending that went out.
  void Abandon(std::string_view lastWords, bool stopped);

  // Bytes reached a stream (standard output, a device, a FIFO).
  bool Started() const { return started_; }
  // The whole output reached its stream (its reader may not have taken it),
  // and no last words followed it.
  bool Whole() const { return whole_; }
  const std::string &Error() const { return error_; }

private:
  // What can be known of whoever reads the output.
  enum class Reader {
    None,   // a file or a device: what was written is delivered
    Pipe,   // a pipe or FIFO: FIONREAD counts what its reader has not taken
    Socket,   // a local stream socket: SIOCOUTQ tells what its peer has not taken
    Opaque,   // any other socket: what its peer took cannot be known
    Terminal, // a terminal: only a write that goes tells that it takes
  };

  void flush();
  void put(const char *data, size_t size);
  int send(const char *data, size_t size, size_t &done, const std::chrono::steady_clock::time_point *until);
  long unread() const;
  bool leftUnread(long unread);
  void awaitReader();
  void makeRoom(size_t size);
  // An OutputError; `gone`: the stream takes nothing more (a write failed,
  // its reader left), else it still takes last words (its reader stalled).
  void fail(const std::string &why, bool gone = true);

  OutputTarget target_;
  int fd_ = -1;
  Reader reader_ = Reader::None;
  bool socket_ = false;
  std::function<bool()> holding_;
  std::string tmp_; // Replace: the temporary file
  std::string buf_;
  std::string broken_; // what a stop kept from a stream
  bool held_ = false;
  bool started_ = false;
  bool whole_ = false;
  bool ended_ = false; // a non-empty ending went out
  bool gone_ = false;  // see fail
  std::string error_;
};

} // namespace nrw::host
