// A row of the store's table as another program (or a damaged byte) may have left it: a
// type text and a value of any of SQLite's storage classes. A row the store reads is a
// value of the type it names; the rest it does not read.
//
// The input: one byte choosing the value's storage class, the type text up to a zero
// byte, and the value's bytes.
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <variant>

#include "FuzzCheck.h"
#include "platform/store/SqliteStore.h"

namespace fuzz_row {

sqlite3* Table() {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    sqlite3_open(":memory:", &d);
    sqlite3_exec(d, "CREATE TABLE kv(key, type, value)", nullptr, nullptr, nullptr);
    return d;
  }();
  return db;
}

int Run(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int storage = data[0] % 5;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t zero = rest.find('\0');
  const std::string_view type = rest.substr(0, zero);
  const std::string_view value =
      zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
  sqlite3* db = Table();
  sqlite3_exec(db, "DELETE FROM kv", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO kv VALUES('k', ?1, ?2)", -1, &insert, nullptr);
  sqlite3_bind_text64(insert, 1, type.data(), type.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  std::int64_t i = 0;
  double d = 0.0;
  if (!value.empty()) {
    std::memcpy(&i, value.data(), std::min(sizeof i, value.size()));
    std::memcpy(&d, value.data(), std::min(sizeof d, value.size()));
  }
  switch (storage) {
    case 0:
      sqlite3_bind_int64(insert, 2, i);
      break;
    case 1:
      sqlite3_bind_double(insert, 2, d);
      break;
    case 2:
      sqlite3_bind_text64(insert, 2, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    case 3:
      sqlite3_bind_blob64(insert, 2, value.data(), value.size(), SQLITE_TRANSIENT);
      break;
    default:
      sqlite3_bind_null(insert, 2);
      break;
  }
  sqlite3_step(insert);
  sqlite3_finalize(insert);
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &row, nullptr);
  if (sqlite3_step(row) == SQLITE_ROW) {
    const auto read = engine::SqliteStore::ReadRow(row);
    if (read) {
      if (type == "int") FUZZ_REQUIRE(std::holds_alternative<int>(*read));
      if (type == "float") FUZZ_REQUIRE(std::holds_alternative<float>(*read));
      if (type == "string") FUZZ_REQUIRE(std::holds_alternative<std::string>(*read));
      FUZZ_REQUIRE(type == "int" || type == "float" || type == "string");
      FUZZ_REQUIRE(storage != 4);  // no value is no value of any type
    }
  }
  sqlite3_finalize(row);
  return 0;
}

}  // namespace fuzz_row

#ifndef TOYSWAP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_row::Run(data, size);
}
#endif
