/*
 * Saves a run's frames as PNG files on a second thread. add copies each frame into a Picture565
 * and queues it, waiting while kQueued pictures are already waiting. One worker thread takes the
 * jobs in order, encodes each into a WholeFile and keeps the closed files and their paths. The
 * first error is stored, empties the queue and wakes add, which then refuses. finish lets the
 * queue drain, joins the worker, syncs once per folder and publishes the files in order. A single
 * mutex and condition variable serve both threads.
 */
#include "PngDump.h"

#include "WholeFile.h"

#include <set>

// The thread starts in the initializer list; worker_ is declared last, so the mutex, queue and
// flags are built before work() can touch them.
PngDump::PngDump(int compressionLevel) : level_(compressionLevel), worker_([this] { work(); }) {}

PngDump::~PngDump() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        // With the queue emptied, the worker returns after its current job instead of encoding the
        // rest.
        queue_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
    // done_'s files, never renamed, remove their temporary files as they go.
}

bool PngDump::add(const CoreSurfaceBuffer& pixels, std::string path) {
    Job job{Picture565::of(pixels),
            std::move(path)}; // copied before waiting: the next frame may render
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits while four pictures are queued; an error also ends the wait, so add cannot block
    // forever once the worker has failed.
    changed_.wait(lock, [this] { return queue_.size() < kQueued || !error_.empty(); });
    if (!error_.empty()) return false;
    queue_.push_back(std::move(job));
    changed_.notify_all();
    return true;
}

bool PngDump::failed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !error_.empty();
}

void PngDump::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
            // The loop ends only when closing and empty: finish sets closing_ with jobs still
            // queued, and they are all encoded first.
            if (queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // A slot has opened, which wakes an add waiting for room.
        changed_.notify_all();
        auto file = std::make_unique<WholeFile>(job.path);
        std::string error = file->error();
        if (error.empty()) error = encodePng565(job.picture, *file, level_);
        if (error.empty()) error = file->closeUnsynced();
        std::lock_guard<std::mutex> lock(mutex_);
        if (!error.empty()) {
            // Only the first error is kept; later pictures are dropped while the worker loops on
            // until closing.
            if (error_.empty()) error_ = error;
            queue_.clear();
            changed_.notify_all();
            continue;
        }
        if (error_.empty()) {
            done_.push_back(std::move(file));
            donePaths_.push_back(job.path);
        }
    }
}

std::string PngDump::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
    // After the join no other thread touches error_, so it is read without the lock.
    std::string error = error_;
    // One sync for each folder the pictures went to (one, unless the pattern names folders).
    std::set<std::string> folders;
    for (const std::string& path : donePaths_) {
        const std::size_t slash = path.rfind('/');
        // "out/a.png" gives "out/" and "a.png" gives "", so pictures sharing a folder cost one
        // sync.
        const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        if (!folders.insert(folder).second) continue;
        const std::string synced = syncFileSystemOf(path);
        if (!synced.empty()) {
            done_.clear(); // never renamed: the temporary files go
            return error.empty() ? synced : error;
        }
    }
    for (auto& file : done_) {
        const std::string published = file->publish();
        if (!published.empty()) {
            if (error.empty()) error = published;
            // Renaming stops at the first failure, so written_ counts the pictures published in
            // order up to it.
            break;
        }
        ++written_;
    }
    done_.clear();
    return error;
}
