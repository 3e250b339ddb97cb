#pragma once
namespace db { class Database; }

namespace host {

// Three cash accounts and a year of movements with their running balances
// computed as the module computes them: in date and ID order, starting again
// from zero after the account's block date. Returns the movements written.
int fillDemoData(db::Database& archive, int year);

} // namespace host
