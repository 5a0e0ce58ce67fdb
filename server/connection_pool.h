// connection_pool.h -- database connections shared by the request threads: each is lent to one thread
// at a time, made when none is free and the limit allows, and dropped instead of returned when it broke.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vexmoor::scores {

template <class Connection>
class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<Connection>()>;

    ConnectionPool(Factory make, int limit) : make_(std::move(make)), limit_(limit) {}

    // Runs work with a connection of its own. When work throws, the connection is dropped (it may be
    // broken or in the middle of a transaction) and the exception goes on.
    template <class Work>
    auto with_connection(Work&& work)
    {
        std::unique_ptr<Connection> connection = borrow();
        try {
            auto result = work(*connection);
            give_back(std::move(connection));
            return result;
        } catch (...) {
            forget();
            throw;
        }
    }

private:
    std::unique_ptr<Connection> borrow()
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return !idle_.empty() || open_ < limit_; });
        if (!idle_.empty()) {
            std::unique_ptr<Connection> connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
        open_++;
        lock.unlock();
        try {
            return make_();
        } catch (...) {
            forget();
            throw;
        }
    }

    void give_back(std::unique_ptr<Connection> connection)
    {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(connection));
        }
        freed_.notify_one();
    }

    void forget()
    {
        {
            std::lock_guard lock(mutex_);
            open_--;
        }
        freed_.notify_one();
    }

    Factory make_;
    const int limit_;
    int open_ = 0;  // connections made and not dropped, lent out or idle
    std::vector<std::unique_ptr<Connection>> idle_;
    std::mutex mutex_;
    std::condition_variable freed_;
};

}  // namespace vexmoor::scores
