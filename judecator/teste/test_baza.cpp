// The judge's database layer on a database of its own, in a fresh temporary folder.
#include "baza.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using judecator::open_database;
using judecator::Query;

// Two live queries of one SQL text each keep their own bindings and rows.
TEST(Baza, TwoQueriesOfOneText) {
    char folder[] = "/tmp/judecator-baza-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    open_database(folder);
    {
        Query first("SELECT ?1 UNION ALL SELECT ?1 + 1");
        first.bind(10);
        ASSERT_TRUE(first.step());
        Query second("SELECT ?1 UNION ALL SELECT ?1 + 1");
        second.bind(20);
        ASSERT_TRUE(second.step());
        EXPECT_EQ(second.integer(0), 20);
        ASSERT_TRUE(first.step());
        EXPECT_EQ(first.integer(0), 11);
        ASSERT_TRUE(second.step());
        EXPECT_EQ(second.integer(0), 21);
    }
    // The kept statement is free again, and comes back reset.
    Query again("SELECT ?1 UNION ALL SELECT ?1 + 1");
    again.bind(30);
    ASSERT_TRUE(again.step());
    EXPECT_EQ(again.integer(0), 30);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
