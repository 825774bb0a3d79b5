// The changes a run kept beside the store for the next start ("store.sqlite3.unsaved"):
// whatever the file holds, every entry is a change taken or one counted as unreadable,
// and what is taken is a value of one of the store's three types.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreValues.h"

namespace fuzz_unsaved {

int Run(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  engine::detail::StoreValues values;
  values.Load("coins", 200);  // a store with something in it already
  const auto read = engine::SqliteStore::ReadKeptChanges(input, values);
  if (!read) {
    FUZZ_REQUIRE(values.Pending().empty() && values.GetInt("coins", 0) == 200);
    return 0;
  }
  FUZZ_REQUIRE(read->taken >= 0 && read->unreadable >= 0);
  FUZZ_REQUIRE(read->number >= 0 && read->number <= 0x7fffffff);
  FUZZ_REQUIRE(values.Pending().size() <= static_cast<std::size_t>(read->taken));
  for (const auto& [key, value] : values.Values())
    FUZZ_REQUIRE(values.TypeOf(key) != engine::KeyValueStore::Type::None);
  return 0;
}

}  // namespace fuzz_unsaved

#ifndef TOYSWAP_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_unsaved::Run(data, size);
}
#endif
