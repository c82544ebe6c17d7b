#pragma once
// Numbered jobs worked on by a few threads and taken back in their order:
// the calling thread hands out the results one after the other (writing them
// into one file, checking them in turn) while the workers go on with the next
// ones. At most `ahead` jobs run or wait to be taken at once, so that jobs
// holding a file's bytes never have a whole project in memory; the threads
// are made once, not one per job.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

template <typename Result>
class TOrderedJobs {
 public:
  // `work(job, worker)` makes job's result on a worker (`worker` below
  // `threads`, for state a worker keeps between its jobs); it starts at once.
  TOrderedJobs(std::size_t count, unsigned threads, std::size_t ahead,
               std::function<Result(std::size_t job, unsigned worker)> work)
      : work_(std::move(work)), results_(count), failures_(count), ahead_(ahead < 1 ? 1 : ahead) {
    if (threads < 1) threads = 1;
    if (threads > count) threads = static_cast<unsigned>(count);
    threads_.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) threads_.emplace_back([this, t] { Run(t); });
  }
  // Stops handing out jobs and waits for the ones at work.
  ~TOrderedJobs() {
    Stop();
    for (std::thread& t : threads_) t.join();
  }
  TOrderedJobs(const TOrderedJobs&) = delete;
  TOrderedJobs& operator=(const TOrderedJobs&) = delete;

  // The result of the job, waiting for it; jobs are taken in order, each
  // once. Raises what the job raised. A job that Stop kept from starting
  // gives an empty result.
  Result Take(std::size_t job) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return results_[job].has_value() || failures_[job] || (stopped_ && job >= next_); });
    taken_ = job + 1;
    changed_.notify_all();
    if (failures_[job]) std::rethrow_exception(failures_[job]);
    Result r = results_[job].has_value() ? std::move(*results_[job]) : Result{};
    results_[job].reset();
    return r;
  }
  // No job starts any more; those at work end.
  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

 private:
  void Run(unsigned worker) {
    for (;;) {
      std::size_t job = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || next_ >= results_.size() || next_ < taken_ + ahead_; });
        if (stopped_ || next_ >= results_.size()) return;
        job = next_++;
      }
      std::optional<Result> result;
      std::exception_ptr failure;
      try {
        result.emplace(work_(job, worker));
      } catch (...) {
        failure = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(mutex_);
      if (failure)
        failures_[job] = failure;
      else
        results_[job] = std::move(result);
      changed_.notify_all();
    }
  }

  std::function<Result(std::size_t, unsigned)> work_;
  std::vector<std::optional<Result>> results_;
  std::vector<std::exception_ptr> failures_;
  std::size_t ahead_;
  std::size_t next_ = 0;   // the next job to start
  std::size_t taken_ = 0;  // jobs before it were taken
  bool stopped_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> threads_;
};
