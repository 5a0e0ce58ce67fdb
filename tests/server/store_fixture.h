// store_fixture.h -- a fresh score store for each test: a SQLite file in a folder of its own, or, when
// VEXMOOR_TEST_DATABASE names a PostgreSQL database (tests/server/with_postgres.sh), that database with
// every table of the server dropped first.
#pragma once

#include <gtest/gtest.h>
#include <pqxx/pqxx>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "server/score_store.h"

namespace vexmoor::scores {

class FreshStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* database = std::getenv("VEXMOOR_TEST_DATABASE");
        if (database && *database) {
            where_ = database;
            pqxx::connection c(where_);
            pqxx::work t(c);
            t.exec("DROP TABLE IF EXISTS recordings, scores, submissions, removed, banned_games, banned_prefixes");
            t.commit();
        } else {
            char pattern[] = "/tmp/vexmoor-store-test.XXXXXX";
            folder_ = mkdtemp(pattern);
            where_ = folder_ + "/scores.sqlite";
        }
        store_ = open_store(where_, 8);
    }
    void TearDown() override
    {
        store_.reset();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    std::string folder_, where_;
    std::unique_ptr<ScoreStore> store_;
};

}  // namespace vexmoor::scores
